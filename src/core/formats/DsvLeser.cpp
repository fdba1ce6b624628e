/*
 * Turns the bytes of a Vereinsmeldeliste of Format 7 or 8 into a GeleseneMeldeliste, and throws
 * IoFehler with file, line and field at the first thing that does not fit. The bytes are checked
 * as UTF-8 first, then split into lines twice: once to judge the frame of the file and the order
 * of the starts, once to read the fields. Swimmers and teams do not go into the returned list but
 * to the Meldungsempfaenger, as soon as no further start can belong to them. Sections, events,
 * officials and ids read so far are kept in sets and maps, because an element may only refer to
 * one that stands before it.
 */
#include "core/formats/Meldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <utility>

namespace zr {
namespace {

// Does not return, so callers need no return value after it and a switch case that ends in it
// cannot fall through.
[[noreturn]] void kaputt(const QString& datei, int zeile, const QString& was) {
    throw IoFehler(tr3("Datei \"%1\", Zeile %2: %3", "File \"%1\", line %2: %3", "Fichier \"%1\", ligne %2 : %3",
                       "File \"%1\", line %2: %3")
                       .arg(QDir::toNativeSeparators(datei), QString::number(zeile), was));
}

// The elements of the Vereinsmeldeliste with their fields by format version, the most frequent
// first (they are looked up for every line).
enum ElementArt {
    // The order must match kElemente row by row, since a kind is the index into that table.
    // AnzahlArten has to stay last: it is the size of the table and of the counters.
    StartPn, PnMeldung, StartSt, StMeldung, KariAbschnitt, KariMeldung, Wettkampf, Abschnitt, Format, Erzeuger,
    Veranstaltung, Verein, Ansprechpartner, Trainer, Handicap, StaffelPerson, AnzahlArten
};
// The two counts are exact, not minimums: a line with one field more or less is refused.
struct ElementFelder {
    const char* name;
    int sieben; // fields in Format 7
    int acht;   // fields in Format 8
};
// A new element needs its enum value and its row at the same place. DATEIENDE is missing here on
// purpose of the lookup: the reader handles it before it asks for a kind.
constexpr ElementFelder kElemente[AnzahlArten] = {
    {"STARTPN", 3, 3},   {"PNMELDUNG", 10, 10},    {"STARTST", 3, 3},     {"STMELDUNG", 6, 6},
    {"KARIABSCHNITT", 3, 3}, {"KARIMELDUNG", 3, 4}, {"WETTKAMPF", 10, 10}, {"ABSCHNITT", 4, 4},
    {"FORMAT", 2, 2},    {"ERZEUGER", 3, 3},       {"VERANSTALTUNG", 4, 4}, {"VEREIN", 4, 5},
    {"ANSPRECHPARTNER", 8, 8}, {"TRAINER", 2, 3},  {"HANDICAP", 7, 7},    {"STAFFELPERSON", 4, 4},
};

// The element's kind; -1 for a name the format does not know.
int elementArt(QStringView name) {
    // Compares exactly, so a name in lower case is unknown.
    for (int i = 0; i < AnzahlArten; ++i)
        if (name == QLatin1StringView(kElemente[i].name))
            return i;
    return -1;
}

// For the fixed names of the final count checks. They must stand in the table, as the result is
// used as an index without a test for -1.
int elementArt(const char* name) { return elementArt(QStringView(QString::fromLatin1(name))); }

using Felder = QVarLengthArray<QStringView, 16>;

// Splits the file into its elements and hands each to fn(zeile, name, felder): views into the
// line, decoded into one buffer that the next line overwrites, so the file is never held as
// text. Comment lines and empty lines are left out. The bytes must have passed pruefeUtf8().
template <class F>
void zerlege(const QByteArray& bytes, const QString& datei, F&& fn) {
    // Line ends are searched in the raw bytes, which works because the bytes 10 and 13 never occur
    // inside a longer UTF-8 sequence.
    const char* const z = bytes.constData();
    const qsizetype n = bytes.size();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text; // the line being read
    Felder felder;
    int nr = 0;
    qsizetype von = 0;
    while (von < n) {
        // Comment lines and empty lines count too, so the number in a message is the one an editor
        // shows.
        ++nr;
        const void* lfZeiger = std::memchr(z + von, '\n', size_t(n - von));
        const qsizetype lf = lfZeiger ? static_cast<const char*>(lfZeiger) - z : n;
        int crs = 0;
        for (qsizetype i = von; i < lf; ++i)
            crs += z[i] == '\r';
        // The test for lf == von must come before z[lf - 1], which would otherwise read the byte
        // before the line, or before the buffer on the first line. A last line without a line feed
        // has lf == n and is refused as well.
        if (lf == n || lf == von || z[lf - 1] != '\r')
            kaputt(datei, nr, tr3("die Zeile endet nicht mit CR LF.", "the line does not end with CR LF.",
                                  "la ligne ne se termine pas par CR LF."));
        // One CR is the one in front of the line feed, found just above; a second one must stand
        // inside the line.
        if (crs > 1)
            kaputt(datei, nr, tr3("die Zeile enthält ein einzelnes CR.", "the line holds a lone CR.",
                                  "la ligne contient un CR isolé."));
        const qsizetype laenge = lf - 1 - von;
        // The byte count is enough for the text, since a UTF-8 sequence never yields more UTF-16
        // units than it has bytes (four bytes give two units). The buffer only grows, up to the
        // longest line.
        if (text.size() < laenge)
            text.resize(laenge);
        // The buffer may still hold the tail of a longer earlier line, so the view ends where the
        // decoder stopped and not at text.size().
        const QChar* ende = decoder.appendToBuffer(text.data(), QByteArrayView(z + von, laenge));
        const QStringView zeile(text.constData(), ende - text.constData());
        // Moved on before the line is looked at, because the branches below leave with continue.
        von = lf + 1;
        const QStringView t = zeile.trimmed();
        if (t.isEmpty() || (t.startsWith(u"(*") && t.endsWith(u"*)")))
            continue;
        felder.clear();
        const qsizetype doppelpunkt = zeile.indexOf(QLatin1Char(':'));
        // A line without a colon is handed on whole as a name with no fields. This is how
        // DATEIENDE arrives.
        if (doppelpunkt < 0) {
            fn(nr, t, felder);
            continue;
        }
        const QStringView name = zeile.first(doppelpunkt).trimmed();
        QStringView rest = zeile.sliced(doppelpunkt + 1);
        // The rest is not trimmed here, so a blank or a comment behind the last semicolon makes
        // the line invalid.
        if (!rest.endsWith(QLatin1Char(';')))
            kaputt(datei, nr, tr3("das letzte Feld von %1 endet nicht mit \";\".", "the last field of %1 does not end in \";\".",
                                  "le dernier champ de %1 ne se termine pas par \";\".")
                                  .arg(name.toString()));
        // With the last semicolon gone, the remaining ones separate fields. "a;;" becomes "a;" and
        // gives two fields, "a" and an empty one; a lone ";" gives one empty field.
        rest.chop(1);
        for (qsizetype a = 0, i = 0;; ++i) {
            // The end of the text closes the last field. It is tested before rest[i] is read, and
            // it is the only way out of the loop.
            if (i == rest.size()) {
                felder.append(rest.sliced(a));
                break;
            }
            if (rest[i] == u';') {
                felder.append(rest.sliced(a, i - a));
                a = i + 1;
            }
        }
        fn(nr, name, felder);
    }
}

// Refuses a file that starts with a BOM or is no UTF-8. Decoded in parts that end at a line
// feed, which no UTF-8 sequence holds, so each part decodes on its own and only a part is
// ever held as text.
void pruefeUtf8(const QByteArray& bytes, const QString& datei) {
    // Has to be tested on the bytes, where the mark is still visible as such, and before the first
    // line is compared with FORMAT.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        kaputt(datei, 1, tr3("die Datei beginnt mit einer Bytefolge-Marke (BOM).", "the file starts with a byte order mark.",
                             "le fichier commence par une marque d'ordre des octets."));
    constexpr qsizetype kTeil = 64 * 1024;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text;
    for (qsizetype von = 0; von < bytes.size();) {
        qsizetype bis = std::min(von + kTeil, bytes.size());
        if (bis < bytes.size()) {
            // Searches from the 64 KiB mark onwards, so a part is at least that long and runs to
            // the end of its line. Without a further line feed the part takes the whole remainder.
            const qsizetype lf = bytes.indexOf('\n', bis);
            bis = lf < 0 ? bytes.size() : lf + 1;
        }
        if (text.size() < bis - von)
            text.resize(bis - von);
        decoder.appendToBuffer(text.data(), QByteArrayView(bytes).sliced(von, bis - von));
        if (decoder.hasError())
            kaputt(datei, 1, tr3("der Text ist kein UTF-8.", "the text is not UTF-8.", "le texte n'est pas en UTF-8."));
        von = bis;
    }
}

// Reads and checks the fields of one element line, counted from 0. It keeps references and views
// to the caller's file name, element name and fields, so it must not outlive the handling of that
// line. The typed readers all fetch their text through feld() and report through fehler(), which
// throws; a value that comes back has therefore passed its check.
class Pruefer {
public:
    Pruefer(const QString& datei, int zeile, QStringView name, const Felder& felder)
        : m_datei(datei), m_zeile(zeile), m_name(name), m_felder(felder) {}
    QStringView feld(int i, bool pflicht = false) const {
        // An index beyond the last field gives an empty view, the same as an empty field.
        const QStringView t = i < m_felder.size() ? m_felder[i].trimmed() : QStringView();
        if (pflicht && t.isEmpty())
            fehler(i, tr3("das Pflichtfeld ist leer.", "the required field is empty.", "le champ obligatoire est vide."));
        return t;
    }
    QString text(int i, bool pflicht = false) const { return feld(i, pflicht).toString(); }
    // An empty optional field gives 0, so the caller cannot tell it from a written 0. A negative
    // max means no upper limit. Signs, blanks inside the number and more than ten digits are
    // refused.
    qint64 zahl(int i, bool pflicht = true, qint64 max = -1) const {
        const QStringView t = feld(i, pflicht);
        if (t.isEmpty())
            return 0;
        const qint64 n = ZiffernZahl(t, 10);
        if (n < 0)
            fehler(i, tr3("\"%1\" ist keine Zahl.", "\"%1\" is no number.", "\"%1\" n'est pas un nombre.").arg(t.toString()));
        if (max >= 0 && n > max)
            fehler(i, tr3("%1 liegt über %2.", "%1 is above %2.", "%1 dépasse %2.").arg(QString::number(n), QString::number(max)));
        return n;
    }
    // Returns a view into the line, which the caller must copy to keep. An empty view can come
    // back only when the field is not required.
    QStringView wert(int i, std::initializer_list<const char*> erlaubt, bool pflicht = true) const {
        const QStringView t = feld(i, pflicht);
        if (t.isEmpty())
            return t;
        for (const char* e : erlaubt)
            if (t == QLatin1StringView(e))
                return t;
        // The list of allowed values is put together only for the message.
        QStringList werte;
        for (const char* e : erlaubt)
            werte << QString::fromLatin1(e);
        fehler(i, tr3("\"%1\" ist keiner der Werte %2.", "\"%1\" is none of the values %2.",
                      "\"%1\" n'est aucune des valeurs %2.")
                      .arg(t.toString(), werte.join(QLatin1Char(' '))));
    }
    QDate datum(int i) const {
        const QString t = text(i, true);
        const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        // The length is tested beside the parse, so the form stays at exactly ten characters, as
        // in "05.03.2024".
        if (!d.isValid() || t.size() != 10)
            fehler(i, tr3("\"%1\" ist kein Datum TT.MM.JJJJ.", "\"%1\" is no date DD.MM.YYYY.",
                          "\"%1\" n'est pas une date JJ.MM.AAAA.")
                          .arg(t));
        return d;
    }
    QTime uhrzeit(int i) const {
        const QString t = text(i, true);
        const QTime u = QTime::fromString(t, QStringLiteral("HH:mm"));
        if (!u.isValid() || t.size() != 5)
            fehler(i, tr3("\"%1\" ist keine Uhrzeit HH:MM.", "\"%1\" is no time of day HH:MM.",
                          "\"%1\" n'est pas une heure HH:MM.")
                          .arg(t));
        return u;
    }
    // "HH:MM:SS,hh" in hundredths, minutes and seconds below 60; 0 for an empty field.
    qint64 zeit(int i) const {
        // Field texts like "00:01:05,32" give 6532. An empty field and "00:00:00,00" both give 0.
        const QStringView t = feld(i);
        if (t.isEmpty())
            return 0;
        const qint64 h = HundertstelAusUhrform(t, QLatin1Char(','));
        if (h < 0)
            fehler(i, tr3("\"%1\" ist keine Zeit HH:MM:SS,hh.", "\"%1\" is no time HH:MM:SS,hh.",
                          "\"%1\" n'est pas un temps HH:MM:SS,hh.")
                          .arg(t.toString()));
        return h;
    }
    // Messages count fields from 1, the code from 0. As it never returns, wert() needs no return
    // at its end.
    [[noreturn]] void fehler(int i, const QString& was) const {
        kaputt(m_datei, m_zeile,
               tr3("%1, Feld %2: %3", "%1, field %2: %3", "%1, champ %2 : %3").arg(m_name.toString(), QString::number(i + 1), was));
    }

private:
    const QString& m_datei;
    int m_zeile;
    QStringView m_name;
    const Felder& m_felder;
};

// The swimmers (teams) read and not yet given on, each found by the how-manieth it is. When
// every start follows its own element, only the last is held: the one before it is complete.
// Otherwise all are held until the file is read.
template <class T>
class Gehalten {
public:
    explicit Gehalten(bool nurDerLetzte) : m_nurDerLetzte(nurDerLetzte) {}
    template <class Gib>
    void neu(T&& t, const Gib& gib) {
        // The finished one goes out before the new one is stored, so its receiver gets them in
        // file order.
        if (m_nurDerLetzte)
            alle(gib);
        m_t.append(std::move(t));
    }
    // The number counts from the start of the file. With three added and only the last held,
    // m_gegeben is 2 and number 2 is m_t[0]. Asking for one already given on would index below 0;
    // the reader picks the single-element mode only when the first pass has ruled that out.
    T& operator[](qsizetype nr) { return m_t[nr - m_gegeben]; }
    template <class Gib>
    void alle(const Gib& gib) {
        for (T& t : m_t)
            gib(std::move(t));
        // Must be added before the list is cleared, or later numbers would point to the wrong
        // entry.
        m_gegeben += m_t.size();
        m_t.clear();
    }

private:
    bool m_nurDerLetzte;
    QList<T> m_t;
    // How many have been given on, which is also the number of the first one still held.
    qsizetype m_gegeben = 0;
};

} // namespace

// Accepts ASCII digits only and returns -1 for an empty text, another character or more than
// hoechstens characters; "07" gives 7. The limit also keeps the sum within qint64, which holds as
// long as it is 18 or less.
qint64 ZiffernZahl(QStringView t, qsizetype hoechstens) {
    if (t.isEmpty() || t.size() > hoechstens)
        return -1;
    qint64 n = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// The text must have exactly 11 characters. "01:02:03,04" gives ((1 * 60 + 2) * 60 + 3) * 100 + 4
// = 372304. Hours go up to 99, and a misfit gives -1.
qint64 HundertstelAusUhrform(QStringView t, QChar komma) {
    const auto teil = [&](qsizetype von) { return t.size() == 11 ? ZiffernZahl(t.sliced(von, 2), 2) : -1; };
    const qint64 hh = teil(0), mm = teil(3), ss = teil(6), hs = teil(9);
    // For a wrong length teil() gives -1, so the test ends at hh and t[2], t[5] and t[8] are not
    // read from a text that is too short.
    if (hh < 0 || mm < 0 || ss < 0 || hs < 0 || mm > 59 || ss > 59 || t[2] != QLatin1Char(':') ||
        t[5] != QLatin1Char(':') || t[8] != komma)
        return -1;
    return ((hh * 60 + mm) * 60 + ss) * 100 + hs;
}

GeleseneMeldeliste LeseDsvMeldeliste(const QByteArray& bytes, const QString& datei) {
    Meldungsablage ablage;
    // The argument is evaluated before mit() runs, so the store already holds the swimmers and
    // teams when the list is joined with them.
    return ablage.mit(LeseDsvMeldeliste(bytes, datei, ablage));
}

// Swimmers and teams can reach the receiver before a later line turns out to be wrong, and the
// checks on missing elements come after the last handover. What it has received counts only once
// this function has returned without throwing.
GeleseneMeldeliste LeseDsvMeldeliste(const QByteArray& bytes, const QString& datei, Meldungsempfaenger& e) {
    // Must come first: the splitter does not look at decoding errors itself.
    pruefeUtf8(bytes, datei);
    // A first pass checks the lines and finds the first and the last element, so that a
    // damaged line anywhere is named before what its neighbours say.
    struct Erstes {
        // Kept as copies, since the views handed to the callback end with the line.
        int zeile = 0;
        QString name;
        QStringList felder;
    } erstes;
    int letzteZeile = 0;
    bool letztesIstEnde = false;
    qsizetype elemente = 0;
    // Whether every start follows the element of its swimmer (team) with no other swimmer's
    // (team's) between, as our writer puts them: then each is complete when the next is read.
    bool geordnet = true;
    qint64 letztePerson = -1, letzteStaffel = -1;
    // Gives -1 for a missing or malformed number without complaint. The second pass reads the same
    // field again and names the error.
    const auto nummer = [](const Felder& felder, int i) {
        return i < felder.size() ? ZiffernZahl(felder[i].trimmed(), 10) : -1;
    };
    zerlege(bytes, datei, [&](int zeile, QStringView name, const Felder& felder) {
        // The total is needed later to recognise the last element.
        if (elemente++ == 0) {
            erstes.zeile = zeile;
            erstes.name = name.toString();
            for (QStringView f : felder)
                erstes.felder << f.toString();
        }
        letzteZeile = zeile;
        // Overwritten for each element, so after the pass it speaks of the last one. "DATEIENDE:;"
        // does not count, as it has one empty field.
        letztesIstEnde = name == u"DATEIENDE" && felder.isEmpty();
        // A start must carry the id of the latest swimmer or team. Swimmer 5, swimmer 6, then a
        // start for 5 makes the file unordered, and from then on the flag stays false.
        if (name == u"PNMELDUNG")
            letztePerson = nummer(felder, 2);
        else if (name == u"STMELDUNG")
            letzteStaffel = nummer(felder, 1);
        else if (name == u"STARTPN")
            geordnet = geordnet && nummer(felder, 0) == letztePerson;
        else if (name == u"STARTST")
            geordnet = geordnet && nummer(felder, 0) == letzteStaffel;
    });
    GeleseneMeldeliste m;
    if (elemente == 0 || erstes.name != u"FORMAT")
        kaputt(datei, elemente == 0 ? 1 : erstes.zeile,
               tr3("das erste Element ist nicht FORMAT.", "the first element is not FORMAT.",
                   "le premier élément n'est pas FORMAT."));
    if (erstes.felder.size() != 2 || erstes.felder.value(0).trimmed() != u"Vereinsmeldeliste" ||
        (erstes.felder.value(1).trimmed() != u"7" && erstes.felder.value(1).trimmed() != u"8"))
        kaputt(datei, erstes.zeile, tr3("keine Vereinsmeldeliste des Formats 7 oder 8.",
                                        "no Vereinsmeldeliste of Format 7 or 8.",
                                        "pas de Vereinsmeldeliste du format 7 ou 8."));
    const int version = erstes.felder.value(1).trimmed().toInt();
    m.format = QStringLiteral("DSV%1").arg(version);
    if (!letztesIstEnde)
        kaputt(datei, letzteZeile, tr3("das letzte Element ist nicht DATEIENDE.",
                                       "the last element is not DATEIENDE.",
                                       "le dernier élément n'est pas DATEIENDE."));

    int anzahl[AnzahlArten] = {};
    QSet<int> abschnitte, wettkaempfe, kampfrichter;
    // Swimmers and teams are numbered separately, each from 0, in the same order in which they
    // enter their Gehalten. The value found here is the number to use there.
    QHash<int, qsizetype> personen, staffeln; // by Veranstaltungs-ID: the how-manieth
    Gehalten<GelesenePerson> personenGehalten(geordnet);
    Gehalten<GeleseneStaffel> staffelnGehalten(geordnet);
    const std::initializer_list<const char*> geschlechtPerson{"M", "W", "D"};
    qsizetype pos = -1;
    zerlege(bytes, datei, [&](int zeile, QStringView name, const Felder& felder) {
        // Counts the same elements as the first pass, so pos runs from 0 to elemente - 1.
        if (++pos == 0)
            return; // FORMAT, checked above
        // Comes before the lookup, which does not know this name. One in the middle of the file is
        // refused, although the first pass has already found a proper one at the end.
        if (name == u"DATEIENDE") {
            if (pos != elemente - 1)
                kaputt(datei, zeile, tr3("DATEIENDE steht nicht am Ende.", "DATEIENDE is not at the end.",
                                         "DATEIENDE n'est pas à la fin."));
            return;
        }
        const int art = elementArt(name);
        if (art < 0)
            kaputt(datei, zeile, tr3("unbekanntes Element \"%1\".", "unknown element \"%1\".", "élément inconnu \"%1\".")
                                     .arg(name.toString()));
        // Checked before a field is read, so the cases below can rely on the indices of their
        // format version.
        const int soll = version >= 8 ? kElemente[art].acht : kElemente[art].sieben;
        if (felder.size() != soll)
            kaputt(datei, zeile, tr3("%1 hat %2 Felder, Format %3 verlangt %4.", "%1 has %2 fields, Format %3 wants %4.",
                                     "%1 a %2 champs, le format %3 en demande %4.")
                                     .arg(name.toString(), QString::number(felder.size()), QString::number(version),
                                          QString::number(soll)));
        ++anzahl[art];
        const Pruefer p(datei, zeile, name, felder);
        // Only elements already read are known at this point, so a target further down in the file
        // counts as missing.
        const auto verweis = [&](bool da, int feld, const char* ziel) {
            if (!da)
                p.fehler(feld, tr3("verweist auf kein vorher stehendes %1.", "refers to no %1 before it.",
                                   "ne renvoie à aucun %1 qui le précède.")
                                   .arg(QLatin1String(ziel)));
        };
        switch (art) {
        // The first FORMAT was skipped above, so one that arrives here is a second.
        case Format:
            kaputt(datei, zeile, tr3("FORMAT steht zweimal in der Datei.", "FORMAT occurs twice.",
                                     "FORMAT apparaît deux fois."));
        case Erzeuger:
            m.software = p.text(0, true);
            m.softwareVersion = p.text(1, true);
            m.kontaktEmail = p.text(2, true);
            break;
        case Veranstaltung:
            m.veranstaltung = p.text(0, true);
            m.ort = p.text(1, true);
            m.bahnlaenge = p.wert(2, {"16", "20", "25", "33", "50", "FW", "X"}).toString();
            m.zeitmessung = p.wert(3, {"HANDZEIT", "AUTOMATISCH", "HALBAUTOMATISCH"}).toString();
            break;
        case Abschnitt: {
            GelesenerAbschnitt a;
            a.nr = int(p.zahl(0, true, 99));
            a.datum = p.datum(1);
            a.anfangszeit = p.uhrzeit(2);
            // Checked for a valid value but not kept.
            p.wert(3, {"J", "N"}, false);
            // The number must be unique because events and officials refer to the section by it.
            if (abschnitte.contains(a.nr))
                p.fehler(0, tr3("der Abschnitt %1 steht zweimal in der Datei.", "section %1 occurs twice.",
                                "la section %1 apparaît deux fois.")
                                .arg(a.nr));
            abschnitte << a.nr;
            m.abschnitte << a;
            break;
        }
        case Wettkampf: {
            GelesenerWettkampf w;
            w.nr = int(p.zahl(0, true, 999));
            w.art = p.wert(1, {"V", "Z", "F", "E"}).toString();
            w.abschnitt = int(p.zahl(2, true, 99));
            verweis(abschnitte.contains(w.abschnitt), 2, "ABSCHNITT");
            // An empty field means one starter, while zahl() would make it 0.
            w.starter = p.feld(3).isEmpty() ? 1 : int(p.zahl(3));
            w.strecke = int(p.zahl(4, true, 25000));
            w.technik = p.wert(5, {"F", "R", "B", "S", "L", "X"}).toString();
            // Format 8 allows the further values KB and KR, and D for the sex; in a Format 7 file
            // they are errors.
            if (version >= 8) {
                w.ausuebung = p.wert(6, {"GL", "BE", "AR", "ST", "WE", "GB", "X", "KB", "KR"}).toString();
                w.geschlecht = p.wert(7, {"M", "W", "X", "D"}).at(0);
            } else {
                w.ausuebung = p.wert(6, {"GL", "BE", "AR", "ST", "WE", "GB", "X"}).toString();
                w.geschlecht = p.wert(7, {"M", "W", "X"}).at(0);
            }
            // The last two fields may be empty; when filled, they are checked and dropped.
            p.zahl(8, false, 999);
            p.wert(9, {"V", "Z", "F", "E"}, false);
            if (wettkaempfe.contains(w.nr))
                p.fehler(0, tr3("der Wettkampf %1 steht zweimal in der Datei.", "event %1 occurs twice.",
                                "l'épreuve %1 apparaît deux fois.")
                                .arg(w.nr));
            wettkaempfe << w.nr;
            m.wettkaempfe << w;
            break;
        }
        case Verein:
            m.verein.name = p.text(0, true);
            m.verein.kennzahl = QString::number(p.zahl(1));
            m.verein.lsv = int(p.zahl(2));
            m.verein.nation = p.text(3, true);
            if (version >= 8)
                m.verein.lastschrift = p.wert(4, {"J", "N"}, false).toString();
            break;
        case Ansprechpartner:
            // Filled by position, in the order of the fields. Only the first and the last are
            // required.
            m.kontakt = {p.text(0, true), p.text(1), p.text(2), p.text(3), p.text(4), p.text(5), p.text(6),
                         p.text(7, true)};
            break;
        case KariMeldung: {
            GelesenerKampfrichter k;
            k.nr = int(p.zahl(0));
            k.name = p.text(1, true);
            k.gruppe = p.wert(2, {"WKR", "AUS", "SCH", "SPR"}).toString();
            // This field exists only from Format 8 on.
            if (version >= 8)
                p.wert(3, geschlechtPerson, false);
            if (kampfrichter.contains(k.nr))
                p.fehler(0, tr3("die Nummer %1 steht zweimal in der Datei.", "the number %1 occurs twice.",
                                "le numéro %1 apparaît deux fois.")
                                .arg(k.nr));
            kampfrichter << k.nr;
            m.kampfrichter << k;
            break;
        }
        case KariAbschnitt: {
            const int nr = int(p.zahl(0));
            const int abschnitt = int(p.zahl(1, true, 99));
            // Both numbers are known to be valid here. After these two checks the loop is sure to
            // find the official.
            verweis(kampfrichter.contains(nr), 0, "KARIMELDUNG");
            verweis(abschnitte.contains(abschnitt), 1, "ABSCHNITT");
            for (GelesenerKampfrichter& k : m.kampfrichter)
                if (k.nr == nr)
                    k.abschnitte << abschnitt;
            break;
        }
        case PnMeldung: {
            GelesenePerson pn;
            const QStringView ganz = p.feld(0, true);
            pn.name = ganz.toString();
            // Splits at the first comma followed by a blank: "Berg, Jan" gives "Berg" and "Jan".
            // Without one the whole text is the family name and the first name stays empty. An
            // affix written in front, as in "von Berg, Jan", remains part of the family name.
            const qsizetype komma = ganz.indexOf(u", ");
            pn.familienname = komma < 0 ? pn.name : ganz.first(komma).toString();
            pn.vorname = komma < 0 ? QString() : ganz.sliced(komma + 2).toString();
            pn.dsvId = p.zahl(1);
            // Made from the number, so leading zeros are lost: "00123" becomes "123".
            pn.pass = QString::number(pn.dsvId);
            pn.id = int(p.zahl(2));
            pn.geschlecht = p.wert(3, geschlechtPerson).at(0);
            const QStringView jahrgang = p.feld(4, true);
            // zahl() alone would accept "98"; the length forces four digits.
            if (jahrgang.size() != 4)
                p.fehler(4, tr3("\"%1\" ist kein vierstelliger Jahrgang.", "\"%1\" is no four-digit year.",
                                "\"%1\" n'est pas une année à quatre chiffres.")
                                .arg(jahrgang.toString()));
            pn.jahrgang = int(p.zahl(4));
            // Fields 6 and 7 must be numbers when filled, but are not kept. The last three fields
            // are not read.
            p.zahl(5, false);
            p.zahl(6, false);
            // Swimmers and teams share one range of ids, so both maps are searched.
            if (personen.contains(pn.id) || staffeln.contains(pn.id))
                p.fehler(2, tr3("die Veranstaltungs-ID %1 steht zweimal in der Datei.", "the id %1 occurs twice.",
                                "l'identifiant %1 apparaît deux fois.")
                                .arg(pn.id));
            // The size is taken before the insertion, so the first swimmer gets 0. The entry goes
            // in before pn is moved away, as its id is still needed.
            personen.insert(pn.id, personen.size());
            personenGehalten.neu(std::move(pn), [&](GelesenePerson&& x) { e.person(std::move(x)); });
            break;
        }
        case StartPn:
        case StartSt: {
            const bool person = art == StartPn;
            // Starts of swimmers and teams have the same three fields; they differ only in the map
            // and the store their id leads to.
            const int id = int(p.zahl(0));
            GelesenerStart s;
            s.wkNr = int(p.zahl(1, true, 999));
            s.zeit = p.zeit(2);
            const auto wer = person ? personen.constFind(id) : staffeln.constFind(id);
            // Has to stand before *wer is used, since an unknown id gives the end iterator.
            verweis(wer != (person ? personen.cend() : staffeln.cend()), 0, person ? "PNMELDUNG" : "STMELDUNG");
            verweis(wettkaempfe.contains(s.wkNr), 1, "WETTKAMPF");
            if (person)
                personenGehalten[*wer].starts << s;
            else
                staffelnGehalten[*wer].starts << s;
            break;
        }
        case StMeldung: {
            GeleseneStaffel st;
            st.nummer = int(p.zahl(0));
            st.id = int(p.zahl(1));
            st.wertung = p.wert(2, {"JG", "AK"}).toString();
            st.minimum = p.text(3, true);
            st.maximum = p.text(4);
            // Allows one to four digits with an optional plus, or one of the letters A to E and J:
            // "2010", "80+" and "B" pass, "F" and "20105" do not. Static, so it is built once and
            // not for each team.
            static const QRegularExpression jgak(QStringLiteral("^(\\d{1,4}\\+?|[A-EJ])$"));
            // The minimum was already required above; an empty maximum is left alone.
            for (int i : {3, 4})
                if (!p.feld(i).isEmpty() && !jgak.match(p.text(i)).hasMatch())
                    p.fehler(i, tr3("\"%1\" ist kein Jahrgang und keine Altersklasse.",
                                    "\"%1\" is neither a year nor an age class.",
                                    "\"%1\" n'est ni une année ni une classe d'âge.")
                                    .arg(p.text(i)));
            st.name = p.text(5);
            if (personen.contains(st.id) || staffeln.contains(st.id))
                p.fehler(1, tr3("die Veranstaltungs-ID %1 steht zweimal in der Datei.", "the id %1 occurs twice.",
                                "l'identifiant %1 apparaît deux fois.")
                                .arg(st.id));
            staffeln.insert(st.id, staffeln.size());
            staffelnGehalten.neu(std::move(st), [&](GeleseneStaffel&& x) { e.staffel(std::move(x)); });
            break;
        }
        // Their name and number of fields have been checked above; the contents are ignored.
        default:
            // TRAINER, HANDICAP, STAFFELPERSON: elements we never write; a file of another program may hold them.
            break;
        }
    });
    // Gives on what is still held: the last swimmer and team of an ordered file, or all of them
    // otherwise.
    personenGehalten.alle([&](GelesenePerson&& x) { e.person(std::move(x)); });
    staffelnGehalten.alle([&](GeleseneStaffel&& x) { e.staffel(std::move(x)); });
    // Can be judged only at the end, when the counters are complete. No single line is at fault,
    // so the message names the line of FORMAT.
    for (const char* einmal : {"ERZEUGER", "VERANSTALTUNG", "VEREIN", "ANSPRECHPARTNER"})
        if (anzahl[elementArt(einmal)] != 1)
            kaputt(datei, erstes.zeile, tr3("das Element %1 steht %2-mal in der Datei, verlangt ist einmal.",
                                            "the element %1 occurs %2 times, once is required.",
                                            "l'élément %1 apparaît %2 fois, une fois est exigé.")
                                            .arg(QLatin1String(einmal), QString::number(anzahl[elementArt(einmal)])));
    for (const char* mindestens : {"ABSCHNITT", "WETTKAMPF"})
        if (anzahl[elementArt(mindestens)] < 1)
            kaputt(datei, erstes.zeile, tr3("die Datei hat kein Element %1.", "the file has no element %1.",
                                            "le fichier n'a aucun élément %1.")
                                            .arg(QLatin1String(mindestens)));
    return m;
}

} // namespace zr
