// The printed entry list of a big club (2,000 swimmers, 10 entries each) to PDF, and the
// same list on the recording surface (reading and layout without painting).
#include "../../tests/core/documents/DruckTestdaten.h"
#include "core/documents/DruckMeldeliste.h"
#include "core/documents/Seitenplan.h"
#include "core/documents/ZeichenAufzeichnung.h"
#include "ui/documents/PdfAuftraege.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace zr;

namespace {

// Times DruckeMeldeliste on one shared club, first into PDF files with the arguments 600 and 1200,
// then into a recording surface. The club is a function-local static, built on first use before
// the timed loop starts and kept until the process ends. The PDF benchmark calls the application
// function first, which selects the offscreen platform before it constructs the QGuiApplication.
// The argument data is static because Qt refers to it for as long as the application lives.
QGuiApplication& anwendung() {
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

struct GrosserVerein {
    GrosserVerein() {
        QList<TEinzelmeldungRecord> s;
        for (int i = 0; i < 2000; ++i) {
            QList<qint16> wk;
            // The step of two keeps a swimmer's ten events distinct within 1 to 20: i = 0 gets 1,
            // 3, ..., 19 and i = 1 gets 2, 4, ..., 20.
            for (int j = 0; j < 10; ++j)
                wk.append(qint16(1 + (i + 2 * j) % 20));
            s.append(test::schwimmer(qint16(i + 1), QByteArray("Familienname" + QByteArray::number(i)).constData(),
                                     "Vorname", "2005", QByteArray::number(100000 + i).constData(), wk, " 1:23,45"));
        }
        programm.setzeSchwimmer(s);
        lauf = test::laufDaten();
        // These totals are set by hand and must follow the loop above: 2000 swimmers with 10
        // entries each give 20000 starts.
        lauf.AnzahlSchwimmerStaffeln = 2000;
        lauf.AnzahlEinzelstarts = 20000;
        lauf.AnzahlStaffelstarts = 0;
    }
    test::Testprogramm programm;
    TLaufDaten lauf;
};

GrosserVerein& verein() {
    static GrosserVerein v;
    return v;
}

void BM_MeldelisteAlsPdf(benchmark::State& state) {
    anwendung();
    GrosserVerein& v = verein();
    const QString aus = v.programm.pfad() + QStringLiteral("/druck");
    qint64 groesse = 0;
    for (auto _ : state) {
        PdfAuftraege pdf(aus, int(state.range(0)));
        DruckeMeldeliste(pdf, v.lauf, 1, 1);
        // Reading the size and removing the file are not timed, and the next run finds no old
        // file. The destructor of pdf runs after timing resumes, so it counts.
        state.PauseTiming();
        groesse = QFileInfo(pdf.dateien().value(0)).size();
        QFile::remove(pdf.dateien().value(0));
        state.ResumeTiming();
    }
    state.counters["pages"] = ListenSeiten(v.lauf);
    state.counters["pdf_bytes"] = double(groesse);
}
BENCHMARK(BM_MeldelisteAlsPdf)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MeldelisteAufgezeichnet(benchmark::State& state) {
    GrosserVerein& v = verein();
    for (auto _ : state) {
        // A new recording for each run keeps the steps from piling up over the iterations.
        ZeichenAufzeichnung dc(600, 600);
        DruckeMeldeliste(dc, v.lauf, 1, 1);
        benchmark::DoNotOptimize(dc.schritte().size());
    }
}
BENCHMARK(BM_MeldelisteAufgezeichnet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
