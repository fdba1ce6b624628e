// The submission log: one record per successful sending, only ever appended.
#pragma once
#include "core/check/Meldestand.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace zr {

// The log's name in the program directory: one JSON object per line, UTF-8.
inline constexpr char EinreichungsLogName[] = "Einreichungen.log";

struct Einreichung {
    QDateTime zeit;          // local time of the sending, with its offset from UTC
    QStringList empfaenger;  // the organiser, then the club's copy
    QString archiv;          // the archive's file name
    QString sha256;          // of the archive's bytes, in hex
    QStringList antworten;   // the server's final answer to each mail
    QString quelle;          // the entry file the snapshot was read from: "DSV5", "DSV8", "DSV7" or
                             // "LENEX"; empty without one
    QString hinweis;         // why there is no snapshot
    Meldestand stand;        // what the archive's entry file holds
};

// What was entered, read from the entry file inside the archive; `quelle` and `hinweis` as above.
Meldestand MeldestandAusArchiv(const QString& archiv, QString* quelle, QString* hinweis);

// The record of a sending of `archiv`: its hash and the snapshot of its entry file.
Einreichung EinreichungFuer(const QString& archiv, const QStringList& empfaenger, const QStringList& antworten,
                            const QDateTime& zeit);

// Writes `bytes` to the open file and returns how many went out (tests put a failing one in).
using Anhaenger = std::function<qint64(QFile&, const QByteArray&)>;

// Appends one line in a single write, flushed to the disk. A failed append takes its own part
// line away again, so the records before it stay as they were; IoFehler names the file. A
// link is never written through.
void HaengeEinreichungAn(const QString& pfad, const Einreichung& e, const Anhaenger& schreibe = {});

struct Einreichungen {
    QList<Einreichung> eintraege; // oldest first
    QStringList schaeden;         // lines that are no intact record (a torn tail after a crash), said
};
// A missing log is an empty one.
Einreichungen LeseEinreichungen(const QString& pfad);
// Only the last intact record and the damaged lines after it: what the change list needs,
// without parsing every snapshot of a long history.
Einreichungen LeseLetzteEinreichung(const QString& pfad);

// After both mails were accepted: appends the record to the log beside `mailerLog` (the
// program directory). Returns what went wrong, empty on success.
QString VermerkeVersand(const QString& mailerLog, const QString& archiv, const QStringList& empfaenger,
                        const QStringList& antworten);

} // namespace zr
