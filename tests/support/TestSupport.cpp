/*
 * Supplies tests with directories, file contents, expected results and a known starting state.
 * tempDir makes a fresh directory and has copyDir fill it from a fixture; vergleicheGolden either
 * rewrites the expected file or hands both contents to unterschied, where an empty text means
 * equality. Failed file operations are thrown as std::runtime_error, so a test stops instead of
 * going on with half its data. bindeProgramm changes the state behind G(), which outlives a single
 * test.
 */
#include "TestSupport.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace zr::test {

QString fixturesDir() {
    const QByteArray env = qgetenv("ZR_FIXTURES");
    // A variable that is set but empty counts as unset.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(ZR_TEST_SOURCE_DIR "/tests/data/foreign");
}

QString sourceDir() { return QStringLiteral(ZR_TEST_SOURCE_DIR); }

void copyDir(const QString& from, const QString& to) {
    QDir src(from);
    if (!src.exists())
        throw std::runtime_error("missing fixture directory " + from.toStdString());
    QDir().mkpath(to);
    // Hidden entries are not listed without QDir::Hidden, so they are not copied.
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            copyDir(fi.filePath(), target);
            continue;
        }
        // QFile::copy refuses to overwrite, so an older target goes first. If it cannot be
        // removed, the copy fails and throws.
        QFile::remove(target);
        if (!QFile::copy(fi.filePath(), target))
            throw std::runtime_error("cannot copy " + fi.filePath().toStdString());
        // QFile::copy takes the source's permissions along; without this line a read-only fixture
        // would give a copy that tests cannot change.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

std::unique_ptr<QTemporaryDir> tempDir(const QString& fixture) {
    auto d = std::make_unique<QTemporaryDir>();
    if (!d->isValid())
        throw std::runtime_error("cannot create a temporary directory");
    if (!fixture.isEmpty())
        copyDir(fixturesDir() + QLatin1Char('/') + fixture, d->path());
    return d;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A write that takes fewer bytes than given counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

bool goldenNeuSchreiben() { return qEnvironmentVariableIntValue("ZR_UPDATE_GOLDEN") == 1; }

QString vergleicheGolden(const QString& erwartetPfad, const QByteArray& ist) {
    if (goldenNeuSchreiben()) {
        QDir().mkpath(QFileInfo(erwartetPfad).path());
        writeAll(erwartetPfad, ist);
        return {};
    }
    if (!QFile::exists(erwartetPfad))
        return QStringLiteral("no expected file %1 (ZR_UPDATE_GOLDEN=1 writes it)").arg(erwartetPfad);
    return unterschied(readAll(erwartetPfad), ist);
}

QStringList fallOrdner(const QString& dir) {
    return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString unterschied(const QByteArray& erwartet, const QByteArray& ist) {
    if (erwartet == ist)
        return {};
    const auto zeilen = [](const QByteArray& b) {
        QList<QByteArray> z;
        qsizetype von = 0;
        for (qsizetype i = 0; i < b.size(); ++i)
            if (b[i] == '\n') {
                // The LF stays part of its line, so a missing line end at the end of the file
                // shows up as a difference: "a\nb" gives "a\n" and "b".
                z << b.mid(von, i + 1 - von);
                von = i + 1;
            }
        if (von < b.size())
            z << b.mid(von);
        return z;
    };
    const auto zeig = [](const QByteArray& z) {
        QString s = ausCp1252(z);
        s.replace(QStringLiteral("\r"), QStringLiteral("<CR>")).replace(QStringLiteral("\n"), QStringLiteral("<LF>"));
        return s;
    };
    const auto e = zeilen(erwartet);
    const auto i = zeilen(ist);
    QString bericht = QStringLiteral("expected %1 lines (%2 bytes), got %3 lines (%4 bytes)\n")
                          .arg(e.size()).arg(erwartet.size()).arg(i.size()).arg(ist.size());
    int gezeigt = 0;
    // Lines are compared by position, so one inserted line makes the lines after it differ as
    // well, up to the limit of twelve.
    for (qsizetype n = 0; n < std::max(e.size(), i.size()) && gezeigt < 12; ++n) {
        const QByteArray a = n < e.size() ? e[n] : QByteArray();
        const QByteArray b = n < i.size() ? i[n] : QByteArray();
        if (a == b)
            continue;
        ++gezeigt;
        bericht += QStringLiteral("line %1\n  - %2\n  + %3\n")
                       .arg(n + 1)
                       .arg(n < e.size() ? zeig(a) : QStringLiteral("(missing)"))
                       .arg(n < i.size() ? zeig(b) : QStringLiteral("(missing)"));
    }
    return bericht;
}

void bindeProgramm(const QString& dir, char sprache) {
    G().zuruecksetzen();
    G().setzeProgrammverzeichnis(QDir::toNativeSeparators(dir));
    G().Sprache = sprache;
}

// Exceptions of other types pass through to the caller.
QString fehlerText(const std::function<void()>& f) {
    try {
        f();
    } catch (const IoFehler& e) {
        return e.text();
    }
    return {};
}

} // namespace zr::test
