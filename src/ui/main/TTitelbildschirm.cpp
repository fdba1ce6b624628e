/*
 * Builds the title screen: a frameless, disabled window in the middle of the primary screen with
 * logo, title text, version and maker's line. The constructor creates the widgets and ends with
 * FormCreate, which fills the two labels and so needs both to exist. The title's first line starts
 * empty and is supplied later through setzeTitelzeile; titelzeilen and versionszeile read back
 * what the widgets show.
 */
#include "ui/main/TTitelbildschirm.h"
#include "ui/main/Schrift.h"

#include "ui/main/BildSchalter.h"
#include "ui/main/Textfelder.h"
#include "ui/main/Version.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextEdit>

namespace zr {

TTitelbildschirm::TTitelbildschirm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Titelbildschirm"));
    // Showing the window leaves the active window active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Disabled: it takes neither the focus nor any input and cannot be clicked away.
    setEnabled(false);
    setFont(arial(8));
    resize(424, 245);
    // On a 1920 x 1080 screen at the origin the centres are (959, 539) and (211, 122), so the
    // window goes to (748, 417). Without a screen it keeps its default position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(7);
    panel->setGeometry(rect());
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    // The whole window is disabled, so its children draw with the Disabled colours; without this
    // the labels would turn grey.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 0, 0));
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);

    auto* image = new Bild(QStringLiteral(":/bilder/logo.svg"), panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(23, 27, 128, 128);

    m_memo1 = new QTextEdit(panel);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setGeometry(159, 27, 241, 110);
    m_memo1->setFrameStyle(QFrame::NoFrame);
    m_memo1->setReadOnly(true);
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont mf(QStringLiteral("Arial"));
    // Sizes in pixels keep the text in step with the fixed pixel geometry, whatever the screen's
    // resolution in dots per inch.
    mf.setPixelSize(27);
    mf.setBold(true);
    mf.setItalic(true);
    m_memo1->setFont(mf);
    m_memo1->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #800000; }"));
    setzeTitelzeile(QString());

    m_label1 = new QLabel(panel);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(159, 138, 241, 18);
    m_label1->setAlignment(Qt::AlignCenter);

    m_label2 = new QLabel(panel);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(15, 174, 393, 40);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setWordWrap(true);
    QFont lf(QStringLiteral("Arial"));
    lf.setPixelSize(11);
    lf.setBold(true);
    m_label2->setFont(lf);
    FormCreate();
}

void TTitelbildschirm::FormCreate() {
    m_label1->setText(QStringLiteral("( Version ") + Versionstext() + QStringLiteral(" )"));
    m_label2->setText(Herstellerzeile());
}

void TTitelbildschirm::setzeTitelzeile(const QString& zeile) {
    // Both lines are rewritten each time, so repeated calls replace the title instead of adding to
    // it.
    setzeZentrierteZeilen(m_memo1, {zeile, QStringLiteral("für Windows")});
}

QStringList TTitelbildschirm::titelzeilen() const { return m_memo1->toPlainText().split(QLatin1Char('\n')); }

QString TTitelbildschirm::versionszeile() const { return m_label1->text(); }

} // namespace zr
