// The format 5 reader behind the transfer's read-back: any bytes are read or refused.
#include "FuzzSupport.h"
#include "core/check/Meldedatei5Leser.h"

using namespace zr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::bereite();
    try {
        LeseMeldedatei5(fuzz::bytes(data, size), QStringLiteral("fuzz.DSV"));
    } catch (const IoFehler& e) {
        fuzz::pruefe(e);
    }
    return 0;
}
