// The club's records that every entry file of a transfer is made from, read once: the export
// model, the read-back of each written file and the check of the model against the records
// all take them from here instead of reading the data files again.
#pragma once
#include "core/records/KariRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"

#include <QList>

namespace zr {

template <class R>
struct Gelesen {
    qint64 satz = 0; // record number in its file
    R r;
};

// A deleted record keeps its place in its file; its name or class says it is gone.
inline bool Geloescht(const TEinzelmeldungRecord& e) { return e.Familienname() == "???"; }
inline bool Geloescht(const TStaffelmeldungRecord& s) { return s.Altersklasse() == "????"; }

struct Meldedaten {
    TVeranstaltungRecord veranstaltung;
    qint64 vereinSaetze = 0;       // records in m_Verein.dat
    TVereinRecord adresse, verein; // records 0 (the organiser's address) and 1 (the entering club)
    QList<TWkTitelRecord> wettkaempfe{TWkTitelRecord()}; // by record number, [0] the placeholder
    QList<qint64> gebuehrCent;     // MeldGeld.dat by record
    QList<Gelesen<TKampfrichterRecord>> kampfrichter;
    QList<Gelesen<TEinzelmeldungRecord>> einzel;   // deleted records ("???") left out
    QList<Gelesen<TStaffelmeldungRecord>> staffeln; // deleted records ("????") left out
    qint64 einzelSaetze = 0, staffelSaetze = 0;     // records in EMeldung.Dat and SMeldung.Dat, deleted ones too

    const TEinzelmeldungRecord* einzelSatz(qint64 satz) const;
    const TStaffelmeldungRecord* staffelSatz(qint64 satz) const;
    const TKampfrichterRecord* kampfrichterSatz(qint64 satz) const;
};

// Reads Veranst.Tit (record 0), m_Verein.dat (records 0 and 1 where there), WkTitel.dat,
// MeldGeld.dat (only `mitGebuehren`: the Format 5 read-back does without), Kari.Dat,
// EMeldung.Dat and SMeldung.Dat of the bound program directory. Raises IoFehler naming a file
// that cannot be read.
Meldedaten LeseMeldedaten(bool mitGebuehren = true);

} // namespace zr
