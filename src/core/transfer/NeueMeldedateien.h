// The entry files of the new formats (DSV 7, DSV 8, Lenex) of one transfer, made and read back
// one after the other, each handed on as soon as it is made so that only one is held plain.
#pragma once
#include "core/check/RueckpruefungFormate.h"
#include "core/formats/Exportmodell.h"
#include "core/formats/Meldedaten.h"
#include "core/transfer/Packen.h"

#include <QList>
#include <QString>

#include <functional>

namespace zr {

struct NeuerAuftrag {
    Exportformat format; // Dsv7, Dsv8 or Lenex
    QString name;        // the file's name in the archive
    QString pfad;        // where it would lie, as the read-back names it
};

// Makes the files of `auftraege` from `modell` in their order and gives each to `fertig` before
// `pruefung` (made for `modell`) reads it back, so that a file the read-back refuses has been
// handed on when its IoFehler is raised; the files after it are not made. `fertig` gets its
// own share of the bytes: what it keeps costs no copy, and the bytes go once neither holds them.
void MacheNeueMeldedateien(const Exportmodell& modell, MeldelistenPruefung& pruefung,
                           const QList<NeuerAuftrag>& auftraege, const std::function<void(Archiveintrag)>& fertig);
// The same with a read-back against `daten`.
void MacheNeueMeldedateien(const Exportmodell& modell, const Meldedaten& daten, const QList<NeuerAuftrag>& auftraege,
                           const std::function<void(Archiveintrag)>& fertig);

} // namespace zr
