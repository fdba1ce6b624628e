/*
 * Turns the command line into a Programmstart, prepares the competition folder and runs the event
 * loop, for a user or as a start check that ends by itself. Reading the command line changes
 * nothing; the folder, the settings and the main screen are touched in the second step, which must
 * succeed before the loop starts. The start check swaps the clock and the message handler for the
 * whole process and then polls the main screen's start state.
 */
#include "app/Programmstart.h"
#include "app/Programm.h"

#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Uhr.h"
#include "ui/main/THauptbildschirm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>
#include <cstdio>

namespace zr {

namespace {

constexpr const char* kZuletzt = "Wettkampfordner/zuletzt";

// The start check's clock: time passes when someone waits, so the title screen's five
// seconds cost nothing.
class SofortUhr final : public Uhr {
public:
    SofortUhr() { m_start.start(); }
    qint64 ticks() const override { return m_start.elapsed() + m_vor; }
    // Returns at once and moves the clock on instead: after schlafe(5000), ticks() is 5000 higher.
    // Zero and negative waits are ignored, so time never runs backwards.
    void schlafe(qint64 ms) override {
        if (ms > 0)
            m_vor += ms;
    }

private:
    QElapsedTimer m_start;
    qint64 m_vor = 0;
};

void melde(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

} // namespace

Programmstart leseProgrammstart(const QString& programmdatei, const QStringList& argumente) {
    Programmstart s;
    QStringList rest;
    for (const QString& a : argumente) {
        if (a == u"--check-start")
            s.startPruefen = true;
        else
            rest << a;
    }
    // Without an installation the folder stays empty and the remaining arguments go unused.
    s.installation = erkenneInstallation(programmdatei);
    if (s.installation)
        s.ordner = waehleWettkampfordner(rest, QSettings().value(QLatin1String(kZuletzt)).toString(),
                                         QDir::homePath());
    return s;
}

bool bereiteStartVor(Programm& p, const Programmstart& s) {
    if (!s.installation)
        return true;
    try {
        richteWettkampfordnerEin(s.ordner, s.installation->demoverzeichnis);
    } catch (const IoFehler& e) {
        // No language is chosen yet: the start-up's own messages are English too.
        G().Sprache = 'E';
        if (s.startPruefen)
            melde(e.text());
        else
            ZeigeHinweis(e.text(), 1, 1, 1, 0, 0, 'E');
        return false;
    }
    // Reached only once the folder is set up, so a folder that failed is not remembered as the
    // last one used.
    QDir::setCurrent(s.ordner);
    QSettings().setValue(QLatin1String(kZuletzt), s.ordner);
    p.Hauptbildschirm->setzeAktuellesVerzeichnis(s.ordner);
    p.Hauptbildschirm->setzeInstallation(s.installation->programmdatei, s.installation->hilfeverzeichnis);
    return true;
}

int laufeProgramm(Programm& p, const Programmstart& s) {
    if (!s.startPruefen)
        return p.laufe();
    // Static, because setzeUhr is given only a pointer and the clock must outlive this call.
    static SofortUhr sofort;
    setzeUhr(&sofort);
    // Messages go to the terminal and take their default button.
    setzeHinweisHandler([](const QString& text, quint8, quint8 vorgabe, quint8 a1, quint8 a2, quint8 a3, char) {
        melde(text);
        const quint8 arten[] = {a1, a2, a3};
        // The default button counts from 1: 2 picks a2, and a value outside 1 to 3 falls back to
        // a1.
        return ergebnisVon(arten[vorgabe >= 1 && vorgabe <= 3 ? vorgabe - 1 : 0]);
    });
    THauptbildschirm* h = p.Hauptbildschirm;
    auto* warte = new QTimer(h);
    QObject::connect(warte, &QTimer::timeout, h, [h] {
        switch (h->startzustand()) {
        case THauptbildschirm::Start::Fertig:
            std::printf("started: %s\n", QDir::toNativeSeparators(G().Programmverzeichnis).toLocal8Bit().constData());
            std::fflush(stdout);
            QApplication::exit(0);
            break;
        case THauptbildschirm::Start::Lesefehler:
        case THauptbildschirm::Start::Beendet: QApplication::exit(1); break;
        case THauptbildschirm::Start::NichtGelaufen: break;
        }
    });
    // Each tick looks at the start state again until it is decided; the first tick can come only
    // once laufe runs the event loop.
    warte->start(20);
    return p.laufe();
}

} // namespace zr
