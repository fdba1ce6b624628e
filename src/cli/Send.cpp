// zoriroda-cli send: mails the archive of the last successful transfer (or the one named) as "now" in the
// e-mail dialog does.
#include "cli/Cli.h"
#include "core/mail/MailEinstellungen.h"
#include "core/mail/Versand.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Win1252.h"
#include "core/transfer/Archivvermerk.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <iostream>
#include <string>
#ifndef _WIN32
#include <termios.h>
#include <unistd.h>
#endif

namespace zr::cli {
namespace {

// Reads a line from the terminal without echoing it.
std::optional<QString> frageKennwort(QTextStream& err) {
#ifndef _WIN32
    // With piped or redirected input there is nobody to ask, so no prompt appears and no password
    // is returned.
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    err << "SMTP password: ";
    // The prompt has no line end, so it is flushed before the program waits for input.
    err.flush();
    // alt keeps the terminal's settings and neu is a copy without ECHO. alt must be put back after
    // reading, or the shell would stay without echo once the program ends.
    termios alt{};
    ::tcgetattr(STDIN_FILENO, &alt);
    termios neu = alt;
    neu.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &neu);
    std::string line;
    std::getline(std::cin, line);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &alt);
    // The user's Enter was not echoed either, so the line is ended here.
    err << "\n";
    return QString::fromStdString(line);
#else
    Q_UNUSED(err);
    return std::nullopt;
#endif
}

} // namespace

// Merges stored settings with the options, picks the archive, reads the addresses, finds the
// password and sends. Returns 2 for wrong arguments, 1 when there is no usable archive or a mail
// fails, 0 otherwise.
int befehlSend(const QStringList& args, Ausgabe& io) {
    QString dir, archiv;
    QSettings settings(QStringLiteral("Zoriroda"), QStringLiteral("Zoriroda"));
    // Loaded before the options are read so that these override single fields. The changes last
    // for this run only; nothing here writes them back.
    MailEinstellungen e = ladeMailEinstellungen(settings);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Moves the loop's own index on, so the value is not seen again as an argument. A missing
        // value leaves the function by exception, not by return code.
        const auto wert = [&]() -> QString {
            if (i + 1 >= args.size())
                throw std::runtime_error("missing value after " + a.toStdString());
            return args.at(++i);
        };
        if (a == QLatin1String("--archive"))
            archiv = wert();
        else if (a == QLatin1String("--host"))
            e.host = wert();
        else if (a == QLatin1String("--port")) {
            const QString p = wert();
            bool ok = false;
            e.port = p.toInt(&ok);
            // ok catches text such as "587x", the range check numbers such as 70000.
            if (!ok || e.port < 0 || e.port > 65535) {
                io.err << "send: --port must be a number from 0 (the usual port) to 65535, not " << p << "\n";
                return 2;
            }
        }
        else if (a == QLatin1String("--user"))
            e.benutzer = wert();
        else if (a == QLatin1String("--cafile"))
            e.caDatei = wert();
        else if (a == QLatin1String("--security")) {
            const QString s = wert();
            const auto v = schutzAusName(s);
            if (!v) {
                io.err << "send: --security must be starttls, smtps or none, not " << s << "\n";
                return 2;
            }
            e.schutz = *v;
        } else if (dir.isEmpty() && !a.startsWith(QLatin1String("--")))
            dir = a;
        else {
            io.err << "send: unexpected argument " << a << "\n";
            return 2;
        }
    }
    if (dir.isEmpty()) {
        io.err << "usage: zoriroda-cli send DIR [--archive FILE] [--host H] [--port P] [--security S] [--user U]\n";
        return 2;
    }
    const QString absDir = QFileInfo(dir).absoluteFilePath();
    G().setzeProgrammverzeichnis(QDir::toNativeSeparators(absDir));
    G().Sprache = 'E'; // the tool speaks English, as the status log does
    // An archive named with --archive skips this check against the last transfer and only has to
    // exist as a file.
    if (archiv.isEmpty()) {
        // Only what the last successful transfer of the data as it stands now wrote.
        const Versandarchiv va = VersandfertigesArchiv();
        if (va.archiv.isEmpty()) {
            io.err << "send: " << va.grund << "\n";
            return 1;
        }
        archiv = va.archiv;
    } else if (!QFileInfo(archiv).isFile()) {
        io.err << "send: " << QDir::toNativeSeparators(archiv) << " is no file\n";
        return 1;
    }

    TVereinRecord meldeadresse, verein;
    {
        // Record 0 supplies the e-mail address of the entry address, record 1 the club passed to
        // the sending. The block closes the file before any mail goes out.
        Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
        meldeadresse = f->readAt<TVereinRecord>(0);
        verein = f->readAt<TVereinRecord>(1);
    }

    QString warum;
    // The terminal is asked through the callback, when ermittleKennwort calls it. An empty
    // password does not end the command: a reason, if there is one, is printed and sending is
    // still tried.
    const QString kennwort = ermittleKennwort(e, [&io](const MailEinstellungen&) { return frageKennwort(io.err); }, &warum);
    if (kennwort.isEmpty() && !warum.isEmpty())
        io.err << "send: " << warum << "\n";

    Statuslog log;
    Versand v(log, e, kennwort, verbinde(absDir, QStringLiteral("MAILER.LOG")));
    v.SendeBeide(verein, meldeadresse.eMail(), QDir::toNativeSeparators(archiv));
    // The status lines are in Windows-1252 and are converted for output. They are printed before
    // the result, so a failure can be read above it.
    for (const QByteArray& z : log.zeilen())
        io.out << ausCp1252(z) << "\n";
    // The word depends on Fehleranzahl and the number on Gesendet: with one error and one mail
    // sent the line reads "failed: 1 of 2" and the exit code is 1.
    io.out << (v.Fehleranzahl > 0 ? "failed: " : "sent: ") << v.Gesendet << " of 2\n";
    return v.Fehleranzahl > 0 ? 1 : 0;
}

} // namespace zr::cli
