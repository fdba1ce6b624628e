// What every fuzz target shares: quiet Qt, one language, and the line between a refusal and a fault.
#pragma once
#include "core/main/Fehler.h"

#include <QByteArray>
#include <QString>

namespace zr::fuzz {

// Qt's own warnings off, English texts, the shared state as at program start.
void bereite();

// A refusal (IoFehler) is what a reader may answer to any input; a text that says "Program
// fault" is a bug and ends the run so that libFuzzer keeps the input.
void pruefe(const IoFehler& e);

// Stops the run with `was`, so that libFuzzer keeps the input.
[[noreturn]] void fehler(const char* was, const QString& mehr = QString());

QByteArray bytes(const uint8_t* data, size_t size);

} // namespace zr::fuzz
