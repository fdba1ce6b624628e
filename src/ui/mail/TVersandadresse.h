// The e-mail dialog after a transfer: check the printout, wait, then send now or later.
#pragma once
#include "core/mail/MailEinstellungen.h"
#include "core/mail/Statuslog.h"

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zr {

class BlinkLabel;

class TVersandadresse : public QDialog {
    Q_OBJECT
public:
    explicit TVersandadresse(QWidget* parent = nullptr);
    ~TVersandadresse() override;

    void SetzeSprache();
    void Scalieren();
    // Waits 20 s (by the tick count, painting meanwhile) after a transfer, then offers the choice.
    void FormActivate();
    void eMailJetztClick();

    // What the transfer hands over before showing the dialog.
    void setzeEmpfaenger(const QByteArray& adresse);   // line 0 of eMail
    void setzeArchiv(const QString& pfad);              // the attachment
    void setzePruefText(const QString& text);           // Label2
    bool NachVuvedaze = false;

    // Where the mail settings live; the program's own QSettings unless a test gives its own.
    void setzeEinstellungen(QSettings* s);
    // Opens the settings dialog.
    void SchalterEinstellungenClick();

    int Fehleranzahl() const { return m_fehler; }
    int Gesendet() const { return m_gesendet; }
    const Statuslog& status() const { return m_log; }

    // The password held for this run only (typed in the settings or when asked); it belongs to
    // the login and server of `e` and is never offered to another.
    static void setzeSitzungsKennwort(const MailEinstellungen& e, const QString& k);
    static void vergissSitzungsKennwort();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString kennwortFuer(const MailEinstellungen& e);
    void zeigeStatus();

    QLabel* m_label2;
    BlinkLabel* m_warten1;
    QFrame* m_panel1;
    QLabel* m_label1;
    QPushButton* m_jetzt;
    QPushButton* m_spaeter;
    QPushButton* m_einstellungen;
    QPlainTextEdit* m_status;
    QPushButton* m_ende;
    QPlainTextEdit* m_eMail;
    QLineEdit* m_eFromName;
    QLineEdit* m_eFromMail;
    QLineEdit* m_eSubj;
    QPlainTextEdit* m_eMessage;
    QLineEdit* m_eAttach;

    Statuslog m_log;
    int m_fehler = 0;
    int m_gesendet = 0;
    QString m_archiv;
    QSettings* m_settings = nullptr;
    std::unique_ptr<QSettings> m_eigeneSettings;
};

} // namespace zr
