// The entry form ("Meldebogen") as a Rich Text file, the cover sheet of the club's entries.
#pragma once
#include "core/documents/Dokumentdaten.h"
#include "core/transfer/LaufDaten.h"

#include <QByteArray>
#include <QString>

namespace zr {

// Programmverzeichnis + "/Export/MeldeBog.rtf".
QString RtfMeldebogenPfad();

// The form's bytes: the club, the competition and its dates from `kopf` (liesDokumentkopf),
// the names, counts, fees, remarks and declaration texts from `lauf`. `Namensteil` is the
// club part of the output names.
QByteArray RtfMeldebogen(const TLaufDaten& lauf, const QByteArray& Namensteil, const Dokumentkopf& kopf);

// Writes the form to `pfad` (created or overwritten; the caller makes sure its directory
// exists), reading m_Verein.dat records 0 and 1, Veranst.Tit and WkTitel.dat through the
// shared bindings. Every failing file operation raises IoFehler naming the file.
void SchreibeRtfMeldebogen(const TLaufDaten& lauf, const QByteArray& Namensteil,
                           const QString& pfad = RtfMeldebogenPfad());

} // namespace zr
