/*
 * Reads a club's entry list from a Lenex 3.0 file in a single forward pass over the XML and picks
 * the reader for a file on disk by its suffix. Meet, sessions, events, club and officials gather
 * in one result, while swimmers and relays go to a receiver as soon as their elements close.
 * Because entries are checked against the events already read, events must come before the entries
 * that name them. Content the reader refuses raises IoFehler with the file and the line reached.
 * The forms without a receiver pass a Meldungsablage as one and join what it took with the result.
 */
#include "core/formats/Meldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <utility>

namespace zr {
namespace {

// One object reads one document: the counters, the path and the result start out empty and are not
// reset, so lies() may run only once. The bytes, the file name and the receiver are held by
// reference and must outlive the object.
class LenexLeser {
public:
    // The bytes are handed to the reader in parts: given whole, it would hold the whole file
    // once more as text.
    LenexLeser(const QByteArray& bytes, const QString& datei, Meldungsempfaenger& e)
        : m_bytes(bytes), m_datei(datei), m_e(e) {
        fuettere();
    }

    // The loop handles start and end elements only. A start element fills the result or opens a
    // swimmer or relay; an end element runs the checks that need the children and hands over what
    // is finished.
    GeleseneMeldeliste lies() {
        m_m.format = QStringLiteral("LENEX");
        bool wurzel = false;
        bool sessions = false;
        while (!m_x.atEnd()) {
            const auto t = m_x.readNext();
            // Running out of data between two parts is no fault of the file: the reader takes up
            // again once more bytes are added. A file of 100 KiB comes here once, after its first
            // 64 KiB. When all bytes have been given the error stands, the loop ends and the check
            // behind it reports the broken XML.
            if (m_x.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_gegeben < m_bytes.size()) {
                fuettere();
                continue;
            }
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                fehler(tr3("die Datei enthält eine Dokumenttyp-Deklaration.", "the file holds a document type declaration.",
                           "le fichier contient une déclaration de type de document."));
            if (t == QXmlStreamReader::EndElement) {
                // The count starts again at each SESSION and grows with each EVENT, so zero at the
                // end tag means that the session just closing had none.
                if (m_x.name() == u"SESSION" && m_eventsInSession == 0)
                    fehler(tr3("der Abschnitt %1 enthält keinen Wettkampf.", "session %1 holds no event.",
                               "la session %1 ne contient aucune épreuve.")
                               .arg(m_m.abschnitte.isEmpty() ? 0 : m_m.abschnitte.last().nr));
                if (m_x.name() == u"EVENT")
                    schliesseEvent();
                else if (m_x.name() == u"ATHLETE" && !m_personen.isEmpty())
                    m_e.person(m_personen.takeLast());
                else if (m_x.name() == u"RELAY" && !m_staffeln.isEmpty())
                    m_e.staffel(m_staffeln.takeLast());
                // Undoes the append made at the matching start tag. Each end element must pass
                // here, or the parents of all later elements would be wrong.
                m_pfad.removeLast();
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            // Must be renewed before any attribute is read: attr(), zahl(), datum() and the others
            // all look into m_attribute, not into the reader.
            m_attribute = m_x.attributes();
            const QString name = bekannterName(m_x.name());
            // Taken before the element itself joins the path, so it is the parent; empty for the
            // root.
            const QString eltern = m_pfad.isEmpty() ? QString() : m_pfad.last();
            m_pfad << name;
            if (m_pfad.size() == 1) {
                if (name != u"LENEX")
                    fehler(tr3("das Wurzelelement ist nicht LENEX.", "the root element is not LENEX.",
                               "l'élément racine n'est pas LENEX."));
                if (attr("version", true) != u"3.0")
                    fehler(tr3("die Lenex-Version ist nicht 3.0.", "the Lenex version is not 3.0.",
                               "la version Lenex n'est pas 3.0."));
                wurzel = true;
            } else if (name == u"CONSTRUCTOR") {
                m_m.software = attr("name");
                m_m.softwareVersion = attr("version", true);
                // The value is dropped; the call is there to raise the error when the attribute is
                // missing.
                attr("registration", true);
            } else if (name == u"CONTACT" && eltern == u"CONSTRUCTOR") {
                m_m.kontaktEmail = attr("email", true);
            } else if (name == u"MEET") {
                if (m_meets++ > 0)
                    fehler(tr3("die Datei enthält mehr als einen Wettkampf (MEET).", "the file holds more than one MEET.",
                               "le fichier contient plus d'un MEET."));
                m_m.veranstaltung = attr("name", true);
                m_m.ort = attr("city", true);
                m_m.nation = nation(attr("nation", true));
                m_m.bahnlaenge = attr("course");
                m_m.zeitmessung = attr("timing");
            } else if (name == u"SESSIONS" && eltern == u"MEET") {
                sessions = true;
            } else if (name == u"SESSION") {
                GelesenerAbschnitt a;
                a.nr = zahl("number");
                a.datum = datum("date");
                const QString tageszeit = attr("daytime");
                if (!tageszeit.isEmpty()) {
                    a.anfangszeit = QTime::fromString(tageszeit, QStringLiteral("HH:mm"));
                    if (!a.anfangszeit.isValid())
                        fehlerAttr("daytime", tageszeit);
                }
                // One of the two has to name the course. MEET encloses its sessions, so its value
                // is already known here; the session's own value is tested but not kept.
                if (m_m.bahnlaenge.isEmpty() && attr("course").isEmpty())
                    fehler(tr3("weder MEET noch SESSION nennen die Bahnlänge (course).",
                               "neither MEET nor SESSION names the course.", "ni MEET ni SESSION ne nomment le bassin."));
                m_m.abschnitte << a;
                m_eventsInSession = 0;
            } else if (name == u"EVENT") {
                GelesenerWettkampf w;
                w.eventId = zahl("eventid");
                w.nr = zahl("number");
                w.abschnitt = m_m.abschnitte.isEmpty() ? 0 : m_m.abschnitte.last().nr;
                const QString g = attr("gender");
                // Without the attribute the event counts as A. The Lenex letter F is kept for
                // events, whereas swimmers and relays get W in its place.
                w.geschlecht = g.isEmpty() ? QLatin1Char('A') : wert("gender", g, {"M", "F", "X", "A"}).at(0);
                w.art = attr("round");
                if (w.art.isEmpty())
                    w.art = QStringLiteral("TIM");
                // Has to come before the insert, which would replace the index stored for the
                // first event of that id and send its entries to the second.
                if (m_events.contains(w.eventId))
                    fehler(tr3("die eventid %1 kommt zweimal vor.", "the eventid %1 occurs twice.",
                               "l'eventid %1 apparaît deux fois.")
                               .arg(w.eventId));
                m_m.wettkaempfe << w;
                // Holds the position rather than a pointer, since the list may move its elements
                // as it grows.
                m_events.insert(w.eventId, m_m.wettkaempfe.size() - 1);
                m_swimstyle = false;
                ++m_eventsInSession;
            } else if (name == u"SWIMSTYLE" && eltern == u"EVENT") {
                // The parent is EVENT, and its start tag has just added an event, so the list is
                // not empty and the last one is meant.
                GelesenerWettkampf& w = m_m.wettkaempfe.last();
                w.strecke = zahl("distance");
                w.starter = zahl("relaycount");
                w.technik = wert("stroke", attr("stroke", true),
                                 {"APNEA", "BACK", "BIFINS", "MIXEDFINS", "BREAST", "DYNAMIC", "DYNAMIC_BIFINS",
                                  "DYNAMIC_NOFINS", "FLY", "FREE", "IMMERSION", "IMRELAY", "MEDLEY", "SPEED_APNEA",
                                  "SPEED_ENDURANCE", "STATIC", "SURFACE", "UNKNOWN", "GER.APH"});
                w.ausuebung = attr("technique");
                if (w.technik == u"UNKNOWN" && attr("name").isEmpty())
                    fehler(tr3("ein SWIMSTYLE mit stroke UNKNOWN braucht einen Namen.",
                               "a SWIMSTYLE with stroke UNKNOWN needs a name.",
                               "un SWIMSTYLE avec stroke UNKNOWN demande un nom."));
                m_swimstyle = true;
            } else if (name == u"CLUB") {
                if (m_clubs++ > 0)
                    fehler(tr3("die Datei enthält mehr als einen Verein.", "the file holds more than one club.",
                               "le fichier contient plus d'un club."));
                m_m.verein.name = attr("name", true);
                m_m.verein.kennzahl = attr("code");
                m_m.verein.nation = attr("nation");
                m_m.verein.typ = attr("type");
                const QString region = attr("region");
                // A missing region or one that is no number gives 0 without an error, unlike the
                // values read through zahl().
                m_m.verein.lsv = region.toInt();
            } else if (name == u"CONTACT" && eltern == u"CLUB") {
                // Filled by position: the order of these values must match the order of the fields
                // in the contact's type. All of them may be missing.
                m_m.kontakt = {attr("name"), attr("street"), attr("zip"), attr("city"), attr("country"),
                               attr("phone"), attr("fax"), attr("email")};
            } else if (name == u"ATHLETE") {
                GelesenePerson p;
                p.id = zahl("athleteid");
                p.familienname = attr("lastname", true);
                p.vorname = attr("firstname", true);
                p.zusatz = attr("nameprefix");
                // With nameprefix "von", lastname "Berg" and firstname "Hans" this gives "von
                // Berg, Hans".
                p.name = (p.zusatz.isEmpty() ? p.familienname : p.zusatz + QLatin1Char(' ') + p.familienname) +
                         QStringLiteral(", ") + p.vorname;
                p.geschlecht = wert("gender", attr("gender", true), {"M", "F"}) == u"F" ? QLatin1Char('W')
                                                                                        : QLatin1Char('M');
                // Only the year is kept, but the whole date must be valid.
                p.jahrgang = datum("birthdate").year();
                p.pass = attr("license");
                p.dsvId = attr("license_dsv").toLongLong();
                // The swimmer stays last in this list while the element is open, which is where
                // ENTRY looks for the owner of a start.
                m_personen.append(std::move(p));
            } else if (name == u"RELAY") {
                GeleseneStaffel s;
                s.nummer = attr("number").toInt();
                s.name = attr("name");
                s.geschlecht = wert("gender", attr("gender", true), {"M", "F", "X"}).at(0);
                if (s.geschlecht == QLatin1Char('F'))
                    s.geschlecht = QLatin1Char('W');
                // The four age limits are required, and zahl() lets a minus sign through, so -1 is
                // accepted.
                s.agemin = zahl("agemin");
                s.agemax = zahl("agemax");
                s.agetotalmin = zahl("agetotalmin");
                s.agetotalmax = zahl("agetotalmax");
                m_staffeln.append(std::move(s));
            } else if (name == u"ENTRY") {
                GelesenerStart s;
                s.eventId = zahl("eventid");
                // The lookup below would return 0 for an unknown id and so pick the first event;
                // this check has to come first.
                if (!m_events.contains(s.eventId))
                    fehler(tr3("die eventid %1 nennt keinen Wettkampf.", "the eventid %1 names no event.",
                               "l'eventid %1 ne nomme aucune épreuve.")
                               .arg(s.eventId));
                const GelesenerWettkampf& w = m_m.wettkaempfe[m_events.value(s.eventId)];
                s.wkNr = w.nr;
                s.zeit = zeit(wertVon("entrytime"));
                // The carrier is the grandparent: in a path ending ATHLETE, ENTRIES, ENTRY it
                // stands third from the end. The size is tested first so that the index below
                // cannot become negative.
                if (eltern != u"ENTRIES" || m_pfad.size() < 3)
                    fehler(tr3("ENTRY steht außerhalb von ENTRIES.", "ENTRY outside ENTRIES.", "ENTRY hors de ENTRIES."));
                const QString traeger = m_pfad.at(m_pfad.size() - 3);
                if (traeger == u"ATHLETE" && !m_personen.isEmpty()) {
                    // relaycount separates the two kinds: an individual entry needs exactly 1, a
                    // relay entry at least 2. An entry below any other carrier is checked up to
                    // here but not stored.
                    if (w.starter != 1)
                        fehler(tr3("eine Einzelmeldung für den Staffelwettkampf %1.", "an individual entry for relay event %1.",
                                   "une inscription individuelle pour le relais %1.")
                                   .arg(w.nr));
                    m_personen.last().starts << s;
                } else if (traeger == u"RELAY" && !m_staffeln.isEmpty()) {
                    if (w.starter < 2)
                        fehler(tr3("eine Staffelmeldung für den Einzelwettkampf %1.", "a relay entry for individual event %1.",
                                   "une inscription de relais pour l'épreuve individuelle %1.")
                                   .arg(w.nr));
                    m_staffeln.last().starts << s;
                }
            } else if (name == u"OFFICIAL") {
                GelesenerKampfrichter k;
                k.nr = zahl("officialid");
                const QString nach = attr("lastname", true);
                // An empty firstname is accepted when the attribute is there, and the name is then
                // the surname alone. When it is absent, the second call raises the error for a
                // required attribute.
                const QString vor = m_attribute.hasAttribute(QLatin1StringView("firstname"))
                                        ? attr("firstname")
                                        : attr("firstname", true);
                k.name = vor.isEmpty() ? nach : nach + QStringLiteral(", ") + vor;
                k.gruppe = attr("grade");
                m_m.kampfrichter << k;
            }
        }
        // Comes before the checks of the content, so that a file cut short is reported as broken
        // XML and not as one without a meet.
        if (m_x.hasError())
            fehler(tr3("kein gültiges XML (%1).", "no valid XML (%1).", "XML non valable (%1).").arg(m_x.errorString()));
        if (!wurzel || m_meets != 1 || !sessions || m_m.abschnitte.isEmpty())
            fehler(tr3("die Datei enthält keinen Wettkampf mit Abschnitten (MEET, SESSIONS).",
                       "the file holds no meet with sessions (MEET, SESSIONS).",
                       "le fichier ne contient aucun meeting avec des sessions (MEET, SESSIONS)."));
        // CONSTRUCTOR cannot be read without a version that has text, so an empty softwareVersion
        // at this point means the element did not occur.
        if (m_m.software.isNull() && m_m.softwareVersion.isEmpty())
            fehler(tr3("das Element CONSTRUCTOR fehlt.", "the element CONSTRUCTOR is missing.",
                       "l'élément CONSTRUCTOR manque."));
        return m_m;
    }

private:
    [[noreturn]] void fehler(const QString& was) {
        throw IoFehler(tr3("Datei \"%1\", Zeile %2: %3", "File \"%1\", line %2: %3", "Fichier \"%1\", ligne %2 : %3",
                           "File \"%1\", line %2: %3")
                           .arg(QDir::toNativeSeparators(m_datei), QString::number(m_x.lineNumber()), was));
    }
    // Names the element by the end of the path, so it may be called only while a start element is
    // being handled.
    [[noreturn]] void fehlerAttr(const char* name, const QString& wert) {
        fehler(tr3("%1, Attribut %2: \"%3\" ist nicht gültig.", "%1, attribute %2: \"%3\" is not valid.",
                   "%1, attribut %2 : \"%3\" n'est pas valable.")
                   .arg(m_pfad.last(), QLatin1String(name), wert));
    }
    // The attribute's value as a view into the reader's current element.
    QStringView wertVon(const char* name, bool pflicht = false) {
        const QLatin1StringView key(name);
        const QStringView v = m_attribute.value(key);
        // A required attribute that is present but empty is refused just like a missing one.
        if (pflicht && v.isEmpty())
            fehler(tr3("%1: das Pflichtattribut %2 fehlt.", "%1: the required attribute %2 is missing.",
                       "%1 : l'attribut obligatoire %2 manque.")
                       .arg(m_pfad.last(), key));
        return v;
    }
    QString attr(const char* name, bool pflicht = false) { return wertVon(name, pflicht).toString(); }
    int zahl(const char* name) {
        const QStringView t = wertVon(name, true);
        // ZiffernZahl reports a failure by a negative number, so the sign is taken off first and
        // put back at the end: "-1" is read as 1 and returned as -1.
        const bool minus = t.startsWith(QLatin1Char('-'));
        const qint64 n = ZiffernZahl(minus ? t.sliced(1) : t, 9);
        if (n < 0)
            fehlerAttr(name, t.toString());
        return int(minus ? -n : n);
    }
    // "yyyy-MM-dd".
    QDate datum(const char* name) {
        const QStringView t = wertVon(name, true);
        QDate d;
        // The fixed length and the two hyphens make sure the slices exist. "2011-02-30" passes
        // this test and gives 2011, 2 and 30, but QDate finds no such day and the error follows.
        if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
            const qint64 j = ZiffernZahl(t.first(4), 4), mo = ZiffernZahl(t.sliced(5, 2), 2), ta = ZiffernZahl(t.sliced(8, 2), 2);
            if (j >= 0 && mo >= 0 && ta >= 0)
                d = QDate(int(j), int(mo), int(ta));
        }
        if (!d.isValid())
            fehlerAttr(name, t.toString());
        return d;
    }
    // Returns the text unchanged when it equals one of the allowed values, upper and lower case
    // counting as different. No allowed value is empty, so callers may take the first character of
    // the result.
    QString wert(const char* name, const QString& t, std::initializer_list<const char*> erlaubt) {
        for (const char* e : erlaubt)
            if (t == QLatin1String(e))
                return t;
        fehlerAttr(name, t);
    }
    QString nation(const QString& t) {
        // Tests the form only, three capital letters, not whether such a nation exists. Compiled
        // once and used again.
        static const QRegularExpression re(QStringLiteral("^[A-Z]{3}$"));
        if (!re.match(t).hasMatch())
            fehlerAttr("nation", t);
        return t;
    }
    // "HH:MM:SS.ss" in hundredths, minutes and seconds below 60; 0 for NT or none.
    qint64 zeit(QStringView t) {
        if (t.isEmpty() || t == u"NT")
            return 0;
        const qint64 h = HundertstelAusUhrform(t, QLatin1Char('.'));
        // Zero already stands for no time, so a failure has to show as a negative number.
        // "00:01:05.32" gives 6532.
        if (h < 0)
            fehlerAttr("entrytime", t.toString());
        return h;
    }
    // The names of the elements this reader knows share one string each; others are copied.
    static QString bekannterName(QStringView name) {
        static const QStringList bekannt{
            QStringLiteral("ENTRY"),   QStringLiteral("ENTRIES"),     QStringLiteral("ATHLETE"),   QStringLiteral("RELAY"),
            QStringLiteral("OFFICIAL"), QStringLiteral("EVENT"),      QStringLiteral("SWIMSTYLE"), QStringLiteral("FEE"),
            QStringLiteral("SESSION"), QStringLiteral("EVENTS"),      QStringLiteral("SESSIONS"),  QStringLiteral("CLUB"),
            QStringLiteral("CLUBS"),   QStringLiteral("CONTACT"),     QStringLiteral("ATHLETES"),  QStringLiteral("RELAYS"),
            QStringLiteral("OFFICIALS"), QStringLiteral("MEET"),      QStringLiteral("MEETS"),     QStringLiteral("FEES"),
            QStringLiteral("CONSTRUCTOR"), QStringLiteral("LENEX")};
        // A linear search: names at the front cost the fewest comparisons, and ENTRY is found with
        // the first.
        for (const QString& b : bekannt)
            if (b == name)
                return b;
        return name.toString();
    }
    // Runs at the end tag because distance, team size and stroke come from the SWIMSTYLE child.
    // Its presence is checked first, since the team size tested after it is set there.
    void schliesseEvent() {
        if (!m_swimstyle)
            fehler(tr3("ein EVENT ohne SWIMSTYLE.", "an EVENT without SWIMSTYLE.", "un EVENT sans SWIMSTYLE."));
        const GelesenerWettkampf& w = m_m.wettkaempfe.last();
        if (w.geschlecht == QLatin1Char('X') && w.starter < 2)
            fehler(tr3("der Einzelwettkampf %1 hat das Geschlecht X, das nur Staffeln haben.",
                       "individual event %1 has the gender X, which only relays have.",
                       "l'épreuve individuelle %1 a le sexe X, réservé aux relais.")
                       .arg(w.nr));
    }

    void fuettere() {
        constexpr qsizetype kTeil = 64 * 1024;
        // A part may end in the middle of a tag. mid() cuts the last one to what is left, so
        // m_gegeben can go past the size of the file; it is only compared with "less than".
        m_x.addData(m_bytes.mid(m_gegeben, kTeil));
        m_gegeben += kTeil;
    }

    const QByteArray& m_bytes;
    qsizetype m_gegeben = 0; // how many bytes the reader has been given
    QXmlStreamReader m_x;
    QXmlStreamAttributes m_attribute; // of the element just started
    const QString& m_datei;
    GeleseneMeldeliste m_m;
    // The names of the open elements from the root down to the current one.
    QStringList m_pfad;
    // From eventid to the position in m_m.wettkaempfe.
    QHash<int, qsizetype> m_events;
    int m_meets = 0, m_clubs = 0, m_eventsInSession = 0;
    bool m_swimstyle = false;
    Meldungsempfaenger& m_e;
    // The swimmers and teams whose elements are open; each goes to the receiver when its
    // element ends, with its entries.
    QList<GelesenePerson> m_personen;
    QList<GeleseneStaffel> m_staffeln;
};

} // namespace

GeleseneMeldeliste LeseLenexMeldeliste(const QByteArray& bytes, const QString& datei) {
    Meldungsablage ablage;
    // The inner call finishes before mit() starts, so the receiver has taken all swimmers and
    // relays by then.
    return ablage.mit(LeseLenexMeldeliste(bytes, datei, ablage));
}

GeleseneMeldeliste LeseLenexMeldeliste(const QByteArray& bytes, const QString& datei, Meldungsempfaenger& e) {
    return LenexLeser(bytes, datei, e).lies();
}

GeleseneMeldeliste LeseMeldeliste(const QString& pfad) {
    Meldungsablage ablage;
    return ablage.mit(LeseMeldeliste(pfad, ablage));
}

GeleseneMeldeliste LeseMeldeliste(const QString& pfad, Meldungsempfaenger& e) {
    // 64 MiB, or 67108864 bytes; a file of exactly this size is still read.
    constexpr qint64 kHoechstens = 64 * 1024 * 1024;
    const QFileInfo fi(pfad);
    QFile f(pfad);
    const auto fehler = [&](const QString& grund) {
        throw IoFehler(tr3("Datei \"%1\": Lesen fehlgeschlagen (%2).", "File \"%1\": reading failed (%2).",
                           "Fichier \"%1\" : la lecture a échoué (%2).", "File \"%1\": reading failed (%2).")
                           .arg(QDir::toNativeSeparators(pfad), grund));
    };
    if (!fi.isFile())
        fehler(tr3("keine gewöhnliche Datei", "not a regular file", "pas un fichier ordinaire"));
    if (fi.size() > kHoechstens)
        fehler(tr3("zu groß", "too large", "trop grand"));
    if (!f.open(QIODevice::ReadOnly))
        fehler(f.errorString());
    // Asks for one byte more than allowed: the file may have grown since its size was looked up,
    // and the extra byte shows it without reading the rest.
    const QByteArray bytes = f.read(kHoechstens + 1);
    if (bytes.size() > kHoechstens)
        fehler(tr3("zu groß", "too large", "trop grand"));
    // Only the part after the last dot counts, in any case: "club.LEF" is read as Lenex, and every
    // other suffix goes to the DSV reader.
    if (fi.suffix().compare(QStringLiteral("lef"), Qt::CaseInsensitive) == 0)
        return LeseLenexMeldeliste(bytes, pfad, e);
    return LeseDsvMeldeliste(bytes, pfad, e);
}

} // namespace zr
