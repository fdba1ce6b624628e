// zoriroda-cli transfer: what the transfer dialog's OK does up to the archive, without the dialog.
#include "cli/Cli.h"
#include "core/documents/DruckKopien.h"
#include "core/documents/DruckZiel.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "core/transfer/Meldegeld.h"
#include "core/transfer/Transfer.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace zr::cli {
namespace {

// Runs a complete transfer from the command line and reports the archive, the entry files, the
// fees and the totals. lies walks the arguments, finds each option in the table from optionen and
// lets its function fill a TransferOptionen; befehlTransfer then sets up the global G(), prepares
// a TLaufDaten and hands it to FuehreTransferDurch with callbacks for printing and for confirming
// notes. The exit code tells the outcomes apart: 0 done, 1 stopped by an IoFehler, 2 wrong
// arguments or no PDF printing, 3 declarations not confirmed, 4 stopped at the notes.
struct TransferOptionen {
    QString dir;
    char sprache = 'D';
    bool erklaert = false; // the user confirms the three declarations
    int kopien = 1;        // copies of each printout
    QString pdf;           // print every job as a PDF file into this directory
    QList<Exportformat> formate; // empty: the competition's choice
    bool stoppeBeiHinweisen = false; // notes stop the run instead of being printed after it
};

// One row per option; a row with a value takes the next argument. New options are new rows.
struct Option {
    const char* name;
    // With true, lies passes the next argument whatever it looks like, even if it starts with
    // "--"; with false, setze gets an empty string.
    bool mitWert;
    std::function<QString(TransferOptionen&, const QString&)> setze; // error text, empty when fine
};

// Built once and never changed afterwards, so the pointer into it that lies keeps stays valid.
const std::vector<Option>& optionen() {
    static const std::vector<Option> o = {
        {"--language", true,
         [](TransferOptionen& t, const QString& v) {
             // Lower case is accepted too, so "e" works like "E", but a longer text such as "en"
             // is refused. The message quotes the value as typed.
             const QString s = v.toUpper();
             if (s != QLatin1String("D") && s != QLatin1String("E") && s != QLatin1String("F"))
                 return QStringLiteral("--language takes D, E or F, not \"%1\"").arg(v);
             t.sprache = s.at(0).toLatin1();
             return QString();
         }},
        {"--declare", false,
         [](TransferOptionen& t, const QString&) {
             t.erklaert = true;
             return QString();
         }},
        {"--copies", true,
         [](TransferOptionen& t, const QString& v) {
             bool ok = false;
             t.kopien = v.toInt(&ok);
             // toInt gives 0 and sets ok to false for text that is no number, and both tests
             // refuse that. 1 and 999 themselves are accepted.
             if (!ok || t.kopien < 1 || t.kopien > 999)
                 return QStringLiteral("--copies takes a number from 1 to 999, not \"%1\"").arg(v);
             return QString();
         }},
        {"--formats", true,
         [](TransferOptionen& t, const QString& v) {
             // A repeated --formats replaces the earlier choice instead of adding to it.
             t.formate.clear();
             // Empty parts are skipped and repeats dropped, so "5,,7,5" gives 5 and 7 in that
             // order. A lone comma leaves the list empty, which is refused below; otherwise it
             // would pass for the competition's own choice.
             for (const QString& k : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                 const auto f = formatAusKennung(k);
                 if (!f)
                     return QStringLiteral("--formats takes 5, 7, 8 and lenex, not \"%1\"").arg(k);
                 if (!t.formate.contains(*f))
                     t.formate << *f;
             }
             return t.formate.isEmpty() ? QStringLiteral("--formats needs at least one format") : QString();
         }},
        {"--stop-at-notes", false,
         [](TransferOptionen& t, const QString&) {
             t.stoppeBeiHinweisen = true;
             return QString();
         }},
        {"--print-pdf", true,
         [](TransferOptionen& t, const QString& v) {
             t.pdf = v;
             return v.isEmpty() ? QStringLiteral("--print-pdf needs a directory") : QString();
         }},
    };
    return o;
}

// Returns the text of the first error, or an empty string when all is well. After an error t may
// be partly filled and should not be used.
QString lies(const QStringList& args, TransferOptionen& t) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            if (!t.dir.isEmpty())
                return QStringLiteral("only one directory may be given (\"%1\" and \"%2\")").arg(t.dir, a);
            t.dir = a;
            continue;
        }
        const Option* gefunden = nullptr;
        for (const Option& o : optionen())
            if (a == QLatin1String(o.name))
                gefunden = &o;
        if (!gefunden)
            return QStringLiteral("unknown option %1").arg(a);
        QString wert;
        if (gefunden->mitWert) {
            if (i + 1 >= args.size())
                return QStringLiteral("%1 needs a value").arg(a);
            // Moving i on uses up the value, so that in "--copies 3 DIR" the 3 is not taken for
            // the directory.
            wert = args.at(++i);
        }
        const QString fehler = gefunden->setze(t, wert);
        if (!fehler.isEmpty())
            return fehler;
    }
    // Tested after the loop because the directory may stand before, between or after the options.
    if (t.dir.isEmpty())
        return QStringLiteral("the competition directory is missing");
    return QString();
}

} // namespace

int befehlTransfer(const QStringList& args, Ausgabe& io) {
    TransferOptionen t;
    if (const QString f = lies(args, t); !f.isEmpty()) {
        io.err << "transfer: " << f << "\n"
               << "usage: zoriroda-cli transfer DIR --language D|E|F --declare [--formats 5,7,8,lenex] [--stop-at-notes]"
                  " [--copies N] [--print-pdf OUTDIR]\n";
        return 2;
    }
    const QFileInfo fi(t.dir);
    if (!fi.isDir()) {
        io.err << "transfer: \"" << QDir::toNativeSeparators(t.dir) << "\" is no directory\n";
        return 2;
    }

    Global& g = G();
    // The reset comes first, so that it cannot undo the directory and language set next.
    g.zuruecksetzen();
    // The competition directory is what is passed here. BereiteLaufVor gets nothing but lauf, so
    // the directory reaches it through G().
    g.setzeProgrammverzeichnis(QDir::toNativeSeparators(fi.absoluteFilePath()));
    g.Sprache = t.sprache;

    const QStringList versicherung = VersicherungsTexte(t.sprache);
    // Refused before the run is prepared. The declarations go to the normal output so the user can
    // read what --declare confirms, and the refusal goes to the error output.
    if (!t.erklaert) {
        for (const QString& z : versicherung)
            io.out << z << "\n";
        io.err << tr3("Abgelehnt: bestätigen Sie die drei Versicherungen mit --declare. Es wurde nichts geschrieben.",
                      "Refused: confirm the three declarations with --declare. Nothing has been written.",
                      "Refusé : confirmez les trois déclarations avec --declare. Rien n'a été écrit.")
               << "\n";
        return 3;
    }

    try {
        TLaufDaten lauf;
        BereiteLaufVor(lauf);
        if (!lauf.BemerkungenGekuerzt.isEmpty())
            io.err << lauf.BemerkungenGekuerzt << "\n";
        // Set after BereiteLaufVor has filled lauf, so the values from the command line are the
        // ones that count.
        lauf.Kopien = t.kopien;
        lauf.Formate = t.formate;
        // The print target is made before anything is written, so a tool without one refuses cleanly.
        const auto drucker = t.pdf.isEmpty() ? nullptr : ErzeugePdfDrucker(QFileInfo(t.pdf).absoluteFilePath());
        if (!t.pdf.isEmpty() && !drucker) {
            io.err << "transfer: this program cannot print to PDF\n";
            return 2;
        }
        // Printed once the documents are made and before packing, as the dialog does.
        QStringList angehalten;
        // Stays empty without --stop-at-notes. Otherwise it keeps the notes for the message below
        // and returns false, which stops the run.
        Bestaetigung bestaetige;
        if (t.stoppeBeiHinweisen)
            bestaetige = [&angehalten](const QStringList& h) {
                angehalten = h;
                return false;
            };
        // Both callbacks hold references to local variables, which is fine because they are used
        // within this call. Without --print-pdf, drucker is null and the print step does nothing.
        const TransferErgebnis e = FuehreTransferDurch(
            lauf, {},
            [&drucker, &lauf] {
                if (drucker)
                    DruckeKopien(*drucker, lauf);
            },
            bestaetige);
        if (e.abgebrochen) {
            for (const QString& h : angehalten)
                io.err << h << "\n";
            io.err << tr3("Angehalten bei den Hinweisen (--stop-at-notes). Es wurde nichts geschrieben.",
                          "Stopped at the notes (--stop-at-notes). Nothing has been written.",
                          "Arrêté aux remarques (--stop-at-notes). Rien n'a été écrit.")
                   << "\n";
            return 4;
        }
        for (const QString& h : e.hinweise.texte())
            io.err << h << "\n";
        io.out << QDir::toNativeSeparators(e.archiv) << "\n";
        // The entry file names are Windows-1252 bytes and have to be converted for output, unlike
        // the archive path, which is already a QString.
        for (const QByteArray& d : lauf.Meldedateien)
            io.out << "  " << ausCp1252(d) << "\n";
        for (const QString& z : MeldegeldZeilen(lauf, t.sprache))
            io.out << z << "\n";
        // The totals are read from lauf after the run, so this has to stay behind
        // FuehreTransferDurch.
        io.out << tr3("%1 Kampfrichter, %2 Schwimmer und Staffeln, %3 Listenseiten",
                      "%1 officials, %2 swimmers and relay teams, %3 list pages",
                      "%1 arbitres, %2 nageurs et relais, %3 pages de liste")
                      .arg(QString::number(lauf.AnzahlKampfrichter), QString::number(lauf.AnzahlSchwimmerStaffeln),
                           QString::number(lauf.ListenSeiten))
               << "\n";
        return 0;
    } catch (const IoFehler& e) {
        // Catches an IoFehler from preparing, printing or the transfer itself, so each ends with
        // one message and exit code 1.
        io.err << tr3("Übertragung abgebrochen: ", "Transfer stopped: ", "Transfert arrêté : ") << e.text() << "\n";
        return 1;
    }
}

} // namespace zr::cli
