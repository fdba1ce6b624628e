// The local SMTP server of the mail tests (Debian's aiosmtpd), started by the test itself.
#pragma once
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace zr::test {

inline const QString kUser = QStringLiteral("verein");
inline const QString kPass = QStringLiteral("s3cret-Pa55");

class SmtpServer {
public:
    // starttls: a self-signed certificate the test trusts, offered by STARTTLS, or with smtps
    // from the first byte on.
    // nurLogin: AUTH LOGIN only, so the password travels on a line of its own.
    // weitere: more options of smtp_server.py ("--no-auth", "--hang" and a command).
    explicit SmtpServer(bool starttls, bool smtps = false, bool nurLogin = false, const QStringList& weitere = {}) {
        const QString script = test::sourceDir() + QStringLiteral("/tests/core/mail/smtp_server.py");
        QStringList args{script, dir.path() + QStringLiteral("/in"), QStringLiteral("--user"), kUser,
                         QStringLiteral("--password"), kPass};
        QDir().mkpath(dir.path() + QStringLiteral("/in"));
        if (nurLogin)
            args << QStringLiteral("--only-login");
        args << weitere;
        if (starttls) {
            cert = dir.path() + QStringLiteral("/cert.pem");
            const QString key = dir.path() + QStringLiteral("/key.pem");
            const int rc = QProcess::execute(
                QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                 QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
            if (rc != 0)
                throw std::runtime_error("openssl failed");
            args << QStringLiteral("--cert") << cert << QStringLiteral("--key") << key;
            if (smtps)
                args << QStringLiteral("--smtps");
        }
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start(QStringLiteral("/usr/bin/python3"), args);
        if (!proc.waitForStarted(10000))
            throw std::runtime_error("cannot start the SMTP server");
        QByteArray line;
        while (!line.startsWith("PORT ")) {
            if (!proc.waitForReadyRead(20000))
                throw std::runtime_error("SMTP server did not come up");
            line = proc.readLine().trimmed();
        }
        port = line.mid(5).toInt();
    }
    ~SmtpServer() {
        proc.closeWriteChannel();
        if (!proc.waitForFinished(5000))
            proc.kill();
        proc.waitForFinished(2000);
    }
    QByteArray logDatei(const char* name) const {
        QFile f(dir.path() + QStringLiteral("/in/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QList<QJsonObject> nachrichten() const {
        QList<QJsonObject> out;
        for (int i = 1;; ++i) {
            QFile f(dir.path() + QStringLiteral("/in/%1.json").arg(i));
            if (!f.open(QIODevice::ReadOnly))
                break;
            out << QJsonDocument::fromJson(f.readAll()).object();
        }
        return out;
    }

    // Sessions the client ended with QUIT.
    int quits() const {
        QFile f(dir.path() + QStringLiteral("/in/quit.log"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("QUIT")) : 0;
    }

    // The commands at which the server fell silent, and those whose connection the client then closed.
    QByteArray verstummt() const { return logDatei("hang.log"); }
    QByteArray geschlossen() const { return logDatei("closed.log"); }

    QTemporaryDir dir;
    QProcess proc;
    QString cert;
    int port = 0;
};

} // namespace zr::test
