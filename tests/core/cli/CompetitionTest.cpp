/*
 * Feeds JSON descriptions to "competition create" and checks the files it writes, the refusals it
 * prints and what it leaves untouched. Most tests start from one valid description, change a field
 * or two through the small builder functions, and pass the result to the fixture, which writes it
 * to a temporary file and runs the command in-process. Results are then checked in three ways: as
 * raw bytes and records, through the program's own readers after binding the directory, or through
 * the JSON output of "show". The readers work on global state, so a test that binds a directory
 * resets that state at its end.
 */
#include "CliTestSupport.h"
#include "core/records/VereinRecord.h"
#include "core/entries/WkTabelle.h"
#include "core/main/Real48.h"
#include "core/records/VeranstRecord.h"
#include "core/main/Win1252.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <cstring>
#include <functional>

using namespace zr;

namespace {

// A small but complete description: two sections on two days, an individual event with
// year limits, a relay event with age classes, an event that takes no entries.
const char* const kBasis = R"({
  "Titelzeile1": "Testschwimmfest",
  "Titelzeile2": "Hallenbad Süd, Köln",
  "Meldezahl": 3,
  "ZeitenMitStunden": true,
  "Grundbetrag": 12.5,
  "Meldeadresse": {"Vereinsname": "SV Ausrichter", "Verband": "#03", "Partner": "Meldestelle",
                   "Strasse": "Am Bad 1", "PLZ": "50667", "Ort": "Köln", "Land": "Germany",
                   "Telefon": "+49 221 555", "eMail": "meldung@example.org", "ID": "0815"},
  "events": [
    {"WkNr": "1", "TitelD": "100 m Freistil", "TitelE": "100 m freestyle", "TitelF": "100 m nage libre",
     "Abschnitt": 1, "Datum": "12.05.2001", "WkGeschlecht": "W", "JahrgangVon": "1990", "JahrgangBis": "u.j.",
     "Meldegeld": 4.5},
    {"WkNr": 2, "TitelD": "4x50 m Lagen", "Abschnitt": 1, "Datum": "12.05.2001", "WkGeschlecht": "x",
     "Altersklassen": ["offen", "AK 80"], "Meldegeld": 8},
    {"WkNr": " 3", "NichtMeldbar": true, "TitelD": "50 m Rücken", "Abschnitt": 2, "Datum": "13.05.2001",
     "WkGeschlecht": "M"}
  ]
})";

// Parsed anew on each call, so a test can change its copy freely. A syntax error in kBasis would
// not be reported here; it would give an empty object and make the tests fail on missing fields.
QJsonObject basis() { return QJsonDocument::fromJson(QByteArray(kBasis)).object(); }

// Applies `f` to events[i] of the description.
QJsonObject mitEvent(int i, const std::function<void(QJsonObject&)>& f) {
    // Qt's JSON containers are values: toArray() and toObject() hand out copies. The changed event
    // must therefore be put back into the array, and the array back into the description, or the
    // change is lost.
    QJsonObject o = basis();
    QJsonArray ev = o.value(QStringLiteral("events")).toArray();
    QJsonObject e = ev[i].toObject();
    f(e);
    ev[i] = e;
    o.insert(QStringLiteral("events"), ev);
    return o;
}
QJsonObject mitFeld(int i, const char* key, const QJsonValue& v) {
    return mitEvent(i, [&](QJsonObject& e) { e.insert(QLatin1String(key), v); });
}
// Changes two events where a single change cannot produce the fault. With sections 1, 1, 2,
// setting events[1] to 2 and events[2] to 1 gives 1, 2, 1, which is out of order.
QJsonObject zweiFelder(int i, const char* k1, const QJsonValue& v1, int j, const char* k2, const QJsonValue& v2) {
    QJsonObject o = mitFeld(i, k1, v1);
    QJsonArray ev = o.value(QStringLiteral("events")).toArray();
    QJsonObject e = ev[j].toObject();
    e.insert(QLatin1String(k2), v2);
    ev[j] = e;
    o.insert(QStringLiteral("events"), ev);
    return o;
}
QJsonObject oben(const char* key, const QJsonValue& v) {
    QJsonObject o = basis();
    // An undefined value takes the key out, which is how the cases for a missing top-level field
    // are built.
    if (v.isUndefined())
        o.remove(QLatin1String(key));
    else
        o.insert(QLatin1String(key), v);
    return o;
}
QJsonObject adresse(const char* key, const QJsonValue& v) {
    QJsonObject o = basis();
    QJsonObject a = o.value(QStringLiteral("Meldeadresse")).toObject();
    a.insert(QLatin1String(key), v);
    o.insert(QStringLiteral("Meldeadresse"), a);
    return o;
}
// Builds n distinct class names, so that a test of the count or the length does not trip over the
// rule against duplicates. laenge is the whole length including the K: the default gives K0000,
// K0001 and so on, and klassen(1, 21) gives K followed by twenty zeros.
QJsonArray klassen(int n, int laenge = 5) {
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(QStringLiteral("K%1").arg(i, laenge - 1, 10, QLatin1Char('0')));
    return a;
}

// Each test gets its own temporary directory, deleted together with tmp. ziel is only a path at
// first: nothing creates it in SetUp, so a refusal test can take its existence as proof that
// something was written. Some tests point ziel at another directory, and erstelle and datei follow
// it.
class CompetitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = test::tempDir();
        json = tmp->filePath(QStringLiteral("wettkampf.json"));
        ziel = tmp->filePath(QStringLiteral("wk"));
    }
    test::Lauf erstelle(const QJsonObject& o) {
        test::schreibeJson(json, o);
        return test::cli({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"), json, ziel});
    }
    // Looks for the exact spelling of the name, so on a case-sensitive file system WkTitel.dat and
    // WKTITEL.DAT are different files here.
    QByteArray datei(const char* name) const { return test::readAll(QDir(ziel).filePath(QLatin1String(name))); }
    std::unique_ptr<QTemporaryDir> tmp;
    QString json, ziel;
};

} // namespace

TEST_F(CompetitionTest, WritesTheFourOrganiserFilesFieldByField) {
    const test::Lauf l = erstelle(basis());
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("3 events"))) << l.out.toStdString();
    QStringList namen = QDir(ziel).entryList(QDir::Files);
    namen.sort(Qt::CaseSensitive);
    // The list is compared as a whole, so an additional file left in the directory fails the test
    // just as a missing one does.
    EXPECT_EQ(namen.join(QLatin1Char(' ')), QStringLiteral("MeldGeld.dat Veranst.Tit WkTitel.dat m_Verein.dat"));

    const QByteArray tit = datei("Veranst.Tit");
    // The size must be asserted before the copy below, since memcpy takes 614 bytes whatever the
    // file holds. The same goes for the fee and club files further down.
    ASSERT_EQ(tit.size(), 614);
    TVeranstaltungRecord v;
    std::memcpy(v.data(), tit.constData(), 614);
    EXPECT_EQ(v.Titelzeile1(), QByteArray("Testschwimmfest"));
    EXPECT_EQ(v.Titelzeile2(), cp("Hallenbad Süd, Köln"));
    EXPECT_EQ(v.Meldezahl(), 3);
    EXPECT_TRUE(v.ZeitenMitStunden());

    // Three events take four records, because record 0 is kept blank and event n sits in record n.
    // A reader can thus use the event index as the record number.
    EXPECT_EQ(datei("WkTitel.dat").size(), 4 * 774);
    EXPECT_EQ(datei("WkTitel.dat").left(774), QByteArray(774, '\0')); // record 0: no event
    const QByteArray geld = datei("MeldGeld.dat");
    ASSERT_EQ(geld.size(), 4 * 6);
    // The fee file has six bytes per entry: entry 0 is the base fee and entry n the fee of event
    // n, so the file has one entry more than there are events.
    const auto real = [&](int i) {
        Real48 r;
        std::memcpy(r.data(), geld.constData() + 6 * i, 6);
        return r;
    };
    // The first byte is the exponent with 129 added, zero meaning the number 0; the last holds the
    // sign and the top seven fraction bits. 12.5 is 1.5625 times 2 to the 3rd, so 3 + 129 = 132 =
    // 0x84, and 0.5625 times 128 = 72 = 0x48. For 4.5 it is 1.125 times 2 squared: 131 = 0x83 and
    // 16 = 0x10.
    EXPECT_EQ(real(0), (Real48{0x84, 0, 0, 0, 0, 0x48})); // 12.5
    EXPECT_EQ(real(1), (Real48{0x83, 0, 0, 0, 0, 0x10})); // 4.5
    EXPECT_EQ(real(3), (Real48{0, 0, 0, 0, 0, 0}));       // no fee given

    const QByteArray verein = datei("m_Verein.dat");
    // One record of 380 bytes, the organiser's address. A club would follow as record 1, but a new
    // directory has none yet.
    ASSERT_EQ(verein.size(), 380);
    TVereinRecord a;
    std::memcpy(a.data(), verein.constData(), 380);
    EXPECT_EQ(a.Vereinsname(), QByteArray("SV Ausrichter"));
    EXPECT_EQ(a.Ort(), cp("Köln"));
    EXPECT_EQ(a.eMail(), QByteArray("meldung@example.org"));
    // An address field left out of the description is stored as this placeholder, not as an empty
    // text.
    EXPECT_EQ(a.Fax(), QByteArray("???")); // none given
    EXPECT_EQ(a.ID(), QByteArray("0815"));

    // The program's own readers find what was described.
    test::bindeProgramm(ziel, 'D');
    // The blank record 0 is not counted.
    EXPECT_EQ(AnzahlWettkaempfe(), 3);
    EXPECT_EQ(Veranstaltungszeitraum(), QByteArray("12.05.2001  -  13.05.2001"));
    // The search finds the event although its number is stored with a leading space. The next four
    // checks expect event 3 in the shared record G().WkTitelSatz, so take care not to put a call
    // that loads another event between them.
    EXPECT_EQ(SucheWkNrNum("3"), 3);
    EXPECT_TRUE(G().WkTitelSatz.NichtMeldbar());
    // The space from the description is kept in the file, while the check for duplicate numbers
    // ignores it: a later case has " 1 " refused as "1".
    EXPECT_EQ(G().WkTitelSatz.WkNr(), QByteArray(" 3"));
    EXPECT_EQ(G().WkTitelSatz.TitelE(), cp("50 m Rücken")); // the German title stands in
    // A lower year that is not given becomes this marker for an open range. It goes through cp()
    // because the record holds Windows-1252 bytes, not UTF-8.
    EXPECT_EQ(G().WkTitelSatz.JahrgangVon(), cp("u.ä."));
    const TWkTitelRecord staffel = LeseWettkampf(2);
    // The description gives this number as the JSON number 2, and it is stored as text like the
    // others.
    EXPECT_EQ(staffel.WkNr(), QByteArray("2"));
    EXPECT_EQ(staffel.WkGeschlecht(), 'x');
    EXPECT_EQ(staffel.Altersklasse(0), QByteArray("offen"));
    EXPECT_EQ(staffel.Altersklasse(1), QByteArray("AK 80"));
    // A record has 20 class slots, and those not used carry this marker. That is why the same text
    // is refused as the name of a class.
    for (int k = 2; k < 20; ++k)
        EXPECT_EQ(staffel.Altersklasse(k), QByteArray("################")) << k;
    EXPECT_EQ(Meldegeld(2), 8.0);
    EXPECT_EQ(Grundbetrag(), 12.5);
    // bindeProgramm was called directly and not through test::cli, which would have cleaned up, so
    // the globals are reset here for the tests that follow.
    G().zuruecksetzen();
}

TEST_F(CompetitionTest, CreateThenShowGivesTheDescriptionBack) {
    ASSERT_EQ(erstelle(basis()).rc, 0);
    int rc = -1;
    const QJsonObject d = test::zeigeJson(ziel, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(d.value(QStringLiteral("problems")).toArray().isEmpty());
    const QJsonObject c = d.value(QStringLiteral("competition")).toObject();
    const QJsonObject b = basis();
    // Whole JSON values are compared, so the type has to survive too: Meldezahl must come back as
    // a number and ZeitenMitStunden as a Boolean.
    for (const char* k : {"Titelzeile1", "Titelzeile2", "Meldezahl", "ZeitenMitStunden"})
        EXPECT_EQ(c.value(QLatin1String(k)), b.value(QLatin1String(k))) << k;
    EXPECT_EQ(d.value(QStringLiteral("fees")).toObject().value(QStringLiteral("Grundbetrag")).toDouble(), 12.5);
    const QJsonObject adr = d.value(QStringLiteral("entryAddress")).toObject();
    const QJsonObject badr = b.value(QStringLiteral("Meldeadresse")).toObject();
    // Walks the fields that were given, not those shown, so the placeholder in the omitted Fax
    // does not count as a difference.
    for (auto it = badr.begin(); it != badr.end(); ++it)
        EXPECT_EQ(adr.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(d.value(QStringLiteral("club")).isNull());

    const QJsonArray ev = d.value(QStringLiteral("events")).toArray();
    const QJsonArray bev = b.value(QStringLiteral("events")).toArray();
    ASSERT_EQ(ev.size(), bev.size());
    for (qsizetype i = 0; i < ev.size(); ++i) {
        const QJsonObject e = ev[i].toObject();
        const QJsonObject be = bev[i].toObject();
        SCOPED_TRACE(i);
        // The shown index starts at 1 like the record numbers, whereas refusals name events by
        // their position in the JSON list, from events[0].
        EXPECT_EQ(e.value(QStringLiteral("index")).toInt(), i + 1);
        // WkNr is left out of this list because it need not come back in the form it was given:
        // the number 2 returns as the text "2", checked after the loop.
        for (const char* k : {"TitelD", "Abschnitt", "Datum", "WkGeschlecht"})
            EXPECT_EQ(e.value(QLatin1String(k)), be.value(QLatin1String(k))) << k;
        if (be.contains(QStringLiteral("Altersklassen"))) {
            EXPECT_EQ(e.value(QStringLiteral("Altersklassen")), be.value(QStringLiteral("Altersklassen")));
        }
        EXPECT_EQ(e.value(QStringLiteral("Meldegeld")).toDouble(), be.value(QStringLiteral("Meldegeld")).toDouble());
        EXPECT_EQ(e.value(QStringLiteral("NichtMeldbar")).toBool(), be.value(QStringLiteral("NichtMeldbar")).toBool());
    }
    EXPECT_EQ(ev[0].toObject().value(QStringLiteral("JahrgangVon")).toString(), QStringLiteral("1990"));
    EXPECT_EQ(ev[0].toObject().value(QStringLiteral("JahrgangBis")).toString(), QStringLiteral("u.j."));
    EXPECT_EQ(ev[1].toObject().value(QStringLiteral("WkNr")).toString(), QStringLiteral("2"));
    EXPECT_EQ(d.value(QStringLiteral("Veranstaltungszeitraum")).toString(), QStringLiteral("12.05.2001  -  13.05.2001"));
}

TEST_F(CompetitionTest, RefusesWhatTheFilesCannotHoldNamingTheFieldAndWritesNothing) {
    // Each case breaks one rule of the otherwise valid description, and length cases sit close to
    // the limit where they can: 71 of 70, 256 of 255, 21 of 20. The overlong title is the 15
    // characters of "100 m Freistil " plus 30, which makes the 45 in the message. A changed field
    // can cause a refusal elsewhere: moving events[1] to section 2 is reported at events[2], whose
    // date then differs within that section.
    const struct {
        const char* name;
        QJsonObject beschreibung;
        // A part of the expected error output, found by substring, so it may stop before the end
        // of the message. It is UTF-8 and must be decoded as such, since some messages contain
        // umlauts.
        const char* meldung;
    } faelle[] = {
        {"title too long", mitFeld(0, "TitelD", QStringLiteral("100 m Freistil ") + QString(30, QLatin1Char('x'))),
         "events[0].TitelD: 45 characters, at most 40"},
        {"title line 1 too long", oben("Titelzeile1", QString(71, QLatin1Char('T'))),
         "Titelzeile1: 71 characters, at most 70"},
        {"title line 2 too long", oben("Titelzeile2", QString(256, QLatin1Char('T'))),
         "Titelzeile2: 256 characters, at most 255"},
        {"title line 1 missing", oben("Titelzeile1", QJsonValue::Undefined), "Titelzeile1: missing"},
        {"not Windows-1252", mitFeld(0, "TitelE", QStringLiteral("100 m \u0141")),
         "events[0].TitelE: the character \"\u0141\" cannot be stored (the files use Windows-1252)"},
        {"control character", oben("Titelzeile2", QStringLiteral("a\nb")), "Titelzeile2: contains the control character"},
        {"impossible date", mitFeld(0, "Datum", QStringLiteral("31.02.2001")),
         "events[0].Datum: \"31.02.2001\" is no date of the form dd.mm.yyyy"},
        {"short date", mitFeld(0, "Datum", QStringLiteral("1.5.2001")), "events[0].Datum: \"1.5.2001\" is no date"},
        {"21 age classes", mitFeld(1, "Altersklassen", klassen(21)), "events[1].Altersklassen: 21 age classes, at most 20"},
        {"age class too long", mitFeld(1, "Altersklassen", klassen(1, 21)),
         "events[1].Altersklassen[0]: 21 characters, at most 20"},
        {"age class twice", mitFeld(1, "Altersklassen", QJsonArray{QStringLiteral("offen"), QStringLiteral("offen")}),
         "events[1].Altersklassen[1]: \"offen\" is listed twice"},
        {"unused marker as class", mitFeld(1, "Altersklassen", QJsonArray{QStringLiteral("################")}),
         "marks an unused entry"},
        {"relay without classes", mitFeld(1, "Altersklassen", QJsonArray{}),
         "events[1].Altersklassen: a relay event needs at least one age class"},
        {"individual with classes", mitFeld(0, "Altersklassen", QJsonArray{QStringLiteral("offen")}),
         "events[0].Altersklassen: only relay events"},
        {"bad gender code", mitFeld(0, "WkGeschlecht", QStringLiteral("Q")),
         "events[0].WkGeschlecht: \"Q\" is none of M, W, X (individual) or m, w, x (relay)"},
        {"two gender letters", mitFeld(0, "WkGeschlecht", QStringLiteral("MW")),
         "events[0].WkGeschlecht: 2 characters, at most 1"},
        {"number twice", mitFeld(1, "WkNr", QStringLiteral("1")), "events[1].WkNr: \"1\" is already the number of events[0]"},
        {"number twice after trimming", mitFeld(1, "WkNr", QStringLiteral(" 1 ")), "events[1].WkNr: \"1\" is already"},
        {"number too long", mitFeld(0, "WkNr", QStringLiteral("12345")), "events[0].WkNr: 5 characters, at most 4"},
        {"number zero", mitFeld(0, "WkNr", 0), "events[0].WkNr: \"0\" stands for no event"},
        {"number as a large number", mitFeld(0, "WkNr", 1e20), "events[0].WkNr: must be a text"},
        {"year not four digits", mitFeld(0, "JahrgangVon", QStringLiteral("99")),
         "events[0].JahrgangVon: \"99\" is neither a four-digit year nor \"u.ä.\""},
        {"wrong marker", mitFeld(0, "JahrgangBis", QStringLiteral("u.ä.")),
         "events[0].JahrgangBis: \"u.ä.\" is neither a four-digit year nor \"u.j.\""},
        {"years reversed", mitFeld(0, "JahrgangBis", QStringLiteral("1980")),
         "events[0].JahrgangBis: 1980 lies before JahrgangVon 1990"},
        {"negative fee", mitFeld(0, "Meldegeld", -1), "events[0].Meldegeld: -1 is negative"},
        {"fee with a tenth of a cent", mitFeld(0, "Meldegeld", 4.555), "events[0].Meldegeld: 4.555 has more than two decimal places"},
        {"fee too large", mitFeld(0, "Meldegeld", 1e10), "events[0].Meldegeld: 10000000000.00 is more than 8589934591.99"},
        {"fee as text", mitFeld(0, "Meldegeld", QStringLiteral("4,50")), "events[0].Meldegeld: must be a number"},
        {"base fee negative", oben("Grundbetrag", -0.5), "Grundbetrag: -0.5 is negative"},
        {"Meldezahl too large", oben("Meldezahl", 21), "Meldezahl: 21 is outside 0 to 20"},
        {"Meldezahl not whole", oben("Meldezahl", 2.5), "Meldezahl: must be a whole number"},
        {"section zero", mitFeld(0, "Abschnitt", 0), "events[0].Abschnitt: 0 is outside 1 to 255"},
        {"section gap", mitFeld(2, "Abschnitt", 3), "events[2].Abschnitt: section 3 follows section 1"},
        {"section on two days", mitFeld(1, "Abschnitt", 2),
         "events[2].Datum: 13.05.2001, but section 2 is on 12.05.2001 (events[1])"},
        {"sections out of order", zweiFelder(1, "Abschnitt", 2, 2, "Abschnitt", 1),
         "events[2].Abschnitt: section 1 after section 2; the events must be ordered by section"},
        {"no distance", mitFeld(0, "TitelD", QStringLiteral("100m Freistil")),
         "events[0].TitelD: \"100m Freistil\" must begin with the distance followed by \" m \""},
        {"no stroke", mitFeld(0, "TitelD", QStringLiteral("100 m Kraul")),
         "events[0].TitelD: \"100 m Kraul\" names none of the strokes"},
        {"times flag not Boolean", oben("ZeitenMitStunden", QStringLiteral("yes")), "ZeitenMitStunden: must be true or false"},
        {"unknown field", oben("Titel", QStringLiteral("x")), "Titel: unknown field"},
        {"unknown event field", mitFeld(0, "Titeld", QStringLiteral("x")), "events[0].Titeld: unknown field"},
        {"no entry address", oben("Meldeadresse", QJsonValue::Undefined), "Meldeadresse: missing"},
        {"bad mail address", adresse("eMail", QStringLiteral("meldung.example.org")),
         "Meldeadresse.eMail: \"meldung.example.org\" is no e-mail address"},
        {"association code", adresse("Verband", QStringLiteral("8")),
         "Meldeadresse.Verband: \"8\" is neither \"#\" with two digits nor a three-letter nation code"},
        {"club ID not digits", adresse("ID", QStringLiteral("08a5")), "Meldeadresse.ID: \"08a5\" is not four digits"},
        {"events not a list", oben("events", QStringLiteral("1-3")), "events: must be a list of events"},
    };
    // The cases share one ziel and nothing deletes it in between. If one of them writes something,
    // the existence check also fails for those after it, so look at the first failure.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const test::Lauf l = erstelle(f.beschreibung);
        EXPECT_EQ(l.rc, 1);
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(f.meldung))) << l.err.toStdString();
        EXPECT_TRUE(l.err.contains(QStringLiteral("nothing was changed"))) << l.err.toStdString();
        // Even the empty target directory must not appear: the description is checked completely
        // before anything is created.
        EXPECT_FALSE(QFileInfo::exists(ziel)) << "something was written";
    }
}

TEST_F(CompetitionTest, EveryRefusalIsReportedAtOnce) {
    // Puts one fault in an event and another at the top level, so that finding both messages shows
    // that checking goes on after the first refusal.
    QJsonObject o = mitFeld(0, "Datum", QStringLiteral("32.01.2001"));
    o.insert(QStringLiteral("Titelzeile1"), QString(80, QLatin1Char('T')));
    const test::Lauf l = erstelle(o);
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Titelzeile1: 80 characters")));
    EXPECT_TRUE(l.err.contains(QStringLiteral("events[0].Datum: \"32.01.2001\"")));
}

TEST_F(CompetitionTest, ARefusalLeavesAnExistingCompetitionAsItWas) {
    // fremd owns the directory and deletes it when it goes out of scope, so it has to live as long
    // as ziel points there.
    auto fremd = test::tempDir(QStringLiteral("small-club"));
    ziel = fremd->path();
    // Read before the run, as the comparison needs the old bytes. The date used below fails on its
    // month, 13.
    const QByteArray vorher = datei("WkTitel.dat");
    const test::Lauf l = erstelle(mitFeld(0, "Datum", QStringLiteral("12.13.2001")));
    EXPECT_EQ(l.rc, 1);
    EXPECT_EQ(datei("WkTitel.dat"), vorher);
}

TEST_F(CompetitionTest, KeepsTheClubAndEntriesOfAnExistingDirectory) {
    auto fremd = test::tempDir(QStringLiteral("small-club"));
    ziel = fremd->path();
    const QByteArray verein = datei("m_Verein.dat");
    const QByteArray einzel = datei("EMeldung.Dat");
    ASSERT_EQ(erstelle(basis()).rc, 0);
    const QByteArray neu = datei("m_Verein.dat");
    // Two records of 380 bytes: the organiser in record 0 and the club in record 1. Create may
    // replace the first half but has to carry the second over unchanged.
    ASSERT_EQ(neu.size(), 760);
    EXPECT_EQ(neu.mid(380), verein.mid(380)); // record 1, the club, byte for byte
    // Guards against a run that keeps the club simply by not writing the file at all.
    EXPECT_NE(neu.left(380), verein.left(380));
    EXPECT_EQ(datei("EMeldung.Dat"), einzel);
    EXPECT_EQ(datei("WkTitel.dat").size(), 4 * 774);
}

TEST_F(CompetitionTest, ReplacesOrganiserFilesWhateverTheirCapitals) {
    QDir().mkpath(ziel);
    // The old file is made longer than the new one, nine records against four, so that leftover
    // bytes from an overwrite without truncation would show in the size check.
    test::writeAll(QDir(ziel).filePath(QStringLiteral("WKTITEL.DAT")), QByteArray(774 * 9, 'x'));
    ASSERT_EQ(erstelle(basis()).rc, 0);
    const QStringList namen = QDir(ziel).entryList(QDir::Files);
    EXPECT_TRUE(namen.contains(QStringLiteral("WKTITEL.DAT")));
    // The existing spelling is kept. On a case-sensitive file system a second file under the usual
    // name would leave two versions of the events side by side. The list comparison is
    // case-sensitive, so the check also works where file names are not.
    EXPECT_FALSE(namen.contains(QStringLiteral("WkTitel.dat")));
    EXPECT_EQ(datei("WKTITEL.DAT").size(), 4 * 774);
}

TEST_F(CompetitionTest, UnreadableOrBrokenDescriptions) {
    // Nothing has written the description yet; json is so far just a path.
    const test::Lauf fehlt =
        test::cli({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"), json, ziel});
    EXPECT_EQ(fehlt.rc, 1);
    EXPECT_TRUE(fehlt.err.contains(QStringLiteral("cannot read the description")));
    test::writeAll(json, "{\"Titelzeile1\": \"x\",");
    const test::Lauf kaputt =
        test::cli({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"), json, ziel});
    EXPECT_EQ(kaputt.rc, 1);
    EXPECT_TRUE(kaputt.err.contains(QStringLiteral("not valid JSON at character"))) << kaputt.err.toStdString();
    // The description is still the broken one, which would give status 1. Getting 2 shows that the
    // missing target is noticed before the description is judged.
    const test::Lauf ohneZiel = test::cli({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"), json});
    EXPECT_EQ(ohneZiel.rc, 2);
    EXPECT_FALSE(QFileInfo::exists(ziel));
}

TEST_F(CompetitionTest, TheDemoCompetitionIsAccepted) {
    const QString demo = test::sourceDir() + QStringLiteral("/demo/competition.json");
    const test::Lauf l =
        test::cli({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"), demo, ziel});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    int rc = -1;
    const QJsonObject d = test::zeigeJson(ziel, &rc);
    EXPECT_EQ(rc, 0);
    const QJsonArray ev = d.value(QStringLiteral("events")).toArray();
    // A range, so that the demo can gain or lose a few events without a change here.
    EXPECT_GE(ev.size(), 28);
    EXPECT_LE(ev.size(), 34);
    QSet<int> abschnitte;
    QSet<QString> tage;
    int staffeln = 0, einzeln = 0;
    for (const QJsonValue& v : ev) {
        const QJsonObject e = v.toObject();
        abschnitte.insert(e.value(QStringLiteral("Abschnitt")).toInt());
        tage.insert(e.value(QStringLiteral("Datum")).toString());
        const QString g = e.value(QStringLiteral("WkGeschlecht")).toString();
        // A lower-case gender code marks a relay, an upper-case one an individual event. Indexing
        // the first character relies on the code not being empty.
        if (g[0].isLower()) {
            ++staffeln;
            EXPECT_FALSE(e.value(QStringLiteral("Altersklassen")).toArray().isEmpty());
        } else {
            ++einzeln;
        }
        // The German title stands in for a translation that is not given, so a difference shows
        // that the demo really supplies its own English and French titles.
        EXPECT_NE(e.value(QStringLiteral("TitelE")), e.value(QStringLiteral("TitelD")));
        EXPECT_NE(e.value(QStringLiteral("TitelF")), e.value(QStringLiteral("TitelD")));
    }
    // Sets count distinct values: three sections on two days, so one day has more than one
    // section.
    EXPECT_EQ(abschnitte.size(), 3);
    EXPECT_EQ(tage.size(), 2);
    EXPECT_GT(staffeln, 2);
    EXPECT_GT(einzeln, 15);
    EXPECT_GT(d.value(QStringLiteral("fees")).toObject().value(QStringLiteral("Grundbetrag")).toDouble(), 0.0);
    EXPECT_TRUE(d.value(QStringLiteral("entryAddress")).toObject().value(QStringLiteral("eMail")).toString().endsWith(
        QStringLiteral("@example.org")));
}

TEST_F(CompetitionTest, TheDocumentedMinimalDescriptionIsAccepted) {
    const QString doku = QString::fromUtf8(test::readAll(test::sourceDir() + QStringLiteral("/docs/competition-json.md")));
    // Takes the first JSON block of the document, so the minimal example has to stay ahead of
    // other JSON blocks. The opening fence with its line break is 8 characters long, hence the 8
    // in the next lines: the search for the closing fence must start behind it, or it would find
    // the opening one again.
    const qsizetype von = doku.indexOf(QStringLiteral("```json\n"));
    ASSERT_GE(von, 0);
    const qsizetype bis = doku.indexOf(QStringLiteral("```"), von + 8);
    test::writeAll(json, doku.mid(von + 8, bis - von - 8).toUtf8());
    const test::Lauf l =
        test::cli({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"), json, ziel});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    // test::cli has reset the globals after its run, so the directory must be bound before the
    // readers can be used.
    test::bindeProgramm(ziel, 'D');
    EXPECT_EQ(AnzahlWettkaempfe(), 2);
    EXPECT_EQ(LeseWettkampf(1).TitelF(), QByteArray("100 m Freistil"));
    EXPECT_EQ(LeseWettkampf(1).JahrgangBis(), QByteArray("u.j."));
    G().zuruecksetzen();
}

TEST_F(CompetitionTest, ATargetThatIsNoDirectoryIsRefused) {
    test::writeAll(ziel, "a file");
    // This local hides the fixture's datei(), so the file is read with test::readAll at the end of
    // the test.
    const test::Lauf datei = erstelle(basis());
    EXPECT_EQ(datei.rc, 1);
    EXPECT_TRUE(datei.err.contains(QStringLiteral("is not a directory"))) << datei.err.toStdString();
    // Now the target lies below a plain file, where no directory can be made. That is a different
    // refusal from the target itself being a file.
    ziel += QStringLiteral("/unter");
    const test::Lauf darunter = erstelle(basis());
    EXPECT_EQ(darunter.rc, 1);
    EXPECT_TRUE(darunter.err.contains(QStringLiteral("cannot create the directory"))) << darunter.err.toStdString();
    // Uses the original path, since ziel has been extended, and shows that neither attempt touched
    // the file.
    EXPECT_EQ(test::readAll(tmp->filePath(QStringLiteral("wk"))), QByteArray("a file"));
}

TEST_F(CompetitionTest, AFileThatCannotBeReplacedStopsBeforeAnyIsReplaced) {
    auto fremd = test::tempDir(QStringLiteral("small-club"));
    ziel = fremd->path();
    // The file has to go first: where file names ignore case, the directory could not be created
    // beside it. Names are matched without regard to capitals, so the directory then stands in the
    // place of the fee file.
    QFile::remove(QDir(ziel).filePath(QStringLiteral("MeldGeld.dat")));
    QDir(ziel).mkdir(QStringLiteral("MELDGELD.DAT"));
    const QByteArray titel = datei("Veranst.Tit");
    const QByteArray wk = datei("WkTitel.dat");
    const test::Lauf l = erstelle(basis());
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("MELDGELD.DAT\": is no file and cannot be replaced"))) << l.err.toStdString();
    // The other files keep their old bytes, so the obstacle must be found before the first
    // replacement. Otherwise new titles could end up next to old fees.
    EXPECT_EQ(datei("Veranst.Tit"), titel);
    EXPECT_EQ(datei("WkTitel.dat"), wk);
    // A stopped run must not leave temporary or backup copies behind either.
    EXPECT_EQ(QDir(ziel).entryList(QStringList{QStringLiteral("*.tmp"), QStringLiteral("*~*")}, QDir::Files).size(), 0);
}
