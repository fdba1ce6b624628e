/*
 * Moves entries of swimmers and relay teams between the form's fields, the working record and the
 * two entry files. The public functions for both kinds share templates, which differ only in the
 * identity test and the sort text. A record's number is its place in the file: 0 is the
 * placeholder and marks a new entry, a negative number marks a free place. Saving reuses free
 * places, deleting creates them, and sorting drops them and numbers the entries anew. Files are
 * opened just for the single step, so none is open while a question waits for the user.
 */
#include "core/entries/Meldungen.h"
#include "core/main/AlleSaetze.h"
#include "core/entries/Sortierung.h"
#include "core/entries/WkTabelle.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace zr {
namespace {

constexpr int GroesseEinzel = TEinzelmeldungRecord::Groesse;
constexpr int GroesseStaffel = TStaffelmeldungRecord::Groesse;

// A row without any choice counts the same as one showing "no event".
bool keinWettkampf(const QByteArray& wahl) { return wahl.isEmpty() || wahl == KeinWettkampf(); }

template <class R> void setzeLeereMeldungen(R& r) {
    const QByteArray null = ZeitSpeicherform(Nullzeit());
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        r.setWkIndex(i, 0);
        r.setMeldezeit(i, null);
    }
}

// Slots from the rows: indexes looked up, every row's time stored, then ordered by index
// with the empty slots last and equal indexes in row order.
template <class R> void setzeMeldungen(const MeldeZeilen& zeilen, R& satz) {
    struct Slot {
        qint16 index;
        QByteArray zeit;
    };
    std::vector<Slot> slots(AnzahlMeldungen);
    for (int k = 0; k < AnzahlMeldungen; ++k) {
        const MeldeZeile& z = zeilen[size_t(k)];
        // The event number chosen in the row is turned into its index in the event table; the
        // record stores only the index.
        slots[size_t(k)].index = keinWettkampf(z.wahl) ? qint16(0) : qint16(SucheWkNrNum(z.wahl));
        // A row that never showed a time counts as the zero time.
        slots[size_t(k)].zeit = ZeitSpeicherform(z.zeit.isEmpty() ? Nullzeit() : z.zeit).left(8);
    }
    // 32767 is the largest qint16, so empty slots go behind the events. Rows with 7, 0, 3, 7
    // become 3, 7, 7, 0, each time moving along with its index, and the upper row's 7 stays first.
    const auto schluessel = [](const Slot& s) { return s.index == 0 ? 32767 : int(s.index); };
    std::stable_sort(slots.begin(), slots.end(),
                     [&](const Slot& a, const Slot& b) { return schluessel(a) < schluessel(b); });
    // From here on slot k need not belong to row k + 1 any more.
    for (int k = 0; k < AnzahlMeldungen; ++k) {
        satz.setWkIndex(k, slots[size_t(k)].index);
        satz.setMeldezeit(k, slots[size_t(k)].zeit);
    }
}

// Compares slot by slot, so the same events in another order count as a change.
template <class R> bool gleicheMeldungen(const R& a, const R& b) {
    for (int i = 0; i < AnzahlMeldungen; ++i)
        if (a.WkIndex(i) != b.WkIndex(i) || a.Meldezeit(i) != b.Meldezeit(i))
            return false;
    return true;
}

// Writes one row straight into its slot, without the sorting that setzeMeldungen does. `zeile`
// counts from 1; outside the range the record stays untouched. The result is the time the row
// should show: without an event it falls back to the zero time, whatever was typed.
template <class R> QByteArray setzeZeile(R& satz, int zeile, const QByteArray& wahl, const QByteArray& zeit) {
    if (zeile < 1 || zeile > AnzahlMeldungen)
        return zeit;
    const qint16 index = keinWettkampf(wahl) ? qint16(0) : qint16(SucheWkNrNum(wahl));
    const QByteArray anzeige = index == 0 ? Nullzeit() : zeit;
    satz.setWkIndex(zeile - 1, index);
    satz.setMeldezeit(zeile - 1, ZeitSpeicherform(anzeige).left(8));
    return anzeige;
}

template <class R> R lade(RecordFile& datei, qint64 n) {
    R r;
    {
        Geoeffnet f(datei, R::Groesse);
        r = f->template readAt<R>(n);
    }
    // A deleted record is loaded with number 0 instead of -1, so that saving it treats it as a new
    // entry.
    if (r.Nummer() < 0)
        r.setNummer(0);
    return r;
}

// What the scan over the stored records found: another entry of the same identity,
// and the first place a new entry can take.
struct Durchsicht {
    // Set by a live record with another number that meets the caller's identity test.
    bool gleicherName = false;
    qint64 freierPlatz = 0;
};

template <class R, class Gleich>
Durchsicht durchsuche(RecordFile& datei, const R& satz, Gleich gleich) {
    Durchsicht d;
    Geoeffnet f(datei, R::Groesse);
    const qint64 anzahl = f->size();
    // Without a free place the new entry is appended: a file with records 0 to 4 has size 5 and
    // gives place 5. Even an empty file gives 1, because place 0 belongs to the placeholder.
    d.freierPlatz = anzahl < 1 ? 1 : anzahl;
    bool frei = false;
    alleSaetze<R>(*f, [&](qint64 i, const R& r) {
        if (r.Nummer() < 1) {
            // A free place is no entry: it is reused, never taken for a namesake.
            if (!frei) {
                d.freierPlatz = i;
                frei = true;
            }
            return;
        }
        // The number test keeps an entry from being its own namesake. A new entry has number 0 and
        // is therefore compared with every live record.
        if (r.Nummer() != satz.Nummer() && gleich(r, satz))
            d.gleicherName = true;
    });
    return d;
}

// The save after the checks: ask, find the record's place, write.
template <class R, class Gleich> int speichere(RecordFile& datei, R& satz, Gleich gleich) {
    // Any answer but yes goes back to the caller as it is, with nothing written.
    int antwort = ZeigeHinweis(TextGeaendert(), 3, 1, KnopfYes, KnopfNo, KnopfCancel, 'C');
    if (antwort != ErgebnisYes)
        return antwort;
    // One pass finds both the namesake and the free place, and its file is closed again before the
    // second question appears.
    const Durchsicht d = durchsuche(datei, satz, gleich);
    if (d.gleicherName) {
        antwort = ZeigeHinweis(TextGleicherName(), 2, 1, KnopfYes, KnopfNo, 0, 'W');
        if (antwort != ErgebnisYes)
            return antwort;
    }
    const qint16 bisher = satz.Nummer();
    // A stored entry goes back to its own place; only a new one takes the place that was found.
    if (satz.Nummer() == 0)
        satz.setNummer(qint16(d.freierPlatz));
    try {
        Geoeffnet f(datei, R::Groesse);
        f->writeAt(satz.Nummer(), satz);
        // Closed inside the try block, so that an error on closing also takes the new number back.
        f->close();
    } catch (...) {
        // Not stored: a new entry stays new, or its next save would read a place it never got.
        satz.setNummer(bisher);
        throw;
    }
    return SpeichernOK;
}

// Deleting leaves the file at its length: the place is overwritten with a copy of the placeholder
// numbered -1, which durchsuche later offers again and sortiere leaves out. `satz` must carry the
// number of a stored entry, since place 0 holds the placeholder itself.
template <class R> void loesche(RecordFile& datei, R& satz) {
    const qint64 platz = satz.Nummer();
    Geoeffnet f(datei, R::Groesse);
    R leer = f->template readAt<R>(0);
    leer.setNummer(-1);
    f->writeAt(platz, leer);
    f->close();
    // The caller's record is replaced only after the write has succeeded; on an error it keeps its
    // data.
    satz = leer;
}

// The sorted rewrite: live records in key order into the temporary file, which then
// takes the old file's place in one rename. The old file stays whole until then.
template <class R, class Text> void sortiere(RecordFile& datei, const QString& tmpName, Text text) {
    struct Eintrag {
        QByteArray schluessel;
        qint64 platz;
    };
    std::vector<R> saetze;
    {
        Geoeffnet f(datei, R::Groesse);
        const qint64 anzahl = f->size();
        // At least one element, because the placeholder is read into saetze[0] in any case.
        saetze.resize(size_t(std::max<qint64>(anzahl, 1)));
        saetze[0] = f->template readAt<R>(0);
        // Reads on in sequence from record 1, right behind the placeholder read above.
        for (qint64 i = 1; i < anzahl; ++i)
            f->read(saetze[size_t(i)]);
    }
    std::vector<Eintrag> eintraege;
    eintraege.reserve(saetze.size());
    for (size_t i = 1; i < saetze.size(); ++i) {
        if (saetze[i].Nummer() < 1)
            continue;
        QByteArray s = Sortierschluessel(text(saetze[i]));
        // The zero byte ends the text, and the old place behind it makes every key unique, so
        // equal names still get a fixed order from std::sort. The place is compared as text, which
        // puts 10 before 9.
        s.append('\0');
        s.append(QByteArray::number(qulonglong(i)));
        eintraege.push_back({std::move(s), qint64(i)});
    }
    std::sort(eintraege.begin(), eintraege.end(),
              [](const Eintrag& a, const Eintrag& b) { return a.schluessel < b.schluessel; });

    RecordFile tmp;
    // The temporary file lies in the program directory, and only the rename below brings it to the
    // data file's path.
    tmp.bind(verbinde(G().Programmverzeichnis, tmpName));
    try {
        tmp.create(R::Groesse);
        // The placeholder goes first and unsorted, so it remains record 0.
        tmp.write(saetze[0]);
        qint64 neu = 1;
        for (const Eintrag& e : eintraege) {
            R r = saetze[size_t(e.platz)];
            // Numbers follow the new places without gaps: if place 1 was free, the entries of
            // places 2 and 3 become 1 and 2. Any entry number remembered from before the sort is
            // out of date afterwards.
            r.setNummer(qint16(neu++));
            tmp.write(r);
        }
        // Must be closed before the rename; the data file itself was already closed at the end of
        // the reading block.
        tmp.close();
        const QString ziel = datei.path();
        tmp.rename(ziel);
        datei.bind(ziel);
    } catch (...) {
        // The file may or may not be open, depending on the step that failed. A second error while
        // closing is swallowed, so that the first one reaches the caller.
        if (tmp.isOpen()) {
            try {
                tmp.close();
            } catch (...) {
            }
        }
        QFile::remove(loeseAuf(tmp.path()));
        throw;
    }
}

QString geschlechtsWort(char g) {
    switch (g) {
    case 'M': return tr3("männlich", "male", "masculin", "männlich");
    case 'W': return tr3("weiblich", "female", "féminin", "weiblich");
    case 'X': return tr3("mixed", "mixed", "mixed", "mixed");
    default: return QString();
    }
}

} // namespace

QString TextGeaendert() {
    return tr3("Datensatz wurde geändert.\n\nDatensatz speichern ?", "Data has been chanched.\n\nSave data ?",
               "Les dates ont été changées.\n\nEntreposer les dates ?",
               "Datensatz wurde geändert.\n\nDatensatz speichern ?");
}

QString TextGleicherName() {
    return tr3("Es existiert ein gleicher Name;\ndas kann zu Verwechslungen führen.\n\nDatensatz speichern ?",
               "There is an equal name;\nthat can force difficulties.\n\nSave data ?",
               "Il existe un même nom;\nça peut donner des confusions.\n\nEntreposer les dates ?",
               "Es existiert ein gleicher Name;\ndas kann zu Verwechslungen führen.\n\nDatensatz speichern ?");
}

QString TextNeuerName() {
    return tr3(" ### neuer Name ###", " ### new name ###", " ### nom nouveau ###", " ### neuer Name ###");
}

// Holds the same values as the record 0 that LegeFehlendeClubdateienAn writes into a new
// EMeldung.Dat; change both together. The relay placeholder below has the same tie to
// SMeldung.Dat.
TEinzelmeldungRecord PlatzhalterEinzel() {
    TEinzelmeldungRecord r;
    r.setNummer(0);
    r.setFamilienname(QByteArrayLiteral("???"));
    r.setVorname(QByteArrayLiteral("???"));
    r.setWkPassNr(QByteArray());
    r.setJahrgang(QByteArrayLiteral("????"));
    r.setGeschlecht('M');
    setzeLeereMeldungen(r);
    return r;
}

TStaffelmeldungRecord PlatzhalterStaffel() {
    TStaffelmeldungRecord r;
    r.setNummer(0);
    r.setStaffelNr(1);
    r.setAltersklasse(QByteArrayLiteral("????"));
    r.setGeschlecht('M');
    setzeLeereMeldungen(r);
    return r;
}

TEinzelmeldungRecord LadeEinzelmeldung(qint64 n) { return lade<TEinzelmeldungRecord>(G().EinzelDatei, n); }
TStaffelmeldungRecord LadeStaffelmeldung(qint64 n) { return lade<TStaffelmeldungRecord>(G().StaffelDatei, n); }

// Splits at the last '#': "von#Karl" gives the addition "von" and the first name "Karl". Further
// '#' signs are removed from the addition, so "a#b#Karl" gives "ab". Without a '#' the whole text
// is the first name.
VornameTeile TeileVorname(const QByteArray& gespeichert) {
    const qsizetype p = gespeichert.lastIndexOf('#');
    if (p < 0)
        return {QByteArray(), gespeichert};
    QByteArray zusatz = gespeichert.left(p);
    zusatz.replace("#", "");
    return {zusatz, gespeichert.mid(p + 1)};
}

void SetzeDatenRecordEinzel(const EinzelFelder& f, TEinzelmeldungRecord& satz) {
    QByteArray vorname = f.vorname;
    // The counterpart of TeileVorname. The joined text is cut to 25 bytes below, so a long
    // addition costs the first name: 20 bytes and the '#' leave 4 for it.
    if (!f.namenzusatz.isEmpty())
        vorname = f.namenzusatz + '#' + f.vorname;
    satz.setVorname(vorname.left(25));
    satz.setFamilienname(f.familienname.left(25));
    satz.setJahrgang(f.jahrgang.left(4));
    satz.setGeschlecht(f.geschlecht == 0 ? 'M' : 'W');
    satz.setWkPassNr(f.wkPass.left(25));
    setzeMeldungen(f.zeilen, satz);
}

void SetzeDatenRecordStaffel(const StaffelFelder& f, TStaffelmeldungRecord& satz) {
    // Limited to 1 to 99, so 0 is stored as 1 and 150 as 99, and the value fits into the byte.
    satz.setStaffelNr(quint8(std::clamp(f.staffelNr, 1, 99)));
    satz.setAltersklasse(f.altersklasse.isEmpty() ? QByteArrayLiteral("????") : f.altersklasse.left(20));
    // Without a valid choice the record keeps the gender it already has; choice 1 stores 'W'.
    if (f.geschlecht >= 0 && f.geschlecht <= 2)
        satz.setGeschlecht("MWX"[f.geschlecht]);
    setzeMeldungen(f.zeilen, satz);
}

QByteArray SetzeRecord(TEinzelmeldungRecord& satz, int zeile, const QByteArray& wahl, const QByteArray& zeit) {
    return setzeZeile(satz, zeile, wahl, zeit);
}

QByteArray SetzeRecord(TStaffelmeldungRecord& satz, int zeile, const QByteArray& wahl, const QByteArray& zeit) {
    return setzeZeile(satz, zeile, wahl, zeit);
}

// While the rows are hidden nothing is compared or asked.
int DatensatzSpeichernEinzel(TEinzelmeldungRecord& satz, bool zeilenSichtbar) {
    if (!zeilenSichtbar)
        return SpeichernNein;
    // For a new entry, number 0, this is the placeholder, so a form left as it was offered causes
    // no question.
    const auto alt = lade<TEinzelmeldungRecord>(G().EinzelDatei, satz.Nummer());
    // Cleaned before the comparison, so that added spaces alone do not count as a change where the
    // stored text is already clean of them. The cleaned texts stay in the caller's record even if
    // the save is declined.
    satz.setFamilienname(EntferneLeerzeichen(satz.Familienname()));
    satz.setVorname(EntferneLeerzeichen(satz.Vorname()));
    satz.setWkPassNr(EntferneLeerzeichen(satz.WkPassNr()));
    if (satz.Familienname() == alt.Familienname() && satz.Vorname() == alt.Vorname() &&
        satz.Jahrgang() == alt.Jahrgang() && satz.Geschlecht() == alt.Geschlecht() &&
        satz.WkPassNr() == alt.WkPassNr() && gleicheMeldungen(satz, alt))
        return SpeichernOK;
    // A namesake agrees in family name, first name with its addition, year and gender. The pass
    // number and the entered events play no part.
    return speichere(G().EinzelDatei, satz, [](const TEinzelmeldungRecord& a, const TEinzelmeldungRecord& b) {
        return a.Familienname() == b.Familienname() && a.Vorname() == b.Vorname() &&
               a.Jahrgang() == b.Jahrgang() && a.Geschlecht() == b.Geschlecht();
    });
}

// Works like the save of a swimmer, but also does nothing until a name has been chosen in the
// form.
int DatensatzSpeichernStaffel(TStaffelmeldungRecord& satz, bool zeilenSichtbar, bool nameGewaehlt) {
    if (!zeilenSichtbar || !nameGewaehlt)
        return SpeichernNein;
    const auto alt = lade<TStaffelmeldungRecord>(G().StaffelDatei, satz.Nummer());
    satz.setAltersklasse(EntferneLeerzeichen(satz.Altersklasse()));
    if (satz.StaffelNr() == alt.StaffelNr() && satz.Altersklasse() == alt.Altersklasse() &&
        satz.Geschlecht() == alt.Geschlecht() && gleicheMeldungen(satz, alt))
        return SpeichernOK;
    // Two teams are the same when team number, age class and gender agree.
    return speichere(G().StaffelDatei, satz, [](const TStaffelmeldungRecord& a, const TStaffelmeldungRecord& b) {
        return a.StaffelNr() == b.StaffelNr() && a.Altersklasse() == b.Altersklasse() &&
               a.Geschlecht() == b.Geschlecht();
    });
}

void LoescheEinzelmeldung(TEinzelmeldungRecord& satz) { loesche(G().EinzelDatei, satz); }
void LoescheStaffelmeldung(TStaffelmeldungRecord& satz) { loesche(G().StaffelDatei, satz); }

// The parts are joined without a separator, as in "MeierKarl1990". An addition counts as part of
// the first name here, since it stands in front of it in the record.
QByteArray SortiertextEinzel(const TEinzelmeldungRecord& r) {
    return r.Familienname() + r.Vorname() + r.Jahrgang();
}

QByteArray SortiertextStaffel(const TStaffelmeldungRecord& r) {
    return QByteArray::number(r.StaffelNr()) + r.Altersklasse();
}

void SortiereEinzelmeldungen() {
    sortiere<TEinzelmeldungRecord>(G().EinzelDatei, QStringLiteral("EMeldung.tmp"), SortiertextEinzel);
}

void SortiereStaffelmeldungen() {
    sortiere<TStaffelmeldungRecord>(G().StaffelDatei, QStringLiteral("SMeldung.tmp"), SortiertextStaffel);
}

// The list follows the file order, so it is sorted by name only after SortiereEinzelmeldungen.
// Each text carries the record number, with which LadeEinzelmeldung fetches the entry.
QList<NamensEintrag> NamenEinzel() {
    QList<NamensEintrag> liste;
    Geoeffnet f(G().EinzelDatei, GroesseEinzel);
    alleSaetze<TEinzelmeldungRecord>(*f, [&](qint64, const TEinzelmeldungRecord& r) {
        if (r.Nummer() < 1)
            return;
        const VornameTeile t = TeileVorname(r.Vorname());
        // The addition moves to the end: "von#Karl" of family name Meier shows as " Meier, Karl,
        // von".
        QString text = QLatin1Char(' ') + ausCp1252(r.Familienname()) + QStringLiteral(", ") + ausCp1252(t.vorname);
        if (!t.zusatz.isEmpty())
            text += QStringLiteral(", ") + ausCp1252(t.zusatz);
        liste.append({text, r.Nummer()});
    });
    return liste;
}

QList<NamensEintrag> NamenStaffel() {
    QList<NamensEintrag> liste;
    const QString mannschaft = tr3(" Mannschaft ", " Team ", " Équipe ", " Mannschaft ");
    Geoeffnet f(G().StaffelDatei, GroesseStaffel);
    alleSaetze<TStaffelmeldungRecord>(*f, [&](qint64, const TStaffelmeldungRecord& r) {
        // Free places are left out, as in the list of swimmers.
        if (r.Nummer() < 1)
            return;
        const QString text = mannschaft + QString::number(r.StaffelNr()) + QStringLiteral(", ") +
                             ausCp1252(r.Altersklasse()) + QStringLiteral(", ") + geschlechtsWort(r.Geschlecht());
        // A typical text is " Mannschaft 2, Jugend A, weiblich"; it is cut to 255 characters at
        // most.
        liste.append({text.left(255), r.Nummer()});
    });
    return liste;
}

QList<QByteArray> AltersklassenListe() {
    // Sixteen '#' signs mark a class field of the event record that is not in use.
    static const QByteArray unbenutzt(16, '#');
    QList<QByteArray> liste;
    Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
    alleSaetze<TWkTitelRecord>(*f, [&](qint64, const TWkTitelRecord& wk) {
        const char g = wk.WkGeschlecht();
        // Small letters are the relay events; the classes of individual events are not collected.
        if (g != 'm' && g != 'w' && g != 'x')
            return;
        for (int k = 0; k < TWkTitelRecord::AnzahlAltersklassen; ++k) {
            const QByteArray a = wk.Altersklasse(k);
            // An empty class could never be told apart from "none chosen".
            if (a.isEmpty() || a == unbenutzt || liste.contains(a))
                continue;
            // Each class is added once, at its first appearance, so the list keeps the order of
            // the event table.
            liste.append(a);
        }
    });
    return liste;
}

} // namespace zr
