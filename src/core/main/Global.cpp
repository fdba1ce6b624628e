#include "core/main/Global.h"
#include "core/main/FileIo.h"
#include "core/main/Pfade.h"
#include "core/main/Wechselprotokoll.h"

#include <cmath>

namespace zr {

Global& G() {
    static Global g;
    return g;
}

void Global::setzeProgrammverzeichnis(const QString& dir) {
    // Held whole: a cut path would name another directory (the program itself refuses long ones).
    QString d = dir;
    if (d.size() > 1 && (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\'))))
        d.chop(1);
    Programmverzeichnis = d;
    VeranstDatei.bind(verbinde(d, QStringLiteral("Veranst.Tit")));
    WkTitelDatei.bind(verbinde(d, QStringLiteral("WkTitel.Dat")));
    EinzelDatei.bind(verbinde(d, QStringLiteral("EMeldung.Dat")));
    StaffelDatei.bind(verbinde(d, QStringLiteral("SMeldung.Dat")));
    MeldGeldDatei.bind(verbinde(d, QStringLiteral("MeldGeld.Dat")));
    KariDatei.bind(verbinde(d, QStringLiteral("Kari.Dat")));
    VereinDatei.bind(verbinde(d, QStringLiteral("M_Verein.dat")));
    if (const QString bericht = vollendeWechsel(d); !bericht.isEmpty() && meldeWechsel)
        meldeWechsel(bericht);
    io::entferneReste(d);
}

void Global::zuruecksetzen() {
    for (RecordFile* f : {&VereinDatei, &WkTitelDatei, &VeranstDatei, &MeldGeldDatei, &EinzelDatei, &StaffelDatei,
                          &KariDatei}) {
        if (f->isOpen())
            f->close();
        f->bind(QString());
    }
    Sprache = 0;
    Programmverzeichnis.clear();
    ScalierZaehler = ScalierNenner = 0;
    VereinSatz = {};
    WkTitelSatz = {};
    VeranstSatz = {};
    EinzelSatz = {};
    StaffelSatz = {};
}

int skaliere(int designed) {
    const Global& g = G();
    if (g.ScalierNenner == 0)
        return designed;
    // MulDiv: the exact quotient, halves rounded away from zero.
    const qint64 p = qint64(designed) * g.ScalierZaehler;
    const qint64 q = g.ScalierNenner;
    const qint64 a = std::llabs(p);
    const qint64 r = (2 * a + q) / (2 * q);
    return int(p < 0 ? -r : r);
}

} // namespace zr
