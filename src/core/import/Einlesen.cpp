/*
 * Plans and carries out the import of a meet definition into a competition directory. planeImport
 * reads the definition, maps it to records and sums it up; fuehreImportAus takes that plan and
 * writes it. It first settles any interrupted replacement, then looks at the directory afresh and
 * either replaces the organiser's files in place or moves the old competition into an archive and
 * rebuilds the carried-over record files. Both ways queue their steps in one Dateiwechsel, and the
 * directory's record files change only when its ausfuehren runs. The record files are read as
 * fixed-size records whose first one is a header, so data starts at index 1.
 */
#include "core/import/Einlesen.h"
#include "core/check/Einreichung.h"
#include "core/details/Wettkampfdetails.h"
#include "core/entries/Zeit.h"
#include "core/import/Definitionsdatei.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Wechselprotokoll.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/transfer/Archivvermerk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace zr {
namespace {

// Record files of a club stay far below this; a larger one is not read into memory.
constexpr qint64 kHoechstgroesse = 256 * 1024 * 1024;

QString nativ(const QString& p) { return QDir::toNativeSeparators(p); }

// Used where a file already in the directory is looked up or replaced in place. The archive branch
// joins plain names with verbinde instead, because there the old files move away.
QString pfadIn(const QString& dir, const QString& name) { return loeseAuf(verbinde(dir, name)); }

// A missing file or a directory counts as 0 bytes, so callers comparing with a record size see it
// as holding no records.
qint64 groesse(const QString& pfad) {
    const QFileInfo fi(pfad);
    return fi.isFile() ? fi.size() : 0;
}

// A missing file gives empty bytes and no error; callers tell absence by the size. Anything that
// exists but is no regular file, is over the limit or can't be opened raises IoFehler.
QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    const QFileInfo fi(pfad);
    if (!fi.exists())
        return {};
    if (!fi.isFile() || fi.size() > kHoechstgroesse || !f.open(QIODevice::ReadOnly))
        throw IoFehler(tr3("Datei \"%1\": Lesen fehlgeschlagen (%2).", "File \"%1\": reading failed (%2).",
                           "Fichier \"%1\" : la lecture a échoué (%2).", "File \"%1\": reading failed (%2).")
                           .arg(nativ(pfad), fi.isFile() ? f.errorString() : QStringLiteral("not a regular file")));
    // Asking for one byte above the limit keeps the read bounded even if the file grows after the
    // size check.
    const QByteArray b = f.read(kHoechstgroesse + 1);
    // Without this check a read that broke off would pass for a shorter file, and records would be
    // lost silently in the carry-over.
    if (f.error() != QFileDevice::NoError)
        throw IoFehler(tr3("Datei \"%1\": Lesen fehlgeschlagen (%2).", "File \"%1\": reading failed (%2).",
                           "Fichier \"%1\" : la lecture a échoué (%2).", "File \"%1\": reading failed (%2).")
                           .arg(nativ(pfad), f.errorString()));
    return b;
}

// The files of a competition that move into the archive, organiser's and club's.
QStringList wettkampfdateien() {
    return {QStringLiteral("Veranst.Tit"), QStringLiteral("WkTitel.dat"),  QStringLiteral("MeldGeld.dat"),
            QStringLiteral("m_Verein.dat"), QStringLiteral("EMeldung.Dat"), QStringLiteral("SMeldung.Dat"),
            QStringLiteral("Kari.Dat"),     QStringLiteral("Bemerk.Dat"),   QString::fromLatin1(kDetailsDatei),
            QString::fromLatin1(kArchivvermerkDatei), QString::fromLatin1(EinreichungsLogName), QStringLiteral("Export")};
}

// More than one record's length means something follows the header: a file of exactly one record,
// or none, holds no data, while one byte more counts. Records of deleted swimmers count too, since
// only sizes are compared.
bool hatDaten(const QString& dir) {
    return groesse(pfadIn(dir, QStringLiteral("EMeldung.Dat"))) > TEinzelmeldungRecord::Groesse ||
           groesse(pfadIn(dir, QStringLiteral("SMeldung.Dat"))) > TStaffelmeldungRecord::Groesse ||
           groesse(pfadIn(dir, QStringLiteral("Kari.Dat"))) > TKampfrichterRecord::Groesse;
}

// The stored zero time of the new competition's time format.
QByteArray nullzeitFuer(const TVeranstaltungRecord& neu) {
    // The stored form depends on the global competition record, so the new one is put in its place
    // for the one conversion and the old one restored afterwards. Nothing else may rely on
    // G().VeranstSatz meanwhile.
    const TVeranstaltungRecord vorher = G().VeranstSatz;
    G().VeranstSatz = neu;
    const QByteArray z = ZeitSpeicherform(Nullzeit()).left(8);
    G().VeranstSatz = vorher;
    return z;
}

// Turns a title into part of a directory name: letters and digits stay, each run of other
// characters becomes one hyphen, and hyphens at the ends go. "30. Sprint-Cup (Halle)" becomes
// "30-Sprint-Cup-Halle". Dots and slashes can't get through, and a title of punctuation alone
// gives an empty string.
QString dateiname(const QString& titel) {
    QString out;
    for (QChar c : titel) {
        if (c.isLetterOrNumber())
            out += c;
        else if (!out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    while (out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    return out.left(40);
}

} // namespace

bool haeltMeldungen(const QString& verzeichnis) { return hatDaten(verzeichnis); }

// Only picks a free name and creates nothing. An empty title leaves the date alone as the name.
QString archivVerzeichnis(const QString& verzeichnis, const QByteArray& titel, const QDate& heute) {
    QString name = heute.toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = dateiname(ausCp1252(titel));
    if (!t.isEmpty())
        name += QLatin1Char('-') + t;
    const QString basis = verbinde(verbinde(verzeichnis, QStringLiteral("Archiv")), name);
    QString pfad = basis;
    // If the plain name is taken, "-2" is tried, then "-3" and so on. The symlink test is needed
    // because exists() follows links and reports false for a dangling one, whose name is still
    // occupied.
    for (int n = 2; QFileInfo(pfad).exists() || QFileInfo(pfad).isSymLink(); ++n)
        pfad = basis + QStringLiteral("-%1").arg(n);
    return pfad;
}

Importplan planeImport(const QString& datei, const QString& verzeichnis) {
    Importplan p;
    p.datei = datei;
    p.verzeichnis = verzeichnis;
    p.definition = leseDefinition(datei);
    p.dateien = bildeDateien(p.definition);
    // A snapshot for showing to the user; fuehreImportAus tests the directory again and doesn't
    // rely on it.
    p.hatMeldungen = hatDaten(verzeichnis);
    p.zusammenfassung = zusammenfassung(p.definition, p.dateien);
    return p;
}

Importergebnis fuehreImportAus(const Importplan& plan, bool archivieren, Dateisystem& fs, const QDate& heute) {
    const QString dir = plan.verzeichnis;
    const QFileInfo di(dir);
    if (di.exists() && !di.isDir())
        throw IoFehler(tr3("\"%1\" ist kein Verzeichnis.", "\"%1\" is not a directory.", "\"%1\" n'est pas un répertoire.",
                           "\"%1\" is not a directory.")
                           .arg(nativ(dir)));
    if (!di.exists())
        fs.legeVerzeichnisAn(dir);
    // A replacement that a crash cut off is put right first. One that failed to be put right
    // waits for the next try; behind a damaged journal this import replaces the files whole.
    Wechselausgang ausgang;
    // Has to come before anything is read from the directory, since completing or undoing an
    // interrupted replacement can change which files are there and what they hold.
    const QString wiederhergestellt = vollendeWechsel(dir, &ausgang);
    if (ausgang == Wechselausgang::Fehlgeschlagen)
        throw IoFehler(wiederhergestellt);
    if (ausgang == Wechselausgang::Laeuft)
        throw IoFehler(tr3("In \"%1\" ersetzt gerade ein anderes laufendes Programm die Veranstaltungsdateien; "
                           "es wurde nichts geändert.",
                           "Another running program is replacing the competition files in \"%1\" just now; "
                           "nothing was changed.",
                           "Un autre programme en cours remplace en ce moment les fichiers de la compétition dans "
                           "\"%1\" ; rien n'a été modifié.",
                           "Another running program is replacing the competition files in \"%1\" just now; "
                           "nothing was changed.")
                           .arg(nativ(dir)));
    // Tested now and not taken from plan.hatMeldungen, as the files may have changed since
    // planning or through the recovery above.
    const bool meldungen = hatDaten(dir);
    if (meldungen && !archivieren)
        throw IoFehler(tr3("Im Verzeichnis \"%1\" sind schon Meldungen eines Vereins gespeichert; sie werden nicht überschrieben. Die alte Veranstaltung muss zuerst archiviert werden.",
                           "The directory \"%1\" already holds a club's entries; they are never overwritten. The old competition must be archived first.",
                           "Le répertoire \"%1\" contient déjà les engagements d'un club ; ils ne sont jamais écrasés. L'ancienne compétition doit d'abord être archivée.",
                           "The directory \"%1\" already holds a club's entries; they are never overwritten. The old competition must be archived first.")
                           .arg(nativ(dir)));

    const Veranstaltungsdateien& v = plan.dateien;
    Importergebnis erg;
    if (!wiederhergestellt.isEmpty())
        erg.bericht << wiederhergestellt;
    // Steps are queued here and take effect in ausfuehren. The archive branch depends on this: it
    // still reads EMeldung.Dat, Kari.Dat and SMeldung.Dat from their old places after queuing
    // their moves.
    Dateiwechsel t(fs, dir);
    const QString vereinAlt = pfadIn(dir, QStringLiteral("m_Verein.dat"));
    const QByteArray verein = lies(vereinAlt);
    // m_Verein.dat starts with the entry address, which comes from the definition; the club's own
    // record follows as the second one and is appended below.
    QByteArray vereinNeu(v.meldeadresse.data(), TVereinRecord::Groesse);
    // The club counts as recorded only if its second record is complete; a shorter file would make
    // the memcpy below read past the end.
    const bool hatVerein = verein.size() >= 2 * TVereinRecord::Groesse;
    QByteArray vereinsname;
    if (hatVerein) {
        TVereinRecord r;
        std::memcpy(r.data(), verein.constData() + TVereinRecord::Groesse, TVereinRecord::Groesse);
        vereinsname = r.Vereinsname();
    }

    const QString details = QString::fromLatin1(kDetailsDatei);
    // In this branch everything behind the first record of m_Verein.dat is kept as it is, whereas
    // the archive branch takes exactly one club record.
    if (!meldungen) {
        // Nothing of a club's but perhaps its record: replace the organiser's files in place.
        if (verein.size() > TVereinRecord::Groesse)
            vereinNeu += verein.mid(TVereinRecord::Groesse);
        t.schreibe(pfadIn(dir, QStringLiteral("Veranst.Tit")), v.veranstBytes());
        t.schreibe(pfadIn(dir, QStringLiteral("WkTitel.dat")), v.wkTitelBytes());
        t.schreibe(pfadIn(dir, QStringLiteral("MeldGeld.dat")), v.meldGeldBytes());
        t.schreibe(vereinAlt, vereinNeu);
        t.schreibe(pfadIn(dir, details), detailsText(v.details));
        // The report is filled after this call, so it speaks of written files only once the
        // replacement went through.
        t.ausfuehren();
        erg.bericht << tr3("Geschrieben: Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat (Meldeadresse), %1.",
                           "Written: Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat (entry address), %1.",
                           "Écrits : Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat (adresse d'engagement), %1.")
                           .arg(details);
        if (hatVerein)
            erg.bericht << tr3("Der Verein \"%1\" bleibt eingetragen.", "The club \"%1\" stays recorded.",
                               "Le club \"%1\" reste enregistré.")
                               .arg(ausCp1252(vereinsname));
        return erg;
    }

    // The old competition moves away whole; what is carried over is written anew.
    QByteArray alterTitel;
    {
        const QByteArray kopf = lies(pfadIn(dir, QStringLiteral("Veranst.Tit")));
        // A missing or short Veranst.Tit leaves the title empty, and the archive directory is then
        // named by the date alone.
        if (kopf.size() >= TVeranstaltungRecord::Groesse) {
            TVeranstaltungRecord r;
            std::memcpy(r.data(), kopf.constData(), TVeranstaltungRecord::Groesse);
            alterTitel = r.Titelzeile1();
        }
    }
    const QString ziel = archivVerzeichnis(dir, alterTitel, heute);
    // The parent is queued before the archive directory inside it.
    t.verzeichnis(verbinde(dir, QStringLiteral("Archiv")));
    t.verzeichnis(ziel);
    QStringList verschoben;
    for (const QString& name : wettkampfdateien()) {
        const QString alt = pfadIn(dir, name);
        const QFileInfo fi(alt);
        // Files the old competition lacks are skipped, but a dangling symlink is moved along,
        // since exists() alone would miss it.
        if (!fi.exists() && !fi.isSymLink())
            continue;
        // The file name of the looked-up path is used, so archive and report show the name found
        // there and not the spelling in the list.
        t.verschiebe(alt, verbinde(ziel, fi.fileName()));
        verschoben << fi.fileName();
    }

    if (hatVerein)
        vereinNeu += verein.mid(TVereinRecord::Groesse, TVereinRecord::Groesse);
    // Queued behind the moves, because these names are still taken by the old files until those
    // have gone.
    t.schreibe(verbinde(dir, QStringLiteral("Veranst.Tit")), v.veranstBytes());
    t.schreibe(verbinde(dir, QStringLiteral("WkTitel.dat")), v.wkTitelBytes());
    t.schreibe(verbinde(dir, QStringLiteral("MeldGeld.dat")), v.meldGeldBytes());
    t.schreibe(verbinde(dir, QStringLiteral("m_Verein.dat")), vereinNeu);
    t.schreibe(verbinde(dir, details), detailsText(v.details));

    // Swimmers keep names, years, gender and pass numbers; their entries stay behind.
    const QByteArray einzel = lies(pfadIn(dir, QStringLiteral("EMeldung.Dat")));
    // Whole records without the header; a trailing fragment is dropped. A file of three and a half
    // records gives 3 - 1 = 2, and a missing one gives -1, so the block below is skipped and no
    // new EMeldung.Dat is written.
    const qsizetype saetze = einzel.size() / TEinzelmeldungRecord::Groesse - 1;
    qsizetype schwimmer = 0;
    if (saetze > 0) {
        const QByteArray null = nullzeitFuer(v.veranstaltung);
        QByteArray neu = einzel.left(TEinzelmeldungRecord::Groesse);
        for (qsizetype i = 1; i <= saetze; ++i) {
            TEinzelmeldungRecord r;
            std::memcpy(r.data(), einzel.constData() + i * TEinzelmeldungRecord::Groesse, TEinzelmeldungRecord::Groesse);
            // The number reported can be lower than the number of records written: five records
            // with two deleted count as three swimmers, yet all five are copied and keep their
            // positions.
            schwimmer += r.Nummer() >= 1 ? 1 : 0; // a deleted swimmer's record stays, as the file had it
            // Each entry slot is emptied by event index 0 together with the zero time in the new
            // competition's format, as the old format need not fit.
            for (int k = 0; k < AnzahlMeldungen; ++k) {
                r.setWkIndex(k, 0);
                r.setMeldezeit(k, null);
            }
            neu.append(r.data(), TEinzelmeldungRecord::Groesse);
        }
        t.schreibe(verbinde(dir, QStringLiteral("EMeldung.Dat")), neu);
    }
    // Officials keep name and group; the sections belonged to the old competition.
    const QByteArray kari = lies(pfadIn(dir, QStringLiteral("Kari.Dat")));
    // Same reckoning as for the swimmers: the header is taken off, and the result can be -1, which
    // is why the report clamps it to 0.
    const qsizetype kampfrichter = kari.size() / TKampfrichterRecord::Groesse - 1;
    if (kampfrichter > 0) {
        QByteArray neu = kari.left(TKampfrichterRecord::Groesse);
        for (qsizetype i = 1; i <= kampfrichter; ++i) {
            TKampfrichterRecord r;
            std::memcpy(r.data(), kari.constData() + i * TKampfrichterRecord::Groesse, TKampfrichterRecord::Groesse);
            for (int a = 0; a < 256; ++a)
                r.setEinsatz(a, false);
            neu.append(r.data(), TKampfrichterRecord::Groesse);
        }
        t.schreibe(verbinde(dir, QStringLiteral("Kari.Dat")), neu);
    }
    // Relay teams are only counted for the report. Their file moves to the archive and no new one
    // is written, so the count must be taken before ausfuehren.
    const qint64 staffeln =
        std::max<qint64>(0, groesse(pfadIn(dir, QStringLiteral("SMeldung.Dat"))) / TStaffelmeldungRecord::Groesse - 1);

    // Everything needed from the old files has been read by now; after this call they lie in the
    // archive. If it throws, no result is returned.
    t.ausfuehren();
    erg.archiv = ziel;
    erg.bericht << tr3("Die alte Veranstaltung liegt unverändert in \"%1\" (%2).",
                       "The old competition lies unchanged in \"%1\" (%2).",
                       "L'ancienne compétition se trouve inchangée dans \"%1\" (%2).")
                       .arg(nativ(ziel), verschoben.join(QStringLiteral(", ")));
    QStringList mit;
    if (hatVerein)
        mit << tr3("der Verein \"%1\"", "the club \"%1\"", "le club \"%1\"").arg(ausCp1252(vereinsname));
    mit << tr3("%1 Kampfrichter (ohne Abschnitte)", "%1 officials (without sections)", "%1 officiels (sans sections)")
               .arg(std::max<qsizetype>(0, kampfrichter));
    mit << tr3("%1 Schwimmer (Namen, Jahrgänge, Geschlecht, Passnummern, ohne Meldungen)",
               "%1 swimmers (names, years, gender, pass numbers, without entries)",
               "%1 nageurs (noms, années, sexe, numéros de licence, sans engagements)")
               .arg(std::max<qsizetype>(0, schwimmer));
    erg.bericht << tr3("Übernommen: %1.", "Carried over: %1.", "Repris : %1.").arg(mit.join(QStringLiteral(", ")));
    erg.bericht << tr3("Nicht übernommen: %1 Staffeln, die Bemerkungen und die Meldungen der alten Veranstaltung.",
                       "Not carried over: %1 relay teams, the remarks and the old competition's entries.",
                       "Non repris : %1 relais, les remarques et les engagements de l'ancienne compétition.")
                       .arg(staffeln);
    return erg;
}

} // namespace zr
