/*
 * Runs the command line tool inside the test process and checks when its send command mails an
 * archive and when it refuses. A transfer comes first: it writes the archive and prints the path
 * as its first output line, and the send then has to use exactly that archive. Between the two
 * steps the tests change the directory to see whether the send notices. Exit code, output texts,
 * the presence of MAILER.LOG and the messages at the local server together show how far a run got.
 */
#include "SmtpServer.h"
#include "cli/Cli.h"
#include "core/records/VereinRecord.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QJsonArray>

#include <functional>

#include <gtest/gtest.h>

using namespace zr;

namespace {
// Record 0 carries the address the entries go to, record 1 the club with its own address. The name
// can be chosen so that a test can make the following transfer fail.
void schreibeVereine(const QString& dir, const QByteArray& meldeadresse, const QByteArray& name = "SC Delphin") {
    TVereinRecord r0, r1;
    r0.seteMail(meldeadresse);
    r1.setPartner("Anna Schmidt");
    r1.setVereinsname(name);
    r1.seteMail("club@example.org");
    test::Programmverzeichnis().vereine(r0, r1).schreibe(dir);
}

struct Lauf {
    int rc;
    QString out, err;
};
Lauf lauf(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    cli::Ausgabe io{o, e};
    const int rc = cli::run(args, io);
    o.flush();
    e.flush();
    return {rc, out, err};
}
Lauf uebertrage(const QString& dir) {
    return lauf({QStringLiteral("transfer"), dir, QStringLiteral("--language"), QStringLiteral("E"),
                 QStringLiteral("--declare")});
}
// The tool takes the password from the environment. It is set for this one call and removed again,
// so later tests in the same process do not inherit it.
Lauf sende(const QString& dir, int port) {
    qputenv("ZORIRODA_SMTP_PASSWORD", test::kPass.toUtf8());
    const Lauf l = lauf({QStringLiteral("send"), dir, QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("--port"), QString::number(port), QStringLiteral("--security"),
                         QStringLiteral("none"), QStringLiteral("--user"), test::kUser});
    qunsetenv("ZORIRODA_SMTP_PASSWORD");
    return l;
}
} // namespace

TEST(SendCommand, MailsTheArchiveOfTheLastTransferNotTheNewestZip) {
    test::SmtpServer server(false);
    auto dir = test::tempDir(QStringLiteral("small-club"));
    const Lauf t = uebertrage(dir->path());
    ASSERT_EQ(t.rc, 0) << t.err.toStdString();
    const QString archiv = t.out.section(QLatin1Char('\n'), 0, 0);
    // A second zip in the same folder, written after the transfer. The attachment checks below
    // fail if the send picks it up instead of the archive the transfer reported.
    test::writeAll(dir->path() + QStringLiteral("/Export/newer.Zip"), "PK-another-club");
    QFile(archiv).setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);

    const Lauf s = sende(dir->path(), server.port);
    EXPECT_EQ(s.rc, 0) << s.out.toStdString() << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("eMail to:     meldungen@example.org\n"))) << s.out.toStdString();
    // Two mails: one to the organiser, one copy to the club.
    EXPECT_TRUE(s.out.contains(QStringLiteral("sent: 2 of 2")));
    const QList<QJsonObject> msgs = server.nachrichten();
    ASSERT_EQ(msgs.size(), 2);
    for (const QJsonObject& m : msgs) {
        // Part 0 is the letter, part 1 the attachment. Its bytes arrive in hexadecimal, so they
        // can be compared with the file on disk exactly.
        const QJsonObject att = m[QStringLiteral("parts")].toArray().at(1).toObject();
        EXPECT_EQ(att[QStringLiteral("filename")].toString(), QFileInfo(archiv).fileName());
        EXPECT_EQ(QByteArray::fromHex(att[QStringLiteral("payload_hex")].toString().toLatin1()), test::readAll(archiv));
    }
    EXPECT_TRUE(QFile::exists(dir->path() + QStringLiteral("/MAILER.LOG")));
}

// After any of these there is no archive of the data as it stands: nothing is mailed, and the
// tool says why.
TEST(SendCommand, RefusesWhenNoArchiveBelongsToTheCurrentData) {
    test::SmtpServer server(false);
    struct Fall {
        const char* was;
        // Runs after a successful transfer and breaks the link between the data and the archive in
        // one way per case. It gets the directory and the archive's path.
        std::function<void(const QString& dir, const QString& archiv)> danach;
        const char* grund;
    };
    const Fall faelle[] = {
        {"another club entered, its transfer failed",
         [](const QString& d, const QString&) {
             // The new club data is on disk although its transfer fails, so the archive that still
             // lies there belongs to the previous data.
             schreibeVereine(d, "meldung@example.org", "SC;Delphin");
             const Lauf t = uebertrage(d); // a ';' in the name stops it before anything is written
             EXPECT_EQ(t.rc, 1) << t.out.toStdString();
         },
         "The data has changed since the last successful transfer"},
        {"archive replaced by hand", [](const QString&, const QString& a) { test::writeAll(a, "PK-edited"); },
         "has been changed since the transfer"},
        {"archive deleted", [](const QString&, const QString& a) { QFile::remove(a); }, "is missing"},
        {"never transferred", [](const QString& d, const QString&) { QFile::remove(d + QStringLiteral("/Archiv.txt")); },
         "No transfer has written an archive"},
    };
    for (const Fall& f : faelle) {
        auto dir = test::tempDir(QStringLiteral("small-club"));
        const Lauf t = uebertrage(dir->path());
        ASSERT_EQ(t.rc, 0) << t.err.toStdString();
        f.danach(dir->path(), t.out.section(QLatin1Char('\n'), 0, 0));
        const Lauf s = sende(dir->path(), server.port);
        EXPECT_EQ(s.rc, 1) << f.was;
        EXPECT_TRUE(s.err.contains(QLatin1String(f.grund))) << f.was << ": " << s.err.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("sent:"))) << f.was << ": " << s.out.toStdString();
        // No protocol file means the refusal came before any sending began.
        EXPECT_FALSE(QFile::exists(dir->path() + QStringLiteral("/MAILER.LOG"))) << f.was;
    }
    // All cases share this server, so one check at the end covers them all.
    EXPECT_TRUE(server.nachrichten().isEmpty());
}

TEST(SendCommand, RefusesBadOptionsBeforeSending) {
    QTemporaryDir dir;
    schreibeVereine(dir.path(), "meldung@example.org");
    QDir(dir.path()).mkdir(QStringLiteral("Export"));
    // This zip has no transfer behind it, which alone would make a send fail. The messages
    // expected below therefore also show that the options are checked first.
    test::writeAll(dir.path() + QStringLiteral("/Export/a.Zip"), "PK");
    struct Fall {
        QStringList args;
        int rc;
        const char* meldung;
    };
    // Rejected options end with code 2, an option left without its value with code 1. 70000 is a
    // number but lies above 65535, the highest port; "25a" only begins like one.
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
