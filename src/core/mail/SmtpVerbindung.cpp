#include "core/mail/SmtpVerbindung.h"

#include <QDateTime>
#include <QFile>

#include <curl/curl.h>

#include <algorithm>

namespace zr {

struct SmtpVerbindung::Impl {
    MailEinstellungen e;
    QByteArray kennwort;
    QFile log;
    CURL* curl = nullptr;
    char fehlerpuffer[CURL_ERROR_SIZE] = {};
    QByteArray letzterFehler;
    std::function<void()> verbunden;
    bool noopGesendet = false;
    bool inAuth = false;
    QByteArray letzteAntwort; // the last line the server sent
    QByteArray antwort;       // the last one before QUIT
    bool quit = false;

    void protokolliere(const char* richtung, const QByteArray& zeile) {
        if (!log.isOpen())
            return;
        log.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + ' ' + richtung + ' ' + zeile +
                  '\n');
        log.flush();
    }

    // What goes to the log never holds the credentials, in clear or in base64.
    QByteArray ohneGeheimnis(const QByteArray& zeile) {
        if (zeile.startsWith("AUTH ")) {
            inAuth = true;
            const QList<QByteArray> teile = zeile.split(' ');
            return "AUTH " + (teile.size() > 1 ? teile.at(1) : QByteArray()) + " [credentials removed]";
        }
        if (inAuth)
            return "[credentials removed]";
        if (!kennwort.isEmpty() && (zeile.contains(kennwort) || zeile.contains(kennwort.toBase64())))
            return "[credentials removed]";
        return zeile;
    }

    void eingang(const QByteArray& zeile) {
        if (inAuth && !zeile.startsWith("334"))
            inAuth = false;
        if (!quit)
            letzteAntwort = zeile;
        protokolliere("<", zeile);
    }

    void ausgang(const QByteArray& zeile) {
        if (zeile == "QUIT")
            quit = true;
        if (zeile == "NOOP" && !noopGesendet) {
            noopGesendet = true;
            if (verbunden)
                verbunden();
        }
        protokolliere(">", ohneGeheimnis(zeile));
    }

    static int debug(CURL*, curl_infotype typ, char* data, size_t size, void* user) {
        auto* self = static_cast<Impl*>(user);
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
            default: break; // message data is not logged
            }
        }
        return 0;
    }

    int ergebnis(CURLcode rc) {
        if (rc == CURLE_OK)
            return 0;
        letzterFehler = fehlerpuffer[0] ? QByteArray(fehlerpuffer) : QByteArray(curl_easy_strerror(rc));
        while (letzterFehler.endsWith('\n'))
            letzterFehler.chop(1);
        return -int(rc);
    }

    QByteArray url() const {
        const QByteArray schema = e.schutz == Verbindungsschutz::Smtps ? "smtps://" : "smtp://";
        QByteArray host = e.host.toUtf8();
        if (host.contains(':') && !host.startsWith('['))
            host = '[' + host + ']';
        return schema + host + ':' + QByteArray::number(e.wirksamerPort());
    }
};

SmtpVerbindung::SmtpVerbindung(const MailEinstellungen& e, const QString& kennwort, const QString& logPfad)
    : d(std::make_unique<Impl>()) {
    d->e = e;
    d->kennwort = kennwort.toUtf8();
    d->log.setFileName(logPfad);
    if (!logPfad.isEmpty())
        d->log.open(QIODevice::WriteOnly | QIODevice::Append);
}

SmtpVerbindung::~SmtpVerbindung() { schliesse(); }

int SmtpVerbindung::oeffne() {
    static const bool global = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!global)
        return kFehlerInit;
    d->curl = curl_easy_init();
    if (!d->curl)
        return kFehlerInit;
    CURL* c = d->curl;
    const QByteArray url = d->url();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d->fehlerpuffer);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Impl::debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, d.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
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
    if (a < 0 || b < 0)
        return text.trimmed();
    return text.mid(a + 1, b - a - 1);
}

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
    if (!ascii)
        return wert;
    static const QByteArray besondere = "()<>[]:;@\\,.\"";
    bool quoten = false;
    for (char ch : wert)
        quoten = quoten || besondere.contains(ch);
    if (!quoten)
        return wert;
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
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const int rc = d->ergebnis(curl_easy_perform(c));
    nachNoop = d->noopGesendet;
    d->verbunden = nullptr;
    return rc;
}

int SmtpVerbindung::sende(const QByteArray& absenderText, const QByteArray& empfaenger, const QByteArray& betreff,
                          const QByteArray& text, const QString& anhang) {
    CURL* c = d->curl;
    d->fehlerpuffer[0] = 0;
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);

    const QByteArray von = '<' + adresseIn(absenderText) + '>';
    const QByteArray an = '<' + adresseIn(empfaenger) + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, von.constData());
    curl_slist* rcpt = curl_slist_append(nullptr, an.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);

    const qsizetype lt = absenderText.indexOf('<');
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
        const QByteArray pfad = QFile::encodeName(anhang);
        curl_mime_filedata(teil, pfad.constData());
        curl_mime_type(teil, "application/zip");
        curl_mime_encoder(teil, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
    // The message ends the session: QUIT goes out while this handle still logs the dialogue
    // (a connection left to the cleanup is closed by a handle of libcurl's own, unlogged).
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);

    const int rc = d->ergebnis(curl_easy_perform(c));
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_mime_free(mime);
    curl_slist_free_all(kopf);
    curl_slist_free_all(rcpt);
    return rc;
}

void SmtpVerbindung::schliesse() {
    if (d && d->curl) {
        curl_easy_cleanup(d->curl); // sends QUIT on the open connection
        d->curl = nullptr;
    }
    if (d && d->log.isOpen())
        d->log.close();
}

QByteArray SmtpVerbindung::antwort() const { return d->letzteAntwort; }

QByteArray SmtpVerbindung::fehlertext(int code) const {
    if (code == kFehlerAdresse)
        return "malformed e-mail address";
    if (code == kFehlerInit)
        return "the mail library could not be initialised";
    if (code < 0 && !d->letzterFehler.isEmpty())
        return d->letzterFehler;
    if (code < 0)
        return curl_easy_strerror(CURLcode(-code));
    return QByteArray();
}

} // namespace zr
