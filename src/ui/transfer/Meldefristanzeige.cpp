/*
 * Gathers the entry deadline and the entries slower than their qualifying time, and hangs them as
 * a panel under the dialog when there are lines to show. The details read on the way stay
 * available through details(), which the transfer dialog uses to check the deadline before it
 * starts.
 */
#include "ui/transfer/Meldefristanzeige.h"
#include "core/details/Pflichtzeitpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Texte.h"
#include "ui/main/Schrift.h"
#include "ui/main/Skalierung.h"

#include <QPlainTextEdit>

namespace zr {
namespace {
constexpr int Hoehe = 72; // designed height of the panel
}

Meldefristanzeige::Meldefristanzeige(QWidget* dialog) : QGroupBox(dialog) {
    setObjectName(QStringLiteral("GruppeMeldeschluss"));
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoMeldeschluss"));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_memo->setFont(arial(8, false));
    hide();
}

void Meldefristanzeige::aktualisiere() {
    QStringList zeilen;
    // Emptied first, so that after a failed read details() does not return those of an earlier
    // call.
    m_details.reset();
    try {
        m_details = leseDetails(G().Programmverzeichnis);
        if (m_details) {
            const QString frist = meldeschlussText(*m_details);
            if (!frist.isEmpty())
                zeilen << tr3("Meldeschluss: %1", "Entry deadline: %1", "Date limite d'engagement : %1", "Entry deadline: %1")
                              .arg(frist);
            const QStringList langsam = PflichtzeitVerstoesse(*m_details);
            if (!langsam.isEmpty())
                zeilen << tr3("Langsamer als die Pflichtzeit:", "Slower than the qualifying time:",
                              "Plus lent que le temps de qualification :", "Slower than the qualifying time:")
                       << langsam;
        }
    } catch (const IoFehler& e) {
        zeilen << e.text();
    }
    m_memo->setPlainText(zeilen.join(QLatin1Char('\n')));
    QWidget* d = window();
    if (zeilen.isEmpty()) {
        hide();
        return;
    }
    // The panel starts at the dialog's present lower edge, so the caller must set the height
    // without this panel before each call. Otherwise the dialog would grow by another 72 designed
    // units every time.
    const int oben = d->height();
    setGeometry(kuerze(8), oben, kuerze(497), kuerze(Hoehe - 4));
    m_memo->setGeometry(kuerze(8), kuerze(8), kuerze(481), kuerze(Hoehe - 20));
    show();
    d->setFixedSize(d->width(), oben + kuerze(Hoehe));
}

} // namespace zr
