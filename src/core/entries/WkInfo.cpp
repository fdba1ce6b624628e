/*
 * Builds the display lines for one event from its record and a fee passed in by the caller. The
 * stored Windows-1252 texts become QStrings here, and the global language setting picks the title
 * and the wording.
 */
#include "core/entries/WkInfo.h"

#include "core/entries/WkTabelle.h"
#include "core/entries/Zeit.h"
#include "core/main/Global.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

namespace zr {

QString GeschlechtsWort(char g) {
    switch (g) {
    case 'M': case 'm': return tr3("männlich", "male", "masculin");
    case 'W': case 'w': return tr3("weiblich", "female", "féminin");
    case 'X': case 'x': return tr3("mixed", "mixed", "mixed");
    default: return QString();
    }
}

// "2005" with "u.j." reads "2005 und jünger", "u.ä." with "1990" reads "1990 und älter". The case
// with both markers must be tested first, or a marker itself would be shown as a year.
QString JahrgangsText(const QByteArray& von, const QByteArray& bis) {
    const bool alleAelteren = von == cp("u.ä.");
    const bool alleJuengeren = bis == QByteArrayLiteral("u.j.");
    const QString v = ausCp1252(von);
    const QString b = ausCp1252(bis);
    if (alleAelteren && alleJuengeren)
        return tr3("alle Jahrgänge", "all years", "touts les annuels");
    if (alleJuengeren)
        return v + tr3(" und jünger", " and younger", " et plus jeune");
    if (alleAelteren)
        return b + tr3(" und älter", " and older", " et plus vieux");
    return v + QStringLiteral(" - ") + b;
}

// An unknown gender letter leaves its word empty, but the tabs still keep the year text in its
// column.
QStringList WkInformation(const TWkTitelRecord& wk, double meldegeld, bool einzelmodus) {
    const char s = G().Sprache;
    const QByteArray titel = s == 'E' ? wk.TitelE() : s == 'F' ? wk.TitelF() : wk.TitelD();
    QString zeile2 = GeschlechtsWort(wk.WkGeschlecht());
    if (einzelmodus)
        zeile2 += QStringLiteral("\t\t") + JahrgangsText(wk.JahrgangVon(), wk.JahrgangBis());
    const QString zeile3 = ausCp1252(wk.Datum()) + QStringLiteral(", ") + QString::number(wk.Abschnitt()) +
                           QLatin1Char('\t') + MeldegeldText(meldegeld);
    return {ausCp1252(EntferneLeerzeichen(titel)), zeile2, zeile3};
}

} // namespace zr
