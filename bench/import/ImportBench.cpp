// Importing a meet definition of 500 events: reading and mapping a DSV 8 file and a Lenex
// invitation, and the whole import into a fresh directory.
#include "core/import/Abbildung.h"
#include "core/import/DsvDefinition.h"
#include "core/import/Einlesen.h"
#include "core/import/LenexDefinition.h"
#include "core/main/Global.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

using namespace zr;

namespace {

// Generates two meet definitions in memory and times how they are turned into the program's files.
// Each generator produces ten sections of 50 events, and its result is built once before the loop,
// so generation is not measured. Two benchmarks pass the bytes straight to a reader and its result
// to bildeDateien. The third starts from a file on disk and goes through planeImport and
// fuehreImportAus into an empty directory. All three set the language in the global state first.
constexpr int kEvents = 500;
// Indexed with i % 5 below, so its length and that divisor must change together.
const char* const kTechnik = "FRBSL";

// Ten sections of 50 events, each event with two year rankings and a qualifying time.
QByteArray dsv8() {
    QByteArray b = "FORMAT:Wettkampfdefinitionsliste;8;\r\nERZEUGER:Bench;1;b@example.org;\r\n"
                   "VERANSTALTUNG:Grosses Meeting;Musterstadt;50;AUTOMATISCH;\r\n"
                   "VERANSTALTUNGSORT:Stadtbad;;;Musterstadt;GER;;;;\r\n"
                   "MELDEADRESSE:Meldestelle;;;;;;;m@example.org;\r\nMELDESCHLUSS:01.05.2027;18:00;\r\n";
    // The sections fall on consecutive days, the 11th to the 20th, and their numbers are the ones
    // the events below refer to.
    for (int a = 1; a <= 10; ++a)
        b += "ABSCHNITT:" + QByteArray::number(a) + ";" + QByteArray::number(10 + a) + ".06.2027;;;09:00;N;\r\n";
    // Integer division assigns the sections: events 1 to 50 give 1, event 51 gives 2 and event 500
    // gives 10. The shift yields distances of 50, 100 or 200, so event 1 has 100.
    for (int i = 1; i <= kEvents; ++i)
        b += "WETTKAMPF:" + QByteArray::number(i) + ";E;" + QByteArray::number((i - 1) / 50 + 1) + ";1;" +
             QByteArray::number(50 << (i % 3)) + ";" + kTechnik[i % 5] + ";GL;" + (i % 2 ? "W" : "M") + ";SW;;;\r\n";
    // Ranking numbers stay unique across the meet: event 1 uses 2 and 3, event 2 uses 4 and 5,
    // event 500 uses 1000 and 1001.
    for (int i = 1; i <= kEvents; ++i) {
        b += "WERTUNG:" + QByteArray::number(i) + ";E;" + QByteArray::number(2 * i) + ";JG;2010;2012;;Jugend;\r\n";
        b += "WERTUNG:" + QByteArray::number(i) + ";E;" + QByteArray::number(2 * i + 1) + ";JG;0;2009;;Offen;\r\n";
        // The qualifying time repeats the years of the first ranking and the sex of its event, so
        // the three lines agree with each other.
        b += "PFLICHTZEIT:" + QByteArray::number(i) + ";E;JG;2010;2012;00:01:10,00;" + (i % 2 ? "W" : "M") + ";\r\n";
    }
    b += "MELDEGELD:Einzelmeldegeld;5,00;;\r\nMELDEGELD:Meldegeldpauschale;20,00;;\r\nDATEIENDE\r\n";
    return b;
}

// Here the events differ only in number and gender, with one distance, stroke and age group for
// all. The DSV data varies more and has two rankings per event, so the two times do not compare
// the formats on equal content.
QByteArray lenex() {
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LENEX version=\"3.0\"><MEETS>"
                   "<MEET name=\"Grosses Meeting\" city=\"Musterstadt\" nation=\"GER\" course=\"LCM\"><SESSIONS>";
    for (int a = 1; a <= 10; ++a) {
        b += "<SESSION number=\"" + QByteArray::number(a) + "\" date=\"2027-06-" + QByteArray::number(10 + a) +
             "\"><EVENTS>";
        // Numbering runs on across the sessions: the first holds 1 to 50, the tenth 451 to 500.
        // These bounds spell out kEvents as 10 times 50 and must be changed with it.
        for (int i = (a - 1) * 50 + 1; i <= a * 50; ++i)
            b += "<EVENT eventid=\"" + QByteArray::number(i) + "\" number=\"" + QByteArray::number(i) + "\" gender=\"" +
                 (i % 2 ? "F" : "M") + "\"><FEE value=\"500\"/><SWIMSTYLE distance=\"100\" relaycount=\"1\" stroke=\"FREE\"/>"
                 "<AGEGROUPS><AGEGROUP agegroupid=\"1\" agemin=\"15\" agemax=\"17\"/></AGEGROUPS></EVENT>";
        b += "</EVENTS></SESSION>";
    }
    b += "</SESSIONS></MEET></MEETS></LENEX>\n";
    return b;
}

void BM_Dsv8LesenUndAbbilden(benchmark::State& state) {
    G().Sprache = 'D';
    const QByteArray b = dsv8();
    for (auto _ : state)
        benchmark::DoNotOptimize(bildeDateien(leseDsvDefinition(b, QStringLiteral("bench.DSV8"))));
}
BENCHMARK(BM_Dsv8LesenUndAbbilden)->Unit(benchmark::kMillisecond);

void BM_LenexLesenUndAbbilden(benchmark::State& state) {
    G().Sprache = 'D';
    const QByteArray b = lenex();
    for (auto _ : state)
        benchmark::DoNotOptimize(bildeDateien(leseLenexDefinition(b, QStringLiteral("bench.lef"))));
}
BENCHMARK(BM_LenexLesenUndAbbilden)->Unit(benchmark::kMillisecond);

// The whole import: read the file, map it, write the four files and the details atomically.
void BM_ImportInsVerzeichnis(benchmark::State& state) {
    G().Sprache = 'D';
    // Must stay alive through the loop, as every iteration reads the source file again.
    auto quelle = test::tempDir();
    const QString datei = quelle->filePath(QStringLiteral("bench.DSV8"));
    test::writeAll(datei, dsv8());
    for (auto _ : state) {
        state.PauseTiming();
        // Each import gets an empty directory, created while timing is paused. The object is
        // released at the end of the body, when timing is running again.
        auto ziel = test::tempDir();
        state.ResumeTiming();
        fuehreImportAus(planeImport(datei, ziel->path()), false);
    }
}
BENCHMARK(BM_ImportInsVerzeichnis)->Unit(benchmark::kMillisecond);

} // namespace
