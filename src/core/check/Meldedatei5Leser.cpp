/*
 * Walks the bytes of an entry file line by line, checks each line against the rules of the format
 * and turns it into decoded values. The path overloads read the whole file first and pass its
 * bytes on; both ways end in one Leser, which cuts line ends and comments, picks a branch by
 * keyword and checks the order by rank. A swimmer or team is held back until its STARTS line and
 * then goes to the receiver, while club, events and sections come back in the result. The first
 * broken rule throws, so a receiver may already hold entities of a file that fails later.
 */
#include "core/check/Meldedatei5Leser.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QVarLengthArray>

#include <utility>

namespace zr {
namespace {

// An entry file of a very large club has a few megabytes; anything far beyond is no entry file.
constexpr qint64 GroessteDatei = 64 * 1024 * 1024;

using Sicht = QByteArrayView;
using Felder = QVarLengthArray<Sicht, 48>;

// The order of the line kinds; a line never comes after one of a higher rank.
enum Rang {
    // Counting starts at 1 so that the initial m_rang of 0 lies below every kind and the first
    // line passes even where a kind may come only once. Ranks may be skipped: PNMELDUNG may follow
    // VEREIN directly.
    RangListe = 1,
    RangFormat,
    RangVeranstaltung,
    RangAbschnitt,
    RangWettkampf,
    RangVerein,
    RangPartner,
    RangKari,
    RangPerson,
    RangStaffel,
    RangEnde
};

// The result is a view into the same bytes, and a text of blanks alone gives an empty view, which
// callers test with isEmpty().
Sicht ohneBlanks(Sicht s) {
    while (!s.isEmpty() && (s.front() == ' ' || s.front() == '\t'))
        s = s.sliced(1);
    while (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t'))
        s.chop(1);
    return s;
}

// The bytes of the file are read in place, not copied for each field.
QByteArray ungeteilt(Sicht s) { return QByteArray::fromRawData(s.data(), s.size()); }

QString text(Sicht s) { return ausCp1252(ungeteilt(s)); }

// An object reads one file: rank, end mark and result are not reset. The views passed between its
// methods point into the input or into m_puffer, so whatever outlives a line must be decoded or
// copied.
class Leser {
public:
    // The receiver is held by reference and must outlive the reader; the name serves the error
    // messages only.
    Leser(const QString& name, StandEmpfaenger& e) : m_name(QDir::toNativeSeparators(name)), m_empfaenger(e) {}

    Meldedatei5 lies(Sicht inhalt) {
        qsizetype pos = 0;
        qsizetype nr = 0;
        while (pos < inhalt.size()) {
            // Set before the first check, so that each error below names the line being read.
            m_zeile = ++nr;
            const qsizetype lf = inhalt.indexOf('\n', pos);
            if (lf < 0)
                fehler(tr3("die letzte Zeile endet nicht mit CR LF", "the last line does not end with CR LF",
                           "la dernière ligne ne se termine pas par CR LF", "the last line does not end with CR LF"));
            // For "FORMAT:5;" with CR LF at pos 0, lf is 10: z takes 10 bytes with the CR, 9 after
            // the chop, and the next line starts at 11.
            Sicht z = inhalt.sliced(pos, lf - pos);
            pos = lf + 1;
            // Every line, the last one too, ends with CR LF.
            if (!z.endsWith('\r'))
                fehler(tr3("die Zeile endet mit LF ohne CR", "the line ends with LF without CR",
                           "la ligne se termine par LF sans CR", "the line ends with LF without CR"));
            z.chop(1);
            if (z.contains('\r'))
                fehler(tr3("ein CR steht mitten in der Zeile", "a CR stands inside the line",
                           "un CR se trouve au milieu de la ligne", "a CR stands inside the line"));
            zeile(z);
        }
        m_zeile = nr + 1;
        if (!m_ende)
            fehler(tr3("die Zeile DATEIENDE fehlt", "the line DATEIENDE is missing", "la ligne DATEIENDE manque",
                       "the line DATEIENDE is missing"));
        // The result is moved out, which leaves this reader without its data.
        return std::move(m_datei);
    }

private:
    // Because this never returns, callers go on below a check as if it held, for instance slicing
    // with an index that was just tested. The three-argument arg() fills all places in one pass,
    // so a "%2" inside a file name or field text stays as it is.
    [[noreturn]] void fehler(const QString& was) const {
        throw IoFehler(tr3("Datei \"%1\", Zeile %2: %3.", "File \"%1\", line %2: %3.", "Fichier \"%1\", ligne %2 : %3.",
                           "File \"%1\", line %2: %3.")
                           .arg(m_name, QString::number(m_zeile), was));
    }

    // Comments "(* ... *)" are no data, wherever they stand.
    Sicht ohneKommentar(Sicht z) {
        // A line without '*' can hold neither mark, so the common case returns the original bytes
        // without a copy.
        if (!z.contains('*'))
            return z;
        // From here on the result lives in m_puffer, so its views hold only until the next line
        // that contains a '*'.
        m_puffer.clear();
        qsizetype pos = 0;
        for (;;) {
            const qsizetype a = z.indexOf("(*", pos);
            if (a < 0)
                break;
            // The search starts behind the opening mark, so "(*)" does not close itself with the
            // same asterisk. The first "*)" ends the comment; comments do not nest, and "(* a (* b
            // *) c *)" fails below on the mark left over.
            const qsizetype b = z.indexOf("*)", a + 2);
            if (b < 0)
                fehler(tr3("ein Kommentar \"(*\" wird nicht geschlossen", "a comment \"(*\" is not closed",
                           "un commentaire \"(*\" n'est pas fermé", "a comment \"(*\" is not closed"));
            // The pieces are joined without a blank: "WETT(* x *)KAMPF:" becomes "WETTKAMPF:".
            m_puffer += z.sliced(pos, a - pos);
            pos = b + 2;
        }
        m_puffer += z.sliced(pos);
        if (m_puffer.contains("*)"))
            fehler(tr3("\"*)\" schließt keinen Kommentar", "\"*)\" closes no comment", "\"*)\" ne ferme aucun commentaire",
                       "\"*)\" closes no comment"));
        return m_puffer;
    }

    // The fields of a line: each ends with ';'; after the last one only blanks may follow.
    void felder(Sicht rest, Felder& f, qsizetype anzahl = -1) const {
        // Cleared first, as a caller may use the same list twice for one line, as KARIMELDUNG
        // does.
        f.clear();
        qsizetype pos = 0;
        // "A; B ;" gives the two fields "A" and "B", "; ;" gives two empty ones, and an empty rest
        // gives none.
        for (qsizetype semi; (semi = rest.indexOf(';', pos)) >= 0; pos = semi + 1)
            f.append(ohneBlanks(rest.sliced(pos, semi - pos)));
        const Sicht schluss = ohneBlanks(rest.sliced(pos));
        if (!schluss.isEmpty())
            fehler(tr3("\"%1\" am Zeilenende ist nicht mit \";\" abgeschlossen",
                       "\"%1\" at the end of the line is not closed by \";\"",
                       "\"%1\" en fin de ligne n'est pas terminé par \";\"",
                       "\"%1\" at the end of the line is not closed by \";\"")
                       .arg(text(schluss)));
        // The default of -1 accepts any count; STARTS and the section list use it, as their length
        // varies.
        if (anzahl >= 0 && f.size() != anzahl)
            fehler(tr3("%1 Felder statt %2", "%1 fields instead of %2", "%1 champs au lieu de %2",
                       "%1 fields instead of %2")
                       .arg(QString::number(f.size()), QString::number(anzahl)));
    }

    // Nine digits at most keep the value at 999999999, within an int. Signs, inner blanks and an
    // empty text are refused, leading zeros are not: "007" gives 7.
    int zahl(Sicht s, const char* was) const {
        int n = 0;
        bool ok = !s.isEmpty() && s.size() <= 9;
        for (char c : s) {
            ok = ok && c >= '0' && c <= '9';
            if (!ok)
                break; // a non-digit must not take part in the sum: nine of them overflow it
            n = n * 10 + (c - '0');
        }
        if (!ok)
            fehler(tr3("%1 \"%2\" ist keine Zahl", "%1 \"%2\" is no number", "%1 \"%2\" n'est pas un nombre",
                       "%1 \"%2\" is no number")
                       .arg(QString::fromLatin1(was), text(s)));
        return n;
    }

    // "NAME: value" inside a field.
    Sicht unterfeld(Sicht feld, const char* name) const {
        // With the name "LSV", "LSV: 12" gives "12", while "LSV" alone and "LSVX: 12" fail. The
        // size is compared before at(), which would otherwise read behind the field. The value
        // itself may be empty.
        const Sicht vorsatz(name);
        if (!feld.startsWith(vorsatz) || feld.size() == vorsatz.size() || feld.at(vorsatz.size()) != ':')
            fehler(tr3("\"%1:\" erwartet statt \"%2\"", "\"%1:\" expected instead of \"%2\"",
                       "\"%1:\" attendu au lieu de \"%2\"", "\"%1:\" expected instead of \"%2\"")
                       .arg(QString::fromLatin1(name), text(feld)));
        return ohneBlanks(feld.sliced(vorsatz.size() + 1));
    }

    // Every keyword but STARTS passes here before its fields are read, so a swimmer or team still
    // waiting for its starts is noticed at the next keyword, DATEIENDE included.
    void rang(Rang r, bool einmal) {
        if (m_offen)
            fehler(tr3("nach PNMELDUNG oder STMELDUNG muss STARTS folgen",
                       "PNMELDUNG or STMELDUNG must be followed by STARTS",
                       "PNMELDUNG ou STMELDUNG doit être suivi de STARTS",
                       "PNMELDUNG or STMELDUNG must be followed by STARTS"));
        // A second PNMELDUNG has the rank reached and passes, as `einmal` is false for it; a
        // PNMELDUNG after a STMELDUNG has a lower rank and fails.
        if (r < m_rang || (einmal && r == m_rang))
            fehler(tr3("die Zeile steht nicht an ihrem Platz", "the line is out of its place",
                       "la ligne n'est pas à sa place", "the line is out of its place"));
        m_rang = r;
    }

    // Event numbers repeat thousands of times; each is decoded once.
    QString wkNr(Sicht s) {
        // The key for the lookup only borrows the bytes, so a hit costs neither a copy nor a
        // decoding.
        auto it = m_wkNr.constFind(ungeteilt(s));
        if (it != m_wkNr.constEnd())
            return *it;
        const QString t = text(s);
        // The stored key needs its own bytes: `s` may point into m_puffer, which the next
        // commented line overwrites.
        m_wkNr.insert(s.toByteArray(), t);
        return t;
    }

    // Fields come in pairs of event number and time. "12; 1:05,30; 14; ;" gives event 12 with 6530
    // hundredths and event 14 with -1; an empty rest gives no starts.
    QList<StandStart> starts(Sicht rest) {
        Felder f;
        felder(rest, f);
        if (f.size() % 2)
            fehler(tr3("STARTS hat eine Wettkampfnummer ohne Zeit", "STARTS has an event number without a time",
                       "STARTS a un numéro d'épreuve sans temps", "STARTS has an event number without a time"));
        QList<StandStart> l;
        l.reserve(f.size() / 2);
        for (qsizetype i = 0; i < f.size(); i += 2) {
            StandStart s;
            s.wkNr = wkNr(f[i]);
            s.hundertstel = HundertstelAusText(f[i + 1]);
            // An empty field is an entry without a time and keeps -1 with an empty `roh`; other
            // text that is no time is an error.
            if (s.hundertstel < 0) {
                if (!f[i + 1].isEmpty())
                    fehler(tr3("\"%1\" ist keine Meldezeit", "\"%1\" is no entry time",
                               "\"%1\" n'est pas un temps d'engagement", "\"%1\" is no entry time")
                               .arg(text(f[i + 1])));
            }
            l << s;
        }
        return l;
    }

    void zeile(Sicht roh) {
        // Tested before comments and blanks are removed, so even an empty line behind DATEIENDE is
        // refused.
        if (m_ende)
            fehler(tr3("nach DATEIENDE steht noch etwas", "something follows DATEIENDE", "quelque chose suit DATEIENDE",
                       "something follows DATEIENDE"));
        const Sicht z = ohneKommentar(roh);
        // Blank and comment-only lines change neither the rank nor the pending entity, so they may
        // stand between PNMELDUNG and its STARTS.
        if (ohneBlanks(z).isEmpty())
            return;
        // The end mark has no colon; "DATEIENDE:" does not match here and ends as an unknown line.
        if (ohneBlanks(z) == "DATEIENDE") {
            rang(RangEnde, true);
            m_ende = true;
            return;
        }
        // Only the first colon splits the line, as times and subfields contain more of them.
        // Without a colon the whole line is the keyword and `rest` is empty.
        const qsizetype doppel = z.indexOf(':');
        const Sicht wort = ohneBlanks(doppel < 0 ? z : z.first(doppel));
        const Sicht rest = doppel < 0 ? Sicht() : z.sliced(doppel + 1);
        Meldestand& m = m_datei.stand;
        Felder f;

        // STARTS has no rank of its own: m_offen alone fixes its place behind the entity it
        // completes.
        if (wort == "STARTS") {
            if (!m_offen)
                fehler(tr3("STARTS folgt keiner Zeile PNMELDUNG oder STMELDUNG",
                           "STARTS follows no PNMELDUNG or STMELDUNG line",
                           "STARTS ne suit aucune ligne PNMELDUNG ou STMELDUNG",
                           "STARTS follows no PNMELDUNG or STMELDUNG line"));
            // The pending state is cleared here so that the next line passes rang(), and the old
            // value tells which of the two entities gets the starts.
            const Offen offen = std::exchange(m_offen, Keiner);
            if (offen == OffenSchwimmer) {
                m_schwimmer.starts = starts(rest);
                // The exchange leaves an empty swimmer behind, so no value carries over to the
                // next one.
                m_empfaenger.schwimmer(std::exchange(m_schwimmer, StandSchwimmer()));
            } else {
                m_staffel.starts = starts(rest);
                m_empfaenger.staffel(std::exchange(m_staffel, StandStaffel()));
            }
        } else if (wort == "PNMELDUNG") {
            rang(RangPerson, false);
            felder(rest, f, 5);
            // Without a first name the field ends in the bare comma the blanks were trimmed from.
            const qsizetype komma = f[0].endsWith(',') && !f[0].contains(", ") ? f[0].size() - 1 : f[0].indexOf(", ");
            // "Abc, De" splits at index 3. "Abc," has no ", " but ends in a comma, so it splits at
            // 3 as well and has an empty first name.
            if (komma < 0)
                fehler(tr3("der Name \"%1\" hat kein \", \" zwischen Familien- und Vornamen",
                           "the name \"%1\" has no \", \" between surname and first name",
                           "le nom \"%1\" n'a pas de \", \" entre nom et prénom",
                           "the name \"%1\" has no \", \" between surname and first name")
                           .arg(text(f[0])));
            if (!f[4].isEmpty())
                fehler(tr3("das fünfte Feld ist nicht leer", "the fifth field is not empty",
                           "le cinquième champ n'est pas vide", "the fifth field is not empty"));
            // For "Abc," komma + 2 is 5 but the field has 4 bytes; std::min keeps the slice in
            // range and makes it empty. The starts stay empty until the next STARTS line.
            m_schwimmer = StandSchwimmer{text(ohneBlanks(f[0].first(komma))),
                                         text(ohneBlanks(f[0].sliced(std::min(komma + 2, f[0].size())))),
                                         text(f[1]), text(f[2]), text(f[3]), {}};
            m_offen = OffenSchwimmer;
        } else if (wort == "STMELDUNG") {
            rang(RangStaffel, false);
            felder(rest, f, 2);
            // The line has just number and class, so the gender is left empty.
            m_staffel = StandStaffel{text(f[0]), text(f[1]), QString(), {}};
            m_offen = OffenStaffel;
        } else if (wort == "KARIMELDUNG") {
            rang(RangKari, false);
            // "name; group; ABSCHNITTE: s; s; ..." — an official without sections ends with "ABSCHNITTE:".
            const qsizetype erstes = rest.indexOf(';');
            // The fields cannot be split in one go, because the third one carries the prefix
            // "ABSCHNITTE:" and is followed by any number of sections.
            const qsizetype zweites = erstes < 0 ? -1 : rest.indexOf(';', erstes + 1);
            const Sicht schwanz = zweites < 0 ? Sicht() : ohneBlanks(rest.sliced(zweites + 1));
            if (!schwanz.startsWith("ABSCHNITTE:"))
                fehler(tr3("\"ABSCHNITTE:\" fehlt nach Name und Gruppe", "\"ABSCHNITTE:\" is missing after name and group",
                           "\"ABSCHNITTE:\" manque après nom et groupe",
                           "\"ABSCHNITTE:\" is missing after name and group"));
            // `zweites` is valid here, since a missing semicolon leaves `schwanz` empty and fails
            // the check above. The slice includes the second ';' because felder() demands that
            // each field is closed.
            felder(rest.first(zweites + 1), f, 2);
            StandKampfrichter k{text(f[0]), zahl(f[1], "Gruppe"), {}};
            // 11 is the length of "ABSCHNITTE:". From "Abc; 3; ABSCHNITTE: 1; 2;" come group 3 and
            // the sections 1 and 2.
            felder(schwanz.sliced(11), f);
            for (Sicht s : f)
                k.abschnitte << zahl(s, "ABSCHNITTE");
            m_empfaenger.kampfrichter(std::move(k));
        } else if (wort == "VEREINSMELDELISTE") {
            rang(RangListe, true);
            felder(rest, f, 0);
        } else if (wort == "FORMAT") {
            rang(RangFormat, true);
            felder(rest, f, 1);
            if (f[0] != "5")
                fehler(tr3("Format \"%1\" statt 5", "format \"%1\" instead of 5", "format \"%1\" au lieu de 5",
                           "format \"%1\" instead of 5")
                           .arg(text(f[0])));
        } else if (wort == "VERANSTALTUNG") {
            rang(RangVeranstaltung, true);
            // Only the number of fields is checked; their values are not kept.
            felder(rest, f, 2);
        } else if (wort == "ABSCHNITT") {
            rang(RangAbschnitt, false);
            felder(rest, f, 3);
            m_datei.abschnitte << zahl(f[0], "ABSCHNITT");
        } else if (wort == "WETTKAMPF") {
            rang(RangWettkampf, false);
            felder(rest, f, 3);
            // Called for its check alone: the section must be a number, but is not stored.
            zahl(f[1], "ABSCHNITT");
            m_datei.wettkaempfe << wkNr(f[0]);
        } else if (wort == "VEREIN") {
            rang(RangVerein, true);
            felder(rest, f, 4);
            m.verein = text(f[0]);
            m.vereinId = text(unterfeld(f[1], "VNKENNZAHL"));
            // LSV must hold a number and NATION must carry its prefix; neither value goes into the
            // result.
            zahl(unterfeld(f[2], "LSV"), "LSV");
            unterfeld(f[3], "NATION");
        } else if (wort == "ANSPRECHPARTNER") {
            // Nothing of this line is kept, so the check of its form can be dropped for a cut line
            // without losing data.
            rang(RangPartner, true);
            // The contact line is one piece of at most 255 characters: its end may be cut away,
            // the closing ';' with it.
            if (ohneBlanks(rest).endsWith(';') || z.size() < 255)
                felder(rest, f, 8);
        } else {
            // Shows the line as it stands in the file, comments included, cut to 40 bytes to keep
            // the message short.
            fehler(tr3("unbekannte Zeile \"%1\"", "unknown line \"%1\"", "ligne inconnue \"%1\"", "unknown line \"%1\"")
                       .arg(text(roh.first(std::min<qsizetype>(roh.size(), 40)))));
        }
    }

    // Keiner must stay 0, as m_offen is tested like a bool.
    enum Offen { Keiner, OffenSchwimmer, OffenStaffel };
    QString m_name;
    StandEmpfaenger& m_empfaenger;
    StandSchwimmer m_schwimmer; // read up to its STARTS line
    StandStaffel m_staffel;
    qsizetype m_zeile = 0;
    Rang m_rang = Rang(0);
    Offen m_offen = Keiner;
    bool m_ende = false;
    QByteArray m_puffer;
    QHash<QByteArray, QString> m_wkNr;
    // Its `stand` gets only the club's name and ID here; the entities go to the receiver.
    Meldedatei5 m_datei;
};

// The file's entities kept in its form.
template <class Lies>
Meldedatei5 gesammelt(Lies lies) {
    // The entities gather in `stand` while the reader returns the club in `d`. The club must be
    // moved over before `stand` replaces d.stand, or its name and ID would be lost.
    Meldestand stand;
    StandSammler s(stand);
    Meldedatei5 d = lies(s);
    stand.verein = std::move(d.stand.verein);
    stand.vereinId = std::move(d.stand.vereinId);
    d.stand = std::move(stand);
    return d;
}

} // namespace

// The bytes are read in place and must stay unchanged during the call; the result keeps no view of
// them.
Meldedatei5 LeseMeldedatei5(const QByteArray& inhalt, const QString& dateiname, StandEmpfaenger& e) {
    return Leser(dateiname, e).lies(inhalt);
}

Meldedatei5 LeseMeldedatei5(const QByteArray& inhalt, const QString& dateiname) {
    return gesammelt([&](StandEmpfaenger& e) { return LeseMeldedatei5(inhalt, dateiname, e); });
}

Meldedatei5 LeseMeldedatei5(const QString& pfad) {
    return gesammelt([&](StandEmpfaenger& e) { return LeseMeldedatei5(pfad, e); });
}

// Errors up to the parsing name only the file, as no line has been read yet.
Meldedatei5 LeseMeldedatei5(const QString& pfad, StandEmpfaenger& e) {
    QFile f(pfad);
    const auto fehler = [&](const QString& was) {
        throw IoFehler(tr3("Datei \"%1\": %2.", "File \"%1\": %2.", "Fichier \"%1\" : %2.", "File \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(pfad), was));
    };
    if (!f.open(QIODevice::ReadOnly))
        fehler(tr3("Öffnen fehlgeschlagen (%1)", "opening it failed (%1)", "l'ouverture a échoué (%1)",
                   "opening it failed (%1)")
                   .arg(f.errorString()));
    // Checked before the read, so that an oversized file is never loaded.
    if (f.size() > GroessteDatei)
        fehler(tr3("zu groß für eine Meldedatei", "too large for an entry file",
                   "trop grand pour un fichier des inscriptions", "too large for an entry file"));
    // The limit holds for the read too, in case the file grows after the check.
    const QByteArray inhalt = f.read(GroessteDatei + 1);
    // read() reports a failure only by returning less, so both the error state and the length are
    // compared.
    if (f.error() != QFileDevice::NoError || inhalt.size() != f.size())
        fehler(tr3("Lesen fehlgeschlagen (%1)", "reading failed (%1)", "la lecture a échoué (%1)", "reading failed (%1)")
                   .arg(f.errorString()));
    return LeseMeldedatei5(inhalt, pfad, e);
}

} // namespace zr
