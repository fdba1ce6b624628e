// The entry dialog driven as a user drives it, on real files in temporary directories.
#include "core/details/Wettkampfdetails.h"
#include "support/Hinweisprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/entries/Meldungen.h"
#include "core/entries/Sortierung.h"
#include "core/entries/WkInfo.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Real48.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "ui/entries/MaskEdit.h"
#include "ui/entries/MeldeDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <deque>
#include <memory>

using namespace zr;

namespace {

// Describes one event for the test directory. With the default members a test writes only what it
// needs: {"1", 'M'} is a men's event open to all years. The texts are UTF-8 and are converted with
// cp() before they go into a record.
struct Wk {
    const char* nr;
    char geschlecht;
    const char* von = "u.\xc3\xa4.";
    const char* bis = "u.j.";
    bool nichtMeldbar = false;
    QList<QByteArray> klassen = {};
    const char* titel = "100m Freistil";
    double geld = 4.5;
};

// A program directory of our own: header, events with fees, entry files with placeholders.
struct Programm {
    std::unique_ptr<QTemporaryDir> dir = test::tempDir();

    // Builds the whole directory and binds the global files to it. Swimmers and teams start out
    // empty; tests add theirs with schwimmer() or staffeln() before they open the dialog.
    // meldezahl is the entry limit per swimmer, and stunden switches to times with hours.
    Programm(const QList<Wk>& wks, int meldezahl = 0, bool stunden = false) {
        QList<TWkTitelRecord> titel;
        QList<double> geld;
        for (const Wk& w : wks) {
            TWkTitelRecord r;
            r.setWkNr(w.nr);
            r.setNichtMeldbar(w.nichtMeldbar);
            r.setTitelD(cp(w.titel));
            // The other languages are derived from the German title, so "100m Freistil" becomes
            // "100m Freestyle" and "100m nage libre". A title without that word is the same in all
            // three.
            r.setTitelE(QByteArray(w.titel).replace("Freistil", "Freestyle"));
            r.setTitelF(QByteArray(w.titel).replace("Freistil", "nage libre"));
            r.setAbschnitt(2);
            r.setDatum("15.03.2003");
            r.setWkGeschlecht(w.geschlecht);
            r.setJahrgangVon(cp(w.von));
            r.setJahrgangBis(cp(w.bis));
            // Class places that are not used are filled with 16 '#' characters. The dialog must
            // not offer these as age classes, which staffelDurchAltersklasse checks by comparing
            // the complete list.
            for (int i = 0; i < TWkTitelRecord::AnzahlAltersklassen; ++i)
                r.setAltersklasse(i, i < w.klassen.size() ? w.klassen[i] : QByteArray(16, '#'));
            titel << r;
            geld << w.geld;
        }
        test::Programmverzeichnis()
            .kopf({.titel1 = "Testmeeting", .mitStunden = stunden, .meldezahl = quint8(meldezahl)})
            .wettkaempfe(titel)
            .meldegeld(10, geld)
            .schwimmer({})
            .staffeln({})
            .schreibeUndBinde(dir->path());
    }
    // EMeldung.Dat and SMeldung.Dat anew, record 0 as the main screen creates it.
    void schwimmer(const QList<TEinzelmeldungRecord>& s) const {
        // Record 0 is the placeholder, so the first swimmer is record 1 and record numbers match
        // positions in the file.
        test::Programmverzeichnis().satz0(PlatzhalterEinzel()).schwimmer(s).schreibe(dir->path());
    }
    void staffeln(const QList<TStaffelmeldungRecord>& s) const {
        test::Programmverzeichnis().satz0(PlatzhalterStaffel()).staffeln(s).schreibe(dir->path());
    }
    QString pfad(const char* name) const { return dir->path() + QLatin1Char('/') + QLatin1String(name); }
    void binde() const {
        test::bindeProgramm(dir->path(), 'D');
        Geoeffnet v(G().VeranstDatei, TVeranstaltungRecord::Groesse);
        G().VeranstSatz = v->readAt<TVeranstaltungRecord>(0);
    }
};

// A program directory copied from a foreign fixture.
struct Fremd {
    std::unique_ptr<QTemporaryDir> dir;
    // init() has reset the globals before the test, so the files are bound to the copy and the
    // meet's header record is loaded, as the dialog works on this global state. The test changes
    // the copy and never the fixture itself.
    explicit Fremd(const char* name) : dir(test::tempDir(QLatin1String(name))) {
        test::bindeProgramm(dir->path(), 'D');
        Geoeffnet v(G().VeranstDatei, TVeranstaltungRecord::Groesse);
        G().VeranstSatz = v->readAt<TVeranstaltungRecord>(0);
    }
    QString pfad(const char* name) const { return dir->path() + QLatin1Char('/') + QLatin1String(name); }
};

// Builds on the placeholder record, so slots that are not given stay without an event. The indexes
// are record numbers in the event table and not event numbers: in doppelteMeldung index 1 is event
// 7. Each entry gets the time 1:00,00.
TEinzelmeldungRecord schwimmer(qint16 nummer, const char* name, const char* vorname, const char* jahr, char g,
                               QList<qint16> indizes = {}) {
    TEinzelmeldungRecord r = PlatzhalterEinzel();
    r.setNummer(nummer);
    r.setFamilienname(cp(name));
    r.setVorname(cp(vorname));
    r.setJahrgang(jahr);
    r.setGeschlecht(g);
    for (int i = 0; i < indizes.size(); ++i) {
        r.setWkIndex(i, indizes[i]);
        r.setMeldezeit(i, " 1:00,00");
    }
    return r;
}

// Reads the whole file including the placeholder in record 0, so the first swimmer or team is
// element 1 and a file with two swimmers gives three elements. The file is open only while this
// function runs, so it can be called while the dialog is in use.
template <class R> QList<R> lies(RecordFile& f) {
    QList<R> l;
    Geoeffnet g(f, R::Groesse);
    for (qint64 i = 0; i < g->size(); ++i)
        l << g->readAt<R>(i);
    return l;
}

// The dialog as the main screen opens it.
struct Dialog {
    std::unique_ptr<TMeldeDialog> d = std::make_unique<TMeldeDialog>();
    // The mode is set before show(), so the window first appears as the one for swimmers or for
    // relay teams. An inactive window only causes a warning here; the checks on focus would then
    // fail later.
    explicit Dialog(bool einzel = true) {
        d->Scalieren();
        d->Einzelmodus = einzel;
        d->show();
        if (!QTest::qWaitForWindowActive(d.get()))
            qWarning("entry dialog not active");
    }
    TMeldeDialog* operator->() { return d.get(); }
    // Gives nullptr when no child has this name or when it has another type, so object names are
    // part of what these tests rely on.
    template <class W> W* kind(const QString& name) { return d->findChild<W*>(name); }
    // Row numbers run from 1 to 20 and are padded in the object name: row 3 is ComboWk03.
    QComboBox* wahl(int k) { return kind<QComboBox>(QStringLiteral("ComboWk%1").arg(k, 2, 10, QLatin1Char('0'))); }
    TMaskEdit* zeit(int k) { return kind<TMaskEdit>(QStringLiteral("MaskEdit%1").arg(k, 2, 10, QLatin1Char('0'))); }
    QPlainTextEdit* memo(int k) {
        return kind<QPlainTextEdit>(QStringLiteral("Memo%1").arg(k, 2, 10, QLatin1Char('0')));
    }

    // Picks an item of a list as the user does (the activated signal of a real choice).
    static void waehle(QComboBox* c, int i) {
        // Setting the index from code does not emit activated(), the signal Qt reserves for a
        // choice by the user, so it is sent by hand.
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    // The text has to match completely, including the leading blanks: event numbers are
    // right-aligned in four places, so event 1 is "   1".
    static void waehle(QComboBox* c, const QString& text) {
        const int i = c->findText(text, Qt::MatchExactly);
        QVERIFY2(i >= 0, qPrintable(text + QStringLiteral(" not offered")));
        waehle(c, i);
    }
    void waehleName(const QString& anfang) {
        for (int i = 0; i < d->ComboAktiver->count(); ++i)
            if (d->ComboAktiver->itemText(i).startsWith(anfang)) {
                // Choosing a name can save the previous one and rebuild the list, so the loop must
                // not go on after this.
                waehle(d->ComboAktiver, i);
                return;
            }
        QFAIL(qPrintable(anfang + QStringLiteral(" is not in the name list")));
    }
    // Focus into the field, type, and leave it with Tab.
    static void tippe(QWidget* w, const QString& text, bool ersetzen = true) {
        // Typing does not leave the field. Whatever the dialog checks on leaving happens in
        // verlasse(), so a test can look at the state in between.
        w->setFocus(Qt::TabFocusReason);
        QVERIFY(w->hasFocus());
        // With the old text selected, the typed text replaces it. Without the selection it would
        // go in at the cursor.
        if (ersetzen)
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->selectAll();
        QTest::keyClicks(w, text);
    }
    // Typed characters of any kind, as a keyboard layout would deliver them.
    static void tippeZeichen(QWidget* w, const QString& text) {
        w->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        for (QChar c : text) {
            // The event has key code 0 and carries the character as its text, which is what a line
            // edit inserts. Letters such as Ł thus need no key code of their own.
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &druck);
            QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &los);
        }
    }
    static void verlasse(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }
    bool zeilenSichtbar() const { return d->ScrollBox1->isVisible(); }
};

} // namespace

// The tests create the directory first, then the message log, then the dialog. The log is thus
// ready for messages shown on opening, and the dialog is destroyed before the files it uses.
// Message boxes do not block: the log records each one and gives the answer that was queued for
// it.
class MeldeDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Bound files, language and the current record are global, so each test has to start from a
    // clean state.
    void init() { G().zuruecksetzen(); }
    void namenUndAufbau();
    void texteDreiSprachen_data();
    void texteDreiSprachen();
    void neuerSchwimmerErstesOk_data();
    void neuerSchwimmerErstesOk();
    void namenszusatzGeladenUndGespeichert();
    void wechselOhneEingabeFragtNicht();
    void geschlechtswechselVerwirftMeldungen();
    void geschlossenerWettkampfBeimLaden();
    void jahrgang_data();
    void jahrgang();
    void zeiteingabe_data();
    void zeiteingabe();
    void pflichtzeitWarntOhneAbzulehnen();
    void unvollstaendigeZeitUndEscape();
    void memoZeile2_data();
    void memoZeile2();
    void zeilenMemo_data();
    void zeilenMemo();
    void eingabetasteUndMeldezahl();
    void doppelteMeldung();
    void escapeLoescht_data();
    void escapeLoescht();
    void schliessen_data();
    void schliessen();
    void staffelDurchAltersklasse();
    void staffelFremdeDatei();
    void umbenannteMannschaftBleibtGewaehlt();
    void namenslisteSortiert();
    void tabulatorfolge();
    void skalierung();
    void dateifehler();
    void dateifehlerZeigtKeineZeilenDesVorigen();
    void modaleMeldungImFokuswechsel();
    void abgelehntesFeldGegenAnderes();
    void feldinhalteBegrenzt();
    void hilfe();
};

// Checks the object names, which the helpers above use to find rows and fields, then the state
// without a chosen name, then the geometry.
void MeldeDialogTest::namenUndAufbau() {
    Programm p({{"1", 'M'}});
    test::Hinweisprotokoll a;
    Dialog d;
    // Each of the 20 rows exists from the start, however many of them are visible later.
    for (int k = 1; k <= 20; ++k) {
        const QString nn = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        QVERIFY(d.kind<QLabel>(QStringLiteral("Label") + nn));
        QCOMPARE(d.kind<QLabel>(QStringLiteral("Label") + nn)->text(), QStringLiteral("%1.").arg(k));
        QVERIFY(d.wahl(k) && d.zeit(k) && d.memo(k));
        QVERIFY(d.kind<QFrame>(QStringLiteral("Bevel") + nn));
    }
    QVERIFY(d.kind<QFrame>(QStringLiteral("Bevel00")));
    // A missing name is reported as such, because the name itself is the failure message.
    for (const char* n : {"GruppeAktiver", "LabelNamenwahl", "ComboAktiver", "Bevel1", "Familientext", "Familienname",
                          "VornameText", "Vorname", "NamenzusatzText", "Namenzusatz", "JahrgangText", "Jahrgang",
                          "GeschlechtText", "Geschlecht", "WkPassText", "WkPass", "LabelWk", "LabelMeldezeit",
                          "ScrollBox1", "Hinweis", "Hinweis1", "SchalterOK", "SchalterLoeschen", "SchalterHilfe",
                          "SchalterEnde", "StaffelNummerText", "StaffelNummer", "AltersklasseText", "Altersklasse"})
        QVERIFY2(d.kind<QWidget>(QLatin1String(n)), n);

    // State "no name": prompt, list, help and close only.
    QVERIFY(d->ComboAktiver->isVisible() && d->SchalterHilfe->isVisible() && d->SchalterEnde->isVisible());
    QVERIFY(!d->Familienname->isVisible() && !d->SchalterOK->isVisible() && !d->SchalterLoeschen->isVisible());
    QVERIFY(!d.zeilenSichtbar());
    // AktuellerSatz is -1 while nobody is chosen, 0 for a new name and otherwise the record number
    // in the file.
    QCOMPARE(d->AktuellerSatz, -1);
    // Nothing is selected, although the item for a new name is in the list. Preselecting it would
    // look as if an entry had been started.
    QCOMPARE(d->ComboAktiver->currentIndex(), -1);
    QCOMPARE(d->ComboAktiver->itemText(0), QStringLiteral(" ### neuer Name ###"));
    QCOMPARE(d->Geschlecht->count(), 2);
    QVERIFY(d->ComboAktiver->hasFocus());

    // Designed geometry at factor 1.
    QCOMPARE(d->ComboAktiver->geometry(), QRect(205, 12, 185, 21));
    QCOMPARE(d->ScrollBox1->geometry(), QRect(15, 152, 474, 233));
    QCOMPARE(d->SchalterLoeschen->geometry(), QRect(500, 284, 81, 33));
    // Neighbouring rows are 58 pixels apart, so the scroll box, 233 pixels high, shows about four
    // of the 20.
    QCOMPARE(d.wahl(2)->geometry().top() - d.wahl(1)->geometry().top(), 58);
    QCOMPARE(d->size(), QSize(622, 407));
}

void MeldeDialogTest::texteDreiSprachen_data() {
    QTest::addColumn<char>("sprache");
    QTest::addColumn<QString>("namenwahl");
    QTest::addColumn<QString>("loeschen");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("neu");
    QTest::addColumn<QString>("weiblich");
    QTest::newRow("D") << 'D' << QStringLiteral("Bitte wählen Sie einen Namen:") << QStringLiteral("Löschen")
                       << QStringLiteral("Eingabe von Einzel-Meldungen") << QStringLiteral(" ### neuer Name ###")
                       << QStringLiteral(" weiblich");
    QTest::newRow("E") << 'E' << QStringLiteral("Please select a name:") << QStringLiteral("Delete")
                       << QStringLiteral("Entering for individual events") << QStringLiteral(" ### new name ###")
                       << QStringLiteral(" female");
    QTest::newRow("F") << 'F' << QStringLiteral("Choisissez un nom s.v.p.:") << QStringLiteral("Effacer")
                       << QStringLiteral("Annonces particulières") << QStringLiteral(" ### nom nouveau ###")
                       << QStringLiteral(" féminin");
}

void MeldeDialogTest::texteDreiSprachen() {
    QFETCH(char, sprache);
    Programm p({{"1", 'M'}});
    // The language has to be set before the dialog is created, because the texts are checked right
    // after opening.
    G().Sprache = sprache;
    test::Hinweisprotokoll a;
    Dialog d;
    QTEST(d->LabelNamenwahl->text(), "namenwahl");
    QTEST(d->SchalterLoeschen->text(), "loeschen");
    QTEST(d->windowTitle(), "titel");
    QTEST(d->ComboAktiver->itemText(0), "neu");
    QTEST(d->Geschlecht->itemText(1), "weiblich");
    // The hint names the latest year allowed, which is the current one, so the test computes it
    // instead of fixing a number.
    QVERIFY(d->TextJahrgang.contains(QString::number(QDate::currentDate().year())));
    QVERIFY(d->Hinweis1->toPlainText().startsWith(QLatin1Char('\n')));
}

// The three answers to the question about saving. Yes and No both end the entry and go back to the
// list of names; Cancel keeps the entry open as it was typed.
void MeldeDialogTest::neuerSchwimmerErstesOk_data() {
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("gespeichert");
    QTest::addColumn<bool>("zurListe");
    QTest::newRow("Yes stores") << int(ErgebnisYes) << true << true;
    QTest::newRow("No drops") << int(ErgebnisNo) << false << true;
    QTest::newRow("Cancel stays") << int(ErgebnisCancel) << false << false;
}

// Follows a new swimmer from the list to the file. The rows for events appear only when surname,
// first name and year are all acceptable.
void MeldeDialogTest::neuerSchwimmerErstesOk() {
    QFETCH(int, antwort);
    QFETCH(bool, gespeichert);
    QFETCH(bool, zurListe);
    Fremd p("small-club");
    // The raw bytes are kept, so that for No and Cancel any change to the file is noticed, not
    // just a new record.
    const QByteArray vorher = test::readAll(p.pfad("EMeldung.Dat"));
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehle(d->ComboAktiver, 0);
    QCOMPARE(d->AktuellerSatz, 0);
    QCOMPARE(d->Familienname->text(), QStringLiteral("???"));
    // Four blanks are the four empty places of the year's mask.
    QCOMPARE(d->Jahrgang->maskenText(), QStringLiteral("    "));
    QVERIFY(d->Familienname->isVisible());
    QVERIFY(!d.zeilenSichtbar()); // placeholder names keep the entry incomplete

    d.tippe(d->Familienname, QStringLiteral("Berg"));
    d.verlasse(d->Familienname);
    d.tippe(d->Vorname, QStringLiteral("Hans"));
    d.verlasse(d->Vorname);
    // Both names are filled in, but the year is still missing.
    QVERIFY(!d.zeilenSichtbar());
    d.tippe(d->Jahrgang, QStringLiteral("2001"));
    d.verlasse(d->Jahrgang);
    QVERIFY(d.zeilenSichtbar());
    QVERIFY(d->SchalterOK->isVisible() && d->SchalterLoeschen->isVisible());
    // Male, 2001: only the men's event 1 of the four.
    QCOMPARE(d.wahl(1)->count(), 2);
    // Item 0 is "   0" for no event, so the first event on offer has index 1.
    QCOMPARE(d.wahl(1)->itemText(1), QStringLiteral("   1"));
    d.waehle(d.wahl(1), QStringLiteral("   1"));
    QVERIFY(d.zeit(1)->isVisible());
    d.tippe(d.zeit(1), QStringLiteral("10537"));
    d.verlasse(d.zeit(1));
    // Five digits are read from the right: 37 hundredths, 05 seconds, 1 minute.
    QCOMPARE(d.zeit(1)->text(), QStringLiteral(" 1:05,37"));
    QVERIFY(a.gezeigt.empty());

    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    a.antworte({antwort});
    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    QCOMPARE(a.gezeigt.size(), size_t(1));
    const test::Hinweis& m = a.gezeigt.front();
    QCOMPARE(m.text, QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?"));
    // Three buttons in the order Yes, No, Cancel, with the first as the default, in a message of
    // the confirmation type.
    QCOMPARE(QList<int>({m.anzahl, m.vorgabe, m.knoepfe[0], m.knoepfe[1], m.knoepfe[2], m.typ}),
             QList<int>({3, 1, KnopfYes, KnopfNo, KnopfCancel, 'C'}));

    const auto saetze = lies<TEinzelmeldungRecord>(G().EinzelDatei);
    if (gespeichert) {
        QCOMPARE(saetze.size(), 4); // appended after the two swimmers
        const TEinzelmeldungRecord& s = saetze[3];
        QCOMPARE(s.Nummer(), 3);
        QCOMPARE(s.Familienname(), QByteArray("Berg"));
        QCOMPARE(s.Vorname(), QByteArray("Hans"));
        QCOMPARE(s.Jahrgang(), QByteArray("2001"));
        QCOMPARE(s.Geschlecht(), 'M');
        QCOMPARE(s.WkIndex(0), 1);
        QCOMPARE(s.Meldezeit(0), QByteArray(" 1:05,37"));
        // Slots that were not filled in are stored with index 0, which means no event.
        QCOMPARE(s.WkIndex(1), 0);
        // The list was rebuilt after saving and contains the new name behind the item for a new
        // one.
        QVERIFY(d->ComboAktiver->findText(QStringLiteral(" Berg, Hans")) > 0);
    } else {
        QCOMPARE(test::readAll(p.pfad("EMeldung.Dat")), vorher);
    }
    if (zurListe) {
        QCOMPARE(d->AktuellerSatz, -1);
        QVERIFY(!d->Familienname->isVisible());
        QCOMPARE(d->ComboAktiver->currentIndex(), -1);
    } else {
        // After Cancel the dialog is still in the middle of the new entry, with the typed values
        // and the rows in place.
        QCOMPARE(d->AktuellerSatz, 0);
        QCOMPARE(d->Familienname->text(), QStringLiteral("Berg"));
        QVERIFY(d.zeilenSichtbar());
    }
}

// Affix and first name share one field of the record, joined by '#': "von#Hans" is shown as first
// name Hans with the affix von, and as "Berg, Hans, von" in the list.
void MeldeDialogTest::namenszusatzGeladenUndGespeichert() {
    Programm p({{"1", 'M'}});
    p.schwimmer({schwimmer(1, "Berg", "von#Hans", "1990", 'M', {1})});
    test::Hinweisprotokoll a({ErgebnisYes});
    Dialog d;
    QCOMPARE(d->ComboAktiver->itemText(1), QStringLiteral(" Berg, Hans, von"));
    // The record number is stored as the item's data.
    QCOMPARE(d->ComboAktiver->itemData(1).toInt(), 1);
    d.waehle(d->ComboAktiver, 1);
    QCOMPARE(d->Namenzusatz->text(), QStringLiteral("von"));
    QCOMPARE(d->Vorname->text(), QStringLiteral("Hans"));
    QVERIFY(d.zeilenSichtbar());
    QCOMPARE(d.wahl(1)->currentText(), QStringLiteral("   1"));
    QCOMPARE(d.zeit(1)->text(), QStringLiteral(" 1:00,00"));
    // A row without an event has no visible time field.
    QVERIFY(!d.zeit(2)->isVisible());

    // The affix loses its blanks on leaving; the stored first name carries it before '#'.
    d.tippe(d->Namenzusatz, QStringLiteral("  de  "));
    d.verlasse(d->Namenzusatz);
    QCOMPARE(d->Namenzusatz->text(), QStringLiteral("de"));
    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    QCOMPARE(a.gezeigt.size(), size_t(1));
    QCOMPARE(lies<TEinzelmeldungRecord>(G().EinzelDatei)[1].Vorname(), QByteArray("de#Hans"));
}

// A question about saving may appear only when something was really changed. Looking at a new
// entry or at a swimmer does not count.
void MeldeDialogTest::wechselOhneEingabeFragtNicht() {
    Fremd p("small-club");
    test::Hinweisprotokoll a;
    Dialog d;
    // A new entry is begun and left without typing, so the placeholder values alone are no reason
    // to ask.
    d.waehle(d->ComboAktiver, 0);
    d.waehleName(QStringLiteral(" Muster, Anna"));
    QVERIFY(a.gezeigt.empty());
    // In this file Muster is record 1 and Beispiel record 2, so the list's alphabetical order
    // differs from the order of the records.
    QCOMPARE(d->AktuellerSatz, 1);
    QCOMPARE(d->Familienname->text(), QStringLiteral("Muster"));
    QCOMPARE(d->Geschlecht->currentIndex(), 1);
    // An unchanged swimmer is left without a question, too.
    d.waehleName(QStringLiteral(" Beispiel, Bernd"));
    QVERIFY(a.gezeigt.empty());
    QCOMPARE(d->AktuellerSatz, 2);
    QVERIFY(d.zeilenSichtbar());
    // A name with '?' is never complete: the rows go away until it is mended.
    d.tippe(d->Vorname, QStringLiteral("Be?nd"));
    d.verlasse(d->Vorname);
    QVERIFY(!d.zeilenSichtbar());
    // Without a complete name there is nothing to save or delete, so both buttons are hidden
    // together with the rows.
    QVERIFY(!d->SchalterOK->isVisible() && !d->SchalterLoeschen->isVisible());
    d.tippe(d->Vorname, QStringLiteral("Bernd"));
    d.verlasse(d->Vorname);
    QVERIFY(d.zeilenSichtbar());
    // An incomplete name produces no message, and since the old name was typed again, nothing is
    // left to save either.
    QVERIFY(a.gezeigt.empty());
}

// Changing the gender checks each entry again. Events 1 to 3 are for men and are dropped one by
// one; event 5 has gender X and stays. Hence three messages, and a single entry is left.
void MeldeDialogTest::geschlechtswechselVerwirftMeldungen() {
    Programm p({{"1", 'M'}, {"2", 'M'}, {"3", 'M'}, {"4", 'W'}, {"5", 'X'}});
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1, 2, 3, 5})});
    test::Hinweisprotokoll a({ErgebnisYes});
    Dialog d;
    d.waehleName(QStringLiteral(" Kurz, Max"));
    QVERIFY(a.gezeigt.empty());
    QCOMPARE(d.wahl(3)->currentText(), QStringLiteral("   3"));

    // Moving the focus first separates what leaving the surname does from what the new gender
    // does.
    d->Geschlecht->setFocus(Qt::MouseFocusReason); // the user goes to the gender list
    QVERIFY(a.gezeigt.empty());
    d.waehle(d->Geschlecht, 1);
    QCOMPARE(a.texte(), QStringList(3, QStringLiteral("Eine fehlerhafte Meldung wird gelöscht.")));
    // Each message only informs: it has one button and cannot prevent the deletion.
    for (const test::Hinweis& m : a.gezeigt)
        QCOMPARE(QList<int>({m.anzahl, m.knoepfe[0], m.typ}), QList<int>({1, KnopfOK, 'E'}));
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(d.wahl(k)->currentText(), QStringLiteral("   0"));
        QVERIFY(!d.zeit(k)->isVisible());
        QVERIFY(d.memo(k)->toPlainText().isEmpty());
    }
    // The entry that stays keeps its row for now. The gaps are closed only on saving, where event
    // 5 moves to the first slot.
    QCOMPARE(d.wahl(4)->currentText(), QStringLiteral("   5"));
    QCOMPARE(d.wahl(4)->findText(QStringLiteral("   4")), 1); // the women's event is offered now

    a.vergiss();
    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    QCOMPARE(a.texte(), QStringList{QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?")});
    const TEinzelmeldungRecord s = lies<TEinzelmeldungRecord>(G().EinzelDatei)[1];
    QCOMPARE(s.Geschlecht(), 'W');
    QCOMPARE(s.WkIndex(0), 5);
    for (int i = 1; i < 20; ++i)
        QCOMPARE(s.WkIndex(i), 0);
}

void MeldeDialogTest::geschlossenerWettkampfBeimLaden() {
    // Event 2 no longer takes entries: loading the swimmer drops it twice, once from the
    // rebuild after the load and once from the one the completeness test runs.
    Programm p({{"1", 'M'}, {"2", 'M', "u.\xc3\xa4.", "u.j.", true}});
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1, 2})});
    test::Hinweisprotokoll a({ErgebnisYes});
    Dialog d;
    d.waehleName(QStringLiteral(" Kurz, Max"));
    // One entry dropped in each of two rebuilds gives the same message twice.
    QCOMPARE(a.texte(), QStringList(2, QStringLiteral("Eine fehlerhafte Meldung wird gelöscht.")));
    QCOMPARE(d.wahl(1)->currentText(), QStringLiteral("   1"));
    QCOMPARE(d.wahl(2)->currentText(), QStringLiteral("   0"));
    // A closed event is not offered either, so it cannot be chosen again.
    QCOMPARE(d.wahl(2)->findText(QStringLiteral("   2")), -1);
    a.vergiss();
    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    // Only the presence of the question is tested, because leaving a field for the button may
    // cause further messages.
    QVERIFY(a.texte().contains(QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?")));
    const TEinzelmeldungRecord s = lies<TEinzelmeldungRecord>(G().EinzelDatei)[1];
    QCOMPARE(s.WkIndex(0), 1);
    QCOMPARE(s.WkIndex(1), 0);
}

// The upper limit moves with the calendar, so the two rows next to it are computed from today's
// date. 1900 and the current year are the first and last accepted values.
void MeldeDialogTest::jahrgang_data() {
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("meldung");
    const int jahr = QDate::currentDate().year();
    QTest::newRow("1899") << QStringLiteral("1899") << true;
    QTest::newRow("0000") << QStringLiteral("0000") << true;
    QTest::newRow("next year") << QString::number(jahr + 1) << true;
    QTest::newRow("blank") << QString() << true;
    QTest::newRow("two digits") << QStringLiteral("19") << true;
    QTest::newRow("1900") << QStringLiteral("1900") << false;
    QTest::newRow("this year") << QString::number(jahr) << false;
}

// The year is checked when the field is left. A refused year keeps the focus and shows a message;
// an accepted one lets the user go on.
void MeldeDialogTest::jahrgang() {
    QFETCH(QString, eingabe);
    QFETCH(bool, meldung);
    Fremd p("small-club");
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Beispiel, Bernd"));
    d->Jahrgang->setFocus(Qt::TabFocusReason);
    d->Jahrgang->selectAll();
    // The field is emptied first. For the shorter inputs, old digits would otherwise remain behind
    // the new ones, and the blank row would test nothing.
    QTest::keyClick(d->Jahrgang, Qt::Key_Delete);
    QTest::keyClicks(d->Jahrgang, eingabe);
    d.verlasse(d->Jahrgang);
    const QString text = QStringLiteral("Der Jahrgang muss zwischen 1900 und %1 liegen.")
                             .arg(QDate::currentDate().year());
    if (meldung) {
        QCOMPARE(a.texte(), QStringList{text});
        const test::Hinweis& m = a.gezeigt.front();
        QCOMPARE(QList<int>({m.anzahl, m.knoepfe[0], m.typ}), QList<int>({1, KnopfOK, 'E'}));
        // Tab did not get away: the focus is in the refused field again.
        QVERIFY(d->Jahrgang->hasFocus());
        // A click on OK while the year is refused does nothing.
        QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
        QVERIFY(d->Familienname->isVisible());
    } else {
        QVERIFY(a.gezeigt.empty());
        QVERIFY(!d->Jahrgang->hasFocus());
        QVERIFY(d.zeilenSichtbar());
    }
}

// With hours, the eight stored characters begin with a character for the hour, '@' for 0 and 'A'
// for 1, followed by minutes and seconds without a colon: 1:23:45,67 is stored as "A2345,67". In
// the refused rows the stored value is the time from before the input.
void MeldeDialogTest::zeiteingabe_data() {
    QTest::addColumn<bool>("stunden");
    QTest::addColumn<QString>("ziffern");
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<QByteArray>("gespeichert"); // the slot's time afterwards
    QTest::newRow("five digits") << false << QStringLiteral("10537") << QStringLiteral(" 1:05,37") << true
                                 << QByteArray(" 1:05,37");
    QTest::newRow("six digits") << false << QStringLiteral("123456") << QStringLiteral("12:34,56") << true
                                << QByteArray("12:34,56");
    QTest::newRow("leading zero") << false << QStringLiteral("010537") << QStringLiteral(" 1:05,37") << true
                                  << QByteArray(" 1:05,37");
    QTest::newRow("seconds 75") << false << QStringLiteral("17537") << QStringLiteral(" 1:75,37") << false
                                << QByteArray(" 1:00,00");
    QTest::newRow("long seven") << true << QStringLiteral("1234567") << QStringLiteral(" 1:23:45,67") << true
                                << QByteArray("A2345,67");
    QTest::newRow("long minutes 63") << true << QStringLiteral("12634567") << QStringLiteral("12:63:45,67") << false
                                     << QByteArray("@0100,00");
}

// A time has two forms: digits under a mask while the field has the focus, and text with
// separators otherwise. Leaving the field turns the digits into a time, checks it and puts it into
// the current record.
void MeldeDialogTest::zeiteingabe() {
    QFETCH(bool, stunden);
    QFETCH(QString, ziffern);
    QFETCH(bool, gueltig);
    Programm p({{"1", 'M'}, {"2", 'M'}}, 0, stunden);
    TEinzelmeldungRecord s = schwimmer(1, "Kurz", "Max", "2000", 'M', {1});
    // The same minute is stored differently in the two formats, so the starting value depends on
    // stunden.
    s.setMeldezeit(0, stunden ? QByteArray("@0100,00") : QByteArray(" 1:00,00"));
    p.schwimmer({s});
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Kurz, Max"));
    TMaskEdit* f = d.zeit(1);
    QCOMPARE(f->text(), stunden ? QStringLiteral(" 0:01:00,00") : QStringLiteral(" 1:00,00"));
    f->setFocus(Qt::TabFocusReason);
    // Editing form: digits with the mask of the format, the last place optional.
    QCOMPARE(f->maskenText(), stunden ? QStringLiteral("0010000 ") : QStringLiteral("10000 "));
    // The mask exists only during editing. In the other state the field holds plain text.
    QVERIFY(f->hatMaske());
    QTest::keyClicks(f, ziffern);
    d.verlasse(f);
    // The time goes into the record in memory as soon as the field is left, well before anything
    // is saved. A refused time leaves the earlier value in place.
    QTEST(G().EinzelSatz.Meldezeit(0), "gespeichert");
    if (gueltig) {
        QTEST(f->text(), "anzeige");
        QVERIFY(a.gezeigt.empty());
        // No help topic may be recorded for a valid time either.
        QVERIFY(a.hilfe.isEmpty());
        QVERIFY(!f->hasFocus());
        QVERIFY(!f->hatMaske());
        return;
    }
    QFETCH(QString, anzeige);
    // The message quotes the input in its display form, so the user sees " 1:75,37" and not the
    // bare digits.
    QCOMPARE(a.texte(), QStringList{QStringLiteral("Syntax-Error !\n\n\"") + anzeige + QStringLiteral("\"")});
    const test::Hinweis& m = a.gezeigt.front();
    // Two buttons, OK and Help, with OK as the default.
    QCOMPARE(QList<int>({m.anzahl, m.vorgabe, m.knoepfe[0], m.knoepfe[1], m.typ}),
             QList<int>({2, 1, KnopfOK, KnopfHelp, 'E'}));
    QCOMPARE(a.hilfe, QStringList{QStringLiteral("Zeiteingabe")});
    // The focus is back in the field, which shows the digits again.
    QTRY_VERIFY(f->hasFocus());
    QVERIFY(f->hatMaske());
    // The mask fills empty places with blanks, so they are cut off before the comparison.
    QCOMPARE(f->maskenText().trimmed(), ziffern);

    // OK or Ende while the field holds the refused digits does nothing: they never reach the file.
    const QByteArray vorher = test::readAll(p.pfad("EMeldung.Dat"));
    // A click on a button also moves the focus out of the time field, so the refused input is
    // checked again before the button can act. Both buttons that could save are tried.
    for (QPushButton* b : {d->SchalterOK, d->SchalterEnde}) {
        a.vergiss();
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!a.texte().contains(QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?")));
        QCOMPARE(test::readAll(p.pfad("EMeldung.Dat")), vorher);
        QTEST(G().EinzelSatz.Meldezeit(0), "gespeichert");
        QVERIFY(d->isVisible() && d.zeilenSichtbar());
    }
}

// A qualifying time is advice, not a condition: a slower time brings a warning but is kept.
void MeldeDialogTest::pflichtzeitWarntOhneAbzulehnen() {
    Programm p({{"1", 'M'}, {"2", 'M'}});
    Wettkampfdetails det;
    // The limits are in hundredths of a second: 6000 is 1:00,00 for event 1, men born from 1990 to
    // 2005. The second rule, 1.00 second, would be missed by anybody, but it is for women and must
    // not be applied to this male swimmer.
    det.pflichtzeiten = {{1, 'M', 1990, 2005, 6000}, {2, 'W', 0, 0, 100}};
    schreibeDetails(p.dir->path(), det);
    TEinzelmeldungRecord s = schwimmer(1, "Kurz", "Max", "2000", 'M', {1, 2});
    p.schwimmer({s});
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Kurz, Max"));
    // Types digits into the time field of row k and leaves it, which triggers the check.
    const auto tippe = [&](int k, const QString& ziffern) {
        TMaskEdit* f = d.zeit(k);
        f->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f, ziffern);
        d.verlasse(f);
    };
    tippe(1, QStringLiteral("10537"));
    QCOMPARE(a.texte(), QStringList{QStringLiteral("Wettkampf 1: die Meldezeit 1:05,37 ist langsamer als die Pflichtzeit "
                                                   "1:00,00.\nDie Meldung bleibt trotzdem gespeichert.")});
    // Type W marks a warning. A refusal such as the one in zeiteingabe has type E and brings the
    // focus back.
    QCOMPARE(a.gezeigt.front().typ, 'W');
    QCOMPARE(G().EinzelSatz.Meldezeit(0), QByteArray(" 1:05,37")); // kept as typed
    // Met, or no qualifying time for this swimmer's gender: nothing to say.
    a.vergiss();
    // 05999 is 0:59,99, or 5999 hundredths, just inside the limit of 6000. In event 2 even 9:59,99
    // brings no warning.
    tippe(1, QStringLiteral("05999"));
    tippe(2, QStringLiteral("95999"));
    QVERIFY2(a.gezeigt.empty(), qPrintable(a.texte().join(QLatin1Char('|')) + QLatin1Char(' ') + ausCp1252(G().EinzelSatz.Meldezeit(0))));
    QCOMPARE(G().EinzelSatz.Meldezeit(1), QByteArray(" 9:59,99"));
}

// An incomplete time holds the user in the field until it is completed or abandoned with Escape.
void MeldeDialogTest::unvollstaendigeZeitUndEscape() {
    Programm p({{"1", 'M'}});
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1})});
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Kurz, Max"));
    TMaskEdit* f = d.zeit(1);
    f->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f, QStringLiteral("12"));
    // Five digits are required and the sixth is optional, so two digits are too few.
    QVERIFY(!f->vollstaendig());
    d.verlasse(f);
    QCOMPARE(a.gezeigt.size(), size_t(1));
    QCOMPARE(a.gezeigt.front().typ, 'E');
    QTRY_VERIFY(f->hasFocus());
    // The typed digits are kept together with the empty places, so the user can go on where he
    // stopped.
    QCOMPARE(f->maskenText(), QStringLiteral("12    "));
    QCOMPARE(G().EinzelSatz.Meldezeit(0), QByteArray(" 1:00,00"));

    // Escape abandons the change (and does not reach the delete button); the field can then be left.
    QTest::keyClick(f, Qt::Key_Escape);
    // There is still just the one message. Escape was used up by the field, otherwise the question
    // about deleting the swimmer would have been asked.
    QCOMPARE(a.gezeigt.size(), size_t(1));
    // The digits of the stored time 1:00,00 are back.
    QCOMPARE(f->maskenText(), QStringLiteral("10000 "));
    d.verlasse(f);
    // The restored time is valid, so leaving the field adds no message.
    QCOMPARE(a.gezeigt.size(), size_t(1));
    QCOMPARE(f->text(), QStringLiteral(" 1:00,00"));

    // Re-entering shows the digits with an empty sixth place.
    f->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f, QStringLiteral("10537"));
    d.verlasse(f);
    f->setFocus(Qt::TabFocusReason);
    QCOMPARE(f->maskenText(), QStringLiteral("10537 "));
}

// The pair "u.ä." and "u.j." stands for no limit on either side. With a year as upper limit and
// "u.ä." below, the text says "and older", and two years make a range.
void MeldeDialogTest::memoZeile2_data() {
    QTest::addColumn<char>("sprache");
    QTest::addColumn<char>("geschlecht");
    QTest::addColumn<QByteArray>("von");
    QTest::addColumn<QByteArray>("bis");
    QTest::addColumn<QString>("zeile");
    const QByteArray ua = cp("u.\xc3\xa4."), uj("u.j.");
    QTest::newRow("D all") << 'D' << 'W' << ua << uj << QStringLiteral("weiblich\t\talle Jahrgänge");
    QTest::newRow("E all") << 'E' << 'M' << ua << uj << QStringLiteral("male\t\tall years");
    QTest::newRow("F all") << 'F' << 'W' << ua << uj << QStringLiteral("féminin\t\ttouts les annuels");
    QTest::newRow("D older") << 'D' << 'M' << ua << QByteArray("1995") << QStringLiteral("männlich\t\t1995 und älter");
    QTest::newRow("E older") << 'E' << 'W' << ua << QByteArray("1995") << QStringLiteral("female\t\t1995 and older");
    QTest::newRow("F older") << 'F' << 'M' << ua << QByteArray("1995")
                             << QStringLiteral("masculin\t\t1995 et plus vieux");
    QTest::newRow("range") << 'E' << 'M' << QByteArray("1990") << QByteArray("1995")
                           << QStringLiteral("male\t\t1990 - 1995");
    QTest::newRow("X in German") << 'D' << 'X' << QByteArray("1990") << QByteArray("1995")
                                 << QStringLiteral("mixed\t\t1990 - 1995");
    // "mixed" is the same word in each of the three languages.
    QTest::newRow("X in French") << 'F' << 'X' << ua << uj << QStringLiteral("mixed\t\ttouts les annuels");
    // For a gender code that is not known the word is left out, but the two tabs stay, so the
    // years keep their column.
    QTest::newRow("unknown code") << 'D' << '?' << ua << uj << QStringLiteral("\t\talle Jahrgänge");
}

// WkInformation is called directly here, without a dialog or files, for an individual event and a
// fee of zero.
void MeldeDialogTest::memoZeile2() {
    QFETCH(char, sprache);
    QFETCH(char, geschlecht);
    QFETCH(QByteArray, von);
    QFETCH(QByteArray, bis);
    G().Sprache = sprache;
    TWkTitelRecord wk;
    wk.setWkGeschlecht(geschlecht);
    wk.setJahrgangVon(von);
    wk.setJahrgangBis(bis);
    const QStringList zeilen = WkInformation(wk, 0.0, true);
    // The lines are title, gender with years, and date with session and fee.
    QCOMPARE(zeilen.size(), 3);
    QTEST(zeilen[1], "zeile");
    // A fee of 0 reads 0,00 (0.00 in English).
    QVERIFY(zeilen[2].endsWith(sprache == 'E' ? QStringLiteral("0.00 Euro") : QStringLiteral("0,00 Euro")));
}

void MeldeDialogTest::zeilenMemo_data() {
    QTest::addColumn<char>("sprache");
    QTest::addColumn<bool>("einzel");
    QTest::addColumn<QString>("memo");
    // "15.03.2003, 2" is the date and session that Programm gives each event. The fee of 4.5 has a
    // decimal comma, but a point in English.
    QTest::newRow("D") << 'D' << true
                       << QStringLiteral("100m Freistil\nmännlich\t\t1990 und jünger\n15.03.2003, 2\t4,50 Euro");
    QTest::newRow("E") << 'E' << true
                       << QStringLiteral("100m Freestyle\nmale\t\t1990 and younger\n15.03.2003, 2\t4.50 Euro");
    QTest::newRow("F") << 'F' << true
                       << QStringLiteral("100m nage libre\nmasculin\t\t1990 et plus jeune\n15.03.2003, 2\t4,50 Euro");
    // For a relay the second line has the gender alone, without years.
    QTest::newRow("relay") << 'D' << false << QStringLiteral("4x50m Freistil\nmixed\n15.03.2003, 2\t12,50 Euro");
}

// Both modes use the same rows. The first slot refers to event 12 for the swimmer and to event 7
// for the team.
void MeldeDialogTest::zeilenMemo() {
    QFETCH(char, sprache);
    QFETCH(bool, einzel);
    // The blanks around the title of event 12 are intended: the memo is expected without them.
    Programm p({{"12", 'M', "1990", "u.j.", false, {}, "  100m Freistil "},
                {"7", 'x', "u.\xc3\xa4.", "u.j.", false, {"offen"}, "4x50m Freistil", 12.5}});
    G().Sprache = sprache;
    TStaffelmeldungRecord t = PlatzhalterStaffel();
    t.setNummer(1);
    t.setAltersklasse("offen");
    // The team has an upper-case X while the relay event has a lower-case one; the two have to
    // match.
    t.setGeschlecht('X');
    // Index 2 is the second event record, which has the number 7.
    t.setWkIndex(0, 2);
    p.staffeln({t});
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1})});
    test::Hinweisprotokoll a;
    Dialog d(einzel);
    d.waehle(d->ComboAktiver, 1);
    QVERIFY(d.zeilenSichtbar());
    QTEST(d.memo(1)->toPlainText(), "memo");
    QVERIFY(d.memo(2)->toPlainText().isEmpty());

    // Choosing no event hides the time and empties the memo; the slot is cleared at once.
    d.waehle(d.wahl(1), 0);
    QVERIFY(!d.zeit(1)->isVisible());
    QVERIFY(d.memo(1)->toPlainText().isEmpty());
    const auto& satz = G();
    // Each mode has its own current record, so the cleared slot has to be looked up in the right
    // one.
    QCOMPARE(einzel ? satz.EinzelSatz.WkIndex(0) : satz.StaffelSatz.WkIndex(0), 0);
    QVERIFY(a.gezeigt.empty());
}

// Enter in a time field goes to the event list of the next row, like a form filled in line by
// line. Where no next row is available it goes to OK for a swimmer and back to row 1 for a team.
void MeldeDialogTest::eingabetasteUndMeldezahl() {
    Programm p({{"1", 'M'}, {"2", 'x', "u.\xc3\xa4.", "u.j.", false, {"offen"}}}, 5);
    // Time fields are visible only in rows with an event, so all five allowed slots are filled.
    // Using the same event five times also brings up the hint about double entries.
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1, 1, 1, 1, 1})});
    TStaffelmeldungRecord t = PlatzhalterStaffel();
    t.setNummer(1);
    t.setAltersklasse("offen");
    t.setGeschlecht('X');
    // The team fills all 20 slots, four times the entry limit of 5, so that the time field of each
    // row can be tested.
    for (int i = 0; i < 20; ++i)
        t.setWkIndex(i, 2);
    p.staffeln({t});
    test::Hinweisprotokoll a;
    {
        // The block closes this dialog before the one for relays opens, because both work on the
        // same global files.
        Dialog d;
        d.waehleName(QStringLiteral(" Kurz, Max"));
        // The entry limit decides how many rows are visible: rows 1 to 5, while rows 6 to 20 stay
        // hidden.
        for (int k = 1; k <= 20; ++k)
            QCOMPARE(d.wahl(k)->isVisible(), k <= 5);
        d.zeit(2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.zeit(2), Qt::Key_Return);
        QVERIFY(d.wahl(3)->hasFocus());
        d.zeit(5)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.zeit(5), Qt::Key_Return);
        QVERIFY(d->SchalterOK->hasFocus()); // row 6 lies beyond the entry limit
        QVERIFY(d->Hinweis->isVisible());   // one event in several rows: the hint, no message
        QVERIFY(a.gezeigt.empty());
        QVERIFY(d->isVisible()); // Enter pressed no button
    }
    // Relay mode ignores the entry limit; Enter in row 20 goes to row 1, which scrolls into view.
    Dialog r(false);
    Dialog::waehle(r->ComboAktiver, 1);
    QVERIFY(r.zeilenSichtbar());
    for (int k = 1; k <= 20; ++k)
        QVERIFY(r.zeit(k)->isVisible());
    r.zeit(20)->setFocus(Qt::TabFocusReason);
    // The box must really have scrolled down to row 20, or the check for position 0 below would
    // prove nothing.
    QVERIFY(r->ScrollBox1->verticalScrollBar()->value() > 0);
    QTest::keyClick(r.zeit(20), Qt::Key_Return);
    QVERIFY(r.wahl(1)->hasFocus());
    QCOMPARE(r->ScrollBox1->verticalScrollBar()->value(), 0);
    QVERIFY(a.gezeigt.empty());
}

// An event entered twice is allowed but pointed out by a hint that comes and goes with each
// choice. It never causes a message.
void MeldeDialogTest::doppelteMeldung() {
    Programm p({{"7", 'M'}, {"9", 'M'}});
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1})});
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Kurz, Max"));
    QVERIFY(!d->Hinweis->isVisible());
    // The text is set from the beginning. Only the visibility of the hint changes.
    QCOMPARE(d->Hinweis1->toPlainText(), QStringLiteral("\nEs existieren mehrere Meldungen zur selben Wk-Nr. !"));
    // Row 1 already has event 7, so row 9 makes it double, although the rows between them are
    // empty.
    d.waehle(d.wahl(9), QStringLiteral("   7"));
    QVERIFY(d->Hinweis->isVisible());
    d.waehle(d.wahl(9), QStringLiteral("   0"));
    QVERIFY(!d->Hinweis->isVisible());
    // Event 7 then 9 in one row keeps the typed time; the memo tells about event 9.
    d.waehle(d.wahl(2), QStringLiteral("   7"));
    d.tippe(d.zeit(2), QStringLiteral("23456"));
    d.verlasse(d.zeit(2));
    d.waehle(d.wahl(2), QStringLiteral("   9"));
    QCOMPARE(d.zeit(2)->text(), QStringLiteral(" 2:34,56"));
    // The slot holds 2, the record number of event 9, not the number 9 itself.
    QCOMPARE(G().EinzelSatz.WkIndex(1), 2);
    QCOMPARE(G().EinzelSatz.Meldezeit(1), QByteArray(" 2:34,56"));
    QVERIFY(a.gezeigt.empty());
}

// The third case presses Enter instead of choosing a button. Its result has to be the same as No,
// so that a careless key press deletes nothing.
void MeldeDialogTest::escapeLoescht_data() {
    QTest::addColumn<int>("antwort");
    QTest::newRow("Yes deletes") << int(ErgebnisYes);
    QTest::newRow("No keeps") << int(ErgebnisNo);
    QTest::newRow("Enter on the question keeps") << int(test::Hinweisprotokoll::Eingabetaste);
}

// Escape works like the delete button and therefore does nothing while that button is hidden.
void MeldeDialogTest::escapeLoescht() {
    QFETCH(int, antwort);
    Fremd p("small-club");
    const QByteArray vorher = test::readAll(p.pfad("EMeldung.Dat"));
    test::Hinweisprotokoll a;
    Dialog d;
    QTest::keyClick(d->ComboAktiver, Qt::Key_Escape); // no name: no delete button, no question
    QVERIFY(a.gezeigt.empty());
    QVERIFY(d->isVisible());

    d.waehleName(QStringLiteral(" Muster, Anna"));
    a.antworte({antwort});
    QTest::keyClick(d->Familienname, Qt::Key_Escape);
    QCOMPARE(a.texte(), QStringList{QStringLiteral("Soll dieser Name mit allen Meldungen gelöscht werden ?")});
    const test::Hinweis& m = a.gezeigt.front();
    // Button 2 is the default, and that is No.
    QCOMPARE(QList<int>({m.anzahl, m.vorgabe, m.knoepfe[0], m.knoepfe[1], m.typ}),
             QList<int>({2, 2, KnopfYes, KnopfNo, 'C'}));
    const auto saetze = lies<TEinzelmeldungRecord>(G().EinzelDatei);
    // The size is the same for each answer: deleting overwrites the record with a placeholder
    // numbered -1 and does not remove it, so the record numbers of the others stay valid while the
    // dialog is open.
    QCOMPARE(saetze.size(), 3);
    if (antwort == ErgebnisYes) {
        QCOMPARE(saetze[1].Nummer(), -1);
        QCOMPARE(saetze[1].Familienname(), QByteArray("???"));
        QCOMPARE(saetze[1].WkIndex(0), 0);
        QCOMPARE(d->AktuellerSatz, -1);
        QVERIFY(!d->Familienname->isVisible());
        QCOMPARE(d->ComboAktiver->findText(QStringLiteral(" Muster, Anna")), -1);
        // The item for a new name and the one swimmer left.
        QCOMPARE(d->ComboAktiver->count(), 2);
    } else {
        // No and Enter must leave the file unchanged down to the last byte.
        QCOMPARE(test::readAll(p.pfad("EMeldung.Dat")), vorher);
        QCOMPARE(d->AktuellerSatz, 1);
        QVERIFY(d.zeilenSichtbar());
    }
    QVERIFY(d->isVisible());
}

void MeldeDialogTest::schliessen_data() {
    QTest::addColumn<bool>("geaendert");
    QTest::newRow("changed: Cancel, then No") << true;
    QTest::newRow("unchanged: no question") << false;
}

// Closing asks only if something was changed. Cancel goes back to the dialog, and No closes it
// without the change. In both cases the file is sorted on closing.
void MeldeDialogTest::schliessen() {
    QFETCH(bool, geaendert);
    Fremd p("small-club");
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Muster, Anna"));
    if (geaendert) {
        // The pass number is typed but the field is not left, so the click on the button has to
        // take care of the change.
        d.tippe(d->WkPass, QStringLiteral("999"));
        a.antworte({ErgebnisCancel});
        QTest::mouseClick(d->SchalterEnde, Qt::LeftButton);
        QCOMPARE(a.texte(), QStringList{QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?")});
        QVERIFY(d->isVisible());
        QCOMPARE(d->WkPass->text(), QStringLiteral("999"));
        // After Cancel the file still has its old order, with Muster first: sorting belongs to the
        // real closing.
        QCOMPARE(lies<TEinzelmeldungRecord>(G().EinzelDatei)[1].Familienname(), QByteArray("Muster"));
        a.antworte({ErgebnisNo});
    }
    QTest::mouseClick(d->SchalterEnde, Qt::LeftButton);
    // One question from the cancelled attempt and one from the second, or none at all without a
    // change.
    QCOMPARE(a.gezeigt.size(), size_t(geaendert ? 2 : 0));
    QVERIFY(!d->isVisible());
    // The result is Accepted even if the user dropped his changes, so it does not tell whether
    // anything was saved.
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // Closing left the file sorted: Beispiel before Muster, renumbered, the passport unchanged.
    const auto saetze = lies<TEinzelmeldungRecord>(G().EinzelDatei);
    QCOMPARE(saetze.size(), 3);
    QCOMPARE(saetze[1].Familienname(), QByteArray("Beispiel"));
    QCOMPARE(saetze[1].Nummer(), 1);
    QCOMPARE(saetze[2].Familienname(), QByteArray("Muster"));
    QCOMPARE(saetze[2].Nummer(), 2);
    QCOMPARE(saetze[2].WkPassNr(), QByteArray("123456"));
    // Sorting must not leave a temporary file behind.
    QVERIFY(!QFile::exists(p.pfad("EMeldung.tmp")));
}

// Relay teams have no name: team number, age class and gender take its place. The class, not a
// year of birth, decides together with the gender which events are offered.
void MeldeDialogTest::staffelDurchAltersklasse() {
    // The relay events have lower-case genders, the individual event 1 an upper-case one. Event 1
    // and its lack of classes must not influence the relay dialog.
    Programm p({{"1", 'M'},
                {"2", 'w', "u.\xc3\xa4.", "u.j.", false, {"Jugend B", "offen"}},
                {"3", 'x', "u.\xc3\xa4.", "u.j.", false, {"offen", "Masters", "Jugend B"}},
                {"4", 'm', "u.\xc3\xa4.", "u.j.", false, {"Masters"}}},
              3);
    test::Hinweisprotokoll a({ErgebnisYes});
    Dialog d(false);
    QCOMPARE(d->windowTitle(), QStringLiteral("Eingabe von Staffel-Meldungen"));
    QCOMPARE(d->Geschlecht->count(), 3);
    QStringList klassen;
    for (int i = 0; i < d->Altersklasse->count(); ++i)
        klassen << d->Altersklasse->itemText(i);
    // The classes are in the order in which they first appear in the relay events, each once:
    // event 2 brings Jugend B and offen, event 3 adds Masters, and event 4 brings nothing new.
    QCOMPARE(klassen, QStringList({QStringLiteral("Jugend B"), QStringLiteral("offen"), QStringLiteral("Masters")}));

    d.waehle(d->ComboAktiver, 0);
    QVERIFY(d->StaffelNummer->isVisible() && d->Altersklasse->isVisible());
    QVERIFY(!d->Familienname->isVisible() && !d->Jahrgang->isVisible() && !d->WkPass->isVisible());
    // A new team starts with number 1 and the first gender but without a class, so the rows stay
    // hidden until one is chosen.
    QCOMPARE(d->StaffelNummer->value(), 1);
    QCOMPARE(d->Altersklasse->currentIndex(), -1);
    QCOMPARE(d->Geschlecht->currentIndex(), 0);
    QVERIFY(d->StaffelNummer->hasFocus());
    QVERIFY(!d.zeilenSichtbar());

    d->StaffelNummer->setValue(2);
    d.waehle(d->Altersklasse, QStringLiteral("offen"));
    QVERIFY(d.zeilenSichtbar());
    QCOMPARE(d.wahl(1)->count(), 1); // a men's team of "offen": no event fits
    for (int k = 1; k <= 20; ++k)
        QVERIFY(d.wahl(k)->isVisible()); // the entry limit does not apply to relays
    // Index 2 is the third gender, mixed. Event 3 is mixed and open to "offen", so it joins the
    // item for no event and makes two.
    d.waehle(d->Geschlecht, 2);
    QCOMPARE(d.wahl(1)->count(), 2);
    d.waehle(d.wahl(1), QStringLiteral("   3"));
    QCOMPARE(d.memo(1)->toPlainText().section(QLatin1Char('\n'), 1, 1), QStringLiteral("mixed"));

    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    QCOMPARE(a.texte(), QStringList{QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?")});
    const auto saetze = lies<TStaffelmeldungRecord>(G().StaffelDatei);
    // The placeholder and the new team.
    QCOMPARE(saetze.size(), 2);
    QCOMPARE(saetze[1].Nummer(), 1);
    // Nummer is the record's place in the file, here 1, and StaffelNr the team number chosen by
    // the user, here 2.
    QCOMPARE(int(saetze[1].StaffelNr()), 2);
    QCOMPARE(saetze[1].Altersklasse(), QByteArray("offen"));
    QCOMPARE(saetze[1].Geschlecht(), 'X');
    QCOMPARE(saetze[1].WkIndex(0), 3);
    QCOMPARE(d->ComboAktiver->itemText(1), QStringLiteral(" Mannschaft 2, offen, mixed"));

    // The same team again warns about the equal name; No stores nothing.
    d.waehle(d->ComboAktiver, 0);
    d->StaffelNummer->setValue(2);
    d.waehle(d->Altersklasse, QStringLiteral("offen"));
    d.waehle(d->Geschlecht, 2);
    a.vergiss();
    // Two questions follow each other: Yes to saving the change, then No to the warning about the
    // equal name.
    a.antworte({ErgebnisYes, ErgebnisNo});
    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    QCOMPARE(a.gezeigt.size(), size_t(2));
    QCOMPARE(a.gezeigt[1].text, QStringLiteral("Es existiert ein gleicher Name;\ndas kann zu Verwechslungen führen."
                                               "\n\nDatensatz speichern ?"));
    QCOMPARE(a.gezeigt[1].typ, 'W');
    // The second team was not added.
    QCOMPARE(lies<TStaffelmeldungRecord>(G().StaffelDatei).size(), 2);
}

// Loads teams from a file that the test did not build itself, once with entries that all fit and
// once with entries that have to be dropped.
void MeldeDialogTest::staffelFremdeDatei() {
    Fremd p("big-club");
    test::Hinweisprotokoll a;
    Dialog d(false);
    // Twenty teams and the item for a new one.
    QCOMPARE(d->ComboAktiver->count(), 21);
    QStringList klassen;
    for (int i = 0; i < d->Altersklasse->count(); ++i)
        klassen << d->Altersklasse->itemText(i);
    QCOMPARE(klassen, QStringList({QStringLiteral("offen"), QStringLiteral("AK 80"), QStringLiteral("AK 100")}));

    // A women's team in AK 100 with the women's relays 16 and 24: nothing is dropped.
    d.waehleName(QStringLiteral(" Mannschaft 7, AK 100, weiblich"));
    QVERIFY(a.gezeigt.empty());
    QCOMPARE(d.wahl(1)->currentText(), QStringLiteral("  16"));
    QCOMPARE(d.wahl(2)->currentText(), QStringLiteral("  24"));
    // The whole offer is compared, so an event of another class or gender would be noticed.
    QStringList angebot;
    for (int i = 0; i < d.wahl(1)->count(); ++i)
        angebot << d.wahl(1)->itemText(i);
    QCOMPARE(angebot, QStringList({QStringLiteral("   0"), QStringLiteral("  16"), QStringLiteral("  24")}));

    // Team 4 (offen, women's) holds the mixed events 8 and 32 besides 16: both rows are
    // dropped, each announced by the two rebuilds of loading.
    d.waehleName(QStringLiteral(" Mannschaft 4, offen, weiblich"));
    QCOMPARE(d->StaffelNummer->value(), 4);
    QCOMPARE(d->Altersklasse->currentText(), QStringLiteral("offen"));
    QCOMPARE(d->Geschlecht->currentIndex(), 1);
    QVERIFY(d.zeilenSichtbar());
    // Two dropped rows times two rebuilds give four messages.
    QCOMPARE(a.texte(), QStringList(4, QStringLiteral("Eine fehlerhafte Meldung wird gelöscht.")));
    QCOMPARE(d.wahl(1)->currentText(), QStringLiteral("   0"));
    // The fitting entry stays in row 2. Loading does not close the gap in row 1.
    QCOMPARE(d.wahl(2)->currentText(), QStringLiteral("  16"));
    QCOMPARE(d.wahl(3)->currentText(), QStringLiteral("   0"));
    const QStringList memo = d.memo(2)->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(memo.size(), 3);
    QCOMPARE(memo[1], QStringLiteral("weiblich"));
    QVERIFY(memo[2].startsWith(QStringLiteral("01.06.2024, 2\t")) && memo[2].endsWith(QStringLiteral(" Euro")));
}

// Changing the class changes the team's name in the list. If the user then picks the team by its
// old name, saving renames that very item, and the selection has to follow the record and not the
// text.
void MeldeDialogTest::umbenannteMannschaftBleibtGewaehlt() {
    Programm p({{"1", 'x', "u.\xc3\xa4.", "u.j.", false, {"offen", "Masters"}}});
    TStaffelmeldungRecord t = PlatzhalterStaffel();
    t.setNummer(1);
    t.setAltersklasse("offen");
    t.setGeschlecht('X');
    p.staffeln({t});
    // One Yes for the renamed class and one for the later change of the event.
    test::Hinweisprotokoll a({ErgebnisYes, ErgebnisYes});
    Dialog d(false);
    d.waehleName(QStringLiteral(" Mannschaft 1, offen, mixed"));
    d.waehle(d->Altersklasse, QStringLiteral("Masters"));
    // Picking the team again under its old name saves the new class and renames the item.
    d.waehleName(QStringLiteral(" Mannschaft 1, offen, mixed"));
    QCOMPARE(a.gezeigt.size(), size_t(1));
    QCOMPARE(d->ComboAktiver->currentText(), QStringLiteral(" Mannschaft 1, Masters, mixed"));
    // The same record is still the current one after the list was rebuilt.
    QCOMPARE(d->AktuellerSatz, 1);
    // The team stays selected, so its next change is saved and not dropped.
    d.waehle(d.wahl(1), QStringLiteral("   1"));
    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    QCOMPARE(a.gezeigt.size(), size_t(2));
    const TStaffelmeldungRecord s = lies<TStaffelmeldungRecord>(G().StaffelDatei)[1];
    QCOMPARE(s.Altersklasse(), QByteArray("Masters"));
    // The event chosen after the renaming has reached the file.
    QCOMPARE(s.WkIndex(0), 1);
}

void MeldeDialogTest::namenslisteSortiert() {
    Fremd p("big-club");
    test::Hinweisprotokoll a;
    Dialog d;
    // The item for a new name replaces one place: 200 - 2 + 1 = 199.
    QCOMPARE(d->ComboAktiver->count(), 199); // 200 places, two of them deleted
    QCOMPARE(d->ComboAktiver->itemText(0), QStringLiteral(" ### neuer Name ###"));
    // Begins with the second swimmer, because item 0 is not part of the sorting. The comparison is
    // the program's own and works on Windows-1252 text, so the items are converted back.
    for (int i = 2; i < d->ComboAktiver->count(); ++i)
        QVERIFY2(VergleicheText(nachCp1252(d->ComboAktiver->itemText(i - 1)),
                                nachCp1252(d->ComboAktiver->itemText(i))) <= 0,
                 qPrintable(d->ComboAktiver->itemText(i)));
    // The record number travels with the item, out of sight.
    d.waehle(d->ComboAktiver, 1);
    QCOMPARE(d->AktuellerSatz, d->ComboAktiver->itemData(1).toInt());
    // The record found through the item's data must belong to the name shown, which would fail if
    // the sorting separated texts from numbers.
    QVERIFY(d->ComboAktiver->itemText(1).startsWith(QLatin1Char(' ') + d->Familienname->text() + QStringLiteral(", ")));
}

// The tab order follows the fields as they are filled in. Hidden fields are skipped, so the order
// depends on which rows have an event.
void MeldeDialogTest::tabulatorfolge() {
    Fremd p("small-club");
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Beispiel, Bernd"));
    QVERIFY(d->Familienname->hasFocus());
    // Row 1 has an event, so its time field comes before row 2.
    QList<QWidget*> erwartet{d->Vorname, d->Namenzusatz, d->Jahrgang, d->Geschlecht, d->WkPass, d.wahl(1),
                             d.zeit(1), d.wahl(2)};
    for (QWidget* w : erwartet) {
        // The key goes to whatever has the focus, as with a real keyboard, so one wrong step shows
        // up at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    // From the last row (row 5 of the entry limit, its time field hidden) on to the buttons.
    d.wahl(5)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.wahl(5), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->SchalterOK);
    QTest::keyClick(d->SchalterOK, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->SchalterLoeschen);
    QVERIFY(a.gezeigt.empty());
}

// Edges are scaled, not sizes: left and right are rounded separately and the width is their
// difference. That is why a width of 185 becomes 232 here and not 231.
void MeldeDialogTest::skalierung() {
    Programm p({{"1", 'M'}});
    // 800 / 640 is a factor of 1.25.
    G().ScalierZaehler = 800; // an 800 x 600 screen
    G().ScalierNenner = 640;
    test::Hinweisprotokoll a;
    Dialog d;
    // Edges by MulDiv: 205 -> 256, 12 -> 15, 390 -> 488 (487.5 away from zero), 33 -> 41.
    QCOMPARE(d->ComboAktiver->geometry(), QRect(256, 15, 232, 26));
    // The buttons' column runs from 500 to 581 in the design. 581 * 1.25 = 726.25 gives 726, so
    // the width is 726 - 625 = 101.
    QCOMPARE(d->SchalterOK->geometry(), QRect(625, 313, 101, 41));
    QCOMPARE(d.wahl(1)->geometry().left(), 40);
    // 622 * 1.25 = 777.5, so either way of rounding is accepted.
    QVERIFY(d->width() >= 777 && d->width() <= 778);
    QVERIFY(!(d->windowFlags() & Qt::WindowSystemMenuHint));
}

// A damaged entry must not close the dialog or go unnoticed: the error from reading the event
// table becomes a message.
void MeldeDialogTest::dateifehler() {
    Programm p({{"1", 'M'}});
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1, 99})});
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Kurz, Max"));
    // Slot 2 names event record 99 of a two-record table: the read error is shown once per
    // rebuild, naming the file, and the dialog stays open.
    QVERIFY(!a.gezeigt.empty());
    QCOMPARE(a.gezeigt.front().typ, 'E');
    // The file has to be named, but the case of its name is left open.
    QVERIFY2(a.gezeigt.front().text.contains(QStringLiteral("WkTitel"), Qt::CaseInsensitive),
             qPrintable(a.gezeigt.front().text));
    // letzterFehler() keeps the text of the latest message.
    QCOMPARE(d->letzterFehler(), a.gezeigt.back().text);
    QVERIFY(d->isVisible());
}

// The rows are used again for each swimmer. If a read error stops the rebuild half-way, the
// previous swimmer's events must not remain visible, because saving would store them under the
// wrong name.
void MeldeDialogTest::dateifehlerZeigtKeineZeilenDesVorigen() {
    Programm p({{"1", 'M'}, {"2", 'M'}, {"3", 'M'}});
    p.schwimmer(
        {schwimmer(1, "Anders", "Axel", "2000", 'M', {1, 3, 1}), schwimmer(2, "Kurz", "Max", "2000", 'M', {2, 99, 3})});
    test::Hinweisprotokoll a({ErgebnisYes, ErgebnisYes});
    Dialog d;
    d.waehleName(QStringLiteral(" Anders, Axel"));
    // Anders has three valid entries, so rows 2 and 3 really show something that could be left
    // over.
    QCOMPARE(d.wahl(2)->currentText(), QStringLiteral("   3"));
    QVERIFY(a.gezeigt.empty());

    // Kurz's second slot names event record 99 of a three-record table: row 1 is put back from
    // Kurz's own slot, the damaged row and the rows after it show no event, never Anders's.
    d.waehleName(QStringLiteral(" Kurz, Max"));
    QVERIFY(!a.gezeigt.empty());
    QVERIFY(d.zeilenSichtbar());
    QCOMPARE(d.wahl(1)->currentText(), QStringLiteral("   2"));
    QVERIFY(d.memo(1)->toPlainText().startsWith(QStringLiteral("100m Freistil")));
    // Row 3 is empty as well, although its slot names the existing event 3: it comes after the
    // damaged one.
    for (int k = 2; k <= 3; ++k) {
        QCOMPARE(d.wahl(k)->currentText(), QStringLiteral("   0"));
        QVERIFY(!d.zeit(k)->isVisible());
        QVERIFY(d.memo(k)->toPlainText().isEmpty());
    }

    // Saving stores what the rows show: Kurz keeps his event 2 and gains nothing of Anders's
    // (leaving the surname for the button rebuilds the rows once more, with the error again).
    a.vergiss();
    QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
    // Read errors may come first, but the question about saving is asked once and is the last
    // message.
    QCOMPARE(a.texte().count(QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?")), 1);
    QCOMPARE(a.texte().last(), QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?"));
    // Kurz is the second swimmer, hence record 2.
    const TEinzelmeldungRecord s = lies<TEinzelmeldungRecord>(G().EinzelDatei)[2];
    QCOMPARE(s.Familienname(), QByteArray("Kurz"));
    QCOMPARE(s.WkIndex(0), 2);
    // What the rows did not show is not stored: the damaged index 99 is gone, and so is event 3
    // from the third slot.
    for (int i = 1; i < 20; ++i)
        QCOMPARE(s.WkIndex(i), 0);
}

// Fields correct the input while it is typed: letters outside the program's character set are
// replaced, forbidden characters dropped and lengths limited. The tooltip tells what was changed.
void MeldeDialogTest::feldinhalteBegrenzt() {
    Fremd p("small-club");
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehle(d->ComboAktiver, 0);
    d.tippeZeichen(d->Familienname, QString::fromUtf8("Łukasz;Müller€"));
    // Ł becomes L and the semicolon is dropped. ü and € stay, since Windows-1252 has both.
    QCOMPARE(d->Familienname->text(), QString::fromUtf8("LukaszMüller€"));
    QVERIFY(d->Familienname->toolTip().contains(QString::fromUtf8("Ł→L")));
    QVERIFY(d->Familienname->toolTip().contains(QString::fromUtf8("nicht erlaubt, weggelassen: ;")));
    d.tippe(d->Namenzusatz, QStringLiteral("abcde#fghijklmno"));
    // The '#' is dropped first and does not count. Of the remaining 15 letters the first ten are
    // kept.
    QCOMPARE(d->Namenzusatz->text(), QStringLiteral("abcdefghij"));
    d.tippe(d->Vorname, QStringLiteral("Hans#Peter;"));
    // A '#' in the first name would be taken for the end of an affix when the record is read
    // again.
    QCOMPARE(d->Vorname->text(), QStringLiteral("HansPeter"));
    d.tippe(d->Familienname, QStringLiteral("Berg#1"));
    QCOMPARE(d->Familienname->text(), QStringLiteral("Berg#1")); // only first name and affix are joined by '#'

    d.tippe(d->WkPass, QString(30, QLatin1Char('7')));
    // The pass number takes 25 characters of the 30 typed.
    QCOMPARE(d->WkPass->text(), QString(25, QLatin1Char('7')));
    d.tippe(d->Jahrgang, QStringLiteral("19x9a"));
    // The mask passes digits only: of 19x9a the characters 1, 9 and 9 remain, and the fourth place
    // stays empty.
    QCOMPARE(d->Jahrgang->maskenText(), QStringLiteral("199 "));
}

// The help button opens a different topic in each mode. The log collects the topics in order, so
// one comparison covers both dialogs.
void MeldeDialogTest::hilfe() {
    Fremd p("small-club");
    test::Hinweisprotokoll a;
    {
        Dialog d;
        QTest::mouseClick(d->SchalterHilfe, Qt::LeftButton);
    }
    Dialog r(false);
    QTest::mouseClick(r->SchalterHilfe, Qt::LeftButton);
    QCOMPARE(a.hilfe, QStringList({QStringLiteral("Einzelmeldungen"), QStringLiteral("Staffelmeldungen")}));
}

// In the other tests a message returns at once. Here the callback opens a real window for each
// one, so that the change of focus is interrupted as it is in the program.
void MeldeDialogTest::modaleMeldungImFokuswechsel() {
    // The messages of refused fields are real modal windows in the program: the nested event
    // loop they run inside a focus change must leave the focus back in the refusing field.
    Programm p({{"1", 'M'}});
    p.schwimmer({schwimmer(1, "Kurz", "Max", "2000", 'M', {1})});
    test::Hinweisprotokoll a;
    a.beimZeigen([](const test::Hinweis& h) {
        QDialog box;
        box.setWindowTitle(h.text);
        // The timer has to be started before exec(), which does not return until the box is
        // closed. It ends the box after 50 ms in place of the user.
        QTimer::singleShot(50, &box, [&box] { box.done(ErgebnisOK); });
        box.exec();
    });
    const std::vector<test::Hinweis>& gezeigt = a.gezeigt;
    {
        Dialog d;
        d.waehleName(QStringLiteral(" Kurz, Max"));
        TMaskEdit* f = d.zeit(1);
        f->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f, QStringLiteral("12"));
        d.verlasse(f);
        QCOMPARE(gezeigt.size(), size_t(1));
        // The window's focus widget is what takes the focus when the window is active again.
        QTRY_COMPARE(d->focusWidget(), f);
        QVERIFY(f->hatMaske());
        // A widget has the focus only in an active window, and the message box may have taken the
        // activation away. The window is therefore activated before hasFocus() is tested.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.d.get()));
        QVERIFY(f->hasFocus());
        QCOMPARE(f->maskenText(), QStringLiteral("12    "));
        f->selectAll();
        QTest::keyClicks(f, QStringLiteral("10537"));
        d.verlasse(f);
        // The count is still 1: the completed time was accepted without a new message.
        QCOMPARE(gezeigt.size(), size_t(1));
        QCOMPARE(G().EinzelSatz.Meldezeit(0), QByteArray(" 1:05,37"));

        // The same sequence with the year, whose check on leaving is a different one from that of
        // the times.
        d->Jahrgang->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->Jahrgang, QStringLiteral("1899"));
        d.verlasse(d->Jahrgang);
        QCOMPARE(gezeigt.size(), size_t(2));
        QTRY_COMPARE(d->focusWidget(), static_cast<QWidget*>(d->Jahrgang));
        QVERIFY(d->isVisible());
    }
}

// Two fields with bad contents could refuse in turn and send the focus back and forth. The field
// being left must win, with a single message.
void MeldeDialogTest::abgelehntesFeldGegenAnderes() {
    // A stored year the dialog refuses (from another writer) and an incomplete time: going from
    // the time field to the year or a name field shows the time's refusal once and nothing else.
    Programm p({{"1", 'X', "1800", "u.j."}});
    // 1850 is below the limit of 1900 but fits event 1, which is open from 1800 on. Loading
    // therefore shows the rows and gives no message.
    p.schwimmer({schwimmer(1, "Alt", "Otto", "1850", 'M', {1})});
    test::Hinweisprotokoll a;
    Dialog d;
    d.waehleName(QStringLiteral(" Alt, Otto"));
    QVERIFY(d.zeilenSichtbar());
    QVERIFY(a.gezeigt.empty());
    TMaskEdit* f = d.zeit(1);
    // The year would refuse its own contents and the surname would not. Going to either must end
    // in the same way.
    for (QWidget* ziel : {static_cast<QWidget*>(d->Jahrgang), static_cast<QWidget*>(d->Familienname)}) {
        a.vergiss();
        f->setFocus(Qt::TabFocusReason);
        f->selectAll();
        QTest::keyClicks(f, QStringLiteral("12"));
        ziel->setFocus(Qt::MouseFocusReason);
        QCOMPARE(a.gezeigt.size(), size_t(1));
        // The beginning of the text tells this message from that of the year, which starts with
        // "Der Jahrgang".
        QVERIFY2(a.gezeigt.front().text.startsWith(QStringLiteral("Ung")), qPrintable(a.texte().join(u"|")));
        QTRY_VERIFY(f->hasFocus());
        QCOMPARE(f->maskenText(), QStringLiteral("12    ")); // what was typed is still there
        // Escape brings back the stored time, so the second round does not start with the refused
        // digits.
        QTest::keyClick(f, Qt::Key_Escape);
    }
}

QTEST_MAIN(MeldeDialogTest)
#include "MeldeDialogTest.moc"
