// The entry list ("Meldeliste") as Rich Text, one file per page.
#pragma once
#include "core/transfer/LaufDaten.h"

#include <QString>

namespace zr {

// Programmverzeichnis + "/Export".
QString RtfExportVerzeichnis();
// "List-001.rtf", "List-002.rtf", ..., "List-1000.rtf".
QString RtfListenseiteName(int seite);

// Sets lauf.ListenSeiten (before anything is written) and writes the pages
// exportDir/List-001.rtf .. List-NNN.rtf, NNN the last page begun. Reads m_Verein.dat,
// Veranst.Tit, WkTitel.dat, Kari.Dat, EMeldung.Dat and SMeldung.Dat through the
// shared bindings; AnzahlKampfrichter and AnzahlSchwimmerStaffeln must have been counted
// by the entry-file writer of this run. Stale page files of an earlier run between the
// last page begun and ListenSeiten are removed, so that only this run's pages carry the
// names the transfer renames and packs. Every failing file operation raises IoFehler
// naming the file.
void SchreibeRtfMeldeliste(TLaufDaten& lauf, const QString& exportDir = RtfExportVerzeichnis());

} // namespace zr
