// The club record in m_Verein.dat and the rules of the club dialog's fields.
#include "core/club/Verband.h"
#include "core/club/Verein.h"
#include "core/records/VereinRecord.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/Win1252.h"
#include "support/Hinweisprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace zr {
namespace {

using test::readAll;
using test::writeAll;

// Record 0 as the organiser wrote it, with junk in its unused bytes.
TVereinRecord meldeadresse() {
    // Every byte starts as 0x5A ^ i, so neighbouring bytes differ and zeros are rare. If a save
    // cleared, shifted or rebuilt record 0, a byte comparison would show it, even in bytes that no
    // setter reaches.
    TVereinRecord r;
    for (int i = 0; i < TVereinRecord::Groesse; ++i)
        r.b[size_t(i)] = char(0x5A ^ i);
    r.setVereinsname(cp("Ausrichter"));
    r.seteMail("meldung@example.org");
    return r;
}

// gtest builds a new fixture for each test, so every test starts with its own temporary directory.
// SetUp only works out the path of the record file; each test decides whether the file exists and
// what is in it.
class VereinDateiTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::tempDir();
        // The club functions take no path. They find the file through the directory bound here, so
        // this must come before any call of LeseVerein or SchreibeVerein.
        test::bindeProgramm(dir->path(), 'D');
        pfad = QDir(dir->path()).filePath(QStringLiteral("m_Verein.dat"));
    }
    // G() is shared by the whole process. Without the reset, the bound directory and the record
    // buffer would carry over into the next test.
    void TearDown() override { G().zuruecksetzen(); }
    std::unique_ptr<QTemporaryDir> dir;
    QString pfad;
};

TEST_F(VereinDateiTest, FirstStartHasNoClubAndShowsTheDefaults) {
    // The file holds record 0 alone. That is a normal state, and LeseVerein answers it with an
    // empty optional; a missing file makes it throw instead.
    test::Programmverzeichnis().vereine(meldeadresse()).schreibe(dir->path());
    EXPECT_FALSE(VereinVorhanden());
    EXPECT_FALSE(LeseVerein().has_value());
    const VereinAngaben v = VereinVorgaben();
    for (const QString* t : {&v.Vereinsname, &v.Partner, &v.Strasse, &v.PLZ, &v.Ort, &v.Telefon, &v.Fax, &v.eMail})
        EXPECT_EQ(*t, QStringLiteral("???"));
    EXPECT_EQ(v.Land, QStringLiteral("Germany"));
    EXPECT_EQ(v.ID, QStringLiteral("????"));
    // The association is stored as a code, not as text, so the test maps the code back to its list
    // entry and compares that with the default entry.
    EXPECT_EQ(VerbandEintragAusCode(v.Verband), VerbandVorgabe);
}

TEST_F(VereinDateiTest, RoundTripWritesRecordOneAndLeavesRecordZero) {
    // The expected bytes are taken before anything is saved, so the later comparison covers the
    // whole of record 0, junk included.
    const QByteArray satz0 = test::satzBytes(meldeadresse());
    test::Programmverzeichnis().vereine(meldeadresse()).schreibe(dir->path());
    VereinAngaben a;
    a.Vereinsname = QStringLiteral("  SV Wörth 1911 e.V.  ");
    a.Verband = "#09";
    a.ID = QStringLiteral("1234");
    a.Partner = QStringLiteral("Jürgen Maß");
    a.Strasse = QStringLiteral("Badstraße 1");
    a.PLZ = QStringLiteral("54321");
    a.Ort = QStringLiteral("Wörth");
    a.Land = QStringLiteral("Germany");
    a.Telefon = QStringLiteral(" +49 221 1234567 ");
    a.Fax = QStringLiteral("   ");
    a.eMail = QString();
    SchreibeVerein(a);

    const QByteArray datei = readAll(pfad);
    // Two records: the untouched record 0 and the club, which the first save appends as record 1.
    // ASSERT is used because the slices below rely on this size.
    ASSERT_EQ(datei.size(), 2 * TVereinRecord::Groesse);
    EXPECT_EQ(datei.left(TVereinRecord::Groesse), satz0);
    EXPECT_TRUE(VereinVorhanden());

    // SchreibeVerein works through this buffer too. Emptying it makes sure that the values checked
    // below were read from the file and are not left over from the save.
    G().VereinSatz = {};
    const auto b = LeseVerein();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->Vereinsname, QStringLiteral("SV Wörth 1911 e.V."));
    EXPECT_EQ(b->Verband, QByteArray("#09"));
    EXPECT_EQ(b->ID, QStringLiteral("1234"));
    EXPECT_EQ(b->Partner, QStringLiteral("Jürgen Maß"));
    EXPECT_EQ(b->Strasse, QStringLiteral("Badstraße 1"));
    EXPECT_EQ(b->Ort, QStringLiteral("Wörth"));
    EXPECT_EQ(b->Telefon, QStringLiteral("+49 221 1234567"));
    EXPECT_EQ(b->Fax, QStringLiteral("???"));
    EXPECT_EQ(b->eMail, QStringLiteral("???"));
    // Stored in Windows-1252 at the field's offset.
    EXPECT_EQ(datei.mid(TVereinRecord::Groesse + 2, 19), QByteArray("\x12SV W\xF6rth 1911 e.V."));
    // LeseVerein has filled the buffer again from the file, so this also checks that the stored
    // code "#09" leads to its association text.
    EXPECT_EQ(ausCp1252(VerbandText(G().VereinSatz.Verband())), QStringLiteral("DSV - Rheinland [10]"));

    // A second save overwrites record 1; long texts are cut to the field.
    a.Vereinsname = QString(50, QLatin1Char('x'));
    // The ID field holds four characters, so "123456" comes back as "1234", just as the 50
    // characters of the name shrink to 40.
    a.ID = QStringLiteral("123456");
    SchreibeVerein(a);
    // Still two records: a save that appended each time would give three here.
    ASSERT_EQ(readAll(pfad).size(), 2 * TVereinRecord::Groesse);
    EXPECT_EQ(LeseVerein()->Vereinsname, QString(40, QLatin1Char('x')));
    EXPECT_EQ(LeseVerein()->ID, QStringLiteral("1234"));
}

TEST_F(VereinDateiTest, ForeignClubRecordIsOverwrittenInPlace) {
    auto fremd = test::tempDir(QStringLiteral("small-club"));
    // Binds the program a second time, now to a copy of the "small-club" data. From here on the
    // club functions work there and no longer in the directory from SetUp.
    test::bindeProgramm(fremd->path(), 'D');
    const QString datei = loeseAuf(QDir(fremd->path()).filePath(QStringLiteral("M_Verein.dat")));
    const QByteArray vorher = readAll(datei);
    ASSERT_EQ(vorher.size(), 2 * TVereinRecord::Groesse);
    // Reading has to come before saving, because it loads the record into the buffer that
    // SchreibeVerein then changes and writes back.
    auto a = LeseVerein();
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->Vereinsname.isEmpty());
    SchreibeVerein(*a);
    const QByteArray nachher = readAll(datei);
    EXPECT_EQ(nachher.left(TVereinRecord::Groesse), vorher.left(TVereinRecord::Groesse));
    // Bytes 0-1 come from the buffer, which holds the record read before.
    EXPECT_EQ(nachher.mid(TVereinRecord::Groesse, 2), vorher.mid(TVereinRecord::Groesse, 2));
    // Saving trims the name and cuts it to 40 characters, so the name read first gets the same
    // treatment before the comparison. A foreign file may hold it with blanks around it.
    EXPECT_EQ(LeseVerein()->Vereinsname, a->Vereinsname.trimmed().left(40));
}

TEST_F(VereinDateiTest, MissingOrEmptyFileIsReportedAndNothingIsWritten) {
    // Without the file both directions throw, so a save does not start a new file that would lack
    // record 0.
    EXPECT_THROW(LeseVerein(), IoFehler);
    EXPECT_THROW(SchreibeVerein(VereinVorgaben()), IoFehler);
    writeAll(pfad, QByteArray());
    try {
        SchreibeVerein(VereinVorgaben());
        // Reached only if the call returns normally. ADD_FAILURE does not throw, so the catch
        // block below cannot swallow it.
        ADD_FAILURE() << "an empty file was written";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("M_Verein.dat"))) << e.text().toStdString();
    }
    // The size is still zero, so the refusal comes before any byte is written; a club record must
    // not end up in the place of record 0.
    EXPECT_EQ(readAll(pfad).size(), 0);
}

// ---- field rules ----

class HinweisTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback runs for each message shown, so every test of this fixture also checks that
        // the first button is OK.
        hinweise.beimZeigen([](const test::Hinweis& h) { EXPECT_EQ(h.knoepfe[0], KnopfOK); });
    }
    // The tests set the language in the shared state, and this fixture resets only that one value.
    void TearDown() override { G().Sprache = 0; }
    test::Hinweisprotokoll hinweise;
    // A reference into the log, not a copy: clearing it empties the log itself. It must stay
    // declared after hinweise, because members are initialised in the order of their declaration.
    std::vector<test::Hinweis>& gezeigt = hinweise.gezeigt;
};

// The return value is true when the number is refused, not when it is good. Each refusal shows
// exactly one message and an accepted number shows none.
TEST_F(HinweisTest, PhoneNumberMustBeInternational) {
    struct Fall {
        const char* nummer;
        bool abgelehnt;
    };
    // Only the first character after leading blanks counts, and it must be "+". That is why "+"
    // alone and "++49" pass, while "0049 221" is refused although it means an international
    // prefix.
    const Fall faelle[] = {{"+49 221 1234567", false}, {"   +44 171 1234567", false}, {"+", false},
                           {"0221 1234567", true},     {"", true},                    {"   ", true},
                           {"0049 221", true},         {"++49", false}};
    G().Sprache = 'D';
    for (const Fall& f : faelle) {
        gezeigt.clear();
        EXPECT_EQ(TelefonInternational(QString::fromLatin1(f.nummer)), f.abgelehnt) << f.nummer;
        EXPECT_EQ(gezeigt.size(), f.abgelehnt ? 1u : 0u) << f.nummer;
    }
    // Only the first 40 characters count.
    gezeigt.clear();
    // The "+" stands at position 41, behind 40 blanks. The function sees blanks only and refuses
    // the number.
    EXPECT_TRUE(TelefonInternational(QString(40, QLatin1Char(' ')) + QStringLiteral("+49")));
}

TEST_F(HinweisTest, PhoneMessageInEachLanguage) {
    struct Fall {
        char sprache;
        const char* text;
    };
    const Fall faelle[] = {
        {'D', "Bitte geben Sie die Rufnummer\nin internationaler Schreibweise an !\n\nz.B.:    +49 221 1234567\n"
              "( +49 für Deutschland, 221 für Köln )"},
        {'E', "Please enter the phone-number\nin international way of writing !\n\ni.e.:    +44 171 1234567\n"
              "( +44 for UK, 171 for London )"},
        {'F', "Mettez le numero\nen écriture internationale !\n\np.ex.:    +33 1 1234567\n"
              "( +33 pour France, 1 pour Paris )"},
    };
    for (const Fall& f : faelle) {
        G().Sprache = f.sprache;
        gezeigt.clear();
        EXPECT_TRUE(TelefonInternational(QStringLiteral("221")));
        ASSERT_EQ(gezeigt.size(), 1u);
        EXPECT_EQ(gezeigt[0].text, QString::fromUtf8(f.text));
        // The type is 'E' in all three rounds, so it does not follow the language letter.
        EXPECT_EQ(gezeigt[0].typ, 'E');
        EXPECT_EQ(gezeigt[0].anzahl, 1);
    }
}

TEST(VereinRegeln, EMailAddresses) {
    struct Fall {
        const char* adresse;
        bool gueltig;
    };
    const Fall faelle[] = {
        {"info@sv-woerth.de", true},
        {"a.b_c-d@mail.example.org", true},
        {"  info@sv.de  ", true},
        {"???", true},
        {"", true},
        {"   ", true},
        {"info@localhost", false},   // no dot after the "@"
        {"in fo@sv.de", false},      // blank
        {"info@sv@x.de", false},     // second "@"
        {"info.sv.de", false},       // no "@"
        {"info@sv.de;x@y.de", false}, // ";" is no address character
        {"j\xc3\xbcrgen@sv.de", false}, // umlaut
        {"info.de@sv", false},       // the dot must follow the "@"
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(eMailGueltig(QString::fromUtf8(f.adresse)), f.gueltig) << f.adresse;
    // Only the first 40 characters are tested: a blank after them does not count.
    const QString lang = QStringLiteral("a@b.de") + QString(34, QLatin1Char('x'));
    // lang is 6 + 34 = 40 characters long, so the blank and the "!" fall just outside the tested
    // part.
    EXPECT_TRUE(eMailGueltig(lang + QStringLiteral(" !")));
    EXPECT_EQ(OhneAngabe(QStringLiteral("  ")), QStringLiteral("???"));
    EXPECT_EQ(OhneAngabe(QStringLiteral(" a@b.de ")), QStringLiteral("a@b.de"));
}

TEST(VereinRegeln, ClubIdOfAFederation) {
    struct Fall {
        const char* id;
        bool gueltig;
    };
    // Valid means exactly four digits other than "0000" and "9999". Those two are the values that
    // VerbandIdRegel enters itself when the ID field is disabled.
    const Fall faelle[] = {{"1234", true},  {"0001", true},  {"0000", false}, {"9999", false},
                           {"????", false}, {"123", false},  {"123 ", false}, {"12?4", false},
                           {"", false},     {"12345", false}};
    for (const Fall& f : faelle)
        EXPECT_EQ(IdGueltig(QString::fromLatin1(f.id)), f.gueltig) << f.id;
}

TEST(VereinRegeln, WhenTheClubMayBeSaved) {
    // A record that passes every rule. Each case below changes one field of it, so a refusal can
    // only come from that field.
    VereinAngaben gut;
    gut.Vereinsname = QStringLiteral("SV");
    gut.Partner = QStringLiteral("Maier");
    gut.Strasse = QStringLiteral("Weg 1");
    gut.PLZ = QStringLiteral("12345");
    gut.Ort = QStringLiteral("Ort");
    gut.Land = QStringLiteral("Germany");
    gut.Telefon = QStringLiteral("+49 1");
    gut.Fax = QStringLiteral("???");
    gut.eMail = QStringLiteral("a@b.de");
    gut.ID = QStringLiteral("1234");
    const QString nrw = QStringLiteral("DSV - Nordrhein-Westfalen");
    // The arguments after the record are whether the ID field is enabled, the chosen list entry
    // and its text.
    EXPECT_TRUE(VereinSpeicherbar(gut, true, 9, nrw));

    struct Fall {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*aendere)(VereinAngaben&);
    };
    const Fall pflicht[] = {
        {"name ???", [](VereinAngaben& a) { a.Vereinsname = QStringLiteral("???"); }},
        {"partner blank", [](VereinAngaben& a) { a.Partner = QStringLiteral("  "); }},
        {"street ?", [](VereinAngaben& a) { a.Strasse = QStringLiteral("Weg ?"); }},
        {"postcode empty", [](VereinAngaben& a) { a.PLZ.clear(); }},
        {"town ???", [](VereinAngaben& a) { a.Ort = QStringLiteral("???"); }},
        {"country ???", [](VereinAngaben& a) { a.Land = QStringLiteral("???"); }},
        {"country empty", [](VereinAngaben& a) { a.Land.clear(); }},
        {"phone ???", [](VereinAngaben& a) { a.Telefon = QStringLiteral("???"); }},
        {"e-mail ???", [](VereinAngaben& a) { a.eMail = QStringLiteral("???"); }},
        {"id digit missing", [](VereinAngaben& a) { a.ID = QStringLiteral("123 "); }},
        {"id 0000", [](VereinAngaben& a) { a.ID = QStringLiteral("0000"); }},
    };
    for (const Fall& f : pflicht) {
        // A fresh copy for each case; otherwise the first bad field would stay bad and hide
        // whether the later ones are tested.
        VereinAngaben a = gut;
        f.aendere(a);
        EXPECT_FALSE(VereinSpeicherbar(a, true, 9, nrw)) << f.name;
    }
    // The fax is not required.
    VereinAngaben ohneFax = gut;
    ohneFax.Fax = QStringLiteral("???");
    EXPECT_TRUE(VereinSpeicherbar(ohneFax, true, 9, nrw));
    // A disabled ID is not tested.
    VereinAngaben ausland = gut;
    ausland.ID = QStringLiteral("0000");
    EXPECT_TRUE(VereinSpeicherbar(ausland, false, 22, QStringLiteral("Armenien   ( ARM )")));
    // No choice, or the separator line.
    EXPECT_FALSE(VereinSpeicherbar(gut, true, -1, QString()));
    // The ID test is off here, so the separator alone must cause the refusal.
    EXPECT_FALSE(VereinSpeicherbar(ausland, false, VerbandTrenner, VerbandTrennerText()));
}

TEST(VereinRegeln, ClubIdFollowsTheAssociation) {
    struct Fall {
        int eintrag;
        const char* vorher;
        bool aktiv;
        const char* nachher;
    };
    const Fall faelle[] = {
        {0, "1234", true, "1234"},   {17, "0000", true, "????"}, {9, "9999", true, "????"},
        {-1, "0000", true, "????"},  {18, "1234", false, "9999"}, {19, "1234", false, "0000"},
        {20, "9999", false, "0000"}, {69, "????", false, "0000"},
    };
    for (const Fall& f : faelle) {
        const IdRegel r = VerbandIdRegel(f.eintrag, QString::fromLatin1(f.vorher));
        EXPECT_EQ(r.aktiv, f.aktiv) << f.eintrag;
        EXPECT_EQ(r.text, QString::fromLatin1(f.nachher)) << f.eintrag;
    }
}

TEST(VereinRegeln, NationCodeDialogClosesOnlyWithThreeLetters) {
    EXPECT_TRUE(FinaKuerzelVollstaendig(QStringLiteral("AUT")));
    EXPECT_FALSE(FinaKuerzelVollstaendig(QStringLiteral("AU")));
    // "A U" has the right length but contains a blank, so a test of the length alone would not do.
    EXPECT_FALSE(FinaKuerzelVollstaendig(QStringLiteral("A U")));
    EXPECT_FALSE(FinaKuerzelVollstaendig(QString()));
    EXPECT_TRUE(istDeutscherCode("GER"));
    EXPECT_TRUE(istDeutscherCode("DSV"));
    EXPECT_FALSE(istDeutscherCode("AUT"));
}

} // namespace
} // namespace zr
