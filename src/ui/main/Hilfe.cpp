/*
 * Finds the help file, looks for the wanted topic in it and shows the document in one reusable
 * window. installiereHilfe registers a handler that creates or reuses that window, lets oeffne
 * load the file, and shows it only when loading succeeded. The window is held through a QPointer,
 * which turns null by itself when Qt deletes the window, so the next request builds a new one.
 */
#include "ui/main/Hilfe.h"
#include "ui/main/Skalierung.h"

#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zr {
namespace {
QString g_hilfedatei;
QPointer<Hilfefenster> g_fenster;
} // namespace

void setzeHilfedatei(const QString& pfad) { g_hilfedatei = pfad; }

QString hilfedateiName(char sprache) {
    switch (sprache) {
    case 'D': return QStringLiteral("Trans-D.hlp");
    case 'F': return QStringLiteral("Trans-F.hlp");
    default: return QStringLiteral("Trans-E.hlp");
    }
}

QString hilfedatei() {
    if (!g_hilfedatei.isEmpty())
        return g_hilfedatei;
    return verbinde(G().Programmverzeichnis, hilfedateiName(G().Sprache));
}

bool hatAnker(const QString& html, const QString& anker) {
    // The closing quote must follow the name directly, so a search for "Start" does not stop at
    // "Start2". Escaping makes dots and brackets in a topic name count as plain characters.
    const QRegularExpression re(QStringLiteral("\\b(?:name|id)\\s*=\\s*[\"']%1[\"']")
                                    .arg(QRegularExpression::escape(anker)));
    return re.match(html).hasMatch();
}

Hilfefenster::Hilfefenster(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Hilfefenster"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HilfeText"));
    m_browser->setOpenExternalLinks(true);
    auto* schliessen = new QPushButton(this);
    schliessen->setObjectName(QStringLiteral("SchalterSchliessen"));
    schliessen->setText(tr3("Schließen", "Close", "Fermer", "Close"));
    connect(schliessen, &QPushButton::clicked, this, &QWidget::close);
    auto* uebersicht = new QPushButton(this);
    uebersicht->setObjectName(QStringLiteral("SchalterUebersicht"));
    uebersicht->setText(tr3("Übersicht", "Contents", "Sommaire", "Contents"));
    // Reopens the file last loaded successfully, since m_datei is set only after a good read.
    connect(uebersicht, &QPushButton::clicked, this, [this] { oeffne(m_datei, QStringLiteral("Uebersicht")); });
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(uebersicht);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_browser);
    l->addLayout(knoepfe);
    // Grows with the screen like the forms, but never beyond it (at 640 x 480 the buttons stay
    // on the screen).
    resize(kuerze(560), kuerze(480));
    begrenzeAufBildschirm(this);
}

bool Hilfefenster::oeffne(const QString& datei, const QString& thema) {
    // The resolved path is used for reading and for the message; m_datei keeps the path as it was
    // passed, so the contents button resolves it afresh.
    const QString pfad = loeseAuf(datei);
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        ZeigeHinweis(tr3("Die Hilfedatei \"%1\" kann nicht geöffnet werden (%2).",
                         "The help file \"%1\" cannot be opened (%2).",
                         "Le fichier d'aide \"%1\" ne peut pas être ouvert (%2).",
                         "The help file \"%1\" cannot be opened (%2).")
                         .arg(pfad, f.errorString()),
                     1, 1, 1, 0, 0, 'E');
        return false;
    }
    const QString html = QString::fromUtf8(f.readAll());
    m_datei = datei;
    // The file is read here first to test for the anchor, so m_thema holds the topic really shown,
    // not the one asked for.
    m_thema = hatAnker(html, thema) ? thema : QStringLiteral("Uebersicht");
    // Loaded as the document's source, so that the links between the topics work.
    QUrl quelle = QUrl::fromLocalFile(pfad);
    quelle.setFragment(m_thema);
    m_browser->setSource(quelle, QTextDocument::HtmlResource);
    m_browser->scrollToAnchor(m_thema);
    setWindowTitle(m_browser->documentTitle().isEmpty() ? QStringLiteral("KWB-Zoriroda") : m_browser->documentTitle());
    return true;
}

void installiereHilfe() {
    setzeHilfeHandler([](const QString& thema) {
        // While a modal dialog runs, the viewer must belong to it, or the modality would block it.
        QWidget* modal = QApplication::activeModalWidget();
        // Without a modal dialog an existing viewer is reused whatever its parent. With one, a
        // viewer belonging elsewhere is replaced, because a widget's parent decides whether the
        // modality lets it through.
        if (!g_fenster || (modal && g_fenster->parentWidget() != modal)) {
            delete g_fenster.data();
            g_fenster = new Hilfefenster(modal);
            // Closing deletes the window and thereby clears g_fenster. A window whose file failed
            // to open was never shown and is kept for the next try.
            g_fenster->setAttribute(Qt::WA_DeleteOnClose);
        }
        if (g_fenster->oeffne(hilfedatei(), thema)) {
            g_fenster->show();
            g_fenster->raise();
            g_fenster->activateWindow();
            // scrollToAnchor needs the laid-out document; repeat once the window has a size.
            g_fenster->browser()->scrollToAnchor(g_fenster->thema());
        }
    });
}

Hilfefenster* hilfefenster() { return g_fenster.data(); }

} // namespace zr
