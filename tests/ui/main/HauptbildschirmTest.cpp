// The whole main screen with every real dialog over a temporary program directory.
#include "app/Programm.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "support/Dialogprotokoll.h"
#include "support/TestSupport.h"
#include "ui/club/TmeldenderVerein.h"
#include "ui/main/BildSchalter.h"
#include "ui/main/Hilfe.h"
#include "ui/main/Skalierung.h"
#include "ui/main/TAboutBoxTrans.h"
#include "ui/main/THauptbildschirm.h"
#include "ui/main/THinweisTrans.h"
#include "ui/transfer/TVuvedazeDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

using namespace zr;
using namespace Qt::StringLiterals;

namespace {

// Runs `f` with the first modal dialog that shows up; one still open two seconds later is
// closed, so that a failing check cannot hang the test.
int g_gezeigt = 0;
QList<QPointer<QTimer>> g_wartende; // stopped after each test, so none outlives its captures
void beimNaechstenDialog(std::function<void(QDialog*)> f) {
    auto* t = new QTimer(qApp);
    g_wartende << t;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, qApp, [t, f] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        t->stop();
        t->deleteLater();
        ++g_gezeigt;
        QPointer<QDialog> p(d);
        f(d);
        QTimer::singleShot(2000, qApp, [p] {
            if (p && p->isVisible())
                p->close();
            if (p && p->isVisible())
                p->done(0);
        });
    });
    t->start();
}

QByteArray nullzeitGespeichert(bool mitStunden) {
    return mitStunden ? QByteArray("@0000,00") : QByteArray(" 0:00,00");
}

// The placeholder records, written out byte by byte.
QByteArray einzelPlatzhalter(bool mitStunden) {
    QByteArray r(306, '\0');
    r[2] = 3;
    r.replace(3, 3, "???");
    r[28] = 3;
    r.replace(29, 3, "???");
    r[80] = 4;
    r.replace(81, 4, "????");
    r[85] = 'M';
    for (int i = 0; i < 20; ++i) {
        r[86 + 11 * i + 2] = 8;
        r.replace(86 + 11 * i + 3, 8, nullzeitGespeichert(mitStunden));
    }
    return r;
}
QByteArray staffelPlatzhalter(bool mitStunden) {
    QByteArray r(245, '\0');
    r[2] = 1;
    r[3] = 4;
    r.replace(4, 4, "????");
    r[24] = 'M';
    for (int i = 0; i < 20; ++i) {
        r[25 + 11 * i + 2] = 8;
        r.replace(25 + 11 * i + 3, 8, nullzeitGespeichert(mitStunden));
    }
    return r;
}
QByteArray kariPlatzhalter() {
    QByteArray r(288, '\0');
    r[0] = 30;
    r.replace(1, 30, QByteArray(30, ' '));
    return r;
}

const QStringList kAlle = {u"AnzeigeVeranstaltung"_s, u"PanelVerein"_s, u"PanelMeldungen"_s, u"PanelStaffel"_s,
                           u"PanelKari"_s, u"PanelVuvedaze"_s, u"PanelDeutsch"_s, u"PanelEnglisch"_s,
                           u"PanelFranzoesisch"_s, u"PanelInfo"_s, u"PanelExit"_s, u"LabelDeutsch"_s,
                           u"LabelEnglisch"_s, u"LabelFranzoesisch"_s};
const QStringList kOhneVerein = {u"AnzeigeVeranstaltung"_s, u"PanelVerein"_s, u"PanelDeutsch"_s,
                                 u"PanelEnglisch"_s, u"PanelFranzoesisch"_s, u"PanelInfo"_s, u"PanelExit"_s};
const QStringList kMitVerein = kOhneVerein + QStringList{u"PanelMeldungen"_s, u"PanelStaffel"_s, u"PanelKari"_s};
const QStringList kMitMeldungen = kMitVerein + QStringList{u"PanelVuvedaze"_s};

// The program over a fresh directory holding the organiser's files of small-club and, as asked,
// the club (record 1 of m_Verein.dat) and the club's entry files.
struct Lauf {
    std::unique_ptr<QTemporaryDir> tmp;
    QString dir;
    std::unique_ptr<Programm> p;
    test::UhrEinsatz uhr;
    test::Dialogprotokoll hinweise;
    int beendet = -1;

    Lauf(bool mitVerein, bool mitStunden, const QStringList& vereinsdateien = {}) {
        G().zuruecksetzen();
        setzeHilfedatei(QString());
        tmp = test::tempDir(u"small-club"_s);
        dir = tmp->path();
        for (const QString& n : {u"EMeldung.Dat"_s, u"SMeldung.Dat"_s, u"Kari.Dat"_s, u"Bemerk.Dat"_s})
            if (!vereinsdateien.contains(n))
                QFile::remove(dir + u'/' + n);
        if (!mitVerein)
            QFile(dir + u"/m_Verein.dat"_s).resize(380);
        QByteArray kopf = test::readAll(dir + u"/Veranst.Tit"_s);
        kopf[561] = mitStunden ? 1 : 0;
        test::writeAll(dir + u"/Veranst.Tit"_s, kopf);
        test::writeAll(dir + u"/Zoriroda"_s, "program");
        for (const char* h : {"Trans-D.hlp", "Trans-E.hlp", "Trans-F.hlp"})
            QFile::copy(test::sourceDir() + u"/help/"_s + QLatin1String(h), dir + u'/' + QLatin1String(h));
        p = std::make_unique<Programm>();
        THauptbildschirm& h = *p->Hauptbildschirm;
        h.setzeAktuellesVerzeichnis(dir);
        h.setzeSchriftfamilien([] { return QStringList{u"Liberation Sans"_s}; });
        h.setzeBeenden([this](int c) { beendet = c; });
        h.FormActivate();
    }
    ~Lauf() {
        p.reset();
        setzeHilfeHandler(nullptr);
        setzeHilfedatei(QString());
    }
    THauptbildschirm& h() { return *p->Hauptbildschirm; }
    QStringList sichtbar() {
        QStringList l;
        for (const QString& n : kAlle)
            if (auto* w = h().findChild<QWidget*>(n); w && w->isVisibleTo(&h()))
                l << n;
        return l;
    }
    BildSchalter* knopf(const QString& n) { return h().findChild<BildSchalter*>(n); }
    qint64 saetze(const char* name, int groesse) {
        return QFileInfo(dir + u'/' + QLatin1String(name)).size() / groesse;
    }
};

QStringList sortiert(QStringList l) {
    l.sort();
    return l;
}

} // namespace

class HauptbildschirmTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        setzeBildschirmgroesse(QSize(640, 480));
        g_gezeigt = 0;
    }
    void cleanup() {
        for (const QPointer<QTimer>& t : std::as_const(g_wartende))
            delete t.data();
        g_wartende.clear();
        setzeBildschirmgroesse(QSize());
    }

    void ersterStart_data() {
        QTest::addColumn<bool>("mitStunden");
        QTest::newRow("short times") << false;
        QTest::newRow("times with hours") << true;
    }
    // The first flag click creates the club's files with their placeholders and opens the club
    // dialog; cancelling it leaves Info, club, flags and exit.
    void ersterStart() {
        QFETCH(bool, mitStunden);
        Lauf l(false, mitStunden);
        QCOMPARE(l.h().startzustand(), THauptbildschirm::Start::Fertig);
        QDialog* verein = l.p->meldenderVerein;
        beimNaechstenDialog([verein](QDialog* d) {
            QCOMPARE(d, verein);
            d->reject();
        });
        l.h().DeutschClick();
        QCOMPARE(g_gezeigt, 1);
        QCOMPARE(test::readAll(l.dir + u"/EMeldung.Dat"_s), einzelPlatzhalter(mitStunden));
        QCOMPARE(test::readAll(l.dir + u"/SMeldung.Dat"_s), staffelPlatzhalter(mitStunden));
        QCOMPARE(test::readAll(l.dir + u"/Kari.Dat"_s), kariPlatzhalter());
        QCOMPARE(test::readAll(l.dir + u"/Bemerk.Dat"_s), QByteArray("\r\n"));
        QCOMPARE(sortiert(l.sichtbar()), sortiert(kOhneVerein));
        QVERIFY(l.hinweise.gezeigt.empty());
    }

    // The club saved in its dialog: the entry, relay and officials buttons appear.
    void vereinGespeichert() {
        Lauf l(false, false);
        TmeldenderVerein* v = l.p->meldenderVerein;
        beimNaechstenDialog([v](QDialog*) {
            v->Vereinsname->setText(u"SV Neptun"_s);
            v->Partner->setText(u"Eva Maier"_s);
            v->Strasse->setText(u"Badweg 2"_s);
            v->PLZ->setText(u"50667"_s);
            v->Ort->setText(u"Köln"_s);
            v->Telefon->setText(u"+49 221 1234567"_s);
            v->eMail->setText(u"info@sv-neptun.de"_s);
            v->EditID->setText(u"1234"_s);
            v->SchalterOKClick();
        });
        l.h().EnglischClick();
        QCOMPARE(g_gezeigt, 1);
        QCOMPARE(l.saetze("m_Verein.dat", 380), qint64(2));
        QCOMPARE(sortiert(l.sichtbar()), sortiert(kMitVerein));
        QVERIFY(l.hinweise.gezeigt.empty());
    }

    // Which buttons the data give, with files of the club from an earlier run.
    void regeln_data() {
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<qint64>("einzelSaetze");
        const QStringList alle = {u"EMeldung.Dat"_s, u"SMeldung.Dat"_s, u"Kari.Dat"_s, u"Bemerk.Dat"_s};
        QTest::newRow("club and entries") << alle << kMitMeldungen << qint64(3);
        // small-club has no relay team: without EMeldung.Dat nothing can be transferred.
        QTest::newRow("EMeldung.Dat removed between runs")
            << QStringList{u"SMeldung.Dat"_s, u"Kari.Dat"_s, u"Bemerk.Dat"_s} << kMitVerein << qint64(1);
        QTest::newRow("only the organiser's files") << QStringList{} << kMitVerein << qint64(1);
    }
    void regeln() {
        QFETCH(QStringList, dateien);
        QFETCH(QStringList, erwartet);
        QFETCH(qint64, einzelSaetze);
        Lauf l(true, false, dateien);
        const QByteArray bemerk = dateien.contains(u"Bemerk.Dat"_s) ? test::readAll(l.dir + u"/Bemerk.Dat"_s) : "\r\n";
        l.h().DeutschClick(); // the club exists: no dialog opens
        QCOMPARE(g_gezeigt, 0);
        QCOMPARE(sortiert(l.sichtbar()), sortiert(erwartet));
        QCOMPARE(l.saetze("EMeldung.Dat", 306), einzelSaetze);
        if (einzelSaetze == 1)
            QCOMPARE(test::readAll(l.dir + u"/EMeldung.Dat"_s), einzelPlatzhalter(false));
        QCOMPARE(test::readAll(l.dir + u"/Bemerk.Dat"_s), bemerk); // existing remarks stay
    }

    // The club file gone after the start: the flag click reports it by name and opens nothing.
    void vereinsdateiFehlt() {
        Lauf l(true, false);
        QVERIFY(QFile::remove(l.dir + u"/m_Verein.dat"_s));
        l.h().DeutschClick();
        QCOMPARE(g_gezeigt, 0);
        QCOMPARE(l.hinweise.texte().size(), 1);
        QVERIFY2(l.hinweise.texte()[0].contains(u"Verein.dat"_s, Qt::CaseInsensitive),
                 qPrintable(l.hinweise.texte()[0]));
        QVERIFY(!QFile::exists(l.dir + u"/m_Verein.dat"_s)); // not created behind the user's back
        QVERIFY(l.sichtbar().contains(u"PanelExit"_s));
    }

    // Qt's own dialogs (print, file, password prompt) speak the chosen language.
    void qtDialogeInDerGewaehltenSprache() {
        Lauf l(true, false, {u"EMeldung.Dat"_s, u"SMeldung.Dat"_s, u"Kari.Dat"_s, u"Bemerk.Dat"_s});
        const auto abbrechen = [] {
            QDialogButtonBox b(QDialogButtonBox::Cancel);
            return b.button(QDialogButtonBox::Cancel)->text().remove(u'&');
        };
        l.h().DeutschClick();
        QCOMPARE(abbrechen(), u"Abbrechen"_s);
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), u"Drucken"_s);
        l.h().FranzoesischClick();
        QCOMPARE(abbrechen(), u"Annuler"_s);
        l.h().EnglischClick();
        QCOMPARE(abbrechen(), u"Cancel"_s);
    }

    // A second flag keeps the buttons and switches flags, hints, help file and dialog texts.
    void zweiteFlagge() {
        Lauf l(true, false, {u"EMeldung.Dat"_s, u"SMeldung.Dat"_s, u"Kari.Dat"_s, u"Bemerk.Dat"_s});
        l.h().DeutschClick();
        const QStringList vorher = l.sichtbar();
        QCOMPARE(l.knopf(u"PanelVerein"_s)->bild()->toolTip(), u" meldender Verein "_s);
        QCOMPARE(l.knopf(u"PanelVuvedaze"_s)->bild()->toolTip(), u" Meldedatei erstellen "_s);
        QVERIFY(l.knopf(u"PanelDeutsch"_s)->gesenkt());
        l.h().FranzoesischClick();
        QCOMPARE(l.sichtbar(), vorher);
        QVERIFY(!l.knopf(u"PanelDeutsch"_s)->gesenkt());
        QVERIFY(!l.knopf(u"PanelEnglisch"_s)->gesenkt());
        QVERIFY(l.knopf(u"PanelFranzoesisch"_s)->gesenkt());
        QCOMPARE(G().Sprache, 'F');
        const QStringList hinweise = {u" association inscriptant "_s, u" Annonces particulières "_s,
                                      u" Annonces des relais "_s, u" Arbitres "_s,
                                      u" construire le fichier des inscriptions "_s};
        const QStringList bilder = {u"PanelVerein"_s, u"PanelMeldungen"_s, u"PanelStaffel"_s, u"PanelKari"_s,
                                    u"PanelVuvedaze"_s};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(l.knopf(bilder[i])->bild()->toolTip(), hinweise[i]);
        QCOMPARE(QFileInfo(hilfedatei()).fileName(), u"Trans-F.HLP"_s);
        QCOMPARE(l.p->AboutBoxTrans->findChild<QLabel*>(u"Productname"_s)->text(), u"KWB-Zoriroda pour Windows"_s);
        QCOMPARE(l.p->meldenderVerein->SchalterHilfe->text(), u"Appui"_s);
        // The help button of a dialog opens the French file at its topic.
        l.p->AboutBoxTrans->SchalterHilfeClick();
        QVERIFY(hilfefenster());
        QCOMPARE(QFileInfo(hilfefenster()->datei()).fileName(), u"Trans-F.HLP"_s);
        QVERIFY(hilfefenster()->browser()->toPlainText().contains(u"Sommaire"_s));
        delete hilfefenster();
    }

    // The officials dialog does not recompute the buttons; the entry dialogs do.
    void knopfzustaendeNachDialogen_data() {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<bool>("neuBerechnet");
        QTest::newRow("officials") << u"PanelKari"_s << false;
        QTest::newRow("individual entries") << u"PanelMeldungen"_s << true;
        QTest::newRow("relay entries") << u"PanelStaffel"_s << true;
        QTest::newRow("club") << u"PanelVerein"_s << true;
    }
    void knopfzustaendeNachDialogen() {
        QFETCH(QString, knopf);
        QFETCH(bool, neuBerechnet);
        Lauf l(true, false);
        l.h().DeutschClick();
        QCOMPARE(sortiert(l.sichtbar()), sortiert(kMitVerein));
        const QString dir = l.dir;
        QString klasse;
        beimNaechstenDialog([dir, &klasse](QDialog* d) {
            klasse = QString::fromLatin1(d->metaObject()->className());
            // Meanwhile the club record goes (as if restored from an old copy).
            QFile(dir + u"/m_Verein.dat"_s).resize(380);
            d->close(); // as its close button does
        });
        BildSchalter* b = l.knopf(knopf);
        QTest::mousePress(b->bild(), Qt::LeftButton);
        QTest::mouseRelease(b->bild(), Qt::LeftButton);
        QTRY_COMPARE(g_gezeigt, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(sortiert(l.sichtbar()), sortiert(neuBerechnet ? kOhneVerein : kMitVerein));
        const QMap<QString, QString> klassen = {{u"PanelKari"_s, u"zr::TKampfrichterDlg"_s},
                                                {u"PanelMeldungen"_s, u"zr::TMeldeDialog"_s},
                                                {u"PanelStaffel"_s, u"zr::TMeldeDialog"_s},
                                                {u"PanelVerein"_s, u"zr::TmeldenderVerein"_s}};
        QCOMPARE(klasse, klassen.value(knopf));
    }

    // The pressed-button effect: lowered with the picture 2 pixels down and right, then back;
    // the action runs on release, even outside the button.
    void druckeffekt() {
        Lauf l(true, false);
        l.h().EnglischClick();
        BildSchalter* info = l.knopf(u"PanelInfo"_s);
        const QPoint bildPos = info->bild()->pos();
        QTest::mousePress(info, Qt::LeftButton, {}, QPoint(2, 2)); // on the panel's border
        QVERIFY(info->gesenkt());
        QCOMPARE(info->bild()->pos(), bildPos + QPoint(2, 2));
        QCOMPARE(g_gezeigt, 0);
        QTabWidget* seiten = l.p->AboutBoxTrans->findChild<QTabWidget*>(u"PageControl1"_s);
        seiten->setCurrentIndex(1);
        int seite = -1;
        bool schonGehoben = false;
        QPoint posBeimOeffnen;
        beimNaechstenDialog([&, seiten, info](QDialog* d) {
            // The button is raised again before its action runs.
            seite = seiten->currentIndex();
            schonGehoben = !info->gesenkt();
            posBeimOeffnen = info->bild()->pos();
            d->accept();
        });
        QTest::mouseRelease(info, Qt::LeftButton, {}, QPoint(200, 200));
        QTRY_COMPARE(g_gezeigt, 1);
        QVERIFY(schonGehoben);
        QCOMPARE(posBeimOeffnen, bildPos);
        QCOMPARE(seite, 0); // the About box opens on the page "Info"

        // The exit button reacts to its picture only.
        BildSchalter* exit = l.knopf(u"PanelExit"_s);
        QTest::mouseClick(exit, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::qWait(20);
        QCOMPARE(l.beendet, -1);
        QTest::mouseClick(exit->bild(), Qt::LeftButton);
        QTRY_COMPARE(l.beendet, 0);
        QVERIFY(!l.h().isVisible());
    }

    // Without a mouse: the flags by their initials, the picture buttons by Tab and the arrows,
    // pressed with Space (down, then up) or Enter.
    void tastatur() {
        Lauf l(true, false);
        l.h().show();
        QVERIFY(QTest::qWaitForWindowActive(&l.h()));
        QTest::keyClick(l.h().windowHandle(), Qt::Key_E);
        QCOMPARE(G().Sprache, 'E');
        QVERIFY(l.knopf(u"PanelEnglisch"_s)->gesenkt());
        QTest::keyClick(l.h().windowHandle(), Qt::Key_F);
        QCOMPARE(G().Sprache, 'F');

        BildSchalter* verein = l.knopf(u"PanelVerein"_s);
        verein->setFocus(Qt::TabFocusReason);
        QVERIFY(verein->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), l.knopf(u"PanelMeldungen"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), l.knopf(u"PanelStaffel"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), verein);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // the flag beside it
        QCOMPARE(QApplication::focusWidget(), l.knopf(u"PanelDeutsch"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(G().Sprache, 'D');

        // Space: down on the press, the About box on the release.
        BildSchalter* info = l.knopf(u"PanelInfo"_s);
        info->setFocus(Qt::TabFocusReason);
        QDialog* about = l.p->AboutBoxTrans;
        QDialog* gesehen = nullptr;
        beimNaechstenDialog([&gesehen](QDialog* d) {
            gesehen = d;
            d->accept();
        });
        QTest::keyPress(info, Qt::Key_Space);
        QVERIFY(info->gesenkt());
        QCOMPARE(g_gezeigt, 0);
        QTest::keyRelease(info, Qt::Key_Space);
        QTRY_COMPARE(g_gezeigt, 1);
        QCOMPARE(gesehen, about);
        QVERIFY(!info->gesenkt());

        // Enter on the club button opens the club dialog.
        QDialog* vereinDialog = l.p->meldenderVerein;
        beimNaechstenDialog([&gesehen](QDialog* d) {
            gesehen = d;
            d->reject();
        });
        verein->setFocus(Qt::TabFocusReason);
        QTest::keyClick(verein, Qt::Key_Return);
        QTRY_COMPARE(g_gezeigt, 2);
        QCOMPARE(gesehen, vereinDialog);
    }

    // The entry-file button opens the transfer dialog when the build has it.
    void meldedateiKnopf() {
        Lauf l(true, false, {u"EMeldung.Dat"_s, u"SMeldung.Dat"_s, u"Kari.Dat"_s, u"Bemerk.Dat"_s});
        l.h().DeutschClick();
        QVERIFY(l.sichtbar().contains(u"PanelVuvedaze"_s));
        if (!l.p->VuvedazeDialog)
            QSKIP("built without the transfer dialog");
        // The transfer hands its archive to the program's one e-mail dialog.
        QCOMPARE(static_cast<TVuvedazeDialog*>(l.p->VuvedazeDialog)->versanddialog(), l.p->Versandadresse);
        QDialog* erwartet = l.p->VuvedazeDialog;
        QDialog* gesehen = nullptr;
        beimNaechstenDialog([&gesehen](QDialog* d) {
            gesehen = d;
            d->reject();
        });
        BildSchalter* b = l.knopf(u"PanelVuvedaze"_s);
        QTest::mousePress(b->bild(), Qt::LeftButton);
        QTest::mouseRelease(b->bild(), Qt::LeftButton);
        QTRY_COMPARE(g_gezeigt, 1);
        QCOMPARE(gesehen, erwartet);
    }
};

QTEST_MAIN(HauptbildschirmTest)
#include "HauptbildschirmTest.moc"
