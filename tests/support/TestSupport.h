// Honest fakes and helpers shared by the tests.
#pragma once
#include "core/main/Uhr.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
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

// Points the shared state at `dir` with the given language, as the start-up does.
void bindeProgramm(const QString& dir, char sprache = 'D');

} // namespace zr::test
