/*
 * Sends the archive as two mails with the same content, first to the entry address and then to the
 * club itself, each over its own SMTP connection. SendeBeide resets the counters and the result,
 * fills the fields once, runs SendeMail twice and records the sending when both mails went out.
 * SendeMail returns nothing: its outcome lies in the status log, in the last entry of the result,
 * and in the counters, where a call raises either Gesendet or Fehleranzahl by one.
 */
#include "core/mail/Versand.h"
#include "core/check/Einreichung.h"
#include "core/mail/SmtpVerbindung.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>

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
    // The indexes 8 and 9 are the two placeholder lines at the end of nachrichtenText(). Adding or
    // removing a line there means moving these indexes too, or the names land in the wrong place.
    f.eMessage[8] = verein.Partner();
    f.eMessage[9] = verein.Vereinsname();
    return f;
}

// The size must be exactly 2: a sending cancelled after the first mail has one entry, and direct
// calls of SendeMail add entries without clearing older ones.
bool VersandErgebnis::beideAngenommen() const {
    return zustellungen.size() == 2 && zustellungen.at(0).angenommen && zustellungen.at(1).angenommen;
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
// A status line in the user's language (English where none is chosen, as from the command line).
QByteArray statusText(const char* de, const char* en, const char* fr) { return nachCp1252(tr3(de, en, fr, en)); }
} // namespace

void Versand::SendeMail(const QByteArray& Empfaenger, const MailFelder& f) {
    Statuslog& log = m_log;
    // The entry goes in before the first check, so a mail that fails early still appears, marked
    // as not accepted. The success path at the end changes it through last(), so nothing else may
    // append in between.
    m_ergebnis.zustellungen.append({Empfaenger, false, QByteArray()});
    log.SchreibeStatusZeile(QByteArray());
    // In an empty log the LF above merely creates the first line, the size is 1 and the heading
    // starts at the top. A later mail finds more lines and gets a second blank one as a gap.
    if (log.zeilen().size() > 1)
        log.SchreibeStatusZeile(QByteArray());
    // The label takes 14 bytes in each language, which leaves 40 for the address, the same length
    // SendeBeide cuts to.
    log.SchreibeMeldung((statusText("eMail an:     ", "eMail to:     ", "eMail à :     ") + Empfaenger).left(54));
    log.SchreibeStatusZeile(QByteArray(60, '='));

    // For checks made before a connection object exists, so there is nothing to close. Returning
    // its void result lets a check log, count and leave in one statement.
    const auto abbruch = [&](const QByteArray& meldung) {
        log.SchreibeMeldung(meldung);
        log.SchreibeMeldung(
            statusText("Versand der eMail abgebrochen", "shipping eMail cancelled", "envoi de l'eMail annulé"));
        log.SchreibeStatusZeile(QByteArray());
        ++Fehleranzahl;
    };
    if (m_e.host.trimmed().isEmpty())
        return abbruch(statusText("kein SMTP-Server", "no SMTP-Server", "pas de serveur SMTP"));
    if (m_e.benutzer.isEmpty())
        return abbruch(statusText("kein Anmeldename", "no login-name", "pas d'identifiant"));
    if (m_kennwort.isEmpty())
        return abbruch(statusText("kein Kennwort", "no password", "pas de mot de passe"));
    if (f.eFromName.isEmpty())
        return abbruch(statusText("kein Absendername", "no from-name", "pas de nom d'expéditeur"));
    if (f.eFromMail.isEmpty())
        return abbruch(
            statusText("keine Absender-eMail-Adresse", "no from-eMail-adress", "pas d'adresse eMail d'expéditeur"));
    if (Empfaenger.isEmpty())
        return abbruch(statusText("keine Empfänger-eMail-Adresse", "no to-eMail-adress",
                                  "pas d'adresse eMail de destinataire"));
    if (f.eSubj.isEmpty())
        return abbruch(statusText("kein Betreff", "no subject", "pas d'objet"));
    if (f.eMessage.isEmpty())
        return abbruch(statusText("kein eMail-Text", "no mail-text", "pas de texte de l'eMail"));

    SmtpVerbindung smtp(m_e, m_kennwort, m_mailerLog);
    smtp.setzeZeitlimits(m_limits);
    smtp.setzeAbbruch(m_abbruch);
    // A dialogue log that cannot be written is reported, but it neither stops the mail nor counts
    // in Fehleranzahl.
    if (!m_mailerLog.isEmpty() && !smtp.logFehler().isEmpty())
        log.SchreibeMeldung(nachCp1252(tr3("%1 kann nicht geschrieben werden (%2).", "%1 cannot be written (%2).",
                                           "%1 ne peut pas être écrit (%2).", "%1 cannot be written (%2).")
                                           .arg(QDir::toNativeSeparators(m_mailerLog), smtp.logFehler())));
    const int init = smtp.oeffne();
    if (init < 0) {
        log.SchreibeMeldung(statusText("Initialisierungsfehler (Fehler ", "Initialisation error (Error ",
                                       "Erreur d'initialisation (erreur ") +
                                QByteArray::number(init) + ')');
        ++Fehleranzahl;
        return;
    }
    // The prefix is written without a LF, so the error text, or the code line if there is no text,
    // continues on the same line. Failures from the address checks onward go through here, which
    // also closes the connection object and notes a cancel in the result.
    const auto fehler = [&](const QByteArray& vorsatz, int code) {
        log.SchreibeStatus(vorsatz, true);
        // The texts of a cancel, a silent server or an unreadable attachment are our own.
        log.SchreibeSeeFehler(code, smtp.fehlertext(code), code <= kFehlerAbbruch);
        ++Fehleranzahl;
        if (code == kFehlerAbbruch)
            m_ergebnis.abgebrochen = true;
        smtp.schliesse();
    };

    // The sender has the form "Name <address>", the recipient is the bare bracketed address. Both
    // are checked before connecting, so a rejected one never reaches the server.
    const QByteArray absender = f.eFromName + ' ' + inKlammern(f.eFromMail);
    if (const int rc = SmtpVerbindung::pruefeAdresse(absender); rc < 0)
        return fehler(statusText("Absender: ", "sender: ", "expéditeur : "), rc);
    const QByteArray empfaenger = inKlammern(Empfaenger);
    if (const int rc = SmtpVerbindung::pruefeAdresse(empfaenger); rc < 0)
        return fehler(statusText("Empfänger: ", "receiver: ", "destinataire : "), rc);

    log.SchreibeMeldung(statusText("Verbindung wird aufgebaut ...", "Connecting ...", "Connexion ..."));
    // Tells after a failure which step the log names: "seeCommand: " if the call has set it,
    // "seeSmtpConnect: " if it is still false.
    bool nachNoop = false;
    const int rc = smtp.verbindeUndNoop(
        absender,
        [&] {
            log.SchreibeMeldung(statusText("Verbunden.", "Connected.", "Connecté."));
            log.SchreibeMeldung(statusText("Sende NOOP ...", "Sending NOOP ...", "Envoi de NOOP ..."));
        },
        nachNoop);
    if (rc < 0)
        return fehler(nachNoop ? QByteArray("seeCommand: ") : QByteArray("seeSmtpConnect: "), rc);
    // A server that offers no AUTH is used without a login; the log must not claim one.
    if (smtp.angemeldet())
        log.SchreibeMeldung(
            statusText("Anmeldung erfolgreich !", "Authentication successful !", "Authentification réussie !"));
    else
        log.SchreibeMeldung(statusText("Keine Anmeldung: der Server bietet keine an.",
                                       "No login took place: the server offers none.",
                                       "Pas de connexion : le serveur n'en propose pas."));

    log.SchreibeMeldung(statusText("eMail wird gesendet ...", "Sending mail ...", "Envoi de l'eMail ..."));
    // A path of blanks counts as no attachment; any other path is passed on untrimmed, since
    // blanks can belong to a file name.
    const QString anhang = f.eAttach.trimmed().isEmpty() ? QString() : f.eAttach;
    QByteArray text;
    // CRLF goes between the lines and not after the last one, so ten lines get nine separators.
    for (qsizetype i = 0; i < f.eMessage.size(); ++i) {
        if (i)
            text.append("\r\n");
        text.append(f.eMessage.at(i));
    }
    if (const int s = smtp.sende(absender, empfaenger, f.eSubj, text, anhang); s < 0)
        return fehler("seeSendEmail: ", s);
    log.SchreibeMeldung(statusText("Die eMail wurde gesendet.", "Email has been sent.", "L'eMail a été envoyé."));
    // Reached only after sende() reported no error. Antworten and Gesendet grow together here, so
    // Antworten holds one answer per accepted mail, in the order sent.
    m_ergebnis.zustellungen.last().angenommen = true;
    m_ergebnis.zustellungen.last().antwort = smtp.antwort();
    smtp.schliesse();
    Antworten << smtp.antwort();
    ++Gesendet;
}

void Versand::SendeBeide(const TVereinRecord& verein, const QByteArray& meldeadresse, const QString& archiv) {
    // These resets make the comparison with 2 further down valid; SendeMail on its own just adds
    // to whatever the counters hold.
    Fehleranzahl = 0;
    Gesendet = 0;
    Antworten.clear();
    m_ergebnis = {};
    // The log holds this sending only; a failure to write it is reported by each connection.
    if (!m_mailerLog.isEmpty())
        beginneSmtpLog(m_mailerLog);
    const MailFelder f = mailFelder(verein, archiv);
    SendeMail(meldeadresse.left(40), f);
    // Without a cancel the club's copy is sent even if the first mail failed. With one, the second
    // SendeMail is not started, so the result keeps a single entry and nothing is recorded.
    if (m_abbruch && m_abbruch->ausgeloest()) {
        m_ergebnis.abgebrochen = true;
        m_log.SchreibeStatusZeile(QByteArray());
        m_log.SchreibeMeldung(nachCp1252(tr3("Versand abgebrochen: die Kopie an %1 wurde nicht gesendet.",
                                             "Sending cancelled: the copy to %1 has not been sent.",
                                             "Envoi annulé : la copie à %1 n'a pas été envoyée.",
                                             "Sending cancelled: the copy to %1 has not been sent.")
                                             .arg(ausCp1252(verein.eMail().left(40).trimmed()))));
        return;
    }
    SendeMail(verein.eMail().left(40), f);
    if (Gesendet == 2 && Fehleranzahl == 0)
        vermerke({meldeadresse.left(40), verein.eMail().left(40)}, archiv);
}

void Versand::vermerke(const QList<QByteArray>& an, const QString& archiv) {
    QStringList empfaenger, antworten;
    // The addresses are trimmed here because they come from fixed-length fields. They match the
    // answers by position, as the caller gets here only when both mails were accepted.
    for (const QByteArray& a : an)
        empfaenger << ausCp1252(a.trimmed());
    for (const QByteArray& a : Antworten)
        antworten << QString::fromUtf8(a);
    // The mails are out; a record that cannot be kept is said, but sending stays a success.
    const QString fehler = VermerkeVersand(m_mailerLog, archiv, empfaenger, antworten);
    if (!fehler.isEmpty()) {
        m_log.SchreibeStatusZeile(statusText("Einreichungsprotokoll nicht geschrieben:", "Submission log not written:",
                                             "Journal des envois non écrit :"));
        m_log.SchreibeStatusZeile(nachCp1252(fehler));
    }
}

} // namespace zr
