/*
 * Resets the shared state before an input and tells an orderly refusal from a fault, which aborts
 * the process.
 */
#include "FuzzSupport.h"
#include "core/main/Global.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace zr::fuzz {

void bereite() {
    // A static local runs its initialiser once per process, so the handler is installed once while
    // the reset below happens for each input.
    static const bool einmal = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)einmal;
    G().zuruecksetzen();
    G().Sprache = 'E';
}

void pruefe(const IoFehler& e) {
    if (e.text().contains(QLatin1String("Program fault")))
        fehler("a program fault", e.text());
}

void fehler(const char* was, const QString& mehr) {
    std::fprintf(stderr, "fuzz: %s\n%s\n", was, mehr.toLocal8Bit().constData());
    std::abort();
}

QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace zr::fuzz
