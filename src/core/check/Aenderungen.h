// What changed since the last submission: the records now against the snapshot of the last
// record in the submission log.
#pragma once
#include "core/check/Einreichung.h"
#include "core/check/Meldestand.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zr {

struct Aenderung {
    enum Art {
        MeldungNeu,
        MeldungWeg,
        ZeitGeaendert,
        StaffelNeu,
        StaffelWeg,
        KampfrichterNeu,
        KampfrichterWeg,
        AbschnitteGeaendert,
    };
    Art art;
    QString wer;     // the swimmer, team or official as the lists name them
    QString wk;      // event number of an entry
    QString vorher;  // time or sections before, empty when none
    QString jetzt;   // time or sections now
    bool operator==(const Aenderung&) const = default;
};

// The changes from `vorher` to `jetzt`: swimmers, teams and officials matched by name (a
// swimmer also by year and gender), entries by event number, in the order of `jetzt` with the
// removals after.
QList<Aenderung> VergleicheStaende(const Meldestand& vorher, const Meldestand& jetzt);

// One line per change in the user's language.
QString AenderungsText(const Aenderung& a);

struct SeitEinreichung {
    Einreichung letzte;          // the last intact record
    QList<Aenderung> aenderungen;
    QStringList hinweise;        // damage in the log, a submission without snapshot
    // The heading "since your submission of dd.mm.yyyy hh:mm", then one line per change or
    // the line that nothing changed.
    QStringList zeilen() const;
};

// Reads the submission log of the bound program directory and compares its last record with
// the records now, in the form that record's entry file carried. Nothing when the log holds
// no record. Raises IoFehler when a file cannot be read.
std::optional<SeitEinreichung> AenderungenSeitEinreichung();

// The log of the bound program directory.
QString EinreichungsLogPfad();

} // namespace zr
