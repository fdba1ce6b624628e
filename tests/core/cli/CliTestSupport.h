// Runs zoriroda-cli commands in-process with their output caught in strings.
#pragma once
#include "cli/Cli.h"
#include "core/main/Global.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zr::test {

struct Lauf {
    int rc = -1;
    QString out;
    QString err;
};

inline Lauf cli(const QStringList& args) {
    Lauf l;
    QTextStream out(&l.out);
    QTextStream err(&l.err);
    cli::Ausgabe io{out, err};
    l.rc = cli::run(args, io);
    out.flush();
    err.flush();
    // The command ran inside the test process, so what it left in G() would carry over into the
    // next one. A test that wants to look at G() afterwards has to bind the directory itself.
    G().zuruecksetzen();
    return l;
}

inline void schreibeJson(const QString& pfad, const QJsonObject& o) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + pfad.toStdString());
    f.write(QJsonDocument(o).toJson());
}

// Output that is not valid JSON gives an empty object instead of a failure, so callers should
// check the exit code too; with a null rc it is dropped.
inline QJsonObject zeigeJson(const QString& dir, int* rc = nullptr) {
    const Lauf l = cli({QStringLiteral("show"), dir, QStringLiteral("--json")});
    if (rc)
        *rc = l.rc;
    return QJsonDocument::fromJson(l.out.toUtf8()).object();
}

} // namespace zr::test
