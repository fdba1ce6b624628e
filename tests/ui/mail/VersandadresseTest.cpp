#include "core/club/VereinRecord.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/RecordFile.h"
#include "core/mail/MailEinstellungen.h"
#include "support/TestSupport.h"
#include "core/mail/SmtpServer.h"  // tests/core/mail
#include "ui/mail/BlinkLabel.h"
#include "ui/mail/TVersandadresse.h"

#include <QFrame>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace zr;

namespace {
// A clock that looks at the dialog the first time someone waits on it.
class BeobachtendeUhr final : public Uhr {
public:
    std::function<void()> beimErstenWarten;
    qint64 ticks() const override { return m_now; }
    void schlafe(qint64 ms) override {
        if (beimErstenWarten) {
            auto f = std::move(beimErstenWarten);
            beimErstenWarten = nullptr;
            f();
        }
        m_now += ms;
        m_summe += ms;
    }
    qint64 summe() const { return m_summe; }

private:
    qint64 m_now = 5000;
    qint64 m_summe = 0;
};
} // namespace

class VersandadresseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QSettings> settings;
    QStringList fragen;
    int antwort = ErgebnisYes;

    void schreibeVerein(const QByteArray& meldeadresse) {
        TVereinRecord r0, r1;
        r0.seteMail(meldeadresse);
        r1.setPartner("Anna Schmidt");
        r1.setVereinsname(QByteArray("SC Delphin ") + char(0xE4));
        r1.seteMail("club@example.org");
        RecordFile f;
        f.bind(dir->path() + QStringLiteral("/m_Verein.dat"));
        f.create(TVereinRecord::Groesse);
        f.write(r0);
        f.write(r1);
        f.close();
    }
    void einstellungen(int port) {
        MailEinstellungen e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = port;
        e.schutz = Verbindungsschutz::Keiner;
        e.benutzer = test::kUser;
        speichereMailEinstellungen(*settings, e);
    }

private Q_SLOTS:
    void init() {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'D');
        settings = std::make_unique<QSettings>(dir->path() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
        fragen.clear();
        antwort = ErgebnisYes;
        setzeHinweisHandler([this](const QString& t, quint8, quint8, quint8, quint8, quint8, char) {
            fragen << t;
            return antwort;
        });
        TVersandadresse::setzeSitzungsKennwort(test::kPass);
    }
    void cleanup() {
        setzeHinweisHandler(nullptr);
        setzeUhr(nullptr);
        TVersandadresse::setzeSitzungsKennwort(QString());
    }

    void waitsTwentySecondsByTheClockThenOffersTheChoice() {
        BeobachtendeUhr u;
        setzeUhr(&u);
        TVersandadresse dlg;
        dlg.show();
        bool wartenSichtbar = false, blinkt = false, panelVersteckt = false;
        u.beimErstenWarten = [&] {
            auto* w = dlg.findChild<BlinkLabel*>(QStringLiteral("Warten1"));
            wartenSichtbar = w->isVisible();
            blinkt = w->blinkt() && w->intervall() == 1000;
            panelVersteckt = !dlg.findChild<QFrame*>(QStringLiteral("Panel1"))->isVisible();
        };
        dlg.NachVuvedaze = true;
        dlg.FormActivate();
        QVERIFY(wartenSichtbar);
        QVERIFY(blinkt);
        QVERIFY(panelVersteckt);
        QVERIFY(u.summe() >= 20000 && u.summe() < 20100);
        QVERIFY(!dlg.findChild<BlinkLabel*>(QStringLiteral("Warten1"))->isVisible());
        QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("Panel1"))->isVisible());
        QVERIFY(!dlg.NachVuvedaze);
        // A later activation does not wait again.
        dlg.FormActivate();
        QVERIFY(u.summe() < 20100);
    }

    void laterSendsNothingAndNoKeepsTheChoice() {
        schreibeVerein("meldung@example.org");
        TVersandadresse dlg;
        dlg.show();
        antwort = ErgebnisNo;
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("eMailJetzt")), Qt::LeftButton);
        QCOMPARE(fragen.size(), 1);
        QVERIFY(fragen.first().startsWith(QStringLiteral("Die eMail wird jetzt verschickt.\n\nEine Kopie dieser eMail "
                                                         "geht an:\nclub@example.org")));
        QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("Panel1"))->isVisible());
        QVERIFY(!dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"))->isVisible());
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("eMailSpaeter")), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.Gesendet(), 0);
    }

    void nowSendsBothAndTurnsGreen() {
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
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("eMailJetzt")), Qt::LeftButton);
        QCOMPARE(dlg.Gesendet(), 2);
        QCOMPARE(dlg.Fehleranzahl(), 0);
        auto* status = dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"));
        QVERIFY(status->isVisible());
        QCOMPARE(status->toPlainText().count(QStringLiteral("Email has been sent.")), 2);
        QVERIFY(status->styleSheet().contains(QStringLiteral("lime")));
        QVERIFY(dlg.findChild<QPushButton*>(QStringLiteral("SchalterEnde"))->isVisible());
        QVERIFY(!status->toPlainText().contains(test::kPass));
        QCOMPARE(server.nachrichten().size(), 2);
        QVERIFY(QFile::exists(dir->path() + QStringLiteral("/MAILER.LOG")));
    }

    void emptyEntryAddressStillSendsTheCopyAndTurnsRed() {
        test::SmtpServer server(false);
        schreibeVerein(QByteArray());
        einstellungen(server.port);
        const QString archiv = dir->path() + QStringLiteral("/Export.Zip");
        test::writeAll(archiv, "PK");
        TVersandadresse dlg;
        dlg.setzeEinstellungen(settings.get());
        dlg.setzeArchiv(archiv);
        dlg.show();
        dlg.eMailJetztClick();
        QCOMPARE(dlg.Gesendet(), 1);
        QCOMPARE(dlg.Fehleranzahl(), 1);
        auto* status = dlg.findChild<QPlainTextEdit*>(QStringLiteral("eStatus"));
        QVERIFY(status->toPlainText().contains(QStringLiteral("no to-eMail-adress\nshipping eMail cancelled")));
        QVERIFY(status->styleSheet().contains(QStringLiteral("red")));
        const QList<QJsonObject> msgs = server.nachrichten();
        QCOMPARE(msgs.size(), 1);
        QCOMPARE(msgs.at(0)[QStringLiteral("rcpt_tos")].toArray().at(0).toString(), QStringLiteral("club@example.org"));
    }

    void textsFollowTheLanguage() {
        TVersandadresse dlg;
        const struct {
            char sprache;
            const char* titel;
            const char* jetzt;
        } faelle[] = {{'D', "Versenden", "jetzt"}, {'E', "Shipping", "now"}, {'F', "expédition", "maintenant"}};
        for (const auto& f : faelle) {
            G().Sprache = f.sprache;
            dlg.SetzeSprache();
            QCOMPARE(dlg.windowTitle(), QString::fromUtf8(f.titel));
            QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("eMailJetzt"))->text(), QString::fromUtf8(f.jetzt));
        }
        G().Sprache = 'X';
        dlg.SetzeSprache();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("expédition"));
    }
};

QTEST_MAIN(VersandadresseTest)
#include "VersandadresseTest.moc"
