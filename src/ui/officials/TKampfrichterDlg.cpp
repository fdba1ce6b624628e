/*
 * Edits the officials' records: an entry is picked in the combo box, its name, group and sections
 * are changed, and leaving it asks whether to save. The entry with record number 0 stands for a
 * new official. AngabenChanged only sets Geaendert; choosing another entry or leaving the dialog
 * then goes through AngabenSpeichern. Satznummer is the record the fields belong to, while
 * m_vorherSatz is the entry to put back in the combo box when saving fails. Scalieren fills the
 * combo box and FormActivate the list of sections, and both must have run before a record can be
 * chosen and shown completely.
 */
#include "ui/officials/TKampfrichterDlg.h"
#include "ui/main/Schrift.h"
#include "core/entries/Sortierung.h"

#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "core/officials/Kari.h"
#include "ui/main/Cp1252Validator.h"
#include "ui/main/Fehlermeldung.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"
#include "ui/officials/TTabListBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace zr {

TKampfrichterDlg::TKampfrichterDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KampfrichterDlg"));
    baueFormular();
}

TKampfrichterDlg::~TKampfrichterDlg() = default;

void TKampfrichterDlg::baueFormular() {
    setModal(true);
    setWindowTitle(QStringLiteral(" Kampfrichter "));
    setFont(arial(8));
    resize(566, 295);

    GruppeKampfrichter = new QGroupBox(this);
    GruppeKampfrichter->setObjectName(QStringLiteral("GruppeKampfrichter"));
    GruppeKampfrichter->setGeometry(8, 4, 273, 57);
    ComboKampfrichter = new QComboBox(GruppeKampfrichter);
    ComboKampfrichter->setObjectName(QStringLiteral("ComboKampfrichter"));
    ComboKampfrichter->setGeometry(10, 22, 253, 21);
    ComboKampfrichter->setEditable(false);
    ComboKampfrichter->setMaxVisibleItems(20);

    PanelHinweis = new QFrame(this);
    PanelHinweis->setObjectName(QStringLiteral("PanelHinweis"));
    PanelHinweis->setGeometry(289, 4, 269, 57);
    PanelHinweis->setFrameShape(QFrame::Panel);
    PanelHinweis->setFrameShadow(QFrame::Raised);
    PanelHinweis->setAutoFillBackground(true);
    QPalette rot = PanelHinweis->palette();
    rot.setColor(QPalette::Window, Qt::red);
    PanelHinweis->setPalette(rot);
    MemoHinweis = new QLabel(PanelHinweis);
    MemoHinweis->setObjectName(QStringLiteral("MemoHinweis"));
    MemoHinweis->setAlignment(Qt::AlignCenter);
    QPalette gelb = MemoHinweis->palette();
    gelb.setColor(QPalette::WindowText, Qt::yellow);
    MemoHinweis->setPalette(gelb);
    PanelHinweis->hide();

    GruppeAngaben = new QGroupBox(this);
    GruppeAngaben->setObjectName(QStringLiteral("GruppeAngaben"));
    GruppeAngaben->setGeometry(8, 66, 550, 175);
    QWidget* g = GruppeAngaben;
    Label1 = new QLabel(g);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 18, 240, 16);
    EditName = new QLineEdit(g);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setGeometry(12, 36, 240, 21);
    // What the 30-character field can store, and no ';', which would split a field of the entry file.
    Cp1252Validator::anwenden(EditName, 30, true);
    Label1->setBuddy(EditName);
    Label2 = new QLabel(g);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 64, 240, 16);
    ComboGruppe = new QComboBox(g);
    ComboGruppe->setObjectName(QStringLiteral("ComboGruppe"));
    ComboGruppe->setGeometry(12, 82, 260, 21);
    ComboGruppe->setEditable(false);
    // The rows carry the group numbers 1 to 3 as data, which is what saving reads. They must exist
    // before setzeTexte, which only relabels them.
    for (int i = 1; i <= 3; ++i)
        ComboGruppe->addItem(QString(), i);
    Label2->setBuddy(ComboGruppe);
    AbschnittLabel = new QLabel(g);
    AbschnittLabel->setObjectName(QStringLiteral("AbschnittLabel"));
    AbschnittLabel->setGeometry(12, 110, 260, 32);
    AbschnittLabel->setAlignment(Qt::AlignCenter);
    SchalterLoeschen = new QPushButton(g);
    SchalterLoeschen->setObjectName(QStringLiteral("SchalterLoeschen"));
    SchalterLoeschen->setGeometry(12, 144, 97, 25);
    // Keeps Enter in the name field from pressing this button; the other two buttons are set the
    // same way.
    SchalterLoeschen->setAutoDefault(false);
    Label3 = new QLabel(g);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(290, 18, 250, 16);
    Einsaetze = new TTabListBox(g);
    Einsaetze->setObjectName(QStringLiteral("Einsaetze"));
    Einsaetze->setGeometry(290, 36, 250, 133);
    // Each click toggles one row without a modifier key, and the selected rows are the official's
    // sections.
    Einsaetze->setSelectionMode(QAbstractItemView::MultiSelection);
    Label3->setBuddy(Einsaetze);
    // Hidden until an entry is chosen; SetzeKampfrichterAngaben shows it.
    GruppeAngaben->hide();

    GruppeOK = new QGroupBox(this);
    GruppeOK->setObjectName(QStringLiteral("GruppeOK"));
    GruppeOK->setGeometry(8, 244, 550, 45);
    SchalterOK = new QPushButton(GruppeOK);
    SchalterOK->setObjectName(QStringLiteral("SchalterOK"));
    SchalterOK->setGeometry(150, 10, 97, 29);
    SchalterOK->setIcon(knopfSymbol(KnopfClose));
    SchalterOK->setAutoDefault(false);
    HelpBtn = new QPushButton(GruppeOK);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setGeometry(303, 10, 97, 29);
    HelpBtn->setIcon(knopfSymbol(KnopfHelp));
    HelpBtn->setAutoDefault(false);

    // The texts shown until a language is chosen.
    setzeTexte();

    // Connected last, so that filling the widgets above does not count as an edit. The activated
    // signal comes only from a choice by the user, so setting the index in code does not lead back
    // into ComboKampfrichterChange.
    connect(ComboKampfrichter, &QComboBox::activated, this, &TKampfrichterDlg::ComboKampfrichterChange);
    connect(EditName, &QLineEdit::textChanged, this, &TKampfrichterDlg::AngabenChanged);
    connect(ComboGruppe, &QComboBox::currentIndexChanged, this, &TKampfrichterDlg::AngabenChanged);
    connect(Einsaetze, &QListWidget::itemSelectionChanged, this, &TKampfrichterDlg::AngabenChanged);
    connect(SchalterLoeschen, &QPushButton::clicked, this, &TKampfrichterDlg::SchalterLoeschenClick);
    connect(SchalterOK, &QPushButton::clicked, this, &QWidget::close);
    connect(HelpBtn, &QPushButton::clicked, this, &TKampfrichterDlg::HelpBtnClick);
}

// Scaling and fixing the size happen on the first call only. Texts and the list of officials are
// renewed on every call, which also leaves the combo box without a selection.
void TKampfrichterDlg::Scalieren() {
    if (!m_skaliert) {
        m_skaliert = true;
        skaliereFormular(this);
        setFixedSize(size());
    }
    SetzeSprache();
    mitFehlermeldung([this] { SetzeComboKampfrichter(); });
}

void TKampfrichterDlg::SetzeSprache() {
    // Any other value than the three languages keeps what is shown.
    const char s = G().Sprache;
    if (s == 'D' || s == 'E' || s == 'F')
        setzeTexte();
}

void TKampfrichterDlg::setzeTexte() {
    const QString titel = tr3(" Kampfrichter ", " Officials ", " Arbitres ", " Kampfrichter ");
    setWindowTitle(titel);
    GruppeKampfrichter->setTitle(titel);
    GruppeAngaben->setTitle(tr3(" Angaben ", " Information ", " Identité ", " Angaben "));
    Label1->setText(tr3("Name", "Name", "nom", "Name"));
    Label2->setText(tr3("Lizenz", "Licence", "licence", "Lizenz"));
    Label3->setText(tr3("mögliche Einsätze", "Possible applications", "Possibilté de remplacement",
                        "mögliche Einsätze"));
    // Zeros until ZeigeZahlEinsaetze puts in the real numbers, at the next loaded record or
    // change.
    AbschnittLabel->setText(tr3("0 von 0 Abschnitt(en) ausgewählt", "0 of 0 section(s) selected",
                                "0 sur 0 section(s) choisi(s)", "0 von 0 Abschnitt(en) ausgewählt"));
    SchalterLoeschen->setText(tr3("Löschen", "Delete", "Effacer", "Löschen"));
    MemoHinweis->setText(tr3("Zum Speichern\neinen neuen Kampfrichter wählen\noder Ende drücken !",
                             "To safe the official,\nplease press the choose key\nor end key!",
                             "Pour valider,\nveuillez indiquer un nouvel officiel\nou appuyer sur fin !",
                             "Zum Speichern\neinen neuen Kampfrichter wählen\noder Ende drücken !"));
    SchalterOK->setText(tr3("Ende", "End", "Fin", "Ende"));
    HelpBtn->setText(tr3("Hilfe", "Help", "Appui", "Hilfe"));
    {
        const QSignalBlocker block(ComboGruppe);
        ComboGruppe->setItemText(0, tr3("Gruppe 1 (Wettkampfrichter)", "group 1 (Judge)", "groupe 1 (Juge)",
                                        "Gruppe 1 (Wettkampfrichter)"));
        ComboGruppe->setItemText(1, tr3("Gruppe 2 (Auswerter, Protokollführer)", "group 2 (Plotter, Record Keeper)",
                                        "groupe 2 (Plot de départ, Responsable du protocole)",
                                        "Gruppe 2 (Auswerter, Protokollführer)"));
        ComboGruppe->setItemText(2, tr3("Gruppe 3 (Schiedsrichter)", "group 3 (Arbitrator)",
                                        "groupe 3 (Juge arbitre)", "Gruppe 3 (Schiedsrichter)"));
    }
    // The message texts are fetched along with the labels, so questions and errors appear in the
    // same language as the dialog.
    TextSpeichern = KariSpeicherFrage();
    TextKeinAbschnitt = KariFehlerText(KariFehler::KeinAbschnitt);
    TextFalscherName = KariFehlerText(KariFehler::FalscherName);
    TextLoeschen = KariLoeschFrage();
}

// Rebuilds the list and leaves nothing selected; a caller that wants an entry shown calls
// waehleSatz afterwards. The placeholder goes in before the records are read, so it is there even
// if reading throws.
void TKampfrichterDlg::SetzeComboKampfrichter() {
    const QSignalBlocker block(ComboKampfrichter);
    ComboKampfrichter->clear();
    ComboKampfrichter->addItem(KariPlatzhalter(), qint32(0));
    QList<KariEintrag> liste = LeseKampfrichterListe();
    // Sorted by name as a person reads it; equal names keep their file order. Each entry
    // carries its record number, so officials of the same name stay apart.
    // The collation is the program's own, the same whatever the machine's locale.
    std::stable_sort(liste.begin(), liste.end(), [](const KariEintrag& a, const KariEintrag& b) {
        return VergleicheText(a.Name, b.Name) < 0;
    });
    for (const KariEintrag& e : liste)
        ComboKampfrichter->addItem(ausCp1252(e.Name), e.Satz);
    // Adding the first item to an empty combo box makes it current by itself; this undoes that.
    ComboKampfrichter->setCurrentIndex(-1);
}

// A negative number clears the selection, and so does a record number that is not in the list,
// because findData then returns -1. ComboKampfrichterChange relies on this to notice a record that
// has gone.
void TKampfrichterDlg::waehleSatz(qint32 satz) {
    const QSignalBlocker block(ComboKampfrichter);
    ComboKampfrichter->setCurrentIndex(satz < 0 ? -1 : ComboKampfrichter->findData(satz));
}

void TKampfrichterDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Refilling the list then would lose the selected sections and the mark for
    // unsaved edits.
    if (!e->spontaneous())
        FormActivate();
}

void TKampfrichterDlg::FormActivate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Einsaetze->setzeTabStop(KariTabStop(G().ScalierZaehler, G().ScalierNenner));
    {
        // Clearing the list could otherwise report a changed selection and run AngabenChanged.
        const QSignalBlocker block(Einsaetze);
        Einsaetze->clear();
        mitFehlermeldung([this] {
            // The order of the rows matters: row 0 is section 1, and both loading and saving a
            // record count on that.
            for (const Abschnitt& a : AbschnittListe())
                Einsaetze->addItem(AbschnittZeile(a));
        });
    }
    MemoHinweis->setGeometry(PanelHinweis->rect().adjusted(4, 4, -4, -4));
    Geaendert = false;
    QApplication::restoreOverrideCursor();
}

void TKampfrichterDlg::ComboKampfrichterChange(int index) {
    if (index < 0)
        return;
    // Remembered as a record number before anything else, because saving and rereading can move
    // the entry to another row.
    const qint32 gewaehlt = ComboKampfrichter->itemData(index).toInt();
    // When saving fails, the combo box goes back to the entry being edited and the fields keep
    // their contents, so the user can correct them.
    if (Geaendert && !AngabenSpeichern()) {
        waehleSatz(m_vorherSatz);
        return;
    }
    // Read again so that an official just saved appears under the new name and in the right place.
    if (!mitFehlermeldung([this] { SetzeComboKampfrichter(); }))
        return;
    waehleSatz(gewaehlt);
    // The chosen record is no longer in the list: fall back to the entry for a new official.
    if (ComboKampfrichter->currentIndex() < 0)
        waehleSatz(0);
    m_vorherSatz = ComboKampfrichter->currentData().toInt();
    SetzeKampfrichterAngaben();
    zeigeHinweisPanel();
    EditName->setFocus(Qt::OtherFocusReason);
}

void TKampfrichterDlg::zeigeHinweisPanel() {
    PanelHinweis->show();
    const QSize text = MemoHinweis->sizeHint();
    const QSize platz = PanelHinweis->size();
    // The label is centred at its natural size but never larger than the panel. A text of 181 x 39
    // in a panel of 269 x 57 goes to (44, 9).
    const int b = std::min(text.width(), platz.width());
    const int h = std::min(text.height(), platz.height());
    MemoHinweis->setGeometry((platz.width() - b) / 2, (platz.height() - h) / 2, b, h);
}

// Loads the chosen record into the fields. Without a selection, with record number 0 or when
// reading fails, it sets up a new official instead: the default name, group 1, no sections and no
// deleting.
void TKampfrichterDlg::SetzeKampfrichterAngaben() {
    GruppeAngaben->show();
    Einsaetze->clearSelection();
    const qint32 satz = ComboKampfrichter->currentIndex() < 0 ? 0 : ComboKampfrichter->currentData().toInt();
    bool gelesen = false;
    if (satz > 0) {
        gelesen = mitFehlermeldung([this, satz] { AktuellerSatz = LeseKampfrichter(satz); });
    }
    if (gelesen) {
        Satznummer = satz;
        EditName->setText(ausCp1252(AktuellerSatz.Name()));
        const int gruppe = AktuellerSatz.Gruppe();
        // A group outside 1 to 3 leaves the combo box empty instead of showing a wrong one.
        ComboGruppe->setCurrentIndex(gruppe >= 1 && gruppe <= 3 ? gruppe - 1 : -1);
        // Sections count from 1 and rows from 0, so section 3 selects row 2. The loop ends at
        // section 255 or at the last row, whichever comes first.
        for (int i = 1; i <= 255 && i - 1 < Einsaetze->count(); ++i)
            if (AktuellerSatz.Einsatz(i))
                Einsaetze->item(i - 1)->setSelected(true);
        SchalterLoeschen->setEnabled(true);
    } else {
        Satznummer = 0;
        AktuellerSatz = {};
        EditName->setText(NeuerKariName());
        ComboGruppe->setCurrentIndex(0);
        SchalterLoeschen->setEnabled(false);
    }
    ZeigeZahlEinsaetze();
    // Has to come last: setting the fields above fires the same signals as typing and so sets
    // Geaendert.
    Geaendert = false;
}

void TKampfrichterDlg::AngabenChanged() {
    ZeigeZahlEinsaetze();
    Geaendert = true;
}

void TKampfrichterDlg::ZeigeZahlEinsaetze() {
    AbschnittLabel->setText(AuswahlText(int(Einsaetze->selectedItems().size()), Einsaetze->count()));
}

// Returns true when the caller may go on, either because the record was saved or because the edits
// were dropped, and false when the dialog has to stay on this record. Any answer but Yes drops the
// edits, closing the question included.
bool TKampfrichterDlg::AngabenSpeichern() {
    if (ZeigeHinweis(TextSpeichern, 2, 1, KnopfYes, KnopfNo, 0, 'C') != ErgebnisYes) {
        Geaendert = false; // the edits are dropped
        return true;
    }
    QList<bool> zeilen;
    // One flag per row, unselected ones too, so that the position in the list tells the section.
    for (int i = 0; i < Einsaetze->count(); ++i)
        zeilen << Einsaetze->item(i)->isSelected();
    // With no group selected the data is invalid and reads as 0, which is raised to group 1.
    const quint8 gruppe = quint8(std::max(1, ComboGruppe->currentData().toInt()));
    AktuellerSatz = BaueKampfrichter(nachCp1252(EditName->text()), gruppe, zeilen);
    // A working copy: Satznummer takes the number over only after saving has succeeded.
    qint32 satz = Satznummer;
    KariFehler fehler = KariFehler::Keiner;
    // Two kinds of failure: mitFehlermeldung returning false ends here, while a returned
    // KariFehler gets its own message below. Both leave Geaendert set, so the next attempt to
    // leave asks again.
    if (!mitFehlermeldung([&] { fehler = SpeichereKampfrichter(satz, AktuellerSatz); }))
        return false;
    if (fehler != KariFehler::Keiner) {
        ZeigeHinweis(fehler == KariFehler::KeinAbschnitt ? TextKeinAbschnitt : TextFalscherName, 1, 1, KnopfOK, 0, 0,
                     'E');
        return false;
    }
    Satznummer = satz;
    Geaendert = false;
    return true;
}

void TKampfrichterDlg::SchalterLoeschenClick() {
    // No is the default, so that an Enter too many keeps the official.
    if (Satznummer > 0 && ZeigeHinweis(TextLoeschen, 2, 2, KnopfYes, KnopfNo, 0, 'C') == ErgebnisYes)
        mitFehlermeldung([this] { LoescheKampfrichter(Satznummer); });
    // Done whatever the answer was: the list is read again and the dialog returns to the entry for
    // a new official, with Geaendert cleared.
    mitFehlermeldung([this] { SetzeComboKampfrichter(); });
    waehleSatz(0);
    m_vorherSatz = 0;
    SetzeKampfrichterAngaben();
    ComboKampfrichter->setFocus(Qt::OtherFocusReason);
}

// Returns false when the dialog has to stay open. After true Geaendert is clear, so calling it
// again asks nothing.
bool TKampfrichterDlg::FormClose() {
    if (Geaendert && !AngabenSpeichern()) {
        waehleSatz(m_vorherSatz);
        return false;
    }
    return true;
}

void TKampfrichterDlg::closeEvent(QCloseEvent* e) {
    if (!FormClose()) {
        e->ignore();
        return;
    }
    // For a visible dialog the base class calls reject, which runs FormClose a second time; by
    // then nothing is unsaved and no second question appears.
    QDialog::closeEvent(e);
}

void TKampfrichterDlg::reject() {
    // Escape and "Ende" leave the same way as closing the window.
    if (!FormClose())
        return;
    QDialog::reject();
}

void TKampfrichterDlg::HelpBtnClick() { ZeigeHilfe(QStringLiteral("Kampfrichter")); }

} // namespace zr
