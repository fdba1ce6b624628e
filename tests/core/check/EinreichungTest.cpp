// The submission log: what a record keeps, appending under faults, and the hook after sending.
#include "support/Programmverzeichnis.h"
#include "SmtpServer.h"
#include "support/TestSupport.h"
#include "../cli/CliTestSupport.h"
#include "core/check/Einreichung.h"
#include "core/check/Rueckpruefung.h"
#include "core/mail/Versand.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"
#include "core/transfer/Transfer.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

// Checks the submission log from the making of a record to its use by the tool. EinreichungFuer
// turns an archive into a record with checksum, recipients, server answers and the entries found
// inside; HaengeEinreichungAn adds it as one line, and LeseEinreichungen or LeseLetzteEinreichung
// read it back, passing over damaged lines and reporting them. The middle tests break the append
// or the stored bytes and check that the other records survive. The last ones send through a local
// SMTP server, where a record may appear only after both mails were accepted.
const QString kCases = QStringLiteral(ZR_TRANSFER_CASES);

// A program directory of a case after a transfer: the archive lies in Export.
struct NachTransfer {
    // The initialiser runs before the constructor body, which already writes into this directory.
    // The object owns it, so archive and log are to be used only while the object lives.
    std::unique_ptr<QTemporaryDir> tmp = tempDir();
    QString archiv;
    QString log() const { return tmp->path() + QStringLiteral("/Einreichungen.log"); }
    explicit NachTransfer(const char* fall = "voll-9999") {
        baueProgrammverzeichnis(tmp->path(),
                                leseFall(kCases + QLatin1Char('/') + QLatin1String(fall) + QStringLiteral("/case.json")));
        // BereiteLaufVor and the transfer work on the program that is bound, so this has to come
        // before them.
        bindeProgramm(tmp->path(), 'E');
        TLaufDaten lauf;
        BereiteLaufVor(lauf);
        archiv = FuehreTransferDurch(lauf, {}, {}).archiv;
    }
};

// Only the minute differs between the records of one test, so the tests tell them apart by the
// time 18:xx. Recipients and answers are listed in the same order. The offset of 7200 seconds is
// two hours east of UTC.
Einreichung beispiel(const NachTransfer& t, int minute) {
    return EinreichungFuer(t.archiv, {QStringLiteral("meldung@example.org"), QStringLiteral("club@example.org")},
                           {QStringLiteral("250 2.0.0 Ok: queued as A1"), QStringLiteral("250 2.0.0 Ok: queued as B2")},
                           QDateTime(QDate(2026, 5, 13), QTime(18, minute), QTimeZone(7200)));
}

TEST(Einreichung, HaeltArchivPruefsummeAntwortenUndDenStandDerMeldedatei) {
    const NachTransfer t;
    const Einreichung e = beispiel(t, 5);
    EXPECT_EQ(e.archiv, QFileInfo(t.archiv).fileName());
    // The checksum covers the bytes of the archive file itself and is kept as lower-case hex, the
    // form toHex gives.
    EXPECT_EQ(e.sha256, QString::fromLatin1(QCryptographicHash::hash(readAll(t.archiv), QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(e.quelle, QStringLiteral("DSV5"));
    EXPECT_EQ(e.hinweis, QString());
    // What the archive's entry file says is what the records say in the form the file carries.
    const Meldestand erfasst = FuerFormat5(MeldestandAusDateien(), "9999");
    // FuerFormat5 brings the records into the form the file can hold. Without it, details that the
    // format drops would count as differences.
    EXPECT_EQ(e.stand, erfasst);
    EXPECT_EQ(e.stand.schwimmer.size(), 3);
    EXPECT_EQ(e.stand.staffeln.size(), 4);
    EXPECT_EQ(e.stand.kampfrichter.size(), 4);

    HaengeEinreichungAn(t.log(), e);
    HaengeEinreichungAn(t.log(), beispiel(t, 30));
    const Einreichungen l = LeseEinreichungen(t.log());
    EXPECT_TRUE(l.schaeden.isEmpty()) << l.schaeden.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(l.eintraege.size(), 2);
    const Einreichung& r = l.eintraege.at(0);
    EXPECT_EQ(r.zeit, e.zeit);
    // QDateTime compares instants, so the line above would also pass for 16:05 UTC. The offset is
    // checked separately to show that the sender's local time is kept.
    EXPECT_EQ(r.zeit.offsetFromUtc(), 7200);
    EXPECT_EQ(r.empfaenger, e.empfaenger);
    EXPECT_EQ(r.archiv, e.archiv);
    EXPECT_EQ(r.sha256, e.sha256);
    EXPECT_EQ(r.antworten, e.antworten);
    EXPECT_EQ(r.stand, e.stand);
    EXPECT_EQ(l.eintraege.at(1).zeit.time(), QTime(18, 30));
}

TEST(Einreichung, ArchivOhneMeldedateiWirdVermerkt) {
    auto tmp = tempDir();
    const QString keinZip = tmp->path() + QStringLiteral("/x.Zip");
    writeAll(keinZip, "no zip at all");
    G().Sprache = 'E';
    // An archive that cannot be read throws nothing: the record is made all the same, with an
    // empty quelle, an empty stand and the reason in hinweis.
    const Einreichung e = EinreichungFuer(keinZip, {}, {}, QDateTime::currentDateTime());
    EXPECT_EQ(e.quelle, QString());
    EXPECT_EQ(e.hinweis, QStringLiteral("the archive is no readable zip file"));
    EXPECT_TRUE(e.stand.schwimmer.isEmpty());
}

TEST(Einreichungslog, FehlerBeimAnhaengenLaesstDieFrueherenEintraegeStehen) {
    const NachTransfer t;
    HaengeEinreichungAn(t.log(), beispiel(t, 1));
    HaengeEinreichungAn(t.log(), beispiel(t, 2));
    const QByteArray vorher = readAll(t.log());

    // A disk that fills up halfway through the record.
    const Anhaenger halb = [](QFile& f, const QByteArray& b) {
        // Half of the bytes really go to the file before -1 reports the failure, so the append has
        // to take them off again for the comparison with vorher to hold.
        f.write(b.left(b.size() / 2));
        return qint64(-1);
    };
    try {
        HaengeEinreichungAn(t.log(), beispiel(t, 3), halb);
        // FAIL leaves the test at once. Getting here means that the failed write was not passed on
        // to the caller.
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("appending failed"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("the earlier records are unchanged"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(t.log())) << e.text().toStdString();
    }
    EXPECT_EQ(readAll(t.log()), vorher);
    const Einreichungen l = LeseEinreichungen(t.log());
    EXPECT_EQ(l.eintraege.size(), 2);
    EXPECT_TRUE(l.schaeden.isEmpty());
}

TEST(Einreichungslog, AbgerissenesEndeWirdGemeldetUndDerNaechsteEintragSteht) {
    const NachTransfer t;
    HaengeEinreichungAn(t.log(), beispiel(t, 1));
    HaengeEinreichungAn(t.log(), beispiel(t, 2));
    // A crash in the middle of a third append leaves part of a line without its end.
    QByteArray b = readAll(t.log());
    const QByteArray zweite = b.split('\n').at(1);
    writeAll(t.log(), b + zweite.left(zweite.size() / 3));

    Einreichungen l = LeseEinreichungen(t.log());
    EXPECT_EQ(l.eintraege.size(), 2);
    ASSERT_EQ(l.schaeden.size(), 1);
    EXPECT_EQ(l.schaeden.at(0), QStringLiteral("File \"%1\", line 3: no complete record, passed over").arg(t.log()));
    // The fragment stands behind the last complete record, so reading just the last one reports it
    // too. Damage further up is left out, as the test VeraenderterEintragFaelltAuf shows.
    const Einreichungen letzte = LeseLetzteEinreichung(t.log());
    ASSERT_EQ(letzte.eintraege.size(), 1);
    EXPECT_EQ(letzte.eintraege.at(0).zeit.time(), QTime(18, 2));
    EXPECT_EQ(letzte.schaeden, l.schaeden);

    // The new record must start on a line of its own. Joined to the fragment it would be
    // unreadable as well, and the count would stay at two.
    HaengeEinreichungAn(t.log(), beispiel(t, 4));
    l = LeseEinreichungen(t.log());
    ASSERT_EQ(l.eintraege.size(), 3);
    EXPECT_EQ(l.eintraege.at(2).zeit.time(), QTime(18, 4));
    // The fragment was neither removed nor completed: it is still there and counted once.
    EXPECT_EQ(l.schaeden.size(), 1);
    EXPECT_TRUE(readAll(t.log()).startsWith(b)); // nothing before was rewritten
}

TEST(Einreichungslog, VeraenderterEintragFaelltAuf) {
    const NachTransfer t;
    HaengeEinreichungAn(t.log(), beispiel(t, 1));
    HaengeEinreichungAn(t.log(), beispiel(t, 2));
    QByteArray b = readAll(t.log());
    const qsizetype p = b.indexOf("Muster");
    b[p] = 'N';
    writeAll(t.log(), b);
    const Einreichungen l = LeseEinreichungen(t.log());
    EXPECT_EQ(l.eintraege.size(), 1);
    ASSERT_EQ(l.schaeden.size(), 1);
    EXPECT_TRUE(l.schaeden.at(0).contains(QStringLiteral("line 1:")));
    // The change list needs only the last record; damage before it is the history's business.
    const Einreichungen letzte = LeseLetzteEinreichung(t.log());
    ASSERT_EQ(letzte.eintraege.size(), 1);
    EXPECT_EQ(letzte.eintraege.at(0).zeit.time(), QTime(18, 2));
    EXPECT_TRUE(letzte.schaeden.isEmpty());
}

TEST(Einreichungslog, DurchEineVerknuepfungWirdNichtGeschrieben) {
    const NachTransfer t;
    const QString ziel = t.tmp->path() + QStringLiteral("/anderswo.txt");
    writeAll(ziel, "fremd\n");
    // The link takes the log's name before the first append. Following it would write the record
    // into another file, so the append must throw and leave the target's bytes alone.
    ASSERT_TRUE(QFile::link(ziel, t.log()));
    EXPECT_THROW(HaengeEinreichungAn(t.log(), beispiel(t, 1)), IoFehler);
    EXPECT_EQ(readAll(ziel), QByteArray("fremd\n"));
}

// Sending through a real local server: a record only when both mails were accepted.
class NachDemVersand : public ::testing::Test {
protected:
    // The port comes from the running test server, so none is fixed here. The connection is
    // unencrypted, hence Verbindungsschutz::Keiner.
    MailEinstellungen einstellungen(int port) const {
        MailEinstellungen e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = port;
        e.schutz = Verbindungsschutz::Keiner;
        e.benutzer = kUser;
        return e;
    }
    // The eMail set here receives the club's own copy and so becomes the second recipient in the
    // record.
    TVereinRecord verein() const {
        TVereinRecord v;
        v.setPartner("Hans Meier");
        v.setVereinsname("SV Blau");
        v.seteMail("club@example.org");
        return v;
    }
};

TEST_F(NachDemVersand, ErfolgHaengtEinenEintragAn) {
    const NachTransfer t;
    SmtpServer server(false);
    Statuslog log;
    Versand v(log, einstellungen(server.port), kPass, t.tmp->path() + QStringLiteral("/MAILER.LOG"));
    // Versand is given the path of MAILER.LOG but none for the submission log. That a record
    // appears shows that SendeBeide does the recording itself.
    v.SendeBeide(verein(), "meldung@example.org", t.archiv);
    ASSERT_EQ(v.Gesendet, 2) << log.text().constData();
    const Einreichungen l = LeseEinreichungen(t.log());
    ASSERT_EQ(l.eintraege.size(), 1);
    const Einreichung& e = l.eintraege.at(0);
    EXPECT_EQ(e.empfaenger, (QStringList{QStringLiteral("meldung@example.org"), QStringLiteral("club@example.org")}));
    EXPECT_EQ(e.archiv, QFileInfo(t.archiv).fileName());
    ASSERT_EQ(e.antworten.size(), 2);
    for (const QString& a : e.antworten)
        EXPECT_TRUE(a.startsWith(QStringLiteral("250"))) << a.toStdString();
    // The record takes the clock's time, so only nearness can be tested; two minutes leave room
    // for a slow run.
    EXPECT_LE(qAbs(e.zeit.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(e.stand.schwimmer.size(), 3);
    // These words begin the message for a log that cannot be written, so they must be absent after
    // a success.
    EXPECT_FALSE(log.text().contains("Submission log"));
}

TEST_F(NachDemVersand, FehlschlagHaengtNichtsAn) {
    const NachTransfer t;
    SmtpServer server(false);
    const QString mailer = t.tmp->path() + QStringLiteral("/MAILER.LOG");
    {
        Statuslog log;
        // The wrong password stops the login, so neither mail leaves.
        Versand v(log, einstellungen(server.port), QStringLiteral("wrong-password"), mailer);
        v.SendeBeide(verein(), "meldung@example.org", t.archiv);
        EXPECT_EQ(v.Gesendet, 0);
    }
    {
        // The organiser's address is refused, the club's copy goes out: no submission either.
        Statuslog log;
        Versand v(log, einstellungen(server.port), kPass, mailer);
        v.SendeBeide(verein(), "kein Empfaenger", t.archiv);
        EXPECT_EQ(v.Gesendet, 1) << log.text().constData();
    }
    // Checked once after both blocks: neither attempt may have created the file, let alone a
    // record.
    EXPECT_FALSE(QFileInfo::exists(t.log()));
}

TEST_F(NachDemVersand, EinUnschreibbaresProtokollWirdImStatusGesagt) {
    const NachTransfer t;
    QDir().mkpath(t.log()); // a directory where the log should be
    SmtpServer server(false);
    Statuslog log;
    Versand v(log, einstellungen(server.port), kPass, t.tmp->path() + QStringLiteral("/MAILER.LOG"));
    v.SendeBeide(verein(), "meldung@example.org", t.archiv);
    EXPECT_EQ(v.Gesendet, 2);
    // Both mails are out before the log is written, so its failure must not count as a failure of
    // sending; a user told otherwise might send the entries twice. It shows in the status text
    // instead.
    EXPECT_EQ(v.Fehleranzahl, 0);
    EXPECT_TRUE(log.zeilen().contains("Submission log not written:")) << log.text().constData();
}

// The tool's way: transfer, send, then log and changes read what the sending recorded.
TEST(EinreichungMitDemWerkzeug, SendSchreibtDenEintragDenLogUndChangesLesen) {
    SmtpServer server(false);
    auto dir = tempDir(QStringLiteral("small-club"));
    // The tool takes the password from the environment and not from its arguments. The variable is
    // set for this one call and removed again, so that later tests do not inherit it.
    const auto sende = [&](int port) {
        qputenv("ZORIRODA_SMTP_PASSWORD", kPass.toUtf8());
        const Lauf l = test::cli({QStringLiteral("send"), dir->path(), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("--port"), QString::number(port), QStringLiteral("--security"),
                                  QStringLiteral("none"), QStringLiteral("--user"), kUser});
        qunsetenv("ZORIRODA_SMTP_PASSWORD");
        return l;
    };
    const Lauf t = test::cli({QStringLiteral("transfer"), dir->path(), QStringLiteral("--language"), QStringLiteral("E"),
                              QStringLiteral("--declare")});
    ASSERT_EQ(t.rc, 0) << t.err.toStdString();
    // The first line the transfer prints is the path of the archive.
    const QString archiv = t.out.section(QLatin1Char('\n'), 0, 0);
    const QString log = dir->path() + QStringLiteral("/Einreichungen.log");
    // A transfer alone is no submission; only sending may create the log.
    EXPECT_FALSE(QFileInfo::exists(log));

    const Lauf s = sende(server.port);
    ASSERT_EQ(s.rc, 0) << s.out.toStdString() << s.err.toStdString();
    Lauf l = test::cli({QStringLiteral("log"), dir->path()});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.contains(QFileInfo(archiv).fileName())) << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("  sha256:     ") +
                               QString::fromLatin1(QCryptographicHash::hash(readAll(archiv), QCryptographicHash::Sha256).toHex())));
    EXPECT_TRUE(l.out.contains(QStringLiteral("  answer:     250"))) << l.out.toStdString();
    const Lauf c = test::cli({QStringLiteral("changes"), dir->path()});
    // The date after these words is the moment of sending, so only the start and the end of the
    // output can be compared.
    EXPECT_TRUE(c.out.startsWith(QStringLiteral("since your submission of "))) << c.out.toStdString();
    EXPECT_TRUE(c.out.endsWith(QStringLiteral("\nno changes\n"))) << c.out.toStdString();

    // A server that is not there: nothing more is recorded.
    QTcpServer frei;
    // Listening and closing again yields a port number on which, in all likelihood, nobody
    // answers.
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost));
    const int zu = frei.serverPort();
    frei.close();
    const QByteArray vorher = readAll(log);
    EXPECT_NE(sende(zu).rc, 0);
    // The bytes are compared and not the records, so half a line left by the failed sending would
    // be noticed as well.
    EXPECT_EQ(readAll(log), vorher);
}

} // namespace
