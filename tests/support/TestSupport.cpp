#include "TestSupport.h"
#include "core/main/Global.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace zr::test {

QString fixturesDir() {
    const QByteArray env = qgetenv("ZR_FIXTURES");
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
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            copyDir(fi.filePath(), target);
            continue;
        }
        QFile::remove(target);
        if (!QFile::copy(fi.filePath(), target))
            throw std::runtime_error("cannot copy " + fi.filePath().toStdString());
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
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void bindeProgramm(const QString& dir, char sprache) {
    G().zuruecksetzen();
    G().setzeProgrammverzeichnis(QDir::toNativeSeparators(dir));
    G().Sprache = sprache;
}

} // namespace zr::test
