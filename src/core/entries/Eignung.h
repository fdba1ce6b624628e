// Which events an event row may offer, how stored entries go back into the rows,
// the duplicate-event hint and the entry limit.
#pragma once
#include "core/records/MeldungRecords.h"
#include "core/records/WkTitelRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace zr {

// What eligibility reads from the dialog.
struct EignungsFelder {
    bool einzelmodus = true;
    QByteArray jahrgang;     // individual: the year field's four characters
    int geschlecht = -1;     // selected item of the gender choice (0, 1, 2), -1 none
    QByteArray altersklasse; // relay: the age class shown in its choice
};

using WkIndizes = std::array<qint16, AnzahlMeldungen>;
WkIndizes IndizesVon(const TEinzelmeldungRecord& r);
WkIndizes IndizesVon(const TStaffelmeldungRecord& r);

// The rule for one event record as stored (the year markers are handled here).
bool IstMeldbar(const TWkTitelRecord& wk, const EignungsFelder& felder);

// The event choice list of every row: "   0" and the offered form of every eligible
// event, in text order. Reads WkTitel.dat once.
QList<QByteArray> SetzeMoeglicheWkNummern(const EignungsFelder& felder);

// The choice each row takes from the slots of the working copy. A row whose event is no
// longer offered takes "   0" and is announced with TextFehlerhafteMeldung, once per row;
// its slot stays as it is until the record is built from the rows again.
struct Markierung {
    std::array<QByteArray, AnzahlMeldungen> wahl;
    std::array<bool, AnzahlMeldungen> verworfen{};
};
// A read error stops the marking at the damaged row and is raised; `teilweise` then holds the
// rows marked before it, every later row showing no event, so no row keeps an older choice.
Markierung MarkiereMeldeWKs(const WkIndizes& slots, const QList<QByteArray>& liste,
                            Markierung* teilweise = nullptr);

// True when two slots hold the same event (index above 0).
bool PruefeDoppelteMeldung(const WkIndizes& slots);

// Which rows are shown for an entry limit (0, or 20 and more: all twenty; row 1 always).
std::array<bool, AnzahlMeldungen> ErlaubeMeldezahl(int limit);

// One complete rebuild: offered events, rows re-marked, duplicate hint.
struct ZeilenAngebot {
    QList<QByteArray> liste;
    Markierung markierung;
    bool doppelt = false;
};
// On a read error `teilweise` holds what was built before it (the list, or "   0" alone when the
// event table could not be read, and the rows marked so far) and the error is raised.
ZeilenAngebot SetzeScrollBox(const EignungsFelder& felder, const WkIndizes& slots,
                             ZeilenAngebot* teilweise = nullptr);

// Texts in the current language.
QString TextFehlerhafteMeldung();
QString TextDoppelteMeldung(); // the duplicate hint's text (the memo shows an empty line before it)

} // namespace zr
