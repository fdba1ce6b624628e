// Meet definitions: DSV Format 7/8 and Lenex, plain or zipped (the first byte chooses), and the
// organiser files made from what is accepted, which the data check must find whole.
#include "FuzzSupport.h"
#include "core/import/Abbildung.h"
#include "core/import/Definitionsdatei.h"
#include "core/import/DsvDefinition.h"
#include "core/import/LenexDefinition.h"
#include "core/main/Datenpruefung.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zr;

namespace {

// The remainder of the first byte by four picks the reader: 0 and 1 hand the bytes straight on, 2
// and 3 pass them through ausZip first, so both forms end in the same two readers. A first byte of
// 6 gives 6 % 4 = 2, zipped DSV.
Definition lies(uint8_t art, const QByteArray& b) {
    switch (art % 4) {
    case 0: return leseDsvDefinition(b, QStringLiteral("fuzz.DSV8"));
    case 1: return leseLenexDefinition(b, QStringLiteral("fuzz.lef"));
    case 2: return leseDsvDefinition(ausZip(b, QStringLiteral(".DSV8"), QStringLiteral("fuzz.DSV8z")), QStringLiteral("fuzz.DSV8"));
    default: return leseLenexDefinition(ausZip(b, QStringLiteral(".lef"), QStringLiteral("fuzz.lxf")), QStringLiteral("fuzz.lef"));
    }
}

void schreibe(const QString& pfad, const QByteArray& b) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        fuzz::fehler("cannot write", pfad);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    fuzz::bereite();
    try {
        // The first byte is spent on the choice, so an input of one byte gives the reader an empty
        // file.
        const Definition d = lies(data[0], fuzz::bytes(data + 1, size - 1));
        const Veranstaltungsdateien v = bildeDateien(d);
        // The result is dropped; the call is here so that the summary, too, meets every definition
        // the reader accepts.
        zusammenfassung(d, v);
        QTemporaryDir tmp;
        schreibe(tmp.filePath(QStringLiteral("Veranst.Tit")), v.veranstBytes());
        schreibe(tmp.filePath(QStringLiteral("WkTitel.dat")), v.wkTitelBytes());
        schreibe(tmp.filePath(QStringLiteral("MeldGeld.dat")), v.meldGeldBytes());
        // The file gets the organiser's record alone, with no club record behind it.
        schreibe(tmp.filePath(QStringLiteral("m_Verein.dat")), QByteArray(v.meldeadresse.data(), v.meldeadresse.Groesse));
        // The check reads the four files from disk, so it has to come after all of them and while
        // tmp still holds the directory.
        const Datenbefund befund = PruefeDatendateien(tmp.path());
        if (!befund.schaeden.isEmpty())
            fuzz::fehler("an imported definition gives damaged organiser files", Schadensbericht(befund));
    } catch (const IoFehler& e) {
        fuzz::pruefe(e);
    }
    return 0;
}
