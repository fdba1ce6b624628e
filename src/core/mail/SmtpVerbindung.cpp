/*
 * Runs one SMTP session through libcurl, first a NOOP to prove connection and login, then one
 * message with an optional attachment. oeffne sets up the handles and must succeed before
 * verbindeUndNoop or sende; both push their request through fuehreAus and turn the outcome into a
 * code and text with ergebnis. The connection stays in the multi handle between the two, so the
 * message uses the session the NOOP opened. libcurl's debug callback feeds the log and also tracks
 * login, NOOP and the final reply. An Abbruch shared with another thread ends a running transfer
 * through its flag, its mutex and the registered socket.
 */
#include "core/mail/SmtpVerbindung.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zr {

// The flag is set before the socket is shut down, so that whatever error the shutdown causes in
// the transfer is already recognised by ergebnis as a cancel. The wake-up ends a running
// curl_multi_poll; without a registered socket or multi handle only the flag takes effect, and
// fuehreAus or fortschritt finds it later.
void Abbruch::ausloesen() {
    m_ausgeloest = true;
    std::lock_guard<std::mutex> lock(m_mutex);
#ifndef _WIN32
    // The socket is closed only under this lock (see schliesseSocket), so it is still ours.
    if (m_socket >= 0)
        ::shutdown(int(m_socket), SHUT_RDWR);
#endif
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

// Takes no lock itself: the caller must already hold m_mutex, as oeffneSocket and schliesseSocket
// do. Locking here as well would deadlock, since the mutex is not recursive.
void Abbruch::setzeSocket(long long s) { m_socket = s; }

// The lock keeps ausloesen from waking a handle that is being withdrawn. Once beobachte(nullptr)
// has returned, no cancel can touch the multi handle any more, so it may be cleaned up.
void Abbruch::beobachte(void* multi) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_multi = multi;
}

namespace {
using Uhrzeit = std::chrono::steady_clock;

// The log is ours alone: a link, a FIFO or a device in its place is refused, never written through.
QString oeffneLog(QFile& log, const QString& pfad, bool neu) {
#ifndef _WIN32
    const QByteArray n = QFile::encodeName(pfad);
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open from waiting for a
    // reader when a FIFO sits at the path. O_TRUNC is added only for a new log; otherwise earlier
    // lines stay and O_APPEND puts each write at the end.
    const int fd = ::open(n.constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (neu ? O_TRUNC : 0), 0644);
    if (fd < 0)
        return errno == ELOOP ? tr3("es ist eine Verknüpfung", "it is a link", "c'est un lien", "it is a link")
                              : QString::fromLocal8Bit(std::strerror(errno));
    // The check is made on the open descriptor, not on the path, so it concerns the very file that
    // will be written even if the path is swapped meanwhile. After it the flags are set anew
    // without O_NONBLOCK, which was needed for the open only.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return tr3("keine gewöhnliche Datei", "not a plain file", "pas un fichier ordinaire", "not a plain file");
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    // From a successful open on, the QFile owns the descriptor and closes it; after a failed one
    // it is still ours to close.
    if (!log.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return log.errorString();
    }
    return QString();
#else
    if (QFileInfo(pfad).isSymLink())
        return tr3("eine Verknüpfung", "a link", "un lien", "a link");
    log.setFileName(pfad);
    if (!log.open(QIODevice::WriteOnly | (neu ? QIODevice::Truncate : QIODevice::Append)))
        return log.errorString();
    return QString();
#endif
}
// The status line of an attachment that cannot be sent, in the user's language.
QByteArray anhangText(const QString& pfad, const QByteArray& grund) {
    // Both values go into a single arg call, which replaces the markers in one pass: a path that
    // itself contains "%2" stays as it is. The reason arrives in CP1252, is widened for the
    // formatting, and the whole text is returned in CP1252.
    return nachCp1252(tr3("Anhang \"%1\": %2", "attachment \"%1\": %2", "pièce jointe \"%1\" : %2",
                          "attachment \"%1\": %2")
                          .arg(QDir::toNativeSeparators(pfad), ausCp1252(grund)));
}
} // namespace

// The state behind the connection. libcurl gets its address as user data for the callbacks, so it
// must stay at one place in memory and outlive both handles.
struct SmtpVerbindung::Impl {
    MailEinstellungen e;
    QByteArray kennwort;
    QFile log;
    QString logFehler;
    CURL* curl = nullptr;
    CURLM* multi = nullptr;
    // libcurl writes its detailed error here and keeps the pointer, so the buffer must live as
    // long as the easy handle. It is emptied before each request, or an old text would explain a
    // new failure.
    char fehlerpuffer[CURL_ERROR_SIZE] = {};
    // The text for the last failed request, in CP1252 where it is our own; ergebnis or the
    // attachment check in sende sets it and fehlertext hands it out.
    QByteArray letzterFehler;
    std::function<void()> verbunden;
    bool noopGesendet = false;
    bool inAuth = false;
    bool authGesendet = false;
    bool angemeldet = false;
    // The answer to the message: the reply after DATA's 354.
    enum class Daten { Nein, DataGesendet, ImText, Fertig } daten = Daten::Nein;
    QByteArray schlussantwort;

    SmtpZeitlimits limits;
    Abbruch* abbruch = nullptr;
    // When the last sign of life was seen. A steady clock is used, so a change of the system time
    // neither triggers nor delays the silence limit.
    Uhrzeit::time_point letzteRegung;
    int eigenerFehler = 0; // why our progress function stopped the transfer

    // The attachment, read by us so that a failure names the file and the system's reason.
    QFile anhang;
    qint64 anhangGroesse = 0;
    // Bytes handed to libcurl so far, kept in step with the file position by suchAnhang; compared
    // with anhangGroesse it reveals a file that shrank.
    qint64 anhangGelesen = 0;
    QByteArray anhangFehler;

    void protokolliere(const char* richtung, const QByteArray& zeile) {
        if (!log.isOpen())
            return;
        log.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + ' ' + richtung + ' ' + zeile +
                  '\n');
        // Flushed line by line, so the log already holds the dialogue up to the last step if the
        // program ends abruptly.
        log.flush();
    }

    // What goes to the log never holds the credentials, in clear or in base64.
    QByteArray ohneGeheimnis(const QByteArray& zeile) {
        // The mechanism stays readable: "AUTH PLAIN abc" becomes "AUTH PLAIN [credentials
        // removed]". inAuth then hides the following lines too, because a login can continue with
        // bare base64 lines that carry no keyword; eingang ends this state.
        if (zeile.startsWith("AUTH ")) {
            inAuth = true;
            const QList<QByteArray> teile = zeile.split(' ');
            return "AUTH " + (teile.size() > 1 ? teile.at(1) : QByteArray()) + " [credentials removed]";
        }
        if (inAuth)
            return "[credentials removed]";
        // Catches the password outside the login exchange. The test for an empty password is
        // needed because every line contains the empty string and the whole log would be blanked.
        if (!kennwort.isEmpty() && (zeile.contains(kennwort) || zeile.contains(kennwort.toBase64())))
            return "[credentials removed]";
        return zeile;
    }

    void eingang(const QByteArray& zeile) {
        // 334 is the server asking for the next part of the login, so the credentials are still to
        // come; any other reply ends the exchange.
        if (inAuth && !zeile.startsWith("334"))
            inAuth = false;
        if (authGesendet && zeile.startsWith("235"))
            angemeldet = true;
        // 354 invites the message text, so every reply line after it belongs to the verdict on the
        // message. In SMTP a hyphen after the code announces more lines: "250-queued" keeps
        // collecting, "250 ok" ends it, and so does a bare "250", which is too short to have a
        // fourth character.
        if (daten == Daten::DataGesendet && zeile.startsWith("354")) {
            daten = Daten::ImText;
        } else if (daten == Daten::ImText) {
            schlussantwort += (schlussantwort.isEmpty() ? "" : "\n") + zeile;
            if (zeile.size() < 4 || zeile.at(3) != '-')
                daten = Daten::Fertig;
        }
        protokolliere("<", zeile);
    }

    void ausgang(const QByteArray& zeile) {
        // Only the first NOOP of a request reports the session as up. The callback runs inside
        // libcurl's debug callback, on the thread that performs the transfer, so it must not start
        // another request on this connection.
        if (zeile == "NOOP" && !noopGesendet) {
            noopGesendet = true;
            if (verbunden)
                verbunden();
        }
        if (zeile.startsWith("AUTH "))
            authGesendet = true;
        if (zeile == "DATA")
            daten = Daten::DataGesendet;
        protokolliere(">", ohneGeheimnis(zeile));
    }

    void regung() { letzteRegung = Uhrzeit::now(); }

    // libcurl may pass several lines in one piece, each ending in CR LF; they are split here so
    // that eingang and ausgang see single lines without line ends and can compare them exactly, as
    // with "DATA".
    static int debug(CURL*, curl_infotype typ, char* data, size_t size, void* user) {
        auto* self = static_cast<Impl*>(user);
        self->regung(); // any byte in or out shows the server is still there
        if (typ != CURLINFO_TEXT && typ != CURLINFO_HEADER_IN && typ != CURLINFO_HEADER_OUT)
            return 0; // message data is not logged
        const QByteArray stueck(data, qsizetype(size));
        for (QByteArray zeile : stueck.split('\n')) {
            if (zeile.endsWith('\r'))
                zeile.chop(1);
            if (zeile.isEmpty())
                continue;
            switch (typ) {
            case CURLINFO_TEXT: self->protokolliere("*", self->ohneGeheimnis(zeile)); break;
            case CURLINFO_HEADER_IN: self->eingang(zeile); break;
            case CURLINFO_HEADER_OUT: self->ausgang(zeile); break;
            default: break;
            }
        }
        return 0;
    }

    // Called by libcurl at least once a second while a transfer runs, and after every wake-up.
    static int fortschritt(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. That
        // code does not say why, so eigenerFehler records it for ergebnis. With antwortMs at
        // 60000, silence of more than 60 s since the last regung stops the transfer, while a long
        // upload that keeps moving goes on.
        auto* self = static_cast<Impl*>(user);
        if (self->abbruch && self->abbruch->ausgeloest()) {
            self->eigenerFehler = kFehlerAbbruch;
            return 1;
        }
        if (Uhrzeit::now() - self->letzteRegung > std::chrono::milliseconds(self->limits.antwortMs)) {
            self->eigenerFehler = kFehlerZeit;
            return 1;
        }
        return 0;
    }

#ifndef _WIN32
    // The socket is opened and closed here so that a cancel can shut it down meanwhile.
    static curl_socket_t oeffneSocket(void* user, curlsocktype, curl_sockaddr* a) {
        auto* self = static_cast<Impl*>(user);
        const curl_socket_t s = ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
        // Registered under the lock so that ausloesen sees either no socket or a valid one. A
        // cancel that came just before finds nothing to shut down, but its flag is set and
        // fortschritt ends the transfer.
        if (s != CURL_SOCKET_BAD && self->abbruch) {
            std::lock_guard<std::mutex> lock(self->abbruch->m_mutex);
            self->abbruch->setzeSocket(s);
        }
        return s;
    }
    static int schliesseSocket(void* user, curl_socket_t s) {
        auto* self = static_cast<Impl*>(user);
        if (self->abbruch) {
            // Forgetting the socket and closing it happen under one lock. Otherwise the system
            // could give the number to another file between the two, and a cancel would shut down
            // something foreign. The comparison leaves a newer registered socket alone.
            std::lock_guard<std::mutex> lock(self->abbruch->m_mutex);
            if (self->abbruch->m_socket == s)
                self->abbruch->setzeSocket(-1);
            return ::close(s);
        }
        return ::close(s);
    }
#endif

    // Called by libcurl for each piece of the attachment; 0 means end of file. With a size of 1000
    // and only 600 bytes read when the end comes, the transfer is aborted, since the recipient
    // would otherwise get a cut-off file.
    static size_t liesAnhang(char* puffer, size_t groesse, size_t anzahl, void* user) {
        auto* self = static_cast<Impl*>(user);
        const qint64 n = self->anhang.read(puffer, qint64(groesse * anzahl));
        if (n < 0) {
            self->anhangFehler = nachCp1252(self->anhang.errorString());
            return CURL_READFUNC_ABORT;
        }
        self->anhangGelesen += n;
        if (n == 0 && self->anhangGelesen < self->anhangGroesse) {
            self->anhangFehler = nachCp1252(tr3("sie wurde beim Senden kürzer", "it became shorter while it was being sent",
                                                "il a raccourci pendant l'envoi", "it became shorter while it was being sent"));
            return CURL_READFUNC_ABORT;
        }
        return size_t(n);
    }

    // Lets libcurl rewind the attachment when it has to read it again. The count must follow the
    // new position, or the shrink check in liesAnhang would count bytes twice and miss a missing
    // end.
    static int suchAnhang(void* user, curl_off_t offset, int origin) {
        auto* self = static_cast<Impl*>(user);
        if (origin != SEEK_SET || !self->anhang.seek(offset))
            return CURL_SEEKFUNC_CANTSEEK;
        self->anhangGelesen = offset;
        return CURL_SEEKFUNC_OK;
    }

    // One request on the connection. The multi interface lets a cancel from another thread
    // wake the wait at once; the progress function then ends the transfer as a failure, so the
    // connection is closed and an unfinished message is never completed.
    CURLcode fuehreAus() {
        // The reason and the clock start afresh for each request: time spent idle between NOOP and
        // message must not count as silence of the server.
        eigenerFehler = 0;
        regung();
        // A cancel before the start would otherwise still open a connection or send a command
        // before the first progress call.
        if (abbruch && abbruch->ausgeloest()) {
            eigenerFehler = kFehlerAbbruch;
            return CURLE_ABORTED_BY_CALLBACK;
        }
        if (curl_multi_add_handle(multi, curl) != CURLM_OK)
            return CURLE_FAILED_INIT;
        if (abbruch)
            abbruch->beobachte(multi);
        CURLcode rc = CURLE_OK;
        for (bool fertig = false; !fertig;) {
            int laufend = 0;
            const CURLMcode mc = curl_multi_perform(multi, &laufend);
            if (mc != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                // This failure comes from the multi handle, which does not fill the easy handle's
                // error buffer, so its text is copied there for ergebnis.
                qstrncpy(fehlerpuffer, curl_multi_strerror(mc), sizeof fehlerpuffer);
                break;
            }
            int rest = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &rest)) {
                if (m->msg == CURLMSG_DONE && m->easy_handle == curl) {
                    // The result is taken out at once, because the message belongs to libcurl and
                    // is gone after curl_multi_remove_handle.
                    rc = m->data.result;
                    fertig = true;
                }
            }
            if (fertig)
                break;
            // Waits for network activity or a wake-up, at most 200 ms, so the next
            // curl_multi_perform gives fortschritt regular chances to look at the flag and the
            // clock.
            curl_multi_poll(multi, nullptr, 0, 200, nullptr);
        }
        // Withdrawn before the function returns, so that a later cancel cannot wake a handle that
        // schliesse has freed. Removing the easy handle leaves a reusable connection in the multi
        // handle for the next request.
        if (abbruch)
            abbruch->beobachte(nullptr);
        curl_multi_remove_handle(multi, curl);
        return rc;
    }

    // Turns libcurl's result into the class's code and stores the matching text. Success is tested
    // first: a cancel that arrives after the server took the message does not turn it into a
    // failure. Then the more specific reasons come before libcurl's own, as an attachment failure
    // would otherwise show up only as an aborted callback. Other errors are returned negated, so
    // code 7 becomes -7.
    int ergebnis(CURLcode rc) {
        if (rc == CURLE_OK)
            return 0;
        // A cancel may also surface as the shut-down socket's receive or send error.
        if ((rc == CURLE_ABORTED_BY_CALLBACK && eigenerFehler == kFehlerAbbruch) || (abbruch && abbruch->ausgeloest())) {
            letzterFehler = nachCp1252(tr3("vom Benutzer abgebrochen", "cancelled by the user",
                                           "annulé par l'utilisateur", "cancelled by the user"));
            return kFehlerAbbruch;
        }
        if (rc == CURLE_ABORTED_BY_CALLBACK && eigenerFehler == kFehlerZeit) {
            letzterFehler = nachCp1252(tr3("der Server hat %1 s lang nicht geantwortet",
                                           "the server did not answer for %1 s",
                                           "le serveur n'a pas répondu pendant %1 s",
                                           "the server did not answer for %1 s")
                                           .arg((limits.antwortMs + 999) / 1000));
            // The text rounds the limit up to whole seconds, so 1500 ms is reported as 2 s.
            return kFehlerZeit;
        }
        if (!anhangFehler.isEmpty()) {
            letzterFehler = anhangText(anhang.fileName(), anhangFehler);
            return kFehlerAnhang;
        }
        letzterFehler = fehlerpuffer[0] ? QByteArray(fehlerpuffer) : QByteArray(curl_easy_strerror(rc));
        while (letzterFehler.endsWith('\n'))
            letzterFehler.chop(1);
        return -int(rc);
    }

    QByteArray url() const {
        const QByteArray schema = e.schutz == Verbindungsschutz::Smtps ? "smtps://" : "smtp://";
        QByteArray host = e.host.toUtf8();
        // A bare IPv6 address needs brackets, or its colons could not be told from the one before
        // the port: "::1" becomes "[::1]".
        if (host.contains(':') && !host.startsWith('['))
            host = '[' + host + ']';
        return schema + host + ':' + QByteArray::number(e.wirksamerPort());
    }
};

// The file is closed again when f goes out of scope; only the emptying remains. It has to run
// before the SmtpVerbindung is constructed, which opens the same path for appending.
QString beginneSmtpLog(const QString& pfad) {
    QFile f;
    return oeffneLog(f, pfad, true);
}

// A log that cannot be opened does not stop the connection: protokolliere then writes nothing, and
// the caller learns the reason from logFehler.
SmtpVerbindung::SmtpVerbindung(const MailEinstellungen& e, const QString& kennwort, const QString& logPfad)
    : d(std::make_unique<Impl>()) {
    d->e = e;
    d->kennwort = kennwort.toUtf8();
    if (!logPfad.isEmpty())
        d->logFehler = oeffneLog(d->log, logPfad, false);
}

SmtpVerbindung::~SmtpVerbindung() { schliesse(); }

// Belongs before oeffne, which copies the limits into libcurl's options; afterwards only the
// silence check in fortschritt would see a new value.
void SmtpVerbindung::setzeZeitlimits(const SmtpZeitlimits& z) { d->limits = z; }
// The object is not owned and must outlive the connection, as closing the socket still uses its
// mutex.
void SmtpVerbindung::setzeAbbruch(Abbruch* a) { d->abbruch = a; }
QString SmtpVerbindung::logFehler() const { return d->logFehler; }
bool SmtpVerbindung::angemeldet() const { return d->angemeldet; }

int SmtpVerbindung::oeffne() {
    // A function-local static, so the global initialisation runs once per process even with
    // several threads; a failure is remembered and every later call fails too.
    static const bool global = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!global)
        return kFehlerInit;
    d->curl = curl_easy_init();
    d->multi = curl_multi_init();
    // If only one handle could be made, it stays in d and schliesse frees it.
    if (!d->curl || !d->multi)
        return kFehlerInit;
    CURL* c = d->curl;
    // libcurl copies the string options, so this and the other temporary byte arrays may end with
    // the function; the error buffer and the user data pointers are kept as pointers.
    const QByteArray url = d->url();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d->fehlerpuffer);
    // More than logging hangs on this: without it libcurl never calls the debug function, and
    // NOOP, login, final reply and every sign of life would go unnoticed.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Impl::debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, d.get());
    // Progress calls are off by default; without them neither a cancel nor the silence limit would
    // reach fortschritt.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Impl::fortschritt);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, d.get());
#ifndef _WIN32
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Impl::oeffneSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, d.get());
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Impl::schliesseSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, d.get());
#endif
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(d->limits.verbindenMs));
    // libcurl's own limit for an answer backs ours up where it waits without asking us.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((d->limits.antwortMs + 999) / 1000));
    // Keeps libcurl from using signals for its timeouts, which would affect the whole
    // multi-threaded process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!d->e.caDatei.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(d->e.caDatei).constData());
    // The password never travels in clear unless the user chose an unprotected connection.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     d->e.schutz == Verbindungsschutz::Keiner ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    const QByteArray user = d->e.benutzer.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, d->kennwort.constData());
    return 0;
}

QByteArray adresseIn(const QByteArray& text) {
    const qsizetype a = text.indexOf('<');
    const qsizetype b = text.indexOf('>', a + 1);
    // Without a complete pair of brackets the whole text counts as the address, trimmed.
    if (a < 0 || b < 0)
        return text.trimmed();
    return text.mid(a + 1, b - a - 1);
}

// Demands exactly one bracket pair and one @ that is neither first nor last inside it, so
// "<@domain>" and "<local@>" are refused. Control characters are refused in the whole text, name
// included; the address itself must also be printable ASCII without spaces or the listed
// separators. sende does not repeat this check, so it belongs before it.
int SmtpVerbindung::pruefeAdresse(const QByteArray& text) {
    const qsizetype a = text.indexOf('<');
    const qsizetype b = text.lastIndexOf('>');
    if (a < 0 || b < a || text.count('<') != 1 || text.count('>') != 1)
        return kFehlerAdresse;
    const QByteArray adr = text.mid(a + 1, b - a - 1);
    const qsizetype at = adr.indexOf('@');
    if (at <= 0 || at != adr.lastIndexOf('@') || at == adr.size() - 1)
        return kFehlerAdresse;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 32 || u == 127)
            return kFehlerAdresse;
    }
    for (char ch : adr) {
        const auto u = static_cast<unsigned char>(ch);
        if (u <= 32 || u >= 127 || ch == ',' || ch == ';' || ch == '(' || ch == ')' || ch == '"' || ch == '\\')
            return kFehlerAdresse;
    }
    return 0;
}

QByteArray kopfWert(const QByteArray& cp1252) {
    QByteArray rein;
    bool ascii = true;
    for (char ch : cp1252) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 32 || u == 127)
            continue; // no line can be smuggled into the header
        if (u >= 128)
            ascii = false;
        rein.append(ch);
    }
    if (ascii)
        return rein;
    // Q encoding writes a space as "_" and other bytes as "=" with two hex digits: "Grüße" in
    // CP1252 becomes "=?windows-1252?Q?Gr=FC=DFe?=".
    QByteArray wort = "=?windows-1252?Q?";
    for (char ch : rein) {
        const auto u = static_cast<unsigned char>(ch);
        // Only what an encoded word may hold inside a display name stays literal.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || ch == '-')
            wort.append(ch);
        else if (ch == ' ')
            wort.append('_');
        else
            wort.append('=' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0'));
    }
    return wort + "?=";
}

QByteArray anzeigeName(const QByteArray& cp1252) {
    const QByteArray wert = kopfWert(cp1252);
    const bool ascii =
        std::none_of(cp1252.begin(), cp1252.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 128; });
    // An encoded word is returned without quotes, because inside a quoted string mail programs do
    // not decode it.
    if (!ascii)
        return wert;
    static const QByteArray besondere = "()<>[]:;@\\,.\"";
    bool quoten = false;
    for (char ch : wert)
        quoten = quoten || besondere.contains(ch);
    if (!quoten)
        return wert;
    // Quotes and backslashes inside get a backslash, so that they do not end the string early:
    // Sales, North becomes "Sales, North" in quotes, and a"b becomes "a\"b".
    QByteArray q = "\"";
    for (char ch : wert) {
        if (ch == '"' || ch == '\\')
            q.append('\\');
        q.append(ch);
    }
    return q + '"';
}

int SmtpVerbindung::verbindeUndNoop(const QByteArray&, const std::function<void()>& verbunden, bool& nachNoop) {
    CURL* c = d->curl;
    d->verbunden = verbunden;
    d->noopGesendet = false;
    d->fehlerpuffer[0] = 0;
    // With a custom command and no body libcurl connects, logs in and sends just this command;
    // sende has to undo both options.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const int rc = d->ergebnis(d->fuehreAus());
    nachNoop = d->noopGesendet;
    // The callback may refer to objects of the caller that end with this call, so it is not kept.
    d->verbunden = nullptr;
    return rc;
}

int SmtpVerbindung::sende(const QByteArray& absenderText, const QByteArray& empfaenger, const QByteArray& betreff,
                          const QByteArray& text, const QString& anhang) {
    CURL* c = d->curl;
    d->fehlerpuffer[0] = 0;
    d->anhangFehler.clear();
    d->schlussantwort.clear();
    d->daten = Impl::Daten::Nein;

    // The attachment must be a plain file that can be read; otherwise nothing is sent.
    if (!anhang.isEmpty()) {
        d->anhang.close();
        d->anhang.setFileName(anhang);
        // Something that exists but is no file, such as a directory or a FIFO, is refused before
        // opening, which might otherwise block. A missing file goes on to open, whose error text
        // gives the system's reason.
        const QFileInfo fi(anhang);
        if (fi.exists() && !fi.isFile())
            d->anhangFehler = nachCp1252(tr3("keine gewöhnliche Datei", "not a plain file", "pas un fichier ordinaire",
                                             "not a plain file"));
        else if (!d->anhang.open(QIODevice::ReadOnly))
            d->anhangFehler = nachCp1252(d->anhang.errorString());
        if (!d->anhangFehler.isEmpty()) {
            d->letzterFehler = anhangText(anhang, d->anhangFehler);
            return kFehlerAnhang;
        }
        d->anhangGroesse = d->anhang.size();
        d->anhangGelesen = 0;
    }

    // Takes back the NOOP settings of verbindeUndNoop, which stay on the handle from request to
    // request.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);

    const QByteArray von = '<' + adresseIn(absenderText) + '>';
    const QByteArray an = '<' + adresseIn(empfaenger) + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, von.constData());
    curl_slist* rcpt = curl_slist_append(nullptr, an.constData());
    // Unlike strings, lists are not copied by libcurl, so rcpt and kopf must live until the
    // transfer has ended.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);

    const qsizetype lt = absenderText.indexOf('<');
    // Only text before the bracket counts as display name; with "<local@domain>" alone the From
    // field holds just the address.
    const QByteArray name = (lt > 0 ? absenderText.left(lt) : QByteArray()).trimmed();
    QList<QByteArray> koepfe;
    koepfe << "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
    koepfe << "From: " + (name.isEmpty() ? QByteArray() : anzeigeName(name) + ' ') + kopfWert(von);
    koepfe << "To: " + kopfWert(an);
    koepfe << "Subject: " + kopfWert(betreff);
    curl_slist* kopf = nullptr;
    for (const QByteArray& k : koepfe)
        kopf = curl_slist_append(kopf, k.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf);

    curl_mime* mime = curl_mime_init(c);
    curl_mimepart* teil = curl_mime_addpart(mime);
    curl_mime_data(teil, text.constData(), size_t(text.size()));
    curl_mime_type(teil, "text/plain; charset=windows-1252");
    curl_mime_encoder(teil, "quoted-printable");
    if (!anhang.isEmpty()) {
        teil = curl_mime_addpart(mime);
        // The size is passed along so that libcurl knows the length in advance; reading happens
        // during the transfer through liesAnhang.
        curl_mime_data_cb(teil, curl_off_t(d->anhangGroesse), &Impl::liesAnhang, &Impl::suchAnhang, nullptr, d.get());
        const QByteArray dateiname = QFileInfo(anhang).fileName().toUtf8();
        curl_mime_filename(teil, dateiname.constData());
        curl_mime_type(teil, "application/zip");
        curl_mime_encoder(teil, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
    // The message ends the session: QUIT goes out while this handle still logs the dialogue
    // (a connection left to the cleanup is closed by a handle of libcurl's own, unlogged).
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);

    const int rc = d->ergebnis(d->fuehreAus());
    // The options are cleared before the objects are freed, so the handle is left with no pointer
    // to released memory.
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_mime_free(mime);
    curl_slist_free_all(kopf);
    curl_slist_free_all(rcpt);
    d->anhang.close();
    return rc;
}

// Can be called repeatedly, since each handle is set to null once freed. The easy handle goes
// before the multi handle, the order libcurl asks for. Closing a connection can still call
// schliesseSocket, so Impl must exist until the end; the destructor's body runs before d is
// destroyed.
void SmtpVerbindung::schliesse() {
    if (d && d->curl) {
        curl_easy_cleanup(d->curl);
        d->curl = nullptr;
    }
    if (d && d->multi) {
        curl_multi_cleanup(d->multi); // closes a connection still open, with QUIT
        d->multi = nullptr;
    }
    if (d && d->log.isOpen())
        d->log.close();
}

QByteArray SmtpVerbindung::antwort() const { return d->schlussantwort; }

// The first two codes get fixed texts because pruefeAdresse and oeffne store none, and
// letzterFehler might belong to an earlier request. Without a stored text, codes above -1000 are
// turned back into libcurl's and explained by it; 0 gives an empty text.
QByteArray SmtpVerbindung::fehlertext(int code) const {
    if (code == kFehlerAdresse)
        return "malformed e-mail address";
    if (code == kFehlerInit)
        return "the mail library could not be initialised";
    if (code < 0 && !d->letzterFehler.isEmpty())
        return d->letzterFehler;
    if (code < 0 && code > -1000)
        return curl_easy_strerror(CURLcode(-code));
    return QByteArray();
}

} // namespace zr
