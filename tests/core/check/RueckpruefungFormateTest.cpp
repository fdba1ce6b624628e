// The read-back of the DSV 7/8 and Lenex entries files, written by our writers and then damaged.
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/check/RueckpruefungFormate.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zr;
using namespace zr::test;

namespace {

// Checks that PruefeMeldeliste accepts entry files as written and names the difference once file,
// model and records disagree. schreibe builds and binds the base case's directory, prepares the
// export model and writes it as DSV 7, DSV 8 or Lenex. The table then exchanges bytes in the file
// and looks for the expected messages; the last test changes the model before writing, so that
// only the records differ. Datei holds the temporary directory together with the path, because
// file and records are needed for as long as the check runs.
struct Datei {
    std::unique_ptr<QTemporaryDir> tmp = tempDir();
    Exportmodell modell;
    QString pfad;
};

// The base case's program directory and its file of format `f` as our writer writes it;
// `aendere` may change the model before it is written.
Datei schreibe(Exportformat f, const std::function<void(Exportmodell&)>& aendere = {}) {
    Datei d;
    baueProgrammverzeichnis(d.tmp->path(), basisfall());
    bindeProgramm(d.tmp->path(), 'E');
    d.modell = BereiteExportVor({}, {f}).modell;
    // The change is made to a copy, so d.modell keeps what the records say while the file is
    // written.
    Exportmodell geschrieben = d.modell;
    // Calling an empty std::function would throw std::bad_function_call.
    if (aendere)
        aendere(geschrieben);
    const bool lenex = f == Exportformat::Lenex;
    d.pfad = d.tmp->path() + (lenex ? QStringLiteral("/x.lef") : f == Exportformat::Dsv7 ? QStringLiteral("/x.DSV7")
                                                                                         : QStringLiteral("/x.DSV8"));
    writeAll(d.pfad, lenex ? SchreibeLenexMeldeliste(geschrieben)
                           : SchreibeDsvMeldeliste(geschrieben, f == Exportformat::Dsv7 ? 7 : 8));
    if (aendere)
        d.modell = geschrieben; // the file agrees with what was written, not with the records
    return d;
}

TEST(RueckpruefungFormate, UnbeschaedigteDateienStimmen) {
    for (Exportformat f : {Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex}) {
        SCOPED_TRACE(formatKennung(f).toStdString());
        const Datei d = schreibe(f);
        // With an empty model the check could pass without having compared a single swimmer.
        ASSERT_FALSE(d.modell.personen.isEmpty());
        EXPECT_EQ(fehlerText([&] { PruefeMeldeliste(d.pfad, d.modell); }).toStdString(), "");
    }
}

// vorher is replaced wherever it occurs, and an empty nachher cuts it out. Each text in meldungen
// has to be found in the error.
struct Schaden {
    const char* name;
    Exportformat format;
    const char* vorher;
    const char* nachher;
    QList<const char*> meldungen;
};

class FormatBeschaedigt : public ::testing::TestWithParam<Schaden> {};

TEST_P(FormatBeschaedigt, WirdMitDemUnterschiedGemeldet) {
    const Schaden& s = GetParam();
    const Datei d = schreibe(s.format);
    QByteArray b = readAll(d.pfad);
    // A pattern that no longer occurs would leave the file whole, and the missing error would then
    // mislead; so the test stops here and shows the file.
    ASSERT_TRUE(b.contains(s.vorher)) << b.constData();
    b.replace(s.vorher, s.nachher);
    writeAll(d.pfad, b);
    const QString text = fehlerText([&] { PruefeMeldeliste(d.pfad, d.modell); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("Program fault: the entry file written, \"") + d.pfad)) << text.toStdString();
    for (const char* m : s.meldungen)
        EXPECT_TRUE(text.contains(QString::fromUtf8(m))) << "missing: " << m << "\nin: " << text.toStdString();
}

// Messages use the short form of a time: 00:01:04,30 in DSV 8 becomes 1:04,30. The Lenex row
// changes a single hundredth, so there is no tolerance. Relay teams are paired by number: 12
// turned into 13 gives one missing and one surplus team. Without its closing tag the Lenex file is
// no longer well-formed XML, and that row asks only for the file's name in the message.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, FormatBeschaedigt,
    ::testing::Values(
        Schaden{"Dsv8StartFehlt", Exportformat::Dsv8, "STARTPN:2;1;00:00:59,99;\r\n", "",
                {"Swimmer \"von Berg, Hans\" (2008, M): the start in event 1 is missing from the file"}},
        Schaden{"Dsv8ZeitGeaendert", Exportformat::Dsv8, "00:01:05,30", "00:01:04,30",
                {"Swimmer \"Muster, Anna\" (2009, W), event 2: entry time 1:04,30 in the file instead of 1:05,30"}},
        Schaden{"Dsv8AbschnittDesKampfrichtersFehlt", Exportformat::Dsv8, "KARIABSCHNITT:1;2;;\r\n", "",
                {"Official \"Schmidt, Peter (WKR)\": section 2 is missing from the file"}},
        Schaden{"Dsv7StaffelnummerGeaendert", Exportformat::Dsv7, "STMELDUNG:12;", "STMELDUNG:13;",
                {"Relay team 12 \"offen\" is missing from the file",
                 "Relay team 13 \"offen\" is in the file but not in the records"}},
        Schaden{"LenexZeitGeaendert", Exportformat::Lenex, "entrytime=\"00:01:05.30\"", "entrytime=\"00:01:05.31\"",
                {"event 2: entry time 1:05,31 in the file instead of 1:05,30"}},
        Schaden{"LenexStaffelnummerGeaendert", Exportformat::Lenex, "number=\"12\"", "number=\"2\"",
                {"Relay team 12 \"offen\" is missing from the file"}},
        Schaden{"LenexUnlesbar", Exportformat::Lenex, "</LENEX>", "", {"x.lef"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RueckpruefungFormate, EinModellDasVonDenMeldungenAbweichtFaelltAuf) {
    // The writer got a start time the records do not hold: file and model agree, the records do not.
    const Datei d = schreibe(Exportformat::Dsv8, [](Exportmodell& m) { m.personen[0].starts[0].zeit += 1; });
    // The message names the time of the model, 1:05,31, one hundredth above the 1:05,30 in the
    // records.
    const QString text = fehlerText([&] { PruefeMeldeliste(d.pfad, d.modell); });
    EXPECT_TRUE(text.contains(QStringLiteral("Swimmer Muster, Anna: the start in event 2 (1:05,31) is not so in the records")))
        << text.toStdString();

    // The same for officials: file and model name section 1 only, while the records also have
    // section 2.
    const Datei k = schreibe(Exportformat::Lenex, [](Exportmodell& m) { m.kampfrichter[0].abschnitte = {1}; });
    EXPECT_TRUE(fehlerText([&] { PruefeMeldeliste(k.pfad, k.modell); })
                    .contains(QStringLiteral("Official \"Schmidt, Peter\": the sections do not agree with the records")));
}

} // namespace
