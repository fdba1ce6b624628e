#include "SmtpServer.h"
#include "cli/Cli.h"
#include "core/records/VereinRecord.h"
#include "core/main/RecordFile.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zr;

namespace {
void schreibeVereine(const QString& dir, const QByteArray& meldeadresse) {
    TVereinRecord r0, r1;
    r0.seteMail(meldeadresse);
    r1.setPartner("Anna Schmidt");
    r1.setVereinsname("SC Delphin");
    r1.seteMail("club@example.org");
    RecordFile f;
    f.bind(dir + QStringLiteral("/m_Verein.dat"));
    f.create(TVereinRecord::Groesse);
    f.write(r0);
    f.write(r1);
    f.close();
}
} // namespace

TEST(SendCommand, MailsNewestArchiveOfExportAndPrintsTheLog) {
    test::SmtpServer server(false);
    QTemporaryDir dir;
    schreibeVereine(dir.path(), "meldung@example.org");
    QDir(dir.path()).mkdir(QStringLiteral("Export"));
    test::writeAll(dir.path() + QStringLiteral("/Export/old.Zip"), "old");
    test::writeAll(dir.path() + QStringLiteral("/Export/new.Zip"), "PK-new-archive");
    QFile(dir.path() + QStringLiteral("/Export/old.Zip"))
        .setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    qputenv("ZORIRODA_SMTP_PASSWORD", test::kPass.toUtf8());

    QString out, err;
    QTextStream o(&out), e(&err);
    cli::Ausgabe io{o, e};
    const int rc = cli::run({QStringLiteral("send"), dir.path(), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("--port"), QString::number(server.port), QStringLiteral("--security"),
                             QStringLiteral("none"), QStringLiteral("--user"), test::kUser},
                            io);
    qunsetenv("ZORIRODA_SMTP_PASSWORD");
    o.flush();
    EXPECT_EQ(rc, 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("eMail to:     meldung@example.org\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("sent: 2 of 2")));
    const QList<QJsonObject> msgs = server.nachrichten();
    ASSERT_EQ(msgs.size(), 2);
    const QJsonObject att = msgs.at(0)[QStringLiteral("parts")].toArray().at(1).toObject();
    EXPECT_EQ(att[QStringLiteral("filename")].toString(), QStringLiteral("new.Zip"));
    EXPECT_EQ(QByteArray::fromHex(att[QStringLiteral("payload_hex")].toString().toLatin1()), QByteArray("PK-new-archive"));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/MAILER.LOG")));
}

TEST(SendCommand, FailsClearlyWithoutArchive) {
    QTemporaryDir dir;
    schreibeVereine(dir.path(), "meldung@example.org");
    QString out, err;
    QTextStream o(&out), e(&err);
    cli::Ausgabe io{o, e};
    EXPECT_EQ(cli::run({QStringLiteral("send"), dir.path()}, io), 1);
    e.flush();
    EXPECT_TRUE(err.contains(QStringLiteral("no archive found"))) << err.toStdString();
}

TEST(SendCommand, RefusesBadOptionsBeforeSending) {
    QTemporaryDir dir;
    schreibeVereine(dir.path(), "meldung@example.org");
    QDir(dir.path()).mkdir(QStringLiteral("Export"));
    test::writeAll(dir.path() + QStringLiteral("/Export/a.Zip"), "PK");
    struct Fall {
        QStringList args;
        int rc;
        const char* meldung;
    };
    const Fall faelle[] = {
        {{QStringLiteral("--port"), QStringLiteral("25a")}, 2, "--port must be a number"},
        {{QStringLiteral("--port"), QStringLiteral("70000")}, 2, "--port must be a number"},
        {{QStringLiteral("--security"), QStringLiteral("tls")}, 2, "--security must be starttls, smtps or none"},
        {{QStringLiteral("--host")}, 1, "missing value after --host"},
        {{QStringLiteral("--bcc"), QStringLiteral("x@y")}, 2, "unexpected argument --bcc"},
    };
    for (const Fall& f : faelle) {
        QString out, err;
        QTextStream o(&out), e(&err);
        cli::Ausgabe io{o, e};
        EXPECT_EQ(cli::run(QStringList{QStringLiteral("send"), dir.path()} + f.args, io), f.rc) << f.meldung;
        e.flush();
        o.flush();
        EXPECT_TRUE(err.contains(QLatin1String(f.meldung))) << err.toStdString();
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/MAILER.LOG")));
}
