// The whole transfer (entry file, RTF form and list, archive) for a large club.
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/check/Rueckpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Speicher.h"
#include "core/transfer/Meldedatei.h"
#include "core/transfer/Packen.h"
#include "core/transfer/Transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <string>

using namespace zr;

namespace {

// The allocator set up as the program and the tool set it up when they start.
const bool speicherEingerichtet = (RichteSpeicherEin(), true);

constexpr int Wettkaempfe = 300;
constexpr int Schwimmer = 2000;
constexpr int StartsJeSchwimmer = 10;
constexpr int Staffeln = 200;
constexpr int Kampfrichter = 50;

const char* const Lagen[] = {"Freistil", "Brust", "Rücken", "Schmetterling", "Lagen"};

QJsonObject grosserVerein() {
    QJsonObject fall;
    fall.insert(QStringLiteral("veranstaltung"),
                QJsonObject{{QStringLiteral("titel1"), QStringLiteral("Internationales Langstreckenmeeting")},
                            {QStringLiteral("titel2"), QStringLiteral("Olympia-Schwimmhalle München")},
                            {QStringLiteral("mitStunden"), false}});
    fall.insert(QStringLiteral("grundbetrag"), 25.0);
    QJsonArray wk;
    for (int i = 1; i <= Wettkaempfe; ++i) {
        const bool staffel = i % 10 == 0;
        const int abschnitt = (i - 1) / 30 + 1;
        wk.append(QJsonObject{
            {QStringLiteral("nr"), QString::number(i)},
            {QStringLiteral("abschnitt"), abschnitt},
            {QStringLiteral("datum"), QStringLiteral("%1.06.2021").arg(abschnitt, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("titel"), QStringLiteral("%1%2 m %3")
                                          .arg(staffel ? QStringLiteral("4x") : QString())
                                          .arg(50 << (i % 4))
                                          .arg(QString::fromUtf8(Lagen[i % 5]))},
            {QStringLiteral("geschlecht"), QString(QLatin1Char(staffel ? "mwx"[i % 3] : "MWX"[i % 3]))},
            {QStringLiteral("altersklassen"), QJsonArray{QStringLiteral("Offen")}},
            {QStringLiteral("gebuehr"), staffel ? 12.0 : 4.5}});
    }
    fall.insert(QStringLiteral("wettkaempfe"), wk);
    const QJsonObject adresse{{QStringLiteral("name"), QStringLiteral("SV Musterstadt 1890 e.V.")},
                              {QStringLiteral("verband"), QStringLiteral("#16")},
                              {QStringLiteral("id"), QStringLiteral("1234")},
                              {QStringLiteral("partner"), QStringLiteral("Erika Mustermann")},
                              {QStringLiteral("strasse"), QStringLiteral("Badstraße 12")},
                              {QStringLiteral("plz"), QStringLiteral("50667")},
                              {QStringLiteral("ort"), QStringLiteral("Köln")},
                              {QStringLiteral("land"), QStringLiteral("Germany")},
                              {QStringLiteral("telefon"), QStringLiteral("+49 221 1234567")},
                              {QStringLiteral("fax"), QStringLiteral("???")},
                              {QStringLiteral("email"), QStringLiteral("meldung@example.org")}};
    fall.insert(QStringLiteral("meldeadresse"), adresse);
    fall.insert(QStringLiteral("verein"), adresse);
    QJsonArray kari;
    for (int i = 0; i < Kampfrichter; ++i)
        kari.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Kampfrichter Nummer %1").arg(i)},
                                {QStringLiteral("gruppe"), 1 + i % 3},
                                {QStringLiteral("abschnitte"), QJsonArray{1 + i % 10, 1 + (i + 3) % 10}}});
    fall.insert(QStringLiteral("kampfrichter"), kari);
    QJsonArray schwimmer;
    for (int i = 0; i < Schwimmer; ++i) {
        QJsonArray starts;
        for (int s = 0; s < StartsJeSchwimmer; ++s) {
            int idx = 1 + (i * 7 + s * 29) % Wettkaempfe;
            if (idx % 10 == 0)
                --idx; // relay events are for the teams
            starts.append(QJsonArray{idx, QStringLiteral("%1:%2,%3")
                                              .arg(1 + s % 9, 2)
                                              .arg(i % 60, 2, 10, QLatin1Char('0'))
                                              .arg(s * 7 % 100, 2, 10, QLatin1Char('0'))});
        }
        schwimmer.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Schwimmer%1").arg(i, 4, 10, QLatin1Char('0'))},
                                     {QStringLiteral("vorname"), QStringLiteral("Vorname")},
                                     {QStringLiteral("pass"), QString::number(100000 + i)},
                                     {QStringLiteral("jahrgang"), QString::number(1990 + i % 20)},
                                     {QStringLiteral("geschlecht"), i % 2 ? QStringLiteral("W") : QStringLiteral("M")},
                                     {QStringLiteral("starts"), starts}});
    }
    fall.insert(QStringLiteral("schwimmer"), schwimmer);
    QJsonArray staffeln;
    for (int i = 0; i < Staffeln; ++i) {
        QJsonArray starts;
        for (int s = 0; s < 4; ++s)
            starts.append(QJsonArray{10 * (1 + (i + s * 7) % 30), QStringLiteral(" 4:%1,00").arg(s * 10 + 10)});
        staffeln.append(QJsonObject{{QStringLiteral("nr"), 1 + i % 9},
                                    {QStringLiteral("klasse"), QStringLiteral("Offen")},
                                    {QStringLiteral("geschlecht"), QStringLiteral("X")},
                                    {QStringLiteral("starts"), starts}});
    }
    fall.insert(QStringLiteral("staffeln"), staffeln);
    fall.insert(QStringLiteral("bemerkungen"), QStringLiteral("Bitte zwei Bahnen zum Einschwimmen\r\n"));
    return fall;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it cannot be read.
double statusKb(const std::string& feld) {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind(feld + ':', 0) == 0)
            return std::stod(zeile.substr(feld.size() + 1));
    return -1;
}

// The resident memory of a benchmark's runs: the kernel's high-water mark, reset before the runs
// (and the free heap given back) so that it belongs to them, not to what ran before in the process.
class Speicherspitze {
public:
    Speicherspitze() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        m_vorher = statusKb("VmRSS");
    }
    // peakMB: the process's peak while the runs went (what `time -v` calls the maximum resident
    // set size); addedMB: what the runs added to the memory the process held before them.
    void melde(benchmark::State& state) const {
        const double spitze = statusKb("VmHWM");
        if (spitze < 0 || m_vorher < 0)
            return;
        state.counters["peakMB"] = spitze / 1024.0;
        state.counters["addedMB"] = (spitze - m_vorher) / 1024.0;
    }

private:
    double m_vorher = -1;
};

// state.range(0): 1 writes the four formats (DSV 5, 7, 8 and Lenex) side by side. The counters
// peakMB and addedMB give the memory of the runs (see Speicherspitze).
void BM_Transfer(benchmark::State& state) {
    const bool alle = state.range(0) == 1;
    auto tmp = test::tempDir();
    test::baueProgrammverzeichnis(tmp->path(), grosserVerein());
    test::bindeProgramm(tmp->path(), 'D');
    TLaufDaten lauf;
    const Speicherspitze speicher;
    for (auto _ : state) {
        lauf = TLaufDaten();
        if (alle)
            lauf.Formate = {Exportformat::Dsv5, Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex};
        try {
            BereiteLaufVor(lauf);
            const TransferErgebnis e = FuehreTransferDurch(lauf);
            benchmark::DoNotOptimize(e.archiv.size());
        } catch (const IoFehler& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["starts"] = lauf.AnzahlEinzelstarts + lauf.AnzahlStaffelstarts;
    state.counters["listPages"] = lauf.ListenSeiten;
    state.counters["swimmersTeams"] = lauf.AnzahlSchwimmerStaffeln;
    speicher.melde(state);
}
// The CPU figure counts every thread of the process, as a transfer may use more than one.
BENCHMARK(BM_Transfer)->Arg(0)->Arg(1)->ArgName("allFormats")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The whole transfer against `zip -6` of the files it produced: the counter zipRatio is the
// transfer's best time over zip's best time, the goal being at most 1.5. Best times, as the
// machine is shared and a slow run says nothing about either program.
void BM_TransferGegenZip(benchmark::State& state) {
    auto tmp = test::tempDir();
    test::baueProgrammverzeichnis(tmp->path(), grosserVerein());
    test::bindeProgramm(tmp->path(), 'D');
    const QString kopien = tmp->path() + QStringLiteral("/unpacked");
    QStringList dateien;
    qint64 besterTransfer = -1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        try {
            TLaufDaten lauf;
            BereiteLaufVor(lauf);
            // The first run writes the files it packs for zip; only that writing is left out of
            // its time, so that run is timed as well.
            qint64 kopierzeit = 0;
            const bool behalte = dateien.isEmpty();
            FuehreTransferDurch(lauf, [&](Archivbau& bau) {
                bau.schreibe();
                if (!behalte)
                    return;
                QElapsedTimer k;
                k.start();
                QDir().mkpath(kopien);
                for (const Archiveintrag& e : bau.eintraege()) {
                    const QString ziel = kopien + QLatin1Char('/') + e.name;
                    QFile f(ziel);
                    if (!f.open(QIODevice::WriteOnly) || f.write(e.inhalt) != e.inhalt.size() || !f.flush())
                        throw IoFehler(QStringLiteral("writing %1 failed").arg(ziel));
                    dateien << ziel;
                }
                kopierzeit = k.nsecsElapsed();
            });
            const qint64 ns = t.nsecsElapsed() - kopierzeit;
            besterTransfer = besterTransfer < 0 ? ns : std::min(besterTransfer, ns);
        } catch (const IoFehler& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    // After the loop: zip's runs are not part of the benchmark's own time.
    const QString zipDatei = tmp->path() + QStringLiteral("/zip6.zip");
    QStringList args{QStringLiteral("-6"), QStringLiteral("-q"), QStringLiteral("-j"), zipDatei};
    args << dateien;
    qint64 besterZip = -1;
    for (int i = 0; i < 5; ++i) {
        QFile::remove(zipDatei);
        QProcess zip;
        QElapsedTimer t;
        t.start();
        zip.start(QStringLiteral("zip"), args);
        if (!zip.waitForFinished(60000) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0) {
            state.SkipWithError("zip -6 failed or is missing");
            return;
        }
        const qint64 ns = t.nsecsElapsed();
        besterZip = besterZip < 0 ? ns : std::min(besterZip, ns);
    }
    state.counters["files"] = double(dateien.size());
    state.counters["transferMs"] = double(besterTransfer) / 1e6;
    state.counters["zipMs"] = double(besterZip) / 1e6;
    state.counters["zipRatio"] = double(besterTransfer) / double(besterZip);
}
BENCHMARK(BM_TransferGegenZip)->Unit(benchmark::kMillisecond)->Iterations(8);

// The entry file alone, to tell its share of the whole run.
void BM_Meldedatei(benchmark::State& state) {
    auto tmp = test::tempDir();
    test::baueProgrammverzeichnis(tmp->path(), grosserVerein());
    test::bindeProgramm(tmp->path(), 'D');
    const QString aus = tmp->path() + QStringLiteral("/out.DSV");
    for (auto _ : state) {
        TLaufDaten lauf;
        try {
            SchreibeMeldedatei(lauf, aus);
        } catch (const IoFehler& e) {
            state.SkipWithError(e.what());
            break;
        }
        benchmark::DoNotOptimize(lauf.AnzahlSchwimmerStaffeln);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(aus).size());
}
BENCHMARK(BM_Meldedatei)->Unit(benchmark::kMillisecond);

// The read-back of the entry file (records read again, file parsed and compared), which every
// transfer runs: its time against BM_Transfer is what checking costs.
void BM_Rueckpruefung(benchmark::State& state) {
    auto tmp = test::tempDir();
    test::baueProgrammverzeichnis(tmp->path(), grosserVerein());
    test::bindeProgramm(tmp->path(), 'D');
    const QString aus = tmp->path() + QStringLiteral("/out.DSV");
    TLaufDaten lauf;
    SchreibeMeldedatei(lauf, aus);
    for (auto _ : state) {
        try {
            PruefeMeldedatei5(aus);
        } catch (const IoFehler& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(aus).size());
}
BENCHMARK(BM_Rueckpruefung)->Unit(benchmark::kMillisecond);

} // namespace
