// Construction, designed layout, texts and scaling of the entry dialog.
#include "ui/entries/MeldeDialog.h"
#include "ui/main/Schrift.h"

#include "core/entries/Zeit.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "ui/entries/MaskEdit.h"
#include "ui/main/Cp1252Validator.h"
#include "ui/main/Symbole.h"
#include "ui/main/Skalierung.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>

namespace zr {
namespace {
// Builds the entry dialog's controls once at fixed design coordinates and supplies their texts and
// scaling. The constructor runs baueFormular before baueZeilen, because the rows live in the
// scroll box and the tab order names controls made there; verbinde needs all of them to exist. The
// fields of both modes are created side by side, some on the same spot, and visibility decides
// which set is seen. Captions stay empty until SetzeSprache runs, either directly or at the end of
// Scalieren.
constexpr int ZeilenAbstand = 58;
constexpr int ErsteZeileOben = 10;
// Rows count from 1 in unscaled design pixels: row 1 starts at 10, row 2 at 68, row 20 at 10 + 58
// * 19 = 1112.
int zeilenOben(int k) { return ErsteZeileOben + ZeilenAbstand * (k - 1); }
// Pads with a zero, so row 3 gives "03" and its controls are named ComboWk03, MaskEdit03 and
// Memo03.
QString zweistellig(int k) { return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')); }

QPushButton* neuerSchalter(QWidget* parent, const char* name, const QRect& r, const QIcon& bild) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setIcon(bild);
    // Enter is the event rows' key; a button answers it only while it has the focus (keyPressEvent).
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The list takes no typed text, so it holds either one of its items or, at index -1, nothing.
// datenVollstaendig relies on this when it tests the index alone.
QComboBox* neueListe(QWidget* parent, const char* name, const QRect& r) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(r);
    c->setEditable(false);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// ohneRaute is set for Vorname and Namenzusatz, the two fields that share one stored text;
// Familienname and WkPass leave it off.
QLineEdit* neuesFeld(QWidget* parent, const char* name, const QRect& r, int laenge, bool ohneRaute = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(r);
    // Only what a record field can store, and no ';', which would split a field of the entry file.
    // First name and affix are stored as one text joined by '#' and split at the last '#' when
    // read back: a '#' typed into either would move letters between them.
    Cp1252Validator::anwenden(e, laenge, true, ohneRaute ? QStringLiteral("#") : QString());
    return e;
}
} // namespace

TMeldeDialog::TMeldeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MeldeDialog"));
    baueFormular();
    baueZeilen();
    verbinde();
    // Only the name list with its label and the help and close buttons stay visible. FormActivate
    // does the same again when the dialog is first shown.
    LeereBildschirm();
}

// The controls belong to their Qt parents, so none is deleted here.
TMeldeDialog::~TMeldeDialog() = default;

// The caller chooses only the horizontal alignment; vertical centring is added for every label.
QLabel* TMeldeDialog::neuesLabel(QWidget* parent, const char* name, const QRect& r, Qt::Alignment a) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setAlignment(a | Qt::AlignVCenter);
    return l;
}

// Creates the person fields and the relay fields alike, because Einzelmodus is set by the caller
// only after construction.
void TMeldeDialog::baueFormular() {
    setModal(true);
    setWindowTitle(tr3("Meldungen", "Entries", "Inscriptions", "Meldungen"));
    setFont(arial(8));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFixedSize(622, 407);

    GruppeAktiver = new QGroupBox(this);
    GruppeAktiver->setObjectName(QStringLiteral("GruppeAktiver"));
    GruppeAktiver->setGeometry(0, 0, 622, 407);
    GruppeAktiver->setFlat(true);
    // The controls hang on the group box, whose corner lies on the dialog's corner, so their
    // coordinates are also dialog coordinates.
    QWidget* g = GruppeAktiver;

    LabelNamenwahl = neuesLabel(g, "LabelNamenwahl", QRect(10, 12, 188, 21), Qt::AlignRight);
    ComboAktiver = neueListe(g, "ComboAktiver", QRect(205, 12, 185, 21));
    ComboAktiver->setMaxVisibleItems(20);

    Bevel1 = new QFrame(g);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(16, 40, 569, 87);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Familientext = neuesLabel(g, "Familientext", QRect(39, 44, 180, 14));
    Familienname = neuesFeld(g, "Familienname", QRect(39, 58, 185, 21), 25);
    VornameText = neuesLabel(g, "VornameText", QRect(235, 44, 170, 14));
    Vorname = neuesFeld(g, "Vorname", QRect(235, 58, 172, 21), 25, true);
    NamenzusatzText = neuesLabel(g, "NamenzusatzText", QRect(419, 44, 150, 14));
    Namenzusatz = neuesFeld(g, "Namenzusatz", QRect(419, 58, 150, 21), 10, true);

    JahrgangText = neuesLabel(g, "JahrgangText", QRect(39, 84, 150, 14));
    Jahrgang = new TMaskEdit(g);
    Jahrgang->setObjectName(QStringLiteral("Jahrgang"));
    Jahrgang->setGeometry(39, 98, 49, 21);
    // In the designed notation "9" is an optional digit, so the mask itself is content with fewer
    // than four digits. The check for a full year is made in jahrgangGueltig.
    Jahrgang->setzeMaske(QStringLiteral("9999;1; "), QString());
    GeschlechtText = neuesLabel(g, "GeschlechtText", QRect(235, 84, 150, 14));
    Geschlecht = neueListe(g, "Geschlecht", QRect(235, 98, 138, 21));
    WkPassText = neuesLabel(g, "WkPassText", QRect(419, 84, 150, 14));
    WkPass = neuesFeld(g, "WkPass", QRect(419, 98, 150, 21), 25);

    // The relay fields reuse the place of the name fields: StaffelNummer sits at (39, 58) like
    // Familienname, Altersklasse at (235, 58) like Vorname. zeigePersonenfelder must therefore
    // show only one of the two groups.
    StaffelNummerText = neuesLabel(g, "StaffelNummerText", QRect(40, 42, 150, 14));
    StaffelNummer = new QSpinBox(g);
    StaffelNummer->setObjectName(QStringLiteral("StaffelNummer"));
    StaffelNummer->setGeometry(39, 58, 42, 21);
    StaffelNummer->setRange(1, 99); // at most two digits
    StaffelNummer->setValue(1);
    AltersklasseText = neuesLabel(g, "AltersklasseText", QRect(236, 42, 150, 14));
    Altersklasse = neueListe(g, "Altersklasse", QRect(235, 58, 138, 21));

    // Two lines high, so that the French "No de compétition" fits above the event numbers.
    LabelWk = neuesLabel(g, "LabelWk", QRect(16, 122, 76, 29), Qt::AlignRight);
    // Replaces the vertical centring from neuesLabel. A caption of one line then sits at the
    // bottom of the label, directly above the rows that begin at 152.
    LabelWk->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    LabelWk->setWordWrap(true);
    LabelMeldezeit = neuesLabel(g, "LabelMeldezeit", QRect(112, 137, 150, 14));

    ScrollBox1 = new QScrollArea(g);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(15, 152, 474, 233);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The content keeps the size given in baueZeilen, and that height determines how far the box
    // scrolls.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);

    Hinweis = new QFrame(g);
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    Hinweis->setGeometry(492, 152, 97, 89);
    Hinweis->setFrameShape(QFrame::Panel);
    Hinweis->setFrameShadow(QFrame::Raised);
    // A child widget does not fill its own background by default; without this the red Window
    // colour would not show.
    Hinweis->setAutoFillBackground(true);
    QPalette rot = Hinweis->palette();
    rot.setColor(QPalette::Window, Qt::red);
    // One palette serves two widgets: the frame paints with Window and WindowText, the text field
    // inside it with Base and Text.
    rot.setColor(QPalette::Base, Qt::red);
    rot.setColor(QPalette::Text, Qt::yellow);
    rot.setColor(QPalette::WindowText, Qt::yellow);
    Hinweis->setPalette(rot);
    Hinweis1 = new QPlainTextEdit(Hinweis);
    Hinweis1->setObjectName(QStringLiteral("Hinweis1"));
    Hinweis1->setGeometry(3, 3, 91, 83);
    Hinweis1->setReadOnly(true);
    Hinweis1->setFrameShape(QFrame::NoFrame);
    Hinweis1->setFocusPolicy(Qt::NoFocus);
    Hinweis1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Hinweis1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Hinweis1->setPalette(rot);

    SchalterOK = neuerSchalter(g, "SchalterOK", QRect(500, 250, 81, 33), knopfSymbol(KnopfOK));
    SchalterLoeschen = neuerSchalter(g, "SchalterLoeschen", QRect(500, 284, 81, 33), g->style()->standardIcon(QStyle::SP_TrashIcon));
    SchalterHilfe = neuerSchalter(g, "SchalterHilfe", QRect(500, 318, 81, 33), knopfSymbol(KnopfHelp));
    SchalterEnde = neuerSchalter(g, "SchalterEnde", QRect(500, 352, 81, 33), knopfSymbol(KnopfClose));
}

// Creates every row up front. Names, captions and handlers count rows from 1, while m_zeilen is
// indexed from 0, hence the k - 1.
void TMeldeDialog::baueZeilen() {
    ScrollInhalt = new QWidget;
    ScrollInhalt->setObjectName(QStringLiteral("ScrollInhalt"));
    // The width left beside the scroll bar, which is always shown. With a frame of 1 and a bar of
    // 17 it is 474 - 2 - 17 = 455, enough for the separator lines, which end at 8 + 441 = 449.
    const int breite = 474 - 2 * ScrollBox1->frameWidth() - ScrollBox1->verticalScrollBar()->sizeHint().width();
    // The height is the top of an imagined row 21: 10 + 58 * 20 = 1170, just below the last
    // separator at 1162.
    ScrollInhalt->setGeometry(0, 0, breite, zeilenOben(AnzahlMeldungen + 1));

    auto linie = [this](const QString& name, int y) {
        auto* b = new QFrame(ScrollInhalt);
        b->setObjectName(name);
        b->setGeometry(8, y, 441, 2);
        b->setFrameShape(QFrame::HLine);
        b->setFrameShadow(QFrame::Sunken);
        return b;
    };
    Bevel00 = linie(QStringLiteral("Bevel00"), 2);
    Bevel00->hide();

    for (int k = 1; k <= AnzahlMeldungen; ++k) {
        Zeile& z = m_zeilen[size_t(k - 1)];
        const int y = zeilenOben(k);
        const QString nn = zweistellig(k);
        z.label = new QLabel(QStringLiteral("%1.").arg(k), ScrollInhalt);
        z.label->setObjectName(QStringLiteral("Label") + nn);
        z.label->setGeometry(4, y, 21, 21);
        z.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        z.wahl = new QComboBox(ScrollInhalt);
        z.wahl->setObjectName(QStringLiteral("ComboWk") + nn);
        z.wahl->setGeometry(32, y, 49, 21);
        z.wahl->setMaxVisibleItems(16);

        z.zeit = new TMaskEdit(ScrollInhalt);
        z.zeit->setObjectName(QStringLiteral("MaskEdit") + nn);
        z.zeit->setGeometry(88, y, 65, 21);
        // No mask is set here, and eingabeAbgelehnt examines only time fields that have one.
        z.zeit->setText(QString::fromLatin1(Nullzeit()));

        z.memo = new QPlainTextEdit(ScrollInhalt);
        z.memo->setObjectName(QStringLiteral("Memo") + nn);
        // The memo begins a little above its row and ends before the separator: in row 1 it covers
        // 6 to 54, the line lies at 60, and the memo of row 2 begins at 64. A change to one of
        // these numbers or to ZeilenAbstand has to keep that order.
        z.memo->setGeometry(160, y - 4, 281, 48);
        z.memo->setReadOnly(true);
        z.memo->setFrameShape(QFrame::NoFrame);
        z.memo->setFocusPolicy(Qt::NoFocus);
        z.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        z.memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Without wrapping, a long line cannot push the following ones out of the small box, and
        // the tab columns stay aligned.
        z.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        z.memo->setTabStopDistance(40);
        // The colour of the box behind it.
        QPalette pm = z.memo->palette();
        pm.setColor(QPalette::Base, Qt::transparent);
        z.memo->setPalette(pm);
        // The text is drawn on the viewport, a widget of its own, so its background filling is
        // switched off in addition to the transparent base colour.
        z.memo->viewport()->setAutoFillBackground(false);

        z.bevel = linie(QStringLiteral("Bevel") + nn, y + 50);
    }
    // The scroll area takes ownership of the content, which was created without a parent. This
    // must come before the tab order is set, since Qt links only widgets of the same window.
    ScrollBox1->setWidget(ScrollInhalt);

    // Tab order: name list, person fields, event rows (choice, time), buttons.
    QList<QWidget*> folge{ComboAktiver, Familienname, Vorname, Namenzusatz, Jahrgang, StaffelNummer,
                          Altersklasse, Geschlecht, WkPass};
    for (const Zeile& z : m_zeilen) {
        folge << z.wahl << z.zeit;
    }
    folge << SchalterOK << SchalterLoeschen << SchalterHilfe << SchalterEnde;
    // Each call puts one widget directly behind its predecessor, so the pairs have to run from
    // front to back. Tab passes over hidden widgets, which lets one chain serve both modes.
    for (qsizetype i = 1; i < folge.size(); ++i)
        QWidget::setTabOrder(folge[i - 1], folge[i]);
}

// The geometry is scaled on the first call only, as a second pass would scale positions that are
// already scaled. Later calls just renew the texts.
void TMeldeDialog::Scalieren() {
    if (!m_skaliert) {
        m_skaliert = true;
        // The constructor fixed the size, which sets minimum and maximum alike; both limits have
        // to be lifted before the dialog can take its new size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The scroll box's content is scaled with it; the row pitch follows from the rows' positions.
        skaliereFormular(this);
        // Fixes the size again, now at the scaled value.
        setFixedSize(size());
    }
    SetzeSprache();
}

// Read from the clock on each call; it is the upper limit in jahrgangGueltig and the year named in
// TextJahrgang.
int TMeldeDialog::aktuellesJahr() const { return QDate::currentDate().year(); }

// Sets texts only, so it may be called repeatedly. tr3 gets German, English, French and a fourth
// text, which here repeats the German. The title is not renewed here; FormActivate sets it to suit
// the mode.
void TMeldeDialog::SetzeSprache() {
    Familientext->setText(tr3("Familienname", "Surname", "nom de famille", "Familienname"));
    VornameText->setText(tr3("Vorname", "First Name", "prénom", "Vorname"));
    NamenzusatzText->setText(tr3("Namenzusatz", "Name prefix", "supplément au nom", "Namenzusatz"));
    JahrgangText->setText(tr3("Jahrgang", "Year", "l'année", "Jahrgang"));
    GeschlechtText->setText(tr3("Geschlecht", "Sex", "sexe", "Geschlecht"));
    WkPassText->setText(tr3("ID", "ID", "ID", "ID"));
    StaffelNummerText->setText(tr3("Staffel-Nummer", "Relay No", "Équipe-No", "Staffel-Nummer"));
    AltersklasseText->setText(tr3("Altersklasse", "Age cathegory", "classe de l'âge", "Altersklasse"));
    LabelWk->setText(tr3("Wk-Nr.", "Event-No", "No de compétition", "Wk-Nr."));
    LabelMeldezeit->setText(tr3("Meldezeit", "Enter Time", "temps d'annonce", "Meldezeit"));
    LabelNamenwahl->setText(
        tr3("Bitte wählen Sie einen Namen:", "Please select a name:", "Choisissez un nom s.v.p.:",
            "Bitte wählen Sie einen Namen:"));
    SchalterOK->setText(tr3("OK", "OK", "OK", "OK"));
    SchalterLoeschen->setText(tr3("Löschen", "Delete", "Effacer", "Löschen"));
    SchalterHilfe->setText(tr3("Hilfe", "Help", "Appui", "Hilfe"));
    SchalterEnde->setText(tr3("Ende", "End", "Fin", "Ende"));

    const char s = G().Sprache;
    if (s != 'D' && s != 'E' && s != 'F')
        return; // the message texts keep what they had
    const QString jahr = QString::number(aktuellesJahr());
    // The year is inserted after the language has been chosen, so each version needs its own %1.
    // In 2024 the English text ends with "between 1900 and 2024."
    TextJahrgang = tr3("Der Jahrgang muss zwischen 1900 und %1 liegen.", "The year must be between 1900 and %1.",
                       "La génération annuelle doit être entre 1900 et %1.")
                       .arg(jahr);
    TextLoeschen = tr3("Soll dieser Name mit allen Meldungen gelöscht werden ?",
                       "Do you want to delete this name with all applications ?",
                       "Le nom doit être annulé aves toutes les annonces ?");
    // The zr:: is needed: inside the class the plain name means the QString member, which hides
    // the function of the same name.
    TextGeaendert = zr::TextGeaendert();
    TextGleicherName = zr::TextGleicherName();
    TextFehlerhafteMeldung = zr::TextFehlerhafteMeldung();
    // The leading line break moves the text one line down in the hint box.
    Hinweis1->setPlainText(QStringLiteral("\n") + TextDoppelteMeldung());
}

} // namespace zr
