/*
 * Asks for a three-letter nation code and stays open until one is complete. OK, Escape and the
 * window's close button all meet the same test, FormClose, which judges the cleaned text from
 * Kuerzel. No result is stored apart from the field itself, so a caller reads Kuerzel after exec()
 * returns and before the dialog is destroyed.
 */
#include "ui/club/TSchwimmverband.h"
#include "ui/main/Schrift.h"

#include "core/club/Verein.h"
#include "core/main/Texte.h"
#include "core/main/Hinweis.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace zr {

TSchwimmverband::TSchwimmverband(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Schwimmverband"));
    setModal(true);
    setWindowTitle(QStringLiteral("Schwimmverband"));
    setFont(arial(8));
    resize(298, 173);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(8, 8, 282, 113);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 10, 258, 54);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setText(QString::fromUtf8("Bitte geben Sie das 3-stellige Nationen-Kürzel der FINA an:"));

    EditFina = new QLineEdit(Panel1);
    EditFina->setObjectName(QStringLiteral("EditFina"));
    EditFina->setGeometry(113, 74, 56, 24);
    EditFina->setAlignment(Qt::AlignCenter);
    // Up to three ASCII letters, turned into capitals as they are typed.
    EditFina->setInputMask(QStringLiteral(">aaa;_"));
    Label1->setBuddy(EditFina);

    SchalterOK = new QPushButton(this);
    SchalterOK->setObjectName(QStringLiteral("SchalterOK"));
    SchalterOK->setGeometry(111, 132, 75, 31);
    SchalterOK->setText(QStringLiteral("OK"));
    SchalterOK->setIcon(knopfSymbol(KnopfOK));
    SchalterOK->setDefault(true);
    connect(SchalterOK, &QPushButton::clicked, this, &QDialog::accept);
}

// m_skaliert keeps a repeated call from enlarging the form again, while the texts are set on each
// call and so follow a change of language.
void TSchwimmverband::Scalieren() {
    if (!m_skaliert) {
        m_skaliert = true;
        skaliereFormular(this);
    }
    Label1->setText(tr3("Bitte geben Sie das 3-stellige Nationen-Kürzel der FINA an:",
                        "Please, indicate the 3-figure nations contraction of the FINA:",
                        "Ecrivez s.v.p. l'abréviation nationale (en trois lettres) de la FINA:",
                        "Bitte geben Sie das 3-stellige Nationen-Kürzel der FINA an:"));
    SchalterOK->setText(QStringLiteral("OK"));
}

void TSchwimmverband::FormActivate() {
    EditFina->setFocus(Qt::OtherFocusReason);
    EditFina->setCursorPosition(0);
}

// Positions of the mask left empty do not count: G, a gap and R give "GR", which is too short to
// close the dialog.
QString TSchwimmverband::Kuerzel() const {
    QString t = EditFina->text();
    t.remove(QLatin1Char(' '));
    return t.toUpper();
}

bool TSchwimmverband::FormClose() const { return FinaKuerzelVollstaendig(Kuerzel()); }

// QDialog's accept() and reject() both end here, so this one override holds back either. Without
// the base call, exec() keeps running.
void TSchwimmverband::done(int r) {
    // Neither OK nor Escape closes it before three letters are there.
    if (!FormClose()) {
        EditFina->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::done(r);
}

// Deferred to the event loop, so that the focus is set after the showing has finished and is not
// moved again by it.
void TSchwimmverband::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QTimer::singleShot(0, this, &TSchwimmverband::FormActivate);
}

// Ignoring the event keeps the window open. Otherwise the base class rejects the dialog, which
// passes through done() and its test once more.
void TSchwimmverband::closeEvent(QCloseEvent* e) {
    if (!FormClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace zr
