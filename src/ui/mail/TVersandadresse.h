// The e-mail dialog after a transfer: check the printout, wait, then send now or later.
#pragma once
#include "core/mail/Hintergrundversand.h"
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
    // Ends the sending in progress: the connection is closed at once, the copy is not sent.
    void SchalterAbbrechenClick();
    // How long the server may take (tests shorten it).
    void setzeZeitlimits(const SmtpZeitlimits& z) { m_zeitlimits = z; }
    bool sendetGerade() const { return m_versand.laeuft(); }

    int Fehleranzahl() const { return m_fehler; }
    int Gesendet() const { return m_gesendet; }
    const Statuslog& status() const { return m_log; }
    // Of the last sending: both mails accepted, the server's answers.
    const VersandErgebnis& ergebnis() const { return m_versand.ergebnis(); }

    // The password held for this run only (typed in the settings or when asked); it belongs to
    // the login and server of `e` and is never offered to another.
    static void setzeSitzungsKennwort(const MailEinstellungen& e, const QString& k);
    static void vergissSitzungsKennwort();

    // While sending, Escape and the close box cancel instead of leaving the sending behind.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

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
    QPushButton* m_abbrechen;
    QPlainTextEdit* m_eMail;
    QLineEdit* m_eFromName;
    QLineEdit* m_eFromMail;
    QLineEdit* m_eSubj;
    QPlainTextEdit* m_eMessage;
    QLineEdit* m_eAttach;

    Statuslog m_log;
    Hintergrundversand m_versand{m_log};
    SmtpZeitlimits m_zeitlimits;
    int m_fehler = 0;
    int m_gesendet = 0;
    QString m_archiv;
    QSettings* m_settings = nullptr;
    std::unique_ptr<QSettings> m_eigeneSettings;
};

} // namespace zr
