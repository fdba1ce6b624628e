// The officials dialog driven as a user drives it, on real files.
#include "support/Hinweisprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/records/WkTitelRecord.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/officials/Kari.h"
#include "ui/officials/TKampfrichterDlg.h"
#include "ui/officials/TTabListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zr;

namespace {

// The bytes of a file without officials: record 0 alone. Tests compare the whole file with them to
// show that a refused save wrote nothing.
QByteArray platzhalter() { return test::satzBytes(test::kampfrichterPlatzhalter()); }

// An official as the bytes of its record.
QByteArray kari(const char* name, quint8 gruppe, const QList<int>& abschnitte) {
    // Deletion is checked by joining such records to the placeholder and comparing the result with
    // the complete file.
    return test::satzBytes(test::kampfrichter(name, gruppe, abschnitte));
}

// Copies record i out of the file's bytes. Record 0 is the placeholder, so the first official is
// record 1. The index must be below the number of records in the file, since memcpy does not check
// it.
TKampfrichterRecord satz(const QByteArray& datei, int i) {
    TKampfrichterRecord r;
    std::memcpy(r.data(), datei.constData() + i * TKampfrichterRecord::Groesse, TKampfrichterRecord::Groesse);
    return r;
}

} // namespace

// Each test gets a temporary directory holding Kari.Dat and an event table, then opens the dialog
// with oeffne(), which lets it write its own files or settings first. Messages are answered and
// recorded by a Hinweisprotokoll local to the test: answers are queued before the action that
// asks, and gezeigt keeps what was shown, in order.
class TKampfrichterDlgTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Read back directly, so the tests check what reached the disk and not just what the dialog
    // displays.
    QString kariPfad;
    std::unique_ptr<TKampfrichterDlg> d;

    // Writes one event per given section, with dates counting up from 12.05.2001. For {1, 3, 2},
    // section 1 falls on the 12th, section 3 on the 13th and section 2 on the 14th.
    void wkTitel(std::initializer_list<int> abschnitte) {
        QList<TWkTitelRecord> wk;
        int tag = 12;
        for (int a : abschnitte) {
            TWkTitelRecord r;
            r.setAbschnitt(quint8(a));
            r.setDatum(QByteArray::number(tag++) + ".05.2001");
            wk << r;
        }
        test::Programmverzeichnis().wettkaempfe(wk).schreibe(dir->path());
    }
    // The language and any scale values have to be in G() before the dialog is built and scaled.
    // Waiting for the active window matters because QApplication::focusWidget() returns null while
    // no window of the program is active.
    void oeffne(char sprache) {
        G().Sprache = sprache;
        d = std::make_unique<TKampfrichterDlg>();
        d->Scalieren();
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
    }
    // The user picks entry `i` of the officials list.
    void waehle(int i) {
        d->ComboKampfrichter->setCurrentIndex(i);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand. This also makes it possible to pick the entry already shown, which the tests
        // use to leave a changed official.
        Q_EMIT d->ComboKampfrichter->activated(i);
    }
    // Gives the first exact match, or -1 if there is none. For two officials of the same name it
    // finds only the upper one.
    int eintrag(const QString& text) const { return d->ComboKampfrichter->findText(text); }
    QStringList eintraege() const {
        QStringList l;
        for (int i = 0; i < d->ComboKampfrichter->count(); ++i)
            l << d->ComboKampfrichter->itemText(i);
        return l;
    }
    // Rows count from 0, so with the default table {0, 2} marks sections 1 and 3. Earlier marks
    // stay, since the list allows multiple selection.
    void markiere(std::initializer_list<int> zeilen) {
        for (int z : zeilen)
            d->Einsaetze->item(z)->setSelected(true);
    }

private Q_SLOTS:
    void init() {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'E');
        // Equal values mean a scale of 1:1, on which the expected tab stop of 66 depends.
        G().ScalierZaehler = G().ScalierNenner = 640;
        kariPfad = QDir(dir->path()).filePath(QStringLiteral("Kari.Dat"));
        // An empty list still yields the placeholder record, so the file is never without record
        // 0.
        test::Programmverzeichnis().kampfrichter({}).schreibe(dir->path());
        wkTitel({1, 2, 3});
    }
    void cleanup() {
        if (d) {
            // Closing with changes pending would ask whether to save, and the test's
            // Hinweisprotokoll, a local, is already gone by now. The dialog is then destroyed
            // before the globals are reset.
            d->Geaendert = false;
            d->close();
        }
        d.reset();
        G().zuruecksetzen();
    }

    void firstUseShowsOnlyThePlaceholder() {
        test::Hinweisprotokoll a;
        oeffne('E');
        QCOMPARE(eintraege(), QStringList{u" ### new name ###"_qs});
        // Nothing is chosen at first, not even the placeholder, and so the details stay hidden.
        QCOMPARE(d->ComboKampfrichter->currentIndex(), -1);
        QVERIFY(!d->GruppeAngaben->isVisible());
        QVERIFY(!d->PanelHinweis->isVisible());
        QCOMPARE(d->Einsaetze->count(), 3);
        QCOMPARE(d->Einsaetze->item(0)->text(), QStringLiteral("section 1\tat   12.05.2001"));
        QCOMPARE(d->Einsaetze->selectionMode(), QAbstractItemView::MultiSelection);
        QCOMPARE(d->Einsaetze->tabStop(), 66);
        // The label reads 0 of 0 although three rows are listed; the total of 3 appears once an
        // entry has been chosen.
        QCOMPARE(d->AbschnittLabel->text(), QStringLiteral("0 of 0 section(s) selected"));
        QCOMPARE(d->SchalterOK->text(), QStringLiteral("End"));
        QVERIFY(a.gezeigt.empty());
    }

    void sectionsFollowTheEventTable() {
        wkTitel({1, 3, 2});
        oeffne('D');
        // Three events yield two rows: the section 2 that follows section 3 in the table adds
        // none.
        QCOMPARE(d->Einsaetze->count(), 2);
        QCOMPARE(d->Einsaetze->item(1)->text(), QStringLiteral("Abschnitt 3\tam   13.05.2001"));
    }

    void newOfficialIsSavedOnTheQuestion() {
        test::Hinweisprotokoll a({ErgebnisYes});
        oeffne('E');
        waehle(0);
        QVERIFY(d->GruppeAngaben->isVisible());
        QVERIFY(d->PanelHinweis->isVisible());
        QCOMPARE(d->EditName->text(), QStringLiteral("new name"));
        QCOMPARE(d->ComboGruppe->currentIndex(), 0);
        QCOMPARE(d->ComboGruppe->currentText(), QStringLiteral("group 1 (Judge)"));
        QVERIFY(!d->SchalterLoeschen->isEnabled());
        QCOMPARE(QApplication::focusWidget(), d->EditName);
        // Filling the fields for a chosen entry must not count as a change, or merely looking at
        // an official would raise the question.
        QVERIFY(!d->Geaendert);
        d->EditName->clear();
        QTest::keyClicks(d->EditName, QStringLiteral("Hanna Schulz"));
        d->ComboGruppe->setCurrentIndex(2);
        markiere({0, 2});
        QCOMPARE(d->AbschnittLabel->text(), QStringLiteral("2 of 3\nsection(s) selected"));
        QVERIFY(d->Geaendert);
        // Picking the same entry again counts as leaving it, so the question appears and the
        // queued Yes saves.
        waehle(0);
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QCOMPARE(a.gezeigt[0].text, QStringLiteral("Data has been changed.\n\nSave data ?"));
        QCOMPARE(a.gezeigt[0].typ, 'C');
        QCOMPARE(a.gezeigt[0].knoepfe[0], quint8(KnopfYes));
        QCOMPARE(a.gezeigt[0].knoepfe[1], quint8(KnopfNo));
        // Button positions count from 1 here: 1 is Yes, so Enter would save.
        QCOMPARE(a.gezeigt[0].vorgabe, quint8(1));
        const QByteArray datei = test::readAll(kariPfad);
        // The new official is appended behind the placeholder, giving two records.
        QCOMPARE(datei.size(), qsizetype(2 * TKampfrichterRecord::Groesse));
        const TKampfrichterRecord r = satz(datei, 1);
        QCOMPARE(r.Name(), QByteArray("Hanna Schulz"));
        // The file stores the group from 1 and the combo box counts from 0, so index 2 becomes
        // group 3. Einsatz is indexed by section number: rows 0 and 2 set 1 and 3, and index 0
        // stays unset.
        QCOMPARE(r.Gruppe(), quint8(3));
        QVERIFY(r.Einsatz(1) && !r.Einsatz(2) && r.Einsatz(3) && !r.Einsatz(0));
        QCOMPARE(eintraege(), (QStringList{u" ### new name ###"_qs, u"Hanna Schulz"_qs}));
        // The placeholder is shown again, fresh.
        QCOMPARE(d->EditName->text(), QStringLiteral("new name"));
        QCOMPARE(d->Einsaetze->selectedItems().size(), 0);

        // Choosing the saved official shows its data.
        waehle(eintrag(QStringLiteral("Hanna Schulz")));
        QCOMPARE(d->EditName->text(), QStringLiteral("Hanna Schulz"));
        QCOMPARE(d->ComboGruppe->currentIndex(), 2);
        QVERIFY(d->Einsaetze->item(0)->isSelected() && !d->Einsaetze->item(1)->isSelected());
        QVERIFY(d->SchalterLoeschen->isEnabled());
        // Still one message: a successful save clears the change mark, so moving on asks nothing.
        QCOMPARE(a.gezeigt.size(), size_t(1));
    }

    void saveRefusedWithoutSection() {
        test::Hinweisprotokoll a({ErgebnisYes});
        oeffne('E');
        waehle(0);
        d->EditName->setText(QStringLiteral("Paul Roth"));
        waehle(0);
        // The question comes first and the refusal second. The refusal is a plain message with one
        // button.
        QCOMPARE(a.gezeigt.size(), size_t(2));
        QCOMPARE(a.gezeigt[1].text,
                 QStringLiteral("Saving not possible !\n\n(At least 1 section must be selected. )"));
        QCOMPARE(a.gezeigt[1].typ, 'E');
        QCOMPARE(a.gezeigt[1].anzahl, quint8(1));
        QCOMPARE(test::readAll(kariPfad), platzhalter());
        // The edits stay on screen and are still marked as changed.
        QCOMPARE(d->EditName->text(), QStringLiteral("Paul Roth"));
        QVERIFY(d->Geaendert);
        // Closing asks again and stays open while saving is refused.
        a.antworte({ErgebnisYes});
        // close() returns false when the dialog rejects it. The Yes leads to the same refused
        // save, so the window must stay open rather than lose the edits.
        QVERIFY(!d->close());
        QVERIFY(d->isVisible());
        // No drops the edits and closes.
        a.antworte({ErgebnisNo});
        QVERIFY(d->close());
        QVERIFY(!d->isVisible());
        QCOMPARE(test::readAll(kariPfad), platzhalter());
    }

    // The placeholder name is refused in a language other than the dialog's own too. Blanks around
    // a name do not hide it, and a name of blanks alone counts as empty.
    void saveRefusedWithAPlaceholderName_data() {
        QTest::addColumn<char>("sprache");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("English name in German") << 'D' << u"new name"_qs
                                                << u"Speichern nicht möglich !\n\n( falscher Name )"_qs;
        QTest::newRow("French name in English") << 'E' << u"  nom nouveau "_qs
                                                << u"Saving not possible !\n\n( wrong name )"_qs;
        QTest::newRow("empty in French") << 'F' << u"   "_qs << u"Pas possible de valider !\n\n( Nom incorrect )"_qs;
    }
    void saveRefusedWithAPlaceholderName() {
        QFETCH(char, sprache);
        QFETCH(QString, name);
        test::Hinweisprotokoll a({ErgebnisYes});
        oeffne(sprache);
        waehle(0);
        d->EditName->setText(name);
        // With a section selected, the name is the only reason left for refusing.
        markiere({1});
        waehle(0);
        QCOMPARE(a.gezeigt.size(), size_t(2));
        QTEST(a.gezeigt[1].text, "meldung");
        QCOMPARE(test::readAll(kariPfad), platzhalter());
    }

    void answeringNoDropsTheChange() {
        test::Programmverzeichnis()
            .kampfrichter({test::kampfrichter("Zeller", 1, {1}), test::kampfrichter("Adam", 2, {2})})
            .schreibe(dir->path());
        test::Hinweisprotokoll a;
        oeffne('E');
        // The list is sorted while the file keeps its order: Zeller is record 1 but entry 2, Adam
        // record 2 but entry 1. List positions therefore cannot serve as record numbers.
        QCOMPARE(eintraege(), (QStringList{u" ### new name ###"_qs, u"Adam"_qs, u"Zeller"_qs}));
        waehle(eintrag(QStringLiteral("Zeller")));
        d->ComboGruppe->setCurrentIndex(1);
        a.antworte({ErgebnisNo});
        waehle(eintrag(QStringLiteral("Adam")));
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QCOMPARE(satz(test::readAll(kariPfad), 1).Gruppe(), quint8(1));
        QCOMPARE(d->EditName->text(), QStringLiteral("Adam"));
        // Yes changes the official in place.
        d->Einsaetze->item(2)->setSelected(true);
        a.antworte({ErgebnisYes});
        waehle(eintrag(QStringLiteral("Zeller")));
        QCOMPARE(a.gezeigt.size(), size_t(2));
        const QByteArray datei = test::readAll(kariPfad);
        QCOMPARE(datei.size(), qsizetype(3 * TKampfrichterRecord::Groesse));
        QVERIFY(satz(datei, 2).Einsatz(2) && satz(datei, 2).Einsatz(3));
        // Nothing changed: no question.
        waehle(eintrag(QStringLiteral("Adam")));
        QCOMPARE(a.gezeigt.size(), size_t(2));
    }

    void listSortsUmlautsBesideTheirLettersWhateverTheLocale() {
        test::Programmverzeichnis()
            .kampfrichter({test::kampfrichter("Zander", 1, {1}), test::kampfrichter("\xc3\x96hler", 1, {1}),
                           test::kampfrichter("adam", 2, {2}), test::kampfrichter("Ober", 3, {3})})
            .schreibe(dir->path());
        test::Hinweisprotokoll a;
        oeffne('E');
        QCOMPARE(eintraege(), (QStringList{u" ### new name ###"_qs, u"adam"_qs, u"Ober"_qs, QString::fromUtf8("\xc3\x96hler"),
                                           u"Zander"_qs}));
    }

    void officialsOfTheSameNameEachOpenTheirOwn() {
        test::Programmverzeichnis()
            .kampfrichter({test::kampfrichter("Meier", 1, {1}), test::kampfrichter("Meier", 3, {2, 3})})
            .schreibe(dir->path());
        test::Hinweisprotokoll a;
        oeffne('E');
        QCOMPARE(eintraege(), (QStringList{u" ### new name ###"_qs, u"Meier"_qs, u"Meier"_qs}));
        // Picked by position, as a search by name would find the first Meier. Entry 2 has to open
        // record 2, with group 3 and sections 2 and 3.
        waehle(2);
        QCOMPARE(d->ComboGruppe->currentIndex(), 2);
        QVERIFY(!d->Einsaetze->item(0)->isSelected() && d->Einsaetze->item(1)->isSelected());
        QCOMPARE(d->ComboKampfrichter->currentIndex(), 2);
        // Changing the second one changes record 2 only.
        d->EditName->setText(QStringLiteral("Meier, Ute"));
        a.antworte({ErgebnisYes});
        waehle(0);
        QByteArray datei = test::readAll(kariPfad);
        QCOMPARE(satz(datei, 1).Name(), QByteArray("Meier"));
        QCOMPARE(satz(datei, 2).Name(), QByteArray("Meier, Ute"));
        // And deleting the first leaves the other.
        waehle(eintrag(QStringLiteral("Meier")));
        QCOMPARE(d->ComboGruppe->currentIndex(), 0);
        a.antworte({ErgebnisYes});
        QTest::mouseClick(d->SchalterLoeschen, Qt::LeftButton);
        datei = test::readAll(kariPfad);
        QCOMPARE(datei.size(), qsizetype(2 * TKampfrichterRecord::Groesse));
        // Meier, Ute moves up from record 2 to record 1 once the record before it is gone.
        QCOMPARE(satz(datei, 1).Name(), QByteArray("Meier, Ute"));
    }

    void deleteAsksAndRenumbers() {
        test::Programmverzeichnis()
            .kampfrichter({test::kampfrichter("A", 1, {1}), test::kampfrichter("B", 2, {2}),
                           test::kampfrichter("C", 3, {3}), test::kampfrichter("D", 1, {1})})
            .schreibe(dir->path());
        test::Hinweisprotokoll a;
        oeffne('F');
        waehle(eintrag(QStringLiteral("B")));
        // Enter on the question takes its default button, No.
        a.antworte({test::Hinweisprotokoll::Eingabetaste});
        QTest::mouseClick(d->SchalterLoeschen, Qt::LeftButton);
        QCOMPARE(a.gezeigt.back().text, QStringLiteral("Faut-il enlever cet arbitre ?"));
        QCOMPARE(a.gezeigt.back().typ, 'C');
        // The default is the second button, No, so a hasty Enter deletes nothing. All five
        // records, the placeholder and four officials, must still be there.
        QCOMPARE(a.gezeigt.back().vorgabe, quint8(2));
        QCOMPARE(test::readAll(kariPfad).size(), qsizetype(5 * TKampfrichterRecord::Groesse));
        // After the question the placeholder is shown in any case.
        QCOMPARE(d->ComboKampfrichter->currentIndex(), 0);
        QCOMPARE(d->EditName->text(), QStringLiteral("nom nouveau"));
        QCOMPARE(QApplication::focusWidget(), d->ComboKampfrichter);

        waehle(eintrag(QStringLiteral("B")));
        a.antworte({ErgebnisYes});
        QTest::mouseClick(d->SchalterLoeschen, Qt::LeftButton);
        const QByteArray datei = test::readAll(kariPfad);
        // The whole file is compared, so the remaining records must be unchanged, in their old
        // order and without a gap where B stood.
        QCOMPARE(datei, platzhalter() + kari("A", 1, {1}) + kari("C", 3, {3}) + kari("D", 1, {1}));
        QVERIFY(!QFile::exists(QDir(dir->path()).filePath(QStringLiteral("Kari.Neu"))));
        QCOMPARE(eintraege(), (QStringList{u" ### nom nouveau ###"_qs, u"A"_qs, u"C"_qs, u"D"_qs}));
        // The renumbered officials still open their own data.
        waehle(eintrag(QStringLiteral("D")));
        QCOMPARE(d->EditName->text(), QStringLiteral("D"));
        // D was record 4 and is now record 3. A stale number would make the next save or deletion
        // hit the wrong place.
        QCOMPARE(d->Satznummer, 3);
    }

    void textsInEachLanguage_data() {
        QTest::addColumn<char>("sprache");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("gruppe2");
        QTest::addColumn<QString>("zaehler");
        QTest::newRow("D") << 'D' << u" Kampfrichter "_qs << u"Gruppe 2 (Auswerter, Protokollführer)"_qs
                           << u"1 von 3\nAbschnitt(en) ausgewählt"_qs;
        QTest::newRow("E") << 'E' << u" Officials "_qs << u"group 2 (Plotter, Record Keeper)"_qs
                           << u"1 of 3\nsection(s) selected"_qs;
        QTest::newRow("F") << 'F' << u" Arbitres "_qs << u"groupe 2 (Plot de départ, Responsable du protocole)"_qs
                           << u"1 sur 3\nsection(s) choisi(s)"_qs;
    }
    void textsInEachLanguage() {
        QFETCH(char, sprache);
        test::Hinweisprotokoll a;
        oeffne(sprache);
        QTEST(d->windowTitle(), "titel");
        QTEST(d->GruppeKampfrichter->title(), "titel");
        QTEST(d->ComboGruppe->itemText(1), "gruppe2");
        waehle(0);
        markiere({1});
        QTEST(d->AbschnittLabel->text(), "zaehler");
        d->Geaendert = false;
        QTest::mouseClick(d->HelpBtn, Qt::LeftButton);
        // The help topic is the same word in each of the three languages; it is not translated
        // with the title.
        QCOMPARE(a.hilfe, QStringList{u"Kampfrichter"_qs});
    }

    void nameFieldRefusesWhatTheFileCannotHold() {
        oeffne('E');
        waehle(0);
        d->EditName->clear();
        // Typed key by key, so each character passes the field's input checks. Of the 40
        // characters the semicolon is refused and the text stops at 30: 9 for "RothPaul " and 21
        // of the 30 x.
        QTest::keyClicks(d->EditName, QStringLiteral("Roth;Paul ") + QString(30, QLatin1Char('x')));
        QCOMPARE(d->EditName->text(), QStringLiteral("RothPaul ") + QString(21, QLatin1Char('x')));
        d->Geaendert = false;
    }

    void textAfterTheTabStartsAtTheTabPosition() {
        TTabListBox l;
        l.resize(400, 120);
        l.setzeTabStop(120);
        const int tab = l.tabPixel();
        // The tab stop is given in quarters of the average character width. With a width of 8
        // pixels, 120 would give 240 pixels.
        QCOMPARE(tab, 120 * l.fontMetrics().averageCharWidth() / 4);
        QCOMPARE(l.textSpalte(QStringLiteral("a")), tab);
        // Text reaching beyond the position moves on to its next multiple.
        const QString lang(80, QLatin1Char('W'));
        QVERIFY(l.fontMetrics().horizontalAdvance(lang) > tab);
        // With a tab of 240 pixels, a text 800 pixels wide would put the next column at 960, the
        // first multiple beyond its end.
        QCOMPARE(l.textSpalte(lang) % tab, 0);
        QVERIFY(l.textSpalte(lang) > l.fontMetrics().horizontalAdvance(lang));

        // Drawn: the first ink of "\tW" lies at the tab position, that of "W" near the left edge.
        l.addItem(QStringLiteral("W"));
        l.addItem(QStringLiteral("\tW"));
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        const QImage bild = l.viewport()->grab().toImage();
        // Scans the row column by column from the left and returns the x of the first dark pixel,
        // or -1 if the row has none.
        const auto ersteTinte = [&bild](const QRect& zeile) {
            for (int x = zeile.left(); x <= zeile.right(); ++x)
                for (int y = zeile.top(); y <= zeile.bottom(); ++y)
                    if (qGray(bild.pixel(x, y)) < 128)
                        return x;
            return -1;
        };
        const QRect z0 = l.visualItemRect(l.item(0));
        const QRect z1 = l.visualItemRect(l.item(1));
        const int ohneTab = ersteTinte(z0);
        const int mitTab = ersteTinte(z1);
        QVERIFY(ohneTab >= 0 && ohneTab < tab / 2);
        // The plain W shows how far the ink lies from the edge. The tabbed one may be off by as
        // much, plus 4 pixels: with a tab of 240 and an offset of 3, anything from 240 to 247
        // passes.
        QVERIFY2(mitTab >= tab && mitTab <= tab + ohneTab + 4, qPrintable(QString::number(mitTab)));
    }

    void tabStopFollowsTheScreen() {
        // Replaces the 1:1 scale from init() and must come before oeffne(), which scales the
        // dialog. The tab stop does not grow in proportion: 1024 to 640 is 1.6, yet 66 becomes 73
        // and not about 106.
        G().ScalierZaehler = 1024;
        G().ScalierNenner = 640;
        oeffne('E');
        QCOMPARE(d->Einsaetze->tabStop(), 73);
        QVERIFY(d->Einsaetze->tabPixel() > 0);
    }
};

// Creates the QApplication the widgets need and runs the private slots as tests. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TKampfrichterDlgTest)
#include "TKampfrichterDlgTest.moc"
