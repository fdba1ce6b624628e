// The entry list ("Meldeliste") as Rich Text, one file per page.
#pragma once
#include "core/documents/Dokumentdaten.h"
#include "core/transfer/LaufDaten.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace zr {

// Programmverzeichnis + "/Export".
QString RtfExportVerzeichnis();
// "List-001.rtf", "List-002.rtf", ..., "List-1000.rtf".
QString RtfListenseiteName(int seite);

// Sets lauf.ListenSeiten and makes the pages 1 .. NNN, NNN the last page begun, each a document
// of its own handed to `fertig` with its number, in order, once the next page is made (the last
// once the list's data is released): the header from
// `kopf` (liesDokumentkopf), the rest read from Kari.Dat, EMeldung.Dat, SMeldung.Dat and
// WkTitel.dat through the shared bindings. AnzahlKampfrichter and AnzahlSchwimmerStaffeln must
// have been counted by the entry-file writer of this run. A failing read raises IoFehler naming
// the file. Returns NNN.
int RtfMeldelisteSeiten(TLaufDaten& lauf, const Dokumentkopf& kopf,
                        const std::function<void(int nummer, QByteArray seite)>& fertig);

// Writes those pages, reading the header as well, as exportDir/List-001.rtf .. List-NNN.rtf.
// Stale page files of an earlier run between the last page begun and ListenSeiten are
// removed, so that only this run's pages carry these names. Every failing file operation
// raises IoFehler naming the file.
void SchreibeRtfMeldeliste(TLaufDaten& lauf, const QString& exportDir = RtfExportVerzeichnis());

} // namespace zr
