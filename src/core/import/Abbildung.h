// A meet definition mapped onto the four organiser files and the competition details.
#pragma once
#include "core/details/Wettkampfdetails.h"
#include "core/import/Definition.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace zr {

struct Veranstaltungsdateien {
    TVeranstaltungRecord veranstaltung;
    std::vector<TWkTitelRecord> wettkaempfe; // records 1..n, in section order
    std::vector<double> gebuehren;          // record 0 the Grundbetrag, then one per event
    TVereinRecord meldeadresse;             // m_Verein.dat record 0
    Wettkampfdetails details;
    // What our files cannot hold, and what was noticed on reading; in the user's language.
    QStringList verluste;
    QStringList hinweise;

    QByteArray veranstBytes() const;
    QByteArray wkTitelBytes() const;
    QByteArray meldGeldBytes() const;
};

// Raises IoFehler naming the definition's file when a value cannot be stored at all
// (an event number longer than four characters, more events than the entry slots can name).
Veranstaltungsdateien bildeDateien(const Definition& d);

// German, English and French titles of an event: "100 m Freistil", "4x50 m Lagen", "25 m Freistil Beine".
QString titelDeutsch(const DefWettkampf& w);
QString titelEnglisch(const DefWettkampf& w);
QString titelFranzoesisch(const DefWettkampf& w);

// The summary shown before an import: title, sections with dates, events, fees, entry address.
QStringList zusammenfassung(const Definition& d, const Veranstaltungsdateien& v);

} // namespace zr
