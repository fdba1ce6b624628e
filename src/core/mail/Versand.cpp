#include "core/mail/Versand.h"
#include "core/mail/SmtpVerbindung.h"
#include "core/main/Win1252.h"

namespace zr {

QList<QByteArray> nachrichtenText() {
    return {QByteArray(),
            cp("Sehr geehrte Schwimmfreunde,"),
            QByteArray(),
            cp("als Anlage sind unsere Meldungen beigefügt."),
            cp("Wir bitten um eine Meldebestätigung."),
            QByteArray(),
            cp("Mit freundlichen Grüßen"),
            QByteArray(),
            "<Name>",
            "<Verein>"};
}

MailFelder mailFelder(const TVereinRecord& verein, const QString& archiv) {
    MailFelder f;
    f.eFromName = verein.Partner();
    f.eFromMail = verein.eMail();
    f.eAttach = archiv;
    f.eMessage = nachrichtenText();
    f.eMessage[8] = verein.Partner();
    f.eMessage[9] = verein.Vereinsname();
    return f;
}

Versand::Versand(Statuslog& log, MailEinstellungen einstellungen, QString kennwort, QString mailerLog)
    : m_log(log), m_e(std::move(einstellungen)), m_kennwort(std::move(kennwort)), m_mailerLog(std::move(mailerLog)) {}

namespace {
QByteArray inKlammern(QByteArray a) {
    // The brackets go around the whole address: nothing of it is cut. Blanks around it, as a
    // fixed-length field may keep them, belong to no address.
    a = a.trimmed();
    if (!a.contains('<'))
        a.prepend('<');
    if (!a.contains('>'))
        a.append('>');
    return a;
}
} // namespace

void Versand::SendeMail(const QByteArray& Empfaenger, const MailFelder& f) {
    Statuslog& log = m_log;
    log.SchreibeStatusZeile(QByteArray());
    if (log.zeilen().size() > 1)
        log.SchreibeStatusZeile(QByteArray());
    log.SchreibeStatusZeile(("eMail to:     " + Empfaenger).left(54));
    log.SchreibeStatusZeile(QByteArray(60, '='));

    const auto abbruch = [&](const char* meldung) {
        log.SchreibeStatusZeile(meldung);
        log.SchreibeStatusZeile("shipping eMail cancelled");
        log.SchreibeStatusZeile(QByteArray());
        ++Fehleranzahl;
    };
    if (m_e.host.trimmed().isEmpty())
        return abbruch("no SMTP-Server");
    if (m_e.benutzer.isEmpty())
        return abbruch("no login-name");
    if (m_kennwort.isEmpty())
        return abbruch("no password");
    if (f.eFromName.isEmpty())
        return abbruch("no from-name");
    if (f.eFromMail.isEmpty())
        return abbruch("no from-eMail-adress");
    if (Empfaenger.isEmpty())
        return abbruch("no to-eMail-adress");
    if (f.eSubj.isEmpty())
        return abbruch("no subject");
    if (f.eMessage.isEmpty())
        return abbruch("no mail-text");

    SmtpVerbindung smtp(m_e, m_kennwort, m_mailerLog);
    const int init = smtp.oeffne();
    if (init < 0) {
        log.SchreibeStatusZeile("Initialisierungsfehler (Error " + QByteArray::number(init) + ')');
        ++Fehleranzahl;
        return;
    }
    const auto fehler = [&](const char* vorsatz, int code) {
        log.SchreibeStatus(vorsatz);
        log.SchreibeSeeFehler(code, smtp.fehlertext(code));
        ++Fehleranzahl;
        smtp.schliesse();
    };

    const QByteArray absender = f.eFromName + ' ' + inKlammern(f.eFromMail);
    if (const int rc = SmtpVerbindung::pruefeAdresse(absender); rc < 0)
        return fehler("sender: ", rc);
    const QByteArray empfaenger = inKlammern(Empfaenger);
    if (const int rc = SmtpVerbindung::pruefeAdresse(empfaenger); rc < 0)
        return fehler("receiver: ", rc);

    log.SchreibeStatusZeile("Connecting ...");
    bool nachNoop = false;
    const int rc = smtp.verbindeUndNoop(
        absender,
        [&] {
            log.SchreibeStatusZeile("Connected.");
            log.SchreibeStatusZeile("Sending NOOP ...");
        },
        nachNoop);
    if (rc < 0)
        return fehler(nachNoop ? "seeCommand: " : "seeSmtpConnect: ", rc);
    log.SchreibeStatusZeile("Authentication successful !");

    log.SchreibeStatusZeile("Sending mail ...");
    const QString anhang = f.eAttach.trimmed().isEmpty() ? QString() : f.eAttach;
    QByteArray text;
    for (qsizetype i = 0; i < f.eMessage.size(); ++i) {
        if (i)
            text.append("\r\n");
        text.append(f.eMessage.at(i));
    }
    if (const int s = smtp.sende(absender, empfaenger, f.eSubj, text, anhang); s < 0)
        return fehler("seeSendEmail: ", s);
    log.SchreibeStatusZeile("Email has been sent.");
    smtp.schliesse();
    ++Gesendet;
}

void Versand::SendeBeide(const TVereinRecord& verein, const QByteArray& meldeadresse, const QString& archiv) {
    Fehleranzahl = 0;
    Gesendet = 0;
    const MailFelder f = mailFelder(verein, archiv);
    SendeMail(meldeadresse.left(40), f);
    SendeMail(verein.eMail().left(40), f);
}

} // namespace zr
