// zoriroda-cli competition details: shows or changes what the new entry formats need beyond
// the organiser's files (Details.ini).
#include "cli/Cli.h"
#include "core/details/Wettkampfdetails.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "core/records/VereinRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zr::cli {
namespace {

// Values --course accepts, in upper case because the argument is upper-cased before the lookup, so
// "fw" is found as "FW". The error message joins this list, but the usage text spells the values
// out again and must be changed along with it.
const QStringList kBahnen{QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("33"),
                          QStringLiteral("50"), QStringLiteral("FW"), QStringLiteral("X")};
const QStringList kZeitmessung{QStringLiteral("HANDZEIT"), QStringLiteral("AUTOMATISCH"),
                               QStringLiteral("HALBAUTOMATISCH")};

// The town of the organiser's entry address, the default of the meet's town.
QString adressOrt(const QString& dir) {
    // An IoFehler ends as an empty town, so the listing still prints when the club file cannot be
    // read.
    try {
        Global& g = G();
        // This works on the shared Global, not on a copy: after the call its program directory is
        // dir. The directory has to be set before VereinDatei is used below.
        g.zuruecksetzen();
        g.setzeProgrammverzeichnis(dir);
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        if (f->size() < 1)
            return {};
        const QString ort = ausCp1252(f->readAt<TVereinRecord>(0).Ort()).trimmed();
        return ort == u"???" ? QString() : ort;
    } catch (const IoFehler&) {
        return {};
    }
}

// Prints one line per setting and marks the defaults. For nation, course and timing the mark
// compares with a default-constructed Wettkampfdetails, so a value that was given explicitly but
// equals the default is marked too.
void zeige(const Wettkampfdetails& d, const QString& dir, bool gespeichert, QTextStream& out) {
    const Wettkampfdetails vorgabe;
    const auto mitVorgabe = [](const QString& wert, bool istVorgabe) {
        return istVorgabe ? wert + QStringLiteral(" (default)") : wert;
    };
    // An empty d.ort means that no town was set. Only then does adressOrt run, and with it the
    // change to the shared Global.
    const QString ort = d.ort.isEmpty() ? adressOrt(dir) : d.ort;
    out << "town: " << (d.ort.isEmpty() ? QStringLiteral("%1 (default: the town of the entry address)").arg(ort) : ort)
        << "\n";
    out << "nation: " << mitVorgabe(d.nation, d.nation == vorgabe.nation) << "\n";
    out << "course: " << mitVorgabe(d.bahnlaenge, d.bahnlaenge == vorgabe.bahnlaenge) << "\n";
    out << "timing: " << mitVorgabe(d.zeitmessung, d.zeitmessung == vorgabe.zeitmessung) << "\n";
    out << "direct debit: " << mitVorgabe(d.lastschrift ? QStringLiteral("yes") : QStringLiteral("no"), !d.lastschrift)
        << "\n";
    QStringList formate;
    // The printed names come from gewaehlteFormate(), but the mark asks the stored list, where
    // empty stands for the default.
    for (Exportformat f : d.gewaehlteFormate())
        formate << formatKennung(f);
    out << "formats: " << mitVorgabe(formate.join(QLatin1Char(',')), d.formate.isEmpty()) << "\n";
    // A section may be listed without a valid start time; it is skipped here and falls under the
    // line for the other sections.
    for (const AbschnittDetails& a : d.abschnitte)
        if (a.anfangszeit.isValid())
            out << "section " << a.nr << " starts: " << a.anfangszeit.toString(QStringLiteral("HH:mm")) << "\n";
    out << "other sections start: 00:00 (default)\n";
    if (!gespeichert)
        out << "(no " << kDetailsDatei << " yet: every value is the default)\n";
}

} // namespace

// Works in stages: collect the options, read the stored details, apply the changes in the order
// given, write once, print the result. A bad value returns before the write, so a call is stored
// as a whole or not at all. Returns 2 for wrong arguments, 1 when reading or writing fails, 0
// otherwise.
int competitionDetails(const QStringList& args, Ausgabe& io) {
    const auto usage = [&](const QString& fehler) {
        io.err << "competition details: " << fehler << "\n"
               << "usage: zoriroda-cli competition details DIR [--town T] [--nation N] [--course 16|20|25|33|50|FW|X]"
                  " [--timing HANDZEIT|AUTOMATISCH|HALBAUTOMATISCH] [--direct-debit yes|no] [--formats 5,7,8,lenex]"
                  " [--section-start N=HH:MM]\n";
        return 2;
    };
    QString dir;
    // Kept as a list in command-line order: of two --town the later wins, while --section-start
    // can be repeated for different sections.
    QList<std::pair<QString, QString>> aenderungen;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            if (!dir.isEmpty())
                return usage(QStringLiteral("only one directory may be given"));
            dir = a;
            continue;
        }
        static const QStringList bekannt{QStringLiteral("--town"),   QStringLiteral("--nation"),
                                         QStringLiteral("--course"), QStringLiteral("--timing"),
                                         QStringLiteral("--direct-debit"), QStringLiteral("--formats"),
                                         QStringLiteral("--section-start")};
        // Unknown names stop here, which is why the chain of comparisons further down needs no
        // final else.
        if (!bekannt.contains(a))
            return usage(QStringLiteral("unknown option %1").arg(a));
        if (i + 1 >= args.size())
            return usage(QStringLiteral("%1 needs a value").arg(a));
        aenderungen << std::pair{a, args.at(++i)};
    }
    if (dir.isEmpty())
        return usage(QStringLiteral("the competition directory is missing"));
    if (!QFileInfo(dir).isDir()) {
        io.err << "competition details: \"" << QDir::toNativeSeparators(dir) << "\" is no directory\n";
        return 2;
    }
    const QString pfad = QDir::toNativeSeparators(QFileInfo(dir).absoluteFilePath());
    // Stays empty when there are no stored details yet; zeige needs that difference later, after
    // the defaults have filled in.
    std::optional<Wettkampfdetails> gelesen;
    try {
        gelesen = leseDetails(pfad);
    } catch (const IoFehler& e) {
        io.err << e.text() << "\n";
        return 1;
    }
    Wettkampfdetails d = gelesen.value_or(Wettkampfdetails{});
    for (const auto& [option, wert] : aenderungen) {
        if (option == u"--town") {
            // The pattern also matches an empty value, which clears the town and brings back the
            // one from the entry address.
            static const QRegularExpression erlaubt(QStringLiteral("^[^;\\x00-\\x1f]*$"));
            if (!erlaubt.match(wert).hasMatch())
                return usage(QStringLiteral("--town may hold no ';' and no control character"));
            d.ort = wert.trimmed();
        } else if (option == u"--nation") {
            static const QRegularExpression code(QStringLiteral("^[A-Za-z]{3}$"));
            if (!code.match(wert).hasMatch())
                return usage(QStringLiteral("--nation takes a three-letter code such as GER, not \"%1\"").arg(wert));
            d.nation = wert.toUpper();
        } else if (option == u"--course") {
            if (!kBahnen.contains(wert.toUpper()))
                return usage(QStringLiteral("--course takes one of %1, not \"%2\"").arg(kBahnen.join(QLatin1Char(' ')), wert));
            d.bahnlaenge = wert.toUpper();
        } else if (option == u"--timing") {
            if (!kZeitmessung.contains(wert.toUpper()))
                return usage(QStringLiteral("--timing takes one of %1, not \"%2\"").arg(kZeitmessung.join(QLatin1Char(' ')), wert));
            d.zeitmessung = wert.toUpper();
        } else if (option == u"--direct-debit") {
            // Unlike --course and --timing this is case-sensitive: "YES" is refused.
            if (wert != u"yes" && wert != u"no")
                return usage(QStringLiteral("--direct-debit takes yes or no, not \"%1\"").arg(wert));
            d.lastschrift = wert == u"yes";
        } else if (option == u"--formats") {
            QList<Exportformat> f;
            // Empty parts are dropped, so "5,,7" gives two formats and "," gives none, which the
            // check after the loop refuses. Duplicates are dropped as well and the first position
            // counts: "7,5,7" becomes 7,5.
            for (const QString& k : wert.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto e = formatAusKennung(k);
                if (!e)
                    return usage(QStringLiteral("--formats takes 5, 7, 8 and lenex, not \"%1\"").arg(k));
                if (!f.contains(*e))
                    f << *e;
            }
            if (f.isEmpty())
                return usage(QStringLiteral("--formats needs at least one format"));
            // Dsv5 alone is stored as the empty list, the form zeige marks as the default.
            // Together with another format it stays in the list.
            d.formate = f == QList<Exportformat>{Exportformat::Dsv5} ? QList<Exportformat>{} : f;
        } else if (option == u"--section-start") {
            // The pattern checks the shape and QTime the range: "3=09:30" sets section 3, "3=9:30"
            // fails the pattern, and "3=25:00" passes it but is no valid time. Three digits at
            // most also keep toInt from overflowing.
            static const QRegularExpression re(QStringLiteral("^(\\d{1,3})=(\\d\\d:\\d\\d)$"));
            const auto m = re.match(wert);
            const QTime t = m.hasMatch() ? QTime::fromString(m.captured(2), QStringLiteral("HH:mm")) : QTime();
            if (!t.isValid())
                return usage(QStringLiteral("--section-start takes SECTION=HH:MM, not \"%1\"").arg(wert));
            const int nr = m.captured(1).toInt();
            bool da = false;
            // A known section only gets the new time and keeps its other fields; an unknown number
            // is appended below with those fields empty.
            for (AbschnittDetails& a : d.abschnitte)
                if (a.nr == nr) {
                    a.anfangszeit = t;
                    da = true;
                }
            if (!da)
                d.abschnitte << AbschnittDetails{nr, t, {}, {}};
        }
    }
    // Without options the command only shows the details and creates no file.
    if (!aenderungen.isEmpty()) {
        try {
            schreibeDetails(pfad, d);
        } catch (const IoFehler& e) {
            io.err << e.text() << "\n";
            return 1;
        }
    }
    // After a successful write the details are stored, even if none were found at the start.
    zeige(d, pfad, gelesen.has_value() || !aenderungen.isEmpty(), io.out);
    return 0;
}

} // namespace zr::cli
