// Honest fakes and helpers shared by the tests.
#pragma once
#include "core/main/Uhr.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace zr::test {

// A clock whose time moves only when told to, or when someone sleeps on it.
class FakeUhr final : public Uhr {
public:
    qint64 ticks() const override { return m_now; }
    void schlafe(qint64 ms) override {
        m_geschlafen += ms;
        if (ms > 0)
            m_now += ms;
    }
    void vor(qint64 ms) { m_now += ms; }
    qint64 geschlafen() const { return m_geschlafen; }

private:
    qint64 m_now = 1000;
    qint64 m_geschlafen = 0;
};

// Installs a fake clock for the lifetime of the object.
class UhrEinsatz {
public:
    UhrEinsatz() { setzeUhr(&uhr); }
    ~UhrEinsatz() { setzeUhr(nullptr); }
    FakeUhr uhr;
};

// Directory of the foreign program directories (small-club, big-club).
QString fixturesDir();
// The repository's own source directory.
QString sourceDir();

// A fresh temporary directory, optionally filled with a copy of a foreign fixture
// (writable even though the fixture files are read-only).
std::unique_ptr<QTemporaryDir> tempDir(const QString& fixture = QString());
void copyDir(const QString& from, const QString& to);

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// Golden files. Set ZR_UPDATE_GOLDEN=1 to write every expected file anew from what the code
// produces (then read each changed line before committing).
bool goldenNeuSchreiben();
// Compares `ist` with the expected file at `erwartetPfad` as a whole; empty when equal,
// otherwise a readable report. While goldenNeuSchreiben(), writes the file and reports nothing.
QString vergleicheGolden(const QString& erwartetPfad, const QByteArray& ist);
// Line-by-line comparison of two Windows-1252 files; empty when equal, otherwise the differing
// lines (at most twelve), CR and LF made visible, missing lines at either end named.
QString unterschied(const QByteArray& erwartet, const QByteArray& ist);
// The case folders directly below `dir`, sorted by name.
QStringList fallOrdner(const QString& dir);

// The text of the IoFehler that `f` raises; empty when it raises none.
QString fehlerText(const std::function<void()>& f);

// Points the shared state at `dir` with the given language, as the start-up does.
void bindeProgramm(const QString& dir, char sprache = 'D');

} // namespace zr::test
