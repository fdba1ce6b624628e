// The entry dialog's course: name list, person fields, completeness, save, delete, close.
#include "ui/entries/MeldeDialog.h"

#include "core/entries/Sortierung.h"
#include "core/entries/WkTabelle.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "ui/entries/MaskEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <algorithm>

namespace zr {

// Leads the user through the dialog: pick a name, complete the person or team, enter events, then
// save, delete or close. ComboAktiverChange saves the entry being left, loads the chosen one into
// G().EinzelSatz or G().StaffelSatz and lets ZeigeScrollBox open the rows once the data are
// complete. Einzelmodus selects the record type throughout, and AktuellerSatz tells whether an
// entry is open. File work runs inside sicher, which turns an exception into a message and false.
// Saving is preceded by eingabeAbgelehnt, so a field with invalid input cannot be bypassed.
bool TMeldeDialog::sicher(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const IoFehler& e) {
        // The action stops here; the message names file, operation and record.
        m_letzterFehler = e.text();
    } catch (const std::exception& e) {
        m_letzterFehler = QString::fromLocal8Bit(e.what());
    }
    // Reached only after an exception, since success has already returned. A later success does
    // not clear m_letzterFehler here, so it keeps the last failure.
    ZeigeHinweis(m_letzterFehler, 1, 1, KnopfOK, 0, 0, 'E');
    return false;
}

// Called once from the constructor; a second call would make the connected handlers run twice.
void TMeldeDialog::verbinde() {
    // activated is sent only for a choice by the user. The setCurrentIndex calls in this dialog
    // therefore do not start ComboAktiverChange again.
    connect(ComboAktiver, &QComboBox::activated, this, &TMeldeDialog::ComboAktiverChange);
    // Leaving these fields (not merely the window, for a message) runs their exit handlers.
    for (QWidget* w : {static_cast<QWidget*>(Familienname), static_cast<QWidget*>(Vorname),
                       static_cast<QWidget*>(Namenzusatz)})
        w->installEventFilter(this);
    connect(Jahrgang, &TMaskEdit::verlassen, this, &TMeldeDialog::JahrgangExit);
    // currentIndexChanged, unlike activated, also fires when code changes the list. The flag keeps
    // ZeigeScrollBox from running while the controls are being filled.
    connect(Geschlecht, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_imAufbau)
            ZeigeScrollBox();
    });
    connect(Altersklasse, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_imAufbau)
            ZeigeScrollBox();
    });
    connect(SchalterOK, &QPushButton::clicked, this, &TMeldeDialog::SchalterOKClick);
    connect(SchalterLoeschen, &QPushButton::clicked, this, &TMeldeDialog::SchalterLoeschenClick);
    connect(SchalterHilfe, &QPushButton::clicked, this, &TMeldeDialog::SchalterHilfeClick);
    // close() leads to closeEvent and from there to FormClose, so this button saves and sorts
    // before the dialog ends.
    connect(SchalterEnde, &QPushButton::clicked, this, [this] { close(); });
    for (int k = 1; k <= AnzahlMeldungen; ++k) {
        Zeile& z = m_zeilen[size_t(k - 1)];
        // k is captured by value, so each connection keeps its own row number after the loop has
        // moved on.
        connect(z.wahl, &QComboBox::activated, this, [this, k] { ComboWkChange(k); });
        connect(z.zeit, &TMaskEdit::betreten, this, [this, k] { MaskEditEnter(k); });
        connect(z.zeit, &TMaskEdit::verlassen, this, [this, k] { MaskEditExit(k); });
        connect(z.zeit, &TMaskEdit::eingabetaste, this, [this, k] { MaskEditKeyDown(k); });
        z.wahl->installEventFilter(this);
    }
}

void TMeldeDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt also sends show events when a minimised window is restored. Without the flag this would
    // reset the form in the middle of an entry.
    if (!m_aktiviert) {
        m_aktiviert = true;
        FormActivate();
    }
}

void TMeldeDialog::setzeSichtbar(std::initializer_list<QWidget*> ws, bool sichtbar) {
    for (QWidget* w : ws)
        w->setVisible(sichtbar);
}

void TMeldeDialog::FormActivate() {
    // Clearing and refilling the lists below changes their index; the flag keeps their handlers
    // quiet until the form is set up.
    m_imAufbau = true;
    ErlaubeMeldezahl(0);
    LeereBildschirm();
    Geschlecht->clear();
    if (Einzelmodus) {
        setWindowTitle(tr3("Eingabe von Einzel-Meldungen", "Entering for individual events",
                           "Annonces particulières", "Eingabe von Einzel-Meldungen"));
        // The order of the items matters: ComboAktiverChange and the field collectors work with
        // index 0 for male, 1 for female and, for relays only, 2 for mixed.
        Geschlecht->addItems({tr3(" männlich", " male", " masculin", " männlich"),
                              tr3(" weiblich", " female", " féminin", " weiblich")});
        // Only individual entries take a limit from the event record; relays keep the 0 set above.
        ErlaubeMeldezahl(G().VeranstSatz.Meldezahl());
    } else {
        setWindowTitle(tr3("Eingabe von Staffel-Meldungen", "Entering for relay-events", "Annonces des relais",
                           "Eingabe von Staffel-Meldungen"));
        Geschlecht->addItems({tr3(" männlich", " male", " masculin", " männlich"),
                              tr3(" weiblich", " female", " féminin", " weiblich"),
                              tr3(" mixed", " mixed", " mixed", " mixed")});
        Altersklasse->clear();
        sicher([this] {
            for (const QByteArray& ak : AltersklassenListe())
                Altersklasse->addItem(ausCp1252(ak));
        });
    }
    // Qt selects the first item by itself when an empty list is filled, so the selection has to be
    // removed explicitly or "male" would look chosen.
    Geschlecht->setCurrentIndex(-1);
    m_imAufbau = false;
    sicher([this] { FuelleComboAktiver(); });
    // For the same reason the name list is reset, otherwise the new-name entry would appear
    // selected though nobody picked it.
    ComboAktiver->setCurrentIndex(-1);
    AktuellerSatz = -1;
    ComboAktiver->setFocus();
}

// Only hides the controls; their contents remain until the next chosen entry overwrites them.
void TMeldeDialog::LeereBildschirm() {
    setzeSichtbar({Bevel1, Familientext, Familienname, VornameText, Vorname, NamenzusatzText, Namenzusatz,
                   JahrgangText, Jahrgang, GeschlechtText, Geschlecht, WkPassText, WkPass, StaffelNummerText,
                   StaffelNummer, AltersklasseText, Altersklasse, SchalterOK, SchalterLoeschen, Hinweis, LabelWk,
                   LabelMeldezeit, ScrollBox1},
                  false);
}

void TMeldeDialog::FuelleComboAktiver() {
    // The names are read and sorted before the list is cleared, so a read error leaves the old
    // list in place.
    QList<NamensEintrag> namen = Einzelmodus ? NamenEinzel() : NamenStaffel();
    // A sorted list: case-insensitive, the same on every machine; equal texts by their number text.
    std::vector<std::pair<QByteArray, NamensEintrag>> sortiert;
    sortiert.reserve(size_t(namen.size()));
    for (const NamensEintrag& n : namen)
        sortiert.emplace_back(Sortierschluessel(nachCp1252(n.text)), n);
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        // Numbers are compared as text: of two equal names with the numbers 9 and 10, the one with
        // 10 comes first because '1' sorts before '9'.
        return QByteArray::number(a.second.nummer) < QByteArray::number(b.second.nummer);
    });
    ComboAktiver->clear();
    // The new-name entry is always index 0 with number 0, and ComboAktiverChange counts on both.
    // Filling the list selects this item, so each caller sets the selection afterwards.
    ComboAktiver->addItem(TextNeuerName(), 0);
    for (const auto& [schluessel, n] : sortiert)
        ComboAktiver->addItem(n.text, int(n.nummer)); // the record number travels in the item data
}

void TMeldeDialog::zeigePersonenfelder() {
    const bool e = Einzelmodus;
    setzeSichtbar({Bevel1, GeschlechtText, Geschlecht}, true);
    setzeSichtbar({Familientext, Familienname, VornameText, Vorname, NamenzusatzText, Namenzusatz, JahrgangText,
                   Jahrgang, WkPassText, WkPass},
                  e);
    setzeSichtbar({StaffelNummerText, StaffelNummer, AltersklasseText, Altersklasse}, !e);
    // The rows and their buttons stay hidden until ZeigeScrollBox finds the data complete.
    setzeSichtbar({SchalterOK, SchalterLoeschen, LabelWk, LabelMeldezeit, ScrollBox1}, false);
}

void TMeldeDialog::ComboAktiverChange(int index) {
    if (index < 0 || eingabeAbgelehnt())
        return;
    // Text and number are taken before saving, because the refilled list may hold the picked item
    // at another index.
    const QString text = ComboAktiver->itemText(index);
    const int nummerGewaehlt = ComboAktiver->itemData(index).toInt();
    // Includes 0, a new entry; only with -1 is there nothing to save.
    if (AktuellerSatz >= 0) {
        int ergebnis = 0;
        if (!sicher([&] { ergebnis = speichern(); }) || ergebnis == SpeichernAbbruch)
            return; // the fields keep showing the entry that was not left
        if (!sicher([this] { FuelleComboAktiver(); }))
            return;
    }
    // Select the picked item again (its text and number identify it in the refilled list). When
    // the save just renamed it, the number alone finds it: a relay team whose name changed must
    // stay selected, or its next save would count as "nothing selected" and drop the changes.
    int neu = -1;
    for (int i = 0; i < ComboAktiver->count() && neu < 0; ++i)
        if (ComboAktiver->itemText(i) == text && ComboAktiver->itemData(i).toInt() == nummerGewaehlt)
            neu = i;
    // Starts at 1 to skip the new-name entry. If entry 7 is picked again just after being renamed
    // from "Meier" to "Maier", the first loop finds no "Meier" with number 7, and this one finds
    // it by the 7.
    for (int i = 1; i < ComboAktiver->count() && neu < 0 && nummerGewaehlt > 0; ++i)
        if (ComboAktiver->itemData(i).toInt() == nummerGewaehlt)
            neu = i;
    ComboAktiver->setCurrentIndex(neu);
    const qint64 n = nummerGewaehlt; // 0 for the new-name entry

    // Keeps the list handlers from judging the data while only some of the fields hold the new
    // entry.
    m_imAufbau = true;
    zeigePersonenfelder();
    Geschlecht->setCurrentIndex(-1);
    const bool gelesen = sicher([&] {
        if (Einzelmodus) {
            // The global record is the working copy: it is loaded here, and speichern later writes
            // the fields back into it.
            G().EinzelSatz = LadeEinzelmeldung(n);
            const TEinzelmeldungRecord& s = G().EinzelSatz;
            AktuellerSatz = s.Nummer();
            const VornameTeile teile = TeileVorname(s.Vorname());
            Namenzusatz->setText(ausCp1252(teile.zusatz));
            Vorname->setText(ausCp1252(teile.vorname));
            Familienname->setText(ausCp1252(s.Familienname()));
            Jahrgang->setText(ausCp1252(s.Jahrgang()));
            WkPass->setText(ausCp1252(s.WkPassNr()));
            Geschlecht->setCurrentIndex(s.Geschlecht() == 'W' ? 1 : 0);
        } else {
            G().StaffelSatz = LadeStaffelmeldung(n);
            const TStaffelmeldungRecord& s = G().StaffelSatz;
            AktuellerSatz = s.Nummer();
            StaffelNummer->setValue(s.StaffelNr());
            // A class that is not in the list gives index -1. The team then counts as incomplete
            // and its rows stay hidden until a class is chosen.
            Altersklasse->setCurrentIndex(Altersklasse->findText(ausCp1252(s.Altersklasse()), Qt::MatchExactly));
            const char gs = s.Geschlecht();
            // 'W' and 'X' select female and mixed; any other letter selects male.
            Geschlecht->setCurrentIndex(gs == 'W' ? 1 : gs == 'X' ? 2 : 0);
        }
    });
    // Placed after sicher, so the flag is also reset when reading failed; otherwise the lists
    // would stay without effect.
    m_imAufbau = false;
    if (!gelesen)
        return;
    // ZeigeScrollBox reaches SetzeScrollBox only for complete data, but speichern reads the rows
    // whether they are visible or not. They are therefore set for the new entry in either case.
    SetzeScrollBox();
    ZeigeScrollBox();
    if (Einzelmodus)
        Familienname->setFocus();
    else
        StaffelNummer->setFocus();
}

// Decides whether the event rows may be shown. The year only has to be filled in here; its range
// is checked by jahrgangGueltig.
bool TMeldeDialog::datenVollstaendig() const {
    if (!Einzelmodus)
        return Altersklasse->currentIndex() >= 0 && Geschlecht->currentIndex() >= 0;
    const auto gefuellt = [](const QString& t) {
        const QByteArray b = EntferneLeerzeichen(nachCp1252(t));
        // A question mark marks a text as not yet known: "M?ller" counts as unfilled, just like an
        // empty field.
        return !b.isEmpty() && !b.contains('?');
    };
    return gefuellt(Familienname->text()) && gefuellt(Vorname->text()) && gefuellt(Jahrgang->maskenText()) &&
           Geschlecht->currentIndex() >= 0;
}

void TMeldeDialog::ZeigeScrollBox() {
    if (AktuellerSatz < 0)
        return; // no name chosen: there are no person data
    const bool komplett = datenVollstaendig();
    // Rows, captions, OK and delete appear and vanish together. Other methods read this
    // visibility: speichern passes on that of the scroll box, and deleting requires its button to
    // be visible.
    setzeSichtbar({LabelWk, LabelMeldezeit, ScrollBox1, SchalterOK, SchalterLoeschen}, komplett);
    if (komplett)
        SetzeScrollBox();
    else
        Hinweis->hide(); // the hint belongs beside the rows
}

bool TMeldeDialog::jahrgangGueltig() const {
    // The first four characters as a whole number (blanks are no digits), 1900 to this year.
    const QString t = Jahrgang->maskenText().left(4);
    // The length test is needed because all_of is true for an empty text. "85" followed by two
    // blanks fails here, while "1899" passes and is turned down by the range below.
    const bool zahl = t.size() == 4 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return zahl && t.toInt() >= 1900 && t.toInt() <= aktuellesJahr();
}

void TMeldeDialog::JahrgangExit() {
    // Hiding the field also takes the focus away from it; without this test the form could
    // complain about a year while it is being cleared.
    if (!Jahrgang->isVisible())
        return;
    if (!jahrgangGueltig()) {
        ZeigeHinweis(TextJahrgang, 1, 1, KnopfOK, 0, 0, 'E');
        // Returns the focus to the year. As long as it stays there with an invalid value,
        // eingabeAbgelehnt holds back saving, changing the name and closing.
        Jahrgang->setFocus();
        return;
    }
    ZeigeScrollBox();
}

void TMeldeDialog::NamenzusatzExit() {
    const QString t = ausCp1252(EntferneLeerzeichen(nachCp1252(Namenzusatz->text())));
    // The text is set only if it differs, so leaving an unchanged field triggers no change signal
    // and does not move the cursor.
    if (t != Namenzusatz->text())
        Namenzusatz->setText(t);
}

EinzelFelder TMeldeDialog::einzelFelder() const {
    EinzelFelder f;
    f.familienname = nachCp1252(Familienname->text());
    f.vorname = nachCp1252(Vorname->text());
    f.namenzusatz = nachCp1252(Namenzusatz->text());
    f.jahrgang = nachCp1252(Jahrgang->maskenText());
    f.wkPass = nachCp1252(WkPass->text());
    // No selection (-1) is passed on as 0 here, whereas staffelFelder hands over the -1 itself.
    f.geschlecht = Geschlecht->currentIndex() <= 0 ? 0 : 1;
    for (int k = 1; k <= AnzahlMeldungen; ++k)
        f.zeilen[size_t(k - 1)] = MeldeZeile{wahlText(k), zeitText(k)};
    return f;
}

StaffelFelder TMeldeDialog::staffelFelder() const {
    StaffelFelder f;
    f.staffelNr = StaffelNummer->value();
    f.altersklasse = Altersklasse->currentIndex() >= 0 ? nachCp1252(Altersklasse->currentText()) : QByteArray();
    f.geschlecht = Geschlecht->currentIndex();
    for (int k = 1; k <= AnzahlMeldungen; ++k)
        f.zeilen[size_t(k - 1)] = MeldeZeile{wahlText(k), zeitText(k)};
    return f;
}

// Copies the fields into the global record and then saves it. It may throw, so it is called inside
// sicher, and SpeichernAbbruch tells the caller to stay with the entry. The visibility of the
// scroll box stands for complete data.
int TMeldeDialog::speichern() {
    if (Einzelmodus) {
        SetzeDatenRecordEinzel(einzelFelder(), G().EinzelSatz);
        return DatensatzSpeichernEinzel(G().EinzelSatz, ScrollBox1->isVisible());
    }
    SetzeDatenRecordStaffel(staffelFelder(), G().StaffelSatz);
    // The last argument reports whether a team is selected in the name list, which is why
    // ComboAktiverChange restores the selection after refilling it.
    return DatensatzSpeichernStaffel(G().StaffelSatz, ScrollBox1->isVisible(), ComboAktiver->currentIndex() >= 0);
}

void TMeldeDialog::zurNamensliste() {
    LeereBildschirm();
    // The result is not needed: if reading fails, the old names remain and the dialog still
    // returns to the list.
    sicher([this] { FuelleComboAktiver(); });
    ComboAktiver->setCurrentIndex(-1);
    AktuellerSatz = -1;
    ComboAktiver->setFocus();
}

bool TMeldeDialog::eingabeAbgelehnt() const {
    // A field that refused to be left keeps the focus; a click elsewhere then does nothing,
    // as if the click had never reached its button.
    const QWidget* f = QApplication::focusWidget();
    // Only the field with the focus is examined, as the others have already been through their
    // exit handlers.
    if (f == Jahrgang && Jahrgang->isVisible())
        return !jahrgangGueltig();
    for (const Zeile& z : m_zeilen)
        if (f == z.zeit && z.zeit->hatMaske()) {
            // Back from an invalid time the field holds its digits: they are no time to store.
            QByteArray ziffern = nachCp1252(z.zeit->maskenText());
            // The check works on a copy of the text, so the field keeps what was typed.
            return !z.zeit->vollstaendig() || !FormatiereZeiteingabe(ziffern);
        }
    return false;
}

void TMeldeDialog::SchalterOKClick() {
    if (eingabeAbgelehnt())
        return;
    int ergebnis = 0;
    // If saving fails or is cancelled, the entry stays on screen with its fields unchanged.
    if (!sicher([&] { ergebnis = speichern(); }) || ergebnis == SpeichernAbbruch)
        return;
    zurNamensliste();
}

void TMeldeDialog::SchalterLoeschenClick() {
    if (!SchalterLoeschen->isVisible())
        return;
    QApplication::beep();
    // No is the default: Escape opens this question, and a second key must not delete.
    if (ZeigeHinweis(TextLoeschen, 2, 2, KnopfYes, KnopfNo, 0, 'C') != ErgebnisYes)
        return;
    const bool ok = sicher([this] {
        if (Einzelmodus)
            LoescheEinzelmeldung(G().EinzelSatz);
        else
            LoescheStaffelmeldung(G().StaffelSatz);
    });
    if (ok)
        zurNamensliste();
}

void TMeldeDialog::SchalterHilfeClick() {
    ZeigeHilfe(Einzelmodus ? QStringLiteral("Einzelmeldungen") : QStringLiteral("Staffelmeldungen"));
}

// The order is fixed: refuse invalid input, save, then sort, so that the entry just saved is
// sorted in as well. If any step fails, the result is false and the dialog stays open.
bool TMeldeDialog::FormClose() {
    if (eingabeAbgelehnt())
        return false;
    int ergebnis = 0;
    if (!sicher([&] { ergebnis = speichern(); }) || ergebnis == SpeichernAbbruch)
        return false;
    // The file is left sorted; a failure keeps the old file whole and the dialog open.
    return sicher([this] {
        if (Einzelmodus)
            SortiereEinzelmeldungen();
        else
            SortiereStaffelmeldungen();
    });
}

void TMeldeDialog::closeEvent(QCloseEvent* e) {
    if (!FormClose()) {
        e->ignore(); // Cancel in the save question keeps the entry on screen
        return;
    }
    e->accept();
    // QDialog's own closeEvent would call reject(), which does nothing here, and the window would
    // stay open. done() ends the dialog directly and gives the caller Accepted.
    QDialog::done(QDialog::Accepted);
}

void TMeldeDialog::reject() {
    // Escape is the delete button's key and the window has no close box: nothing closes here
    // but the close button (closeEvent).
}

void TMeldeDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Escape acts like a click on the delete button, including its question, but only while
        // that button is shown and the focused field holds valid input.
        if (SchalterLoeschen->isVisible() && SchalterLoeschen->isEnabled() && !eingabeAbgelehnt())
            SchalterLoeschen->click();
        // Accepted even when nothing was deleted, so a plain Escape goes no further.
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter presses a button only if that button has the focus and belongs to this dialog.
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->window() == this) {
            b->click();
            e->accept();
            return;
        }
        e->accept(); // Enter presses no hidden default button
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace zr
