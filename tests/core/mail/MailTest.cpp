/*
 * Sends mails to a local test server and checks what a run leaves behind: the status lines for the
 * user, the protocol in MAILER.LOG and the messages the server received. Tests on the fixture pass
 * settings and a club record to a Versand, then call SendeMail for one mail or SendeBeide for the
 * organiser's mail and the club's copy, and read log and counters afterwards. The other tests
 * check the status log, the password search and the address formatting directly. Session password,
 * environment and language are shared by the whole process, so tests that change them have to
 * clear them.
 */
#include "core/mail/SmtpVerbindung.h"
#include "core/mail/Statuslog.h"
#include "core/mail/Versand.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"
#include "support/TestSupport.h"
#include "SmtpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zr;
using zr::test::kPass;
using zr::test::kUser;
using zr::test::SmtpServer;

namespace {

// Gives each test its own temporary directory with an archive, a path for the protocol and a club
// record. The record's texts are converted to Windows-1252, the form in which the mail code takes
// them, and contain umlauts so that the header and body encoding gets exercised.
struct MailFixture : ::testing::Test {
    void SetUp() override {
        archiv = work.path() + QStringLiteral("/260513-Test-Me-SVBlau.Zip");
        QByteArray bytes;
        // 37 and 256 have no common factor, so the pattern runs through all 256 byte values. The
        // archive thus contains zero bytes, line breaks and high bytes, and an attachment treated
        // as text on its way would not compare equal.
        for (int i = 0; i < 5000; ++i)
            bytes.append(char((i * 37) % 256));
        test::writeAll(archiv, bytes);
        mailerLog = work.path() + QStringLiteral("/MAILER.LOG");
        verein.setPartner(cp("Hans Müller"));
        verein.setVereinsname(cp("SV Blau-Weiß"));
        verein.seteMail("club@example.org");
    }
    // Without a certificate file, caDatei stays empty and the test server's own certificate is not
    // accepted. Tests that need a working TLS connection pass server.cert.
    MailEinstellungen einstellungen(int port, Verbindungsschutz s, const QString& ca = QString()) const {
        MailEinstellungen e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = port;
        e.schutz = s;
        e.benutzer = kUser;
        e.caDatei = ca;
        return e;
    }
    // The status lines of one successful mail in their order, without blank lines. Other tests
    // rely on the positions: index 5 is the line about the login, and the first seven entries
    // reach up to "Sending mail ...".
    QList<QByteArray> erfolg(const QByteArray& an) const {
        return {"eMail to:     " + an, QByteArray(60, '='), "Connecting ...", "Connected.", "Sending NOOP ...",
                "Authentication successful !", "Sending mail ...", "Email has been sent."};
    }
    // Yields empty text if the file cannot be opened, so a missing protocol reads like an empty
    // one.
    QByteArray mailerLogText() const {
        QFile f(mailerLog);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Looks for the password in the protocol and the status log in each form it takes on the wire:
    // as it is, in Base64 as AUTH LOGIN sends it, and as the Base64 of zero byte, user, zero byte,
    // password that AUTH PLAIN sends. The first 12 characters of the latter, which encode 9 bytes,
    // are checked too, so a shortened line would also be found.
    void pruefeOhneKennwort(const Statuslog& log) const {
        const QByteArray pw = kPass.toUtf8();
        // The length is given explicitly because a QByteArray made from "\0" alone would be empty.
        const QByteArray plain = QByteArray("\0", 1) + kUser.toUtf8() + QByteArray("\0", 1) + pw;
        for (const QByteArray& hay : {mailerLogText(), log.text()}) {
            EXPECT_FALSE(hay.contains(pw));
            EXPECT_FALSE(hay.contains(pw.toBase64()));
            EXPECT_FALSE(hay.contains(plain.toBase64()));
            EXPECT_FALSE(hay.contains(plain.toBase64().left(12)));
        }
    }

    QTemporaryDir work;
    QString archiv;
    QString mailerLog;
    TVereinRecord verein;
};

// Lets tests address status lines by position without depending on the blank lines between the
// mails.
QList<QByteArray> ohneLeer(const QList<QByteArray>& z) {
    QList<QByteArray> out;
    for (const QByteArray& l : z)
        if (!l.isEmpty())
            out << l;
    return out;
}

} // namespace

// The carriage return vanishes, and the tab and the byte 0xE4 together leave two blanks.
// SchreibeStatusZeile still adds to the open line and then ends it, so the 300 characters that
// follow land in a second line, which is cut at 255.
TEST(Statuslog, WritesLikeAConsole) {
    Statuslog log;
    int changes = 0;
    log.geaendert = [&] { ++changes; };
    log.SchreibeStatus("ab\rc");
    log.SchreibeStatusZeichen('\t');
    log.SchreibeStatusZeichen(char(0xE4));
    log.SchreibeStatusZeile("d");
    log.SchreibeStatus(QByteArray(300, 'x'));
    ASSERT_EQ(log.zeilen().size(), 2);
    EXPECT_EQ(log.zeilen().at(0), QByteArray("abc  d"));
    EXPECT_EQ(log.zeilen().at(1).size(), 255);
    // A lower bound: the listener has to hear of the writes, but the exact number of calls is left
    // open.
    EXPECT_GE(changes, 4);
}

// Code 0 leaves the log untouched, even though a text is given. A negative code writes the text,
// then the code, then a blank line.
TEST(Statuslog, SeeErrorOnlyForNegativeCodes) {
    Statuslog log;
    log.SchreibeSeeFehler(0, "ignored");
    EXPECT_TRUE(log.zeilen().isEmpty());
    log.SchreibeSeeFehler(-7, "Couldn't connect to server");
    EXPECT_EQ(log.zeilen(), (QList<QByteArray>{"Couldn't connect to server", "SEE error -7.", ""}));
}

// One order for the program and the tool: this run's password of the same login, the
// environment, the keychain (none here), then the question, whose answer is held.
TEST(Kennwort, SessionThenEnvironmentThenKeychainThenTheQuestion) {
    // Points the session bus at a path that does not exist. A keychain on the machine running the
    // test can then neither answer nor ask, and the reason checked further down is the same
    // everywhere.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zoriroda-test-bus");
    // The keychain's jobs report through the event loop of an application, as in the tool.
    static int argc = 1;
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives. All of
    // them are therefore static, like the application itself.
    static char name[] = "test_core_mail";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    MailEinstellungen e;
    e.host = QStringLiteral("smtp.example.org");
    e.benutzer = QStringLiteral("verein");
    MailEinstellungen anderer = e;
    anderer.benutzer = QStringLiteral("jemand");
    int gefragt = 0;
    // Builds a question that counts its calls and gives a fixed answer; no value means the user
    // declined. The count shows whether an earlier source already sufficed, which the returned
    // password alone might not reveal.
    const auto frage = [&](std::optional<QString> antwort) {
        return [&gefragt, antwort](const MailEinstellungen&) {
            ++gefragt;
            return antwort;
        };
    };
    struct Fall {
        const char* was;
        std::function<void()> vorher;
        std::optional<QString> antwort;
        QString erwartet;
        int fragen;
    };
    // The first two cases offer a session password, an environment value and an answer at once,
    // each with a different text, so the result names its source. The last two leave just the
    // question.
    const Fall faelle[] = {
        {"this login's session password before the environment",
         [&] {
             merkeSitzungsKennwort(e, QStringLiteral("sitzung"));
             qputenv(kKennwortVariable, "umgebung");
         },
         QStringLiteral("gefragt"), QStringLiteral("sitzung"), 0},
        {"another login's is never offered",
         [&] {
             merkeSitzungsKennwort(anderer, QStringLiteral("sitzung"));
             qputenv(kKennwortVariable, "umgebung");
         },
         QStringLiteral("gefragt"), QStringLiteral("umgebung"), 0},
        {"asked last", [] {}, QStringLiteral("gefragt"), QStringLiteral("gefragt"), 1},
        {"declined", [] {}, std::nullopt, QString(), 1},
    };
    for (const Fall& f : faelle) {
        // Session password and environment outlast a case. Without clearing them, the answer held
        // after "asked last" would be returned in "declined", and the question would not be asked
        // there.
        vergissSitzungsKennwort();
        qunsetenv(kKennwortVariable);
        gefragt = 0;
        f.vorher();
        QString warum;
        EXPECT_EQ(ermittleKennwort(e, frage(f.antwort), &warum), f.erwartet) << f.was;
        EXPECT_EQ(gefragt, f.fragen) << f.was;
        // Why there is none, the keychain's real reason included (it says only "Unknown error").
        if (f.erwartet.isEmpty()) {
            EXPECT_TRUE(warum.contains(QLatin1String(
                "neither in ZORIRODA_SMTP_PASSWORD nor in the keychain (no keychain can be reached: the session bus "
                "/nonexistent/zoriroda-test-bus does not exist)")))
                << warum.toStdString();
        }
    }
    // The answer is held for the run: not asked again.
    vergissSitzungsKennwort();
    // The loop's last pass left the environment variable unset, so the question is the only source
    // here. The second call offers a different answer; getting "einmal" again, with the count
    // still at 1, proves that the first one was kept.
    gefragt = 0;
    EXPECT_EQ(ermittleKennwort(e, frage(QStringLiteral("einmal"))), QStringLiteral("einmal"));
    EXPECT_EQ(ermittleKennwort(e, frage(QStringLiteral("zweimal"))), QStringLiteral("einmal"));
    EXPECT_EQ(gefragt, 1);
    // Without server or login there is nobody to ask for.
    vergissSitzungsKennwort();
    // An empty host ends the search with an empty result before the question: the count stays at 1
    // although an answer was ready.
    MailEinstellungen ohneServer = e;
    ohneServer.host.clear();
    EXPECT_EQ(ermittleKennwort(ohneServer, frage(QStringLiteral("x"))), QString());
    EXPECT_EQ(gefragt, 1);
    // Leaves no session password behind for tests that run later in this process.
    vergissSitzungsKennwort();
}

TEST(Adresse, FormatCheck) {
    struct Fall {
        const char* text;
        bool gut;
    };
    const Fall faelle[] = {
        {"<a@b.org>", true},
        {"Hans <hans.mueller@verein.example.org>", true},
        {"<\?\?\?>", false},
        {"<a@b@c>", false},
        {"<@b.org>", false},
        {"<a@>", false},
        {"<a b@c.org>", false},
        {"<a@b.org>\r\nRCPT TO:<x@y>", false},
        {"a@b.org", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(SmtpVerbindung::pruefeAdresse(f.text) == 0, f.gut) << f.text;
}

TEST(Adresse, HeaderValuesCannotCarryLineBreaks) {
    // The line break is removed, not replaced, so the rest stays part of the same header value and
    // cannot begin a header of its own.
    EXPECT_EQ(kopfWert("Hans\r\nBcc: evil@example.org"), QByteArray("HansBcc: evil@example.org"));
    // ü is the byte FC in Windows-1252, so it becomes =FC inside the encoded word.
    EXPECT_EQ(kopfWert(cp("Müller")), QByteArray("=?windows-1252?Q?M=FCller?="));
}

TEST(Adresse, DisplayNameCannotSplitTheSender) {
    struct Fall {
        QByteArray name;
        QByteArray kopf;
    };
    // A blank alone needs no quotes, while comma, dot, quote, backslash and @ do; quotes and
    // backslashes inside are escaped as well. Once a name has a character outside ASCII it becomes
    // an encoded word instead, in which dot and comma turn into =2E and =2C and blanks into
    // underscores.
    const Fall faelle[] = {
        {"Anna Schmidt", "Anna Schmidt"},
        {"Meier, Hans", "\"Meier, Hans\""},
        {"Dr. Hans Meier", "\"Dr. Hans Meier\""},
        {"Anna \"Ani\" Schmidt", "\"Anna \\\"Ani\\\" Schmidt\""},
        {"a\\b@c", "\"a\\\\b@c\""},
        {cp("Dr. Müller, Hans"), "=?windows-1252?Q?Dr=2E_M=FCller=2C_Hans?="},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(anzeigeName(f.name), f.kopf) << f.name.constData();
}

TEST_F(MailFixture, SenderNameWithCommaOrQuotesStaysOneMailbox) {
    SmtpServer server(false);
    // A comma separates mailboxes in a From header, so "Meier, Hans" without quotes would be read
    // as two senders.
    const QByteArray namen[] = {"Meier, Hans", "Dr. Hans Meier", "Anna \"Ani\" Schmidt", cp("Müller, Jürgen")};
    for (const QByteArray& name : namen) {
        verein.setPartner(name);
        Statuslog log;
        Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
        v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
        EXPECT_EQ(v.Gesendet, 1) << log.text().constData();
    }
    const QList<QJsonObject> msgs = server.nachrichten();
    ASSERT_EQ(msgs.size(), int(std::size(namen)));
    for (int i = 0; i < msgs.size(); ++i) {
        // The server's reading of the From header as pairs of name and address. The order of the
        // messages is the order of sending, so index i belongs to namen[i].
        const QJsonArray boxen = msgs.at(i)[QStringLiteral("from_mailboxes")].toArray();
        ASSERT_EQ(boxen.size(), 1) << namen[i].constData();
        // The server reports Unicode text while the names are Windows-1252 bytes, so they are
        // converted before comparing.
        EXPECT_EQ(boxen.at(0).toArray().at(0).toString(), ausCp1252(namen[i]));
        EXPECT_EQ(boxen.at(0).toArray().at(1).toString(), QStringLiteral("club@example.org"));
    }
}

TEST_F(MailFixture, SendsToOrganiserAndCopyToClubWithStartTls) {
    SmtpServer server(true);
    Statuslog log;
    // server.cert serves as the trusted certificate, so the TLS handshake with the test server can
    // succeed.
    Versand v(log, einstellungen(server.port, Verbindungsschutz::StartTls, server.cert), kPass, mailerLog);
    v.SendeBeide(verein, "meldung@example.org", archiv);

    EXPECT_EQ(v.Gesendet, 2);
    EXPECT_EQ(v.Fehleranzahl, 0);
    // What a record of the submission takes: both accepted, and the server's own answers.
    const VersandErgebnis& erg = v.ergebnis();
    EXPECT_TRUE(erg.beideAngenommen());
    EXPECT_FALSE(erg.abgebrochen);
    ASSERT_EQ(erg.zustellungen.size(), 2);
    EXPECT_EQ(erg.zustellungen.at(0).empfaenger, QByteArray("meldung@example.org"));
    EXPECT_EQ(erg.zustellungen.at(0).antwort, QByteArray("250 OK: queued as 1"));
    EXPECT_EQ(erg.zustellungen.at(1).empfaenger, QByteArray("club@example.org"));
    EXPECT_EQ(erg.zustellungen.at(1).antwort, QByteArray("250 OK: queued as 2"));
    QList<QByteArray> erwartet = erfolg("meldung@example.org");
    // The complete status text, blank lines included: two separate the mails and one follows the
    // copy.
    erwartet << "" << "" << erfolg("club@example.org") << "";
    EXPECT_EQ(log.zeilen(), erwartet) << log.text().constData();

    const QList<QJsonObject> msgs = server.nachrichten();
    ASSERT_EQ(msgs.size(), 2);
    const QStringList an{QStringLiteral("<meldung@example.org>"), QStringLiteral("<club@example.org>")};
    const QByteArray archivBytes = test::readAll(archiv);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject& m = msgs.at(i);
        // Strips the angle brackets: the envelope carries the bare address.
        EXPECT_EQ(m[QStringLiteral("rcpt_tos")].toArray().at(0).toString(), an.at(i).mid(1).chopped(1));
        EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), QStringLiteral("club@example.org"));
        const QJsonObject h = m[QStringLiteral("headers")].toObject();
        EXPECT_EQ(h[QStringLiteral("Subject")].toString(), QStringLiteral("Meldungen / Entries / Inscriptions"));
        // The header is compared in its raw encoded form, so this also pins the character set and
        // the encoding used for the name.
        EXPECT_EQ(h[QStringLiteral("From")].toString(),
                  QStringLiteral("=?windows-1252?Q?Hans_M=FCller?= <club@example.org>"));
        const QJsonArray parts = m[QStringLiteral("parts")].toArray();
        ASSERT_EQ(parts.size(), 2);
        const QJsonObject text = parts.at(0).toObject();
        EXPECT_EQ(text[QStringLiteral("content_type")].toString(), QStringLiteral("text/plain"));
        EXPECT_EQ(text[QStringLiteral("charset")].toString(), QStringLiteral("windows-1252"));
        EXPECT_EQ(text[QStringLiteral("encoding")].toString(), QStringLiteral("quoted-printable"));
        const QByteArray body = QByteArray::fromHex(text[QStringLiteral("payload_hex")].toString().toLatin1());
        // Compared as Windows-1252 bytes after the transfer encoding has been undone. The text
        // begins with an empty line and ends with the club's name, without a line break after it.
        EXPECT_EQ(body, QByteArray("\r\n") + cp("Sehr geehrte Schwimmfreunde,\r\n\r\nals Anlage sind unsere Meldungen "
                                                "beigefügt.\r\nWir bitten um eine Meldebestätigung.\r\n\r\nMit "
                                                "freundlichen Grüßen\r\n\r\nHans Müller\r\nSV Blau-Weiß"));
        const QJsonObject att = parts.at(1).toObject();
        EXPECT_EQ(att[QStringLiteral("filename")].toString(), QStringLiteral("260513-Test-Me-SVBlau.Zip"));
        EXPECT_EQ(QByteArray::fromHex(att[QStringLiteral("payload_hex")].toString().toLatin1()), archivBytes);
    }
    EXPECT_TRUE(mailerLogText().contains("STARTTLS"));
    EXPECT_TRUE(mailerLogText().contains("AUTH"));
    EXPECT_EQ(server.quits(), 2); // two sessions, each ended properly
    // The protocol covers both connections of this run, so QUIT appears once for each.
    EXPECT_EQ(mailerLogText().count("> QUIT"), 2);
    pruefeOhneKennwort(log);
}

TEST_F(MailFixture, PlainConnectionWhenChosenWithDotLinesAndFullLongAddress) {
    SmtpServer server(false);
    // The club's name is the last line of the letter. In SMTP a line consisting of a single dot
    // ends the message, so lines beginning with a dot are sent with a second one that the receiver
    // removes. The text has to arrive with exactly one.
    verein.setVereinsname(".Punkt am Anfang");
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
    // 40 characters: the brackets must not cost the address its last characters.
    const QByteArray lang = "meldungen.schwimmfest@veranstalter.org.x";
    // Guards the test's own premise: a change to the address must not quietly alter its length.
    ASSERT_EQ(lang.size(), 40);
    v.SendeBeide(verein, lang, archiv);
    EXPECT_EQ(v.Gesendet, 2) << log.text().constData();
    const QList<QJsonObject> msgs = server.nachrichten();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs.at(0)[QStringLiteral("rcpt_tos")].toArray().at(0).toString(), QString::fromLatin1(lang));
    for (const QJsonObject& m : msgs) {
        const QByteArray body = QByteArray::fromHex(
            m[QStringLiteral("parts")].toArray().at(0).toObject()[QStringLiteral("payload_hex")].toString().toLatin1());
        EXPECT_TRUE(body.endsWith("\r\n.Punkt am Anfang")) << body.constData();
    }
    pruefeOhneKennwort(log);
}

TEST_F(MailFixture, BlanksAroundAddressesAreNoPartOfThem) {
    SmtpServer server(false);
    // Blanks stand around both addresses, because the club's serves twice: as sender of both mails
    // and as recipient of the copy.
    verein.seteMail(" club@example.org  ");
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
    v.SendeBeide(verein, "  meldung@example.org ", archiv);
    EXPECT_EQ(v.Gesendet, 2) << log.text().constData();
    const QList<QJsonObject> msgs = server.nachrichten();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs.at(0)[QStringLiteral("rcpt_tos")].toArray().at(0).toString(), QStringLiteral("meldung@example.org"));
    EXPECT_EQ(msgs.at(1)[QStringLiteral("rcpt_tos")].toArray().at(0).toString(), QStringLiteral("club@example.org"));
    EXPECT_EQ(msgs.at(0)[QStringLiteral("mail_from")].toString(), QStringLiteral("club@example.org"));
}

TEST_F(MailFixture, LineBreaksInClubDataCannotAddRecipientsOrHeaders) {
    SmtpServer server(false);
    // The name goes into the sender of both mails. So the copy fails as well, although the club's
    // own address is well formed, and nothing at all reaches the server.
    verein.setPartner("Eve\r\nBcc: evil@example.org");
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
    v.SendeBeide(verein, "meldung@example.org\r\nRCPT TO:<evil@example.org>", archiv);
    EXPECT_EQ(v.Gesendet, 0);
    EXPECT_TRUE(server.nachrichten().isEmpty());
    EXPECT_TRUE(log.zeilen().contains("sender: malformed e-mail address")) << log.text().constData();
}

TEST_F(MailFixture, RejectedCredentialsAreReportedPerConnection) {
    SmtpServer server(false);
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), QStringLiteral("wrong-password"), mailerLog);
    v.SendeBeide(verein, "meldung@example.org", archiv);
    EXPECT_EQ(v.Gesendet, 0);
    // Each mail opens its own connection and logs in again, so one wrong password counts as two
    // errors.
    EXPECT_EQ(v.Fehleranzahl, 2);
    const QList<QByteArray> z = ohneLeer(log.zeilen());
    ASSERT_GE(z.size(), 6);
    EXPECT_EQ(z.at(2), QByteArray("Connecting ..."));
    EXPECT_TRUE(z.at(3).startsWith("seeSmtpConnect: ")) << z.at(3).constData();
    // The codes are libcurl's with a minus sign; 67 is its code for a denied login.
    EXPECT_EQ(z.at(4), QByteArray("SEE error -67."));
    EXPECT_TRUE(server.nachrichten().isEmpty());
    EXPECT_FALSE(mailerLogText().contains("wrong-password"));
}

TEST_F(MailFixture, ServerDownAndEmptyRecipient) {
    // Listening briefly lets the system choose a free port. After closing it, a connection there
    // is refused at once.
    QTcpServer frei;
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost));
    const int port = frei.serverPort();
    frei.close(); // nothing listens there now
    Statuslog log;
    Versand v(log, einstellungen(port, Verbindungsschutz::StartTls), kPass, mailerLog);
    // The two mails fail for different reasons. The first has no recipient and is cancelled before
    // any connection; the copy is attempted all the same and meets the closed port.
    v.SendeBeide(verein, QByteArray(), archiv);
    EXPECT_EQ(v.Fehleranzahl, 2);
    const QList<QByteArray> z = log.zeilen();
    const QList<QByteArray> anfang{"eMail to:     ", QByteArray(60, '='), "no to-eMail-adress",
                                   "shipping eMail cancelled", "", "", "", "eMail to:     club@example.org",
                                   QByteArray(60, '='), "Connecting ..."};
    ASSERT_GE(z.size(), anfang.size() + 2);
    EXPECT_EQ(z.mid(0, anfang.size()), anfang) << log.text().constData();
    EXPECT_TRUE(z.at(anfang.size()).startsWith("seeSmtpConnect: ")) << log.text().constData();
    // libcurl's code 7: the connection could not be made.
    EXPECT_EQ(z.at(anfang.size() + 1), QByteArray("SEE error -7."));
}

TEST_F(MailFixture, AuthLoginKeepsThePasswordOutOfTheLog) {
    SmtpServer server(false, false, true);
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
    v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
    EXPECT_EQ(v.Gesendet, 1) << log.text().constData();
    EXPECT_TRUE(mailerLogText().contains("> AUTH LOGIN")) << mailerLogText().constData();
    EXPECT_TRUE(mailerLogText().contains("< 235")) << mailerLogText().constData();
    // The whole dialogue of one connection, in order.
    QList<QByteArray> befehle;
    // Client lines in the protocol contain " > ", and the command starts three characters after
    // it. Of "MAIL FROM:<...>" the first word remains. Login lines are left out, since their
    // number depends on the login method.
    for (const QByteArray& z : mailerLogText().split('\n')) {
        const qsizetype i = z.indexOf(" > ");
        if (i >= 0 && !z.contains("[credentials removed]") && z.mid(i + 3, 4) != "AUTH")
            befehle << z.mid(i + 3).split(' ').first().split(':').first();
    }
    // NOOP comes after the login and before the mail itself, and EHLO appears once, because
    // without STARTTLS there is no second greeting.
    EXPECT_EQ(befehle, (QList<QByteArray>{"EHLO", "NOOP", "MAIL", "RCPT", "DATA", "QUIT"}))
        << mailerLogText().constData();
    EXPECT_EQ(server.quits(), 1);
    pruefeOhneKennwort(log);
}

TEST_F(MailFixture, SmtpsFromTheFirstByte) {
    SmtpServer server(true, true);
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Smtps, server.cert), kPass, mailerLog);
    v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
    EXPECT_EQ(v.Gesendet, 1) << log.text().constData();
    EXPECT_EQ(ohneLeer(log.zeilen()), erfolg("meldung@example.org"));
    ASSERT_EQ(server.nachrichten().size(), 1);
    EXPECT_FALSE(mailerLogText().contains("STARTTLS")); // nothing went in clear before
    EXPECT_TRUE(mailerLogText().contains("> AUTH"));
    pruefeOhneKennwort(log);
}

TEST_F(MailFixture, UntrustedOrMismatchedCertificateStopsBeforeLogin) {
    SmtpServer server(true);
    struct Fall {
        const char* warum;
        QString host;
        QString ca;
    };
    // In the first case nothing vouches for the certificate. In the second it is trusted, but the
    // connection goes to "localhost" while the certificate belongs to another name. Both have to
    // end with the same code.
    const Fall faelle[] = {
        {"certificate not trusted", QStringLiteral("127.0.0.1"), QString()},
        {"certificate for another name", QStringLiteral("localhost"), server.cert},
    };
    for (const Fall& f : faelle) {
        // Each case must be judged by its own protocol, not by lines from the one before.
        QFile::remove(mailerLog);
        MailEinstellungen e = einstellungen(server.port, Verbindungsschutz::StartTls, f.ca);
        e.host = f.host;
        Statuslog log;
        Versand v(log, e, kPass, mailerLog);
        v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
        EXPECT_EQ(v.Gesendet, 0) << f.warum;
        const QList<QByteArray> z = ohneLeer(log.zeilen());
        ASSERT_GE(z.size(), 5) << f.warum;
        EXPECT_EQ(z.at(2), QByteArray("Connecting ...")) << f.warum;
        EXPECT_TRUE(z.at(3).startsWith("seeSmtpConnect: ")) << f.warum << ' ' << z.at(3).constData();
        // libcurl's code 60: the server's certificate could not be verified.
        EXPECT_EQ(z.last(), QByteArray("SEE error -60.")) << f.warum << '\n' << log.text().constData();
        // STARTTLS was requested but no login followed, so the connection ended before the
        // password was due.
        EXPECT_TRUE(mailerLogText().contains("STARTTLS")) << f.warum;
        EXPECT_FALSE(mailerLogText().contains("> AUTH")) << f.warum;
    }
    EXPECT_TRUE(server.nachrichten().isEmpty());
}

TEST_F(MailFixture, UnreadableArchiveFailsTheSendingWithTheReasonAndDeliversNothing) {
    SmtpServer server(false);
    struct Fall {
        const char* was;
        std::function<void()> mache;
        const char* grund;
    };
    // Both cases first remove the archive; in the second a directory of the same name takes its
    // place, so the path exists but cannot be attached.
    const Fall faelle[] = {
        {"missing", [&] { QFile::remove(archiv); }, "No such file or directory"},
        {"a directory", [&] { QFile::remove(archiv); QDir().mkdir(archiv); }, "not a plain file"},
    };
    for (const Fall& f : faelle) {
        f.mache();
        Statuslog log;
        Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
        v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
        EXPECT_EQ(v.Gesendet, 0) << f.was;
        EXPECT_EQ(v.Fehleranzahl, 1) << f.was;
        const QList<QByteArray> z = ohneLeer(log.zeilen());
        // Seven lines as in a successful mail, then the reason and the code in place of "Email has
        // been sent.". Connection and login thus come before the archive's failure is reported.
        ASSERT_EQ(z.size(), 9) << log.text().constData();
        EXPECT_EQ(z.mid(0, 7), erfolg("meldung@example.org").mid(0, 7)) << f.was;
        EXPECT_EQ(z.at(7), "seeSendEmail: attachment \"" + QFile::encodeName(QDir::toNativeSeparators(archiv)) + "\": " +
                               f.grund)
            << log.text().constData();
        EXPECT_EQ(z.at(8), QByteArray("SEE error -1005.")) << f.was;
        // Removes the directory made by the second case. After the first there is nothing to
        // remove, and the call has no effect.
        QDir().rmdir(archiv);
    }
    EXPECT_TRUE(server.nachrichten().isEmpty());
}

TEST_F(MailFixture, ServerWithoutAuthIsUsedSayingNoLoginTookPlace) {
    SmtpServer server(false, false, false, {QStringLiteral("--no-auth")});
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
    v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
    EXPECT_EQ(v.Gesendet, 1) << log.text().constData();
    QList<QByteArray> erwartet = erfolg("meldung@example.org");
    // Only the login line differs from a normal run. The mail goes out even though user and
    // password are set.
    erwartet[5] = "No login took place: the server offers none.";
    EXPECT_EQ(ohneLeer(log.zeilen()), erwartet);
    EXPECT_FALSE(mailerLogText().contains("> AUTH")) << mailerLogText().constData();
    EXPECT_EQ(server.nachrichten().size(), 1);
}

// A server that falls silent is given up after the answer time (shortened here), at whatever
// step it stops, and the connection is closed; nothing counts as sent.
TEST_F(MailFixture, ServerThatStopsAnsweringIsGivenUp) {
    struct Fall {
        const char* befehl;
        QList<QByteArray> bisDahin; // the status lines after "Connecting ..."
        const char* vorsatz;
    };
    // The three commands stop the run in different phases, seen in the prefix of the error line:
    // while connecting, at the separate NOOP, and while the mail is being handed over.
    const Fall faelle[] = {
        {"EHLO", {}, "seeSmtpConnect: "},
        {"NOOP", {"Connected.", "Sending NOOP ..."}, "seeCommand: "},
        {"DATA", {"Connected.", "Sending NOOP ...", "Authentication successful !", "Sending mail ..."}, "seeSendEmail: "},
    };
    for (const Fall& f : faelle) {
        // The command to fall silent at is a start option of the server, so each case needs its
        // own.
        SmtpServer server(false, false, false, {QStringLiteral("--hang"), QLatin1String(f.befehl)});
        Statuslog log;
        Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
        // Milliseconds, first for connecting, then for the answer. The message below states the
        // 300 ms as 1 s.
        v.setzeZeitlimits({2000, 300});
        QElapsedTimer uhr;
        uhr.start();
        v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
        EXPECT_LT(uhr.elapsed(), 5000) << f.befehl;
        EXPECT_EQ(v.Gesendet, 0) << f.befehl;
        EXPECT_EQ(v.Fehleranzahl, 1) << f.befehl;
        QList<QByteArray> erwartet{"eMail to:     meldung@example.org", QByteArray(60, '='), "Connecting ..."};
        erwartet << f.bisDahin << QByteArray(f.vorsatz) + "the server did not answer for 1 s" << "SEE error -1004.";
        EXPECT_EQ(ohneLeer(log.zeilen()), erwartet) << log.text().constData();
        ASSERT_EQ(v.ergebnis().zustellungen.size(), 1);
        // The failed mail still has its entry in the result, marked as not accepted.
        EXPECT_FALSE(v.ergebnis().zustellungen.at(0).angenommen);
        EXPECT_TRUE(server.nachrichten().isEmpty()) << f.befehl;
        QElapsedTimer warte;
        warte.start();
        // The server notes the closed connection in its own time, so the test polls for up to 3
        // seconds instead of looking just once.
        while (server.geschlossen().isEmpty() && warte.elapsed() < 3000)
            QThread::msleep(20);
        EXPECT_EQ(server.geschlossen(), QByteArray(f.befehl) + '\n');
    }
}

// A server whose queue of connections is full never takes ours: given up after the connect
// time (shortened here), with libcurl's reason.
TEST_F(MailFixture, ConnectionNeverTakenIsGivenUpAfterTheConnectTime) {
    const int lauscher = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(lauscher, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof a;
    ASSERT_EQ(::bind(lauscher, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A queue length of 0 and a port chosen by the system, which getsockname then reports. Nobody
    // ever calls accept on this socket.
    ASSERT_EQ(::listen(lauscher, 0), 0);
    ASSERT_EQ(::getsockname(lauscher, reinterpret_cast<sockaddr*>(&a), &laenge), 0);
    std::vector<int> fuellung; // never accepted: they fill the queue
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because connect would otherwise hang the test itself as soon as the queue
        // is full.
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fuellung.push_back(c);
    }
    // Gives the filling connections time to settle in the queue before the real attempt starts.
    QThread::msleep(100);
    Statuslog log;
    Versand v(log, einstellungen(ntohs(a.sin_port), Verbindungsschutz::Keiner), kPass, mailerLog);
    // Just the connect limit is short here. With the answer limit at a minute, an end within 3
    // seconds can only come from the connect limit.
    v.setzeZeitlimits({300, 60000});
    QElapsedTimer uhr;
    uhr.start();
    v.SendeMail("meldung@example.org", mailFelder(verein, archiv));
    const qint64 dauer = uhr.elapsed();
    for (int c : fuellung)
        ::close(c);
    ::close(lauscher);
    // Slightly below the 300 ms to allow for timer tolerance. It shows that the attempt really
    // waited and was not simply refused.
    EXPECT_GE(dauer, 250);
    EXPECT_LT(dauer, 3000);
    const QList<QByteArray> z = ohneLeer(log.zeilen());
    ASSERT_EQ(z.size(), 5) << log.text().constData();
    // Leaves out the first letter so that "Timeout" and "timeout" both match.
    EXPECT_TRUE(z.at(3).startsWith("seeSmtpConnect: ") && z.at(3).contains("imeout")) << z.at(3).constData();
    // libcurl's code 28: the operation timed out.
    EXPECT_EQ(z.at(4), QByteArray("SEE error -28."));
}

// The user's cancel, from another thread while the server keeps silent, ends the connection at
// once (the answer time is the real one here) and the copy is not attempted.
TEST_F(MailFixture, CancelEndsTheConnectionAtOnceAndSkipsTheCopy) {
    for (const char* befehl : {"NOOP", "DATA"}) {
        SmtpServer server(false, false, false, {QStringLiteral("--hang"), QLatin1String(befehl)});
        Statuslog log;
        Abbruch abbruch;
        Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
        // Versand gets a pointer. The object is declared before it and therefore outlives it.
        v.setzeAbbruch(&abbruch);
        // Waits until the server has received the command and fallen silent, so the cancel
        // reliably meets a connection that is waiting for an answer, not one that is still being
        // set up.
        std::thread nutzer([&] {
            while (server.verstummt().isEmpty())
                QThread::msleep(10);
            abbruch.ausloesen();
        });
        QElapsedTimer uhr;
        uhr.start();
        v.SendeBeide(verein, "meldung@example.org", archiv);
        // The thread refers to the server and the cancel object, so it has to finish before either
        // goes out of scope at the end of the pass.
        nutzer.join();
        EXPECT_LT(uhr.elapsed(), 5000) << befehl;
        EXPECT_EQ(v.Gesendet, 0);
        // One error and one entry in the result: the skipped copy was never attempted, so it
        // counts neither as sent nor as failed.
        EXPECT_EQ(v.Fehleranzahl, 1);
        EXPECT_TRUE(v.ergebnis().abgebrochen);
        EXPECT_EQ(v.ergebnis().zustellungen.size(), 1);
        const QList<QByteArray> z = ohneLeer(log.zeilen());
        ASSERT_GE(z.size(), 3);
        // Counted from the end, because the number of lines before depends on the command at which
        // the server fell silent.
        EXPECT_TRUE(z.at(z.size() - 3).endsWith(": cancelled by the user")) << log.text().constData();
        EXPECT_EQ(z.at(z.size() - 2), QByteArray("SEE error -1003."));
        EXPECT_EQ(z.last(), QByteArray("Sending cancelled: the copy to club@example.org has not been sent."));
        EXPECT_FALSE(log.text().contains("eMail to:     club@example.org"));
        QElapsedTimer warte;
        warte.start();
        while (server.geschlossen().isEmpty() && warte.elapsed() < 3000)
            QThread::msleep(20);
        EXPECT_EQ(server.geschlossen(), QByteArray(befehl) + '\n');
        EXPECT_TRUE(server.nachrichten().isEmpty());
    }
}

TEST_F(MailFixture, MailerLogHoldsTheLastSendingOnlyAndIsNeverWrittenThroughALink) {
    SmtpServer server(false);
    for (int i = 0; i < 2; ++i) {
        Statuslog log;
        Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
        v.SendeBeide(verein, "meldung@example.org", archiv);
        EXPECT_EQ(v.Gesendet, 2);
    }
    // Two runs with two mails each would leave four greetings if the protocol were continued. Two
    // show that the second run replaced it.
    EXPECT_EQ(mailerLogText().count("> EHLO"), 2) << mailerLogText().constData();
    EXPECT_EQ(mailerLogText().count("> QUIT"), 2);

    QFile::remove(mailerLog);
    const QString fremd = work.path() + QStringLiteral("/fremd.txt");
    test::writeAll(fremd, "not ours");
    // The protocol's path now leads to another file. Writing through the link would overwrite that
    // file's content.
    ASSERT_TRUE(QFile::link(fremd, mailerLog));
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::Keiner), kPass, mailerLog);
    v.SendeBeide(verein, "meldung@example.org", archiv);
    EXPECT_EQ(v.Gesendet, 2); // the log is not worth failing the sending for
    EXPECT_EQ(test::readAll(fremd), QByteArray("not ours"));
    EXPECT_TRUE(log.text().contains(QFile::encodeName(QDir::toNativeSeparators(mailerLog)) +
                                    " cannot be written (it is a link)."))
        << log.text().constData();
}

TEST_F(MailFixture, StartTlsRequiredRefusesServerWithoutIt) {
    SmtpServer server(false);
    Statuslog log;
    Versand v(log, einstellungen(server.port, Verbindungsschutz::StartTls), kPass, mailerLog);
    v.SendeBeide(verein, "meldung@example.org", archiv);
    // The server does not offer STARTTLS. The run must not fall back to a connection in clear, so
    // both mails fail and no login is tried.
    EXPECT_EQ(v.Gesendet, 0);
    EXPECT_TRUE(server.nachrichten().isEmpty());
    EXPECT_FALSE(mailerLogText().contains("> AUTH"));
}

TEST_F(MailFixture, MissingSettingsAreNamed) {
    struct Fall {
        const char* feld;
        const char* meldung;
    };
    const Fall faelle[] = {{"host", "no SMTP-Server"}, {"user", "no login-name"}, {"pass", "no password"},
                           {"from", "no from-name"},   {"mail", "no from-eMail-adress"}};
    for (const Fall& f : faelle) {
        // The port does not matter: a missing setting is reported before any connection is tried,
        // as the third status line shows.
        MailEinstellungen e = einstellungen(1, Verbindungsschutz::StartTls);
        QString pw = kPass;
        // A copy, so that emptying a field affects this case alone.
        TVereinRecord club = verein;
        const QByteArray feld(f.feld);
        if (feld == "host") e.host.clear();
        if (feld == "user") e.benutzer.clear();
        if (feld == "pass") pw.clear();
        if (feld == "from") club.setPartner(QByteArray());
        if (feld == "mail") club.seteMail(QByteArray());
        Statuslog log;
        Versand v(log, e, pw, mailerLog);
        v.SendeBeide(club, "meldung@example.org", archiv);
        EXPECT_EQ(v.Fehleranzahl, 2) << f.feld;
        // value() returns an empty array if the log is shorter, so a missing line fails the
        // comparison without ending the test program.
        EXPECT_EQ(log.zeilen().value(2), QByteArray(f.meldung)) << f.feld;
        EXPECT_EQ(log.zeilen().value(3), QByteArray("shipping eMail cancelled")) << f.feld;
    }
}

// The status lines follow the chosen language; without one (the command line) they are English.
TEST_F(MailFixture, StatusLinesInTheUsersLanguage) {
    struct Fall {
        char sprache;
        QList<QByteArray> zeilen;
    };
    // The expected texts pass through cp because the status log holds Windows-1252 bytes. Language
    // 0 stands for none chosen and has to give the English lines.
    const Fall faelle[] = {
        {'D', {cp("eMail an:     "), cp("keine Empfänger-eMail-Adresse"), cp("Versand der eMail abgebrochen"),
               cp("Verbindung wird aufgebaut ..."), cp("SEE-Fehler -7.")}},
        {'E', {cp("eMail to:     "), cp("no to-eMail-adress"), cp("shipping eMail cancelled"), cp("Connecting ..."),
               cp("SEE error -7.")}},
        {'F', {cp("eMail à :     "), cp("pas d'adresse eMail de destinataire"), cp("envoi de l'eMail annulé"),
               cp("Connexion ..."), cp("erreur SEE -7.")}},
        {0, {cp("eMail to:     "), cp("no to-eMail-adress"), cp("shipping eMail cancelled"), cp("Connecting ..."),
             cp("SEE error -7.")}},
    };
    QTcpServer frei;
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost));
    const int port = frei.serverPort();
    frei.close();
    for (const Fall& f : faelle) {
        G().Sprache = f.sprache;
        Statuslog log;
        Versand v(log, einstellungen(port, Verbindungsschutz::StartTls), kPass, mailerLog);
        v.SendeBeide(verein, QByteArray(), archiv);
        const QList<QByteArray> z = log.zeilen();
        ASSERT_GE(z.size(), 12) << f.sprache;
        EXPECT_EQ((QList<QByteArray>{z.at(0), z.at(2), z.at(3), z.at(9), z.at(11)}), f.zeilen) << log.text().constData();
    }
    // The language is global; resetting it gives later tests the English lines they expect.
    G().Sprache = 0;
}
