// Details.ini: whatever the reader takes, written again, reads back to the same text.
#include "FuzzSupport.h"
#include "core/details/Wettkampfdetails.h"

using namespace zr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::bereite();
    const QString name = QStringLiteral("Details.ini");
    try {
        const QByteArray text = detailsText(parseDetails(fuzz::bytes(data, size), name));
        if (detailsText(parseDetails(text, name)) != text)
            fuzz::fehler("the details written do not read back as they were", QString::fromUtf8(text));
    } catch (const IoFehler& e) {
        fuzz::pruefe(e);
    }
    return 0;
}
