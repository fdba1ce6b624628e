// Pictures of every form in every language at the screen sizes given, for a reviewer to look at
// side by side:  formular-bilder OUTDIR [WIDTHxHEIGHT ...]
#include "Formulare.h"

#include "core/main/Hinweis.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>

#include <cstdio>

using namespace zr;

// Returns 0 when every picture was written, 1 when at least one could not be saved and 2 for wrong
// arguments.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Read after the QApplication is built, which has by then removed Qt's own options such as
    // -platform.
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: formular-bilder OUTDIR [WIDTHxHEIGHT ...]\n");
        return 2;
    }
    const QString aus = args.at(1);
    QDir().mkpath(aus);
    QList<QSize> groessen;
    for (const QString& a : args.mid(2)) {
        const QStringList bh = a.split(QLatin1Char('x'));
        // A missing or unreadable number becomes 0 and is refused: "800x" fails here, and so does
        // "800X600", which is not split at all.
        if (bh.size() != 2 || bh.at(0).toInt() <= 0 || bh.at(1).toInt() <= 0) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(a));
            return 2;
        }
        groessen << QSize(bh.at(0).toInt(), bh.at(1).toInt());
    }
    if (groessen.isEmpty())
        groessen = {QSize(640, 480), QSize(1280, 1024), QSize(1920, 1080)};
    // Questions the forms ask while they are built are answered by their default button.
    setzeHinweisHandler([](const QString&, quint8 n, quint8 v, quint8 a1, quint8 a2, quint8 a3, char) {
        const quint8 arten[3] = {a1, a2, a3};
        // With three buttons and v = 2 the second kind, a2, is the answer; v = 0 is clamped to the
        // first.
        return ergebnisVon(arten[n <= 1 ? 0 : n == 2 ? (v == 2 ? 1 : 0) : qBound(0, v - 1, 2)]);
    });
    int fehler = 0;
    const auto speichere = [&](QWidget* w, const QString& name) {
        const QString pfad = QDir(aus).filePath(name + QStringLiteral(".png"));
        if (!w->grab().save(pfad)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pfad));
            // A failed picture is counted and the run goes on.
            ++fehler;
            return;
        }
        std::printf("%s\n", qPrintable(pfad));
    };
    for (const QSize& g : groessen)
        for (const char sprache : {'D', 'E', 'F'}) {
            // Lives for one language and size; its destructor resets the global state before the
            // next round.
            test::Formulare formulare(sprache, g);
            const QString vorsatz = QStringLiteral("%1x%2-%3-").arg(g.width()).arg(g.height()).arg(QLatin1Char(sprache));
            for (const test::Formular& f : formulare.alle()) {
                std::unique_ptr<QWidget> w = f.baue();
                test::zeige(f, w.get());
                speichere(w.get(), vorsatz + f.name);
                // The first page is already in the picture above, so counting starts at index 1,
                // saved as "-Seite2".
                for (QTabWidget* seiten : w->findChildren<QTabWidget*>())
                    for (int i = 1; i < seiten->count(); ++i) {
                        seiten->setCurrentIndex(i);
                        QCoreApplication::processEvents();
                        speichere(w.get(), vorsatz + f.name + QStringLiteral("-Seite%1").arg(i + 1));
                    }
                w->hide();
            }
        }
    setzeHinweisHandler({});
    return fehler == 0 ? 0 : 1;
}
