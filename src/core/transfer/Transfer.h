// One transfer: the entry file, the entry form and list, the archive, the remarks.
#pragma once
#include "core/formats/Exportmodell.h"
#include "core/formats/Meldedaten.h"
#include "core/transfer/LaufDaten.h"
#include "core/transfer/Packen.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zr {

// What the transfer dialog's activation prepares: the remarks from Bemerk.Dat (and what of it
// they leave out), the two
// counters of the entry file set to 0, the starts and fees, the declaration texts of the
// current language. Raises IoFehler naming the file that failed, or listing the damage when a
// data file is damaged (VerlangeHeileDaten).
void BereiteLaufVor(TLaufDaten& lauf);

// Reads Veranst.Tit record 0, the last record of WkTitel.dat and the club (m_Verein.dat
// record 1) into the shared buffers, as BildeDateiname expects them.
void LeseKopfdaten();

// Notes about data written in a reduced form or left out: the Format 5 writer's, then those of
// the new formats' check. A big club has thousands; they become texts when they are shown.
struct Transferhinweise {
    QStringList format5;
    Exporthinweise neueFormate;
    bool isEmpty() const { return format5.isEmpty() && neueFormate.isEmpty(); }
    QStringList texte() const { return format5 + neueFormate.texte(); }
    QString join(QChar trenner) const { return texte().join(trenner); }
};

struct TransferErgebnis {
    QString archiv;         // full path of the archive
    QStringList eintraege;  // entry names in the archive, in order
    Transferhinweise hinweise;
    bool abgebrochen = false; // the user stopped at the notes; nothing was written
};

// The formats the run writes: lauf.Formate, otherwise the stored choice of Details.ini,
// otherwise Format 5 alone. Raises IoFehler when Details.ini is damaged.
QList<Exportformat> FormateDesLaufs(const TLaufDaten& lauf);

// The names of the entry files the run would write, in the order of the archive. Reads the
// header, the last event and the club, and for the new formats every data file.
QStringList MeldedateiNamen(const TLaufDaten& lauf);

// What the chosen formats other than Format 5 cannot carry (nothing is written).
Exportvorbereitung PruefeExportformate(const QList<Exportformat>& formate);
// The same from the records read before, which the transfer shares with its read-back.
Exportvorbereitung PruefeExportformate(const QList<Exportformat>& formate, const Meldedaten& daten,
                                       Exporthinweise* hinweise = nullptr);

// The transfer after the user's confirmation, without printing: Export directory, the
// header, the last event and the club, Dateiname, the RTF form, the entry file, the RTF
// list pages under their final names, the archive and the remarks (lauf.Bemerkungen) saved to
// Bemerk.Dat. The documents are made in memory and deflated as they come (Archivbau): they reach
// the disk only packed, and files an earlier failed run left under their names are removed. Every
// failure raises IoFehler naming the file and stops the run there; the archive of an earlier
// run stays. A damaged data file, or a text the entry file cannot carry, stops it before
// anything is written. The entry files are read back from the bytes that are packed and
// compared with the records; a difference stops the run before packing (a program fault).
// When the run fails once documents are made, those made are written to Export under their
// names and the message says so. Only a run that ends well writes Archiv.txt (Archivvermerk.h).
// Of the club's data files only Bemerk.Dat is written.
// `packe` writes the archive (Archivbau::schreibe; tests put a failing one in). `drucke` prints
// form and list once per copy; it runs once they are made and before the archive is written, so
// a failing printout stops the run before there is an archive.
using Packer = std::function<void(Archivbau& bau)>;
using Drucker = std::function<void()>;
// The formats of FormateDesLaufs are written side by side. Before anything is written, what
// they cannot carry is checked: an item that would make a file invalid stops the run with
// IoFehler naming record and field; items that only lose a detail, and stored entries the
// event rules exclude (left out of the Format 7/8 and Lenex files), go to `bestaetige`, which
// returns false to stop (the result is then abgebrochen, nothing written). Without
// `bestaetige` the run goes on and the items are in the result's notes.
using Bestaetigung = std::function<bool(const QStringList& hinweise)>;
TransferErgebnis FuehreTransferDurch(TLaufDaten& lauf, const Packer& packe = {}, const Drucker& drucke = {},
                                     const Bestaetigung& bestaetige = {});

} // namespace zr
