// The officials dialog: the club's officials with their group and the sections they serve.
#pragma once
#include "core/records/KariRecord.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zr {

class TTabListBox;

class TKampfrichterDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKampfrichterDlg(QWidget* parent = nullptr);
    ~TKampfrichterDlg() override;

    // Scales the dialog once, then sets its language and fills the officials list.
    void Scalieren();
    void SetzeSprache();

    // The handlers, public so that the main screen and tests can drive the dialog.
    void FormActivate();
    void SetzeComboKampfrichter();
    void ComboKampfrichterChange(int index);
    void SetzeKampfrichterAngaben();
    void AngabenChanged();
    void ZeigeZahlEinsaetze();
    // True when the caller may go on (saved, declined, or nothing to save).
    bool AngabenSpeichern();
    void SchalterLoeschenClick();
    // True when the dialog may close.
    bool FormClose();
    void HelpBtnClick();

    // Dialog state.
    TKampfrichterRecord AktuellerSatz; // working copy of the official shown
    qint32 Satznummer = 0;             // 0 while a new official is being entered
    bool Geaendert = false;
    QString TextSpeichern, TextKeinAbschnitt, TextFalscherName, TextLoeschen;

    QGroupBox* GruppeKampfrichter;
    QComboBox* ComboKampfrichter;
    QGroupBox* GruppeAngaben;
    QLabel* Label1;
    QLineEdit* EditName;
    QLabel* Label2;
    QComboBox* ComboGruppe;
    QLabel* Label3;
    TTabListBox* Einsaetze;
    QLabel* AbschnittLabel;
    QPushButton* SchalterLoeschen;
    QFrame* PanelHinweis;
    QLabel* MemoHinweis;
    QGroupBox* GruppeOK;
    QPushButton* SchalterOK;
    QPushButton* HelpBtn;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void baueFormular();
    void setzeTexte();
    // Selects the entry of record `satz` (0: the placeholder).
    void waehleSatz(qint32 satz);
    void zeigeHinweisPanel();

    qint32 m_vorherSatz = -1; // record of the previously chosen entry; -1 none
    bool m_skaliert = false;
};

} // namespace zr
