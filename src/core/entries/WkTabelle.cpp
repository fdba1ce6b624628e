/*
 * Reads events and fees, opening the file anew in each call through a Geoeffnet object. Record 0
 * of the event file is no event, so event indexes start at 1 and counts are one less than the
 * records; in the fee file record 0 is the base amount. The search also changes shared state, the
 * global event record.
 */
#include "core/entries/WkTabelle.h"
#include "core/main/AlleSaetze.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/records/MeldegeldRecord.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>

namespace zr {
namespace {

QString dateiName(const RecordFile& f) { return QDir::toNativeSeparators(f.path()); }

} // namespace

qint32 AnzahlWettkaempfe() {
    Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
    const qint64 n = f->size();
    return n > 0 ? qint32(n - 1) : 0;
}

// The index is checked before the file is opened, so record 0 cannot be taken for an event.
TWkTitelRecord LeseWettkampf(qint32 index) {
    if (index < 1)
        throw IoFehler(tr3("Datei \"%1\": Satz %2 ist kein Wettkampf.", "File \"%1\": record %2 is no event.",
                           "Fichier \"%1\" : l'enregistrement %2 n'est pas une épreuve.",
                           "File \"%1\": record %2 is no event.")
                           .arg(dateiName(G().WkTitelDatei), QString::number(index)));
    Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
    return f->readAt<TWkTitelRecord>(index);
}

// Both sides are trimmed, so "  12" finds "12"; with duplicate numbers the lowest index wins.
qint32 SucheWkNrNum(const QByteArray& nummer) {
    const QByteArray gesucht = EntferneLeerzeichen(nummer);
    Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
    const qint64 anzahl = f->size();
    qint32 gefunden = 0;
    alleSaetze<TWkTitelRecord>(*f, [&](qint64 i, const TWkTitelRecord& wk) {
        // Overwritten for each record visited, so after a failed search it holds the last one
        // read, not its former content.
        G().WkTitelSatz = wk;
        if (EntferneLeerzeichen(wk.WkNr()) != gesucht)
            return true;
        // Returning false ends the walk, which leaves the hit in the global record.
        gefunden = qint32(i);
        return false;
    });
    if (gefunden > 0) {
        f->close();
        return gefunden;
    }
    // Reading on would only run past the end: say which number is missing.
    throw IoFehler(tr3("Datei \"%1\": kein Wettkampf trägt die Nummer \"%2\" (Wettkämpfe in der Datei: %3).",
                       "File \"%1\": no event carries the number \"%2\" (events in the file: %3).",
                       "Fichier \"%1\" : aucune épreuve ne porte le numéro \"%2\" (épreuves dans le fichier : %3).",
                       "File \"%1\": no event carries the number \"%2\" (events in the file: %3).")
                       .arg(dateiName(G().WkTitelDatei), ausCp1252(gesucht), QString::number(anzahl > 0 ? anzahl - 1 : 0)));
}

// "7" becomes "   7"; longer texts pass unchanged, and an empty one becomes four blanks, not the "
// 0" of no event.
QByteArray WkNrAngebot(const QByteArray& wkNr) {
    QByteArray s = wkNr;
    while (s.size() < 4)
        s.prepend(' ');
    return s;
}

// A record open at both ends becomes 1900 to 2100. JahrgangsText recognises only the markers, so
// it needs the record as it was before this call.
void ErsetzeJahrgangsMarker(TWkTitelRecord& r) {
    if (r.JahrgangVon() == cp("u.ä."))
        r.setJahrgangVon(QByteArrayLiteral("1900"));
    if (r.JahrgangBis() == cp("u.j."))
        r.setJahrgangBis(QByteArrayLiteral("2100"));
}

// The start values lie outside any expected date, so the first record replaces both; if none is
// visited, they are returned themselves.
QByteArray Veranstaltungszeitraum() {
    QByteArray kleinster = QByteArrayLiteral("30001231");
    QByteArray groesster = QByteArrayLiteral("18000101");
    {
        Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
        alleSaetze<TWkTitelRecord>(*f, [&](qint64, const TWkTitelRecord& r) {
            const QByteArray d = r.Datum();
            // Year first makes text order equal date order: "05.11.2023" becomes "20231105".
            const QByteArray key = (d.mid(6, 4) + d.mid(3, 2) + d.mid(0, 2)).left(8);
            if (key < kleinster)
                kleinster = key;
            if (key > groesster)
                groesster = key;
        });
    }
    const auto text = [](const QByteArray& k) { return k.mid(6, 2) + '.' + k.mid(4, 2) + '.' + k.mid(0, 4); };
    return text(kleinster) + "  -  " + text(groesster);
}

// Index 0 is valid here, unlike in LeseWettkampf, because Grundbetrag reads it.
double Meldegeld(qint32 index) {
    Geoeffnet f(G().MeldGeldDatei, TMeldegeldRecord::Groesse);
    return f->readAt<TMeldegeldRecord>(index).Betrag();
}

double Grundbetrag() { return Meldegeld(0); }

QString MeldegeldText(double betrag) {
    // QString::number writes a point whatever the system locale, so the replacement below finds
    // it: 12.5 becomes "12.50", then "12,50".
    QString s = QString::number(betrag, 'f', 2);
    if (G().Sprache != 'E')
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s.trimmed() + QStringLiteral(" Euro");
}

} // namespace zr
