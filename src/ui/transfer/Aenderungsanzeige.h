// The transfer dialog's panel below its buttons: what changed since the last submission.
#pragma once
#include <QGroupBox>

class QPlainTextEdit;

namespace zr {

class Aenderungsanzeige : public QGroupBox {
    Q_OBJECT
public:
    // Designed below the dialog's last row at `oben`, as wide as the dialog's groups.
    Aenderungsanzeige(QWidget* dialog, int oben);

    // Reads the submission log and the data files again. Without an earlier submission the panel
    // is hidden and the dialog keeps its designed height; with one it shows the list and the
    // dialog grows by the panel. A file that cannot be read is said in the panel.
    void aktualisiere(int breite, int hoehe);

    QPlainTextEdit* memo() const { return m_memo; }

private:
    QPlainTextEdit* m_memo;
};

} // namespace zr
