/*
 * Loads and saves the mail settings and finds the password that goes with them. The settings live
 * in QSettings, the password in the system keychain or, for the running program only, in a
 * mutex-guarded session store. ermittleKennwort joins the sources and asks the user last.
 */
#include "core/mail/MailEinstellungen.h"

#include "core/main/Texte.h"

#include <QEventLoop>
#include <QFileInfo>
#include <qt6keychain/keychain.h>

#include <mutex>

namespace zr {
namespace {
const QString kHost = QStringLiteral("mail/host");
const QString kPort = QStringLiteral("mail/port");
const QString kSchutz = QStringLiteral("mail/security");
const QString kBenutzer = QStringLiteral("mail/user");
const QString kCa = QStringLiteral("mail/cafile");
// Stored passwords are found under this service name; changing it would leave existing entries
// unreachable.
const QString kDienst = QStringLiteral("Zoriroda SMTP");

// A text in the user's language, English where none is chosen (the tool).
QString text3(const char* de, const char* en, const char* fr) { return tr3(de, en, fr, en); }

// The keychain says no more than "Unknown error" when it cannot be reached at all; the reason
// is then the session bus it is asked through.
QString schluesselbundFehler(const QKeychain::Job& job) {
    switch (job.error()) {
    case QKeychain::OtherError:
    case QKeychain::NoBackendAvailable: {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        const QString bus = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (bus.isEmpty())
            return text3("kein Schlüsselbund erreichbar: es läuft kein Sitzungsbus (DBUS_SESSION_BUS_ADDRESS ist leer)",
                       "no keychain can be reached: no session bus is running (DBUS_SESSION_BUS_ADDRESS is empty)",
                       "aucun trousseau accessible : aucun bus de session ne fonctionne (DBUS_SESSION_BUS_ADDRESS est vide)");
        // Only a bus given as a socket path can be checked on disk:
        // "unix:path=/run/user/1000/bus,guid=ab" gives "/run/user/1000/bus". Other kinds leave
        // pfad empty and go on to the general message.
        const QString pfad = bus.startsWith(QLatin1String("unix:path="))
                                 ? bus.mid(10).section(QLatin1Char(','), 0, 0)
                                 : QString();
        if (!pfad.isEmpty() && !QFileInfo::exists(pfad))
            return text3("kein Schlüsselbund erreichbar: der Sitzungsbus %1 existiert nicht",
                       "no keychain can be reached: the session bus %1 does not exist",
                       "aucun trousseau accessible : le bus de session %1 n'existe pas")
                .arg(pfad);
        return text3("kein Schlüsselbund-Dienst antwortet auf dem Sitzungsbus %1 (%2)",
                   "no keychain service answers on the session bus %1 (%2)",
                   "aucun service de trousseau ne répond sur le bus de session %1 (%2)")
            .arg(bus, job.errorString());
#else
        break;
#endif
    }
    default: break;
    }
    return job.errorString();
}

// Runs a keychain job synchronously; the jobs report through a signal.
bool fuehreAus(QKeychain::Job& job, QString* fehler) {
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The job is a local variable of the caller and its error is read after the loop, so it must
    // not delete itself.
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError) {
        if (fehler)
            *fehler = schluesselbundFehler(job);
        return false;
    }
    return true;
}
} // namespace

// User and host together name the keychain entry, so changing either leads to a different
// password.
QString kennwortSchluessel(const MailEinstellungen& e) { return e.benutzer + QLatin1Char('@') + e.host; }

// A port set by the user wins; zero or less means the usual port for the chosen protection.
int MailEinstellungen::wirksamerPort() const {
    if (port > 0)
        return port;
    switch (schutz) {
    case Verbindungsschutz::StartTls: return 587;
    case Verbindungsschutz::Smtps: return 465;
    case Verbindungsschutz::Keiner: return 25;
    }
    return 587;
}

QString schutzName(Verbindungsschutz v) {
    switch (v) {
    case Verbindungsschutz::StartTls: return QStringLiteral("starttls");
    case Verbindungsschutz::Smtps: return QStringLiteral("smtps");
    case Verbindungsschutz::Keiner: return QStringLiteral("none");
    }
    return QStringLiteral("starttls");
}

std::optional<Verbindungsschutz> schutzAusName(const QString& name) {
    // Comparing with schutzName keeps the spellings in one place. A new kind of protection has to
    // be added to this list, or its saved name will not be recognised.
    for (Verbindungsschutz v : {Verbindungsschutz::StartTls, Verbindungsschutz::Smtps, Verbindungsschutz::Keiner})
        if (name.compare(schutzName(v), Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

MailEinstellungen ladeMailEinstellungen(QSettings& s) {
    MailEinstellungen e;
    e.host = s.value(kHost).toString();
    e.port = s.value(kPort, 0).toInt();
    // A missing or unknown name falls back to STARTTLS, so an unprotected connection needs an
    // explicit "none".
    e.schutz = schutzAusName(s.value(kSchutz, schutzName(Verbindungsschutz::StartTls)).toString())
                   .value_or(Verbindungsschutz::StartTls);
    e.benutzer = s.value(kBenutzer).toString();
    e.caDatei = s.value(kCa).toString();
    return e;
}

// The password is not among these values; speichereKennwort stores it separately.
void speichereMailEinstellungen(QSettings& s, const MailEinstellungen& e) {
    s.setValue(kHost, e.host);
    s.setValue(kPort, e.port);
    s.setValue(kSchutz, schutzName(e.schutz));
    s.setValue(kBenutzer, e.benutzer);
    s.setValue(kCa, e.caDatei);
    s.sync();
}

std::optional<QString> leseKennwort(const MailEinstellungen& e, QString* fehler) {
    QKeychain::ReadPasswordJob job(kDienst);
    job.setKey(kennwortSchluessel(e));
    // Without the fallback the job fails when there is no keychain, instead of using plain-text
    // storage.
    job.setInsecureFallback(false);
    if (!fuehreAus(job, fehler))
        return std::nullopt;
    return job.textData();
}

bool speichereKennwort(const MailEinstellungen& e, const QString& kennwort, QString* fehler) {
    QKeychain::WritePasswordJob job(kDienst);
    job.setKey(kennwortSchluessel(e));
    job.setInsecureFallback(false);
    job.setTextData(kennwort);
    return fuehreAus(job, fehler);
}

namespace {
// Holds one password and the account it belongs to; the mutex covers both, so they always match.
struct Sitzungskennwort {
    std::mutex m;
    QString schluessel;
    QString kennwort;
};
Sitzungskennwort& sitzung() {
    // Created on first use, which C++ guarantees to happen once even with several threads.
    static Sitzungskennwort k;
    return k;
}
} // namespace

void merkeSitzungsKennwort(const MailEinstellungen& e, const QString& kennwort) {
    std::lock_guard<std::mutex> lock(sitzung().m);
    sitzung().schluessel = kennwortSchluessel(e);
    sitzung().kennwort = kennwort;
}

void vergissSitzungsKennwort() {
    std::lock_guard<std::mutex> lock(sitzung().m);
    sitzung().schluessel.clear();
    sitzung().kennwort.clear();
}

// Tries the session store, the environment variable, the keychain and then the question, and
// returns the first password found. An empty result means there is none.
QString ermittleKennwort(const MailEinstellungen& e, const Kennwortfrage& frage, QString* warum) {
    {
        // The lock ends with this block. merkeSitzungsKennwort takes the same mutex further down,
        // so holding it until then would deadlock.
        std::lock_guard<std::mutex> lock(sitzung().m);
        if (!sitzung().kennwort.isEmpty() && sitzung().schluessel == kennwortSchluessel(e))
            return sitzung().kennwort;
    }
    if (const QString k = qEnvironmentVariable(kKennwortVariable); !k.isEmpty())
        return k;
    QString schluesselbund;
    // An empty stored password counts as none; an error text is kept for the final message.
    if (auto k = leseKennwort(e, &schluesselbund); k && !k->isEmpty())
        return *k;
    // Without host or user there is no account to ask about, and warum stays untouched.
    if (e.host.isEmpty() || e.benutzer.isEmpty())
        return QString();
    if (frage) {
        if (const std::optional<QString> k = frage(e)) {
            // An empty answer is returned but not remembered, so the next call asks again. No
            // answer at all leads on to the explanation below.
            if (!k->isEmpty())
                merkeSitzungsKennwort(e, *k);
            return *k;
        }
    }
    if (warum)
        *warum = tr3("kein Kennwort für %1 auf %2: weder in %3 noch im Schlüsselbund (%4), und es wurde keins eingegeben",
                     "no password for %1 on %2: neither in %3 nor in the keychain (%4), and none was typed",
                     "pas de mot de passe pour %1 sur %2 : ni dans %3 ni dans le trousseau (%4), et aucun n'a été saisi",
                     "no password for %1 on %2: neither in %3 nor in the keychain (%4), and none was typed")
                     .arg(e.benutzer, e.host, QString::fromLatin1(kKennwortVariable),
                          schluesselbund.isEmpty() ? QStringLiteral("-") : schluesselbund);
    return QString();
}

} // namespace zr
