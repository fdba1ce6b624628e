// Sending the archive: one SMTP connection per recipient, every step written to the status log.
#pragma once
#include "core/records/VereinRecord.h"
#include "core/mail/MailEinstellungen.h"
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

class Versand {
public:
    Versand(Statuslog& log, MailEinstellungen einstellungen, QString kennwort, QString mailerLog);

    // One connection to `Empfaenger`; failures only reach the log and the counters.
    void SendeMail(const QByteArray& Empfaenger, const MailFelder& felder);
    // Steps 3 to 6 of sending now: fill the fields from the club, mail the organiser, then the club.
    // When both were accepted, the sending is recorded in the submission log beside MAILER.LOG.
    void SendeBeide(const TVereinRecord& verein, const QByteArray& meldeadresse, const QString& archiv);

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
};

} // namespace zr
