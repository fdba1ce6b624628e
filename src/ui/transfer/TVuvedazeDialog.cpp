/*
 * Leads the user from the prepared entries to a finished transfer. Each showing prepares the run
 * record m_lauf and fills the summary, remarks, printer and format boxes from it; the user's
 * changes flow back into that record. OK is enabled only when the preparation succeeded and the
 * three declarations are ticked. It then hands the run to the transfer code, with callbacks for
 * printing and for the question about notes, and afterwards shows the notes, the PDF files and,
 * when one is set, the mail dialog. Several steps can be replaced by function members, which stand
 * in for the real dialogs and devices.
 */
#include "ui/transfer/TVuvedazeDialog.h"
#include "ui/transfer/Aenderungsanzeige.h"
#include "ui/transfer/Meldefristanzeige.h"
#include "ui/transfer/TWettkampfdetailsDialog.h"
#include "core/details/Pflichtzeitpruefung.h"
#include "core/club/Verein.h"
#include "core/documents/DruckKopien.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "core/transfer/Bemerkungen.h"
#include "core/transfer/Meldegeld.h"
#include "core/transfer/Transfer.h"
#include "ui/documents/DruckerGeraet.h"
#include "ui/mail/BlinkLabel.h"
#include "ui/mail/TVersandadresse.h"
#include "ui/main/Cp1252Validator.h"
#include "ui/main/Eingabehinweis.h"
#include "ui/main/Fehlermeldung.h"
#include "ui/main/Schrift.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextOption>
#include <QUrl>

#include <algorithm>

namespace zr {
namespace {
// A declaration box that answers a click anywhere on it, not only on its small indicator,
// which does not grow with the screen factor.
class VersicherungsBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QPixmap druckerBild(QSize s) {
    QPixmap p(s);
    p.fill(Qt::transparent);
    QSvgRenderer r(QStringLiteral(":/bilder/drucker.svg"));
    QPainter painter(&p);
    r.render(&painter);
    return p;
}
} // namespace

// Builds the form at its designed size; Scalieren enlarges it afterwards. The language and the
// state of the declarations are set last, because both calls reach widgets created further up.
TVuvedazeDialog::TVuvedazeDialog(QWidget* parent) : QDialog(parent), m_drucker(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("TVuvedazeDialog"));
    setWindowTitle(QStringLiteral("Zoriroda"));
    setModal(true);
    setFont(arial(8, true));
    setFixedSize(513, 454);

    m_gruppeAngaben = new QGroupBox(this);
    m_gruppeAngaben->setObjectName(QStringLiteral("GruppeAngaben"));
    m_gruppeAngaben->setGeometry(8, 4, 250, 132);
    m_memoAngaben = new QPlainTextEdit(m_gruppeAngaben);
    m_memoAngaben->setObjectName(QStringLiteral("MemoAngaben"));
    m_memoAngaben->setGeometry(6, 14, 238, 112);
    m_memoAngaben->setReadOnly(true);
    m_memoAngaben->setFrameShape(QFrame::NoFrame);
    m_memoAngaben->setFocusPolicy(Qt::NoFocus);
    m_memoAngaben->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); // the file names below the counts
    m_memoAngaben->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    // The centring goes through the document, since a QPlainTextEdit has no alignment setting of
    // its own.
    m_memoAngaben->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    m_gruppeDrucker = new QGroupBox(this);
    m_gruppeDrucker->setObjectName(QStringLiteral("GruppeDrucker"));
    m_gruppeDrucker->setGeometry(264, 4, 241, 132);
    m_label7 = new QLabel(m_gruppeDrucker);
    m_label7->setObjectName(QStringLiteral("Label7"));
    m_label7->setGeometry(8, 18, 86, 34);
    m_label7->setWordWrap(true);
    m_druckername = new QLabel(m_gruppeDrucker);
    m_druckername->setObjectName(QStringLiteral("Druckername"));
    m_druckername->setGeometry(96, 18, 138, 46);
    m_druckername->setWordWrap(true);
    m_druckername->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label6 = new QLabel(m_gruppeDrucker);
    m_label6->setObjectName(QStringLiteral("Label6"));
    m_label6->setGeometry(8, 80, 60, 20);
    m_kopien = new QSpinBox(m_gruppeDrucker);
    m_kopien->setObjectName(QStringLiteral("Kopien"));
    m_kopien->setGeometry(70, 78, 56, 24);
    m_kopien->setRange(1, 999);
    m_kopien->setValue(1);
    m_schalterSetup = new QFrame(m_gruppeDrucker);
    m_schalterSetup->setObjectName(QStringLiteral("SchalterSetup"));
    m_schalterSetup->setGeometry(150, 68, 76, 56);
    m_schalterSetup->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_schalterSetup->setLineWidth(2);
    m_schalterSetup->setCursor(Qt::PointingHandCursor);
    m_imageSetup = new QLabel(m_schalterSetup);
    m_imageSetup->setObjectName(QStringLiteral("ImageSetup"));
    m_imageSetup->setGeometry(6, 4, 64, 48);
    m_imageSetup->setScaledContents(true);
    // Drawn at twice the label's designed 64 by 48, so the scaled picture has pixels in reserve
    // when the form grows.
    m_imageSetup->setPixmap(druckerBild(QSize(128, 96)));
    // The picture covers most of the frame and would receive the clicks there, so both are watched
    // and act as one button.
    m_schalterSetup->installEventFilter(this);
    m_imageSetup->installEventFilter(this);

    m_gruppeBemerkungen = new QGroupBox(this);
    m_gruppeBemerkungen->setObjectName(QStringLiteral("GruppeBemerkungen"));
    m_gruppeBemerkungen->setGeometry(8, 140, 497, 208);
    m_memoBemerkungen = new QPlainTextEdit(m_gruppeBemerkungen);
    m_memoBemerkungen->setObjectName(QStringLiteral("MemoBemerkungen"));
    m_memoBemerkungen->setGeometry(8, 16, 481, 62);
    m_memoBemerkungen->setFrameShape(QFrame::NoFrame);
    m_memoBemerkungen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memoBemerkungen->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memoBemerkungen->setFont(arial(8, false));
    m_memoBemerkungen->setTabChangesFocus(true); // Tab goes on to the declarations
    connect(m_memoBemerkungen, &QPlainTextEdit::textChanged, this, &TVuvedazeDialog::MemoBemerkungenChange);

    // Texts 0 and 1 are single lines over the full width. Texts 2 to 4 are two lines high and
    // begin at 28, which leaves room at 8 for their boxes.
    const int y[5] = {82, 98, 116, 144, 172};
    for (int i = 0; i < 5; ++i) {
        m_versicherung[i] = new BlinkLabel(m_gruppeBemerkungen, 600);
        m_versicherung[i]->setObjectName(QStringLiteral("Versicherung%1").arg(i + 1));
        m_versicherung[i]->setWordWrap(true);
        m_versicherung[i]->setGeometry(i < 2 ? 8 : 28, y[i], i < 2 ? 481 : 461, i < 2 ? 16 : 28);
        m_versicherung[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    for (int i = 0; i < 3; ++i) {
        m_check[i] = new VersicherungsBox(m_gruppeBemerkungen);
        m_check[i]->setObjectName(QStringLiteral("CheckVersicherung%1").arg(i + 1));
        // Box i belongs to text i + 2, as the first two texts have no box. The same offset returns
        // in eventFilter and CheckVersicherung1Click.
        m_check[i]->setGeometry(8, y[i + 2], 18, 18);
        m_versicherung[i + 2]->setBuddy(m_check[i]);
        // A click on the declaration's text ticks it, as on its box.
        m_versicherung[i + 2]->installEventFilter(this);
        m_versicherung[i + 2]->setCursor(Qt::PointingHandCursor);
        // The signal is clicked, not toggled, so it does not fire when code calls setChecked.
        // FormActivate therefore calls the handler itself after it has cleared the boxes.
        connect(m_check[i], &QCheckBox::clicked, this, &TVuvedazeDialog::CheckVersicherung1Click);
    }

    m_gruppeOK = new QGroupBox(QStringLiteral(" Zoriroda "), this);
    m_gruppeOK->setObjectName(QStringLiteral("GruppeOK"));
    m_gruppeOK->setGeometry(8, 352, 497, 46);
    m_aenderungen = new Aenderungsanzeige(this, 454);
    m_frist = new Meldefristanzeige(this);
    // The clock is asked at the click on OK, not at opening, so a deadline that passes while the
    // dialog stands open is still noticed.
    m_jetzt = [] { return QDateTime::currentDateTime(); };
    m_ok = new QPushButton(m_gruppeOK);
    m_ok->setObjectName(QStringLiteral("SchalterOK"));
    m_ok->setGeometry(96, 12, 90, 28);
    m_ok->setIcon(knopfSymbol(KnopfOK));
    m_ok->setDefault(true);
    m_abbruch = new QPushButton(m_gruppeOK);
    m_abbruch->setObjectName(QStringLiteral("SchalterAbbruch"));
    m_abbruch->setGeometry(204, 12, 90, 28);
    m_abbruch->setIcon(knopfSymbol(KnopfCancel));
    m_hilfe = new QPushButton(m_gruppeOK);
    m_hilfe->setObjectName(QStringLiteral("SchalterHilfe"));
    m_hilfe->setGeometry(312, 12, 90, 28);
    m_hilfe->setIcon(knopfSymbol(KnopfHelp));
    connect(m_ok, &QPushButton::clicked, this, &TVuvedazeDialog::SchalterOKClick);
    connect(m_abbruch, &QPushButton::clicked, this, &TVuvedazeDialog::reject);
    connect(m_hilfe, &QPushButton::clicked, this, &TVuvedazeDialog::SchalterHilfeClick);

    // The entry files to write, and the competition details the new formats need.
    m_gruppeFormate = new QGroupBox(this);
    m_gruppeFormate->setObjectName(QStringLiteral("GruppeFormate"));
    m_gruppeFormate->setGeometry(8, 400, 497, 50);
    const char* const formatNamen[4] = {"CheckFormat5", "CheckFormat7", "CheckFormat8", "CheckFormatLenex"};
    const char* const formatTexte[4] = {"DSV 5", "DSV 7", "DSV 8", "Lenex"};
    for (int i = 0; i < 4; ++i) {
        m_format[i] = new QCheckBox(QString::fromLatin1(formatTexte[i]), m_gruppeFormate);
        m_format[i]->setObjectName(QLatin1String(formatNamen[i]));
        m_format[i]->setGeometry(10 + 66 * i, 22, 62, 20);
        // As clicked stays silent on setChecked, showing the stored choice in FormActivate does
        // not write the details file again.
        connect(m_format[i], &QCheckBox::clicked, this, &TVuvedazeDialog::FormatClick);
    }
    m_details = new QPushButton(m_gruppeFormate);
    m_details->setObjectName(QStringLiteral("SchalterDetails"));
    m_details->setGeometry(284, 20, 206, 24);
    connect(m_details, &QPushButton::clicked, this, &TVuvedazeDialog::SchalterDetailsClick);

    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // Without a printer the printouts become PDF files beside the data.
        m_keinDrucker = true;
        m_drucker.setOutputFormat(QPrinter::PdfFormat);
    }
    SetzeSprache();
    CheckVersicherung1Click();
}

TVuvedazeDialog::~TVuvedazeDialog() = default;

// Sets the captions and also the declarations that m_lauf carries, so a change of language changes
// the content of the run and not only the display.
void TVuvedazeDialog::SetzeSprache() {
    const char s = G().Sprache;
    QStringList angaben = AngabenVorlage(s);
    while (angaben.size() < 6)
        angaben << QString();
    // Any other language code blanks the summary and ends here; the remaining captions and the
    // declarations in m_lauf stay as they were.
    if (s != 'D' && s != 'E' && s != 'F') {
        m_memoAngaben->setPlainText(QStringList(6, QString()).join(QLatin1Char('\n')));
        return;
    }
    m_memoAngaben->setPlainText(angaben.mid(0, 6).join(QLatin1Char('\n')));
    m_ok->setText(QStringLiteral("OK"));
    m_abbruch->setText(tr3("Abbruch", "Cancel", "Arrêter"));
    m_hilfe->setText(tr3("Hilfe", "Help", "Appui"));
    m_gruppeFormate->setTitle(tr3(" Meldedateien ", " Entry files ", " Fichiers des inscriptions "));
    m_details->setText(tr3("Wettkampfangaben ...", "Competition details ...", "Détails de la compétition ..."));
    m_gruppeDrucker->setTitle(tr3(" Drucker ", " Printer ", " Imprimeur "));
    m_label6->setText(tr3(" Kopien", " Copies", " Copie"));
    // "&&" shows as one "&".
    m_label7->setText(tr3(" Name &&\n Anschluss", " Name &&\n Connection", " Nom &&\n Raccordement"));
    m_label7->setTextFormat(Qt::PlainText);
    // A QLabel reads an ampersand as a shortcut mark only when it has a buddy. This one has none,
    // so the doubling is undone by hand.
    m_label7->setText(m_label7->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    m_gruppeBemerkungen->setTitle(tr3(" Bemerkungen ", " Comments ", " Remarques "));
    const QStringList v = VersicherungsTexte(s);
    for (int i = 0; i < 5 && i < v.size(); ++i)
        m_versicherung[i]->setText(v.at(i));
    // Emptied first, since a second call would otherwise append the declarations of the new
    // language to those of the old one.
    m_lauf.Versicherungen.clear();
    for (const QString& t : v)
        m_lauf.Versicherungen << nachCp1252(t);
}

// The form is scaled before anything else, because the steps below measure the boxes and read the
// font in their enlarged state.
void TVuvedazeDialog::Scalieren() {
    skaliereFormular(this);
    // OK, Cancel and Help (and the remarks) below their group's title, not across its frame.
    passeInRahmen(m_gruppeOK);
    passeInRahmen(m_gruppeBemerkungen);
    // The style draws the boxes' indicators at one size; they grow with the form here.
    for (QCheckBox* c : m_check) {
        // The indicator stays 4 pixels smaller than its box but at least 13 wide. A box of 18
        // gives 14, one of 36 gives 32, and one of 15 is held at 13.
        const int seite = std::max(13, std::min(c->width(), c->height()) - 4);
        c->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(seite));
    }
    // The summary memo draws in its document's font, which does not follow the form by itself.
    m_memoAngaben->setFont(font());
}

// The preparation hangs on the show event, so counts, fees and remarks are read afresh for the
// opening and the declarations have to be ticked again.
void TVuvedazeDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

// Reads the run and fills the form from it. What depends on the run is shown only if its
// preparation succeeded; the panels, the deadline question and the declarations are reset either
// way, so nothing confirmed earlier carries over.
void TVuvedazeDialog::FormActivate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = mitFehlermeldung([this] { BereiteLaufVor(m_lauf); });
    if (ok) {
        QStringList z;
        for (const QByteArray& l : m_lauf.Bemerkungen)
            z << ausCp1252(l);
        // Setting the text emits textChanged. Without this flag MemoBemerkungenChange would treat
        // the stored remarks as typed input and might clean or refuse them.
        m_aendert = true;
        m_bemerkungen = z.join(QLatin1Char('\n'));
        m_memoBemerkungen->setPlainText(m_bemerkungen);
        m_aendert = false;
        QTextCursor c = m_memoBemerkungen->textCursor();
        c.movePosition(QTextCursor::Start);
        m_memoBemerkungen->setTextCursor(c);
        // What the memo cannot hold of the file is said at once; the file keeps it until the remarks change.
        if (!m_lauf.BemerkungenGekuerzt.isEmpty())
            ZeigeHinweis(m_lauf.BemerkungenGekuerzt, 1, 1, KnopfOK, 0, 0, 'I');

        const QStringList zahlen = MeldegeldZeilen(m_lauf, G().Sprache);
        if (zahlen.size() == 3) {
            QStringList angaben = m_memoAngaben->toPlainText().split(QLatin1Char('\n'));
            while (angaben.size() < 6)
                angaben << QString();
            angaben[2] = zahlen.at(0);
            angaben[3] = zahlen.at(1);
            angaben[5] = zahlen.at(2);
            m_memoAngaben->setPlainText(angaben.join(QLatin1Char('\n')));
        }
        ZeigeDrucker();
        // The boxes show the competition's stored choice.
        const bool formateOk = mitFehlermeldung([this] {
            // Emptied before the read, so that a failure leaves the boxes unticked and does not
            // show the choice of an earlier opening.
            m_lauf.Formate.clear();
            m_lauf.Formate = FormateDesLaufs(m_lauf);
        });
        // The order must match the boxes as the constructor creates them and the same table in
        // FormatClick, since the index alone connects a box with its format.
        const Exportformat reihe[4] = {Exportformat::Dsv5, Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex};
        for (int i = 0; i < 4; ++i)
            m_format[i]->setChecked(m_lauf.Formate.contains(reihe[i]));
        if (formateOk)
            zeigeMeldedateien();
    }
    // OK runs a transfer only on the remarks, counts and fees of this opening: after a failed
    // activation it stays disabled whatever is ticked, so the dialog can only be cancelled.
    m_bereit = ok;
    // This call must come before the one for the deadline panel: it sets the whole height, while
    // the other adds to the height it finds. With both panels the designed height goes from 454 to
    // 574 and then to 646; in reverse order the second call would take the growth back.
    m_aenderungen->aktualisiere(513, 454);
    m_frist->aktualisiere();
    // A Yes to the deadline question counts for one opening only.
    m_nachFristBestaetigt = false;
    for (QCheckBox* c3 : m_check)
        c3->setChecked(false);
    CheckVersicherung1Click();
    QApplication::restoreOverrideCursor();
}

// Derives the colours, the blinking and the OK button from the three boxes, with no state of its
// own, so it can be called at any time. With boxes 0 and 1 ticked, texts 2 and 3 turn black, while
// text 4 and the two leading texts stay red and blinking and OK stays disabled.
void TVuvedazeDialog::CheckVersicherung1Click() {
    // The colour goes through the palette: a style sheet would stop the scaled font reaching the label.
    const auto setze = [](BlinkLabel* l, bool bestaetigt) {
        l->setBlinkt(!bestaetigt);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, bestaetigt ? QColor(Qt::black) : QColor(Qt::red));
        l->setPalette(p);
    };
    bool alle = true;
    for (int i = 0; i < 3; ++i) {
        setze(m_versicherung[i + 2], m_check[i]->isChecked());
        alle = alle && m_check[i]->isChecked();
    }
    setze(m_versicherung[0], alle);
    setze(m_versicherung[1], alle);
    m_ok->setEnabled(alle && m_bereit);
}

// An empty memo gives one empty line, not an empty list.
QStringList TVuvedazeDialog::Bemerkungszeilen() const { return m_memoBemerkungen->toPlainText().split(QLatin1Char('\n')); }

// Checks each change of the remarks against the last accepted text in m_bemerkungen. The input is
// cleaned first and the limits are applied to the cleaned text; then the change is either taken
// back, replaced by its cleaned form or left alone. The flag m_aendert keeps the method from
// answering its own setPlainText, so it has to be cleared on every way out.
void TVuvedazeDialog::MemoBemerkungenChange() {
    if (m_aendert)
        return;
    const QString alt = m_memoBemerkungen->toPlainText();
    const Feldeingabe e = bereinigeEingabe(alt, QString(), true);
    const QStringList zeilen = e.text.split(QLatin1Char('\n'));
    bool zuBreit = false;
    for (const QString& z : zeilen)
        zuBreit = zuBreit || z.size() > BemerkungenBreite;
    const int pos = m_memoBemerkungen->textCursor().position();
    m_aendert = true;
    if (zeilen.size() > BemerkungenZeilen || zuBreit) {
        // Beyond the ten lines of 90 characters: the change is taken back whole (Enter on the
        // last line, a paste too long), so nothing already written is cut.
        const int zurueck = pos - int(alt.size() - m_bemerkungen.size());
        m_memoBemerkungen->setPlainText(m_bemerkungen);
        QTextCursor c = m_memoBemerkungen->textCursor();
        // Held within the restored text, as a QTextCursor does not accept a position outside its
        // document.
        c.setPosition(std::clamp(zurueck, 0, int(m_bemerkungen.size())));
        m_memoBemerkungen->setTextCursor(c);
        m_aendert = false;
        QApplication::beep();
        zeigeEingabehinweis(m_memoBemerkungen,
                            tr3("Nicht übernommen: die Bemerkungen fassen höchstens %1 Zeilen zu je %2 Zeichen.",
                                "Not taken: the comments hold at most %1 lines of %2 characters.",
                                "Non repris : les remarques contiennent au plus %1 lignes de %2 caractères.")
                                .arg(QString::number(BemerkungenZeilen), QString::number(BemerkungenBreite)));
        return;
    }
    if (e.text != alt) {
        // Cleaning can change the length of the text before the cursor, so that part is cleaned
        // alone and its new length taken as the position. If one of 10 leading characters is
        // dropped, the cursor moves from 10 to 9.
        const int neuPos = int(bereinigeEingabe(alt.left(pos), QString(), true).text.size());
        m_memoBemerkungen->setPlainText(e.text);
        QTextCursor c = m_memoBemerkungen->textCursor();
        c.setPosition(std::min<int>(neuPos, int(e.text.size())));
        m_memoBemerkungen->setTextCursor(c);
        zeigeEingabehinweis(m_memoBemerkungen, e.hinweis);
    }
    // The accepted text is what the next refused change falls back to.
    m_bemerkungen = e.text;
    m_aendert = false;
}

void TVuvedazeDialog::ZeigeDrucker() {
    if (m_drucker.outputFormat() == QPrinter::PdfFormat) {
        // The names the jobs will get: one file a job, numbered.
        const QFileInfo gewaehlt(m_drucker.outputFileName());
        // The number is shown as NN because it is not fixed yet. A chosen Liste.pdf appears as
        // Liste-NN.pdf, formed like the pattern in druckeKopien, so the two must be changed
        // together. The label has room for the file name only; the full path goes into the tool
        // tip.
        const QString ziel = QDir::toNativeSeparators(
            m_drucker.outputFileName().isEmpty()
                ? verbinde(G().Programmverzeichnis, QStringLiteral("Ausdruck-NN.pdf"))
                : gewaehlt.path() + QLatin1Char('/') + gewaehlt.completeBaseName() + QStringLiteral("-NN.pdf"));
        m_druckername->setText((m_keinDrucker ? tr3("kein Drucker - PDF-Datei:\n", "no printer - PDF file:\n",
                                                    "pas d'imprimante - fichier PDF :\n", "no printer - PDF file:\n")
                                              : tr3("PDF-Datei:\n", "PDF file:\n", "fichier PDF :\n", "PDF file:\n")) +
                               QFileInfo(ziel).fileName());
        m_druckername->setToolTip(ziel);
    } else {
        m_druckername->setText(m_drucker.printerName());
        m_druckername->setToolTip(m_drucker.printerName());
    }
    // Showing the printer also resets the copies, so a number entered before the setup has to be
    // entered again.
    m_kopien->setValue(1);
}

// Makes the declaration texts behave like their boxes and the frame with its picture like a push
// button.
bool TVuvedazeDialog::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 3; ++i)
        if (o == m_versicherung[i + 2] && e->type() == QEvent::MouseButtonRelease && m_check[i]->isEnabled()) {
            const auto* m = static_cast<QMouseEvent*>(e);
            // The release must fall inside the text, so a press can be called off by dragging
            // away, as on a real button.
            if (m->button() == Qt::LeftButton && m_versicherung[i + 2]->rect().contains(m->position().toPoint())) {
                m_check[i]->setFocus(Qt::MouseFocusReason);
                // The click emits clicked and so updates colours and OK; setChecked would only
                // move the tick.
                m_check[i]->click();
                return true;
            }
        }
    if ((o == m_schalterSetup || o == m_imageSetup) && isEnabled()) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            m_schalterSetup->setFrameShadow(QFrame::Sunken);
            m_imageSetup->move(m_imageSetup->pos() + QPoint(2, 2));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // The button is raised and the picture moved back before the setup runs, because that
            // dialog blocks and the button would look pressed until it closes.
            m_schalterSetup->setFrameShadow(QFrame::Raised);
            m_imageSetup->move(m_imageSetup->pos() - QPoint(2, 2));
            SchalterSetupClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Offers to open the PDF files of the last print run; without such files it does nothing. A single
// file is given by name, several by the first and last name, and the folder is taken from the
// first.
void TVuvedazeDialog::zeigePdfDateien() {
    if (m_pdfDateien.isEmpty())
        return;
    const QFileInfo erste(m_pdfDateien.first());
    const QString namen = m_pdfDateien.size() == 1
                              ? erste.fileName()
                              : erste.fileName() + QStringLiteral(" \u2026 ") + QFileInfo(m_pdfDateien.last()).fileName();
    const QString ordner = QDir::toNativeSeparators(erste.absolutePath());
    const QString frage = tr3("Die Ausdrucke sind als PDF-Dateien gespeichert:\n%1\nin %2\n\n"
                              "Jetzt mit dem Anzeigeprogramm öffnen ?",
                              "The printouts were saved as PDF files:\n%1\nin %2\n\nOpen them in the viewer now ?",
                              "Les impressions sont enregistrées en fichiers PDF :\n%1\ndans %2\n\n"
                              "Les ouvrir maintenant ?")
                              .arg(namen, ordner);
    if (ZeigeHinweis(frage, 2, 1, KnopfYes, KnopfNo, 0, 'C') != ErgebnisYes)
        return;
    for (const QString& f : std::as_const(m_pdfDateien)) {
        const QUrl url = QUrl::fromLocalFile(f);
        if (!(m_anzeiger ? m_anzeiger(url) : QDesktopServices::openUrl(url))) {
            ZeigeHinweis(tr3("Die Datei \"%1\" konnte nicht geöffnet werden.", "The file \"%1\" could not be opened.",
                             "Le fichier \"%1\" n'a pas pu être ouvert.")
                             .arg(QDir::toNativeSeparators(f)),
                         1, 1, KnopfOK, 0, 0, 'W');
            // The first failure ends the loop, so a missing viewer brings one message and not one
            // for each file.
            return;
        }
    }
}

// Lets the user choose the printer or the PDF file. The proposal is made only while no file name
// is set, so a name chosen earlier is kept.
void TVuvedazeDialog::SchalterSetupClick() {
    // Without a printer the dialog proposes the PDF files where the program writes them, not
    // the home directory.
    if (m_drucker.outputFormat() == QPrinter::PdfFormat && m_drucker.outputFileName().isEmpty() &&
        !G().Programmverzeichnis.isEmpty())
        m_drucker.setOutputFileName(verbinde(G().Programmverzeichnis, QStringLiteral("Ausdruck.pdf")));
    if (m_druckerdialog) {
        m_druckerdialog(m_drucker);
    } else {
        QPrintDialog dlg(&m_drucker, this);
        dlg.exec();
    }
    ZeigeDrucker(); // also after Cancel: the copies return to 1
}

void TVuvedazeDialog::SchalterHilfeClick() { ZeigeHilfe(QStringLiteral("Vuvedaze_Dialog")); }

// Prints the run on the chosen device; the transfer calls it back while it is running. A device
// from m_fabrik is used as it comes and leaves m_pdfDateien untouched.
void TVuvedazeDialog::druckeKopien() {
    m_lauf.Kopien = m_kopien->value();
    std::unique_ptr<Zeichengeraet> geraet;
    if (m_fabrik) {
        geraet = m_fabrik(m_drucker);
    } else {
        // The pattern stays empty for a real printer. For PDF output %1 holds the place of the job
        // number, so Liste.pdf becomes Liste-%1.pdf and a later job does not overwrite an earlier
        // one.
        QString muster;
        if (m_drucker.outputFormat() == QPrinter::PdfFormat) {
            const QString ziel = m_drucker.outputFileName();
            muster = ziel.isEmpty() ? verbinde(G().Programmverzeichnis, QStringLiteral("Ausdruck-%1.pdf"))
                                    : QFileInfo(ziel).path() + QLatin1Char('/') + QFileInfo(ziel).completeBaseName() +
                                          QStringLiteral("-%1.pdf");
        }
        auto drucker = std::make_unique<DruckerGeraet>(m_drucker, muster);
        // Ownership moves into the base class pointer, but the list of files is read from the
        // derived class. This pointer remains valid because geraet lives until the method returns.
        DruckerGeraet* d = drucker.get();
        geraet = std::move(drucker);
        DruckeKopien(*geraet, m_lauf);
        m_pdfDateien = d->pdfDateien();
        return;
    }
    DruckeKopien(*geraet, m_lauf);
}

// Runs the transfer from the deadline question to the mail dialog. A refusal or an error leaves
// the dialog open for another attempt; it closes as accepted only when the steps have succeeded.
void TVuvedazeDialog::SchalterOKClick() {
    if (!m_ok->isEnabled())
        return;
    // After the entry deadline the organiser may refuse the entries: asked once per opening.
    if (!m_nachFristBestaetigt && m_frist->details() && meldeschlussVorbei(*m_frist->details(), m_jetzt())) {
        if (ZeigeHinweis(tr3("Der Meldeschluss (%1) ist vorbei. Der Ausrichter muss die Meldungen nicht mehr annehmen.\nTrotzdem übertragen?",
                             "The entry deadline (%1) has passed. The organiser need not accept the entries any more.\nTransfer all the same?",
                             "La date limite d'engagement (%1) est passée. L'organisateur n'est plus tenu d'accepter les engagements.\nTransférer quand même ?",
                             "The entry deadline (%1) has passed.\nTransfer all the same?")
                             .arg(meldeschlussText(*m_frist->details())),
                         2, 2, KnopfYes, KnopfNo, 0, 'C') != ErgebnisYes)
            return;
        // Remembered only after a Yes; after a No the next click on OK asks again.
        m_nachFristBestaetigt = true;
    }
    // The dialog is locked so that the running transfer cannot be started twice or its input
    // changed. The pending events are handled at once to make the locked state visible. From here
    // on each way out has to enable the dialog again.
    setEnabled(false);
    QApplication::processEvents();
    // The memo's text replaces the remarks read at opening, because edits are kept only in the
    // memo until now.
    m_lauf.Bemerkungen.clear();
    for (const QString& z : m_memoBemerkungen->toPlainText().split(QLatin1Char('\n')))
        m_lauf.Bemerkungen << nachCp1252(z);
    m_lauf.Kopien = m_kopien->value();
    QDir::setCurrent(G().Programmverzeichnis);

    QStringList hinweise;
    // Emptied before the run, so that files of an earlier attempt are not offered for opening
    // again.
    m_pdfDateien.clear();
    bool abgebrochen = false; // the user stopped at the notes: nothing was written
    bool ok = mitFehlermeldung([&] {
        // Printing and the question about the notes are passed in as functions, so the transfer
        // decides when they happen while the windows stay here. The results are copied out of the
        // lambda, as they are needed after it has ended.
        const TransferErgebnis erg = FuehreTransferDurch(m_lauf, {}, [this] { druckeKopien(); },
                                                         [this](const QStringList& h) { return frageHinweise(h); });
        abgebrochen = erg.abgebrochen;
        m_archiv = erg.archiv;
        hinweise = erg.hinweise.texte();
    });
    // Stopping at the notes is not an error: the dialog is unlocked with its remarks and ticks
    // intact, and the user can choose other formats.
    if (abgebrochen) {
        setEnabled(true);
        return;
    }
    if (ok && !hinweise.isEmpty())
        zeigeHinweise(hinweise);
    if (ok)
        zeigePdfDateien();
    if (ok && m_versand) {
        // The club record has to be read before its mail address is passed on as the recipient. If
        // the read fails, the mail dialog is left out.
        ok = mitFehlermeldung([] { LeseVereinssatz(0); });
        if (ok) {
            m_versand->setzeEmpfaenger(G().VereinSatz.eMail());
            m_versand->setzeArchiv(QDir::toNativeSeparators(m_archiv));
            m_versand->setzePruefText(tr3("Bitte kontrollieren Sie den Ausdruck !", "Please check the printout !",
                                          "Contrôlez l'expression, s.v.p. !"));
            m_versand->NachVuvedaze = true;
            QApplication::processEvents();
            m_versand->exec();
        }
    }
    setEnabled(true);
    if (ok)
        accept();
}

// Rewrites the list of file names under the summary. Only the first six lines are kept, so names
// from an earlier call disappear and do not pile up; two files give nine lines with the blank one
// between.
void TVuvedazeDialog::zeigeMeldedateien() {
    QStringList namen;
    if (!mitFehlermeldung([&] { namen = MeldedateiNamen(m_lauf); }))
        return;
    QStringList angaben = m_memoAngaben->toPlainText().split(QLatin1Char('\n')).mid(0, 6);
    while (angaben.size() < 6)
        angaben << QString();
    angaben << QString() << namen;
    m_memoAngaben->setPlainText(angaben.join(QLatin1Char('\n')));
}

void TVuvedazeDialog::FormatClick() {
    const Exportformat reihe[4] = {Exportformat::Dsv5, Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex};
    QList<Exportformat> formate;
    for (int i = 0; i < 4; ++i)
        if (m_format[i]->isChecked())
            formate << reihe[i];
    // The last ticked box cannot be cleared. It is ticked again through setChecked, which emits no
    // clicked, so the handler does not run a second time and the stored choice stays untouched.
    if (formate.isEmpty()) {
        // A transfer writes at least one entry file.
        if (auto* box = qobject_cast<QCheckBox*>(sender()))
            box->setChecked(true);
        return;
    }
    m_lauf.Formate = formate;
    mitFehlermeldung([&] {
        const QString dir = G().Programmverzeichnis;
        const std::optional<Wettkampfdetails> d = leseDetails(dir);
        // DSV 5 alone is the default and is stored as an empty list. DSV 5 with Lenex is stored as
        // both; going back to DSV 5 alone empties the list in the existing file.
        const bool nur5 = formate == QList<Exportformat>{Exportformat::Dsv5};
        if (!d && nur5)
            return; // a directory without details stays as the organiser handed it out
        // Starts from the stored details, so that only the formats change and the other entries
        // are written back as read.
        Wettkampfdetails neu = d.value_or(Wettkampfdetails{});
        neu.formate = nur5 ? QList<Exportformat>{} : formate;
        schreibeDetails(dir, neu);
    });
    zeigeMeldedateien();
}

void TVuvedazeDialog::SchalterDetailsClick() {
    if (m_detailsoeffner) {
        m_detailsoeffner(this);
    } else {
        TWettkampfdetailsDialog d(this);
        d.Scalieren();
        // If loading fails, the details dialog is not opened; the file names are still refreshed
        // below.
        if (d.Lade())
            d.exec();
    }
    zeigeMeldedateien(); // the town is part of the new files' names
}

// Asks before the transfer whether it may go on in spite of the notes; true continues.
bool TVuvedazeDialog::frageHinweise(const QStringList& hinweise) {
    if (m_hinweisfrage)
        return m_hinweisfrage(hinweise);
    return hinweisliste(tr3("Die gewählten Meldedateien können nicht alles so tragen, wie es gespeichert ist:",
                            "The chosen entry files cannot carry everything as it is stored:",
                            "Les fichiers choisis ne peuvent pas porter tout tel qu'il est enregistré :"),
                        hinweise, true);
}

void TVuvedazeDialog::zeigeHinweise(const QStringList& hinweise) {
    if (m_hinweisanzeige) {
        m_hinweisanzeige(hinweise);
        return;
    }
    hinweisliste(tr3("Die Übertragung ist fertig. Diese Angaben stehen verkürzt oder gar nicht in den Meldedateien:",
                     "The transfer is done. These details are shortened in the entry files or missing from them:",
                     "Le transfert est terminé. Ces indications sont abrégées dans les fichiers ou en sont absentes :"),
                 hinweise, false);
}

// Shows a list of notes under a heading, as a question with two buttons or as a plain message with
// OK. Closing the window or pressing Escape counts as rejected, so for the question it means stop;
// zeigeHinweise ignores the result.
bool TVuvedazeDialog::hinweisliste(const QString& kopf, const QStringList& hinweise, bool frage) {
    // The dialog lives on the stack and owns the widgets created below, so they are released when
    // the method returns.
    QDialog d(this);
    d.setObjectName(frage ? QStringLiteral("Exporthinweise") : QStringLiteral("Transferhinweise"));
    d.setWindowTitle(QStringLiteral("Zoriroda"));
    auto* layout = new QVBoxLayout(&d);
    auto* text = new QLabel(kopf, &d);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* liste = new QPlainTextEdit(hinweise.join(QLatin1Char('\n')), &d);
    liste->setObjectName(QStringLiteral("MemoHinweise"));
    liste->setReadOnly(true);
    liste->setFont(arial(8, false));
    layout->addWidget(liste);
    auto* knoepfe = new QDialogButtonBox(&d);
    if (frage) {
        knoepfe->addButton(tr3("Trotzdem übertragen", "Transfer all the same", "Transférer quand même"),
                           QDialogButtonBox::AcceptRole);
        knoepfe->addButton(tr3("Abbrechen", "Stop", "Arrêter"), QDialogButtonBox::RejectRole);
    } else {
        knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    }
    connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(knoepfe);
    d.resize(skaliere(560), skaliere(300));
    return d.exec() == QDialog::Accepted;
}

} // namespace zr
