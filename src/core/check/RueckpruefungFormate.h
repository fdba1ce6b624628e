// The read-back of the DSV 7/8 and Lenex entries files: read by the formats' own readers and
// compared with what the writer was given and with the club's records.
#pragma once
#include "core/check/Meldestand.h"
#include "core/formats/Exportmodell.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zr {

struct GeleseneMeldeliste;
class Meldungsempfaenger;
struct Meldedaten;

// Reads the file at `pfad` (.DSV7, .DSV8 or .lef) and compares swimmers, starts, entry times,
// teams, officials and their sections with `m`, and the starts and sections of `m` with the
// records of EMeldung.Dat, SMeldung.Dat and Kari.Dat they came from. A file the reader refuses
// or any difference raises IoFehler: a program fault, said as one, naming the file.
void PruefeMeldeliste(const QString& pfad, const Exportmodell& m);
// The same for the bytes `inhalt` that are to be sent as the file `pfad` (read by the reader its
// name calls for).
void PruefeMeldeliste(const QByteArray& inhalt, const QString& pfad, const Exportmodell& m);

// The same for every file of one transfer, with the records the model was built from.
// The file is compared with the model in the file's form, and the model with the records
// themselves, never with anything derived from the model: a fault of a writer shows as a
// difference to the model, a fault in the making of the model as a difference to the records.
// That comparison is made once, not once per file; the file is compared with the model as it
// is read, neither side held whole.
class MeldelistenPruefung {
public:
    MeldelistenPruefung(const Exportmodell& m, const Meldedaten& daten);
    void pruefe(const QString& pfad);
    // `inhalt` is let go of once it has been read, before the comparison.
    void pruefe(QByteArray inhalt, const QString& pfad);

private:
    void pruefe(const QString& pfad, const std::function<GeleseneMeldeliste(Meldungsempfaenger&)>& lies);

    const Exportmodell& m_modell;
    QStringList m_abweichungen; // the model against the records
};

// What a file of the new formats holds, and the model in the same form, to compare the two.
Meldestand MeldestandAusMeldeliste(const GeleseneMeldeliste& g);
Meldestand MeldestandAusModell(const Exportmodell& m, bool lenex);

// What differs between the model and the records it was built from; empty when they agree.
QStringList VergleicheModellMitDaten(const Exportmodell& m);
QStringList VergleicheModellMitDaten(const Exportmodell& m, const Meldedaten& daten);

} // namespace zr
