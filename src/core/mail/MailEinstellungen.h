// The mail server settings, kept per user; the password lives in the system keychain.
#pragma once
#include <QSettings>
#include <QString>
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

} // namespace zr
