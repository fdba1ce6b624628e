// zoriroda-entries-dev DIR [--relay] [--lang D|E|F]: opens the entry dialog on a program directory.
#include "core/entries/Meldungen.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/RecordFile.h"
#include "ui/entries/MeldeDialog.h"
#include "ui/main/Hilfe.h"
#include "ui/main/Skalierung.h"
#include "ui/main/THinweisTrans.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Creates the file behind f with the placeholder as its first record, sized by R::Groesse. A file
// that already exists is left untouched, so entries in it survive another start.
template <class R> void legeAn(zr::RecordFile& f, const R& platzhalter) {
    if (QFileInfo::exists(zr::loeseAuf(f.path())))
        return;
    f.create(R::Groesse);
    f.write(platzhalter);
    f.close();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    QString dir;
    bool relay = false;
    char sprache = 'D';
    // Options may come in any order. --lang counts only with D, E or F after it, which ++i then
    // skips. Anything else, such as a second directory or --lang X, empties both dir and args, so
    // the loop ends and the usage text follows.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--relay"))
            relay = true;
        else if (a == QLatin1String("--lang") && i + 1 < args.size() && args.at(i + 1).size() == 1 &&
                 QStringLiteral("DEF").contains(args.at(i + 1).at(0)))
            sprache = args.at(++i).at(0).toLatin1();
        else if (dir.isEmpty() && !a.startsWith(QLatin1String("--")))
            dir = a;
        else
            dir.clear(), args.clear();
    }
    if (dir.isEmpty()) {
        QTextStream(stderr) << "usage: zoriroda-entries-dev DIR [--relay] [--lang D|E|F]\n";
        return 2;
    }

    zr::THinweisTrans hinweis;
    // Holds only during the set-up below; the language from the command line replaces it before
    // the first file is read.
    zr::G().Sprache = 'E';
    zr::bestimmeSkalierung(zr::Bildschirmgroesse());
    hinweis.Scalieren();
    hinweis.installieren();
    zr::installiereHilfe();

    zr::Global& g = zr::G();
    g.setzeProgrammverzeichnis(QFileInfo(dir).absoluteFilePath());
    g.Sprache = sprache;
    try {
        // What the start-up and the language choice do before the dialog can be opened.
        zr::Geoeffnet v(g.VeranstDatei, zr::TVeranstaltungRecord::Groesse);
        // Read before the placeholders are created: if this throws, neither entry file is written
        // and the program ends with 1.
        g.VeranstSatz = v->readAt<zr::TVeranstaltungRecord>(0);
        legeAn(g.EinzelDatei, zr::PlatzhalterEinzel());
        legeAn(g.StaffelDatei, zr::PlatzhalterStaffel());
    } catch (const zr::IoFehler& e) {
        zr::ZeigeHinweis(e.text(), 1, 1, zr::KnopfOK, 0, 0, 'E');
        return 1;
    }

    auto* dlg = new zr::TMeldeDialog;
    dlg->Scalieren();
    // Set before exec(), because the dialog's rows choose between the single and the relay record
    // by it.
    dlg->Einzelmodus = !relay;
    dlg->exec();
    delete dlg;
    return 0;
}
