// One SMTP connection over libcurl: EHLO, STARTTLS or SMTPS, AUTH, NOOP, MAIL/RCPT/DATA, QUIT.
// The dialogue is logged to a file with the credentials removed.
#pragma once
#include "core/mail/MailEinstellungen.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace zr {

// Negative results below -1000 are our own; others are -(libcurl's code).
constexpr int kFehlerAdresse = -1001;
constexpr int kFehlerInit = -1002;
constexpr int kFehlerAbbruch = -1003; // the user cancelled
constexpr int kFehlerZeit = -1004;    // the server stopped answering
constexpr int kFehlerAnhang = -1005;  // the attachment could not be read

// How long a connection may take to come up, and how long the server may keep silent (for
// its answer to each command, and while it takes the message).
struct SmtpZeitlimits {
    int verbindenMs = 30000;
    int antwortMs = 60000;
};

// Ends a sending from another thread: the connection in progress is closed at once and the
// sending stops with kFehlerAbbruch. One Abbruch serves one sending.
class Abbruch {
public:
    void ausloesen();
    bool ausgeloest() const { return m_ausgeloest.load(); }

private:
    friend class SmtpVerbindung;
    void beobachte(void* multi); // the libcurl handle to wake, nullptr when none runs
    // The connection's socket, shut down by a cancel so that no wait inside libcurl outlasts it.
    void setzeSocket(long long s);
    std::atomic<bool> m_ausgeloest{false};
    std::mutex m_mutex;
    void* m_multi = nullptr;
    long long m_socket = -1;
};

class SmtpVerbindung {
public:
    // The dialogue is appended to the log file `logPfad` (none when empty).
    SmtpVerbindung(const MailEinstellungen& e, const QString& kennwort, const QString& logPfad);
    ~SmtpVerbindung(); // ends the session with QUIT
    SmtpVerbindung(const SmtpVerbindung&) = delete;
    SmtpVerbindung& operator=(const SmtpVerbindung&) = delete;

    void setzeZeitlimits(const SmtpZeitlimits& z);
    void setzeAbbruch(Abbruch* a);
    // Empty when the log file is open; otherwise why it is not (a link, a directory, ...).
    QString logFehler() const;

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
    // The server's answer to the message once it had it all ("250 ..."); empty before.
    QByteArray antwort() const;

    // Whether the server accepted the login (it may offer none: then no login takes place).
    bool angemeldet() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Empties the log file for a new sending (creating it); the error text when that fails.
QString beginneSmtpLog(const QString& pfad);

// The address inside the angle brackets of a sender or recipient text.
QByteArray adresseIn(const QByteArray& text);
// A header value without line breaks or other control characters; non-ASCII as RFC 2047 words.
QByteArray kopfWert(const QByteArray& cp1252);
// The display name of a From field: an RFC 2047 word when it is not ASCII, a quoted string when
// it holds a character that would change the structure of the field (a comma splits it into two
// mailboxes), otherwise as it is.
QByteArray anzeigeName(const QByteArray& cp1252);

} // namespace zr
