/*
 * Builds the information dialog with its two tabs, fills in version and maker details and opens
 * the web or mail address on a click. The constructor places everything at designed pixel
 * positions with German texts. SetzeSprache replaces the texts that depend on the language, and
 * Scalieren enlarges the finished form. FormActivate runs at each showing and supplies the version
 * and maker lines, which are blank until then.
 */
#include "ui/main/TAboutBoxTrans.h"
#include "ui/main/Schrift.h"

#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "ui/main/BildSchalter.h"
#include "ui/main/Skalierung.h"
#include "ui/main/THinweisTrans.h"
#include "ui/main/Version.h"

#include <QDesktopServices>
#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>

#ifndef ZR_MAKER_PHONE
// The phone, mobile and fax values are optional for a build. The name, address, mail and web
// values get no fallback here and must be defined elsewhere.
#define ZR_MAKER_PHONE ""
#endif
#ifndef ZR_MAKER_MOBILE
#define ZR_MAKER_MOBILE ""
#endif
#ifndef ZR_MAKER_FAX
#define ZR_MAKER_FAX ""
#endif

namespace zr {

void KlickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // The release counts only while the pointer is still on the label, so a press can be called
    // off by dragging away before letting go.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT geklickt();
}

namespace {
// The label belongs to its parent, which deletes it. The object name lets a control be found even
// where no member points to it.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 14,
              Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, h);
    l->setAlignment(a);
    return l;
}
// Puts a dash in place of an empty value, so that a caption such as "Fax:" does not stand before
// nothing.
QString oderStrich(const char* s) {
    const QString t = QString::fromUtf8(s);
    return t.isEmpty() ? QStringLiteral("–") : t;
}
} // namespace

QUrl TAboutBoxTrans::webAdresse() {
    const QString web = QString::fromUtf8(ZR_WEB_ADDRESS);
    // An address without a scheme gets https in front; one that names its scheme is kept as it is.
    return QUrl::fromUserInput(web.contains(QStringLiteral("://")) ? web : QStringLiteral("https://") + web);
}

QUrl TAboutBoxTrans::mailAdresse() {
    // The subject is part of the link, so the mail program opens with it filled in.
    return QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ZR_MAKER_MAIL) + QStringLiteral("?subject=KWB-SCHWIMM"));
}

TAboutBoxTrans::TAboutBoxTrans(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBoxTrans"));
    setWindowTitle(QStringLiteral("Info"));
    // Set before the children are made. Controls without a font of their own inherit it and follow
    // when skaliereFormular later changes the form's size; the copies taken with font() below
    // start from these 8 points.
    setFont(arial(8));
    resize(321, 339);

    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl1->setGeometry(8, 8, 305, 281);
    // Created without a parent: addTab hands both pages to the tab widget, which owns them from
    // then on.
    m_tabSheet1 = new QWidget;
    m_tabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    m_tabSheet2 = new QWidget;
    m_tabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    m_pageControl1->addTab(m_tabSheet1, QStringLiteral("Info"));
    m_pageControl1->addTab(m_tabSheet2, QStringLiteral("Dank"));

    auto* panel3 = new QFrame(m_tabSheet1);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel3->setGeometry(6, 6, 287, 232);
    auto* image1 = new Bild(QStringLiteral(":/bilder/logo.svg"), panel3);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(10, 10, 65, 65);
    m_productname = label(panel3, "Productname", QStringLiteral("KWB-Zoriroda für Windows"), 84, 14, 196, 18);
    QFont gross = font();
    gross.setPointSize(10);
    // Now has a font size of its own and is scaled separately from the form's font.
    m_productname->setFont(gross);
    m_version = label(panel3, "Version", QString(), 84, 38, 196);
    auto* panel4 = new QFrame(panel3);
    panel4->setObjectName(QStringLiteral("Panel4"));
    panel4->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    panel4->setGeometry(10, 84, 267, 3);
    m_label9 = label(panel3, "Label9", QString(), 10, 92, 267);
    label(panel3, "Label22", QString::fromUtf8(ZR_MAKER_NAME), 10, 112, 267);
    // The part before the first comma goes on one line, the rest on the next: "A 1, B, C" gives "A
    // 1" and "B, C". With no comma the second line stays empty, as value and mid accept a missing
    // part.
    const QStringList adresse = QString::fromUtf8(ZR_MAKER_ADDRESS).split(QStringLiteral(", "));
    label(panel3, "Label23", adresse.value(0), 10, 128, 267);
    label(panel3, "Label24", adresse.mid(1).join(QStringLiteral(", ")), 10, 144, 267);
    m_label4 = label(panel3, "Label4", QStringLiteral("Telefon:"), 10, 164, 70);
    label(panel3, "Label26", oderStrich(ZR_MAKER_PHONE), 84, 164, 96);
    // The mobile number beside the phone, when the build names one.
    label(panel3, "Label27", QString::fromUtf8(ZR_MAKER_MOBILE), 184, 164, 96);
    label(panel3, "Label32", QStringLiteral("Fax:"), 10, 180, 70);
    label(panel3, "Label28", oderStrich(ZR_MAKER_FAX), 84, 180, 196);
    label(panel3, "Label33", QStringLiteral("eMail:"), 10, 196, 70);
    label(panel3, "Label36", QStringLiteral("Internet:"), 10, 212, 70);
    auto* mail = new KlickLabel(QString::fromUtf8(ZR_MAKER_MAIL), panel3);
    mail->setObjectName(QStringLiteral("Label35"));
    mail->setGeometry(84, 196, 196, 14);
    auto* web = new KlickLabel(QString::fromUtf8(ZR_WEB_ADDRESS), panel3);
    web->setObjectName(QStringLiteral("Label34"));
    web->setGeometry(84, 212, 196, 14);
    // Makes both labels look like links. The signal comes from KlickLabel, so the text needs no
    // link markup.
    for (KlickLabel* l : {mail, web}) {
        l->setCursor(Qt::PointingHandCursor);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
        l->setPalette(pal);
        // An underlined font of its own: scaled like every control with its own font (MulDiv).
        QFont uf = font();
        uf.setUnderline(true);
        l->setFont(uf);
    }
    connect(web, &KlickLabel::geklickt, this, &TAboutBoxTrans::Label17Click);
    connect(mail, &KlickLabel::geklickt, this, &TAboutBoxTrans::Label35Click);

    m_label10 = label(m_tabSheet2, "Label10", QStringLiteral("Mit Rat und Tat halfen bei der Entwicklung:"), 8, 8,
                      285, 28, Qt::AlignLeft | Qt::AlignTop);
    m_label10->setWordWrap(true);
    m_memo2 = new QPlainTextEdit(m_tabSheet2);
    m_memo2->setObjectName(QStringLiteral("Memo2"));
    m_memo2->setGeometry(8, 40, 285, 205);
    // Read-only, yet the text can still be selected and copied.
    m_memo2->setReadOnly(true);
    m_memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo2->setPlainText(QStringLiteral(
        "Die Meldewarte der Vereine, die das Programm erprobt haben\n"
        "The entry officers of the clubs that tried the program out\n"
        "Les responsables des inscriptions des clubs d'essai\n"
        "\n"
        "Die Kampfrichter, die die Ausdrucke geprüft haben\n"
        "The officials who checked the printouts\n"
        "Les arbitres qui ont vérifié les impressions\n"
        "\n"
        "Die Übersetzer der englischen und französischen Texte\n"
        "The translators of the English and French texts\n"
        "Les traducteurs des textes anglais et français"));

    m_schalterOK = new ArtSchalter(this);
    m_schalterOK->setObjectName(QStringLiteral("SchalterOK"));
    m_schalterOK->setArt(KnopfOK);
    m_schalterOK->setText(QStringLiteral("OK"));
    m_schalterOK->setGeometry(72, 298, 81, 33);
    // Enter presses this button, and accept closes the dialog.
    m_schalterOK->setDefault(true);
    connect(m_schalterOK, &QPushButton::clicked, this, &QDialog::accept);
    m_schalterHilfe = new ArtSchalter(this);
    m_schalterHilfe->setObjectName(QStringLiteral("SchalterHilfe"));
    m_schalterHilfe->setArt(KnopfHelp);
    m_schalterHilfe->setText(QStringLiteral("Hilfe"));
    // Push buttons in a dialog are auto-default and would take over Enter when focused. Switched
    // off, Enter stays with OK even while the help button has the focus.
    m_schalterHilfe->setAutoDefault(false);
    m_schalterHilfe->setGeometry(168, 298, 81, 33);
    connect(m_schalterHilfe, &QPushButton::clicked, this, &TAboutBoxTrans::SchalterHilfeClick);
}

// To be called once per dialog, as each call multiplies the present sizes again. It also removes
// the system menu and the close box.
void TAboutBoxTrans::Scalieren() { skaliereFormular(this); }

void TAboutBoxTrans::SetzeSprache() {
    const char s = G().Sprache;
    // With any other letter the texts stay as they are, at first the German ones from the
    // constructor.
    if (s != 'D' && s != 'E' && s != 'F')
        return;
    // The tab is looked up by its page, so its number need not be known. The first tab reads
    // "Info" in all three languages and is left alone.
    m_pageControl1->setTabText(m_pageControl1->indexOf(m_tabSheet2), tr3("Dank", "Thanks", "merci"));
    m_productname->setText(tr3("KWB-Zoriroda für Windows", "KWB-Zoriroda for Windows", "KWB-Zoriroda pour Windows"));
    m_label4->setText(tr3("Telefon:", "Telephone:", "Téléfone:"));
    m_label10->setText(tr3("Mit Rat und Tat halfen bei der Entwicklung:", "In word and deed helped during development:",
                           "Pour le développement ont pris fait et cause:"));
    m_schalterHilfe->setText(tr3("Hilfe", "Help", "Appui"));
}

// Brings the dialog to its starting state: however it was left last time, it shows the first tab
// again with the focus on OK.
void TAboutBoxTrans::FormActivate() {
    m_version->setText(QStringLiteral("Version ") + Versionstext());
    m_label9->setText(Herstellerzeile());
    m_pageControl1->setCurrentWidget(m_tabSheet1);
    m_schalterOK->setFocus(Qt::OtherFocusReason);
}

// Qt also sends this event when a minimised window is restored, so the first tab comes to the
// front then too.
void TAboutBoxTrans::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void TAboutBoxTrans::SchalterHilfeClick() { ZeigeHilfe(QStringLiteral("Uebersicht")); }

// Connected to the web label, whose object name is Label34, not Label17. The system's default
// browser handles the address.
void TAboutBoxTrans::Label17Click() { QDesktopServices::openUrl(webAdresse()); }

// Goes to the mail program registered with the system, through the mailto scheme.
void TAboutBoxTrans::Label35Click() { QDesktopServices::openUrl(mailAdresse()); }

} // namespace zr
