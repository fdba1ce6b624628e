/*
 * Turns an Exportmodell into one Lenex XML document and returns it as bytes.
 * SchreibeLenexMeldeliste walks the model from top to bottom, and each call on Xml appends its
 * text at once, so the order of calls is the order in the file. Xml remembers the names of the
 * open elements and whether the last start tag can still take attributes: these must follow their
 * start or leer directly, before the next element or ende. Each start is paired with an ende, a
 * leer with none. Helper functions translate the model's codes into Lenex words; an empty result
 * from technique, timing or LenexBahn leaves the attribute out.
 */
#include "core/formats/LenexMeldeliste.h"

#include "core/formats/Schreibpuffer.h"

#include <QVarLengthArray>

#include <utility>

namespace zr {
namespace {

// XML as QXmlStreamWriter writes it with two blanks of indentation, straight into one buffer:
// each element on a line of its own, an element without children closed with "/>", in
// attribute values & < > " escaped, tab, CR and LF as character references, and what XML
// cannot hold (other control characters, U+FFFE, U+FFFF, a lone surrogate) left out.
class Xml {
public:
    explicit Xml(qsizetype schaetzung) : m_b(schaetzung) {
        m_b.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    }
    // An element that gets children (or, when it gets none, is closed as empty).
    void start(const char* name) {
        oeffne(name);
        // Pushed only after oeffne has indented by the stack's size; pushed earlier, the element
        // would stand one level too deep.
        m_offen.append(name);
        m_tag = Tag::Offen;
    }
    // An element without children: only attributes follow.
    void leer(const char* name) {
        oeffne(name);
        m_tag = Tag::Leer;
    }
    void attribut(const char* name, QStringView wert) {
        m_b.append(' ');
        m_b.append(name);
        m_b.append("=\"");
        puffer::text(m_b, wert, &Xml::ascii, [](char16_t u) { return u != 0xFFFE && u != 0xFFFF; }, 0);
        m_b.append('"');
    }
    void attribut(const char* name, qint64 n) {
        m_b.append(' ');
        m_b.append(name);
        m_b.append("=\"");
        puffer::zahl(m_b, n);
        m_b.append('"');
    }
    // Only when the value is not empty.
    void wennDa(const char* name, QStringView wert) {
        if (!wert.isEmpty())
            attribut(name, wert);
    }
    // A value of ASCII characters that need no escape (numbers, times, codes).
    void attribut(const char* name, const char* wert) {
        m_b.append(' ');
        m_b.append(name);
        m_b.append("=\"");
        m_b.append(wert);
        m_b.append('"');
    }
    // The first of January of `jahr`, "YYYY-01-01".
    void neujahr(const char* name, qint64 jahr) {
        m_b.append(' ');
        m_b.append(name);
        m_b.append("=\"");
        puffer::zahl(m_b, jahr, 4);
        m_b.append("-01-01\"");
    }
    // "HH:MM:SS.ss"; "NT" for no time.
    void zeit(const char* name, qint64 h) {
        m_b.append(' ');
        m_b.append(name);
        m_b.append("=\"");
        // Zero is how the model says that no time was given, so it must not come out as a time of
        // 00:00:00.00.
        if (h <= 0)
            m_b.append("NT");
        else
            puffer::uhrzeit(m_b, h, '.');
        m_b.append('"');
    }
    // Closes the element last started.
    void ende() {
        const char* name = m_offen.back();
        m_offen.removeLast();
        // Still Offen means nothing was started since this element's own tag, because a child's
        // oeffne would have set the state to Zu or Leer.
        if (m_tag == Tag::Offen) {
            m_b.append("/>"); // it got no children
        } else {
            // The last child may be a leer whose tag is still unfinished; its "/>" has to come
            // before this element's end tag. The name is already off the stack, so the end tag is
            // indented like its start tag.
            schliesseTag();
            einruecken(m_offen.size());
            m_b.append("</");
            m_b.append(name);
            m_b.append('>');
        }
        m_tag = Tag::Zu;
    }
    QByteArray fertig() {
        while (!m_offen.isEmpty())
            ende();
        // Nothing is left to close after an ende; this matters for a document whose last call was
        // a leer outside any element.
        schliesseTag();
        m_b.append('\n');
        return m_b.fertig();
    }

private:
    enum class Tag { Zu, Offen, Leer }; // the last start tag: closed, open for attributes, of an empty element

    static void ascii(puffer::Puffer& b, char c) {
        switch (c) {
        case '&': b.append("&amp;"); break;
        case '<': b.append("&lt;"); break;
        case '>': b.append("&gt;"); break;
        case '"': b.append("&quot;"); break;
        case '\t': b.append("&#9;"); break;
        case '\n': b.append("&#10;"); break;
        case '\r': b.append("&#13;"); break;
        default:
            // Expects ASCII: where char is signed, a byte from 0x80 up compares as negative and
            // would be dropped here.
            if (c >= 0x20)
                b.append(c);
        }
    }
    // A start tag stays unfinished so that attributes can still be added; this finishes it as its
    // kind requires. Doing it twice is harmless, since the state is then Zu.
    void schliesseTag() {
        if (m_tag == Tag::Offen)
            m_b.append('>');
        else if (m_tag == Tag::Leer)
            m_b.append("/>");
        m_tag = Tag::Zu;
    }
    // Leaves the tag without its closing bracket. The caller has to set m_tag afterwards, or the
    // bracket is never written.
    void oeffne(const char* name) {
        schliesseTag();
        einruecken(m_offen.size());
        m_b.append('<');
        m_b.append(name);
    }
    void einruecken(qsizetype tiefe) {
        // The line break goes before a tag, not after it, so the XML declaration needs none of its
        // own and fertig adds the one at the end. At depth 3 this gives a line break and six
        // blanks.
        m_b.append('\n');
        m_b.append(2 * tiefe, ' ');
    }

    puffer::Puffer m_b;
    // Holds the pointers, not copies of the names, so a name given to start must outlive its ende;
    // string literals do.
    QVarLengthArray<const char*, 16> m_offen;
    Tag m_tag = Tag::Zu;
};

// Mixed is "X" for a relay but "A" for an individual event; any code other than W and X counts as
// male.
const char* lenexGeschlecht(QChar g, bool staffel) {
    if (g == QLatin1Char('W'))
        return "F";
    if (g == QLatin1Char('X'))
        return staffel ? "X" : "A";
    return "M";
}

// The result is never empty: a code not listed gives "UNKNOWN", which the caller takes as the sign
// to write the event's title as well.
const char* stroke(QChar technik) {
    switch (technik.unicode()) {
    case 'F': return "FREE";
    case 'R': return "BACK";
    case 'B': return "BREAST";
    case 'S': return "FLY";
    case 'L': return "MEDLEY";
    default: return "UNKNOWN";
    }
}

const char* technique(const QString& ausuebung) {
    if (ausuebung == u"BE") return "KICK";
    if (ausuebung == u"AR") return "PULL";
    if (ausuebung == u"ST") return "START";
    if (ausuebung == u"WE") return "TURN";
    if (ausuebung == u"GB") return "GLIDE";
    return "";
}

const char* timing(const QString& zeitmessung) {
    if (zeitmessung == u"AUTOMATISCH") return "AUTOMATIC";
    if (zeitmessung == u"HALBAUTOMATISCH") return "SEMIAUTOMATIC";
    return ""; // hand timing: Lenex counts the watches, which nobody told us
}

// "Surname, Given" or, without a comma, the last word as the surname.
std::pair<QStringView, QStringView> teileName(QStringView name) {
    const qsizetype komma = name.indexOf(QLatin1Char(','));
    if (komma >= 0)
        return {name.first(komma).trimmed(), name.sliced(komma + 1).trimmed()};
    const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return {name, QStringView()};
    // Cuts at the last blank, so "A B C" gives the surname "C" and the given names "A B". A single
    // word is all surname, with an empty given name.
    return {name.sliced(blank + 1).trimmed(), name.first(blank).trimmed()};
}

void entries(Xml& x, const Exportmodell& m, const QList<ExStart>& starts) {
    // Without starts no ENTRIES element is written, so an athlete without any is closed as an
    // empty element.
    if (starts.isEmpty())
        return;
    x.start("ENTRIES");
    for (const ExStart& s : starts) {
        x.leer("ENTRY");
        const ExWettkampf* w = m.wettkampf(s.wkIndex);
        // When the model has no event for the index, the index itself is written as the eventid.
        x.attribut("eventid", w ? w->lenexId : s.wkIndex);
        x.zeit("entrytime", s.zeit);
    }
    x.ende();
}

} // namespace

QString LenexBahn(const QString& b) {
    if (b == u"25") return QStringLiteral("SCM");
    if (b == u"50") return QStringLiteral("LCM");
    if (b == u"16" || b == u"20" || b == u"33") return QStringLiteral("SCM") + b;
    if (b == u"FW") return QStringLiteral("OPEN");
    return {};
}

QByteArray SchreibeLenexMeldeliste(const Exportmodell& m) {
    qsizetype starts = 0;
    for (const ExPerson& p : m.personen)
        starts += p.starts.size();
    for (const ExStaffel& t : m.staffeln)
        starts += t.starts.size();
    // A guess at the final size, to spare the buffer from growing: with 140 events, people, teams
    // and officials together and 400 starts it is 2048 + 35840 + 28800 = 66688 bytes.
    Xml x(2048 + 256 * (m.wettkaempfe.size() + m.personen.size() + m.staffeln.size() + m.kampfrichter.size()) +
          72 * starts);
    x.start("LENEX");
    x.attribut("version", u"3.0");

    x.start("CONSTRUCTOR");
    x.attribut("name", u"Zoriroda");
    x.attribut("registration", m.verein.name);
    x.attribut("version", QStringLiteral(ZR_VERSION_TEXT));
    x.leer("CONTACT");
    x.attribut("name", QStringLiteral(ZR_MAKER_NAME));
    x.attribut("email", QStringLiteral(ZR_MAKER_MAIL));
    x.ende();

    x.start("MEETS");
    x.start("MEET");
    x.attribut("name", m.titel);
    x.attribut("city", m.ort);
    x.attribut("nation", m.nation);
    x.wennDa("course", LenexBahn(m.bahnlaenge));
    // Tests the first character: the helpers return "" and not null for no value, so reading it is
    // always allowed.
    if (*timing(m.zeitmessung))
        x.attribut("timing", timing(m.zeitmessung));
    if (m.grundbetragCent > 0) {
        x.start("FEES");
        x.leer("FEE");
        x.attribut("type", u"CLUB");
        x.attribut("currency", u"EUR");
        // The value is in whole cents: a fee of 12.50 EUR is written as 1250.
        x.attribut("value", m.grundbetragCent);
        x.ende();
    }

    // Every session holds at least one event: the sections come from the events written.
    x.start("SESSIONS");
    for (const ExAbschnitt& a : m.abschnitte) {
        x.start("SESSION");
        x.attribut("number", a.nr);
        x.attribut("date", a.datum.toString(QStringLiteral("yyyy-MM-dd")));
        // Midnight counts as no starting time, just like an invalid one, and daytime is then left
        // out.
        if (a.anfangszeit.isValid() && a.anfangszeit != QTime(0, 0))
            x.attribut("daytime", a.anfangszeit.toString(QStringLiteral("HH:mm")));
        x.start("EVENTS");
        for (const ExWettkampf& w : m.wettkaempfe) {
            // Events are matched to their section by its number and keep the model's order within
            // it.
            if (w.abschnitt != a.nr)
                continue;
            x.start("EVENT");
            x.attribut("eventid", w.lenexId);
            x.attribut("number", w.nr);
            x.attribut("gender", lenexGeschlecht(w.geschlecht, w.staffel));
            x.attribut("round", w.runde.isEmpty() ? QStringLiteral("TIM") : w.runde);
            x.leer("SWIMSTYLE");
            x.attribut("distance", w.strecke);
            x.attribut("relaycount", w.starter);
            const char* lage = stroke(w.technik);
            x.attribut("stroke", lage);
            if (*technique(w.ausuebung))
                x.attribut("technique", technique(w.ausuebung));
            // Has to come before the FEE below: once that is opened, the name would land on it
            // instead of on SWIMSTYLE.
            if (qstrcmp(lage, "UNKNOWN") == 0)
                x.attribut("name", w.titel);
            if (w.gebuehrCent > 0) {
                x.leer("FEE");
                x.attribut("currency", u"EUR");
                x.attribut("value", w.gebuehrCent);
            }
            x.ende();
        }
        x.ende();
        x.ende();
    }
    x.ende();

    const ExVerein& v = m.verein;
    x.start("CLUBS");
    x.start("CLUB");
    x.attribut("name", v.name);
    x.wennDa("code", v.code);
    x.wennDa("nation", v.nation);
    if (v.lsv > 0)
        x.attribut("region", v.lsv);
    if (v.auswahl)
        x.attribut("type", u"REGIONALTEAM");
    // Written even when the club gave no contact data; every attribute is then skipped and an
    // empty CONTACT remains.
    x.leer("CONTACT");
    x.wennDa("name", v.partner);
    x.wennDa("street", v.strasse);
    x.wennDa("zip", v.plz);
    x.wennDa("city", v.ort);
    x.wennDa("country", v.land2);
    x.wennDa("phone", v.telefon);
    x.wennDa("fax", v.fax);
    x.wennDa("email", v.email);

    if (!m.personen.isEmpty()) {
        x.start("ATHLETES");
        for (const ExPerson& p : m.personen) {
            x.start("ATHLETE");
            x.attribut("athleteid", p.id);
            x.attribut("lastname", p.familienname);
            x.attribut("firstname", p.vorname);
            x.wennDa("nameprefix", p.zusatz);
            // Not lenexGeschlecht, whose "A" stands for an event open to all; a swimmer is only
            // ever F or M here.
            x.attribut("gender", p.geschlecht == QLatin1Char('W') ? "F" : "M");
            // The model holds only the year of birth, so 2010 becomes 2010-01-01.
            x.neujahr("birthdate", p.jahrgang);
            x.wennDa("license", p.pass);
            if (v.deutsch && p.dsvId > 0)
                x.attribut("license_dsv", p.dsvId);
            entries(x, m, p.starts);
            x.ende();
        }
        x.ende();
    }
    if (!m.staffeln.isEmpty()) {
        x.start("RELAYS");
        for (const ExStaffel& s : m.staffeln) {
            x.start("RELAY");
            x.attribut("number", s.nummer);
            // Passing true makes a mixed team "X", the same as its relay event.
            x.attribut("gender", lenexGeschlecht(s.geschlecht, true));
            x.wennDa("name", s.klasse);
            x.attribut("agemin", s.agemin);
            x.attribut("agemax", s.agemax);
            x.attribut("agetotalmin", s.agetotalmin);
            x.attribut("agetotalmax", s.agetotalmax);
            entries(x, m, s.starts);
            x.ende();
        }
        x.ende();
    }
    if (!m.kampfrichter.isEmpty()) {
        x.start("OFFICIALS");
        for (const ExKampfrichter& k : m.kampfrichter) {
            const auto [nachname, vorname] = teileName(k.name);
            x.leer("OFFICIAL");
            x.attribut("officialid", k.nr);
            x.attribut("lastname", nachname);
            x.attribut("firstname", vorname);
            x.wennDa("grade", k.gruppe);
        }
        x.ende();
    }
    // From here the innermost element closes first; ende takes no name, so the number of calls has
    // to match the starts above.
    x.ende(); // CLUB
    x.ende(); // CLUBS
    x.ende(); // MEET
    x.ende(); // MEETS
    x.ende(); // LENEX
    return x.fertig();
}

} // namespace zr
