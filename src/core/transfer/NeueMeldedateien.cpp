#include "core/transfer/NeueMeldedateien.h"
#include "core/check/RueckpruefungFormate.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"

#include <utility>

namespace zr {

NeueMeldedateien::NeueMeldedateien(const Exportmodell& modell, const Meldedaten& daten, QList<Auftrag> auftraege)
    : m_auftraege(std::move(auftraege)) {
    if (!m_auftraege.isEmpty())
        m_thread = std::thread([this, &modell, &daten] { arbeite(modell, daten); });
}

NeueMeldedateien::~NeueMeldedateien() {
    if (m_thread.joinable())
        m_thread.join();
}

void NeueMeldedateien::arbeite(const Exportmodell& modell, const Meldedaten& daten) {
    try {
        MeldelistenPruefung pruefung(modell, daten);
        for (const Auftrag& a : m_auftraege) {
            const bool lenex = a.format == Exportformat::Lenex;
            m_dateien << Archiveintrag{a.name, lenex ? SchreibeLenexMeldeliste(modell)
                                                     : SchreibeDsvMeldeliste(modell, a.format == Exportformat::Dsv7 ? 7 : 8)};
            pruefung.pruefe(m_dateien.last().inhalt, a.pfad);
        }
    } catch (...) {
        m_fehler = std::current_exception();
    }
}

void NeueMeldedateien::warte(QList<Archiveintrag>& ziel) {
    if (m_thread.joinable())
        m_thread.join();
    ziel << std::exchange(m_dateien, {});
    if (m_fehler)
        std::rethrow_exception(std::exchange(m_fehler, nullptr));
}

} // namespace zr
