// Reading an event table of 1,000 events: the date range, one lookup, every record.
#include "core/entries/WkTabelle.h"
#include "core/main/Global.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

using namespace zr;

namespace {

// Times three ways of reading one event table: finding the date range, looking up one number and
// fetching the records one by one. The table is a static object built by whichever benchmark asks
// first and shared by the rest. Each benchmark calls its accessor before the loop although the
// result is dropped, because that call binds the directory and writes the table the measured
// functions read.
constexpr int kEvents = 1000;

// A program directory with 1,000 events spread over ten days.
struct Tabelle {
    Tabelle() : dir(test::tempDir()) {
        test::bindeProgramm(dir->path(), 'D');
        QList<TWkTitelRecord> wk;
        for (int i = 1; i <= kEvents; ++i) {
            TWkTitelRecord r;
            r.setWkNr(QByteArray::number(i));
            r.setTitelD("100 m Freistil");
            // The day is always two digits, 10 to 19. Event 1 falls on the 11th and event 10 on
            // the 10th, so the earliest date is not in the first record.
            r.setDatum(QByteArray::number(10 + i % 10) + ".05.2025");
            r.setWkGeschlecht('X');
            wk << r;
        }
        test::Programmverzeichnis().satz0(TWkTitelRecord{}).wettkaempfe(wk).schreibe(dir->path());
    }
    std::unique_ptr<QTemporaryDir> dir;
};

Tabelle& tabelle() {
    static Tabelle t;
    return t;
}

void BM_Veranstaltungszeitraum(benchmark::State& state) {
    tabelle();
    for (auto _ : state)
        benchmark::DoNotOptimize(Veranstaltungszeitraum());
}
BENCHMARK(BM_Veranstaltungszeitraum)->Unit(benchmark::kMillisecond);

void BM_SucheWkNrNumLetzterWettkampf(benchmark::State& state) {
    tabelle();
    // The number looked up is that of the last event and must follow kEvents if that changes.
    for (auto _ : state)
        benchmark::DoNotOptimize(SucheWkNrNum("1000"));
}
BENCHMARK(BM_SucheWkNrNumLetzterWettkampf)->Unit(benchmark::kMillisecond);

void BM_JedenWettkampfEinzelnLesen(benchmark::State& state) {
    tabelle();
    for (auto _ : state) {
        // The count is fetched inside the loop and so belongs to the measured time. Records are
        // numbered from 1.
        const qint32 n = AnzahlWettkaempfe();
        for (qint32 i = 1; i <= n; ++i)
            benchmark::DoNotOptimize(LeseWettkampf(i));
    }
}
BENCHMARK(BM_JedenWettkampfEinzelnLesen)->Unit(benchmark::kMillisecond);

} // namespace
