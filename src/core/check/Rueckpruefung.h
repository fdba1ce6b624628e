// The read-back: a written entry file is read by the core's reader for its format and
// compared with the club's records before anything is packed.
#pragma once
#include "core/check/Meldestand.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zr {

// What differs between the records (`erwartet`) and what a reader found (`gelesen`), one
// line per difference in the user's language; empty when they agree. Swimmers, teams and
// officials are matched by name, not by place.
QStringList VergleicheMeldestand(const Meldestand& erwartet, const Meldestand& gelesen);

// The records as format 5 can carry them: the one-digit team number, no team gender, the
// passport rule of the club IDs "9999" and "0000" (`rohId` is the ID as stored).
Meldestand FuerFormat5(Meldestand m, const QByteArray& rohId);

// Reads the format 5 entry file at `pfad` and compares it with the club's records. A file the
// reader refuses or one that differs raises IoFehler: a program fault, said as one, naming
// the file and what differs.
void PruefeMeldedatei5(const QString& pfad);
// The same for the bytes `inhalt` that are to be sent as the file `pfad`.
void PruefeMeldedatei5(const QByteArray& inhalt, const QString& pfad);
// The same with the records read before (LeseMeldedaten) and the header buffer set from them,
// as a transfer shares them between the export and every read-back.
struct Meldedaten;
void PruefeMeldedatei5(const QByteArray& inhalt, const QString& pfad, const Meldedaten& daten);

// The message of a failed read-back: the file and its differences (at most `zeigen` lines).
QString RueckpruefungsFehler(const QString& pfad, const QStringList& unterschiede, int zeigen = 12);

} // namespace zr
