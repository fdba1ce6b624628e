#include "core/transfer/NeueMeldedateien.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"

#include <utility>

namespace zr {

void MacheNeueMeldedateien(const Exportmodell& modell, MeldelistenPruefung& pruefung,
                           const QList<NeuerAuftrag>& auftraege, const std::function<void(Archiveintrag)>& fertig) {
    for (const NeuerAuftrag& a : auftraege) {
        QByteArray inhalt = a.format == Exportformat::Lenex
                                ? SchreibeLenexMeldeliste(modell)
                                : SchreibeDsvMeldeliste(modell, a.format == Exportformat::Dsv7 ? 7 : 8);
        fertig(Archiveintrag{a.name, inhalt});
        // The read-back lets go of its share once it has read the file: the bytes go as soon as
        // the archive has deflated them, not after the comparison.
        pruefung.pruefe(std::move(inhalt), a.pfad);
    }
}

void MacheNeueMeldedateien(const Exportmodell& modell, const Meldedaten& daten, const QList<NeuerAuftrag>& auftraege,
                           const std::function<void(Archiveintrag)>& fertig) {
    if (auftraege.isEmpty())
        return;
    MeldelistenPruefung pruefung(modell, daten);
    MacheNeueMeldedateien(modell, pruefung, auftraege, fertig);
}

} // namespace zr
