// The transfer dialog's entry deadline and qualifying times from the competition details.
#include "core/details/Wettkampfdetails.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/RecordFile.h"
#include "core/records/MeldungRecords.h"
#include "support/Hinweisprotokoll.h"
#include "support/TestSupport.h"
#include "ui/transfer/TVuvedazeDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTest>
#include <optional>

using namespace zr;

// The deadline and the qualifying times come from the details file, so the tests write that file
// first, or leave it out, and then open the dialog. A replaced clock decides whether the deadline
// has passed.
class MeldefristTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::optional<test::Hinweisprotokoll> hinweise;
    QStringList gezeigt() const { return hinweise->texte(); }

    QString memo(TVuvedazeDialog& d) {
        return d.findChild<QPlainTextEdit*>(QStringLiteral("MemoMeldeschluss"))->toPlainText();
    }

private Q_SLOTS:
    void init() {
        dir = test::tempDir(QStringLiteral("small-club"));
        test::bindeProgramm(dir->path(), 'D');
        hinweise.emplace();
    }
    void cleanup() { hinweise.reset(); }

    void meldeschlussUndLangsameMeldungenUnterDenKnoepfen() {
        // The first swimmer's first start gets a qualifying time one hundredth faster than its entry time.
        TEinzelmeldungRecord r;
        {
            // The inner block ends the access to the entry file before the dialog opens; the
            // record itself stays as a copy.
            Geoeffnet f(G().EinzelDatei, TEinzelmeldungRecord::Groesse);
            r = f->readAt<TEinzelmeldungRecord>(1);
        }
        QVERIFY(r.WkIndex(0) > 0);
        const QByteArray zeit = r.Meldezeit(0);
        // Reads fixed columns: minutes at 0, which may start with a blank, seconds at 3 and
        // hundredths at 6. For example, " 1:05,30" gives (1 * 60 + 5) * 100 + 30 = 6530, and the
        // qualifying time below becomes 6529.
        const qint64 h = (zeit.mid(0, 2).trimmed().toLongLong() * 60 + zeit.mid(3, 2).toLongLong()) * 100 + zeit.mid(6, 2).toLongLong();
        Wettkampfdetails det;
        det.meldeschlussDatum = QDate(2026, 5, 1);
        det.meldeschlussZeit = QTime(18, 0);
        det.pflichtzeiten = {{r.WkIndex(0), 'X', 0, 0, h - 1}};
        schreibeDetails(dir->path(), det);

        TVuvedazeDialog d;
        // Fifteen hours after the deadline. The clock is replaced before show, so the result does
        // not depend on the day the test runs.
        d.setzeJetzt([] { return QDateTime(QDate(2026, 5, 2), QTime(9, 0)); });
        d.show();
        auto* gruppe = d.findChild<QGroupBox*>(QStringLiteral("GruppeMeldeschluss"));
        QVERIFY(gruppe->isVisible());
        QVERIFY(gruppe->geometry().top() >= d.findChild<QGroupBox*>(QStringLiteral("GruppeOK"))->geometry().bottom());
        const QStringList z = memo(d).split(QLatin1Char('\n'));
        // value returns an empty string for a missing line, so a short list ends in a failed
        // comparison rather than an index out of range.
        QCOMPARE(z.value(0), QStringLiteral("Meldeschluss: 01.05.2026 18:00"));
        QCOMPARE(z.value(1), QStringLiteral("Langsamer als die Pflichtzeit:"));
        QVERIFY2(z.value(2).startsWith(ausCp1252Name(r)) && z.value(2).contains(QStringLiteral("ist langsamer als die Pflichtzeit")),
                 qPrintable(memo(d)));

        // After the deadline OK asks first; No leaves everything as it was.
        for (QCheckBox* c : d.findChildren<QCheckBox*>())
            c->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand to let the dialog
        // take note of the ticks.
        d.CheckVersicherung1Click();
        // The answer is queued first, because the question is asked and answered inside
        // SchalterOKClick.
        hinweise->antworte({ErgebnisNo});
        d.SchalterOKClick();
        QCOMPARE(gezeigt().size(), 1);
        QVERIFY2(gezeigt()[0].startsWith(QStringLiteral("Der Meldeschluss (01.05.2026 18:00) ist vorbei.")),
                 qPrintable(gezeigt()[0]));
        QVERIFY(QDir(dir->path() + QStringLiteral("/Export")).entryList(QDir::Files).isEmpty());
        QVERIFY(d.isEnabled());
    }

    // Without details the dialog keeps its plain size, with no gap where the group would stand.
    void ohneDetailsKeineAnzeigeUndKeineFrage() {
        TVuvedazeDialog d;
        d.show();
        QVERIFY(!d.findChild<QGroupBox*>(QStringLiteral("GruppeMeldeschluss"))->isVisible());
        QCOMPARE(d.size(), QSize(513, 454));
    }

private:
    // Latin-1 and Windows-1252 differ in the bytes 0x80 to 0x9F, so this fits surnames that have
    // none of them.
    static QString ausCp1252Name(const TEinzelmeldungRecord& r) { return QString::fromLatin1(r.Familienname()) + QStringLiteral(", "); }
};

QTEST_MAIN(MeldefristTest)
#include "MeldefristTest.moc"
