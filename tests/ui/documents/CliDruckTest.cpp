// zoriroda-cli transfer --copies N --print-pdf OUTDIR, in-process and as the real program.
#include "../../core/cli/CliTestSupport.h"
#include "PdfPruefung.h"
#include "core/documents/DruckZiel.h"
#include "support/TestSupport.h"
#include "ui/documents/PdfCli.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace zr;
using namespace zr::test;

namespace {
// "45 list pages" from the transfer's summary line.
int listenSeiten(const QString& out) {
    // One helper serves runs in English, German and French, because the alternation takes the
    // wording of each. The number is always the first group, so "45 list pages" and "45
    // Listenseiten" both give 45.
    static const QRegularExpression re(QStringLiteral("(\\d+) (list pages|Listenseiten|pages de liste)"));
    const auto m = re.match(out);
    // No match gives -1, a count that no PDF can have, so the comparisons made by the callers fail
    // instead of passing by chance.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Jobs come copy by copy, form before list: for two copies the order is Meldebogen (1/2),
// Meldeliste (1/2), Meldebogen (2/2), Meldeliste (2/2). The two blanks before the bracket belong
// to the title and are compared as they stand.
QStringList erwarteteTitel(int kopien) {
    QStringList t;
    for (int k = 1; k <= kopien; ++k)
        t << QStringLiteral("Meldebogen  (%1/%2)").arg(k).arg(kopien) << QStringLiteral("Meldeliste  (%1/%2)").arg(k).arg(kopien);
    return t;
}

// A failing check returns from this helper but not from the test that called it. The failure is
// still recorded, so the helper is called near the end of a test, where little depends on it.
void pruefeAuftraege(const QString& aus, int kopien, int seiten) {
    const QStringList titel = erwarteteTitel(kopien);
    QCOMPARE(QString::fromUtf8(readAll(aus + QStringLiteral("/jobs.txt"))), titel.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    for (int i = 0; i < titel.size(); ++i) {
        // Files count from 1 and are padded to two digits: index 0 is job-01.pdf.
        const QString datei = aus + QStringLiteral("/job-%1.pdf").arg(i + 1, 2, 10, QLatin1Char('0'));
        QVERIFY2(QFile::exists(datei), qPrintable(datei));
        QCOMPARE(pdfInfo(datei, QStringLiteral("Title")), titel[i]);
        // Even indexes are forms, which have one page. Odd ones are lists and must have the page
        // count that the summary line announced.
        QCOMPARE(pdfInfo(datei, QStringLiteral("Pages")), QString::number(i % 2 ? seiten : 1));
    }
    // The loop would not notice surplus files, so the number of PDFs is compared as well.
    QCOMPARE(QDir(aus).entryList({QStringLiteral("*.pdf")}).size(), titel.size());
}
} // namespace

class CliDruckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void imProzessMitDreiKopien() {
        // The factory is shared by the whole process and another test empties it, so a test that
        // prints in-process installs it first.
        InstallierePdfDrucker();
        const auto dir = tempDir(QStringLiteral("big-club"));
        const QString aus = dir->path() + QStringLiteral("/druck");
        const Lauf l = test::cli({QStringLiteral("transfer"), dir->path(), QStringLiteral("--language"), QStringLiteral("E"),
                            QStringLiteral("--declare"), QStringLiteral("--copies"), QStringLiteral("3"),
                            QStringLiteral("--print-pdf"), aus});
        QVERIFY2(l.rc == 0, qPrintable(l.err));
        const int seiten = listenSeiten(l.out);
        // The list must run over more than one page here, otherwise its count could not be told
        // from the form's single page.
        QVERIFY2(seiten > 1, qPrintable(l.out));
        pruefeAuftraege(aus, 3, seiten);
        // job-02 is the list of the first copy. Its pages are counted a second time through
        // pdftotext, independently of pdfinfo.
        const PdfText t = liesPdfText(aus + QStringLiteral("/job-02.pdf"));
        QCOMPARE(t.seiten, seiten);
    }

    void ohnePdfZielWirdNichtsGeschrieben() {
        // An empty factory stands for a program that cannot print to PDF.
        setzePdfDruckerFabrik({});
        const auto dir = tempDir(QStringLiteral("small-club"));
        const QString aus = dir->path() + QStringLiteral("/druck");
        const Lauf l = test::cli({QStringLiteral("transfer"), dir->path(), QStringLiteral("--language"), QStringLiteral("D"),
                            QStringLiteral("--declare"), QStringLiteral("--print-pdf"), aus});
        // The refusal has exit code 2, like a bad --copies value. A print job that fails while
        // running gives 1.
        QCOMPARE(l.rc, 2);
        QVERIFY2(l.err.contains(QLatin1String("PDF")), qPrintable(l.err));
        // Either state proves that nothing was exported: no Export directory, or an empty one.
        QVERIFY(!QDir(dir->path() + QStringLiteral("/Export")).exists() ||
                QDir(dir->path() + QStringLiteral("/Export")).isEmpty());
        QVERIFY(!QFile::exists(aus));
        InstallierePdfDrucker();
    }

    void druckfehlerHaeltVorDemArchivAn() {
        InstallierePdfDrucker();
        const auto dir = tempDir(QStringLiteral("small-club"));
        // A plain file stands where a directory would be needed, so the output directory below it
        // cannot be created.
        writeAll(dir->path() + QStringLiteral("/keinVerzeichnis"), "x");
        const Lauf l = test::cli({QStringLiteral("transfer"), dir->path(), QStringLiteral("--language"),
                                  QStringLiteral("E"), QStringLiteral("--declare"), QStringLiteral("--print-pdf"),
                                  dir->path() + QStringLiteral("/keinVerzeichnis/druck")});
        QCOMPARE(l.rc, 1);
        // Without --copies there is one copy, hence (1/1), and the first job of that copy is the
        // one that fails.
        QVERIFY2(l.err.contains(QLatin1String("Meldebogen  (1/1)")), qPrintable(l.err));
        // entryList() of a directory that does not exist is empty too, so this holds whether or
        // not Export was created.
        QVERIFY(QDir(dir->path() + QStringLiteral("/Export")).entryList({QStringLiteral("*.Zip")}).isEmpty());
    }

    void falscheKopienzahl_data() {
        QTest::addColumn<QString>("kopien");
        // The three rows cover a number below the range, one above it, and text that is no number.
        QTest::newRow("null") << QStringLiteral("0");
        QTest::newRow("zu viele") << QStringLiteral("1000");
        QTest::newRow("keine Zahl") << QStringLiteral("drei");
    }
    void falscheKopienzahl() {
        QFETCH(QString, kopien);
        const auto dir = tempDir(QStringLiteral("small-club"));
        const Lauf l = test::cli({QStringLiteral("transfer"), dir->path(), QStringLiteral("--language"), QStringLiteral("D"),
                            QStringLiteral("--declare"), QStringLiteral("--copies"), kopien});
        QCOMPARE(l.rc, 2);
        QVERIFY2(l.err.contains(QLatin1String("--copies")), qPrintable(l.err));
    }

    void alsEchtesProgramm() {
        const auto dir = tempDir(QStringLiteral("small-club"));
        const QString aus = dir->path() + QStringLiteral("/druck");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool picks offscreen itself
        p.setProcessEnvironment(env);
        // The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
        p.start(QStringLiteral(ZR_CLI_PROGRAMM),
                {QStringLiteral("transfer"), dir->path(), QStringLiteral("--language"), QStringLiteral("F"),
                 QStringLiteral("--declare"), QStringLiteral("--copies"), QStringLiteral("2"), QStringLiteral("--print-pdf"),
                 aus});
        // This is also false when the program could not be started.
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        pruefeAuftraege(aus, 2, listenSeiten(out));
    }
};

QTEST_MAIN(CliDruckTest)
#include "CliDruckTest.moc"
