// The entry file for the organiser's software: DSV "Vereinsmeldeliste", format 5.
#pragma once
#include "core/transfer/LaufDaten.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zr {

// Banner line of kind 1..6 (kind 5 is the empty line).
QByteArray Kommentarzeile(int art);

// The entry file cannot escape a ';' (it ends a field), a line break or a control character
// (NUL, 0x1A, a tab) inside a field. Raises IoFehler naming the file, the record and the field
// of the first text it takes that holds one: the organiser's (Veranst.Tit title lines, the event
// numbers, titles and dates of WkTitel.dat) and the club's (m_Verein.dat record 1, Kari.Dat,
// EMeldung.Dat, SMeldung.Dat). Reads the time format from G().VeranstSatz.
void PruefeMeldetexte();

// Writes the entry file to `pfad` (normally MeldedateiPfad(lauf)) from Veranst.Tit,
// WkTitel.dat, m_Verein.dat record 1, Kari.Dat, EMeldung.Dat and SMeldung.Dat, Windows-1252
// with CR LF. Adds to lauf.AnzahlKampfrichter and lauf.AnzahlSchwimmerStaffeln. The
// texts are checked first (PruefeMeldetexte); every failing file operation raises IoFehler.
// Returns notes for the user about organiser data written in a reduced form.
QStringList SchreibeMeldedatei(TLaufDaten& lauf, const QString& pfad);

} // namespace zr
