/*
 * Edits the record of the entering club: it fills the form from defaults and the stored club,
 * enables OK only while the input can be saved, and writes the record once OK has passed the last
 * checks. Each showing refills the form through FormActivate, and later edits reach
 * SetzeSchalterOK, which judges the same angaben() that is saved. VerbandChange ties the ID field
 * to the chosen association. Phone, fax and mail are checked when the focus leaves them, by way of
 * eventFilter and nachVerlassen, and again on OK. The language and the stored association code
 * come from the shared G().
 */
#include "ui/club/TmeldenderVerein.h"
#include "ui/main/Schrift.h"

#include "core/club/Verband.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "ui/club/TSchwimmverband.h"
#include "ui/main/Cp1252Validator.h"
#include "ui/main/Symbole.h"
#include "ui/main/Fehlermeldung.h"
#include "ui/main/Skalierung.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

namespace zr {
namespace {

// Positions before scaling. Labels end at 8 + 128 = 136, four short of the fields; fields end at
// 140 + 221 = 361, level with SchalterVerband (211 + 150) and GruppeOK (8 + 353), which leaves a
// margin of 8 in the width of 369.
constexpr int LabelLinks = 8;
constexpr int LabelBreite = 128;
constexpr int FeldLinks = 140;
constexpr int FeldBreite = 221;
constexpr int FeldHoehe = 21;

// An index past the end clears the selection: with 10 entries, 9 is selected and 12 becomes -1.
// Selecting in code does not emit activated, so the ID field follows only when VerbandChange is
// called afterwards.
void setzeAuswahl(QComboBox* c, int index) {
    c->setCurrentIndex(index < c->count() ? index : -1);
}

} // namespace

// Only builds the widgets. The club is read at each showing, so one dialog object can be shown
// repeatedly with current data.
TmeldenderVerein::TmeldenderVerein(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("meldenderVerein"));
    baueFormular();
}

TmeldenderVerein::~TmeldenderVerein() = default;

// These are suggestions only: the Land box is editable, so a country that is not listed can be
// typed.
QStringList TmeldenderVerein::LandListe() {
    static const char* const laender[] = {
        "???", "Albania", "Andorra", "Armenia", "Austria", "Azerbaijan", "Belarus", "Belgium", "Bosnia",
        "Bulgaria", "Canada", "Croatia", "Czech Republic", "Denmark", "Estonia", "Finland", "France", "Georgia",
        "Germany", "Gibraltar", "Great-Britain", "Greece", "Hungary", "Iceland", "Ireland", "Italie", "Kazakhstan",
        "Latvia", "Liechtenstein", "Lithuania", "Luxembourg", "Macedonia", "Malta", "Moldova", "Monaco",
        "Netherlands", "Norway", "Poland", "Portugal", "Romania", "Russia", "San Marino", "Serbia-Montenegro",
        "Slovakia", "Slovenia", "Spain", "Sweden", "Switzerland", "Tajikistan", "Turkey", "Turkmenistan",
        "Ukraine", "USA", "Uzbekistan", "Yugoslavia"};
    QStringList l;
    for (const char* s : laender)
        l << QString::fromLatin1(s);
    return l;
}

// Takes the same top position as the matching neuesFeld call, which keeps label and field on one
// line. The dialog is the parent and deletes the label.
QLabel* TmeldenderVerein::neuesLabel(const char* name, int oben, bool rot) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(LabelLinks, oben, LabelBreite, FeldHoehe);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Red marks the fields that must be filled.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, rot ? QColor(Qt::red) : QColor(Qt::black));
    l->setPalette(p);
    return l;
}

QLineEdit* TmeldenderVerein::neuesFeld(const char* name, int oben) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(FeldLinks, oben, FeldBreite, FeldHoehe);
    // What a record field can store, and no ';', which would split a field of the entry file.
    Cp1252Validator::anwenden(e, 40, true);
    return e;
}

// Lays the form out in unscaled positions; Scalieren enlarges it later. The signals are connected
// last, so filling the lists and texts here cannot start SetzeSchalterOK, which reads fields of
// the whole form.
void TmeldenderVerein::baueFormular() {
    setModal(true);
    setWindowTitle(QStringLiteral("meldender Verein"));
    setFont(arial(8));
    resize(369, 393);

    LabelVerein = neuesLabel("LabelVerein", 12);
    Vereinsname = neuesFeld("Vereinsname", 12);

    LabelVerband = neuesLabel("LabelVerband", 40);
    Verband = new QComboBox(this);
    Verband->setObjectName(QStringLiteral("Verband"));
    Verband->setGeometry(FeldLinks, 40, FeldBreite, FeldHoehe);
    // A new association gets in only through SetzeFINAKuerzel, not by typing into the box.
    Verband->setEditable(false);
    Verband->setMaxVisibleItems(20);

    Label1 = neuesLabel("Label1", 68);
    Label1->setText(QStringLiteral(" ID"));
    EditID = new QLineEdit(this);
    EditID->setObjectName(QStringLiteral("EditID"));
    EditID->setGeometry(FeldLinks, 68, 49, FeldHoehe);
    EditID->setMaxLength(4);
    // Four digits; "?" only so that the "????" shown before an ID is typed can be edited.
    EditID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9?]{0,4}")), EditID));
    SchalterVerband = new QPushButton(this);
    SchalterVerband->setObjectName(QStringLiteral("SchalterVerband"));
    SchalterVerband->setGeometry(211, 66, 150, 25);
    SchalterVerband->setAutoDefault(false);

    LabelPartner = neuesLabel("LabelPartner", 100);
    Partner = neuesFeld("Partner", 100);
    LabelStrasse = neuesLabel("LabelStrasse", 128);
    Strasse = neuesFeld("Strasse", 128);
    LabelPLZ = neuesLabel("LabelPLZ", 156);
    PLZ = neuesFeld("PLZ", 156);
    LabelWohnort = neuesLabel("LabelWohnort", 184);
    Ort = neuesFeld("Ort", 184);

    LabelLand = neuesLabel("LabelLand", 212);
    Land = new QComboBox(this);
    Land->setObjectName(QStringLiteral("Land"));
    Land->setGeometry(FeldLinks, 212, FeldBreite, FeldHoehe);
    Land->setEditable(true);
    // A typed country stays in the edit line and is not added to the list when Enter is pressed.
    Land->setInsertPolicy(QComboBox::NoInsert);
    Land->addItems(LandListe());
    Land->setMaxVisibleItems(20);
    Cp1252Validator::anwenden(Land->lineEdit(), 40, true);

    LabelTelefon = neuesLabel("LabelTelefon", 240);
    Telefon = neuesFeld("Telefon", 240);
    LabelFax = neuesLabel("LabelFax", 268, false);
    Fax = neuesFeld("Fax", 268);
    LabeleMail = neuesLabel("LabeleMail", 296);
    eMail = neuesFeld("eMail", 296);

    GruppeOK = new QGroupBox(this);
    GruppeOK->setObjectName(QStringLiteral("GruppeOK"));
    GruppeOK->setGeometry(8, 326, 353, 59);
    const auto schalter = [this](const char* name, int links, quint8 art) {
        auto* b = new QPushButton(GruppeOK);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(links, 16, 97, 31);
        b->setIcon(knopfSymbol(art));
        // Buttons in a QDialog otherwise become the default when they get the focus. Switched off,
        // Enter goes to the button SetzeSchalterOK has chosen.
        b->setAutoDefault(false);
        return b;
    };
    SchalterOK = schalter("SchalterOK", 12, KnopfOK);
    SchalterAbbruch = schalter("SchalterAbbruch", 128, KnopfCancel);
    SchalterHilfe = schalter("SchalterHilfe", 244, KnopfHelp);
    // The field checks leave these buttons alone: cancelling or asking for help needs no valid number.
    SchalterAbbruch->setFocusPolicy(Qt::TabFocus);
    SchalterHilfe->setFocusPolicy(Qt::TabFocus);

    // The three language versions of the association list, hidden.
    const auto liste = [this](const char* name, char sprache) {
        auto* l = new QListWidget(this);
        l->setObjectName(QLatin1String(name));
        l->addItems(VerbandListe(sprache));
        l->hide();
        return l;
    };
    // Custom associations are added to the combo box alone, so these lists stay unaltered and
    // SetzeSprache can rebuild the box from them.
    ListBoxD = liste("ListBoxD", 'D');
    ListBoxE = liste("ListBoxE", 'E');
    ListBoxF = liste("ListBoxF", 'F');
    setzeVerbandEintraege(VerbandListe('D'));

    // The texts shown until a language is chosen.
    setzeTexte();

    // Each widget is linked to the one before it, 15 widgets giving 14 links. A new input widget
    // has to be entered here at its place, or Tab will not reach it in the visible order.
    QWidget* folge[] = {Vereinsname, Verband, EditID, SchalterVerband, Partner, Strasse, PLZ, Ort, Land,
                        Telefon, Fax, eMail, SchalterOK, SchalterAbbruch, SchalterHilfe};
    for (size_t i = 1; i < std::size(folge); ++i)
        QWidget::setTabOrder(folge[i - 1], folge[i]);

    for (QLineEdit* e : {Vereinsname, EditID, Partner, Strasse, PLZ, Ort, Telefon, eMail})
        connect(e, &QLineEdit::textChanged, this, &TmeldenderVerein::SetzeSchalterOK);
    connect(Land, &QComboBox::editTextChanged, this, &TmeldenderVerein::SetzeSchalterOK);
    // activated reports only choices made by the user. Code that changes the selection calls
    // VerbandChange itself where the ID rule has to follow.
    connect(Verband, &QComboBox::activated, this, &TmeldenderVerein::VerbandChange);
    connect(SchalterVerband, &QPushButton::clicked, this, &TmeldenderVerein::SchalterVerbandClick);
    connect(SchalterOK, &QPushButton::clicked, this, &TmeldenderVerein::SchalterOKClick);
    connect(SchalterAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(SchalterHilfe, &QPushButton::clicked, this, &TmeldenderVerein::SchalterHilfeClick);
    for (QLineEdit* e : {Telefon, Fax, eMail, EditID, Vereinsname})
        e->installEventFilter(this);
}

void TmeldenderVerein::SetzeSprache() {
    // Any other value than the three languages keeps what is shown.
    const char s = G().Sprache;
    if (s != 'D' && s != 'E' && s != 'F')
        return;
    setzeTexte();
    // The list is rebuilt from the language's hidden list, which drops a custom entry.
    const QListWidget* quelle = s == 'E' ? ListBoxE : s == 'F' ? ListBoxF : ListBoxD;
    QStringList l;
    for (int i = 0; i < quelle->count(); ++i)
        l << quelle->item(i)->text();
    // Must be read before the refill, which resets the selection. The choice is carried over by
    // position, so the three lists have to keep the same order; the position of a dropped custom
    // entry lies past the end and selects nothing.
    const int alt = Verband->currentIndex();
    setzeVerbandEintraege(l);
    setzeAuswahl(Verband, alt);
}

// Changes captions only, not the input or the association entries, so it can run while the form is
// filled.
void TmeldenderVerein::setzeTexte() {
    setWindowTitle(tr3("meldender Verein", "Entering Club", "association inscriptant", "meldender Verein"));
    LabelVerein->setText(tr3(" Vereinsname", " Name of Club", " Nom de l'association", " Vereinsname"));
    LabelVerband->setText(tr3(" Verband", " Association", " Fédération", " Verband"));
    SchalterVerband->setText(tr3("anderer Verband", "other Association", "autre Fédération", "anderer Verband"));
    LabelPartner->setText(
        tr3(" Ansprechpartner", " Person of Contact", " Nom de l'interlocuteur", " Ansprechpartner"));
    LabelStrasse->setText(tr3(" Strasse & Nr.", " Street & No", " Rue & No", " Strasse & Nr."));
    LabelPLZ->setText(tr3(" PLZ", " Postcode", " Code postal", " PLZ"));
    LabelWohnort->setText(tr3(" Wohnort", " Town", " Domicile", " Wohnort"));
    LabelLand->setText(tr3(" Land", " Country", " Pays", " Land"));
    LabelTelefon->setText(tr3(" Telefon", " Telephone", " Téléphone", " Telefon"));
    LabelFax->setText(QStringLiteral(" Fax"));
    LabeleMail->setText(QStringLiteral(" eMail"));
    SchalterOK->setText(QStringLiteral("OK"));
    SchalterAbbruch->setText(tr3("Abbruch", "Cancel", "Arrêter", "Abbruch"));
    SchalterHilfe->setText(tr3("Hilfe", "Help", "Appui", "Hilfe"));
}

// The size is fixed after scaling, because setFixedSize would otherwise freeze the unscaled one.
// The flag prevents a second enlargement.
void TmeldenderVerein::Scalieren() {
    if (m_skaliert)
        return;
    m_skaliert = true;
    skaliereFormular(this);
    setFixedSize(size());
}

// Gives a copy, so that SetzeFINAKuerzel can work out a changed list and compare it before
// touching the box.
QStringList TmeldenderVerein::verbandEintraege() const {
    QStringList l;
    for (int i = 0; i < Verband->count(); ++i)
        l << Verband->itemText(i);
    return l;
}

// Refilling makes the first entry current. A caller that wants to keep the selection reads it
// before and sets it again afterwards, as SetzeSprache does.
void TmeldenderVerein::setzeVerbandEintraege(const QStringList& l) {
    const QSignalBlocker block(Verband);
    Verband->clear();
    Verband->addItems(l);
}

// Spontaneous events come from the window system, for instance when a minimised window is
// restored. Refilling the form then would discard what the user has typed.
void TmeldenderVerein::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

// Works in two layers: the defaults go into every field first, then a stored club overwrites them.
// This also wipes what an earlier, cancelled showing left in the fields.
void TmeldenderVerein::FormActivate() {
    const VereinAngaben v = VereinVorgaben();
    Vereinsname->setText(v.Vereinsname);
    Partner->setText(v.Partner);
    Strasse->setText(v.Strasse);
    PLZ->setText(v.PLZ);
    Ort->setText(v.Ort);
    Telefon->setText(v.Telefon);
    Fax->setText(v.Fax);
    eMail->setText(v.eMail);
    Land->setEditText(v.Land);
    EditID->setText(v.ID);
    // A custom entry of an earlier showing is not kept.
    if (Verband->count() > VerbandAnzahl && istEigenerEintrag(Verband->itemText(Verband->count() - 1)))
        Verband->removeItem(Verband->count() - 1);
    setzeAuswahl(Verband, VerbandVorgabe);

    // The fields are touched only after LeseVerein has returned a record; without one the defaults
    // set above stay.
    mitFehlermeldung([this] {
        const std::optional<VereinAngaben> a = LeseVerein();
        if (!a)
            return;
        EditID->setText(a->ID);
        Vereinsname->setText(a->Vereinsname);
        Partner->setText(a->Partner);
        Strasse->setText(a->Strasse);
        PLZ->setText(a->PLZ);
        Ort->setText(a->Ort);
        Land->setEditText(a->Land);
        Telefon->setText(a->Telefon);
        Fax->setText(a->Fax);
        eMail->setText(a->eMail);
        // The stored code is either the number of a listed association, which is turned into its
        // position, or a nation code, which gets an entry through SetzeFINAKuerzel.
        if (istVerbandNummer(a->Verband))
            setzeAuswahl(Verband, VerbandEintragAusCode(a->Verband));
        else
            SetzeFINAKuerzel(a->Verband);
    });
    // Called directly because the selection was set in code. It has to follow both the ID text and
    // the selection, since it works out the ID field from the two.
    VerbandChange();
    Vereinsname->setFocus(Qt::OtherFocusReason);
    Vereinsname->selectAll();
}

// Collects the form as it stands, for the OK button's state as well as for saving, so both see the
// same values. The association code also depends on the one held in G().VereinSatz, not on the
// form alone.
VereinAngaben TmeldenderVerein::angaben() const {
    VereinAngaben a;
    a.Vereinsname = Vereinsname->text();
    a.Partner = Partner->text();
    a.Strasse = Strasse->text();
    a.PLZ = PLZ->text();
    a.Ort = Ort->text();
    a.Land = Land->currentText();
    a.Telefon = Telefon->text();
    a.Fax = Fax->text();
    a.eMail = eMail->text();
    a.ID = EditID->text();
    a.Verband = VerbandCodeAusEintrag(Verband->currentIndex(), Verband->currentText(), G().VereinSatz.Verband());
    return a;
}

// Whether the ID field is enabled is part of the test, so VerbandChange sets that state before
// calling this. The default button moves along: Enter means OK while the input can be saved and
// Cancel while it cannot.
void TmeldenderVerein::SetzeSchalterOK() {
    const bool ok = VereinSpeicherbar(angaben(), EditID->isEnabled(), Verband->currentIndex(), Verband->currentText());
    SchalterOK->setEnabled(ok);
    SchalterOK->setDefault(ok);
    SchalterAbbruch->setDefault(!ok);
}

// A true result from TelefonInternational means the number has to be corrected: the focus returns
// here, and SchalterOKClick does not save.
void TmeldenderVerein::TelefonExit() {
    if (TelefonInternational(Telefon->text()))
        Telefon->setFocus(Qt::OtherFocusReason);
}

void TmeldenderVerein::FaxExit() {
    Fax->setText(OhneAngabe(Fax->text()));
    if (Fax->text() != QLatin1String("???") && TelefonInternational(Fax->text()))
        Fax->setFocus(Qt::OtherFocusReason);
}

// The replaced text is written back before the test, so the user sees exactly what was judged.
void TmeldenderVerein::eMailExit() {
    eMail->setText(OhneAngabe(eMail->text()));
    if (!eMailGueltig(eMail->text()))
        eMail->setFocus(Qt::OtherFocusReason);
}

// Queues a check for a field that has lost the focus. m_ausstehend holds a field at most once,
// however often it was left before the check runs.
void TmeldenderVerein::nachVerlassen(QLineEdit* feld, void (TmeldenderVerein::*pruefung)()) {
    // Run once the focus change is complete; the check may put the focus back.
    QPointer<TmeldenderVerein> self(this);
    if (!m_ausstehend.contains(feld))
        m_ausstehend << feld;
    // Taking the field off the list uses the check up. If it was left twice in a row, there are
    // two timers but one entry: the first timer removes it and the second finds nothing. A field
    // that has regained the focus by then is not checked.
    QTimer::singleShot(0, this, [self, feld, pruefung] {
        // OK may have checked the field meanwhile (a click whose release came before this
        // ran); checking again would show the same message a second time.
        if (!self || !self->m_ausstehend.removeOne(feld) || !self->isVisible() || feld->hasFocus())
            return;
        (self->*pruefung)();
    });
}

// Only watches the focus changes and passes each event on, so the fields still handle it
// themselves. The check is queued instead of run here, because it may move the focus while this
// change is still under way.
bool TmeldenderVerein::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        // Another window (the message dialog, a pop-up list) taking the focus is no leaving, nor
        // is a click on Cancel or Help (which need no valid number); Tab onto them is.
        const QWidget* neu = QApplication::focusWidget();
        const bool klickAufAusweg = grund == Qt::MouseFocusReason && (neu == SchalterAbbruch || neu == SchalterHilfe);
        const bool verlassen = grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason && !klickAufAusweg;
        if (verlassen) {
            if (o == Telefon)
                nachVerlassen(Telefon, &TmeldenderVerein::TelefonExit);
            else if (o == Fax)
                nachVerlassen(Fax, &TmeldenderVerein::FaxExit);
            else if (o == eMail)
                nachVerlassen(eMail, &TmeldenderVerein::eMailExit);
        }
    }
    return QDialog::eventFilter(o, e);
}

// Applies the rules in the order phone, fax, mail and stops at the first that fails, with the
// focus on that field and nothing written.
void TmeldenderVerein::SchalterOKClick() {
    if (!SchalterOK->isEnabled())
        return;
    // The checks below cover every field a pending leave check would test.
    m_ausstehend.clear();
    // The number and address rules hold for what is saved, also when OK is reached without
    // leaving the field first.
    if (TelefonInternational(Telefon->text())) {
        Telefon->setFocus(Qt::OtherFocusReason);
        return;
    }
    Fax->setText(OhneAngabe(Fax->text()));
    if (Fax->text() != QLatin1String("???") && TelefonInternational(Fax->text())) {
        Fax->setFocus(Qt::OtherFocusReason);
        return;
    }
    eMail->setText(OhneAngabe(eMail->text()));
    if (!eMailGueltig(eMail->text())) {
        eMail->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Collected only now, so the record gets the fax and mail texts as rewritten above.
    const VereinAngaben a = angaben();
    // The dialog closes only after a successful write; otherwise it stays open with the input
    // intact.
    if (mitFehlermeldung([&a] { SchreibeVerein(a); }))
        accept();
}

void TmeldenderVerein::SchalterHilfeClick() { ZeigeHilfe(QStringLiteral("meldender_Verein")); }

// Makes the given code the selected association, adding or replacing a list entry where needed. It
// does not update the ID field or the OK button, so callers run VerbandChange afterwards.
void TmeldenderVerein::SetzeFINAKuerzel(const QByteArray& code) {
    QStringList l = verbandEintraege();
    // The zr:: is needed: without it the name would find this member function, which hides the
    // free function. That one may change the copy l and returns the position to select.
    const int i = zr::SetzeFINAKuerzel(l, code);
    if (l != verbandEintraege()) {
        const QSignalBlocker block(Verband);
        while (Verband->count() > l.size())
            Verband->removeItem(Verband->count() - 1);
        // Brings the box in line without clearing it: with 3 entries shown and 4 in l, three texts
        // are set and the fourth is added. Surplus entries were removed from the end before.
        for (int k = 0; k < l.size(); ++k) {
            if (k < Verband->count())
                Verband->setItemText(k, l[k]);
            else
                Verband->addItem(l[k]);
        }
    }
    setzeAuswahl(Verband, i);
}

// Runs after a choice by the user and after each change made in code that affects the ID. Choosing
// the separator line brings a message but does not end the method: ID field and OK button are
// still updated for that selection.
void TmeldenderVerein::VerbandChange() {
    if (Verband->currentText() == VerbandTrennerText()) {
        ZeigeHinweis(VerbandTrennerMeldung(), 1, 1, KnopfOK, 0, 0, 'E');
        Verband->setFocus(Qt::OtherFocusReason);
    }
    // The rule yields both the ID text and whether the field is active. Both are applied before
    // SetzeSchalterOK, which reads them.
    const IdRegel r = VerbandIdRegel(Verband->currentIndex(), EditID->text());
    EditID->setText(r.text);
    EditID->setEnabled(r.aktiv);
    SetzeSchalterOK();
}

// The result of exec() is not needed, since the dialog cannot be closed in any way before its code
// is complete. The code is fetched inside the block, while the dialog still exists.
void TmeldenderVerein::SchalterVerbandClick() {
    QString kuerzel;
    {
        TSchwimmverband d(this);
        d.Scalieren();
        d.exec();
        kuerzel = d.Kuerzel();
    }
    const QByteArray code = nachCp1252(kuerzel);
    if (istDeutscherCode(code)) {
        // A German code gets no entry of its own; the first entry of the list is selected and a
        // message tells the user.
        setzeAuswahl(Verband, 0);
        ZeigeHinweis(VerbandDeutschlandMeldung(), 1, 1, KnopfOK, 0, 0, 'I');
    } else {
        SetzeFINAKuerzel(code);
    }
    VerbandChange();
}

} // namespace zr
