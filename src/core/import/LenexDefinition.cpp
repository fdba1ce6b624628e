/*
 * Turns the XML bytes of a Lenex meet into a Definition, or throws through definitionsfehler with
 * the file and line. The XML first becomes a tree of Knoten, which stays alive for the whole of
 * leseLenexDefinition because later steps keep raw pointers into it. Root, version, number of
 * meets and the absence of results and entries are checked before meet data is taken over. Leser
 * then converts attributes and shares the Definition, so that it can append to verluste, the list
 * of what could not be carried over. Sessions and events are read in one pass; years of birth,
 * entry rules and qualifying times are settled afterwards, since they need the reference year and
 * the complete event list.
 */
#include "core/import/LenexDefinition.h"
#include "core/import/Lesefehler.h"
#include "core/main/Texte.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace zr {
namespace {

// One XML element with its attributes and child elements; text content is not kept. A parent owns
// its children through unique_ptr, so a raw pointer to a node stays valid while the root lives,
// even when a vector of children grows.
struct Knoten {
    QString name;
    QXmlStreamAttributes attr;
    // Line the reader had reached at the end of the start tag; the error messages quote it.
    int zeile = 0;
    std::vector<std::unique_ptr<Knoten>> kinder;

    // A missing attribute and a blank one both come back as an empty string; hat tells them apart.
    QString a(const char* n) const { return attr.value(QLatin1String(n)).toString().trimmed(); }
    bool hat(const char* n) const { return attr.hasAttribute(QLatin1String(n)); }
    // Looks at direct children only and returns the first match, or nullptr. Further elements of
    // the same name are ignored here; liste is the way to get them all.
    const Knoten* kind(const char* n) const {
        for (const auto& k : kinder)
            if (k->name == QLatin1String(n))
                return k.get();
        return nullptr;
    }
    // The elements `n` inside the collection `sammlung`.
    std::vector<const Knoten*> liste(const char* sammlung, const char* n) const {
        std::vector<const Knoten*> out;
        // A missing collection gives an empty list, the same as an empty collection, so callers
        // need no check of their own.
        if (const Knoten* s = kind(sammlung))
            for (const auto& k : s->kinder)
                if (k->name == QLatin1String(n))
                    out.push_back(k.get());
        return out;
    }
};

// Builds the tree with a stack of the elements still open: a start tag hangs the new node under
// the top of the stack and an end tag pops it. The result is never null, because damaged or empty
// input throws.
std::unique_ptr<Knoten> baum(const QByteArray& xml, const QString& datei) {
    QXmlStreamReader r(xml);
    std::unique_ptr<Knoten> wurzel;
    std::vector<Knoten*> stapel;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            auto k = std::make_unique<Knoten>();
            k->name = r.name().toString();
            k->attr = r.attributes();
            k->zeile = int(r.lineNumber());
            // The raw pointer has to be taken before k is moved into the tree; afterwards k is
            // null.
            Knoten* roh = k.get();
            if (stapel.empty()) {
                wurzel = std::move(k);
            } else {
                stapel.back()->kinder.push_back(std::move(k));
            }
            stapel.push_back(roh);
            // The limit bounds the recursion of enthaelt and of the nested destructors, which
            // would otherwise go as deep as the input. 64 open elements pass, the 65th is refused.
            if (stapel.size() > 64)
                definitionsfehler(datei, int(r.lineNumber()),
                                  tr3("die Elemente sind zu tief geschachtelt.", "the elements are nested too deeply.",
                                      "les éléments sont trop imbriqués."));
        } else if (t == QXmlStreamReader::EndElement) {
            // The stack cannot be empty here, since the reader reports an end tag only for an
            // element it has opened; a mismatched one is an error and ends the loop.
            stapel.pop_back();
        }
    }
    // The loop also ends on an error, so a tree cut off halfway is told from a complete one only
    // by this check.
    if (r.hasError())
        definitionsfehler(datei, int(r.lineNumber()),
                          tr3("kein gültiges XML (%1).", "not valid XML (%1).", "XML non valable (%1).").arg(r.errorString()));
    if (!wurzel)
        definitionsfehler(datei, 0, tr3("die Datei ist leer.", "the file is empty.", "le fichier est vide."));
    return wurzel;
}

// Searches all descendants of k, not k itself. RESULT counts wherever it stands, any other name
// only below a CLUB; unterVerein carries down the recursion whether a CLUB has been passed.
bool enthaelt(const Knoten& k, const char* name, bool unterVerein) {
    for (const auto& c : k.kinder) {
        const bool verein = unterVerein || c->name == u"CLUB";
        if (c->name == QLatin1String(name) && (unterVerein || c->name == u"RESULT"))
            return true;
        if (enthaelt(*c, name, verein))
            return true;
    }
    return false;
}

// Converts a swim time to hundredths of a second: "00:01:05.30" gives ((0 * 60 + 1) * 60 + 5) *
// 100 + 30 = 6530. Text of another shape, or minutes or seconds above 59, gives nullopt, and the
// caller decides whether that is an error.
std::optional<qint64> schwimmzeit(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{2})$"));
    const auto m = re.match(s);
    if (!m.hasMatch() || m.captured(2).toInt() > 59 || m.captured(3).toInt() > 59)
        return std::nullopt;
    return ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong()) * 100 +
           m.captured(4).toLongLong();
}

// Reads typed attributes for one file. Bad values end the reading with an exception naming the
// element's line, so a returned value has passed its format check. It holds a reference to the
// Definition, which must outlive it.
class Leser {
public:
    Leser(const QString& datei, Definition& d) : m_datei(datei), m_d(d) {}

    // The value is cut to 60 characters to keep the message short. All four texts go into a single
    // arg call, so a "%1" inside the value is not replaced in turn.
    [[noreturn]] void falsch(const Knoten& k, const char* attr, const QString& erwartet) const {
        definitionsfehler(m_datei, k.zeile,
                          tr3("%1: das Attribut %2 ist \"%3\", erwartet %4.", "%1: the attribute %2 is \"%3\", expected %4.",
                              "%1 : l'attribut %2 vaut \"%3\", attendu %4.")
                              .arg(k.name, QString::fromLatin1(attr), k.a(attr).left(60), erwartet));
    }
    [[noreturn]] void fehlt(const Knoten& k, const char* attr) const {
        definitionsfehler(m_datei, k.zeile,
                          tr3("%1: das Attribut %2 fehlt.", "%1: the attribute %2 is missing.", "%1 : l'attribut %2 manque.")
                              .arg(k.name, QString::fromLatin1(attr)));
    }
    // A blank attribute counts as missing: it is refused when pflicht is set and otherwise gives
    // vorgabe. Negative numbers pass, so callers that cannot use them must check the range
    // themselves.
    int zahl(const Knoten& k, const char* attr, bool pflicht, int vorgabe = 0) const {
        if (!k.hat(attr) || k.a(attr).isEmpty()) {
            if (pflicht)
                fehlt(k, attr);
            return vorgabe;
        }
        // Nine digits at most keep the value within int, as 999999999 is below 2147483647; toInt
        // therefore cannot overflow.
        static const QRegularExpression re(QStringLiteral("^-?\\d{1,9}$"));
        if (!re.match(k.a(attr)).hasMatch())
            falsch(k, attr, tr3("eine ganze Zahl", "a whole number", "un nombre entier"));
        return k.a(attr).toInt();
    }
    // An optional date that is absent comes back as an invalid QDate, so callers test isValid. A
    // date that is present but malformed is refused even when it is optional.
    QDate datum(const Knoten& k, const char* attr, bool pflicht) const {
        if (k.a(attr).isEmpty()) {
            if (pflicht)
                fehlt(k, attr);
            return {};
        }
        const QDate d = QDate::fromString(k.a(attr), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            falsch(k, attr, tr3("ein Datum JJJJ-MM-TT", "a date YYYY-MM-DD", "une date AAAA-MM-JJ"));
        return d;
    }
    QTime uhrzeit(const Knoten& k, const char* attr) const {
        if (k.a(attr).isEmpty())
            return {};
        QTime t = QTime::fromString(k.a(attr), QStringLiteral("HH:mm"));
        // The second format accepts an hour without its leading zero, such as "9:30".
        if (!t.isValid())
            t = QTime::fromString(k.a(attr), QStringLiteral("H:mm"));
        if (!t.isValid())
            falsch(k, attr, tr3("eine Uhrzeit HH:MM", "a time of day HH:MM", "une heure HH:MM"));
        return t;
    }
    // An amount in cents, given in Euro.
    double geld(const Knoten& fee) const {
        // The value is a whole number of cents, so 650 becomes 6.5. A fee without a value is
        // refused.
        const int cents = zahl(fee, "value", true);
        if (cents < 0)
            falsch(fee, "value", tr3("ein Betrag in Cent", "an amount in cents", "un montant en centimes"));
        const QString waehrung = fee.a("currency");
        // A foreign currency is noted, not converted: the number is kept as it stands. A missing
        // currency counts as Euro, and the flag limits the note to one per file, however many fees
        // there are.
        if (!waehrung.isEmpty() && waehrung.compare(QLatin1String("EUR"), Qt::CaseInsensitive) != 0 && !m_waehrungGemeldet) {
            m_waehrungGemeldet = true;
            m_d.verluste << tr3("Die Meldegelder sind in %1 angegeben; unsere Dateien führen sie als Euro.",
                                "The fees are given in %1; our files hold them as Euro.",
                                "Les droits sont donnés en %1 ; nos fichiers les tiennent en euros.")
                                .arg(waehrung);
        }
        return cents / 100.0;
    }

private:
    QString m_datei;
    Definition& m_d;
    // Mutable because geld is const but has to remember that the note was given.
    mutable bool m_waehrungGemeldet = false;
};

// Expects upper case, which stilVon provides. A stroke not listed gives 'X', and the event then
// keeps the style's own name in sonderName.
char technikVon(const QString& stroke) {
    if (stroke == u"FREE") return 'F';
    if (stroke == u"BACK") return 'R';
    if (stroke == u"BREAST") return 'B';
    if (stroke == u"FLY") return 'S';
    if (stroke == u"MEDLEY") return 'L';
    return 'X';
}

// A missing technique has a code of its own, GL; X is left for a technique that is given but not
// listed.
QString ausuebungVon(const QString& technique) {
    if (technique.isEmpty()) return QStringLiteral("GL");
    if (technique == u"KICK") return QStringLiteral("BE");
    if (technique == u"PULL") return QStringLiteral("AR");
    if (technique == u"START") return QStringLiteral("ST");
    if (technique == u"TURN") return QStringLiteral("WE");
    if (technique == u"GLIDE") return QStringLiteral("GB");
    return QStringLiteral("X");
}

// Expects upper case and a non-empty course; callers skip an empty one, which would otherwise turn
// into X.
QString bahnVon(const QString& course) {
    if (course == u"LCM") return QStringLiteral("50");
    if (course == u"SCM") return QStringLiteral("25");
    if (course == u"SCM16") return QStringLiteral("16");
    if (course == u"SCM20") return QStringLiteral("20");
    if (course == u"SCM33") return QStringLiteral("33");
    if (course == u"OPEN") return QStringLiteral("FW");
    return QStringLiteral("X");
}

struct Stil {
    int strecke = 0, staffel = 1;
    QString stroke;
    bool operator==(const Stil&) const = default;
};

// The distance is required. A relay count that is missing, zero or negative becomes 1, so staffel
// > 1 is a dependable test for a relay.
Stil stilVon(const Leser& l, const Knoten& s) {
    return Stil{l.zahl(s, "distance", true), std::max(1, l.zahl(s, "relaycount", false, 1)), s.a("stroke").toUpper()};
}

} // namespace

Definition leseLenexDefinition(const QByteArray& xml, const QString& datei) {
    Definition d;
    d.datei = datei;
    d.kennung = QStringLiteral("LENEX");
    Leser l(datei, d);
    const auto wurzel = baum(xml, datei);
    if (wurzel->name != u"LENEX")
        definitionsfehler(datei, wurzel->zeile,
                          tr3("das Wurzelelement ist \"%1\", keine Lenex-Datei.", "the root element is \"%1\"; this is no Lenex file.",
                              "l'élément racine est \"%1\" ; ce n'est pas un fichier Lenex.")
                              .arg(wurzel->name.left(40)));
    d.version = wurzel->a("version");
    // Only the start of the text is tested: "3.0" passes, while "2.0" or a missing version is
    // refused.
    if (!d.version.startsWith(QLatin1String("3")))
        definitionsfehler(datei, wurzel->zeile,
                          tr3("Lenex-Version \"%1\" wird nicht gelesen (nur 3.0).", "Lenex version \"%1\" cannot be read (only 3.0).",
                              "la version Lenex \"%1\" ne peut pas être lue (seulement 3.0).")
                              .arg(d.version.left(20)));
    const auto meets = wurzel->liste("MEETS", "MEET");
    if (meets.empty())
        definitionsfehler(datei, wurzel->zeile,
                          tr3("die Datei enthält keinen Wettkampf (MEET); ist sie eine Rekord- oder Pflichtzeitenliste?",
                              "the file holds no meet (MEET); is it a record or time standard list?",
                              "le fichier ne contient aucune compétition (MEET) ; est-ce une liste de records ou de temps limites ?"));
    if (meets.size() > 1)
        definitionsfehler(datei, meets[1]->zeile,
                          tr3("die Datei enthält %1 Wettkämpfe; eine Ausschreibung beschreibt genau einen.",
                              "the file holds %1 meets; an invitation describes exactly one.",
                              "le fichier contient %1 compétitions ; une invitation en décrit exactement une.")
                              .arg(meets.size()));
    // m and the node pointers taken below point into the tree held by wurzel, so none of them may
    // be stored in the returned Definition.
    const Knoten& m = *meets[0];
    // Results are looked for before entries, so a file holding both is reported as a result file.
    if (enthaelt(m, "RESULT", false))
        definitionsfehler(datei, m.zeile,
                          tr3("dies ist eine Ergebnisdatei (sie enthält Ergebnisse), keine Ausschreibung.",
                              "this is a result file (it holds results), not an invitation.",
                              "c'est un fichier de résultats (il contient des résultats), pas une invitation."));
    if (enthaelt(m, "ENTRY", false))
        definitionsfehler(datei, m.zeile,
                          tr3("dies ist eine Meldedatei (sie enthält Meldungen), keine Ausschreibung.",
                              "this is an entry file (it holds entries), not an invitation.",
                              "c'est un fichier d'engagements (il contient des engagements), pas une invitation."));

    d.titel = m.a("name");
    if (d.titel.isEmpty())
        l.fehlt(m, "name");
    d.ort = m.a("city");
    if (!m.a("nation").isEmpty())
        d.nation = m.a("nation").toUpper();
    if (!m.a("course").isEmpty())
        d.bahnlaenge = bahnVon(m.a("course").toUpper());
    // Any other timing value, or none, leaves the default of the Definition in place.
    const QString timing = m.a("timing").toUpper();
    if (timing == u"AUTOMATIC")
        d.zeitmessung = QStringLiteral("AUTOMATISCH");
    else if (timing == u"SEMIAUTOMATIC")
        d.zeitmessung = QStringLiteral("HALBAUTOMATISCH");
    d.meldeschlussDatum = l.datum(m, "deadline", false);
    d.meldeschlussZeit = l.uhrzeit(m, "deadlinetime");
    d.meldezahl = std::max(0, l.zahl(m, "maxentriesathlete", false, 0));
    // The host club has precedence; the organizer is used only when no host club is given.
    d.ausrichter = !m.a("hostclub").isEmpty() ? m.a("hostclub") : m.a("organizer");
    if (const Knoten* fac = m.kind("FACILITY")) {
        d.halle = fac->a("name");
        // The city of the meet wins; that of the facility only fills a gap.
        if (d.ort.isEmpty())
            d.ort = fac->a("city");
    }
    if (const Knoten* c = m.kind("CONTACT"))
        d.meldeadresse = DefAdresse{c->a("name"), c->a("street"), c->a("zip"), c->a("city"),
                                    c->a("country"), c->a("phone"), c->a("fax"), c->a("email")};
    for (const Knoten* fee : m.liste("FEES", "FEE")) {
        const QString typ = fee->a("type").toUpper();
        // Club fees add up: two of 500 and 250 cents give 7.5. Other types are only noted in
        // verluste, yet their value still goes through geld, so a malformed amount refuses the
        // file there too.
        if (typ == u"CLUB")
            d.grundbetrag += l.geld(*fee);
        else
            d.verluste << tr3("Meldegeld, das unsere Dateien nicht kennen: %1 %2", "A fee our files cannot hold: %1 %2",
                              "Des droits que nos fichiers ne peuvent pas contenir : %1 %2")
                              .arg(typ, QString::number(l.geld(*fee), 'f', 2));
    }
    for (const char* was : {"POOL", "QUALIFY", "POINTTABLE", "BANK"})
        if (m.kind(was))
            d.verluste << tr3("Angaben zu %1 werden nicht übernommen.", "The %1 details are not kept.",
                              "Les indications %1 ne sont pas reprises.")
                              .arg(QString::fromLatin1(was));

    // Ages become years of birth with the meet's reference year.
    int bezugsjahr = 0;
    if (const Knoten* ad = m.kind("AGEDATE")) {
        const QDate wert = l.datum(*ad, "value", false);
        if (wert.isValid())
            bezugsjahr = wert.year();
        // Only the year of the date is used further on. Unless the type is YEAR, a reference day
        // within the year would matter, hence the note about approximate years.
        if (ad->a("type").toUpper() != u"YEAR" && wert.isValid())
            d.verluste << tr3("Das Alter wird zum Stichtag %1 berechnet; die Jahrgänge sind daraus nur ungefähr abgeleitet.",
                              "Ages are counted on the day %1; the years of birth are derived from it only approximately.",
                              "L'âge est calculé au %1 ; les années de naissance n'en sont déduites qu'approximativement.")
                              .arg(wert.toString(QStringLiteral("dd.MM.yyyy")));
    }

    // Time standard lists (qualifying times), by id.
    QHash<QString, const Knoten*> zeitlisten;
    for (const Knoten* tl : wurzel->liste("TIMESTANDARDLISTS", "TIMESTANDARDLIST"))
        zeitlisten.insert(tl->a("timestandardlistid"), tl);
    // The lists of the meet go in after those of the root, so for the same id the meet's own list
    // replaces the general one.
    for (const Knoten* tl : m.liste("TIMESTANDARDLISTS", "TIMESTANDARDLIST"))
        zeitlisten.insert(tl->a("timestandardlistid"), tl);

    const auto sessions = m.liste("SESSIONS", "SESSION");
    if (sessions.empty())
        definitionsfehler(datei, m.zeile,
                          tr3("der Wettkampf hat keinen Abschnitt (SESSION).", "the meet has no session (SESSION).",
                              "la compétition n'a aucune section (SESSION)."));
    QHash<int, int> abschnitte;
    QHash<int, int> eventIds;       // eventid -> position
    // Rounds of one event may share a number, while the eventid must be unique. The count later
    // tells whether a final stands alone.
    QHash<QString, int> nummern;    // number -> how many events carry it
    // References wait here until all events are read. pos is an index into d.wettkaempfe, which
    // stays right when that list grows, unlike a pointer.
    struct Ref { int pos; QString liste; int zeile; };
    QList<Ref> refs;
    QList<int> vorrunde;            // positions with a previous event
    for (const Knoten* s : sessions) {
        DefAbschnitt a;
        a.nr = l.zahl(*s, "number", true);
        // Outside this range the session is refused rather than cut to fit.
        if (a.nr < 0 || a.nr > 255)
            l.falsch(*s, "number", QStringLiteral("0-255"));
        if (abschnitte.contains(a.nr))
            definitionsfehler(datei, s->zeile,
                              tr3("der Abschnitt %1 ist schon definiert.", "session %1 is already defined.",
                                  "la section %1 est déjà définie.")
                                  .arg(a.nr));
        a.datum = l.datum(*s, "date", true);
        a.anfangszeit = l.uhrzeit(*s, "daytime");
        a.einlass = l.uhrzeit(*s, "warmupfrom");
        a.kampfrichtersitzung = l.uhrzeit(*s, "officialmeeting");
        // Both sides are compared as mapped codes. A differing course is only reported; the
        // session itself does not store it.
        if (!s->a("course").isEmpty() && d.bahnlaenge != bahnVon(s->a("course").toUpper()))
            d.verluste << tr3("Abschnitt %1 hat eine eigene Bahnlänge (%2).", "Session %1 has a course of its own (%2).",
                              "La section %1 a son propre bassin (%2).")
                              .arg(QString::number(a.nr), s->a("course"));
        abschnitte.insert(a.nr, int(d.abschnitte.size()));
        d.abschnitte << a;
        // Runs for the first session at most, because the date is required and so the year is set
        // from then on.
        if (bezugsjahr == 0)
            bezugsjahr = a.datum.year();
        for (const Knoten* e : s->liste("EVENTS", "EVENT")) {
            DefWettkampf w;
            w.zeile = e->zeile;
            w.abschnitt = a.nr;
            const int nr = l.zahl(*e, "number", true);
            if (nr < 0)
                l.falsch(*e, "number", tr3("eine positive Zahl", "a positive number", "un nombre positif"));
            // Writing the parsed number back drops leading zeros, so "07" and "7" count as the
            // same event number in nummern.
            w.nr = QString::number(nr);
            w.lenexEventId = l.zahl(*e, "eventid", true);
            if (eventIds.contains(w.lenexEventId))
                l.falsch(*e, "eventid", tr3("eine eindeutige Nummer", "a unique id", "un identifiant unique"));
            // An event without a round is treated as TIM, and the rules on entries further down
            // rely on that.
            w.runde = e->a("round").toUpper();
            if (w.runde.isEmpty())
                w.runde = QStringLiteral("TIM");
            const Knoten* st = e->kind("SWIMSTYLE");
            if (!st)
                definitionsfehler(datei, e->zeile,
                                  tr3("EVENT %1: das Element SWIMSTYLE fehlt.", "EVENT %1: the element SWIMSTYLE is missing.",
                                      "EVENT %1 : l'élément SWIMSTYLE manque.")
                                      .arg(w.nr));
            const Stil stil = stilVon(l, *st);
            w.strecke = stil.strecke;
            w.starter = stil.staffel;
            w.technik = technikVon(stil.stroke);
            w.ausuebung = ausuebungVon(st->a("technique").toUpper());
            // An unlisted stroke would be lost behind 'X', so the name of the style is kept, or
            // the raw stroke when it has no name.
            if (w.technik == 'X')
                w.sonderName = !st->a("name").isEmpty() ? st->a("name") : stil.stroke;
            const QString g = e->a("gender").toUpper();
            // A missing gender, A and X all mean an event without restriction; anything else but M
            // and F is refused.
            if (g.isEmpty() || g == u"A" || g == u"X")
                w.geschlecht = 'X';
            else if (g == u"M")
                w.geschlecht = 'M';
            else if (g == u"F")
                w.geschlecht = 'W';
            else
                l.falsch(*e, "gender", QStringLiteral("M F X A"));
            if (const Knoten* fee = e->kind("FEE"))
                w.meldegeld = l.geld(*fee);
            const int prev = l.zahl(*e, "preveventid", false, -1);
            // The size of the list is the index this event will get, as it is appended at the end
            // of the loop body. The same holds for refs and eventIds, so no step in between may
            // append to the list.
            if (prev >= 0)
                vorrunde << int(d.wettkaempfe.size());
            // Age groups: years for an individual event, class names for a relay.
            bool alleOffen = false;
            std::optional<int> von, bis;
            // Marks the first group, because an empty von or bis has to mean "open" and cannot
            // also mean "nothing read yet".
            bool erste = true;
            for (const Knoten* ag : e->liste("AGEGROUPS", "AGEGROUP")) {
                // A negative age means no limit on that side, so -1 to 12 is "12 and younger".
                const int amin = l.zahl(*ag, "agemin", true), amax = l.zahl(*ag, "agemax", true);
                if (w.starter > 1) {
                    QString name = ag->a("name");
                    // An unnamed relay class is named after its ages: 10 and 12 give "AK 10-12",
                    // -1 and 12 give "AK 0-12", 12 and -1 give "AK 12-99", and two open limits
                    // give "offen".
                    if (name.isEmpty())
                        name = amin < 0 && amax < 0 ? QStringLiteral("offen")
                                                    : QStringLiteral("AK %1-%2").arg(QString::number(amin < 0 ? 0 : amin), QString::number(amax < 0 ? 99 : amax));
                    if (!w.klassen.contains(name))
                        w.klassen << name;
                    if (ag->a("calculate").toUpper() == u"TOTAL")
                        d.verluste << tr3("Wettkampf %1, Altersklasse \"%2\": die Altersgrenze gilt für die Summe der Staffel; das prüft das Programm nicht.",
                                          "Event %1, age group \"%2\": the age limit is on the team's total; the program does not check that.",
                                          "Épreuve %1, catégorie \"%2\" : la limite d'âge porte sur le total de l'équipe ; le programme ne le vérifie pas.")
                                          .arg(w.nr, name);
                    // Relays keep class names only, so their ages never reach the years of birth
                    // below.
                    continue;
                }
                const std::optional<int> agVon = amax >= 0 ? std::optional<int>(amax) : std::nullopt; // oldest age
                const std::optional<int> agBis = amin >= 0 ? std::optional<int>(amin) : std::nullopt; // youngest age
                if (erste) {
                    von = agVon;
                    bis = agBis;
                    erste = false;
                } else {
                    // The groups are merged into one span covering them all: 10-11 and 12-13 give
                    // von 13 and bis 10. Once a group is open on a side, that side stays open,
                    // because an empty value cannot become set again.
                    von = (von && agVon) ? std::optional<int>(std::max(*von, *agVon)) : std::nullopt;
                    bis = (bis && agBis) ? std::optional<int>(std::min(*bis, *agBis)) : std::nullopt;
                }
                alleOffen = !von && !bis;
            }
            // An event without age groups, or with a span open on both sides, gets no limits at
            // all.
            if (w.starter == 1 && !erste && !alleOffen) {
                // Stored as ages until the reference year is known.
                if (von)
                    w.jahrgangVon = -*von - 1;
                if (bis)
                    w.jahrgangBis = -*bis - 1;
            }
            for (const Knoten* ref : e->liste("TIMESTANDARDREFS", "TIMESTANDARDREF"))
                refs << Ref{int(d.wettkaempfe.size()), ref->a("timestandardlistid"), ref->zeile};
            eventIds.insert(w.lenexEventId, int(d.wettkaempfe.size()));
            nummern[w.nr] += 1;
            d.wettkaempfe << w;
        }
    }
    if (d.wettkaempfe.isEmpty())
        definitionsfehler(datei, m.zeile,
                          tr3("die Datei definiert keinen Wettkampf (EVENT).", "the file defines no event (EVENT).",
                              "le fichier ne définit aucune épreuve (EVENT)."));
    if (bezugsjahr == 0)
        bezugsjahr = QDate::currentDate().year();
    for (DefWettkampf& w : d.wettkaempfe) {
        // Undoes the coding: with reference year 2025, -13 gives age 12 and the year 2013. The
        // oldest age gives the earliest year, so von stays at or before bis for a proper age
        // range.
        if (w.jahrgangVon && *w.jahrgangVon < 0)
            w.jahrgangVon = bezugsjahr - (-*w.jahrgangVon - 1);
        if (w.jahrgangBis && *w.jahrgangBis < 0)
            w.jahrgangBis = bezugsjahr - (-*w.jahrgangBis - 1);
        // Rounds that others qualify for take no entries of their own.
        const QString& r = w.runde;
        if (r == u"FHT" || r.startsWith(QLatin1String("SO")) || r == u"GER.RES")
            w.nimmtMeldungen = false;
        else if ((r == u"FIN" || r == u"SEM" || r == u"QUA") && nummern.value(w.nr) > 1)
            w.nimmtMeldungen = false;
    }
    // An event that names a previous one is filled from it, even when its number is unique, unless
    // its round is one of the three exempted here.
    for (int pos : vorrunde) {
        DefWettkampf& w = d.wettkaempfe[pos];
        if (w.runde != u"TIM" && w.runde != u"PRE" && w.runde != u"TIMETRIAL")
            w.nimmtMeldungen = false;
    }

    for (const Ref& ref : refs) {
        // value gives a null pointer for an unknown id, and such a reference refuses the file.
        const Knoten* tl = zeitlisten.value(ref.liste);
        if (!tl)
            definitionsfehler(datei, ref.zeile,
                              tr3("Verweis auf die Pflichtzeitenliste %1, die es nicht gibt.",
                                  "a reference to the time standard list %1, which does not exist.",
                                  "une référence à la liste de temps limites %1, qui n'existe pas.")
                                  .arg(ref.liste));
        const DefWettkampf& w = d.wettkaempfe[ref.pos];
        const QString typ = tl->a("type").toUpper();
        // A list without a type is treated like MAXIMUM. Other types are noted in verluste and
        // their times are not read.
        if (!typ.isEmpty() && typ != u"MAXIMUM") {
            d.verluste << tr3("Pflichtzeitenliste \"%1\" (%2) für Wettkampf %3 wird nicht geprüft.",
                              "Time standard list \"%1\" (%2) of event %3 is not checked.",
                              "La liste de temps \"%1\" (%2) de l'épreuve %3 n'est pas vérifiée.")
                              .arg(tl->a("name"), typ, w.nr);
            continue;
        }
        DefPflichtzeit p;
        p.wettkampf = ref.pos;
        const QString g = tl->a("gender").toUpper();
        p.geschlecht = g == u"M" ? 'M' : g == u"F" ? 'W' : 'X';
        if (const Knoten* ag = tl->kind("AGEGROUP")) {
            const int amin = l.zahl(*ag, "agemin", false, -1), amax = l.zahl(*ag, "agemax", false, -1);
            // Here 0 stands for an open limit. Ages 11 to 12 with reference year 2025 give 2013 to
            // 2014, the older age again giving the earlier year.
            p.jahrgangVon = amax >= 0 ? bezugsjahr - amax : 0;
            p.jahrgangBis = amin >= 0 ? bezugsjahr - amin : 0;
        }
        const Stil eigen{w.strecke, w.starter, QString()};
        bool gefunden = false;
        for (const Knoten* ts : tl->liste("TIMESTANDARDS", "TIMESTANDARD")) {
            const Knoten* st = ts->kind("SWIMSTYLE");
            if (!st)
                continue;
            const Stil s = stilVon(l, *st);
            // Distance, relay count and mapped stroke must all fit the event; comparing the mapped
            // code makes the spelling of the stroke irrelevant.
            if (s.strecke != eigen.strecke || s.staffel != eigen.staffel || technikVon(s.stroke) != w.technik)
                continue;
            const auto zeit = schwimmzeit(ts->a("swimtime"));
            // A time is checked only once its style fits, so an unreadable time for another style
            // does not refuse the file.
            if (!zeit)
                l.falsch(*ts, "swimtime", tr3("eine Zeit HH:MM:SS.hh", "a time HH:MM:SS.hh", "un temps HH:MM:SS.hh"));
            p.hundertstel = *zeit;
            gefunden = true;
            // The first fitting time wins. A list without one adds no qualifying time for the
            // event.
            break;
        }
        if (gefunden)
            d.pflichtzeiten << p;
    }
    for (const char* was : {"CLUBS"})
        if (m.kind(was))
            d.verluste << tr3("Die Vereine (CLUBS) der Ausschreibung werden nicht übernommen.",
                              "The clubs (CLUBS) of the invitation are not kept.",
                              "Les clubs (CLUBS) de l'invitation ne sont pas repris.");
    return d;
}

} // namespace zr
