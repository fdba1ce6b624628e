// Speed of the entry dialog's file work: sorted rewrite, save with its duplicate scan,
// and one eligibility rebuild.
#include "core/entries/Eignung.h"
#include "core/entries/Meldungen.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Win1252.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <random>
#include <vector>

using namespace zr;

namespace {

// Measures four operations on entries against a generated program directory. Each benchmark makes
// its own Programm, which binds a temporary directory, writes the event table and the swimmer file
// into it and resets the global state when destroyed, so no benchmark depends on what another left
// behind. This setup happens before the timed loop; the sorting benchmark also restores its input
// between iterations. Benchmarks that may raise a question install a handler that answers at once
// and clear it after their loop.
constexpr int Schwimmer = 5000;
constexpr int Wettkaempfe = 500;

// An event table: numbers 1..n, men's, women's and open events, year limits.
void schreibeWettkaempfe(const QString& dir) {
    QList<TWkTitelRecord> saetze(Wettkaempfe);
    for (int i = 1; i <= Wettkaempfe; ++i) {
        // Event numbers start at 1 and list places at 0, so event i sits at i - 1.
        TWkTitelRecord& r = saetze[i - 1];
        r.setWkNr(QByteArray::number(i));
        r.setWkGeschlecht("MWX"[i % 3]);
        // Every fourth event has a text in place of the first year; the others get 1980 to 1999,
        // for example 1985 for event 5.
        r.setJahrgangVon(i % 4 == 0 ? cp("u.ä.") : QByteArray::number(1980 + i % 20));
        // Years here run from 2000 to 2009, so a numeric range is never reversed. Event 20 meets
        // both conditions and has text at both ends.
        r.setJahrgangBis(i % 5 == 0 ? cp("u.j.") : QByteArray::number(2000 + i % 10));
        r.setTitelD("100m Freistil");
        for (int k = 0; k < 20; ++k)
            r.setAltersklasse(k, QByteArray(16, '#'));
    }
    test::Programmverzeichnis().satz0(TWkTitelRecord{}).wettkaempfe(saetze).schreibe(dir);
}

// 5,000 swimmers in random order with names from a small stock, umlauts included.
QByteArray schreibeSchwimmer(const QString& dir) {
    static const char* const namen[] = {"Müller", "Meier", "Meierhof", "Schmidt", "Öztürk", "Weiß", "Abel",
                                        "Zander", "Bäcker", "Ćosić", "Lefèvre", "Nguyen", "Strauß", "Berg"};
    static const char* const vornamen[] = {"Anna", "Jörg", "Zoe", "Hans", "Élodie", "Ute", "von#Karl", "Lena"};
    // The fixed seed gives repeated runs of one build the same swimmers, which keeps their times
    // comparable. Adding or moving a draw changes all the data after it.
    std::mt19937 zufall(42);
    QList<TEinzelmeldungRecord> saetze(Schwimmer, PlatzhalterEinzel());
    for (int i = 1; i <= Schwimmer; ++i) {
        TEinzelmeldungRecord& r = saetze[i - 1];
        // This marks 100 of the 5000 places, namely 50, 100, ..., 5000.
        r.setNummer(qint16(i % 50 == 0 ? -1 : i)); // a deleted place now and then
        r.setFamilienname(cp(namen[zufall() % std::size(namen)]) + QByteArray::number(int(zufall() % 100)));
        r.setVorname(cp(vornamen[zufall() % std::size(vornamen)]));
        r.setJahrgang(QByteArray::number(1980 + int(zufall() % 30)));
        r.setGeschlecht(zufall() % 2 ? 'M' : 'W');
        // The indexes are drawn independently, so a swimmer may get the same event twice. Each
        // lies in 1 to 500 and thus names an existing event.
        for (int k = 0; k < 5; ++k)
            r.setWkIndex(k, qint16(1 + zufall() % Wettkaempfe));
    }
    test::Programmverzeichnis().satz0(PlatzhalterEinzel()).schwimmer(saetze).schreibe(dir);
    // The unsorted bytes are handed back so that the sorting benchmark can put them in place
    // again.
    return test::readAll(QDir(dir).filePath(QStringLiteral("EMeldung.Dat")));
}

struct Programm {
    Programm() : dir(test::tempDir()) {
        test::bindeProgramm(dir->path(), 'D');
        schreibeWettkaempfe(dir->path());
        datei = schreibeSchwimmer(dir->path());
    }
    // The destructor body runs before the members are destroyed, so the global state is reset
    // while the directory still exists.
    ~Programm() { G().zuruecksetzen(); }
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray datei;
};

void BM_SortiereEinzelmeldungen(benchmark::State& state) {
    Programm p;
    const QString pfad = QDir(p.dir->path()).filePath(QStringLiteral("EMeldung.Dat"));
    for (auto _ : state) {
        // Sorting rewrites the file, so without this restore every iteration after the first would
        // measure input that is already sorted. The write itself is not timed.
        state.PauseTiming();
        test::writeAll(pfad, p.datei);
        state.ResumeTiming();
        SortiereEinzelmeldungen();
    }
}
BENCHMARK(BM_SortiereEinzelmeldungen)->Unit(benchmark::kMillisecond);

// A changed swimmer saved after the question: one read, the scan over all records, one write.
void BM_DatensatzSpeichernEinzel(benchmark::State& state) {
    Programm p;
    setzeHinweisHandler([](const QString&, quint8, quint8, quint8, quint8, quint8, char) { return int(ErgebnisYes); });
    // This is 2501, a place with a real number; 2500 is divisible by 50 and would be one of the
    // deleted ones.
    TEinzelmeldungRecord satz = LadeEinzelmeldung(Schwimmer / 2 + 1);
    int n = 0;
    for (auto _ : state) {
        // A new number each time keeps the record different from the one saved in the iteration
        // before.
        satz.setWkPassNr(QByteArray::number(++n));
        benchmark::DoNotOptimize(DatensatzSpeichernEinzel(satz, true));
    }
    setzeHinweisHandler({});
}
BENCHMARK(BM_DatensatzSpeichernEinzel)->Unit(benchmark::kMillisecond);

// 500 events, a swimmer with twenty entries: offered list, rows re-marked, duplicate hint.
void BM_SetzeScrollBox(benchmark::State& state) {
    Programm p;
    setzeHinweisHandler([](const QString&, quint8, quint8, quint8, quint8, quint8, char) { return int(ErgebnisOK); });
    WkIndizes slots{};
    // The indexes are distinct and evenly spread: 3, 27, 51 and so on up to 459 for the twentieth,
    // inside the 500 events.
    for (int k = 0; k < AnzahlMeldungen; ++k)
        slots[size_t(k)] = qint16(3 + 24 * k);
    const EignungsFelder felder{true, "1995", 0, {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(SetzeScrollBox(felder, slots));
    setzeHinweisHandler({});
}
BENCHMARK(BM_SetzeScrollBox)->Unit(benchmark::kMillisecond);

// The record built from twenty filled rows: every choice looked up in the event table.
void BM_SetzeDatenRecordEinzel(benchmark::State& state) {
    Programm p;
    EinzelFelder f;
    f.familienname = "Berg";
    f.vorname = "Hans";
    f.jahrgang = "1995";
    // The numbers count down from 500 in steps of 7 to 367 for the twentieth row, all present in
    // the table. Padding brings each to four characters, as in " 500".
    for (int k = 0; k < AnzahlMeldungen; ++k)
        f.zeilen[size_t(k)] = {QByteArray::number(Wettkaempfe - 7 * k).rightJustified(4, ' '), " 1:05,37"};
    TEinzelmeldungRecord satz = PlatzhalterEinzel();
    for (auto _ : state) {
        SetzeDatenRecordEinzel(f, satz);
        benchmark::DoNotOptimize(satz);
    }
}
BENCHMARK(BM_SetzeDatenRecordEinzel)->Unit(benchmark::kMillisecond);

} // namespace
