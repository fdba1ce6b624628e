/*
 * Loads a new competition from a definition file, with one dialog class serving both as the
 * question before the import and as the report after it. ladeNeueVeranstaltung drives the
 * sequence: look for stored entries, choose a file, plan, confirm, carry out, report. It reaches
 * the user's choices through the functions in ImportSchritte, which importDialoge fills with real
 * dialogs. A refusal or an error at a step before the report ends the action with false, and
 * fuehreImportAus is called only after the summary was confirmed.
 */
#include "ui/import/TImportDialog.h"
#include "core/import/Definitionsdatei.h"
#include "core/import/Einlesen.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "ui/main/Fehlermeldung.h"
#include "ui/main/Schrift.h"
#include "ui/main/Skalierung.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace zr {

TImportDialog::TImportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TImportDialog"));
    setModal(true);
    setFont(arial(8));
    setFixedSize(520, 380);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("LabelImport"));
    m_label->setGeometry(8, 8, 504, 24);
    m_label->setFont(arial(10));
    m_label->setWordWrap(true);
    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoImport"));
    m_memo->setGeometry(8, 36, 504, 292);
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QTextEdit::WidgetWidth);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("SchalterOK"));
    m_ok->setGeometry(312, 340, 96, 30);
    m_ok->setDefault(true);
    m_abbrechen = new QPushButton(this);
    m_abbrechen->setObjectName(QStringLiteral("SchalterAbbrechen"));
    m_abbrechen->setGeometry(416, 340, 96, 30);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to the label and both buttons created above. m_frage is still
    // true here, so the dialog starts with the wording of the question.
    SetzeSprache();
}

void TImportDialog::SetzeSprache() {
    setWindowTitle(tr3("Neue Veranstaltung laden", "Load a new competition", "Charger une nouvelle compétition",
                       "Neue Veranstaltung laden"));
    // The wording depends on m_frage as well as on the language, so this has to run again whenever
    // either of them changes.
    m_label->setText(m_frage ? tr3("Diese Veranstaltung wird geladen:", "This competition will be loaded:",
                                   "Cette compétition va être chargée :", "Diese Veranstaltung wird geladen:")
                             : tr3("Die neue Veranstaltung ist geladen.", "The new competition is loaded.",
                                   "La nouvelle compétition est chargée.", "Die neue Veranstaltung ist geladen."));
    m_ok->setText(m_frage ? tr3("Laden", "Load", "Charger", "Laden") : QStringLiteral("OK"));
    m_abbrechen->setText(tr3("Abbrechen", "Cancel", "Annuler", "Abbrechen"));
}

void TImportDialog::Scalieren() { skaliereFormular(this); }

// m_frage must be set before SetzeSprache reads it; the other way round, a report would still
// carry the heading and the "Laden" button of the question. The text goes in as plain text, so
// characters like < in a competition's name are shown and not taken as markup.
void TImportDialog::setzeText(const QString& text, bool frage) {
    m_frage = frage;
    m_memo->setPlainText(text);
    m_abbrechen->setVisible(frage);
    SetzeSprache();
}

QString TImportDialog::text() const { return m_memo->toPlainText(); }

// The functions keep the bare parent pointer, so parent has to outlive the returned steps. The
// date is taken once, here, and not when the import runs.
ImportSchritte importDialoge(QWidget* parent) {
    ImportSchritte s;
    s.dateiWaehlen = [parent] {
        // Each pattern is listed as supplied and again in upper case, for file systems that tell
        // the two apart: patterns *.a and *.b would give "(*.a *.b *.A *.B)".
        const QString filter =
            tr3("Wettkampfdefinition", "Meet definition", "Définition de compétition", "Wettkampfdefinition") +
            QStringLiteral(" (") + definitionsMuster().join(QLatin1Char(' ')) + QLatin1Char(' ') +
            definitionsMuster().join(QLatin1Char(' ')).toUpper() + QStringLiteral(")");
        // Cancelling yields an empty string, which ladeNeueVeranstaltung takes as a quiet end
        // without a message.
        return QFileDialog::getOpenFileName(parent, tr3("Neue Veranstaltung laden", "Load a new competition",
                                                        "Charger une nouvelle compétition", "Neue Veranstaltung laden"),
                                            QString(), filter);
    };
    s.bestaetigen = [parent](const QString& text) {
        TImportDialog d(parent);
        d.Scalieren();
        d.setzeText(text, true);
        // Closing the window or pressing Escape rejects the dialog just as Cancel does, so only
        // the OK button's path leads to an import.
        return d.exec() == QDialog::Accepted;
    };
    s.berichten = [parent](const QString& text) {
        TImportDialog d(parent);
        d.Scalieren();
        d.setzeText(text, false);
        d.exec();
    };
    s.heute = QDate::currentDate();
    return s;
}

bool ladeNeueVeranstaltung(const ImportSchritte& s) {
    const QString dir = G().Programmverzeichnis;
    bool archivieren = false;
    bool weiter = true;
    // Entries present: the old competition is archived, so ask before anything else.
    if (!mitFehlermeldung([&] {
            // This return leaves only the lambda: weiter stays true and archivieren false, and the
            // action goes on without a question.
            if (!haeltMeldungen(dir))
                return;
            archivieren = true;
            weiter = ZeigeHinweis(tr3("Es sind schon Meldungen gespeichert. Die alte Veranstaltung wird unverändert in den Ordner Archiv verschoben; Verein, Kampfrichter und Schwimmer werden übernommen, ihre Meldungen nicht. Fortfahren?",
                                      "Entries are already stored. The old competition moves unchanged into the folder Archiv; the club, officials and swimmers are carried over, their entries are not. Go on?",
                                      "Des engagements sont déjà enregistrés. L'ancienne compétition est déplacée telle quelle dans le dossier Archiv ; le club, les officiels et les nageurs sont repris, leurs engagements non. Continuer ?"),
                                  2, 2, KnopfYes, KnopfNo, 0, 'C') == ErgebnisYes;
        }))
        return false;
    if (!weiter)
        return false;
    // A missing dateiWaehlen counts as cancelled, and a missing bestaetigen below as refused; a
    // missing berichten merely drops the report.
    const QString datei = s.dateiWaehlen ? s.dateiWaehlen() : QString();
    if (datei.isEmpty())
        return false;
    // Filled only when planeImport returns normally. The check that follows must therefore stay
    // ahead of the first plan->.
    std::optional<Importplan> plan;
    if (!mitFehlermeldung([&] { plan = planeImport(datei, dir); }))
        return false;
    QStringList text = plan->zusammenfassung;
    if (!plan->dateien.hinweise.isEmpty()) {
        text << QString() << tr3("Beim Lesen bemerkt:", "Noticed on reading:", "Remarqué à la lecture :");
        for (const QString& h : plan->dateien.hinweise)
            text << QStringLiteral("• ") + h;
    }
    text << QString();
    // The section on losses appears in either case, so the user is told explicitly when there are
    // none; the notes on reading above are left out when empty.
    if (plan->dateien.verluste.isEmpty()) {
        text << tr3("Unsere Dateien können alles aufnehmen, was für die Meldungen zählt.",
                    "Our files hold everything of the definition that matters for the entries.",
                    "Nos fichiers contiennent tout ce qui compte pour les engagements.");
    } else {
        text << tr3("Was unsere Dateien nicht aufnehmen können:", "What our files cannot hold:",
                    "Ce que nos fichiers ne peuvent pas contenir :");
        for (const QString& v : plan->dateien.verluste)
            text << QStringLiteral("• ") + v;
    }
    if (plan->hatMeldungen)
        text << QString()
             << tr3("Die alte Veranstaltung wird archiviert.", "The old competition will be archived.",
                    "L'ancienne compétition sera archivée.");
    if (!s.bestaetigen || !s.bestaetigen(text.join(QLatin1Char('\n'))))
        return false;
    Importergebnis erg;
    if (!mitFehlermeldung([&] {
            // Either sign of entries is enough to archive: the check at the start or the one
            // recorded in the plan. With archivieren false and plan->hatMeldungen true, the old
            // competition is still archived. An unset heute is an invalid QDate and gives way to
            // the current date.
            erg = fuehreImportAus(*plan, archivieren || plan->hatMeldungen, echtesDateisystem(),
                                  s.heute.isValid() ? s.heute : QDate::currentDate());
        }))
        return false;
    if (s.berichten)
        s.berichten(erg.bericht.join(QLatin1Char('\n')));
    return true;
}

} // namespace zr
