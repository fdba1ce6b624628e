/*
 * Drives the TVersandadresse dialog through its opening wait, the choice between sending now and
 * later, the sending itself and its texts in three languages. Every test starts from a fresh
 * program directory with its own settings file and a remembered password. A test that sends adds a
 * club record, mail settings with the port of a test SMTP server and an archive. Answers to
 * message boxes must be queued before the click that raises them, because the click returns only
 * when the sending is over. The wait tests run on a fake clock, the sending tests on real time.
 */
#include "core/records/VereinRecord.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/RecordFile.h"
#include "core/mail/MailEinstellungen.h"
#include "support/Hinweisprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/mail/SmtpServer.h"  // tests/core/mail
#include "ui/mail/BlinkLabel.h"
#include "ui/mail/OhneSchluesselbund.h"
#include "ui/mail/TVersandadresse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace zr;

namespace {
// A clock that looks at the dialog the first time someone waits on it.
class BeobachtendeUhr final : public Uhr {
public:
    // Runs once, inside the first schlafe() call, so a test can look at the dialog or close it
    // while FormActivate() has not returned yet.
    std::function<void()> beimErstenWarten;
    qint64 ticks() const override { return m_now; }
    // No real time passes: the clock jumps ahead by the requested span, so a wait of twenty
    // seconds ends at once as long as the waiting code reads its time from ticks().
    void schlafe(qint64 ms) override {
        if (beimErstenWarten) {
            // The callback is taken out and the member emptied before the call, so a callback that
            // leads to another wait does not run again. The explicit nullptr is needed because a
            // moved-from std::function has no guaranteed content.
            auto f = std::move(beimErstenWarten);
            beimErstenWarten = nullptr;
            f();
        }
        // The time is added after the callback, so the first step still counts when the callback
        // has just closed the dialog.
        m_now += ms;
        m_summe += ms;
    }
    // Holds only the time slept; the start value of m_now does not enter into it.
    qint64 summe() const { return m_summe; }

private:
    qint64 m_now = 5000;
    qint64 m_summe = 0;
};
} // namespace

class VersandadresseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Declared after dir and so destroyed before it: the directory still exists when QSettings
    // writes its pending values on destruction.
    std::unique_ptr<QSettings> settings;
    std::optional<test::Hinweisprotokoll> hinweise;

    // Writes two records into the program directory: r0 with the address that entries go to, which
    // may be empty, and r1 with the club itself, whose address receives the copy.
    void schreibeVerein(const QByteArray& meldeadresse) {
        TVereinRecord r0, r1;
        r0.seteMail(meldeadresse);
        r1.setPartner("Anna Schmidt");
        // A single byte above ASCII, the Latin-1 code of ä, is appended to the name, so the record
        // holds text that is not valid UTF-8.
        r1.setVereinsname(QByteArray("SC Delphin ") + char(0xE4));
        r1.seteMail("club@example.org");
        test::Programmverzeichnis().vereine(r0, r1).schreibe(dir->path());
    }
    // Plain connection to the local test server. The port is chosen by the server at run time, so
    // the default 0 serves only where the settings name a login and nobody connects with them.
    static MailEinstellungen testServer(int port = 0) {
        MailEinstellungen e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = port;
        e.schutz = Verbindungsschutz::Keiner;
        e.benutzer = test::kUser;
        return e;
    }
    // Reaches a dialog only if the test also passes the same settings object to
    // setzeEinstellungen().
    void einstellungen(int port) { speichereMailEinstellungen(*settings, testServer(port)); }

private Q_SLOTS:
    void initTestCase() {
        // No keychain here: the password must then be asked for, never hang the dialog.
        test::ohneSchluesselbund();
    }
    void init() {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'D');
        settings = std::make_unique<QSettings>(dir->path() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
        // A new protocol for each test, so answers left over and messages shown in one test do not
        // reach the next.
        hinweise.emplace();
        // Kept under port 0, while the sending tests use the server's real port.
        // nowSendsBothAndTurnsGreen has nobody to answer a password prompt, so it relies on the
        // password being found although the ports differ.
        TVersandadresse::setzeSitzungsKennwort(testServer(), test::kPass);
    }
    void cleanup() {
        hinweise.reset();
        // The clock a test installed was a local variable of that test and is gone by now; the
        // global pointer must be taken back before anything asks for the time again.
        setzeUhr(nullptr);
        // The password is held outside the dialog and outlives it, so it has to be dropped here.
        TVersandadresse::vergissSitzungsKennwort();
    }

    void waitsTwentySecondsByTheClockThenOffersTheChoice() {
        // Declared before the dialog, so that it is destroyed after it.
        BeobachtendeUhr u;
        setzeUhr(&u);
        TVersandadresse dlg;
        dlg.show();
        bool wartenSichtbar = false, blinkt = false, panelVersteckt = false;
        // Records the state in the middle of the wait; the checks follow after FormActivate() has
        // returned, because by then the label is hidden again and the panel shown.
        u.beimErstenWarten = [&] {
            auto* w = dlg.findChild<BlinkLabel*>(QStringLiteral("Warten1"));
            wartenSichtbar = w->isVisible();
            blinkt = w->blinkt() && w->intervall() == 1000;
            panelVersteckt = !dlg.findChild<QFrame*>(QStringLiteral("Panel1"))->isVisible();
        };
        // Requests the wait. FormActivate() is called directly, so the test does not depend on the
        // window system activating the window.
        dlg.NachVuvedaze = true;
        dlg.FormActivate();
        QVERIFY(wartenSichtbar);
        QVERIFY(blinkt);
        QVERIFY(panelVersteckt);
        // The upper bound allows the last step to overshoot by less than 100 ms: steps of 30 ms
        // end at 20010 and pass, steps of 150 ms end at 20100 and fail.
        QVERIFY(u.summe() >= 20000 && u.summe() < 20100);
        QVERIFY(!dlg.findChild<BlinkLabel*>(QStringLiteral("Warten1"))->isVisible());
        QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("Panel1"))->isVisible());
        QVERIFY(!dlg.NachVuvedaze);
        // A later activation does not wait again.
        dlg.FormActivate();
        // A second wait would bring the sum to about 40000.
        QVERIFY(u.summe() < 20100);
    }

    void closingDuringTheWaitEndsIt() {
        BeobachtendeUhr u;
        setzeUhr(&u);
        TVersandadresse dlg;
        dlg.show();
        u.beimErstenWarten = [&] { dlg.reject(); }; // Escape while the printout is checked
        dlg.NachVuvedaze = true;
        dlg.FormActivate();
        // The limit is above zero because the step in which the dialog was closed is still added
        // to the sum.
        QVERIFY2(u.summe() < 1000, qPrintable(QString::number(u.summe())));
        QVERIFY(!dlg.isVisible());
        // The request is used up even though the wait was cut short, so showing the dialog again
        // would not start it anew.
        QVERIFY(!dlg.NachVuvedaze);
    }

    void passwordOfAnotherLoginIsNotOfferedButAskedFor() {
        // One answer for each of the two clicks below; both must be queued now.
        hinweise->antworte({ErgebnisYes, ErgebnisYes}); // the mail is sent now, twice
        test::SmtpServer server(false);
        schreibeVerein("meldung@example.org");
        einstellungen(server.port);
        // Typed earlier for another login on this server: it must not reach this one.
        MailEinstellungen frueher = testServer();
        // Host and protection stay the same and only the user differs, so the user alone must keep
        // this password from being used.
        frueher.benutzer = QStringLiteral("frueher");
        TVersandadresse::setzeSitzungsKennwort(frueher, QStringLiteral("anderes-Kennwort"));
        const QString archiv = dir->path() + QStringLiteral("/Export.Zip");
        test::writeAll(archiv, "PK");
        TVersandadresse dlg;
        dlg.setzeEinstellungen(settings.get());
        dlg.setzeEmpfaenger("meldung@example.org");
        dlg.setzeArchiv(archiv);
        dlg.show();

        QStringList gefragt;
        QTimer t;
        // The password prompt is modal and runs its own event loop inside eMailJetztClick(), so
        // only a timer can reach it. It keeps ticking until stopped and would answer and count a
        // second prompt too.
        connect(&t, &QTimer::timeout, &dlg, [&] {
            auto* frage = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!frage)
                return;
            gefragt << frage->labelText();
            // The typed text must be masked on the screen.
            QCOMPARE(frage->textEchoMode(), QLineEdit::Password);
            frage->setTextValue(test::kPass);
            frage->accept();
        });
        t.start(10);
        dlg.eMailJetztClick();
        QCOMPARE(gefragt.size(), 1);
        // The prompt names the login it wants the password for.
        QVERIFY2(gefragt.first().contains(test::kUser), qPrintable(gefragt.first()));
        QVERIFY2(dlg.Gesendet() == 2, dlg.status().text().constData());
        // Held in memory for the next click: not asked again.
        dlg.eMailJetztClick();
        t.stop();
        QCOMPARE(gefragt.size(), 1);
        // Still 2 and not 4: the counter starts over with each click, while the server below has
        // seen both rounds, two clicks with two mails each.
        QCOMPARE(dlg.Gesendet(), 2);
        QCOMPARE(server.nachrichten().size(), 4);
        // The password may stay in memory but must not reach the settings file.
        QVERIFY(!test::readAll(settings->fileName()).contains(test::kPass.toUtf8()));
    }

    void laterSendsNothingAndNoKeepsTheChoice() {
        schreibeVerein("meldung@example.org");
        TVersandadresse dlg;
        dlg.show();
        // Answers the question before sending with No, so the click must leave the dialog as it
        // was. No server is started, since nothing may be sent.
        hinweise->antworte({ErgebnisNo});
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("eMailJetzt")), Qt::LeftButton);
        QCOMPARE(hinweise->gezeigt.size(), size_t(1));
        // Only the beginning is compared. The address in it comes from the club's own record, r1
        // in schreibeVerein().
        QVERIFY(hinweise->gezeigt.front().text.startsWith(
            QStringLiteral("Die eMail wird jetzt verschickt.\n\nEine Kopie dieser eMail "
                           "geht an:\nclub@example.org")));
        QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("Panel1"))->isVisible());
        QVERIFY(!dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"))->isVisible());
        // Later closes the dialog as rejected, which tells the caller that no mail went out.
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("eMailSpaeter")), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.Gesendet(), 0);
    }

    void nowSendsBothAndTurnsGreen() {
        hinweise->antworte({ErgebnisYes}); // the mail is sent now
        test::SmtpServer server(false);
        schreibeVerein("meldung@example.org");
        einstellungen(server.port);
        const QString archiv = dir->path() + QStringLiteral("/Export.Zip");
        test::writeAll(archiv, "PK archive bytes");
        TVersandadresse dlg;
        dlg.setzeEinstellungen(settings.get());
        dlg.setzeEmpfaenger("meldung@example.org");
        dlg.setzeArchiv(archiv);
        dlg.show();
        // Returns after both mails are through; the password comes from init(), so no prompt
        // appears.
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("eMailJetzt")), Qt::LeftButton);
        QCOMPARE(dlg.Gesendet(), 2);
        QCOMPARE(dlg.Fehleranzahl(), 0);
        auto* status = dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"));
        QVERIFY(status->isVisible());
        // One success line for the organiser's mail and one for the copy.
        QCOMPARE(status->toPlainText().count(QStringLiteral("Die eMail wurde gesendet.")), 2);
        QVERIFY(status->styleSheet().contains(QStringLiteral("lime")));
        QVERIFY(dlg.findChild<QPushButton*>(QStringLiteral("SchalterEnde"))->isVisible());
        // The log shown to the user must not reveal the password.
        QVERIFY(!status->toPlainText().contains(test::kPass));
        QCOMPARE(server.nachrichten().size(), 2);
        QVERIFY(QFile::exists(dir->path() + QStringLiteral("/MAILER.LOG")));
    }

    void emptyEntryAddressStillSendsTheCopyAndTurnsRed() {
        hinweise->antworte({ErgebnisYes}); // the mail is sent now
        test::SmtpServer server(false);
        // The entry address is empty and setzeEmpfaenger() is not called either, so the first mail
        // has no recipient.
        schreibeVerein(QByteArray());
        einstellungen(server.port);
        const QString archiv = dir->path() + QStringLiteral("/Export.Zip");
        test::writeAll(archiv, "PK");
        TVersandadresse dlg;
        dlg.setzeEinstellungen(settings.get());
        dlg.setzeArchiv(archiv);
        dlg.show();
        dlg.eMailJetztClick();
        // One mail fails before it reaches the server and the other goes out; a single failure is
        // enough to turn the status red.
        QCOMPARE(dlg.Gesendet(), 1);
        QCOMPARE(dlg.Fehleranzahl(), 1);
        auto* status = dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"));
        QVERIFY(status->toPlainText().contains(QString::fromUtf8("keine Empfänger-eMail-Adresse\nVersand der eMail abgebrochen")));
        QVERIFY(status->styleSheet().contains(QStringLiteral("red")));
        const QList<QJsonObject> msgs = server.nachrichten();
        QCOMPARE(msgs.size(), 1);
        QCOMPARE(msgs.at(0)[QStringLiteral("rcpt_tos")].toArray().at(0).toString(), QStringLiteral("club@example.org"));
    }

    // While the server keeps silent after the message, the window answers, shows how far the
    // sending got and offers to cancel; the button and Escape both end the connection at once
    // (the answer time is the real minute) and the copy is not sent.
    void sendingRunsBesideTheWindowAndCancelEndsTheConnection() {
        // Server, dialog and queued answer are made anew in each round, because a cancelled
        // sending uses up all three.
        for (const bool mitEscape : {false, true}) {
            hinweise->antworte({ErgebnisYes}); // the mail is sent now
            test::SmtpServer server(false, false, false, {QStringLiteral("--hang"), QStringLiteral("DATA")});
            schreibeVerein("meldung@example.org");
            einstellungen(server.port);
            const QString archiv = dir->path() + QStringLiteral("/Export.Zip");
            test::writeAll(archiv, "PK archive bytes");
            TVersandadresse dlg;
            dlg.setzeEinstellungen(settings.get());
            dlg.setzeEmpfaenger("meldung@example.org");
            dlg.setzeArchiv(archiv);
            dlg.show();
            auto* status = dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"));
            auto* abbrechen = dlg.findChild<QPushButton*>(QStringLiteral("SchalterAbbrechen"));
            auto* ende = dlg.findChild<QPushButton*>(QStringLiteral("SchalterEnde"));
            QVERIFY(abbrechen && !abbrechen->isVisible());

            // Counted only once the server has reported its silence, because the tests before it
            // in the condition return first. The user therefore acts on the fifth such tick.
            int takte = 0;
            // Doubles as the mark that the user has acted: once it holds the status text, later
            // ticks do nothing, so the sending is cancelled only once.
            QString waehrenddessen;
            bool knopfDa = false, endeVersteckt = false;
            QTimer t;
            connect(&t, &QTimer::timeout, &dlg, [&] {
                // Some ticks of the window's own while the server keeps silent, then the user acts.
                if (!waehrenddessen.isEmpty() || server.verstummt().isEmpty() || ++takte < 5)
                    return;
                waehrenddessen = status->toPlainText();
                knopfDa = abbrechen->isVisible() && abbrechen->isEnabled();
                endeVersteckt = !ende->isVisible();
                if (mitEscape)
                    QTest::keyClick(&dlg, Qt::Key_Escape);
                else
                    QTest::mouseClick(abbrechen, Qt::LeftButton);
            });
            t.start(10);
            QElapsedTimer uhr;
            uhr.start();
            // Blocks until the sending has ended, yet the timer ticks during it; that is what
            // shows the window is still being served.
            dlg.eMailJetztClick();
            t.stop();
            QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
            QVERIFY2(waehrenddessen.trimmed().endsWith(QStringLiteral("eMail wird gesendet ...")), qPrintable(waehrenddessen));
            QVERIFY(knopfDa);
            QVERIFY(endeVersteckt);

            QVERIFY(dlg.isVisible()); // Escape cancelled the sending, not the dialog
            QCOMPARE(dlg.Gesendet(), 0);
            // Only the organiser's mail counts as an error. The copy was never tried and is
            // reported in the closing line instead.
            QCOMPARE(dlg.Fehleranzahl(), 1);
            QVERIFY(dlg.ergebnis().abgebrochen);
            QVERIFY(!dlg.ergebnis().beideAngenommen());
            const QString text = status->toPlainText();
            QVERIFY2(text.contains(QStringLiteral("seeSendEmail: vom Benutzer abgebrochen\nSEE-Fehler -1003.")),
                     qPrintable(text));
            QVERIFY2(text.trimmed().endsWith(QStringLiteral("Versand abgebrochen: die Kopie an club@example.org wurde nicht gesendet.")),
                     qPrintable(text));
            QVERIFY(status->styleSheet().contains(QStringLiteral("red")));
            QVERIFY(ende->isVisible());
            QVERIFY(!abbrechen->isVisible());
            // The server may notice the closed connection a little after the click has returned,
            // so its report is polled for up to 3 seconds.
            QTRY_COMPARE_WITH_TIMEOUT(server.geschlossen(), QByteArray("DATA\n"), 3000);
            QVERIFY(server.nachrichten().isEmpty());
        }
    }

    // A server that stops answering after the login is given up after the answer time (short
    // here), for the organiser's mail and for the copy; the window keeps answering meanwhile.
    void aSilentServerIsGivenUpWhileTheWindowKeepsAnswering() {
        hinweise->antworte({ErgebnisYes}); // the mail is sent now
        test::SmtpServer server(false, false, false, {QStringLiteral("--hang"), QStringLiteral("NOOP")});
        schreibeVerein("meldung@example.org");
        einstellungen(server.port);
        const QString archiv = dir->path() + QStringLiteral("/Export.Zip");
        test::writeAll(archiv, "PK");
        TVersandadresse dlg;
        dlg.setzeEinstellungen(settings.get());
        // The second value, 300 ms, is the time to wait for an answer. The status gives it as 1 s
        // because the text rounds up to whole seconds.
        dlg.setzeZeitlimits({2000, 300});
        dlg.setzeEmpfaenger("meldung@example.org");
        dlg.setzeArchiv(archiv);
        dlg.show();
        int takte = 0;
        QTimer t;
        connect(&t, &QTimer::timeout, &dlg, [&] { ++takte; });
        t.start(20);
        QElapsedTimer uhr;
        uhr.start();
        dlg.eMailJetztClick();
        QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
        // Two timeouts of 300 ms leave room for about 30 ticks of 20 ms; ten are enough to show
        // that the event loop ran, even on a slow machine.
        QVERIFY2(takte >= 10, qPrintable(QString::number(takte)));
        QCOMPARE(dlg.Gesendet(), 0);
        // Unlike a cancel by the user, a timeout does not stop the copy from being tried, so both
        // mails fail and both are counted.
        QCOMPARE(dlg.Fehleranzahl(), 2);
        const QString text = dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"))->toPlainText();
        QCOMPARE(text.count(QStringLiteral("Sende NOOP ...\nseeCommand: der Server hat 1 s lang nicht geantwortet\n"
                                           "SEE-Fehler -1004.")),
                 2);
        QVERIFY(!dlg.ergebnis().abgebrochen);
    }

    void textsFollowTheLanguage() {
        TVersandadresse dlg;
        const struct {
            char sprache;
            const char *titel, *warten, *label1, *jetzt, *spaeter, *ende;
        } faelle[] = {
            {'D', "Versenden", " Bitte warten ! ", "Meldungen\nvia eMail versenden", "jetzt", "später", "Ende"},
            {'E', "Shipping", " Please wait ! ", "Send entries\nvia eMail", "now", "later", "End"},
            {'F', "expédition", " Attendez, s.v.p. ! ", "Envoyer les inscriptions\nvia e-mail", "maintenant",
             "plus tard", "Fin"},
        };
        // Looks for a button first and then for a label, since the names in the table belong to
        // both kinds. A name that is neither would be a null pointer here.
        const auto text = [&](const char* name) {
            if (auto* b = dlg.findChild<QPushButton*>(QLatin1String(name)))
                return b->text();
            return dlg.findChild<QLabel*>(QLatin1String(name))->text();
        };
        // One dialog goes through all languages, so SetzeSprache() must replace every text and not
        // just fill empty ones.
        for (const auto& f : faelle) {
            G().Sprache = f.sprache;
            dlg.SetzeSprache();
            QCOMPARE(dlg.windowTitle(), QString::fromUtf8(f.titel));
            QCOMPARE(text("Warten1"), QString::fromUtf8(f.warten));
            QCOMPARE(text("Label1"), QString::fromUtf8(f.label1));
            QCOMPARE(text("eMailJetzt"), QString::fromUtf8(f.jetzt));
            QCOMPARE(text("eMailSpaeter"), QString::fromUtf8(f.spaeter));
            QCOMPARE(text("SchalterEnde"), QString::fromUtf8(f.ende));
        }
        // A letter other than D or E gets the French texts.
        G().Sprache = 'X';
        dlg.SetzeSprache();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("expédition"));
        QCOMPARE(text("eMailSpaeter"), QStringLiteral("plus tard"));
        // The subject carries all three languages at once and does not follow the setting.
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("eSubj"))->text(),
                 QStringLiteral("Meldungen / Entries / Inscriptions"));
    }
};

QTEST_MAIN(VersandadresseTest)
#include "VersandadresseTest.moc"
