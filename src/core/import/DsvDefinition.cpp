/*
 * Reads a DSV meet definition list in Format 7 or 8 into a Definition and refuses it at the first
 * breach of the format. The bytes are decoded to text, cut into lines of element and fields, and
 * then walked once from top to bottom, with Leser converting single fields and reporting errors
 * with file and line. Sections, events, rankings, times and fees refer to each other by number, so
 * the walk keeps lookup tables from those numbers to list positions and expects the thing referred
 * to first. Year limits, fees and qualifying events are settled after the walk, when all lines are
 * known.
 */
#include "core/import/DsvDefinition.h"
#include "core/import/Lesefehler.h"
#include "core/main/Texte.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace zr {
namespace {

// One line that holds something after comments are removed. The number counts the lines of the
// file from 1, including blank and comment lines, so that messages point to the right place.
struct Zeile {
    int nr = 0;
    QString element;
    QStringList felder;
};

// Fields of each element in Format 7 and in Format 8 (-1: not in that format).
struct Feldzahl {
    const char* element;
    int f7;
    int f8;
};
// Counts must match exactly, so a change here also changes which indexes leseDsvDefinition may use
// on a line. Only BANKVERBINDUNG and LASTSCHRIFT differ between the two formats.
constexpr Feldzahl kFelder[] = {
    {"FORMAT", 2, 2},          {"ERZEUGER", 3, 3},       {"VERANSTALTUNG", 4, 4},
    {"VERANSTALTUNGSORT", 8, 8}, {"AUSSCHREIBUNGIMNETZ", 1, 1}, {"VERANSTALTER", 1, 1},
    {"AUSRICHTER", 9, 9},      {"MELDEADRESSE", 8, 8},   {"MELDESCHLUSS", 2, 2},
    {"BANKVERBINDUNG", 3, 4},  {"LASTSCHRIFT", -1, 1},   {"BESONDERES", 1, 1},
    {"NACHWEIS", 3, 3},        {"ABSCHNITT", 6, 6},      {"WETTKAMPF", 11, 11},
    {"WERTUNG", 8, 8},         {"PFLICHTZEIT", 7, 7},    {"MELDEGELD", 3, 3},
};

// The comparison heeds case; zeilen has already put element names in capitals. A null result means
// the element does not belong in a definition list at all.
const Feldzahl* feldzahl(const QString& element) {
    for (const Feldzahl& f : kFelder)
        if (element == QLatin1String(f.element))
            return &f;
    return nullptr;
}

// Holds what the conversions share: the file name for messages and the Definition whose remarks
// `text` adds to. The order is text, then zeilen, then the field methods on each line. Those
// methods treat an index past the end like an empty field, and refuse a bad value by way of fehlt
// or falsch, neither of which returns.
class Leser {
public:
    Leser(const QString& datei, Definition& d) : m_datei(datei), m_d(d) {}

    [[noreturn]] void fehler(int zeile, const QString& was) const { definitionsfehler(m_datei, zeile, was); }

    // Undoes the encoding in steps: BOM off, UTF-8 tried, Windows-1252 as fallback. Each departure
    // from the expected form leaves a remark in the Definition and does not stop the reading.
    QString text(const QByteArray& bytes) {
        QByteArray b = bytes;
        // Must come off before decoding, or a leftover mark could stick to the word FORMAT and
        // make the first line unrecognisable.
        if (b.startsWith("\xEF\xBB\xBF")) {
            b.remove(0, 3);
            m_d.hinweise << tr3("Die Datei beginnt mit einem BOM (Byte Order Mark); er wurde übergangen.",
                                "The file begins with a byte order mark (BOM); it was skipped.",
                                "Le fichier commence par une marque d'ordre des octets (BOM) ; elle a été ignorée.");
        }
        // Stateless, so that a multi-byte character cut off at the end of the data counts as an
        // error too instead of being held back for a next call.
        auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString t = utf8(b);
        if (utf8.hasError()) {
            // Older writers still use Windows-1252; reading it so is better than refusing.
            auto cp = QStringDecoder("windows-1252");
            t = cp(b);
            m_d.hinweise << tr3("Die Datei ist nicht in UTF-8 geschrieben; sie wurde als Windows-1252 gelesen.",
                                "The file is not written in UTF-8; it was read as Windows-1252.",
                                "Le fichier n'est pas écrit en UTF-8 ; il a été lu en Windows-1252.");
        }
        // Every CR LF also contains an LF, so the two counts are equal when all lines end in CR
        // LF. With 10 LF and 9 CR LF one line ends in LF alone, and the remark is added once.
        const qsizetype lf = t.count(QLatin1Char('\n'));
        const qsizetype crlf = t.count(QStringLiteral("\r\n"));
        if (lf > crlf)
            m_d.hinweise << tr3("Zeilen enden nur mit LF statt CR LF; sie wurden trotzdem gelesen.",
                                "Lines end in LF alone instead of CR LF; they were read all the same.",
                                "Des lignes se terminent par LF seul au lieu de CR LF ; elles ont été lues quand même.");
        return t;
    }

    // Splits at LF and drops a trailing CR, which covers both kinds of line end. Comments go
    // first, then blank lines, and what is left must be either DATEIENDE alone or an element with
    // terminated fields.
    QList<Zeile> zeilen(const QString& t) {
        QList<Zeile> out;
        const QStringList roh = t.split(QLatin1Char('\n'));
        for (int i = 0; i < roh.size(); ++i) {
            QString z = roh[i];
            if (z.endsWith(QLatin1Char('\r')))
                z.chop(1);
            const int nr = i + 1;
            // Comments (* ... *) may stand anywhere on a line, several times.
            for (;;) {
                const qsizetype a = z.indexOf(QStringLiteral("(*"));
                if (a < 0)
                    break;
                // The search starts after the opening mark, so "(*)" does not close itself. A
                // comment must end on its own line, because each line is handled alone.
                const qsizetype e = z.indexOf(QStringLiteral("*)"), a + 2);
                if (e < 0)
                    fehler(nr, tr3("der Kommentar \"(*\" wird nicht mit \"*)\" geschlossen.",
                                   "the comment \"(*\" is not closed by \"*)\".",
                                   "le commentaire \"(*\" n'est pas fermé par \"*)\"."));
                // Removes both marks and the text between them. For "AB(*x*)CD" a is 2 and e is 5,
                // so 5 characters go and "ABCD" stays; the loop then looks for the next comment.
                z.remove(a, e + 2 - a);
            }
            if (z.trimmed().isEmpty())
                continue;
            Zeile zeile;
            zeile.nr = nr;
            // Only the first colon separates the element from its fields; later ones belong to the
            // values, such as the time 14:00.
            const qsizetype dp = z.indexOf(QLatin1Char(':'));
            if (dp < 0) {
                zeile.element = z.trimmed();
                if (zeile.element != u"DATEIENDE")
                    fehler(nr, tr3("\"ELEMENT:Feld;Feld;…;\" erwartet, gefunden \"%1\".",
                                   "\"ELEMENT:field;field;…;\" expected, found \"%1\".",
                                   "\"ELEMENT:champ;champ;…;\" attendu, trouvé \"%1\".")
                                   .arg(z.trimmed().left(60)));
                out << zeile;
                continue;
            }
            // Element names are accepted in any case when a colon follows; the capitals made here
            // are what all later comparisons rely on.
            zeile.element = z.left(dp).trimmed().toUpper();
            const QString rest = z.mid(dp + 1);
            // "Name;7;" splits into "Name", "7" and an empty rest. The rest is removed below,
            // leaving 2 fields, so an empty last field still counts as long as its semicolon is
            // there.
            QStringList teile = rest.split(QLatin1Char(';'));
            // Every field is terminated by ';': after the last one only blanks may follow.
            if (!teile.last().trimmed().isEmpty())
                fehler(nr, tr3("das letzte Feld von %1 ist nicht mit \";\" abgeschlossen.",
                               "the last field of %1 is not terminated by \";\".",
                               "le dernier champ de %1 n'est pas terminé par \";\".")
                               .arg(zeile.element));
            teile.removeLast();
            for (QString& f : teile)
                f = f.trimmed();
            zeile.felder = teile;
            out << zeile;
        }
        return out;
    }

    QString elementName(const Zeile& z) const { return z.element; }

    // An empty field raises an error when `pflicht` is set and otherwise gives `vorgabe`. Anything
    // else must be a whole number from 0 to 2147483647.
    int zahl(const Zeile& z, int feld, const char* name, bool pflicht, int vorgabe = 0) const {
        const QString s = z.felder.value(feld);
        if (s.isEmpty()) {
            if (pflicht)
                fehlt(z, name);
            return vorgabe;
        }
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        // toLongLong would accept a sign, so the pattern insists on digits alone: "+5" and "-5"
        // are refused, "007" gives 7.
        static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
        // The upper bound keeps the conversion to int below from overflowing.
        if (!ok || !ziffern.match(s).hasMatch() || n > 2147483647)
            falsch(z, name, s, tr3("eine Zahl aus Ziffern", "a number of digits", "un nombre en chiffres"));
        return int(n);
    }

    // An empty optional field gives an invalid QDate, which stands for no date. A filled field
    // must be a real calendar day, so 31.02.2025 is refused.
    QDate datum(const Zeile& z, int feld, const char* name, bool pflicht) const {
        const QString s = z.felder.value(feld);
        if (s.isEmpty()) {
            if (pflicht)
                fehlt(z, name);
            return {};
        }
        const QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
        // The length check insists on leading zeros and a four-digit year, as in 01.03.2025.
        if (!d.isValid() || s.size() != 10)
            falsch(z, name, s, tr3("ein Datum TT.MM.JJJJ", "a date DD.MM.YYYY", "une date JJ.MM.AAAA"));
        return d;
    }

    // Works like datum: an invalid QTime stands for an empty optional field, while a wrong one is
    // refused.
    QTime uhrzeit(const Zeile& z, int feld, const char* name, bool pflicht) const {
        const QString s = z.felder.value(feld);
        if (s.isEmpty()) {
            if (pflicht)
                fehlt(z, name);
            return {};
        }
        QTime t = QTime::fromString(s, QStringLiteral("HH:mm"));
        // QTime ends at 23:59:59 and cannot hold 24:00, so the end of the day becomes 23:59, still
        // on the same date.
        if (!t.isValid() && s == u"24:00")
            t = QTime(23, 59);
        if (!t.isValid() || s.size() != 5)
            falsch(z, name, s, tr3("eine Uhrzeit HH:MM", "a time of day HH:MM", "une heure HH:MM"));
        return t;
    }

    // Gives hundredths of a second and has no optional form: an empty field is an error. Minutes
    // and seconds stop at 59, hours may take both digits.
    qint64 zeit(const Zeile& z, int feld, const char* name) const {
        const QString s = z.felder.value(feld);
        static const QRegularExpression re(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2}),(\\d{2})$"));
        const auto m = re.match(s);
        if (s.isEmpty())
            fehlt(z, name);
        if (!m.hasMatch() || m.captured(2).toInt() > 59 || m.captured(3).toInt() > 59)
            falsch(z, name, s, tr3("eine Zeit HH:MM:SS,hh", "a time HH:MM:SS,hh", "un temps HH:MM:SS,hh"));
        // For 00:01:05,30 this is ((0 * 60 + 1) * 60 + 5) * 100 + 30 = 6530.
        return ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong()) * 100 +
               m.captured(4).toLongLong();
    }

    // Takes a comma as decimal separator, no sign and no thousands separator. At most nine digits
    // before the comma and two after it are accepted.
    double betrag(const Zeile& z, int feld, const char* name) const {
        const QString s = z.felder.value(feld);
        if (s.isEmpty())
            fehlt(z, name);
        static const QRegularExpression re(QStringLiteral("^(\\d{1,9})(?:,(\\d{1,2}))?$"));
        const auto m = re.match(s);
        if (!m.hasMatch())
            falsch(z, name, s, tr3("ein Betrag wie 5,50", "an amount such as 5,50", "un montant tel que 5,50"));
        // Padding on the right makes "5,5" mean 50 cents and not 5; "5,05" stays 05, and a missing
        // part becomes 00.
        const QString cents = m.captured(2).leftJustified(2, QLatin1Char('0'));
        // Adds up in whole cents and divides once at the end: "5,50" gives 550 and then 5.5.
        return double(m.captured(1).toLongLong() * 100 + cents.toInt()) / 100.0;
    }

    // Reads a one-letter code in either case and returns the capital. `erlaubt` lists the
    // permitted letters one after another; an empty optional field gives `vorgabe`.
    char zeichen(const Zeile& z, int feld, const char* name, const char* erlaubt, bool pflicht, char vorgabe = 0) const {
        const QString s = z.felder.value(feld).toUpper();
        if (s.isEmpty()) {
            if (pflicht)
                fehlt(z, name);
            return vorgabe;
        }
        // The length must be tested as well, since `contains` alone would accept a run of letters
        // such as "VZ" from the list.
        if (s.size() != 1 || !QString::fromLatin1(erlaubt).contains(s))
            falsch(z, name, s, tr3("einer von %1", "one of %1", "l'un de %1").arg(QString::fromLatin1(erlaubt)));
        return char(s[0].unicode());
    }

    // Field names are decoded from UTF-8 because some of them, such as Bahnlänge, hold umlauts.
    [[noreturn]] void fehlt(const Zeile& z, const char* name) const {
        fehler(z.nr, tr3("%1: das Feld %2 fehlt.", "%1: the field %2 is missing.", "%1 : le champ %2 manque.")
                         .arg(z.element, QString::fromUtf8(name)));
    }
    // The value is cut to 60 characters so that a broken line cannot swell the message.
    [[noreturn]] void falsch(const Zeile& z, const char* name, const QString& wert, const QString& erwartet) const {
        fehler(z.nr, tr3("%1: das Feld %2 ist \"%3\", erwartet %4.", "%1: the field %2 is \"%3\", expected %4.",
                         "%1 : le champ %2 vaut \"%3\", attendu %4.")
                         .arg(z.element, QString::fromUtf8(name), wert.left(60), erwartet));
    }

private:
    QString m_datei;
    // A reference to the caller's object, not a copy: the remarks from `text` land in the
    // Definition that is returned in the end, and it must outlive the Leser.
    Definition& m_d;
};

// JG/AK limits of a ranking: year limits, or nothing for an age class.
struct Grenzen {
    // False for an age class. The limits below are then empty because none were read, not because
    // the ranking is open, so callers must test this first.
    bool jahrgang = false;
    std::optional<int> von, bis; // nothing: open
};

// The field positions are parameters because WERTUNG and PFLICHTZEIT hold the same three values in
// different places.
Grenzen grenzen(const Leser& l, const Zeile& z, int typFeld, int minFeld, int maxFeld) {
    Grenzen g;
    const QString typ = z.felder.value(typFeld).toUpper();
    if (typ != u"JG" && typ != u"AK")
        l.falsch(z, "Wertungsklasse", typ, QStringLiteral("JG, AK"));
    g.jahrgang = typ == u"JG";
    // Leaves before the limits are read, so whatever an age class has in those fields is neither
    // checked nor refused.
    if (!g.jahrgang)
        return g;
    const int min = l.zahl(z, minFeld, "Mindest-JG", true);
    const QString maxText = z.felder.value(maxFeld);
    // A missing upper limit means a single year: 2010 with an empty field gives 2010 to 2010. With
    // 0 as the lower limit it gives 0 as well, so both ends stay open.
    const int max = maxText.isEmpty() ? min : l.zahl(z, maxFeld, "Maximal-JG", false);
    // 0 stands for no limit and is let through; every other value must lie between 1900 and 2200,
    // which rules out two-digit years such as 10.
    if ((min != 0 && (min < 1900 || min > 2200)) || (max != 0 && (max < 1900 || max > 2200)))
        l.falsch(z, "JG", QStringLiteral("%1/%2").arg(QString::number(min), maxText), tr3("vierstellige Jahrgänge", "four-digit years", "des années à quatre chiffres"));
    if (min != 0)
        g.von = min;
    if (max != 0)
        g.bis = max;
    // Limits given the wrong way round are accepted: 2012/2010 becomes 2010 to 2012, so `von` is
    // not above `bis` in the result.
    if (g.von && g.bis && *g.von > *g.bis)
        std::swap(g.von, g.bis);
    return g;
}

// Number and kind identify an event together, so a heat 3/V and a final 3/F can exist side by
// side. Callers pass the number through `zahl` first, which makes "03" and "3" the same key.
QString wkSchluessel(const QString& nr, const QString& art) { return nr + QLatin1Char('/') + art.toUpper(); }

} // namespace

// Works in three stages: the FORMAT line and the end mark are checked, the lines between are read
// one by one, then the values that depend on several lines are worked out. An error ends the
// reading at once, so no half-filled Definition is returned.
Definition leseDsvDefinition(const QByteArray& bytes, const QString& datei) {
    Definition d;
    d.datei = datei;
    // The reader keeps a reference to `d`, so `d` is declared before it.
    Leser l(datei, d);
    const QList<Zeile> zeilen = l.zeilen(l.text(bytes));
    if (zeilen.isEmpty())
        l.fehler(0, tr3("die Datei ist leer.", "the file is empty.", "le fichier est vide."));

    // FORMAT first: the kind of list and the version decide everything after it.
    const Zeile& f = zeilen.first();
    if (f.element != u"FORMAT")
        l.fehler(f.nr, tr3("die erste Zeile muss FORMAT sein; dies ist keine DSV-Wettkampfdefinitionsliste.",
                           "the first line must be FORMAT; this is no DSV meet definition (Wettkampfdefinitionsliste).",
                           "la première ligne doit être FORMAT ; ce n'est pas une définition de compétition DSV (Wettkampfdefinitionsliste)."));
    // Catches a FORMAT line that holds just the version. Its only field would otherwise be taken
    // for the kind of list and reported as unknown.
    if (f.felder.size() == 1 && (f.felder[0] == u"5" || f.felder[0] == u"6"))
        l.fehler(f.nr, tr3("eine Datei im DSV-Format %1; dieses Format ist nicht mehr gültig. Bitte beim Ausrichter die Wettkampfdefinitionsliste im Format 7 oder 8 anfordern.",
                           "a file in DSV Format %1, which is no longer valid. Please ask the organiser for the meet definition in Format 7 or 8.",
                           "un fichier au format DSV %1, qui n'est plus valable. Demandez à l'organisateur la définition au format 7 ou 8.")
                           .arg(f.felder[0]));
    // Read with `value`, so a FORMAT line with too few fields gives empty strings and is refused
    // by the checks below; the field count of this line is not tested on its own.
    const QString listart = f.felder.value(0);
    const QString version = f.felder.value(1);
    // The checks for entry and result lists come before the general one so that a user who picked
    // the wrong DSV file is told what it is.
    if (listart.compare(QLatin1String("Vereinsmeldeliste"), Qt::CaseInsensitive) == 0)
        l.fehler(f.nr, tr3("dies ist eine Meldeliste (Vereinsmeldeliste), keine Wettkampfdefinitionsliste.",
                           "this is an entry list (Vereinsmeldeliste), not a meet definition.",
                           "c'est une liste d'engagements (Vereinsmeldeliste), pas une définition de compétition."));
    if (listart.contains(QLatin1String("ergebnisliste"), Qt::CaseInsensitive))
        l.fehler(f.nr, tr3("dies ist eine Ergebnisliste (%1), keine Wettkampfdefinitionsliste.",
                           "this is a result list (%1), not a meet definition.",
                           "c'est une liste de résultats (%1), pas une définition de compétition.")
                           .arg(listart));
    if (listart.compare(QLatin1String("Wettkampfdefinitionsliste"), Qt::CaseInsensitive) != 0)
        l.fehler(f.nr, tr3("unbekannte Listenart \"%1\"; erwartet Wettkampfdefinitionsliste.",
                           "unknown kind of list \"%1\"; expected Wettkampfdefinitionsliste.",
                           "type de liste inconnu \"%1\" ; attendu Wettkampfdefinitionsliste.")
                           .arg(listart.left(60)));
    if (version == u"5" || version == u"6")
        l.fehler(f.nr, tr3("eine Datei im DSV-Format %1; dieses Format ist nicht mehr gültig. Bitte beim Ausrichter die Wettkampfdefinitionsliste im Format 7 oder 8 anfordern.",
                           "a file in DSV Format %1, which is no longer valid. Please ask the organiser for the meet definition in Format 7 or 8.",
                           "un fichier au format DSV %1, qui n'est plus valable. Demandez à l'organisateur la définition au format 7 ou 8.")
                           .arg(version));
    if (version != u"7" && version != u"8")
        l.fehler(f.nr, tr3("Format-Version \"%1\" wird nicht gelesen (nur 7 und 8).",
                           "format version \"%1\" cannot be read (only 7 and 8).",
                           "la version de format \"%1\" ne peut pas être lue (seulement 7 et 8).")
                           .arg(version.left(20)));
    // Decides from here on which field counts, letters and fee types are allowed and how the flat
    // fee is treated.
    const bool f8 = version == u"8";
    d.kennung = f8 ? QStringLiteral("DSV8") : QStringLiteral("DSV7");
    d.version = version;

    // Tested before any content is read, so that a file cut off in transfer is reported as
    // incomplete and not as some error in its last line.
    if (zeilen.last().element != u"DATEIENDE")
        l.fehler(zeilen.last().nr, tr3("die Datei endet ohne DATEIENDE; sie ist unvollständig.",
                                       "the file ends without DATEIENDE; it is incomplete.",
                                       "le fichier se termine sans DATEIENDE ; il est incomplet."));

    // The tables hold positions, not pointers, because the lists in `d` still grow while lines are
    // read and may move their elements.
    QHash<int, int> abschnittIndex;           // section number -> position
    QHash<QString, int> wkIndex;              // "nr/art" -> position
    QHash<QString, QList<int>> wkNachNummer;  // nr -> positions
    // Qualifying events are noted here and looked up only after the loop, since an event may name
    // one that stands further down. The line number is kept for the message.
    struct Quali { int pos; QString nr, art; int zeile; };
    QList<Quali> qualis;
    QHash<int, Grenzen> gesamt;               // union of JG rankings per event
    // -1 means that the file has not named such a fee. The flat fee starts at 0 because it is
    // summed.
    double einzelGeld = -1, staffelGeld = -1, pauschale = 0;
    QHash<int, double> wkGeld;
    bool hatVeranstaltung = false, hatMeldeadresse = false;
    QStringList andereGelder;

    for (int i = 1; i < zeilen.size(); ++i) {
        const Zeile& z = zeilen[i];
        if (z.element == u"DATEIENDE") {
            // The last line is known to be DATEIENDE, so an earlier one means that content follows
            // the end mark.
            if (i != zeilen.size() - 1)
                l.fehler(z.nr, tr3("DATEIENDE steht nicht am Ende der Datei.", "DATEIENDE is not at the end of the file.",
                                   "DATEIENDE n'est pas à la fin du fichier."));
            break;
        }
        const Feldzahl* fz = feldzahl(z.element);
        // FORMAT is in the table, yet a second one is refused here: the loop starts after the
        // first line.
        if (!fz || z.element == u"FORMAT")
            l.fehler(z.nr, tr3("unbekanntes Element \"%1\" in einer Wettkampfdefinitionsliste.",
                               "unknown element \"%1\" in a meet definition.",
                               "élément inconnu \"%1\" dans une définition de compétition.")
                               .arg(z.element.left(40)));
        const int soll = f8 ? fz->f8 : fz->f7;
        if (soll < 0)
            l.fehler(z.nr, tr3("das Element %1 gibt es erst ab Format 8.", "the element %1 exists only from Format 8 on.",
                               "l'élément %1 n'existe qu'à partir du format 8.")
                               .arg(z.element));
        // This check makes the direct indexes into `v` below safe; a branch may use no index
        // beyond the smaller count of the two formats.
        if (z.felder.size() != soll)
            l.fehler(z.nr, tr3("%1 hat %2 Felder, im Format %3 sind es %4.", "%1 has %2 fields; Format %3 has %4.",
                               "%1 a %2 champs ; le format %3 en a %4.")
                               .arg(z.element, QString::number(z.felder.size()), version, QString::number(soll)));
        const QStringList& v = z.felder;
        if (z.element == u"VERANSTALTUNG") {
            hatVeranstaltung = true;
            d.titel = v[0];
            if (d.titel.isEmpty())
                l.fehlt(z, "Bezeichnung");
            d.ort = v[1];
            const QString bahn = v[2].toUpper();
            static const QStringList bahnen = {QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("25"),
                                               QStringLiteral("33"), QStringLiteral("50"), QStringLiteral("FW"),
                                               QStringLiteral("X")};
            if (!bahnen.contains(bahn))
                l.falsch(z, "Bahnlänge", v[2], bahnen.join(QLatin1Char(' ')));
            d.bahnlaenge = bahn;
            const QString zm = v[3].toUpper();
            if (zm != u"HANDZEIT" && zm != u"AUTOMATISCH" && zm != u"HALBAUTOMATISCH")
                l.falsch(z, "Zeitmessung", v[3], QStringLiteral("HANDZEIT AUTOMATISCH HALBAUTOMATISCH"));
            d.zeitmessung = zm;
        } else if (z.element == u"VERANSTALTUNGSORT") {
            d.halle = v[0];
            // The place from VERANSTALTUNG has priority; the venue's own place fills in only when
            // none is known yet.
            if (d.ort.isEmpty())
                d.ort = v[3];
            if (!v[4].isEmpty())
                d.nation = v[4].toUpper();
        } else if (z.element == u"VERANSTALTER") {
            if (d.ausrichter.isEmpty())
                d.ausrichter = v[0];
        } else if (z.element == u"AUSRICHTER") {
            d.ausrichter = v[0];
        } else if (z.element == u"MELDEADRESSE") {
            hatMeldeadresse = true;
            d.meldeadresse = DefAdresse{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        } else if (z.element == u"MELDESCHLUSS") {
            d.meldeschlussDatum = l.datum(z, 0, "Datum", true);
            d.meldeschlussZeit = l.uhrzeit(z, 1, "Uhrzeit", false);
        } else if (z.element == u"LASTSCHRIFT") {
            // An empty field counts as N, the same as when the element is absent.
            d.lastschrift = l.zeichen(z, 0, "Lastschrift", "JN", false, 'N') == 'J';
        } else if (z.element == u"BANKVERBINDUNG") {
            // The Definition has no place for bank details, so they go to the losses as text.
            // simplified() closes the gaps that empty fields leave.
            d.verluste << tr3("Bankverbindung für das Meldegeld: %1", "Bank account for the fees: %1",
                              "Compte bancaire pour les droits d'engagement : %1")
                              .arg(QStringList{v[0], v[1], v[2]}.join(QLatin1Char(' ')).simplified());
        } else if (z.element == u"BESONDERES") {
            d.verluste << tr3("Besonderes: %1", "Particulars: %1", "Particularités : %1").arg(v[0]);
        } else if (z.element == u"NACHWEIS") {
            d.verluste << tr3("Nachweiszeitraum der Pflichtzeiten ab %1", "Qualifying period from %1",
                              "Période de qualification à partir du %1")
                              .arg(v[0]);
        } else if (z.element == u"ABSCHNITT") {
            DefAbschnitt a;
            a.nr = l.zahl(z, 0, "Abschnittsnr", true);
            // `zahl` has already ruled out negative values, so only the upper end is tested.
            if (a.nr > 255)
                l.falsch(z, "Abschnittsnr", v[0], QStringLiteral("0-255"));
            a.datum = l.datum(z, 1, "Abschnittsdatum", true);
            a.einlass = l.uhrzeit(z, 2, "Einlass", false);
            a.kampfrichtersitzung = l.uhrzeit(z, 3, "Kampfrichtersitzung", false);
            a.anfangszeit = l.uhrzeit(z, 4, "Anfangszeit", true);
            // The times are stored as they stand even if marked as relative; nothing is added to
            // the previous section's times, and the loss entry tells the user so.
            if (l.zeichen(z, 5, "Relative Angabe", "JN", false, 'N') == 'J')
                d.verluste << tr3("Abschnitt %1: die Zeiten sind relativ zum vorigen Abschnitt angegeben.",
                                  "Section %1: its times are given relative to the previous section.",
                                  "Section %1 : ses heures sont données par rapport à la section précédente.")
                                  .arg(a.nr);
            if (abschnittIndex.contains(a.nr))
                l.fehler(z.nr, tr3("der Abschnitt %1 ist schon definiert.", "section %1 is already defined.",
                                   "la section %1 est déjà définie.")
                                   .arg(a.nr));
            // The position is taken before the section is appended, so it equals the index the
            // section is about to get.
            abschnittIndex.insert(a.nr, int(d.abschnitte.size()));
            d.abschnitte << a;
        } else if (z.element == u"WETTKAMPF") {
            DefWettkampf w;
            w.zeile = z.nr;
            const int nr = l.zahl(z, 0, "Wettkampfnr", true);
            // Written back from the number, which drops leading zeros and keeps lookups from other
            // lines consistent.
            w.nr = QString::number(nr);
            w.art = QString(QLatin1Char(l.zeichen(z, 1, "Wettkampfart", "VZFEAN", true)));
            w.abschnitt = l.zahl(z, 2, "Abschnittsnr", true);
            // Sections have to stand before their events. Without this check an event could point
            // to a section that the Definition does not hold.
            if (!abschnittIndex.contains(w.abschnitt))
                l.fehler(z.nr, tr3("der Wettkampf %1 gehört zum Abschnitt %2, der vorher nicht definiert ist.",
                                   "event %1 belongs to section %2, which is not defined before it.",
                                   "l'épreuve %1 appartient à la section %2, qui n'est pas définie avant elle.")
                                   .arg(w.nr, QString::number(w.abschnitt)));
            // Empty and 0 both end up as 1, an individual event. Everything above 1 is treated as
            // a relay further down, for rankings as well as fees.
            w.starter = l.zahl(z, 3, "Anzahl Starter", false, 1);
            if (w.starter < 1)
                w.starter = 1;
            w.strecke = l.zahl(z, 4, "Einzelstrecke", true);
            if (w.strecke > 25000)
                l.falsch(z, "Einzelstrecke", v[4], QStringLiteral("0-25000"));
            w.technik = l.zeichen(z, 5, "Technik", "FRBSLX", true);
            w.ausuebung = v[6].toUpper();
            static const QStringList ausuebungen = {QStringLiteral("GL"), QStringLiteral("BE"), QStringLiteral("AR"),
                                                    QStringLiteral("ST"), QStringLiteral("WE"), QStringLiteral("GB"),
                                                    QStringLiteral("KB"), QStringLiteral("KR"), QStringLiteral("X")};
            // KB and KR are in the common list but are accepted in Format 8 only; in the same way
            // the gender D is allowed below only there.
            if (!ausuebungen.contains(w.ausuebung) || (!f8 && (w.ausuebung == u"KB" || w.ausuebung == u"KR")))
                l.falsch(z, "Ausübung", v[6], ausuebungen.join(QLatin1Char(' ')));
            w.geschlecht = l.zeichen(z, 7, "Geschlecht", f8 ? "MWXD" : "MWX", true);
            // True when just one of the two fields is filled. Half a reference could not be turned
            // into a key.
            if (v[9].isEmpty() != v[10].isEmpty())
                l.fehler(z.nr, tr3("Qualifikationswettkampfnr und -art gehören zusammen.",
                                   "the qualifying event's number and kind go together.",
                                   "le numéro et le type de l'épreuve qualificative vont ensemble."));
            const QString schl = wkSchluessel(w.nr, w.art);
            if (wkIndex.contains(schl))
                l.fehler(z.nr, tr3("der Wettkampf %1 (%2) ist schon definiert.", "event %1 (%2) is already defined.",
                                   "l'épreuve %1 (%2) est déjà définie.")
                                   .arg(w.nr, w.art));
            // Position of the event about to be appended; the qualifier list, both tables and the
            // later stages all use it.
            const int pos = int(d.wettkaempfe.size());
            if (!v[9].isEmpty()) {
                const QString qnr = QString::number(l.zahl(z, 9, "Qualifikationswettkampfnr", true));
                const QString qart = QString(QLatin1Char(l.zeichen(z, 10, "Qualifikationswettkampfart", "VZFEAN", true)));
                qualis << Quali{pos, qnr, qart, z.nr};
            }
            wkIndex.insert(schl, pos);
            // One number can stand for several events of different kinds; a fee names only the
            // number and needs them all.
            wkNachNummer[w.nr] << pos;
            d.wettkaempfe << w;
        } else if (z.element == u"WERTUNG") {
            const QString schl = wkSchluessel(QString::number(l.zahl(z, 0, "Wettkampfnr", true)),
                                              QString(QLatin1Char(l.zeichen(z, 1, "Wettkampfart", "VZFEAN", true))));
            if (!wkIndex.contains(schl))
                l.fehler(z.nr, tr3("die Wertung gehört zum Wettkampf %1, der vorher nicht definiert ist.",
                                   "the ranking belongs to event %1, which is not defined before it.",
                                   "le classement appartient à l'épreuve %1, qui n'est pas définie avant lui.")
                                   .arg(schl));
            const int pos = wkIndex.value(schl);
            DefWettkampf& w = d.wettkaempfe[pos];
            // Evaluated before the relay branch, so a malformed ranking is refused there too,
            // although a relay does not use the limits.
            const Grenzen g = grenzen(l, z, 3, 4, 5);
            // Relays keep the names of their rankings, each once and in file order, and get no
            // year limits.
            if (w.starter > 1) {
                if (!v[7].isEmpty() && !w.klassen.contains(v[7]))
                    w.klassen << v[7];
                continue;
            }
            // One age-class ranking is enough to drop the year limits of the whole event later on,
            // because its swimmers could lie outside any years collected here.
            if (!g.jahrgang) {
                w.altersklasseOhneJahre = true;
                continue;
            }
            auto it = gesamt.find(pos);
            if (it == gesamt.end()) {
                // The first ranking is taken over as it is. Merging it with an empty entry would
                // leave both ends open for good.
                gesamt.insert(pos, g);
            } else {
                // The union: the oldest lower limit and the youngest upper one; open stays open.
                it->von = (it->von && g.von) ? std::optional<int>(std::min(*it->von, *g.von)) : std::nullopt;
                // Rankings 2010 to 2011 and 2013 to 2014 give 2010 to 2014, so the year between
                // them is included. If one ranking has no upper limit, the result has none either,
                // whatever follows.
                it->bis = (it->bis && g.bis) ? std::optional<int>(std::max(*it->bis, *g.bis)) : std::nullopt;
            }
        } else if (z.element == u"PFLICHTZEIT") {
            const QString schl = wkSchluessel(QString::number(l.zahl(z, 0, "Wettkampfnr", true)),
                                              QString(QLatin1Char(l.zeichen(z, 1, "Wettkampfart", "VZFEAN", true))));
            if (!wkIndex.contains(schl))
                l.fehler(z.nr, tr3("die Pflichtzeit gehört zum Wettkampf %1, der vorher nicht definiert ist.",
                                   "the qualifying time belongs to event %1, which is not defined before it.",
                                   "le temps de qualification appartient à l'épreuve %1, qui n'est pas définie avant lui.")
                                   .arg(schl));
            const Grenzen g = grenzen(l, z, 2, 3, 4);
            DefPflichtzeit p;
            p.wettkampf = wkIndex.value(schl);
            p.hundertstel = l.zeit(z, 5, "Pflichtzeit");
            // An empty gender becomes X, a letter that cannot be written in the field itself.
            p.geschlecht = l.zeichen(z, 6, "Geschlecht", "MWD", false, 'X');
            // Times for age classes or for gender D have no counterpart in DefPflichtzeit as used
            // here; they are listed as losses with the text from the file, and reading goes on.
            if (!g.jahrgang || p.geschlecht == 'D') {
                d.verluste << tr3("Pflichtzeit %1 für Wettkampf %2 (%3): nur für Jahrgänge und die Geschlechter M/W übernommen.",
                                  "Qualifying time %1 of event %2 (%3): only year rankings and the genders M/W are kept.",
                                  "Temps de qualification %1 de l'épreuve %2 (%3) : seuls les classements par année et les sexes M/F sont repris.")
                                  .arg(v[5], v[0], g.jahrgang ? QStringLiteral("D") : v[3]);
                continue;
            }
            p.jahrgangVon = g.von.value_or(0);
            p.jahrgangBis = g.bis.value_or(0);
            d.pflichtzeiten << p;
        } else if (z.element == u"MELDEGELD") {
            const QString typ = v[0];
            const double b = l.betrag(z, 1, "Betrag");
            const auto ist = [&](const char* t) { return typ.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
            // Flat fees add up over several lines, whereas a repeated individual or relay fee
            // replaces the earlier one.
            if (ist("Meldegeldpauschale"))
                pauschale += b;
            else if (ist("Einzelmeldegeld"))
                einzelGeld = b;
            else if (ist("Staffelmeldegeld"))
                staffelGeld = b;
            else if (ist("Wkmeldegeld")) {
                const QString nr = QString::number(l.zahl(z, 2, "Wettkampfnr", true));
                if (!wkNachNummer.contains(nr))
                    l.fehler(z.nr, tr3("Meldegeld für den Wettkampf %1, der vorher nicht definiert ist.",
                                       "a fee for event %1, which is not defined before it.",
                                       "droits pour l'épreuve %1, qui n'est pas définie avant eux.")
                                       .arg(nr));
                // A fee for number 3 goes to 3/V and 3/F alike. Events with that number defined
                // further down do not get it.
                for (int pos : wkNachNummer.value(nr))
                    wkGeld.insert(pos, b);
            } else if (ist("Mannschaftmeldegeld") || (f8 && (ist("Teilnehmermeldegeld") || ist("Abschnittspauschale"))))
                andereGelder << QStringLiteral("%1 %2").arg(typ, v[1]);
            else
                l.falsch(z, "Meldegeld Typ", typ,
                         QStringLiteral("Meldegeldpauschale Einzelmeldegeld Staffelmeldegeld Wkmeldegeld Mannschaftmeldegeld") +
                             (f8 ? QStringLiteral(" Teilnehmermeldegeld Abschnittspauschale") : QString()));
        }
        // ERZEUGER, AUSSCHREIBUNGIMNETZ: nothing of the meet.
    }
    if (!hatVeranstaltung)
        l.fehler(0, tr3("das Element VERANSTALTUNG fehlt.", "the element VERANSTALTUNG is missing.",
                        "l'élément VERANSTALTUNG manque."));
    if (!hatMeldeadresse)
        l.fehler(0, tr3("das Element MELDEADRESSE fehlt.", "the element MELDEADRESSE is missing.",
                        "l'élément MELDEADRESSE manque."));
    if (d.wettkaempfe.isEmpty())
        l.fehler(0, tr3("die Datei definiert keinen Wettkampf.", "the file defines no event.",
                        "le fichier ne définit aucune épreuve."));

    for (const Quali& q : qualis) {
        // All events are in the table by now, so a reference to a later event is found as well.
        if (!wkIndex.contains(wkSchluessel(q.nr, q.art)))
            l.fehler(q.zeile, tr3("der Wettkampf qualifiziert sich aus dem Wettkampf %1 (%2), den es nicht gibt.",
                                  "the event qualifies from event %1 (%2), which does not exist.",
                                  "l'épreuve se qualifie par l'épreuve %1 (%2), qui n'existe pas.")
                                  .arg(q.nr, q.art));
        d.wettkaempfe[q.pos].nimmtMeldungen = false; // its swimmers come from the heats
    }
    for (int pos = 0; pos < d.wettkaempfe.size(); ++pos) {
        DefWettkampf& w = d.wettkaempfe[pos];
        // Closes events of these two kinds to entries even when they name no qualifying event.
        if (w.art == u"A" || w.art == u"N")
            w.nimmtMeldungen = false;
        // An event without a year ranking, or with any age-class ranking, keeps both limits empty,
        // which means open to all years.
        if (const auto it = gesamt.constFind(pos); it != gesamt.cend() && !w.altersklasseOhneJahre) {
            w.jahrgangVon = it->von;
            w.jahrgangBis = it->bis;
        }
        // A Format 7 flat fee is due per entry, so it belongs to every event's fee.
        double geld = wkGeld.contains(pos) ? wkGeld.value(pos)
                                           : (w.starter > 1 ? std::max(0.0, staffelGeld) : std::max(0.0, einzelGeld));
        // With an individual fee of 5,00 and a flat fee of 2,00, Format 7 gives 7.00 per event. In
        // Format 8 the event keeps 5.00 and the 2.00 go to `grundbetrag` below, so the flat fee is
        // not counted twice.
        if (!f8)
            geld += pauschale;
        w.meldegeld = geld;
    }
    if (f8)
        d.grundbetrag = pauschale;
    else if (pauschale > 0)
        d.hinweise << tr3("Die Meldegeldpauschale gilt im Format 7 je Meldung; sie ist im Meldegeld jedes Wettkampfs enthalten.",
                          "In Format 7 the flat fee is due per entry; it is included in every event's fee.",
                          "Au format 7, le forfait est dû par engagement ; il est compris dans les droits de chaque épreuve.");
    for (const QString& g : andereGelder)
        d.verluste << tr3("Meldegeld, das unsere Dateien nicht kennen: %1", "A fee our files cannot hold: %1",
                          "Des droits que nos fichiers ne peuvent pas contenir : %1")
                          .arg(g);
    return d;
}

} // namespace zr
