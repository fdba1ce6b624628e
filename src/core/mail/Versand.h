// Sending the archive: one SMTP connection per recipient, every step written to the status log.
#pragma once
#include "core/records/VereinRecord.h"
#include "core/mail/MailEinstellungen.h"
#include "core/mail/SmtpVerbindung.h"
#include "core/mail/Statuslog.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zr {

// What the dialog's hidden fields hold when sending.
struct MailFelder {
    QByteArray eFromName;
    QByteArray eFromMail;
    QByteArray eSubj = "Meldungen / Entries / Inscriptions";
    QList<QByteArray> eMessage; // the ten lines, see nachrichtenText()
    QString eAttach;
};

// The designed message text; lines 8 and 9 are the placeholders "<Name>" and "<Verein>".
QList<QByteArray> nachrichtenText();
// The fields as sending fills them from the club record and the archive path.
MailFelder mailFelder(const TVereinRecord& verein, const QString& archiv);

// What became of one mail.
struct Zustellung {
    QByteArray empfaenger;   // the address as it was given
    bool angenommen = false; // the server took the whole message
    QByteArray antwort;      // its answer to the message ("250 ..."); empty when it never had it all
};

// What a sending achieved, for whoever records it.
struct VersandErgebnis {
    QList<Zustellung> zustellungen; // in the order sent: the organiser, then the club's copy
    bool abgebrochen = false;       // the user cancelled
    // Both mails of sending now were accepted.
    bool beideAngenommen() const;
};

class Versand {
public:
    Versand(Statuslog& log, MailEinstellungen einstellungen, QString kennwort, QString mailerLog);

    void setzeZeitlimits(const SmtpZeitlimits& z) { m_limits = z; }
    // Checked between and during the connections; may be triggered from another thread.
    void setzeAbbruch(Abbruch* a) { m_abbruch = a; }

    // One connection to `Empfaenger`; failures only reach the log and the counters.
    void SendeMail(const QByteArray& Empfaenger, const MailFelder& felder);
    // Sending now: fill the fields from the club, mail the organiser, then the club. MAILER.LOG
    // starts afresh and then holds the dialogues of this sending only. When both were accepted,
    // the sending is recorded in the submission log beside MAILER.LOG.
    void SendeBeide(const TVereinRecord& verein, const QByteArray& meldeadresse, const QString& archiv);

    const VersandErgebnis& ergebnis() const { return m_ergebnis; }

    int Fehleranzahl = 0;
    int Gesendet = 0;
    QList<QByteArray> Antworten; // the server's final answer to each mail sent

private:
    // Appends the submission record after both mails went out.
    void vermerke(const QList<QByteArray>& an, const QString& archiv);
    Statuslog& m_log;
    MailEinstellungen m_e;
    QString m_kennwort;
    QString m_mailerLog;
    SmtpZeitlimits m_limits;
    Abbruch* m_abbruch = nullptr;
    VersandErgebnis m_ergebnis;
};

} // namespace zr
