// The changes since the last submission: a table of before/after pairs, then the whole way from
// a recorded sending over changed data files to the dialog's lines and the tool's output.
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "../cli/CliTestSupport.h"
#include "support/TestSupport.h"
#include "core/check/Aenderungen.h"
#include "core/check/Einreichung.h"
#include "core/main/Global.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"
#include "core/main/RecordFile.h"
#include "core/records/MeldungRecords.h"
#include "core/transfer/Packen.h"
#include "core/transfer/Transfer.h"

#include <QJsonArray>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>

using namespace zr;
using namespace zr::test;

namespace {

// Checks how two states of a club's entries become a list of changes, first on states built in
// memory, then on program directories. The table hands basis() and an altered copy to
// VergleicheStaende and compares the texts of AenderungsText with the expected lines, order
// included. The fixture writes a case's data files, runs a transfer and records its archive in
// Einreichungen.log; only then do AenderungenSeitEinreichung and the tool's changes command have a
// state to compare with. The last test does the same with a DSV 8 or Lenex file. The tests share
// the global G(), so language and directory are set before each comparison.
const QString kCases = QStringLiteral(ZR_TRANSFER_CASES);

// Times are hundredths of a second: 6530 is 65.30 seconds, shown as 1:05,30. The third field, roh,
// stays empty here; it matters where a time cannot be read, as in the row SchwimmerNeu.
StandStart start(const char* wk, qint64 h) { return StandStart{QString::fromLatin1(wk), h, {}}; }

// The table below reaches into these lists by index and repeats their values in its expected
// texts, so a change here must be carried over there. For example, schwimmer[1] is Meier, Hans
// with 75000 hundredths, which appears as 12:30,00.
Meldestand basis() {
    Meldestand m;
    m.verein = QStringLiteral("SV Blau");
    m.kampfrichter = {{QStringLiteral("Schmidt, Peter"), 1, {1, 2}}, {QStringLiteral("Meier"), 2, {1}}};
    // Anna has two starts in event 2, one with time 0 and one with 7000, so the comparison has to
    // cope with the same event number twice under one swimmer.
    m.schwimmer = {{QStringLiteral("Muster"), QStringLiteral("Anna"), QStringLiteral("1"), QStringLiteral("W"),
                    QStringLiteral("1990"), {start("1", 6530), start("2", 0), start("2", 7000)}},
                   {QStringLiteral("Meier"), QStringLiteral("Hans"), QStringLiteral("2"), QStringLiteral("M"),
                    QStringLiteral("1989"), {start("3", 75000)}}};
    m.staffeln = {{QStringLiteral("1"), QStringLiteral("Offen"), QStringLiteral("X"), {start("4", 13000)}}};
    return m;
}

// aendere edits a copy of basis() in place, and erwartet holds the complete list of lines. A row
// with an empty list demands that nothing is reported.
struct Paar {
    const char* name;
    std::function<void(Meldestand&)> aendere; // turns the state of the submission into today's
    QStringList erwartet;
};

class Aenderungsliste : public ::testing::TestWithParam<Paar> {};

// vorher and jetzt come from separate basis() calls, so an edit cannot reach the state it is
// compared with. The order of the arguments gives the direction: what stands only in jetzt is
// added, what stands only in vorher is removed. Whole lists are compared, so a surplus line or
// another order fails as well.
TEST_P(Aenderungsliste, NenntGenauDieAenderungen) {
    G().Sprache = 'E';
    const Meldestand vorher = basis();
    Meldestand jetzt = basis();
    GetParam().aendere(jetzt);
    QStringList texte;
    for (const Aenderung& a : VergleicheStaende(vorher, jetzt))
        texte << AenderungsText(a);
    EXPECT_EQ(texte, GetParam().erwartet);
}

// The rows show what counts as the same thing. The year is part of a swimmer's identity, so
// correcting 1989 to 1988 gives one added and one removed entry, while a new time in the same
// event gives a single changed line. Swimmers get no line of their own, just their entries:
// removing Anna gives three lines, two of them for event 2. A relay team has its own line ahead of
// its entries. The names at the end become test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Aenderungsliste,
    ::testing::Values(
        Paar{"Unveraendert", [](Meldestand&) {}, {}},
        Paar{"ReihenfolgeZaehltNicht",
             [](Meldestand& m) {
                 // Pairing by position would now report Anna's entries as removed and added again;
                 // the empty expected list rules that out.
                 std::swap(m.schwimmer[0], m.schwimmer[1]);
                 std::swap(m.kampfrichter[0], m.kampfrichter[1]);
             },
             {}},
        Paar{"StartNeu", [](Meldestand& m) { m.schwimmer[0].starts << start("5", 7000); },
             {QStringLiteral("entry added: Muster, Anna (1990, W), event 5, 1:10,00")}},
        Paar{"StartWeg", [](Meldestand& m) { m.schwimmer[1].starts.clear(); },
             {QStringLiteral("entry removed: Meier, Hans (1989, M), event 3")}},
        Paar{"ZweiterStartImSelbenWettkampfWeg", [](Meldestand& m) { m.schwimmer[0].starts.removeLast(); },
             {QStringLiteral("entry removed: Muster, Anna (1990, W), event 2")}},
        Paar{"ZeitGeaendert", [](Meldestand& m) { m.schwimmer[0].starts[0].hundertstel = 6430; },
             {QStringLiteral("time changed: Muster, Anna (1990, W), event 1: 1:04,30 instead of 1:05,30")}},
        Paar{"ZeitUndStartZugleich",
             [](Meldestand& m) {
                 // 390000 hundredths are 3900 seconds, so the text gains an hour field:
                 // 1:05:00,00.
                 m.schwimmer[1].starts[0].hundertstel = 390000;
                 m.staffeln[0].starts << start("6", 12000);
             },
             {QStringLiteral("time changed: Meier, Hans (1989, M), event 3: 1:05:00,00 instead of 12:30,00"),
              QStringLiteral("entry added: relay team 1 \"Offen\" (X), event 6, 2:00,00")}},
        Paar{"SchwimmerNeu",
             [](Meldestand& m) {
                 m.schwimmer << StandSchwimmer{QStringLiteral("Neu"), QStringLiteral("Nina"), QString(), QStringLiteral("W"),
                                               QStringLiteral("2001"), {start("1", 6000), start("7", -1)}};
                 // -1 stands for a time that could not be read. The line then shows roh, here "?",
                 // where a readable time such as 6000 is printed as 1:00,00.
                 m.schwimmer.last().starts.last().roh = QStringLiteral("?");
             },
             {QStringLiteral("entry added: Neu, Nina (2001, W), event 1, 1:00,00"),
              QStringLiteral("entry added: Neu, Nina (2001, W), event 7, ?")}},
        Paar{"SchwimmerWeg", [](Meldestand& m) { m.schwimmer.removeFirst(); },
             {QStringLiteral("entry removed: Muster, Anna (1990, W), event 1"),
              QStringLiteral("entry removed: Muster, Anna (1990, W), event 2"),
              QStringLiteral("entry removed: Muster, Anna (1990, W), event 2")}},
        Paar{"JahrgangBerichtigt", [](Meldestand& m) { m.schwimmer[1].jahrgang = QStringLiteral("1988"); },
             {QStringLiteral("entry added: Meier, Hans (1988, M), event 3, 12:30,00"),
              QStringLiteral("entry removed: Meier, Hans (1989, M), event 3")}},
        Paar{"StaffelNeu",
             [](Meldestand& m) {
                 // Class, gender and event 4 are the same as for team 1, so the number alone tells
                 // the two apart. 13500 hundredths are 135 seconds, printed as 2:15,00.
                 m.staffeln << StandStaffel{QStringLiteral("2"), QStringLiteral("Offen"), QStringLiteral("X"),
                                            {start("4", 13500)}};
             },
             {QStringLiteral("team added: relay team 2 \"Offen\" (X)"),
              QStringLiteral("entry added: relay team 2 \"Offen\" (X), event 4, 2:15,00")}},
        Paar{"StaffelWeg", [](Meldestand& m) { m.staffeln.clear(); },
             {QStringLiteral("team removed: relay team 1 \"Offen\" (X)"),
              QStringLiteral("entry removed: relay team 1 \"Offen\" (X), event 4")}},
        Paar{"KampfrichterNeuUndWeg",
             [](Meldestand& m) {
                 // The removal happens first here, yet the added official is expected first: the
                 // order of the lines does not follow the order of the edits.
                 m.kampfrichter.removeFirst();
                 m.kampfrichter << StandKampfrichter{QStringLiteral("Neumann"), 1, {2}};
             },
             {QStringLiteral("official added: Neumann"), QStringLiteral("official removed: Schmidt, Peter")}},
        Paar{"AbschnitteGeaendert",
             [](Meldestand& m) {
                 m.kampfrichter[0].abschnitte = {2};
                 // An official without sections is still an official, so this gives a change of
                 // sections with the word none and no removal.
                 m.kampfrichter[1].abschnitte.clear();
             },
             {QStringLiteral("official Schmidt, Peter: sections 2 instead of 1, 2"),
              QStringLiteral("official Meier: sections none instead of 1")}}),
    [](const auto& i) { return std::string(i.param.name); });

// The change is filled in by hand, so the wording is tested apart from the comparison. The old
// time stands before the new one in the initialiser, but the sentence names the new one first:
// 1:04,30 instead of 1:05,30.
TEST(Aenderungsliste, DreiSprachen) {
    const Aenderung a{Aenderung::ZeitGeaendert, QStringLiteral("Muster, Anna (1990, W)"), QStringLiteral("1"),
                      QStringLiteral("1:05,30"), QStringLiteral("1:04,30")};
    const struct {
        char sprache;
        const char* text;
    } faelle[] = {{'D', "Zeit geändert: Muster, Anna (1990, W), Wettkampf 1: 1:04,30 statt 1:05,30"},
                  {'E', "time changed: Muster, Anna (1990, W), event 1: 1:04,30 instead of 1:05,30"},
                  {'F', "temps modifié : Muster, Anna (1990, W), épreuve 1 : 1:04,30 au lieu de 1:05,30"}};
    for (const auto& f : faelle) {
        G().Sprache = f.sprache;
        // The table's texts hold umlauts and accents in UTF-8; read as Latin-1, each such letter
        // would turn into two characters.
        EXPECT_EQ(AenderungsText(a), QString::fromUtf8(f.text));
    }
}

// A program directory of the case voll-9999, its transfer and a recorded sending at 13.05.2026 18:05.
class SeitDerEinreichung : public ::testing::Test {
protected:
    // The order is fixed: the data files must exist before BereiteLaufVor, the transfer makes the
    // archive, and EinreichungFuer reads from the archive the state that is kept. The log lies at
    // the top of the program directory, under the name the later calls look for.
    void SetUp() override {
        fall = leseFall(kCases + QStringLiteral("/voll-9999/case.json"));
        baue(fall);
        TLaufDaten lauf;
        BereiteLaufVor(lauf);
        const QString archiv = FuehreTransferDurch(lauf, {}, {}).archiv;
        log = tmp->path() + QStringLiteral("/Einreichungen.log");
        // A fixed time in UTC lets the heading be compared word for word as 13.05.2026 18:05.
        HaengeEinreichungAn(log, EinreichungFuer(archiv, {QStringLiteral("a@b.c")}, {QStringLiteral("250 ok")},
                                                 QDateTime(QDate(2026, 5, 13), QTime(18, 5), QTimeZone::utc())));
    }
    // A test may call this again with changed data: the files in the same directory are written
    // anew, while the log of the first run stays, which gives a before and an after. It also binds
    // the directory and sets German.
    void baue(const QJsonObject& f) {
        baueProgrammverzeichnis(tmp->path(), f);
        bindeProgramm(tmp->path(), 'D');
    }
    std::unique_ptr<QTemporaryDir> tmp = tempDir();
    QJsonObject fall;
    QString log;
};

TEST_F(SeitDerEinreichung, OhneAenderungSagtEsDasUndOhneProtokollNichts) {
    std::optional<SeitEinreichung> s = AenderungenSeitEinreichung();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->zeilen(), (QStringList{QStringLiteral("seit Ihrer Meldung vom 13.05.2026 18:05"),
                                        QStringLiteral("keine Änderungen")}));
    // Without a log the function returns an empty optional, which is not the same as a list saying
    // that there are no changes. The tool treats this as no failure: code 0, nothing on standard
    // output and a hint on the error output.
    QFile::remove(log);
    EXPECT_FALSE(AenderungenSeitEinreichung());
    // No --language is passed, and the hint is expected in English although the fixture bound
    // German.
    const Lauf l = test::cli({QStringLiteral("changes"), tmp->path()});
    EXPECT_EQ(l.rc, 0);
    EXPECT_EQ(l.out, QString());
    EXPECT_TRUE(l.err.startsWith(QStringLiteral("no submission recorded"))) << l.err.toStdString();
}

TEST_F(SeitDerEinreichung, GeaenderteDatenDateienErgebenDieListe) {
    // Today: Anna's first time is faster, the official Meier is gone, a new team of 2 in "Offen".
    QJsonArray schwimmer = fall.value(QStringLiteral("schwimmer")).toArray();
    // Qt's JSON arrays and objects are values, so each changed copy has to be put back into its
    // parent, up to fall, before baue can see it.
    QJsonObject anna = schwimmer.at(0).toObject();
    // Both starts are replaced at once. Event 1 goes from 1:05,30 to 1:04,90; event 2 keeps
    // 0:00,00 and must give no line.
    anna.insert(QStringLiteral("starts"), QJsonArray{QJsonArray{1, QStringLiteral(" 1:04,90")}, QJsonArray{2, QStringLiteral(" 0:00,00")}});
    schwimmer.replace(0, anna);
    fall.insert(QStringLiteral("schwimmer"), schwimmer);
    QJsonArray kari = fall.value(QStringLiteral("kampfrichter")).toArray();
    kari.removeLast();
    fall.insert(QStringLiteral("kampfrichter"), kari);
    QJsonArray staffeln = fall.value(QStringLiteral("staffeln")).toArray();
    // The gender W does not show in the expected lines, unlike the (X) in the table above: the
    // comparison runs in the form of the format 5 file, which carries no gender for relay teams.
    staffeln.append(QJsonObject{{QStringLiteral("nr"), 3},
                                {QStringLiteral("klasse"), QStringLiteral("Offen")},
                                {QStringLiteral("geschlecht"), QStringLiteral("W")},
                                {QStringLiteral("starts"), QJsonArray{QJsonArray{3, QStringLiteral(" 2:01,00")}}}});
    fall.insert(QStringLiteral("staffeln"), staffeln);
    baue(fall);

    // The heading comes first, then the changes of swimmers, relay teams and officials.
    const QStringList erwartet{QStringLiteral("seit Ihrer Meldung vom 13.05.2026 18:05"),
                               QStringLiteral("Zeit geändert: Muster, Anna (1990, W), Wettkampf 1: 1:04,90 statt 1:05,30"),
                               QStringLiteral("Staffel neu: Staffel 3 \"Offen\""),
                               QStringLiteral("Meldung neu: Staffel 3 \"Offen\", Wettkampf 3, 2:01,00"),
                               QStringLiteral("Kampfrichter entfernt: Meier")};
    const std::optional<SeitEinreichung> s = AenderungenSeitEinreichung();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->zeilen(), erwartet);

    const Lauf l = test::cli({QStringLiteral("changes"), tmp->path(), QStringLiteral("--language"), QStringLiteral("D")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, erwartet.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(SeitDerEinreichung, ProtokollZeigtJedeEinreichungUndSchaeden) {
    // Adds the start of a second record with neither its end nor a line feed, as a broken-off
    // write would leave it.
    test::writeAll(log, test::readAll(log) + "{\"zeit\":");
    const Lauf l = test::cli({QStringLiteral("log"), tmp->path()});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.out.startsWith(QStringLiteral("13.05.2026 18:05  030302-HallenbadSued-Me-AuswahlBezirkOberbayern.Zip\n")))
        << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("  recipients: a@b.c\n")));
    EXPECT_TRUE(l.out.contains(QStringLiteral("  answer:     250 ok\n")));
    EXPECT_TRUE(l.out.contains(QStringLiteral("  entries:    3 swimmers, 4 relay teams, 9 starts, 4 officials\n")))
        << l.out.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("line 2: no complete record, passed over"))) << l.err.toStdString();
}

// A submission whose archive held only a file of the new formats: today's records are compared
// in that file's form.
TEST(SeitDerEinreichungNeuerFormate, AenderungenInDerFormDerDatei) {
    for (Exportformat f : {Exportformat::Dsv8, Exportformat::Lenex}) {
        SCOPED_TRACE(formatKennung(f).toStdString());
        auto tmp = tempDir();
        baueProgrammverzeichnis(tmp->path(), basisfall());
        bindeProgramm(tmp->path(), 'E');
        // The model is made from the program that is bound, so building and binding the directory
        // must come before this.
        const Exportmodell m = BereiteExportVor({}, {f}).modell;
        const bool lenex = f == Exportformat::Lenex;
        const QString datei = tmp->path() + (lenex ? QStringLiteral("/x.lef") : QStringLiteral("/x.DSV8"));
        writeAll(datei, lenex ? SchreibeLenexMeldeliste(m) : SchreibeDsvMeldeliste(m, 8));
        const QString archiv = tmp->path() + QStringLiteral("/x.Zip");
        // The archive gets just this one file, so the state can come from nowhere else. quelle
        // then names the form that was read.
        Packe(archiv, {datei});
        const Einreichung e = EinreichungFuer(archiv, {}, {}, QDateTime(QDate(2026, 5, 13), QTime(18, 5), QTimeZone::utc()));
        EXPECT_EQ(e.quelle, lenex ? QStringLiteral("LENEX") : QStringLiteral("DSV8"));
        EXPECT_EQ(e.stand.schwimmer.size(), 2);
        HaengeEinreichungAn(tmp->path() + QStringLiteral("/Einreichungen.log"), e);

        std::optional<SeitEinreichung> s = AenderungenSeitEinreichung();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->zeilen(), (QStringList{QStringLiteral("since your submission of 13.05.2026 18:05"),
                                            QStringLiteral("no changes")}));
        {
            // The block ends the life of d before the records are read again below. The record is
            // read, changed in its first time and written back whole, so its other fields keep
            // their values.
            Geoeffnet d(G().EinzelDatei, TEinzelmeldungRecord::Groesse);
            TEinzelmeldungRecord r = d->readAt<TEinzelmeldungRecord>(2);
            r.setMeldezeit(0, " 0:58,00");
            d->writeAt(2, r);
        }
        s = AenderungenSeitEinreichung();
        ASSERT_TRUE(s);
        // mid(1) skips the heading. One changed time must give exactly one line; anything the
        // file's form cannot hold may not show up as a change.
        EXPECT_EQ(s->zeilen().mid(1),
                  QStringList{QStringLiteral("time changed: von Berg, Hans (2008, M), event 1: 0:58,00 instead of 0:59,99")});
    }
}

} // namespace
