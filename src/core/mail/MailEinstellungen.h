// The mail server settings, kept per user; the password lives in the system keychain.
#pragma once
#include <QSettings>
#include <QString>
#include <functional>
#include <optional>

namespace zr {

enum class Verbindungsschutz { StartTls, Smtps, Keiner };

struct MailEinstellungen {
    QString host;
    int port = 0; // 0: the usual port of the protection (587, 465, 25)
    Verbindungsschutz schutz = Verbindungsschutz::StartTls;
    QString benutzer;
    QString caDatei; // extra trusted certificates (PEM); empty: the system's

    int wirksamerPort() const;
};

// Keys and defaults in one place; `s` is the program's QSettings or a test's own.
MailEinstellungen ladeMailEinstellungen(QSettings& s);
void speichereMailEinstellungen(QSettings& s, const MailEinstellungen& e);

QString schutzName(Verbindungsschutz v);                          // "starttls", "smtps", "none"
std::optional<Verbindungsschutz> schutzAusName(const QString& name);

// Whose password it is: login and server, the name of the keychain entry.
QString kennwortSchluessel(const MailEinstellungen& e);

// The keychain entry of a server and login. Each call runs the keychain job to its end.
// `fehler` receives the keychain's message when there is no entry or no keychain.
std::optional<QString> leseKennwort(const MailEinstellungen& e, QString* fehler = nullptr);
bool speichereKennwort(const MailEinstellungen& e, const QString& kennwort, QString* fehler = nullptr);

// The password of e's login for a sending, in this order: the one held for this run (typed
// earlier in the settings or when asked), the environment variable ZORIRODA_SMTP_PASSWORD,
// the keychain's entry, and last `frage`, which asks the user (nullopt when declined or
// impossible; an answer is held for the rest of the run). Empty when there is none; `warum`
// then says why, the keychain's own reason included. Not asked without server or login.
using Kennwortfrage = std::function<std::optional<QString>(const MailEinstellungen&)>;
inline constexpr const char* kKennwortVariable = "ZORIRODA_SMTP_PASSWORD";
QString ermittleKennwort(const MailEinstellungen& e, const Kennwortfrage& frage, QString* warum = nullptr);

// The password held for this run only, in memory; it belongs to the login and server of `e`
// and is never offered to another.
void merkeSitzungsKennwort(const MailEinstellungen& e, const QString& kennwort);
void vergissSitzungsKennwort();

} // namespace zr
