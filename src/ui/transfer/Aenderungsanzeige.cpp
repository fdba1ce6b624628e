/*
 * Fills a read-only panel with the changes since the last submission and sizes the dialog around
 * it, so that it takes room only when there are lines to show.
 */
#include "ui/transfer/Aenderungsanzeige.h"
#include "core/check/Aenderungen.h"
#include "core/main/Fehler.h"
#include "ui/main/Schrift.h"
#include "ui/main/Skalierung.h"

#include <QPlainTextEdit>

namespace zr {
namespace {
constexpr int Hoehe = 120; // designed height of the panel
}

Aenderungsanzeige::Aenderungsanzeige(QWidget* dialog, int oben) : QGroupBox(dialog) {
    setObjectName(QStringLiteral("GruppeAenderungen"));
    setGeometry(8, oben, 497, Hoehe - 4);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoAenderungen"));
    m_memo->setGeometry(8, 8, 481, Hoehe - 20);
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_memo->setFont(arial(8, false));
    hide();
}

void Aenderungsanzeige::aktualisiere(int breite, int hoehe) {
    QStringList zeilen;
    try {
        if (const std::optional<SeitEinreichung> s = AenderungenSeitEinreichung())
            zeilen = s->zeilen();
    } catch (const IoFehler& e) {
        // The error text becomes the only line, so a failed read opens the panel too.
        zeilen << e.text();
    }
    m_memo->setPlainText(zeilen.join(QLatin1Char('\n')));
    setVisible(!zeilen.isEmpty());
    // The height is set from the designed values, not from the present size, so repeated calls do
    // not add up: 454 becomes 574 with the panel.
    window()->setFixedSize(kuerze(breite), kuerze(zeilen.isEmpty() ? hoehe : hoehe + Hoehe));
}

} // namespace zr
