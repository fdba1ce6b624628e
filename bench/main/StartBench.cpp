// The start-up from program entry to the flags being shown; the title screen's wait is left out
// by a clock that moves only when slept on.
#include "app/Programm.h"
#include "core/main/Global.h"
#include "support/TestSupport.h"
#include "ui/main/Skalierung.h"
#include "ui/main/TAboutBoxTrans.h"
#include "ui/main/THauptbildschirm.h"
#include "ui/main/THinweisTrans.h"
#include "ui/main/TTitelbildschirm.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace zr;

namespace {

// A message would wait for an answer; here it ends the measurement as an error.
struct OhneMeldungen {
    // Counts over all iterations, so a single message is enough to fail the run.
    int anzahl = 0;
    OhneMeldungen() {
        // The hook captures this, so the object must stay in place while it is installed; the
        // destructor takes it out again. It returns at once instead of waiting for a user.
        THinweisTrans::setzePruefhaken([this](THinweisTrans&) {
            ++anzahl;
            return 2;
        });
    }
    ~OhneMeldungen() { THinweisTrans::setzePruefhaken(nullptr); }
};

// Builds only the forms the start-up needs and connects them by hand, while programmBis lets
// Programm create them all. The fixture and screen size are parameters so that the benchmarks can
// vary one at a time.
void startBis(benchmark::State& state, const char* fixture, QSize bildschirm) {
    auto dir = test::tempDir(QString::fromLatin1(fixture));
    // These small files are written once and serve every iteration.
    test::writeAll(dir->path() + QStringLiteral("/Zoriroda"), "program");
    for (const char* h : {"Trans-D.hlp", "Trans-E.hlp", "Trans-F.hlp"})
        test::writeAll(dir->path() + QLatin1Char('/') + QLatin1String(h), "<html></html>");
    // Set before any form is constructed and put back to an empty size after the loop. The error
    // path leaves by break, not return, so it reaches that reset too.
    setzeBildschirmgroesse(bildschirm);
    test::UhrEinsatz uhr;
    OhneMeldungen meldungen;
    for (auto _ : state) {
        // Clears what the previous iteration left in the global state, so each one is a start from
        // the beginning.
        G().zuruecksetzen();
        // Program entry: the forms the start-up works with.
        THauptbildschirm haupt;
        // The forms declared after haupt are destroyed before it, so the pointer they receive here
        // stays valid for their whole life.
        THinweisTrans hinweis(&haupt);
        hinweis.installieren();
        TAboutBoxTrans about(&haupt);
        TTitelbildschirm titel;
        // The main form must know its partner forms, directory and handlers before it is shown and
        // activated.
        haupt.setzeHinweisTrans(&hinweis);
        haupt.setzeAboutBox(&about);
        haupt.setzeTitelbildschirm(&titel);
        haupt.setzeAktuellesVerzeichnis(dir->path());
        // A request to quit does nothing here, so it cannot end the benchmark process; the state
        // check below then decides the outcome.
        haupt.setzeBeenden([](int) {});
        haupt.setzeSchriftfamilien([] { return QStringList{QStringLiteral("Liberation Sans")}; });
        haupt.show();
        // No event loop runs between this call and the check, so the start-up must be complete
        // when it returns.
        haupt.FormActivate();
        // Reaching the final state is not enough: a message on the way also counts as failure.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (haupt.startzustand() != THauptbildschirm::Start::Fertig || meldungen.anzahl != 0) {
            state.SkipWithError("start-up did not reach the flags");
            break;
        }
        benchmark::DoNotOptimize(haupt.anzeigeZeilen());
    }
    setzeBildschirmgroesse(QSize());
}

// The real program entry: every permanent form of the program, then the start-up.
void programmBis(benchmark::State& state, const char* fixture) {
    auto dir = test::tempDir(QString::fromLatin1(fixture));
    test::writeAll(dir->path() + QStringLiteral("/Zoriroda"), "program");
    for (const char* h : {"Trans-D.hlp", "Trans-E.hlp", "Trans-F.hlp"})
        test::writeAll(dir->path() + QLatin1Char('/') + QLatin1String(h), "<html></html>");
    setzeBildschirmgroesse(QSize(640, 480));
    test::UhrEinsatz uhr;
    OhneMeldungen meldungen;
    for (auto _ : state) {
        G().zuruecksetzen();
        // Construction and destruction of all forms lie inside the timed body. The reference below
        // is valid only as long as p lives.
        Programm p;
        THauptbildschirm& haupt = *p.Hauptbildschirm;
        haupt.setzeAktuellesVerzeichnis(dir->path());
        haupt.setzeBeenden([](int) {});
        haupt.setzeSchriftfamilien([] { return QStringList{QStringLiteral("Liberation Sans")}; });
        haupt.show();
        haupt.FormActivate();
        if (haupt.startzustand() != THauptbildschirm::Start::Fertig || meldungen.anzahl != 0) {
            state.SkipWithError("start-up did not reach the flags");
            break;
        }
    }
    setzeBildschirmgroesse(QSize());
}

void BM_Programm_GrosserVerein(benchmark::State& s) { programmBis(s, "big-club"); }
BENCHMARK(BM_Programm_GrosserVerein)->Unit(benchmark::kMillisecond);

// The first two differ only in the club, the last two only in the screen size, so each pair
// isolates one influence.
void BM_Start_KleinerVerein(benchmark::State& s) { startBis(s, "small-club", QSize(640, 480)); }
void BM_Start_GrosserVerein(benchmark::State& s) { startBis(s, "big-club", QSize(640, 480)); }
void BM_Start_GrosserVerein_1280x1024(benchmark::State& s) { startBis(s, "big-club", QSize(1280, 1024)); }
BENCHMARK(BM_Start_KleinerVerein)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start_GrosserVerein)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start_GrosserVerein_1280x1024)->Unit(benchmark::kMillisecond);

} // namespace

// A main of its own is needed because widgets require a QApplication before any benchmark creates
// one.
int main(int argc, char** argv) {
    // A platform chosen by the caller is kept. The variable must be set before the application is
    // constructed, which is when Qt reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv first, and the benchmark library parses what
    // remains.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
