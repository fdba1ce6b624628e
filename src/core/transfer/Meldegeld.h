// Entry counts and fees of the club's entries, and the texts the transfer shows and confirms.
#pragma once
#include "core/transfer/LaufDaten.h"

#include <QString>
#include <QStringList>

namespace zr {

// Counts the filled slots of EMeldung.Dat and SMeldung.Dat and adds up their fees from
// MeldGeld.dat, plus its base amount (record 0). Sets the starts and the three sums of `lauf`;
// a missing file or a slot naming no fee record raises IoFehler (the fields are then reset to 0).
void BerechneMeldegeld(TLaufDaten& lauf);

// The total with two decimals right-aligned in ten places, ',' for 'D' and 'F'.
QString BetragText(double betrag, char sprache);

// Lines 2, 3 and 5 of the transfer's summary ("3 Einzelmeldungen", ..., "Meldegeld:   ...");
// empty for a language other than 'D', 'E', 'F' (the summary then keeps its texts).
QStringList MeldegeldZeilen(const TLaufDaten& lauf, char sprache);
// The six summary lines before the figures are known (lines 1 and 4 empty).
QStringList AngabenVorlage(char sprache);

// The five declaration captions (two headings, three declarations) in the language;
// empty for any other value.
QStringList VersicherungsTexte(char sprache);

} // namespace zr
