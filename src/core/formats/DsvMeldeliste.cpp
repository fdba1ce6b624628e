/*
 * Writes an Exportmodell as a Vereinsmeldeliste of Format 7 or 8 and forms the names of the export
 * files. Zeilen turns each element into one line, picking the notation of a field by its C++ type,
 * and collects the lines in one buffer. The elements come out in an order in which each reference
 * points backwards and each start follows its own swimmer or team, which lets the reader hold just
 * one of them at a time.
 */
#include "core/formats/DsvMeldeliste.h"

#include "core/formats/Schreibpuffer.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace zr {
namespace {

// Fields of an element line beside texts and numbers.
struct Leer {};            // an empty field
// A type of its own, so that a time is not written as a plain number.
struct Zeit {              // "HH:MM:SS,hh"; no time is 00:00:00,00
    qint64 hundertstel;
};
struct Name {              // "Familienname, Vorname" with the affix in front, as ExPerson::dsvName()
    const ExPerson& p;
};

// The lines of the file, written into one buffer as UTF-8. A field never ends the line or the
// field early, whatever reaches the writer: ';' becomes ',', CR and LF a blank.
class Zeilen {
public:
    explicit Zeilen(qsizetype schaetzung) : m_b(schaetzung) {}
    // The fields are written from left to right, each closing with its own semicolon. A start with
    // id 12, event 3 and 6532 hundredths becomes "STARTPN:12;3;00:01:05,32;".
    template <class... Felder>
    void element(const char* name, const Felder&... felder) {
        m_b.append(name);
        m_b.append(':');
        (feld(felder), ...);
        m_b.append("\r\n");
    }
    // To be called once and last. The end mark has no colon, because the reader accepts it only
    // without fields.
    QByteArray fertig() {
        m_b.append("DATEIENDE\r\n");
        return m_b.fertig();
    }

private:
    // Writes text without closing the field, so that several parts can form one. The three
    // replaced characters are single bytes in UTF-8, so other characters stay whole.
    void teil(QStringView s) {
        puffer::text(
            m_b, s,
            [](puffer::Puffer& b, char c) { b.append(c == ';' ? ',' : c == '\r' || c == '\n' ? ' ' : c); },
            [](char16_t) { return true; }, '?');
    }
    void feld(QStringView s) {
        teil(s);
        m_b.append(';');
    }
    void feld(const QString& s) { feld(QStringView(s)); }
    void feld(const char16_t* s) { feld(QStringView(s)); }
    void feld(QChar c) { feld(QStringView(&c, 1)); }
    void feld(qint64 n) {
        puffer::zahl(m_b, n);
        m_b.append(';');
    }
    void feld(int n) { feld(qint64(n)); }
    void feld(Leer) { m_b.append(';'); }
    void feld(Zeit z) {
        // A negative time is written as zero, like no time.
        puffer::uhrzeit(m_b, std::max<qint64>(z.hundertstel, 0), ',');
        m_b.append(';');
    }
    // The comma and blank between the names are what the reader splits at. Only the last part goes
    // through feld(), which closes the field.
    void feld(const Name& n) {
        if (!n.p.zusatz.isEmpty()) {
            teil(n.p.zusatz);
            teil(u" ");
        }
        teil(n.p.familienname);
        teil(u", ");
        feld(n.p.vorname);
    }

    puffer::Puffer m_b;
};

QString zahl(qint64 n) { return QString::number(n); }

// Umlauts spelled out, then only ASCII letters and digits, at most `laenge` characters.
QString namensteil(const QString& s, int laenge) {
    QString t = s;
    const std::pair<const char*, const char*> ersatz[] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"},
                                                          {"Ö", "Oe"}, {"Ü", "Ue"}, {"ß", "ss"}};
    // Must run before the decomposition below, which would split "ü" into "u" and a mark and leave
    // "u" instead of "ue".
    for (const auto& [von, nach] : ersatz)
        t.replace(QString::fromUtf8(von), QString::fromUtf8(nach));
    // Splits other accented letters, so "é" keeps its "e" and loses only the mark in the filter.
    // "Köln-Süd" cut to 8 gives "KoelnSue".
    t = t.normalized(QString::NormalizationForm_D);
    QString r;
    for (QChar c : t)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            r += c;
    return r.left(laenge);
}

// For example "2024-05-12-Koeln-SVBlau-Me". The parts hold no hyphen of their own, and a missing
// date still leaves ten characters in front.
QString stamm(const Exportmodell& m) {
    const QDate d = m.letzterTag();
    return (d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000-00-00")) + QLatin1Char('-') +
           namensteil(m.ort, 8) + QLatin1Char('-') + namensteil(m.verein.name, 16) + QStringLiteral("-Me");
}

} // namespace

QString DsvDateiname(const Exportmodell& m, int version) { return stamm(m) + QStringLiteral(".DSV") + zahl(version); }

QString LenexDateiname(const Exportmodell& m) { return stamm(m) + QStringLiteral(".lef"); }

QByteArray SchreibeDsvMeldeliste(const Exportmodell& m, int version) {
    const bool v8 = version >= 8;
    // Counted only to size the buffer: about 28 bytes for a start line and 64 for other lines.
    qsizetype starts = 0;
    for (const ExPerson& p : m.personen)
        starts += p.starts.size();
    for (const ExStaffel& t : m.staffeln)
        starts += t.starts.size();
    Zeilen z(1024 + 64 * (m.wettkaempfe.size() + m.kampfrichter.size() * 3 + m.personen.size() + m.staffeln.size()) +
             28 * starts);
    const Leer leer;
    z.element("FORMAT", u"Vereinsmeldeliste", version);
    z.element("ERZEUGER", u"Zoriroda", QStringLiteral(ZR_VERSION_TEXT), QStringLiteral(ZR_MAKER_MAIL));
    z.element("VERANSTALTUNG", m.titel, m.ort, m.bahnlaenge, m.zeitmessung);
    // Sections come before events and officials, which refer to them. A missing start time becomes
    // 00:00, because the reader does not accept an empty one.
    for (const ExAbschnitt& a : m.abschnitte)
        z.element("ABSCHNITT", a.nr, a.datum.toString(QStringLiteral("dd.MM.yyyy")),
                  a.anfangszeit.isValid() ? a.anfangszeit.toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00"),
                  u"N");
    for (const ExWettkampf& w : m.wettkaempfe)
        z.element("WETTKAMPF", w.nr, w.art, w.abschnitt, w.starter, w.strecke, w.technik, w.ausuebung, w.geschlecht, leer, leer);
    const ExVerein& v = m.verein;
    // The fifth field belongs to Format 8 only; the exact field counts make it an error in Format
    // 7.
    if (v8)
        z.element("VEREIN", v.name, v.kennzahl, v.lsv, v.nation, QLatin1Char(m.lastschrift ? 'J' : 'N'));
    else
        z.element("VEREIN", v.name, v.kennzahl, v.lsv, v.nation);
    z.element("ANSPRECHPARTNER", v.partner, v.strasse, v.plz, v.ort, v.land3, v.telefon, v.fax, v.email);
    for (const ExKampfrichter& k : m.kampfrichter) {
        if (v8)
            z.element("KARIMELDUNG", k.nr, k.name, k.gruppe, leer);
        else
            z.element("KARIMELDUNG", k.nr, k.name, k.gruppe);
        // Follows the official's own line, since the reader must know the number already.
        for (int a : k.abschnitte)
            z.element("KARIABSCHNITT", k.nr, a, leer);
    }
    for (const ExPerson& p : m.personen) {
        // The five empty fields fill the line up to the ten that both formats demand.
        z.element("PNMELDUNG", Name{p}, p.dsvId, p.id, p.geschlecht, p.jahrgang, leer, leer, leer, leer, leer);
        for (const ExStart& s : p.starts)
            z.element("STARTPN", p.id, s.wkNr, Zeit{s.zeit});
    }
    // Teams come after all swimmers, each with its starts directly behind it.
    for (const ExStaffel& s : m.staffeln) {
        z.element("STMELDUNG", s.nummer, s.id, s.wertung, s.minimum, s.maximum, s.klasse);
        for (const ExStart& st : s.starts)
            z.element("STARTST", s.id, st.wkNr, Zeit{st.zeit});
    }
    return z.fertig();
}

} // namespace zr
