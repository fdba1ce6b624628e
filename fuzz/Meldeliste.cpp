// The readers of the entry lists in DSV Format 7/8 and Lenex (the first byte chooses): any
// bytes are read or refused.
#include "FuzzSupport.h"
#include "core/formats/Meldeliste.h"

using namespace zr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    fuzz::bereite();
    const QByteArray b = fuzz::bytes(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0)
            LeseDsvMeldeliste(b, QStringLiteral("fuzz.DSV8"));
        else
            LeseLenexMeldeliste(b, QStringLiteral("fuzz.lef"));
    } catch (const IoFehler& e) {
        fuzz::pruefe(e);
    }
    return 0;
}
