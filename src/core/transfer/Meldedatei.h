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

// Whether the run has checked the texts already (PruefeMeldetexte), so the writer need not.
enum class Meldetexte { Pruefen, SchonGeprueft };

// The entry file's bytes from Veranst.Tit, WkTitel.dat, m_Verein.dat record 1, Kari.Dat,
// EMeldung.Dat and SMeldung.Dat, Windows-1252 with CR LF. Adds to lauf.AnzahlKampfrichter and
// lauf.AnzahlSchwimmerStaffeln. The texts are checked first (PruefeMeldetexte) unless
// `texte` says the caller has just done so; a failing read raises IoFehler naming the file.
// Notes for the user about organiser data written in a reduced form go to `hinweise`.
QByteArray BaueMeldedatei(TLaufDaten& lauf, QStringList& hinweise, Meldetexte texte = Meldetexte::Pruefen);
// The same from the records read before (LeseMeldedaten), as a transfer shares them: WkTitel.dat,
// Kari.Dat, EMeldung.Dat and SMeldung.Dat are not read once more.
struct Meldedaten;
QByteArray BaueMeldedatei(TLaufDaten& lauf, QStringList& hinweise, Meldetexte texte, const Meldedaten& daten);

// Writes that file to `pfad` (normally MeldedateiPfad(lauf)) through the file layer; every
// failing file operation raises IoFehler naming the file. Returns the notes.
QStringList SchreibeMeldedatei(TLaufDaten& lauf, const QString& pfad, Meldetexte texte = Meldetexte::Pruefen);

} // namespace zr
