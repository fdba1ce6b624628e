#include "core/transfer/Transfer.h"
#include "core/check/Rueckpruefung.h"
#include "core/check/RueckpruefungFormate.h"
#include "core/documents/RtfMeldebogen.h"
#include "core/documents/RtfMeldeliste.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/Meldedaten.h"
#include "core/formats/LenexMeldeliste.h"
#include "core/main/Datenpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "core/transfer/Archivvermerk.h"
#include "core/transfer/Ausgabenamen.h"
#include "core/transfer/Bemerkungen.h"
#include "core/transfer/Meldedatei.h"
#include "core/transfer/Meldegeld.h"
#include "core/transfer/NeueMeldedateien.h"
#include "core/transfer/Packen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QSet>

#include <exception>
#include <optional>
#include <utility>

namespace zr {
namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

void stelleVerzeichnisSicher(const QString& dir) {
    const QFileInfo fi(dir);
    if (fi.isDir())
        return;
    if (fi.exists() || !QDir().mkpath(dir))
        throw IoFehler(tr3("Verzeichnis \"%1\": Anlegen fehlgeschlagen.", "Directory \"%1\": creating it failed.",
                           "Répertoire \"%1\" : la création a échoué.", "Directory \"%1\": creating it failed.")
                           .arg(native(dir)));
}

// A file that is not there is not an error; one that stays is.
void entferne(const QString& pfad) {
    QFile f(pfad);
    if (!f.exists())
        return;
    if (!f.remove())
        throw IoFehler(tr3("Datei \"%1\": Löschen fehlgeschlagen (%2).", "File \"%1\": deleting it failed (%2).",
                           "Fichier \"%1\" : la suppression a échoué (%2).", "File \"%1\": deleting it failed (%2).")
                           .arg(native(pfad), f.errorString()));
}

QString nichtBehalten(const IoFehler& e) {
    return tr3("Die ungepackten Dateien konnten nicht abgelegt werden: %1", "The unpacked files could not be kept: %1",
               "Les fichiers non compressés n'ont pas pu être conservés : %1", "The unpacked files could not be kept: %1")
        .arg(e.text());
}

// A run that fails once its documents are made leaves them in `dir` under their names, for
// the user to print or send by hand (and a file the read-back refused, for inspection).
// Returns the line the error message gains.
QString behalte(const QString& dir, const QList<Archiveintrag>& gemacht) {
    if (gemacht.isEmpty())
        return {};
    try {
        for (const Archiveintrag& e : gemacht)
            io::schreibeAtomar(verbinde(dir, e.name), e.inhalt, io::Sicherung::Arbeitsdatei);
    } catch (const IoFehler& e) {
        return nichtBehalten(e);
    }
    return tr3("Die ungepackten Dateien bleiben in \"%1\".", "The unpacked files stay in \"%1\".",
               "Les fichiers non compressés restent dans \"%1\".", "The unpacked files stay in \"%1\".")
        .arg(native(dir));
}

// After a transfer only its archive stays: what a failed run left under this run's names goes,
// found in one listing of the directory.
void entferneAlteAusgaben(const QString& dir, const QStringList& eintraege) {
    QSet<QString> namen{QStringLiteral("MeldeBog.rtf")};
    for (const QString& e : eintraege)
        namen.insert(e);
    for (qsizetype s = 1; s <= eintraege.size(); ++s)
        namen.insert(RtfListenseiteName(int(s)));
    for (const QString& n : QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (namen.contains(n))
            entferne(verbinde(dir, n));
}

} // namespace

QList<Exportformat> FormateDesLaufs(const TLaufDaten& lauf) {
    QList<Exportformat> f = lauf.Formate;
    if (f.isEmpty()) {
        if (const auto d = leseDetails(G().Programmverzeichnis))
            f = d->gewaehlteFormate();
        else
            f = {Exportformat::Dsv5};
    }
    // Always in the order of the archive: 5, 7, 8, Lenex.
    QList<Exportformat> geordnet;
    for (Exportformat e : {Exportformat::Dsv5, Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex})
        if (f.contains(e))
            geordnet << e;
    return geordnet;
}

Exportvorbereitung PruefeExportformate(const QList<Exportformat>& formate) {
    return PruefeExportformate(formate, LeseMeldedaten());
}

Exportvorbereitung PruefeExportformate(const QList<Exportformat>& formate, const Meldedaten& daten,
                                       Exporthinweise* hinweise) {
    const auto d = leseDetails(G().Programmverzeichnis);
    return BereiteExportVor(d ? *d : Wettkampfdetails{}, formate, daten, hinweise);
}

QStringList MeldedateiNamen(const TLaufDaten& lauf) {
    const QList<Exportformat> formate = FormateDesLaufs(lauf);
    QStringList namen;
    LeseKopfdaten();
    const bool format5 = formate.contains(Exportformat::Dsv5);
    if (format5) {
        TLaufDaten kopie = lauf;
        BildeDateiname(kopie);
        namen << ausCp1252(kopie.Dateiname + ".DSV");
    }
    if (formate.size() > (format5 ? 1 : 0)) {
        const Exportvorbereitung v = PruefeExportformate(formate);
        for (Exportformat f : formate)
            if (f != Exportformat::Dsv5)
                namen << (f == Exportformat::Lenex ? LenexDateiname(v.modell)
                                                   : DsvDateiname(v.modell, f == Exportformat::Dsv7 ? 7 : 8));
    }
    return namen;
}

void LeseKopfdaten() {
    Global& g = G();
    {
        Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
        g.VeranstSatz = f->readAt<TVeranstaltungRecord>(0);
    }
    {
        Geoeffnet f(g.WkTitelDatei, TWkTitelRecord::Groesse);
        g.WkTitelSatz = f->readAt<TWkTitelRecord>(f->size() - 1);
    }
    {
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        if (f->size() < 2)
            throw IoFehler(tr3("Datei \"%1\": es ist noch kein meldender Verein erfasst (Satz 1 fehlt).",
                               "File \"%1\": no entering club has been recorded yet (record 1 is missing).",
                               "Fichier \"%1\" : aucune association inscriptante n'est encore saisie "
                               "(l'enregistrement 1 manque).",
                               "File \"%1\": no entering club has been recorded yet (record 1 is missing).")
                               .arg(native(f->path())));
        g.VereinSatz = f->readAt<TVereinRecord>(1);
    }
}

void BereiteLaufVor(TLaufDaten& lauf) {
    VerlangeHeileDaten(G().Programmverzeichnis);
    lauf.Bemerkungen = LeseBemerkungen(Bemerkungsdatei(), &lauf.BemerkungenGekuerzt);
    lauf.AnzahlKampfrichter = 0;
    lauf.AnzahlSchwimmerStaffeln = 0;
    BerechneMeldegeld(lauf);
    lauf.Versicherungen.clear();
    for (const QString& t : VersicherungsTexte(G().Sprache))
        lauf.Versicherungen << nachCp1252(t);
}

TransferErgebnis FuehreTransferDurch(TLaufDaten& lauf, const Packer& packe, const Drucker& drucke,
                                     const Bestaetigung& bestaetige) {
    TransferErgebnis erg;

    // Read and check everything the entry files take before writing anything: a damaged file
    // would give an entry file that silently lacks what the file lost.
    VerlangeHeileDaten(G().Programmverzeichnis);
    LeseKopfdaten();
    const QList<Exportformat> formate = FormateDesLaufs(lauf);
    const bool format5 = formate.contains(Exportformat::Dsv5);
    if (format5)
        PruefeMeldetexte();
    const bool neu = formate.size() > (format5 ? 1 : 0);
    Exportvorbereitung export_;
    Exporthinweise exporthinweise;
    // The records, read once for the model of the new formats and every read-back.
    Meldedaten daten = LeseMeldedaten(neu);
    if (neu) {
        export_ = PruefeExportformate(formate, daten, &exporthinweise);
        if (export_.ungueltig())
            throw IoFehler(tr3("Die Meldedateien können so nicht geschrieben werden; es wurde nichts geschrieben:",
                               "The entry files cannot be written like this; nothing has been written:",
                               "Les fichiers des inscriptions ne peuvent pas être écrits ainsi ; rien n'a été écrit :") +
                           QLatin1Char('\n') + export_.texte(Befund::Ungueltig).join(QLatin1Char('\n')));
        // A big club's thousands of notes are held small while the documents are made and in
        // the result; they become texts here only for whoever asks.
        if (bestaetige) {
            const QStringList hinweise = exporthinweise.texte();
            if (!hinweise.isEmpty() && !bestaetige(hinweise)) {
                erg.abgebrochen = true;
                return erg;
            }
        }
    }

    const QString exportDir = verbinde(G().Programmverzeichnis, QStringLiteral("Export"));
    stelleVerzeichnisSicher(loeseAuf(exportDir));
    BildeDateiname(lauf);
    const QString dir = ExportVerzeichnis();
    erg.archiv = ArchivPfad(lauf);
    // The old archive stays until the new one has replaced it; one in another spelling of the
    // name goes once the new one is complete.
    const QString altesArchiv = loeseAuf(erg.archiv);
    if (const QFileInfo fi(altesArchiv); fi.exists() && (!fi.isFile() || fi.isSymLink()))
        throw IoFehler(tr3("Archiv \"%1\": an seiner Stelle steht keine gewöhnliche Datei.",
                           "Archive \"%1\": something other than a plain file stands in its place.",
                           "Archive \"%1\" : autre chose qu'un fichier ordinaire se trouve à sa place.")
                           .arg(native(altesArchiv)));

    // The entry files in the order of the archive; the entry form names them.
    const auto nameIn = [&](const QString& name) { return QFileInfo(verbinde(dir, name)).fileName(); };
    struct Neu {
        Exportformat format;
        QString name;
    };
    QList<Neu> neue;
    lauf.Meldedateien.clear();
    if (format5)
        lauf.Meldedateien << lauf.Dateiname + ".DSV";
    for (Exportformat f : formate) {
        if (f == Exportformat::Dsv5)
            continue;
        const QString name = f == Exportformat::Lenex ? LenexDateiname(export_.modell)
                                                      : DsvDateiname(export_.modell, f == Exportformat::Dsv7 ? 7 : 8);
        neue << Neu{f, nameIn(name)};
        lauf.Meldedateien << nachCp1252(name);
    }

    // The documents are made and checked in memory and deflated as they come; they reach the
    // disk only packed. Their places in the archive: the Format 5 file, the files of the new
    // formats, the form, the list pages.
    enum Rang { Format5, NeueFormate, Bogen, Liste };
    Archivbau bau(erg.archiv);
    try {
        // The club, the competition and its dates, read once for the form and every list page.
        const Dokumentkopf kopf = liesDokumentkopf();
        bau.fuegeHinzu({MeldebogenName(lauf), RtfMeldebogen(lauf, lauf.Namensteil, kopf)}, Bogen);

        // The counters belong to this run: a repeated run after a failed one starts from 0 again.
        lauf.AnzahlKampfrichter = 0;
        lauf.AnzahlSchwimmerStaffeln = 0;
        if (format5) {
            QStringList hinweise;
            const QString name = QFileInfo(MeldedateiPfad(lauf)).fileName();
            const QByteArray dsv = BaueMeldedatei(lauf, hinweise, Meldetexte::SchonGeprueft, daten);
            erg.hinweise.format5 = hinweise;
            bau.fuegeHinzu({name, dsv}, Format5); // before the read-back, so a file it refuses is kept
            PruefeMeldedatei5(dsv, verbinde(dir, name), daten);
        } else {
            // The list counts what the files name, as the Format 5 writer counts it.
            lauf.AnzahlKampfrichter = qint32(export_.modell.kampfrichter.size());
            lauf.AnzahlSchwimmerStaffeln = qint32(export_.modell.personen.size() + export_.modell.staffeln.size());
        }
        // What the new formats' read-back compares with the records is compared now: the
        // records are not held while the files and the list pages are made.
        std::optional<MeldelistenPruefung> pruefung;
        if (!neue.isEmpty())
            pruefung.emplace(export_.modell, daten);
        daten = Meldedaten();
        // The files of the new formats come before the list pages, one at a time, and the model
        // goes once they are made and read back: made beside the list pages, both working sets
        // would be held at once. Each is deflated while the next is made. Whatever fails, both
        // are made, so that what a run keeps after a failure is the same.
        std::exception_ptr neuFehler;
        if (pruefung) {
            QList<NeuerAuftrag> auftraege;
            for (const Neu& n : neue)
                auftraege << NeuerAuftrag{n.format, n.name, verbinde(dir, n.name)};
            try {
                MacheNeueMeldedateien(export_.modell, *pruefung, auftraege,
                                      [&](Archiveintrag e) { bau.fuegeHinzu(std::move(e), NeueFormate); });
            } catch (...) {
                neuFehler = std::current_exception();
            }
            pruefung.reset();
            export_.modell = Exportmodell();
        }
        std::exception_ptr listenFehler;
        try {
            RtfMeldelisteSeiten(lauf, kopf, [&](int nummer, QByteArray seite) {
                bau.fuegeHinzu({ListenseiteName(lauf, nummer), std::move(seite)}, Liste);
            });
        } catch (...) {
            listenFehler = std::current_exception();
        }
        if (neuFehler)
            std::rethrow_exception(neuFehler);
        if (listenFehler)
            std::rethrow_exception(listenFehler);

        if (drucke)
            drucke();

        if (packe)
            packe(bau);
        else
            bau.schreibe();
    } catch (const IoFehler& e) {
        QString notiz;
        try {
            notiz = behalte(dir, bau.eintraege());
        } catch (const IoFehler& f) {
            notiz = nichtBehalten(f);
        }
        throw IoFehler(notiz.isEmpty() ? e.text() : e.text() + QLatin1Char('\n') + notiz);
    }
    erg.eintraege = bau.namen();
    erg.hinweise.neueFormate = std::move(exporthinweise);

    if (altesArchiv != erg.archiv)
        entferne(altesArchiv);
    entferneAlteAusgaben(dir, erg.eintraege);

    SpeichereBemerkungen(lauf.Bemerkungen);
    // Last: only a transfer that got this far names its archive for the sending.
    SchreibeArchivvermerk(erg.archiv);
    return erg;
}

} // namespace zr
