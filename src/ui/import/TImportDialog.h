// "Neue Veranstaltung laden": the organiser's meet definition chosen, its summary and the list
// of what our files cannot hold shown, and the new competition written on OK.
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;

namespace zr {

// The summary and loss list before the import (OK and Cancel), or the report after it (OK).
class TImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit TImportDialog(QWidget* parent = nullptr);
    void SetzeSprache();
    void Scalieren();
    // Shows `text`; with `frage` the OK button reads "Laden" and Cancel is offered.
    void setzeText(const QString& text, bool frage);
    QString text() const;

private:
    QLabel* m_label;
    QTextEdit* m_memo;
    QPushButton* m_ok;
    QPushButton* m_abbrechen;
    bool m_frage = true;
};

// The steps of loading a competition that a test replaces.
struct ImportSchritte {
    // The chosen file; empty when the user cancelled.
    std::function<QString()> dateiWaehlen;
    // Shows the summary and loss list; true to import.
    std::function<bool(const QString& text)> bestaetigen;
    // Shows what was done.
    std::function<void(const QString& text)> berichten;
    QDate heute;
};

// The real dialogs, opened over `parent`.
ImportSchritte importDialoge(QWidget* parent);

// The whole action in the program directory: asks first when a club's entries are present
// (they are then archived), reads the chosen file, shows summary and loss list, imports on OK.
// True when a new competition was written; errors are shown through the message dialog.
bool ladeNeueVeranstaltung(const ImportSchritte& s);

} // namespace zr
