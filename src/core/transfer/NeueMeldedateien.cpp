#include "core/transfer/NeueMeldedateien.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"

namespace zr {

void MacheNeueMeldedateien(const Exportmodell& modell, MeldelistenPruefung& pruefung,
                           const QList<NeuerAuftrag>& auftraege, const std::function<void(Archiveintrag)>& fertig) {
    for (const NeuerAuftrag& a : auftraege) {
        const QByteArray inhalt = a.format == Exportformat::Lenex
                                      ? SchreibeLenexMeldeliste(modell)
                                      : SchreibeDsvMeldeliste(modell, a.format == Exportformat::Dsv7 ? 7 : 8);
        fertig(Archiveintrag{a.name, inhalt});
        pruefung.pruefe(inhalt, a.pfad);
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
