// The state every form shares for the whole run.
#pragma once
#include "core/records/VereinRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/WkTitelRecord.h"
#include "core/main/RecordFile.h"
#include "core/records/VeranstRecord.h"

#include <QString>
#include <functional>

namespace zr {

struct Global {
    char Sprache = 0; // 'D', 'E', 'F'; 0 until a language is chosen
    QString Programmverzeichnis; // without a trailing separator, never cut
    qint32 ScalierZaehler = 0;
    qint32 ScalierNenner = 0;

    RecordFile VereinDatei;
    TVereinRecord VereinSatz;
    RecordFile WkTitelDatei;
    TWkTitelRecord WkTitelSatz;
    RecordFile VeranstDatei;
    TVeranstaltungRecord VeranstSatz;
    RecordFile MeldGeldDatei;
    RecordFile EinzelDatei;
    TEinzelmeldungRecord EinzelSatz;
    RecordFile StaffelDatei;
    TStaffelmeldungRecord StaffelSatz;
    RecordFile KariDatei;

    // Told what was put right when a binding finds a replacement of the competition files
    // there that a crash cut off (vollendeWechsel); kept by zuruecksetzen().
    std::function<void(const QString&)> meldeWechsel;

    // Binds every data file below `dir` (the start-up's step, also used by the tool and tests),
    // finishes or undoes a cut-off replacement of its files and removes the temporaries an
    // interrupted run left there.
    void setzeProgrammverzeichnis(const QString& dir);
    // Back to the state at program start (tests).
    void zuruecksetzen();
};

Global& G();

// The scale factor applied to a designed extent, halves away from zero.
int skaliere(int designed);

} // namespace zr
