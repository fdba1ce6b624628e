/*
 * Drives the mail settings dialog like a user and checks what it shows, what it saves and what it
 * keeps to itself. Before each test a fresh ini file is filled with known settings and a new
 * message recorder is started; the dialog then works on that same QSettings object. Results are
 * read from three places: the dialog, the ini file and the recorded messages. The password must
 * never reach the ini file, and since no keychain can be reached, trying to remember it has to end
 * in a warning.
 */
#include "core/mail/MailEinstellungen.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "support/Hinweisprotokoll.h"
#include "support/TestSupport.h"
#include "ui/mail/OhneSchluesselbund.h"
#include "ui/mail/TMailEinstellungen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <optional>

using namespace zr;

class MailEinstellungenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Its file lies in dir; being declared after dir, it is destroyed first, while the directory
    // still exists.
    std::unique_ptr<QSettings> settings;
    // Optional so that a recorder exists only between init and cleanup and each test counts its
    // own messages.
    std::optional<test::Hinweisprotokoll> hinweise;

    // Finds a widget by type and object name. QVERIFY cannot be used in a function that returns a
    // value, so a missing widget ends the whole run through qFatal, which names it, instead of
    // leaving a null pointer to crash on.
    template <class W>
    static W* feld(TMailEinstellungen& d, const char* name) {
        W* w = d.findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    // QSettings may hold changes back in memory; without sync() the bytes on disk could be out of
    // date.
    QByteArray iniBytes() const {
        settings->sync();
        return test::readAll(settings->fileName());
    }
    // Sends real key events, as a user would. Selecting everything first lets the first key
    // replace the old text; otherwise the new text would be added to it.
    static void tippe(QLineEdit* e, const QString& text) {
        e->selectAll();
        QTest::keyClicks(e, text);
    }

private Q_SLOTS:
    void initTestCase() {
        // No keychain reachable: saving must warn and go on, never hang.
        test::ohneSchluesselbund();
    }
    // The seeded values are easy to tell from an untouched dialog: port 2525, and a protection
    // that is not the first entry of the list. The recorder starts last, so it covers only the
    // test itself.
    void init() {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'D');
        settings = std::make_unique<QSettings>(dir->path() + QStringLiteral("/zoriroda.ini"), QSettings::IniFormat);
        MailEinstellungen alt;
        alt.host = QStringLiteral("smtp.alt.example");
        alt.port = 2525;
        alt.schutz = Verbindungsschutz::Smtps;
        alt.benutzer = QStringLiteral("alt");
        alt.caDatei = QStringLiteral("/etc/verein-ca.pem");
        speichereMailEinstellungen(*settings, alt);
        hinweise.emplace();
    }
    void cleanup() { hinweise.reset(); }

    void showsTheSavedSettingsAndHidesThePassword() {
        TMailEinstellungen d(*settings);
        d.show();
        QCOMPARE(feld<QLineEdit>(d, "eHost")->text(), QStringLiteral("smtp.alt.example"));
        QCOMPARE(feld<QSpinBox>(d, "ePort")->value(), 2525);
        // Compares the item's data and not its caption, because the captions change with the
        // language.
        QCOMPARE(feld<QComboBox>(d, "eSchutz")->currentData().toString(), QStringLiteral("smtps"));
        QCOMPARE(feld<QLineEdit>(d, "eUser")->text(), QStringLiteral("alt"));
        QLineEdit* pass = feld<QLineEdit>(d, "ePass");
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        QVERIFY(pass->text().isEmpty());
        QStringList daten;
        for (int i = 0; i < feld<QComboBox>(d, "eSchutz")->count(); ++i)
            daten << feld<QComboBox>(d, "eSchutz")->itemData(i).toString();
        QCOMPARE(daten, (QStringList{QStringLiteral("starttls"), QStringLiteral("smtps"), QStringLiteral("none")}));
    }

    void okSavesEverythingButThePassword() {
        TMailEinstellungen d(*settings);
        d.show();
        // The blanks around the name are intended: the saved host is expected without them.
        tippe(feld<QLineEdit>(d, "eHost"), QStringLiteral("  smtp.verein.example "));
        // 0 is stored as 0 and stands for the usual port of the chosen protection; with Keiner,
        // wirksamerPort() gives 25.
        feld<QSpinBox>(d, "ePort")->setValue(0);
        auto* schutz = feld<QComboBox>(d, "eSchutz");
        schutz->setCurrentIndex(schutz->findData(QStringLiteral("none")));
        tippe(feld<QLineEdit>(d, "eUser"), QStringLiteral("kasse"));
        tippe(feld<QLineEdit>(d, "ePass"), QStringLiteral("Geheim-4711"));
        // With the box cleared the keychain is left alone, which is why no warning may appear
        // below although none is reachable.
        feld<QCheckBox>(d, "KennwortMerken")->setChecked(false);
        QTest::mouseClick(feld<QPushButton>(d, "SchalterOK"), Qt::LeftButton);

        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(hinweise->gezeigt.empty());
        QCOMPARE(d.kennwort(), QStringLiteral("Geheim-4711"));
        // A second QSettings object loads the values, so the check does not lean on what the
        // dialog still holds.
        QSettings neu(settings->fileName(), QSettings::IniFormat);
        const MailEinstellungen e = ladeMailEinstellungen(neu);
        QCOMPARE(e.host, QStringLiteral("smtp.verein.example"));
        QCOMPARE(e.port, 0);
        QCOMPARE(e.wirksamerPort(), 25);
        QCOMPARE(e.schutz, Verbindungsschutz::Keiner);
        QCOMPARE(e.benutzer, QStringLiteral("kasse"));
        QCOMPARE(e.caDatei, QStringLiteral("/etc/verein-ca.pem")); // not in the dialog, kept
        const QByteArray ini = iniBytes();
        QVERIFY(!ini.contains("Geheim-4711"));
        // The password in Base64 would count as stored too.
        QVERIFY(!ini.contains(QByteArray("Geheim-4711").toBase64()));
    }

    void cancelChangesNothing() {
        // Taken before the dialog is built, so a change made merely by opening it would also be
        // noticed.
        const QByteArray vorher = iniBytes();
        TMailEinstellungen d(*settings);
        d.show();
        tippe(feld<QLineEdit>(d, "eHost"), QStringLiteral("smtp.falsch.example"));
        tippe(feld<QLineEdit>(d, "ePass"), QStringLiteral("egal"));
        QTest::mouseClick(feld<QPushButton>(d, "SchalterAbbruch"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(iniBytes(), vorher);
    }

    void withoutKeychainSavingWarnsAndGoesOn() {
        TMailEinstellungen d(*settings);
        d.show();
        tippe(feld<QLineEdit>(d, "ePass"), QStringLiteral("Geheim-4711"));
        // The box is ticked without any action by the test, so OK does try the keychain.
        QVERIFY(feld<QCheckBox>(d, "KennwortMerken")->isChecked());
        QElapsedTimer zeit;
        zeit.start();
        QTest::mouseClick(feld<QPushButton>(d, "SchalterOK"), Qt::LeftButton);
        // mouseClick returns only after the click has been handled, so the time includes the
        // failed attempt to save. The limit of 10 seconds turns a long wait into a failure.
        QVERIFY2(zeit.elapsed() < 10000, qPrintable(QString::number(zeit.elapsed())));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(hinweise->gezeigt.size(), size_t(1));
        QCOMPARE(hinweise->gezeigt.front().typ, 'W');
        // Only the beginning is compared, as the reason that follows depends on the system.
        QVERIFY2(hinweise->gezeigt.front().text.startsWith(
                     QStringLiteral("Das Kennwort konnte nicht im Schlüsselbund gespeichert werden:")),
                 qPrintable(hinweise->gezeigt.front().text));
        QVERIFY(hinweise->gezeigt.front().text.size() <= 255);
        QCOMPARE(d.kennwort(), QStringLiteral("Geheim-4711")); // still good for this run
        QVERIFY(!iniBytes().contains("Geheim-4711"));
        // Reading fails the same way, quickly and without an entry.
        QString fehler;
        zeit.restart();
        QVERIFY(!leseKennwort(d.einstellungen(), &fehler));
        QVERIFY(zeit.elapsed() < 10000);
        QVERIFY(!fehler.isEmpty());
    }

    // The language is set before each dialog is built, and the dialog need not be shown: its texts
    // are in place after construction. Labels are found by their text, so the test does not depend
    // on their object names.
    void textsFollowTheLanguage() {
        const struct {
            char sprache;
            const char *titel, *host, *pass, *abbruch;
        } faelle[] = {
            {'D', "E-Mail-Server", "SMTP-Server:", "Kennwort:", "Abbrechen"},
            {'E', "Mail server", "SMTP server:", "Password:", "Cancel"},
            {'F', "Serveur de messagerie", "Serveur SMTP :", "Mot de passe :", "Annuler"},
        };
        for (const auto& f : faelle) {
            G().Sprache = f.sprache;
            TMailEinstellungen d(*settings);
            QCOMPARE(d.windowTitle(), QString::fromUtf8(f.titel));
            QStringList labels;
            for (QLabel* l : d.findChildren<QLabel*>())
                labels << l->text();
            QVERIFY2(labels.contains(QString::fromUtf8(f.host)), qPrintable(labels.join(QStringLiteral(" | "))));
            QVERIFY2(labels.contains(QString::fromUtf8(f.pass)), qPrintable(labels.join(QStringLiteral(" | "))));
            QCOMPARE(feld<QPushButton>(d, "SchalterAbbruch")->text(), QString::fromUtf8(f.abbruch));
            // The saved choice survives the language's item texts.
            QCOMPARE(feld<QComboBox>(d, "eSchutz")->currentData().toString(), QStringLiteral("smtps"));
        }
    }
};

QTEST_MAIN(MailEinstellungenTest)
#include "MailEinstellungenTest.moc"
