// "Neue Veranstaltung laden" on the main screen over a real program directory.
#include "core/import/Einlesen.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"
#include "core/records/MeldungRecords.h"
#include "support/Dialogprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "ui/import/TImportDialog.h"
#include "ui/main/BildSchalter.h"
#include "ui/main/Skalierung.h"
#include "ui/main/THauptbildschirm.h"
#include "ui/main/THinweisTrans.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace zr;
using namespace Qt::StringLiterals;

namespace {

// Builds the path to a meet definition in the source tree; the name is read as Latin-1, so it
// should stay plain ASCII.
QString definition(const char* name) { return test::sourceDir() + u"/tests/data/import/"_s + QString::fromLatin1(name); }

// The main screen over a directory holding the small DSV 7 meet, started and with a language chosen.
struct Programm {
    // Has to stand before dir, which is initialised from it. Members are destroyed in reverse
    // order, so the directory also outlives the screen that works in it.
    std::unique_ptr<QTemporaryDir> tmp = test::tempDir();
    QString dir = tmp->path();
    test::UhrEinsatz uhr;
    THauptbildschirm haupt;
    THinweisTrans hinweis;
    test::Dialogprotokoll hinweise;
    // What the three import steps were given, in call order. The counts tell the tests whether a
    // step ran at all.
    QStringList gewaehlt, bestaetigt, berichtet;
    // The steps read datei and bestaetigen when they are called, so a test can change either
    // between two clicks.
    QString datei = definition("gross.DSV8");
    bool bestaetigen = true;

    // The order matters: the small meet is imported under 'E', then Sprache goes back to 0 so that
    // the screen starts without a language, and FormActivate comes last, once everything the
    // screen needs is set. Each test then picks its language through one of the click methods.
    Programm() {
        G().zuruecksetzen();
        G().Sprache = 'E';
        fuehreImportAus(planeImport(definition("klein.DSV7"), dir), false);
        G().Sprache = 0;
        test::writeAll(dir + u"/Zoriroda"_s, "program");
        for (const QString& h : {u"Trans-D.hlp"_s, u"Trans-E.hlp"_s, u"Trans-F.hlp"_s})
            test::writeAll(dir + u'/' + h, "<html></html>");
        hinweis.installieren();
        haupt.setzeHinweisTrans(&hinweis);
        haupt.setzeAktuellesVerzeichnis(dir);
        haupt.setzeSchriftfamilien([] { return QStringList{u"Liberation Sans"_s}; });
        haupt.setzeBeenden([](int) {});
        // The real ladeNeueVeranstaltung runs here; only its file choice, question, report and
        // date are replaced. The lambdas hold this, so the object must stay where it was built.
        // The fixed date makes the archive folder name predictable.
        haupt.setzeImportAblauf([this] {
            ImportSchritte s;
            s.dateiWaehlen = [this] {
                gewaehlt << datei;
                return datei;
            };
            s.bestaetigen = [this](const QString& t) {
                bestaetigt << t;
                return bestaetigen;
            };
            s.berichten = [this](const QString& t) { berichtet << t; };
            s.heute = QDate(2027, 1, 5);
            return ladeNeueVeranstaltung(s);
        });
        haupt.FormActivate();
    }
    // The screen itself is not shown here, so isVisible() would be false throughout; isVisibleTo
    // asks whether the widget would appear along with the screen. An unknown name also gives
    // false.
    bool sichtbar(const QString& name) const {
        auto* w = haupt.findChild<QWidget*>(name);
        return w && w->isVisibleTo(&haupt);
    }
    QString anzeige() const { return haupt.findChild<QTextEdit*>(u"AnzeigeVeranstaltung"_s)->toPlainText(); }
};

} // namespace

class ImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, so that the layout does not depend on the machine's real screen.
    void init() { setzeBildschirmgroesse(QSize(640, 480)); }
    void cleanup() { setzeBildschirmgroesse(QSize()); }

    void knopfErstNachDerSprachwahl() {
        Programm p;
        // The start is already finished while no language is chosen, so the hidden import panel is
        // due to the missing language and not to an incomplete start.
        QCOMPARE(int(p.haupt.startzustand()), int(THauptbildschirm::Start::Fertig));
        QVERIFY(!p.sichtbar(u"PanelImport"_s));
        p.haupt.FranzoesischClick();
        QVERIFY(p.sichtbar(u"PanelImport"_s));
        QCOMPARE(p.haupt.findChild<QWidget*>(u"ImageImport"_s)->toolTip(), u" Charger une nouvelle compétition "_s);
    }

    void laedtUndZeigtDieNeueVeranstaltung() {
        Programm p;
        p.haupt.EnglischClick();
        QVERIFY(p.anzeige().contains(u"Herbstpokal Kleinstadt"_s));
        QVERIFY(!p.sichtbar(u"PanelMeldungen"_s)); // no club yet
        // The replaced steps answer at once, so the whole load is over when this call returns and
        // its results can be checked directly.
        p.haupt.ImageImportMouseUp();
        QCOMPARE(p.gewaehlt.size(), 1);
        QCOMPARE(p.bestaetigt.size(), 1);
        // Summary and loss list before anything is written, in the chosen language.
        for (const QString& teil : {u"Section 2: 03.04.2027 16:00, 3 events"_s, u"What our files cannot hold:"_s,
                                    u"Mannschaftmeldegeld 40,00"_s, u"e-mail: meldungen@example.org"_s})
            QVERIFY2(p.bestaetigt[0].contains(teil), qPrintable(p.bestaetigt[0]));
        QCOMPARE(p.berichtet.size(), 1);
        QVERIFY(p.berichtet[0].contains(u"Written: Veranst.Tit"_s));
        QVERIFY(p.anzeige().contains(u"Internationales Frühjahrsschwimmfest"_s));
        QVERIFY(p.anzeige().contains(u"03.04.2027  -  04.04.2027"_s));
        // The size must match exactly: 10 * 774 = 7740 bytes. Bytes left over from the former meet
        // would fail here.
        QCOMPARE(test::readAll(p.dir + u"/WkTitel.dat"_s).size(), 10 * 774);
        QVERIFY(p.hinweise.gezeigt.empty());
    }

    // Two ways to end without a load, on the same directory: the user declines the summary, then
    // the chosen file is an entry list and not a meet definition.
    void abgelehnteDateiUndAbbruchAendernNichts() {
        Programm p;
        p.haupt.DeutschClick();
        const QByteArray vorher = test::readAll(p.dir + u"/WkTitel.dat"_s);
        p.bestaetigen = false;
        p.haupt.ImageImportMouseUp();
        QCOMPARE(test::readAll(p.dir + u"/WkTitel.dat"_s), vorher);
        p.datei = p.dir + u"/Meldung.DSV8"_s;
        test::writeAll(p.datei, "FORMAT:Vereinsmeldeliste;8;\r\n");
        p.haupt.ImageImportMouseUp();
        // One message after both attempts: declining is silent, only the refused file is reported.
        QVERIFY2(p.hinweise.texte().size() == 1, qPrintable(p.hinweise.texte().join(u"\n---\n"_s)));
        QVERIFY2(p.hinweise.texte()[0].contains(u"Zeile 1: dies ist eine Meldeliste"_s),
                 qPrintable(p.hinweise.texte()[0]));
        QCOMPARE(test::readAll(p.dir + u"/WkTitel.dat"_s), vorher);
        // Covers both attempts, as the list is not emptied in between.
        QVERIFY(p.berichtet.isEmpty());
    }

    // With entries stored, the load first asks whether to go on. No leaves everything as it is;
    // Yes archives the old meet, loads the new one and takes the club and its swimmer along.
    void mitMeldungenErstFragenDannArchivieren() {
        Programm p;
        // The club and one swimmer recorded.
        const auto meldeadresse = test::leseSaetze<TVereinRecord>(p.dir + u"/m_Verein.dat"_s).at(0);
        TEinzelmeldungRecord r;
        r.setNummer(1);
        r.setFamilienname("Berg");
        r.setJahrgang("2012");
        // Record 0 of m_Verein.dat, read above, is handed back so that rewriting the club file
        // keeps it. The empty record 0 and Berg as number 1 make up the entry file.
        test::Programmverzeichnis()
            .vereine(meldeadresse, test::verein({.name = "SG Wellen"}))
            .satz0(TEinzelmeldungRecord{})
            .schwimmer({r})
            .schreibe(p.dir);
        p.haupt.EnglischClick();
        QVERIFY(p.sichtbar(u"PanelMeldungen"_s));
        const QByteArray vorher = test::readAll(p.dir + u"/WkTitel.dat"_s);

        // The answer has to be queued before the click, because the question comes up within it.
        p.hinweise.antworte({ErgebnisNo});
        p.haupt.ImageImportMouseUp();
        QVERIFY2(p.hinweise.texte().size() == 1, qPrintable(p.hinweise.texte().join(u"\n---\n"_s)));
        QVERIFY2(p.hinweise.texte()[0].contains(u"Entries are already stored"_s), qPrintable(p.hinweise.texte()[0]));
        QVERIFY(p.gewaehlt.isEmpty()); // asked before the file is chosen
        QCOMPARE(test::readAll(p.dir + u"/WkTitel.dat"_s), vorher);

        p.hinweise.antworte({ErgebnisYes});
        p.haupt.ImageImportMouseUp();
        // Still one report in all, so the run answered with No reported nothing.
        QCOMPARE(p.berichtet.size(), 1);
        // The folder name joins the fixed date 2027-01-05 and the old meet's title, its space
        // turned into a hyphen.
        QVERIFY2(p.berichtet[0].contains(u"Archiv/2027-01-05-Herbstpokal-Kleinstadt"_s), qPrintable(p.berichtet[0]));
        QVERIFY(p.berichtet[0].contains(u"the club \"SG Wellen\""_s));
        QVERIFY(p.berichtet[0].contains(u"1 swimmers"_s));
        QVERIFY(QFileInfo::exists(p.dir + u"/Archiv/2027-01-05-Herbstpokal-Kleinstadt/WkTitel.dat"_s));
        // The archived copy equals the bytes read before the load, so it holds the old meet and
        // not the new one.
        QCOMPARE(test::readAll(p.dir + u"/Archiv/2027-01-05-Herbstpokal-Kleinstadt/WkTitel.dat"_s), vorher);
        QVERIFY(p.anzeige().contains(u"Internationales Frühjahrsschwimmfest"_s));
        // The button rules apply anew: the club came along, and so did the swimmer's record.
        QVERIFY(p.sichtbar(u"PanelMeldungen"_s));
        QVERIFY(p.sichtbar(u"PanelVuvedaze"_s));
        // 2 * 306 = 612 bytes: the empty record 0 and the one swimmer.
        QCOMPARE(QFileInfo(p.dir + u"/EMeldung.Dat"_s).size(), 2 * 306);
    }

    // The second argument of setzeText selects the mode: true gives a question with load and
    // cancel buttons, false a plain report with a single OK. The language is set before each
    // dialog is built.
    void dialogInDreiSprachen() {
        G().zuruecksetzen();
        const struct {
            char sprache;
            QString titel, laden, abbrechen;
        } faelle[] = {{'D', u"Neue Veranstaltung laden"_s, u"Laden"_s, u"Abbrechen"_s},
                      {'E', u"Load a new competition"_s, u"Load"_s, u"Cancel"_s},
                      {'F', u"Charger une nouvelle compétition"_s, u"Charger"_s, u"Annuler"_s}};
        for (const auto& f : faelle) {
            G().Sprache = f.sprache;
            TImportDialog d;
            d.setzeText(u"Zeile 1\nZeile 2"_s, true);
            QCOMPARE(d.windowTitle(), f.titel);
            QCOMPARE(d.findChild<QPushButton*>(u"SchalterOK"_s)->text(), f.laden);
            QCOMPARE(d.findChild<QPushButton*>(u"SchalterAbbrechen"_s)->text(), f.abbrechen);
            QVERIFY(d.findChild<QPushButton*>(u"SchalterAbbrechen"_s)->isVisibleTo(&d));
            QCOMPARE(d.text(), u"Zeile 1\nZeile 2"_s);
            // The same dialog is switched over, so the load caption and the cancel button of the
            // first mode must both give way.
            d.setzeText(u"fertig"_s, false);
            QCOMPARE(d.findChild<QPushButton*>(u"SchalterOK"_s)->text(), u"OK"_s);
            QVERIFY(!d.findChild<QPushButton*>(u"SchalterAbbrechen"_s)->isVisibleTo(&d));
        }
        // Otherwise 'F' would stay in the global state after this test.
        G().zuruecksetzen();
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(ImportTest)
#include "ImportTest.moc"
