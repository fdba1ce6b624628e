// The club dialog: the entering club's name, association, ID, contact and address.
#pragma once
#include "core/club/Verein.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zr {

class TmeldenderVerein : public QDialog {
    Q_OBJECT
public:
    explicit TmeldenderVerein(QWidget* parent = nullptr);
    ~TmeldenderVerein() override;

    void SetzeSprache();
    // Scales the dialog to the screen; once per instance.
    void Scalieren();

    // The handlers, public so that the main screen and tests can drive the dialog.
    void FormActivate();
    void SetzeSchalterOK();
    void TelefonExit();
    void FaxExit();
    void eMailExit();
    void SchalterOKClick();
    void SchalterHilfeClick();
    void SchalterVerbandClick();
    void VerbandChange();
    // Selects the entry of a nation code, adding the one custom entry when it is not listed.
    void SetzeFINAKuerzel(const QByteArray& code);

    // What the fields hold now.
    VereinAngaben angaben() const;

    QLineEdit* Vereinsname;
    QComboBox* Verband;
    QLineEdit* EditID;
    QPushButton* SchalterVerband;
    QLineEdit* Partner;
    QLineEdit* Strasse;
    QLineEdit* PLZ;
    QLineEdit* Ort;
    QComboBox* Land;
    QLineEdit* Telefon;
    QLineEdit* Fax;
    QLineEdit* eMail;
    QLabel* LabelVerein;
    QLabel* LabelVerband;
    QLabel* Label1;
    QLabel* LabelPartner;
    QLabel* LabelStrasse;
    QLabel* LabelPLZ;
    QLabel* LabelWohnort;
    QLabel* LabelLand;
    QLabel* LabelTelefon;
    QLabel* LabelFax;
    QLabel* LabeleMail;
    QGroupBox* GruppeOK;
    QPushButton* SchalterOK;
    QPushButton* SchalterAbbruch;
    QPushButton* SchalterHilfe;
    QListWidget* ListBoxD;
    QListWidget* ListBoxE;
    QListWidget* ListBoxF;

    // The country names the Land list offers.
    static QStringList LandListe();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void baueFormular();
    void setzeTexte();
    QLineEdit* neuesFeld(const char* name, int oben);
    QLabel* neuesLabel(const char* name, int oben, bool rot = true);
    // Runs the check of a field once the focus has really left it.
    void nachVerlassen(QLineEdit* feld, void (TmeldenderVerein::*pruefung)());
    QStringList verbandEintraege() const;
    void setzeVerbandEintraege(const QStringList& l);

    bool m_skaliert = false;
    // Fields that were left and whose check has not run yet.
    QList<QLineEdit*> m_ausstehend;
};

} // namespace zr
