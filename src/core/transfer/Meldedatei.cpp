/*
 * Builds the Format 5 entry file in memory from the competition and club records, and checks
 * beforehand that no text would break its line structure. baueMeldedatei does the work for both
 * BaueMeldedatei overloads: it loads the header, runs PruefeMeldetexte if asked, then writes
 * events, club, officials, swimmers and relay teams in that order into a Dsv. Records come from
 * the files or from a Meldedaten that is already read. On the way it counts into lauf and leaves
 * the global buffers VeranstSatz, VereinSatz, EinzelSatz, StaffelSatz and WkTitelSatz filled for
 * later steps.
 */
#include "core/transfer/Meldedatei.h"
#include "core/main/AlleSaetze.h"
#include "core/records/MeldungRecords.h"
#include "core/records/WkTitelRecord.h"
#include "core/entries/Zeit.h"
#include "core/formats/Meldedaten.h"
#include "core/main/Datenpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <type_traits>
#include <utility>
#include <vector>

namespace zr {
namespace {

constexpr int StueckLaenge = 255; // one piece of a line never holds more

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Collects the file in memory, each piece of a line cut to what a piece may hold.
class Dsv {
public:
    // Reserves 1 MiB so that the many small appends seldom have to move the text.
    Dsv() { m_inhalt.reserve(1 << 20); }
    // The limit holds for a piece, not for a line: a line put together from several calls may grow
    // beyond 255. Joining or splitting calls therefore changes what is cut.
    void SchreibeText(const QByteArray& stueck) { m_inhalt += stueck.left(StueckLaenge); }
    // The line end is added after the cut, so even a cut line is closed.
    void SchreibeZeile(const QByteArray& stueck) {
        SchreibeText(stueck);
        endeZeile();
    }
    void endeZeile() { m_inhalt += "\r\n"; }
    // The room reserved beyond the file goes: the bytes are held while they are read back and packed.
    QByteArray schliesse() {
        m_inhalt.squeeze();
        return std::exchange(m_inhalt, QByteArray());
    }

private:
    QByteArray m_inhalt;
};

QByteArray trim(const QByteArray& s) { return EntferneLeerzeichen(s); }
QByteArray zahl(int n) { return QByteArray::number(n); }

// Delphi's UpCase: only a..z change.
char gross(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The first match in this order decides, and the case of the letters matters. The result is the
// code and a blank, which separates it from the gender letter appended later.
QByteArray schwimmart(const QByteArray& titel) {
    static const QByteArray ruecken = cp("Rücken");
    if (titel.contains("Freistil"))
        return "F ";
    if (titel.contains("Brust"))
        return "B ";
    if (titel.contains(ruecken))
        return "R ";
    if (titel.contains("Schmetterling"))
        return "S ";
    if (titel.contains("Lagen"))
        return "L ";
    return "X ";
}

// The words carry the "*)" that closes the comment opened in the WETTKAMPF line. An empty result
// tells the caller to close it itself.
QByteArray geschlechtswort(char g) {
    static const QByteArray maennlich = cp("männlich *)");
    switch (g) {
    case 'M': return maennlich;
    case 'W': return "weiblich *)";
    case 'X': return "mixed *)";
    default: return {};
    }
}

// The event table in memory, by record number: read here, or the one a transfer read before.
// An index beyond it is read from the file, which raises the error naming the file and the
// record.
class Wettkaempfe {
public:
    // The empty record put in first takes the place of record 0, so that list index and record
    // number agree. This relies on alleSaetze handing over the records from 1 on, in order.
    Wettkaempfe() : m_satz(&m_eigene) {
        Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
        m_eigene.reserve(qsizetype(std::max<qint64>(f->size(), 1)));
        m_eigene << TWkTitelRecord();
        alleSaetze<TWkTitelRecord>(*f, [&](qint64, const TWkTitelRecord& w) { m_eigene << w; });
    }
    // Borrows the list, which has to outlive this object and hold record 0 at index 0.
    explicit Wettkaempfe(const QList<TWkTitelRecord>& gelesen) : m_satz(&gelesen) {}
    // m_satz may point at this object's own m_eigene; a copy would keep pointing into the object
    // it came from.
    Wettkaempfe(const Wettkaempfe&) = delete;
    Wettkaempfe& operator=(const Wettkaempfe&) = delete;
    qint64 anzahl() const { return m_satz->size(); } // records, record 0 included
    // Index 0 goes to the file as well. A reference obtained that way points at m_reserve and is
    // overwritten by the next such call.
    const TWkTitelRecord& operator[](qint64 i) {
        if (i >= 1 && i < anzahl())
            return (*m_satz)[i];
        Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
        m_reserve = f->readAt<TWkTitelRecord>(i); // raises beyond the end
        return m_reserve;
    }

private:
    QList<TWkTitelRecord> m_eigene;
    const QList<TWkTitelRecord>* m_satz;
    TWkTitelRecord m_reserve;
};

// No official counts as deleted; the overload exists so that saetze can ask the same question of
// all three record types.
bool geloescht(const TKampfrichterRecord&) { return false; }
bool geloescht(const TEinzelmeldungRecord& s) { return Geloescht(s); }
bool geloescht(const TStaffelmeldungRecord& s) { return Geloescht(s); }

// The kept records of a data file to fn(nr, satz), in file order: from those a transfer has
// read (`gelesen`, of a file of `anzahl` records) or from the file. `puffer`, where given,
// holds each record as it is written and ends as the file's last, deleted or not, as a pass
// over the file leaves it.
template <class R, class Fn>
void saetze(RecordFile& datei, const QList<Gelesen<R>>* gelesen, qint64 anzahl, std::type_identity_t<R>* puffer, Fn fn) {
    if (!gelesen) {
        Geoeffnet f(datei, R::Groesse);
        alleSaetze<R>(*f, [&](qint64 nr, const R& r) {
            // Filled before the test for deletion, since the buffer has to end as the last record
            // even if that one is deleted.
            if (puffer)
                *puffer = r;
            if (!geloescht(r))
                fn(nr, r);
        });
        return;
    }
    // The list is passed on without a test for deletion, so it must hold kept records alone.
    for (const Gelesen<R>& e : *gelesen) {
        if (puffer)
            *puffer = e.r;
        fn(e.satz, e.r);
    }
    // With 6 records (0..5) and record 4 the last one kept, record 5 is fetched so that the buffer
    // ends the same as after a pass over the file. A file holding record 0 alone leaves the buffer
    // as it was.
    if (puffer && anzahl > 1 && (gelesen->isEmpty() || gelesen->last().satz != anzahl - 1)) {
        Geoeffnet f(datei, R::Groesse);
        *puffer = f->readAt<R>(anzahl - 1);
    }
}

QByteArray anzeigeZeit(const QByteArray& meldezeit, bool mitStunden) {
    QByteArray t = ZeitAnzeigeform(meldezeit);
    // Overwrites the separator after the first two characters; a shorter text has none and stays
    // as it is.
    if (mitStunden && t.size() >= 3)
        t[2] = 'h';
    return t;
}

// A slot naming no event is the entry file's fault: its record, name and slot are named.
template <class R>
void schreibeStarts(Dsv& d, const R& satz, Wettkaempfe& wk, bool mitStunden, const RecordFile& datei, qint64 nr,
                    const QString& wer) {
    d.SchreibeText("STARTS:");
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        const qint16 idx = satz.WkIndex(i);
        // An empty slot is skipped and does not end the list: later slots are still written.
        if (idx <= 0)
            continue;
        // Tested here although operator[] would raise too, because this message can name the slot
        // and whose entry it is. With 31 records the events are 1..30, so index 31 raises.
        if (idx >= wk.anzahl())
            throw IoFehler(tr3("Datei \"%1\": %2.", "File \"%1\": %2.", "Fichier \"%1\" : %2.", "File \"%1\": %2.")
                               .arg(native(datei.path()), WkIndexText(nr, wer, i + 1, idx, wk.anzahl() - 1)));
        const TWkTitelRecord& w = wk[idx];
        // Event number "7" becomes "   7". Each start is a piece of its own, so twenty starts are
        // not cut at 255 characters.
        d.SchreibeText(w.WkNr().left(10).rightJustified(4, ' ') + "; " + anzeigeZeit(satz.Meldezeit(i), mitStunden) + ";");
    }
    d.endeZeile();
}

// The club IDs "9999" and "0000" replace the swimmer's own number with a fixed one, and an empty
// number becomes "000000". "12345" gets ten blanks in front; a number longer than 15 characters
// keeps its full length.
QByteArray passfeld(const QByteArray& wkPassNr, const QByteArray& id) {
    QByteArray p = trim(wkPassNr).left(25);
    if (id == "9999")
        p = "999999";
    else if (id == "0000")
        p = "000000";
    p = trim(p);
    if (p.isEmpty())
        p = "000000";
    return p.rightJustified(15, ' ');
}

// Takes the first digit, as the field has one place: 3 gives "3", and 0 gives "1". A quint8 always
// prints at least one digit, so at(0) is valid.
QByteArray teamziffer(quint8 staffelNr) {
    const char c = trim(zahl(staffelNr)).at(0);
    return QByteArray(1, c >= '1' && c <= '9' ? c : '1');
}

// --- the check of the texts the entry file takes ---------------------------------------

// A ';' ends a field, a line break a line, "(*" and "*)" open and close a comment, and a control
// character (NUL, 0x1A, a tab) is read differently by every reader: none of them may reach the
// entry file.
class Pruefer {
public:
    // Decides whom the message turns to: the club can correct its own entries, but has to ask the
    // organiser about the competition files.
    enum Herkunft { Verein, Veranstalter };
    Pruefer(const RecordFile& f, qint64 satz, Herkunft h = Verein) : m_datei(native(f.path())), m_satz(satz), m_herkunft(h) {}
    void feld(const char* name, const QByteArray& text) const {
        for (char c : text) {
            const auto b = static_cast<unsigned char>(c);
            // Compared as unsigned: where char is signed, an umlaut such as 0xFC would be negative
            // and be taken for a control character.
            if (c == ';' || b < 0x20 || b == 0x7F)
                melde(name, text, c);
        }
        // A single '*' is allowed. Here it merely tells melde that a comment bracket was found.
        if (text.contains("(*") || text.contains("*)"))
            melde(name, text, '*');
    }

private:
    [[noreturn]] void melde(const char* name, const QByteArray& text, char c) const {
        // Two upper-case digits: 26 gives "0x1A", 9 gives "0x09".
        const QString byte =
            QStringLiteral("0x") + QString::number(static_cast<unsigned char>(c), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        const QString zeichen =
            c == ';'                 ? tr3("ein Semikolon (;)", "a semicolon (;)", "un point-virgule (;)", "a semicolon (;)")
            : c == '*'               ? tr3("eine Kommentarklammer (* oder *)", "a comment bracket (* or *)",
                                           "une parenthèse de commentaire (* ou *)", "a comment bracket (* or *)")
            : c == '\r' || c == '\n' ? tr3("einen Zeilenumbruch", "a line break", "un saut de ligne", "a line break")
            : c == '\t'              ? tr3("einen Tabulator", "a tab", "une tabulation", "a tab")
                                     : tr3("das Steuerzeichen %1", "the control character %1", "le caractère de contrôle %1",
                                           "the control character %1")
                                           .arg(byte);
        // Shown on one line, every control character as a blank.
        QString zeigbar = ausCp1252(text);
        for (QChar& z : zeigbar)
            if (z.unicode() < 0x20 || z.unicode() == 0x7F)
                z = QLatin1Char(' ');
        const QString was = m_herkunft == Verein
                                ? tr3("Bitte korrigieren Sie die Angabe; es wurde nichts geschrieben.",
                                      "Please correct it; nothing has been written.",
                                      "Veuillez le corriger ; rien n'a été écrit.",
                                      "Please correct it; nothing has been written.")
                                : tr3("Bitte fragen Sie den Veranstalter nach berichtigten Wettkampfdateien; es wurde "
                                      "nichts geschrieben.",
                                      "Please ask the organiser for corrected competition files; nothing has been "
                                      "written.",
                                      "Veuillez demander à l'organisateur des fichiers de compétition corrigés ; rien "
                                      "n'a été écrit.",
                                      "Please ask the organiser for corrected competition files; nothing has been "
                                      "written.");
        // All values go in with one arg call, so a "%1" inside the user's text is not taken for a
        // place marker.
        throw IoFehler(tr3("Datei \"%1\", Satz %2, Feld %3: der Text \"%4\" enthält %5, das die Meldedatei nicht "
                           "darstellen kann. %6",
                           "File \"%1\", record %2, field %3: the text \"%4\" holds %5, which the entry file cannot "
                           "carry. %6",
                           "Fichier \"%1\", enregistrement %2, champ %3 : le texte \"%4\" contient %5, que le fichier "
                           "des inscriptions ne peut pas porter. %6",
                           "File \"%1\", record %2, field %3: the text \"%4\" holds %5, which the entry file cannot "
                           "carry. %6")
                           .arg(m_datei, QString::number(m_satz), QString::fromLatin1(name), zeigbar.left(60), zeichen,
                                was));
    }
    QString m_datei;
    qint64 m_satz;
    Herkunft m_herkunft;
};

template <class R>
void pruefeZeiten(const Pruefer& p, const R& satz, bool mitStunden) {
    // Checks the slots that schreibeStarts writes, in the same display form. Leftovers in an
    // unused slot do not stop the transfer.
    for (int i = 0; i < AnzahlMeldungen; ++i)
        if (satz.WkIndex(i) > 0)
            p.feld("Meldezeit", anzeigeZeit(satz.Meldezeit(i), mitStunden));
}

// FORMAT, VERANSTALTUNG, the section lines and the event lines.
void SchreibeVeranstaltungsteil(Dsv& d, Wettkaempfe& wk, QStringList& hinweise) {
    const Global& g = G();
    d.SchreibeZeile("FORMAT: 5;");
    {
        // The keyword takes 15 characters, so 85 leaves room for all 70 of the first title line.
        // The cut at 112 then leaves 25 characters of the second line if the first is full. The
        // final ';' is added after the cuts and is not lost.
        QByteArray s = ("VERANSTALTUNG: " + g.VeranstSatz.Titelzeile1()).left(85);
        s = (s + "; " + g.VeranstSatz.Titelzeile2()).left(112);
        d.SchreibeZeile(s + ";");
    }
    // A section line is written whenever the section differs from the previous event's, so the
    // events have to lie grouped by section. Starting at 0 means that leading events of section 0
    // get no line. Events closed to entries count here too.
    int abschnitt = 0;
    for (qint64 i = 1; i < wk.anzahl(); ++i) {
        const TWkTitelRecord& w = wk[i];
        if (w.Abschnitt() != abschnitt) {
            abschnitt = w.Abschnitt();
            d.SchreibeZeile("ABSCHNITT: " + zahl(abschnitt).rightJustified(2, ' ') + "; " + w.Datum() + "; 00:00;");
        }
    }
    // A second pass, because the section lines all stand before the first event line.
    for (qint64 i = 1; i < wk.anzahl(); ++i) {
        const TWkTitelRecord& w = wk[i];
        if (w.NichtMeldbar())
            continue;
        const QByteArray titel = w.TitelD();
        d.SchreibeText("WETTKAMPF: " + trim(w.WkNr()).rightJustified(4, ' ') + "; ");
        d.SchreibeText(zahl(w.Abschnitt()) + "; ");
        // "100 m Freistil" gives the distance "100" and, with the code "F ", the text "100 F ",
        // padded to ten characters before the gender letter. A title without " m " has an empty
        // distance.
        const qsizetype m = titel.indexOf(" m ");
        const QByteArray strecke = m < 0 ? QByteArray() : trim(titel.left(m));
        // A damaged gender byte must not end the line or add a field: it is written as a blank.
        const char roh = gross(w.WkGeschlecht());
        const char geschlecht = static_cast<unsigned char>(roh) < 32 || roh == ';' ? ' ' : roh;
        d.SchreibeText((strecke + ' ' + schwimmart(titel)).rightJustified(10, ' ') + geschlecht + "; (* " + trim(titel) +
               ", ");
        const QByteArray wort = geschlechtswort(geschlecht);
        if (!wort.isEmpty()) {
            d.SchreibeZeile(wort);
        } else {
            // Without a known gender the comment is still closed, so that the next line stays a line.
            d.SchreibeZeile("*)");
            // The file is still built; the caller gets this as a note, with the byte as stored and
            // not its replacement.
            hinweise << tr3("Wettkampf %1 (Satz %2 in \"%3\"): das Geschlecht \"%4\" ist weder M, W noch X; die "
                            "Zeile WETTKAMPF nennt kein Geschlecht.",
                            "Event %1 (record %2 in \"%3\"): the gender \"%4\" is none of M, W, X; its WETTKAMPF "
                            "line names no gender.",
                            "Épreuve %1 (enregistrement %2 de \"%3\") : le sexe \"%4\" n'est ni M, ni W, ni X ; sa "
                            "ligne WETTKAMPF ne nomme aucun sexe.",
                            "Event %1 (record %2 in \"%3\"): the gender \"%4\" is none of M, W, X; its WETTKAMPF "
                            "line names no gender.")
                            .arg(ausCp1252(trim(w.WkNr())), QString::number(i), native(g.WkTitelDatei.path()),
                                 ausCp1252(QByteArray(1, w.WkGeschlecht())));
        }
    }

}

} // namespace

// Rulers, address and module line are 56 characters wide: 50 between "(* " and " *)" for the
// ruler. An address longer than 50 characters would push its bracket out, as leftJustified does
// not cut. Any other number, such as 5, gives an empty line.
QByteArray Kommentarzeile(int art) {
    switch (art) {
    case 1:
    case 4: return "(* " + QByteArray(50, '-') + " *)";
    case 2: return "(*  KWB-SCHWIMM" + QByteArray(23, ' ') + "Version " ZR_VERSION_TEXT "  *)";
    case 3: return "(*  " + QByteArray(ZR_WEB_ADDRESS).leftJustified(50, ' ') + "*)";
    case 6: return "(*  Zoriroda-Modul" + QByteArray(36, ' ') + "*)";
    default: return {};
    }
}

// Raises at the first text the entry file cannot carry. It reads the records from the files
// itself, but takes ZeitenMitStunden from the global VeranstSatz, so that buffer must be loaded
// before the call.
void PruefeMeldetexte() {
    Global& g = G();
    const bool mitStunden = g.VeranstSatz.ZeitenMitStunden();
    {
        Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
        const auto v = f->readAt<TVeranstaltungRecord>(0);
        const Pruefer p(*f, 0, Pruefer::Veranstalter);
        p.feld("Titelzeile1", v.Titelzeile1());
        p.feld("Titelzeile2", v.Titelzeile2());
    }
    {
        Geoeffnet f(g.WkTitelDatei, TWkTitelRecord::Groesse);
        alleSaetze<TWkTitelRecord>(*f, [&](qint64 r, const TWkTitelRecord& w) {
            const Pruefer p(*f, r, Pruefer::Veranstalter);
            p.feld("WkNr", w.WkNr());   // in its WETTKAMPF line and every STARTS line naming it
            p.feld("Datum", w.Datum()); // in the ABSCHNITT line of its section
            // The title appears in the WETTKAMPF line alone, which such an event does not get. Its
            // number and date are still checked, because a start may name it and the section lines
            // cover all events.
            if (!w.NichtMeldbar())
                p.feld("TitelD", w.TitelD());
        });
    }
    // Kept beyond the block, because the check of the pass numbers depends on it.
    QByteArray id;
    {
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        const auto v = f->readAt<TVereinRecord>(1);
        const Pruefer p(*f, 1);
        p.feld("Vereinsname", v.Vereinsname());
        p.feld("Verband", v.Verband());
        p.feld("ID", v.ID());
        p.feld("Partner", v.Partner());
        p.feld("Strasse", v.Strasse());
        p.feld("PLZ", v.PLZ());
        p.feld("Ort", v.Ort());
        p.feld("Land", v.Land());
        p.feld("Telefon", v.Telefon());
        p.feld("Fax", v.Fax());
        p.feld("eMail", v.eMail());
        id = v.ID();
    }
    {
        Geoeffnet f(g.KariDatei, TKampfrichterRecord::Groesse);
        const qint64 n = f->size();
        // Starts at 1: record 0 holds no entry, here and in the two files below.
        for (qint64 r = 1; r < n; ++r)
            Pruefer(*f, r).feld("Name", f->readAt<TKampfrichterRecord>(r).Name());
    }
    {
        Geoeffnet f(g.EinzelDatei, TEinzelmeldungRecord::Groesse);
        const qint64 n = f->size();
        for (qint64 r = 1; r < n; ++r) {
            const auto s = f->readAt<TEinzelmeldungRecord>(r);
            // Records with this name are not checked. The writer leaves out records by Geloescht,
            // so both tests have to pick the same ones, or an unchecked text could reach the file.
            if (s.Familienname() == "???")
                continue;
            const Pruefer p(*f, r);
            p.feld("Familienname", s.Familienname());
            p.feld("Vorname", s.Vorname());
            // With these two IDs passfeld writes a fixed number, so the stored one does not reach
            // the file and need not be clean.
            if (id != "9999" && id != "0000")
                p.feld("WkPassNr", s.WkPassNr());
            p.feld("Jahrgang", s.Jahrgang());
            p.feld("Geschlecht", QByteArray(1, s.Geschlecht()));
            pruefeZeiten(p, s, mitStunden);
        }
    }
    {
        Geoeffnet f(g.StaffelDatei, TStaffelmeldungRecord::Groesse);
        const qint64 n = f->size();
        for (qint64 r = 1; r < n; ++r) {
            const auto s = f->readAt<TStaffelmeldungRecord>(r);
            // Four question marks here, three for swimmers.
            if (s.Altersklasse() == "????")
                continue;
            const Pruefer p(*f, r);
            p.feld("Altersklasse", s.Altersklasse());
            pruefeZeiten(p, s, mitStunden);
        }
    }
}

QStringList SchreibeMeldedatei(TLaufDaten& lauf, const QString& pfad, Meldetexte texte) {
    QStringList hinweise;
    // The whole content is built before pfad is touched, so an error raised on the way leaves an
    // existing file as it is.
    const QByteArray inhalt = BaueMeldedatei(lauf, hinweise, texte);
    io::schreibeAtomar(pfad, inhalt, io::Sicherung::Arbeitsdatei);
    return hinweise;
}

namespace {

// Raises what BaueMeldedatei raises.
QByteArray baueMeldedatei(TLaufDaten& lauf, QStringList& hinweise, Meldetexte texte, const Meldedaten* daten) {
    // The header comes first, because PruefeMeldetexte and mitStunden both read it from the
    // buffer. With daten null the records are read from the files.
    Global& g = G();
    {
        Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
        g.VeranstSatz = f->readAt<TVeranstaltungRecord>(0);
    }
    // Stands before the counting, so a refused text leaves the counters in lauf unchanged.
    if (texte == Meldetexte::Pruefen)
        PruefeMeldetexte();
    const bool mitStunden = g.VeranstSatz.ZeitenMitStunden();

    Dsv d;
    // 5 has no text in Kommentarzeile and yields the blank line after the closing ruler.
    for (int art : {1, 2, 3, 1, 6, 4, 5})
        d.SchreibeZeile(Kommentarzeile(art));
    d.SchreibeZeile("VEREINSMELDELISTE:");

    // Both branches build the object in place, which is why this compiles although copying is
    // deleted.
    Wettkaempfe wk = daten ? Wettkaempfe(daten->wettkaempfe) : Wettkaempfe();
    SchreibeVeranstaltungsteil(d, wk, hinweise);

    // The entering club and its contact.
    {
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        // Left in the global buffer, from which BildeDateiname later takes the club name.
        g.VereinSatz = f->readAt<TVereinRecord>(1);
    }
    const TVereinRecord& v = g.VereinSatz;
    d.SchreibeText("VEREIN: " + trim(v.Vereinsname()) + "; " + "VNKENNZAHL: " + trim(v.ID()) + "; ");
    const QByteArray verband = v.Verband();
    // '#' is followed by a number counted from 0: "#07" is written as "LSV: 8" with the nation
    // GER. Any other text goes out as the nation itself.
    if (verband.startsWith('#')) {
        const QByteArray ziffern = verband.mid(1, 2);
        // A lone '#' has no digits and has to fail here, since toInt would turn it into 0.
        bool ok = !ziffern.isEmpty();
        for (char c : ziffern)
            ok = ok && c >= '0' && c <= '9';
        if (!ok)
            throw IoFehler(tr3("Datei \"%1\", Satz 1, Feld Verband: \"%2\" ist keine Verbandsnummer.",
                               "File \"%1\", record 1, field Verband: \"%2\" is no federation number.",
                               "Fichier \"%1\", enregistrement 1, champ Verband : \"%2\" n'est pas un numéro de "
                               "fédération.",
                               "File \"%1\", record 1, field Verband: \"%2\" is no federation number.")
                               .arg(native(g.VereinDatei.path()), ausCp1252(verband)));
        d.SchreibeZeile("LSV: " + zahl(ziffern.toInt() + 1) + "; NATION: GER;");
    } else {
        // The fixed part is 17 characters long, so 20 leaves room for the three of Verband.
        d.SchreibeZeile(("LSV: 00; NATION: " + verband).left(20) + ";");
    }
    {
        // One piece: what goes beyond its 255 characters is cut, and said with the fields it strikes.
        const std::pair<const char*, QByteArray> felder[] = {
            {"Partner", trim(v.Partner())}, {"Strasse", trim(v.Strasse())}, {"PLZ", trim(v.PLZ())},
            {"Ort", trim(v.Ort())},         {"Land", trim(v.Land())},       {"Telefon", trim(v.Telefon())},
            {"Fax", trim(v.Fax())},         {"eMail", trim(v.eMail())}};
        QByteArray zeile = "ANSPRECHPARTNER: ";
        QStringList gekuerzt;
        for (const auto& [name, wert] : felder) {
            // Where the value starts in the uncut line; it tells how much of it survives the
            // limit.
            const qsizetype anfang = zeile.size();
            zeile += wert + (qstrcmp(name, "Telefon") == 0 ? ";" : qstrcmp(name, "eMail") == 0 ? ";" : "; ");
            // Empty values and those that end within the limit lose nothing. A value of 30
            // characters starting at 240 would end at 270, so its first 15 are kept and named in
            // the note.
            if (wert.isEmpty() || anfang + wert.size() <= StueckLaenge)
                continue;
            gekuerzt << (anfang >= StueckLaenge
                             ? tr3("%1 fehlt ganz", "%1 is left out", "%1 est omis").arg(QLatin1String(name))
                             : tr3("%1 endet nach \"%2\"", "%1 ends after \"%2\"", "%1 s'arrête après \"%2\"")
                                   .arg(QLatin1String(name), ausCp1252(wert.left(StueckLaenge - anfang))));
        }
        // Reached when the values all fit and just what follows them passes the limit, as with an
        // eMail that ends exactly at character 255.
        if (zeile.size() > StueckLaenge && gekuerzt.isEmpty())
            gekuerzt << tr3("nur das letzte \";\" fehlt", "only the final \";\" is left out", "seul le dernier \";\" est omis");
        if (!gekuerzt.isEmpty())
            hinweise << tr3("%1, Satz 1: die Zeile ANSPRECHPARTNER (Format 5) fasst %2 Zeichen, sie hätte %3: %4.",
                            "%1, record 1: the ANSPRECHPARTNER line (Format 5) holds %2 characters, it would have %3: %4.",
                            "%1, enregistrement 1 : la ligne ANSPRECHPARTNER (format 5) contient %2 caractères, elle en "
                            "aurait %3 : %4.",
                            "%1, record 1: the ANSPRECHPARTNER line (Format 5) holds %2 characters, it would have %3: %4.")
                            .arg(QFileInfo(g.VereinDatei.path()).fileName(), QString::number(StueckLaenge),
                                 QString::number(zeile.size()), gekuerzt.join(QStringLiteral("; ")));
        // Passed on uncut, since SchreibeZeile cuts it at the same StueckLaenge the notes were
        // worked out with.
        d.SchreibeZeile(zeile);
    }

    // Officials.
    saetze(g.KariDatei, daten ? &daten->kampfrichter : nullptr, 0, nullptr, [&](qint64, const TKampfrichterRecord& k) {
        // The name is padded or cut to 30 characters; the true asks for the cut.
        d.SchreibeText("KARIMELDUNG: " + trim(k.Name()).leftJustified(30, ' ', true) + "; " + zahl(k.Gruppe()) +
                       "; ABSCHNITTE:");
        // Each section is a separate piece, so a long list is not cut at 255 characters.
        for (int s = 1; s <= 255; ++s)
            if (k.Einsatz(s))
                d.SchreibeText(" " + zahl(s) + ";");
        d.endeZeile();
        // Counts on from what lauf holds, here and below; a run has to begin with its counters at
        // zero.
        ++lauf.AnzahlKampfrichter;
    });

    // Swimmers.
    const QByteArray id = v.ID();
    saetze(g.EinzelDatei, daten ? &daten->einzel : nullptr, daten ? daten->einzelSaetze : 0, &g.EinzelSatz,
           [&](qint64 r, const TEinzelmeldungRecord& s) {
               // Padded to 40 but not cut: two full names of 25 characters give 52 with the comma
               // and blank.
               const QByteArray name = (trim(s.Familienname()) + ", " + trim(s.Vorname())).leftJustified(40, ' ');
               d.SchreibeZeile("PNMELDUNG: " + name + ";" + passfeld(s.WkPassNr(), id) + "; " + s.Geschlecht() + "; " +
                               s.Jahrgang() + "; ;");
               // The record number and name serve the error message alone.
               schreibeStarts(d, s, wk, mitStunden, g.EinzelDatei, r, MeldungsName(s.Familienname(), s.Vorname()));
               ++lauf.AnzahlSchwimmerStaffeln;
           });

    // Relay teams.
    saetze(g.StaffelDatei, daten ? &daten->staffeln : nullptr, daten ? daten->staffelSaetze : 0, &g.StaffelSatz,
           [&](qint64 r, const TStaffelmeldungRecord& s) {
               d.SchreibeZeile("STMELDUNG: " + teamziffer(s.StaffelNr()) + "; " + trim(s.Altersklasse()) + ";");
               // The gender goes into the error message; the STMELDUNG line itself does not carry
               // it.
               schreibeStarts(d, s, wk, mitStunden, g.StaffelDatei, r,
                              MannschaftsName(s.StaffelNr(), s.Altersklasse(), s.Geschlecht()));
               ++lauf.AnzahlSchwimmerStaffeln;
           });
    // Leaves the last event in the global buffer, from which BildeDateiname takes the date. A
    // table with record 0 alone leaves the buffer unchanged.
    if (wk.anzahl() > 1)
        g.WkTitelSatz = wk[wk.anzahl() - 1];

    d.SchreibeZeile("DATEIENDE");
    return d.schliesse();
}

} // namespace

QByteArray BaueMeldedatei(TLaufDaten& lauf, QStringList& hinweise, Meldetexte texte) {
    return baueMeldedatei(lauf, hinweise, texte, nullptr);
}

// Events, officials, swimmers and relay teams come from daten, while the header and the club
// record are still read from their files. daten is used during the call and not kept.
QByteArray BaueMeldedatei(TLaufDaten& lauf, QStringList& hinweise, Meldetexte texte, const Meldedaten& daten) {
    return baueMeldedatei(lauf, hinweise, texte, &daten);
}

} // namespace zr
