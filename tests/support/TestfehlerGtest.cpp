// The recorder's failures in a GoogleTest program.
#include "support/Hinweisprotokoll.h"

#include <gtest/gtest.h>

void zr::test::meldeTestfehler(const QString& was, const std::source_location& wo) {
    ADD_FAILURE_AT(wo.file_name(), int(wo.line())) << "message recorder: " << was.toStdString();
}
