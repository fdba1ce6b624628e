// One SMTP connection over libcurl: EHLO, STARTTLS or SMTPS, AUTH, NOOP, MAIL/RCPT/DATA, QUIT.
// The dialogue is logged to a file with the credentials removed.
#pragma once
#include "core/mail/MailEinstellungen.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace zr {

// Negative results below -1000 are our own; others are -(libcurl's code).
constexpr int kFehlerAdresse = -1001;
constexpr int kFehlerInit = -1002;

class SmtpVerbindung {
public:
    SmtpVerbindung(const MailEinstellungen& e, const QString& kennwort, const QString& logPfad);
    ~SmtpVerbindung(); // ends the session with QUIT
    SmtpVerbindung(const SmtpVerbindung&) = delete;
    SmtpVerbindung& operator=(const SmtpVerbindung&) = delete;

    int oeffne();
    // 0 when `text` holds "<local@domain>" with nothing unsafe in it.
    static int pruefeAdresse(const QByteArray& text);
    // Connects and logs in; `verbunden` runs once the session is up, just before NOOP is sent.
    // `nachNoop` tells whether a failure happened after NOOP went out.
    int verbindeUndNoop(const QByteArray& absenderText, const std::function<void()>& verbunden, bool& nachNoop);
    int sende(const QByteArray& absenderText, const QByteArray& empfaenger, const QByteArray& betreff,
              const QByteArray& text, const QString& anhang);
    void schliesse();
    QByteArray fehlertext(int code) const;
    // The server's last answer before QUIT: after a sending, its answer to the message.
    QByteArray antwort() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// The address inside the angle brackets of a sender or recipient text.
QByteArray adresseIn(const QByteArray& text);
// A header value without line breaks or other control characters; non-ASCII as RFC 2047 words.
QByteArray kopfWert(const QByteArray& cp1252);
// The display name of a From field: an RFC 2047 word when it is not ASCII, a quoted string when
// it holds a character that would change the structure of the field (a comma splits it into two
// mailboxes), otherwise as it is.
QByteArray anzeigeName(const QByteArray& cp1252);

} // namespace zr
