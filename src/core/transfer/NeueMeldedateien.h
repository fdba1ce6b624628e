// The entry files of the new formats (DSV 7, DSV 8, Lenex) of one transfer, written and read
// back on a thread of their own while the transfer makes the Format 5 file and the list pages.
#pragma once
#include "core/formats/Exportmodell.h"
#include "core/formats/Meldedaten.h"
#include "core/transfer/Packen.h"

#include <QList>
#include <QString>

#include <exception>
#include <thread>

namespace zr {

class NeueMeldedateien {
public:
    struct Auftrag {
        Exportformat format; // Dsv7, Dsv8 or Lenex
        QString name;        // the file's name in the archive
        QString pfad;        // where it would lie, as the read-back names it
    };

    // Starts the work at once, in the order of `auftraege`; nothing to do for an empty list.
    // It is safe beside the rest of the transfer: the thread only reads `modell` and `daten`,
    // which must stay unchanged until warte(), writes only its own results, and of the shared
    // state asks only the language of the texts.
    NeueMeldedateien(const Exportmodell& modell, const Meldedaten& daten, QList<Auftrag> auftraege);
    // Waits for the thread; what it made and any error are dropped (the transfer failed before).
    ~NeueMeldedateien();
    NeueMeldedateien(const NeueMeldedateien&) = delete;
    NeueMeldedateien& operator=(const NeueMeldedateien&) = delete;

    // Waits for the thread and appends the files it made to `ziel`, in order. When one of them
    // failed its read-back, it is the last one appended and its error is raised here, as if the
    // files had been made one after the other on this thread.
    void warte(QList<Archiveintrag>& ziel);

private:
    void arbeite(const Exportmodell& modell, const Meldedaten& daten);

    QList<Auftrag> m_auftraege;
    QList<Archiveintrag> m_dateien;
    std::exception_ptr m_fehler;
    std::thread m_thread;
};

} // namespace zr
