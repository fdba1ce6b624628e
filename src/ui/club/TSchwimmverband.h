// The small dialog in which the user types a FINA nation code that is not in the list.
#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zr {

class TSchwimmverband : public QDialog {
    Q_OBJECT
public:
    explicit TSchwimmverband(QWidget* parent = nullptr);

    // Scales the dialog once and sets its texts in the current language.
    void Scalieren();
    void FormActivate();
    // True when the dialog may close: three letters have been typed.
    bool FormClose() const;
    // The letters typed, in capitals.
    QString Kuerzel() const;

    QFrame* Panel1;
    QLabel* Label1;
    QLineEdit* EditFina;
    QPushButton* SchalterOK;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_skaliert = false;
};

} // namespace zr
