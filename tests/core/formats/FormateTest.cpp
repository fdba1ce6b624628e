// The DSV 7/8 and Lenex writers, read back by our readers and compared with the club's records.
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/entries/Eignung.h"
#include "core/entries/Zeit.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"
#include "core/formats/Meldeliste.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

// Reads the whole file including record 0, so a position in the list equals the record number;
// callers that want only real entries skip the first one.
template <class R>
QList<R> saetze(RecordFile& f) {
    QList<R> l;
    Geoeffnet g(f, R::Groesse);
    for (qint64 i = 0; i < g->size(); ++i)
        l << g->readAt<R>(i);
    return l;
}

// The time the display form shows, in hundredths, read independently of the writers.
qint64 anzeigeHundertstel(const QByteArray& gespeichert) {
    // ZeitAnzeigeform follows the format flag in G().VeranstSatz, so that record must be loaded
    // before this is called.
    const QString t = QString::fromLatin1(ZeitAnzeigeform(gespeichert)).trimmed();
    // Hours are optional: " 1:05,30" matches without them, the first capture converts to 0 and the
    // result is 65 seconds and 30 hundredths, or 6530. A text that does not match is reported and
    // counts as 0.
    static const QRegularExpression re(QStringLiteral("^(?:(\\d+):)?(\\d+):(\\d\\d),(\\d\\d)$"));
    const auto m = re.match(t);
    EXPECT_TRUE(m.hasMatch()) << t.toStdString();
    return ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong()) * 100 +
           m.captured(4).toLongLong();
}

QString txt(const QByteArray& b) { return ausCp1252(b).trimmed(); }

struct Geschrieben {
    Exportvorbereitung vorbereitung;
    QByteArray bytes;
    GeleseneMeldeliste gelesen;
};

// Expects G() to be bound to a filled program directory. The records go through BereiteExportVor
// into a model, the writer turns the model into bytes, and the matching reader parses those bytes
// again.
Geschrieben schreibeUndLies(Exportformat f, const Wettkampfdetails& details = {}) {
    Geschrieben g;
    // The display form of the times follows the competition header, as in the program.
    G().VeranstSatz = saetze<TVeranstaltungRecord>(G().VeranstDatei).at(0);
    g.vorbereitung = BereiteExportVor(details, {f});
    g.bytes = f == Exportformat::Lenex ? SchreibeLenexMeldeliste(g.vorbereitung.modell)
                                       : SchreibeDsvMeldeliste(g.vorbereitung.modell, f == Exportformat::Dsv7 ? 7 : 8);
    // The DSV reader gets the same .DSV8 name for both versions, yet the comparison expects DSV7
    // for a version 7 file, so the version has to come from the content.
    g.gelesen = f == Exportformat::Lenex ? LeseLenexMeldeliste(g.bytes, QStringLiteral("x.lef"))
                                         : LeseDsvMeldeliste(g.bytes, QStringLiteral("x.DSV8"));
    return g;
}

const char* formatName(Exportformat f) {
    return f == Exportformat::Dsv7 ? "DSV7" : f == Exportformat::Dsv8 ? "DSV8" : "LENEX";
}

// Compares every swimmer, start, time, team and official of the file with the records.
void vergleicheMitSaetzen(const Geschrieben& g, Exportformat f) {
    Global& gl = G();
    const bool lenex = f == Exportformat::Lenex;
    const auto wk = saetze<TWkTitelRecord>(gl.WkTitelDatei);
    const auto vereine = saetze<TVereinRecord>(gl.VereinDatei);
    const TVereinRecord& club = vereine.at(1);
    const GeleseneMeldeliste& m = g.gelesen;
    EXPECT_EQ(m.format.toStdString(), formatName(f));

    EXPECT_EQ(m.verein.name, txt(club.Vereinsname()));
    const QString verband = txt(club.Verband());
    // The next check reads the digits after the #, for example "#16" giving 17. Clubs with a
    // national code such as "AUT" cannot be compared here.
    ASSERT_TRUE(verband.startsWith(QLatin1Char('#')));
    EXPECT_EQ(m.verein.lsv, verband.mid(1).toInt() + 1) << "LSV is nn + 1";
    EXPECT_EQ(m.verein.kennzahl, txt(club.ID()).remove(QRegularExpression(QStringLiteral("^0+"))));
    EXPECT_EQ(m.verein.nation, QStringLiteral("GER"));
    EXPECT_EQ(m.kontakt.name, txt(club.Partner()));
    EXPECT_EQ(m.kontakt.email, txt(club.eMail()));
    EXPECT_EQ(m.kontakt.fax, txt(club.Fax()) == u"???" ? QString() : txt(club.Fax()));
    EXPECT_EQ(m.kontakt.land, lenex ? QStringLiteral("DE") : QStringLiteral("GER"));

    // Counted over swimmers and relays together and compared at the end with the list of omissions
    // from the preparation.
    int ausgelassen = 0;
    // A generic lambda, since individual and relay records share these accessors but not a type.
    // Slots without an event have an index of 0 or less. The result holds event numbers, not
    // record indices, because that is what the readers return for a start.
    const auto erwarteteStarts = [&](const auto& r, const EignungsFelder& felder) {
        QList<std::pair<int, qint64>> s;
        for (int i = 0; i < AnzahlMeldungen; ++i) {
            const qint16 idx = r.WkIndex(i);
            if (idx <= 0)
                continue;
            // Entries the swimmer or team is not eligible for are dropped on export, so they are
            // expected to be missing and only counted.
            if (!IstMeldbar(wk.at(idx), felder)) {
                ++ausgelassen;
                continue;
            }
            s << std::pair{txt(wk.at(idx).WkNr()).toInt(), anzeigeHundertstel(r.Meldezeit(i))};
        }
        return s;
    };
    const auto gelesen = [](const QList<GelesenerStart>& starts) {
        QList<std::pair<int, qint64>> s;
        for (const GelesenerStart& st : starts)
            s << std::pair{st.wkNr, st.zeit};
        return s;
    };

    qsizetype n = 0;
    for (const auto& r : saetze<TEinzelmeldungRecord>(gl.EinzelDatei).mid(1)) {
        if (r.Familienname() == "???")
            continue;
        ASSERT_LT(n, m.personen.size());
        const GelesenePerson& p = m.personen.at(n++);
        const QString vorname = txt(r.Vorname());
        // The part before the last # is a name prefix: "von#Hans" with the surname Berg splits
        // into "von" and "Hans" and gives "von Berg, Hans". Without a # the index is -1 and mid(0)
        // takes the whole first name.
        const qsizetype raute = vorname.lastIndexOf(QLatin1Char('#'));
        const QString zusatz = raute < 0 ? QString() : vorname.left(raute).remove(QLatin1Char('#')).trimmed();
        const QString vor = vorname.mid(raute + 1).trimmed();
        const QString nach = (zusatz.isEmpty() ? QString() : zusatz + QLatin1Char(' ')) + txt(r.Familienname());
        EXPECT_EQ(p.name, nach + QStringLiteral(", ") + vor);
        EXPECT_FALSE(p.name.contains(QLatin1Char('#')));
        EXPECT_EQ(p.jahrgang, txt(r.Jahrgang()).toInt());
        EXPECT_EQ(p.geschlecht, QLatin1Char(r.Geschlecht()));
        const QString pass = txt(r.WkPassNr());
        if (lenex) {
            EXPECT_EQ(p.pass, pass);
        } else {
            // A pass number counts as a DSV id only if it is one to six digits; "123456" is kept,
            // while an empty one or "A-12345/2024" becomes 0. Lenex carries the text as it is.
            EXPECT_EQ(p.dsvId, QRegularExpression(QStringLiteral("^\\d{1,6}$")).match(pass).hasMatch() ? pass.toLongLong() : 0);
        }
        EignungsFelder felder;
        felder.jahrgang = r.Jahrgang();
        // The eligibility check takes 0 for M and 1 for W. Anything else is -1 for a person but 2
        // for a relay team further down.
        felder.geschlecht = r.Geschlecht() == 'M' ? 0 : r.Geschlecht() == 'W' ? 1 : -1;
        EXPECT_EQ(gelesen(p.starts), erwarteteStarts(r, felder)) << p.name.toStdString();
    }
    EXPECT_EQ(n, m.personen.size());

    n = 0;
    for (const auto& r : saetze<TStaffelmeldungRecord>(gl.StaffelDatei).mid(1)) {
        if (r.Altersklasse() == "????")
            continue;
        ASSERT_LT(n, m.staffeln.size());
        const GeleseneStaffel& s = m.staffeln.at(n++);
        EXPECT_EQ(s.nummer, r.StaffelNr()) << "the whole team number";
        EXPECT_EQ(s.name, txt(r.Altersklasse()));
        if (lenex) {
            // The DSV team line has no field for the gender, so there is nothing to compare in
            // that format.
            EXPECT_EQ(s.geschlecht, QLatin1Char(r.Geschlecht()));
        }
        EignungsFelder felder;
        felder.einzelmodus = false;
        felder.geschlecht = r.Geschlecht() == 'M' ? 0 : r.Geschlecht() == 'W' ? 1 : 2;
        felder.altersklasse = r.Altersklasse();
        EXPECT_EQ(gelesen(s.starts), erwarteteStarts(r, felder));
    }
    EXPECT_EQ(n, m.staffeln.size());
    EXPECT_EQ(ausgelassen, g.vorbereitung.texte(Befund::Ausgelassen).size()) << "every entry left out is listed";

    // Position i of the officials' section list is the i-th new section of the event table.
    QList<int> liste;
    // Sections 1, 1, 2, 2 give the list 1, 2; a section that is not higher than the last one adds
    // nothing.
    for (const auto& w : wk.mid(1))
        if (liste.isEmpty() || w.Abschnitt() > liste.last())
            liste << w.Abschnitt();
    const auto kari = saetze<TKampfrichterRecord>(gl.KariDatei).mid(1);
    ASSERT_EQ(m.kampfrichter.size(), kari.size());
    for (qsizetype i = 0; i < kari.size(); ++i) {
        const GelesenerKampfrichter& k = m.kampfrichter.at(i);
        const QString name = txt(kari[i].Name());
        if (lenex) {
            // "Kampfrichter 001 Weber" has no comma: the last word is the surname.
            const qsizetype b = name.lastIndexOf(QLatin1Char(' '));
            // "Lisa Lang" is expected as "Lang, Lisa"; a name that already has a comma is left
            // alone.
            const QString erwartet = name.contains(QLatin1Char(',')) ? name : name.mid(b + 1) + QStringLiteral(", ") + name.left(b);
            EXPECT_EQ(k.name, erwartet);
            EXPECT_TRUE(k.abschnitte.isEmpty());
        } else {
            EXPECT_EQ(k.name, name);
            QList<int> abschnitte;
            // Assignments count from 1, the list from 0. One beyond the number of sections would
            // run past the end of the list.
            for (int s = 1; s <= 255; ++s)
                if (kari[i].Einsatz(s))
                    abschnitte << liste.at(s - 1);
            EXPECT_EQ(k.abschnitte, abschnitte);
        }
        // Groups 1, 2 and 3 map to WKR, AUS and SCH; value() gives an empty text for any other
        // group.
        EXPECT_EQ(k.gruppe, QStringList({QStringLiteral("WKR"), QStringLiteral("AUS"), QStringLiteral("SCH")})
                                .value(kari[i].Gruppe() - 1));
    }
}

class Rundreise : public ::testing::TestWithParam<std::tuple<const char*, Exportformat>> {};

TEST_P(Rundreise, JederSchwimmerStartTeamUndKampfrichterKommtZurueck) {
    const auto [fixture, format] = GetParam();
    auto dir = tempDir(QString::fromLatin1(fixture));
    bindeProgramm(dir->path(), 'E');
    const Geschrieben g = schreibeUndLies(format);
    EXPECT_FALSE(g.vorbereitung.ungueltig()) << g.vorbereitung.texte(Befund::Ungueltig).join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(g.bytes.startsWith("\xEF\xBB\xBF"));
    if (format != Exportformat::Lenex) {
        EXPECT_TRUE(g.bytes.endsWith("DATEIENDE\r\n"));
        // Equal counts mean that no line ends in a bare line feed.
        EXPECT_EQ(g.bytes.count("\n"), g.bytes.count("\r\n"));
    }
    vergleicheMitSaetzen(g, format);
}

INSTANTIATE_TEST_SUITE_P(Fremd, Rundreise,
                         ::testing::Combine(::testing::Values("small-club", "big-club"),
                                            ::testing::Values(Exportformat::Dsv7, Exportformat::Dsv8,
                                                              Exportformat::Lenex)));

// The edge cases of one hand-made competition, in all three formats.
class Kanten : public ::testing::TestWithParam<Exportformat> {
protected:
    void SetUp() override { m_dir = tempDir(); }
    // The directory must be written before it is bound and read. Every case that passes through
    // here is also compared with its records in full, so the tests themselves check only what is
    // special to them.
    Geschrieben schreibe(const QJsonObject& fall, const Wettkampfdetails& details = {}) {
        baueProgrammverzeichnis(m_dir->path(), fall);
        bindeProgramm(m_dir->path(), 'E');
        Geschrieben g = schreibeUndLies(GetParam(), details);
        vergleicheMitSaetzen(g, GetParam());
        return g;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

TEST_P(Kanten, LangeZeitenBehaltenIhreStunden) {
    QJsonObject fall = basisfall();
    setze(fall, "veranstaltung", "mitStunden", true);
    // The first character stands for the hours, which are its code less 64: E is 5, @ is 0, A is 1
    // and c is 35. This needs "mitStunden", as the short format would take the text as it is.
    setze(fall, "schwimmer", 0, "starts", QJsonArray{QJsonArray{2, QStringLiteral("E1530,00")}, QJsonArray{4, QStringLiteral("@0000,00")}});
    setze(fall, "schwimmer", 1, "starts", QJsonArray{QJsonArray{1, QStringLiteral("A0530,07")}});
    setze(fall, "staffeln", 0, "starts", QJsonArray{QJsonArray{3, QStringLiteral("c5959,99")}});
    const Geschrieben g = schreibe(fall);
    const auto& p = g.gelesen.personen;
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].starts.at(0).zeit, ((5 * 60 + 15) * 60 + 30) * 100);
    EXPECT_EQ(p[0].starts.at(1).zeit, 0);
    EXPECT_EQ(p[1].starts.at(0).zeit, ((1 * 60 + 5) * 60 + 30) * 100 + 7);
    EXPECT_EQ(g.gelesen.staffeln.at(0).starts.at(0).zeit, ((35 * 60 + 59) * 60 + 59) * 100 + 99);
    const QByteArray zeile = GetParam() == Exportformat::Lenex ? QByteArray("entrytime=\"05:15:30.00\"")
                                                               : QByteArray("STARTPN:1;2;05:15:30,00;");
    EXPECT_TRUE(g.bytes.contains(zeile)) << g.bytes.toStdString();
}

TEST_P(Kanten, MinutenUeber59GehenInDieStunden) {
    QJsonObject fall = basisfall();
    setze(fall, "schwimmer", 0, "starts", QJsonArray{QJsonArray{2, QStringLiteral("99:59,99")}});
    const Geschrieben g = schreibe(fall);
    // 99:59,99 is 5999 seconds and 99 hundredths. The files write it with hours as 01:39:59, while
    // the record keeps its 99 minutes.
    EXPECT_EQ(g.gelesen.personen.at(0).starts.at(0).zeit, ((1 * 60 + 39) * 60 + 59) * 100 + 99);
    EXPECT_TRUE(g.bytes.contains(GetParam() == Exportformat::Lenex ? "01:39:59.99" : "01:39:59,99"));
}

TEST_P(Kanten, AuswahlteamUndAuslaendischerVerein) {
    struct Fall {
        const char* verband;
        const char* id;
        const char* land;
        int kennzahl, lsv;
        const char* nation;
        const char* dsvZeile;
        const char* lenexClub;
    };
    // The LSV number is the two digits plus one, so "#00" gives 1 and "#98" gives 99, which Lenex
    // also marks as REGIONALTEAM. A national code gives 0, and Lenex then has neither code nor
    // region. DSV drops the leading zeros of "0042", Lenex keeps them.
    const Fall faelle[] = {
        {"#98", "9999", "Germany", 9999, 99, "GER", "VEREIN:SV Blau-Weiß Köln e.V.;9999;99;GER;",
         "code=\"9999\" nation=\"GER\" region=\"99\" type=\"REGIONALTEAM\""},
        {"AUT", "0000", "Austria", 0, 0, "AUT", "VEREIN:SV Blau-Weiß Köln e.V.;0;0;AUT;", "<CLUB name=\"SV Blau-Weiß Köln e.V.\" nation=\"AUT\">"},
        {"#00", "0042", "Germany", 42, 1, "GER", "VEREIN:SV Blau-Weiß Köln e.V.;42;1;GER;",
         "code=\"0042\" nation=\"GER\" region=\"1\""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.verband);
        QJsonObject fall = basisfall();
        setze(fall, "verein", "verband", QString::fromLatin1(f.verband));
        setze(fall, "verein", "id", QString::fromLatin1(f.id));
        setze(fall, "verein", "land", QString::fromLatin1(f.land));
        // Built directly instead of through schreibe(), whose comparison insists on a #. Each
        // round overwrites the same directory and binds it again.
        baueProgrammverzeichnis(m_dir->path(), fall);
        bindeProgramm(m_dir->path(), 'E');
        const Geschrieben g = schreibeUndLies(GetParam());
        EXPECT_EQ(g.gelesen.verein.lsv, f.lsv);
        EXPECT_EQ(g.gelesen.verein.nation, QString::fromLatin1(f.nation));
        if (GetParam() == Exportformat::Lenex) {
            EXPECT_TRUE(g.bytes.contains(f.lenexClub)) << g.bytes.toStdString();
        } else {
            EXPECT_EQ(g.gelesen.verein.kennzahl.toInt(), f.kennzahl);
            EXPECT_TRUE(g.bytes.contains(f.dsvZeile)) << g.bytes.toStdString();
        }
    }
}

TEST_P(Kanten, NamenszusatzStaffelklassenUndKampfrichterOhneAbschnitt) {
    QJsonObject fall = basisfall();
    fall.insert(QStringLiteral("staffeln"),
                QJsonArray{QJsonObject{{QStringLiteral("nr"), 12}, {QStringLiteral("klasse"), QStringLiteral("offen")},
                                       {QStringLiteral("geschlecht"), QStringLiteral("X")},
                                       {QStringLiteral("starts"), QJsonArray{QJsonArray{3, QStringLiteral(" 4:20,00")}}}},
                           QJsonObject{{QStringLiteral("nr"), 1}, {QStringLiteral("klasse"), QStringLiteral("2008-2010")},
                                       {QStringLiteral("geschlecht"), QStringLiteral("X")},
                                       {QStringLiteral("starts"), QJsonArray{QJsonArray{3, QStringLiteral(" 5:00,00")}}}},
                           QJsonObject{{QStringLiteral("nr"), 2}, {QStringLiteral("klasse"), QStringLiteral("Masters 160+")},
                                       {QStringLiteral("geschlecht"), QStringLiteral("X")},
                                       {QStringLiteral("starts"), QJsonArray{QJsonArray{3, QStringLiteral(" 6:00,00")}}}}});
    fall.insert(QStringLiteral("kampfrichter"),
                QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Schmidt, Peter")}, {QStringLiteral("gruppe"), 1},
                                       {QStringLiteral("abschnitte"), QJsonArray{1, 2}}},
                           QJsonObject{{QStringLiteral("name"), QStringLiteral("Lisa Lang")}, {QStringLiteral("gruppe"), 3},
                                       {QStringLiteral("abschnitte"), QJsonArray{}}}});
    const Geschrieben g = schreibe(fall);
    const GeleseneMeldeliste& m = g.gelesen;
    ASSERT_EQ(m.staffeln.size(), 3);
    if (GetParam() == Exportformat::Lenex) {
        EXPECT_TRUE(g.bytes.contains("lastname=\"Berg\" firstname=\"Hans\" nameprefix=\"von\"")) << g.bytes.toStdString();
        // "4x100 m Lagen" splits into four legs of 100 m; a title without a count, as for event 4,
        // gives a relay count of 1.
        EXPECT_TRUE(g.bytes.contains("<SWIMSTYLE distance=\"100\" relaycount=\"4\" stroke=\"MEDLEY\"/>"));
        EXPECT_TRUE(g.bytes.contains("<SWIMSTYLE distance=\"25\" relaycount=\"1\" stroke=\"FREE\" technique=\"KICK\"/>"));
        // Case matters in the stored gender: capital X in event 4 becomes A, small x in event 3
        // becomes X. DSV writes X for both.
        EXPECT_TRUE(g.bytes.contains("eventid=\"4\" number=\"4\" gender=\"A\""));
        EXPECT_TRUE(g.bytes.contains("eventid=\"3\" number=\"3\" gender=\"X\""));
        EXPECT_EQ(m.staffeln[1].agemin, 15); // the meet's year 2025 less 2010
        EXPECT_EQ(m.staffeln[1].agemax, 17);
        EXPECT_EQ(m.staffeln[2].agetotalmin, 160);
        EXPECT_EQ(m.staffeln[2].agetotalmax, -1);
        // Money is written in cents, 12.5 as 1250.
        EXPECT_TRUE(g.bytes.contains("<FEE type=\"CLUB\" currency=\"EUR\" value=\"1250\"/>"));
        EXPECT_TRUE(g.bytes.contains("lastname=\"Lang\" firstname=\"Lisa\" grade=\"SCH\""));
    } else {
        // Berg is person 2, and the teams below continue the same numbering with 3, 4 and 5. The 0
        // before it stands for the missing pass number.
        EXPECT_TRUE(g.bytes.contains("PNMELDUNG:von Berg, Hans;0;2;M;2008;;;;;;\r\n")) << g.bytes.toStdString();
        EXPECT_TRUE(g.bytes.contains("WETTKAMPF:3;E;2;4;100;L;GL;X;;;\r\n"));
        EXPECT_TRUE(g.bytes.contains("WETTKAMPF:4;E;2;1;25;F;BE;X;;;\r\n"));
        EXPECT_TRUE(g.bytes.contains("STMELDUNG:12;3;AK;0;;offen;\r\n"));
        // A range of years is written as JG with both limits, the Masters class as AK with "160+",
        // and "offen" as AK with 0.
        EXPECT_TRUE(g.bytes.contains("STMELDUNG:1;4;JG;2008;2010;2008-2010;\r\n"));
        EXPECT_TRUE(g.bytes.contains("STMELDUNG:2;5;AK;160+;;Masters 160+;\r\n"));
        EXPECT_TRUE(g.bytes.contains("ANSPRECHPARTNER:Erika Mustermann;Badstraße 12;50667;Köln;GER;0221 2;;verein@example.org;\r\n"));
        ASSERT_EQ(m.kampfrichter.size(), 2);
        EXPECT_EQ(m.kampfrichter[0].abschnitte, (QList<int>{1, 2}));
        EXPECT_TRUE(m.kampfrichter[1].abschnitte.isEmpty());
        // DSV8 has one more field at the end of this line. Including the start of the next line
        // proves that no section line follows for an official without sections.
        const QByteArray karimeldung = GetParam() == Exportformat::Dsv8 ? "KARIMELDUNG:2;Lisa Lang;SCH;;\r\nPNMELDUNG"
                                                                        : "KARIMELDUNG:2;Lisa Lang;SCH;\r\nPNMELDUNG";
        EXPECT_TRUE(g.bytes.contains(karimeldung));
    }
}

TEST_P(Kanten, PassnummerOhneDsvIdUndAbschnittszeitenAusDenDetails) {
    QJsonObject fall = basisfall();
    setze(fall, "schwimmer", 0, "pass", QStringLiteral("A-12345/2024"));
    Wettkampfdetails d;
    d.ort = QStringLiteral("Düsseldorf");
    d.bahnlaenge = QStringLiteral("50");
    d.zeitmessung = QStringLiteral("AUTOMATISCH");
    d.lastschrift = true;
    // Only section 2 gets a time, so section 1 shows what each format does without one: Lenex
    // reads back no time, DSV reads back 00:00.
    d.abschnitte << AbschnittDetails{2, QTime(14, 30), {}, {}};
    const Geschrieben g = schreibe(fall, d);
    EXPECT_EQ(g.gelesen.ort, QStringLiteral("Düsseldorf"));
    ASSERT_EQ(g.gelesen.abschnitte.size(), 2);
    EXPECT_EQ(g.gelesen.abschnitte[1].anfangszeit, QTime(14, 30));
    if (GetParam() == Exportformat::Lenex) {
        EXPECT_EQ(g.gelesen.personen.at(0).pass, QStringLiteral("A-12345/2024"));
        // A length of 50 becomes the course code LCM in Lenex, while DSV keeps the number.
        EXPECT_EQ(g.gelesen.bahnlaenge, QStringLiteral("LCM"));
        EXPECT_TRUE(g.gelesen.abschnitte[0].anfangszeit.isNull());
    } else {
        EXPECT_EQ(g.gelesen.personen.at(0).dsvId, 0);
        EXPECT_EQ(g.gelesen.bahnlaenge, QStringLiteral("50"));
        EXPECT_EQ(g.gelesen.zeitmessung, QStringLiteral("AUTOMATISCH"));
        EXPECT_EQ(g.gelesen.abschnitte[0].anfangszeit, QTime(0, 0));
        // Direct debit comes back from DSV8 only; the version 7 file yields an empty text.
        EXPECT_EQ(g.gelesen.verein.lastschrift, GetParam() == Exportformat::Dsv8 ? QStringLiteral("J") : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Formate, Kanten,
                         ::testing::Values(Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex));

TEST(Dateiname, DatumDesLetztenAbschnittsOrtUndVereinGekuerzt) {
    Exportmodell m;
    // The second section carries the earlier date, so the file name must use the latest date and
    // not that of the last element.
    m.abschnitte << ExAbschnitt{1, QDate(2025, 10, 5), {}} << ExAbschnitt{2, QDate(2025, 10, 4), {}};
    m.ort = QStringLiteral("Düsseldorf-Benrath");
    m.verein.name = QStringLiteral("SV Blau-Weiß Köln e.V. 1920");
    // Umlauts and ß are spelled out, hyphens and blanks dropped, and then the place is cut to 8
    // characters: Duesseldorf becomes Duesseld. The club part ends after 16.
    EXPECT_EQ(DsvDateiname(m, 8), QStringLiteral("2025-10-05-Duesseld-SVBlauWeissKoeln-Me.DSV8"));
    EXPECT_EQ(DsvDateiname(m, 7), QStringLiteral("2025-10-05-Duesseld-SVBlauWeissKoeln-Me.DSV7"));
    EXPECT_EQ(LenexDateiname(m), QStringLiteral("2025-10-05-Duesseld-SVBlauWeissKoeln-Me.lef"));
    // É becomes a plain E, and the slash, which would split a path, disappears.
    m.ort = QStringLiteral("Saint-Étienne");
    m.verein.name = QStringLiteral("Club/Nautique");
    EXPECT_EQ(DsvDateiname(m, 8), QStringLiteral("2025-10-05-SaintEti-ClubNautique-Me.DSV8"));
}

} // namespace
