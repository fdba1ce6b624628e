// The read-back of the DSV 7/8 and Lenex entries files: read by the formats' own readers and
// compared with what the writer was given and with the club's records.
#pragma once
#include "core/check/Meldestand.h"
#include "core/formats/Exportmodell.h"

#include <QString>
#include <QStringList>

namespace zr {

// Reads the file at `pfad` (.DSV7, .DSV8 or .lef) and compares swimmers, starts, entry times,
// teams, officials and their sections with `m`, and the starts and sections of `m` with the
// records of EMeldung.Dat, SMeldung.Dat and Kari.Dat they came from. A file the reader refuses
// or any difference raises IoFehler: a program fault, said as one, naming the file.
void PruefeMeldeliste(const QString& pfad, const Exportmodell& m);
// The same for the bytes `inhalt` that are to be sent as the file `pfad` (read by the reader its
// name calls for).
void PruefeMeldeliste(const QByteArray& inhalt, const QString& pfad, const Exportmodell& m);

// What a file of the new formats holds, and the model in the same form, to compare the two.
struct GeleseneMeldeliste;
Meldestand MeldestandAusMeldeliste(const GeleseneMeldeliste& g);
Meldestand MeldestandAusModell(const Exportmodell& m, bool lenex);

// What differs between the model and the records it was built from; empty when they agree.
QStringList VergleicheModellMitDaten(const Exportmodell& m);

} // namespace zr
