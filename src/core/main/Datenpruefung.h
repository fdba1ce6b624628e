// The one check of a competition directory's data files, shared by `show`, the transfer and the start-up.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zr {

enum class Dateizustand { Fehlt, Unlesbar, Beschaedigt, InOrdnung };

struct Dateibefund {
    QString name;                     // as the program writes it, e.g. "EMeldung.Dat"
    QString pfad;                     // the file found for it, native separators
    Dateizustand zustand = Dateizustand::Fehlt;
    std::optional<QByteArray> inhalt; // the whole file when it could be read
    qint64 saetze = -1;               // whole records; -1 for Bemerk.Dat and unread files
};

// One fault; `text` names the record and field, in the current language, without the file.
struct Schaden {
    QString datei; // as in Dateibefund::name
    QString pfad;
    QString text;
};

struct Datenbefund {
    QList<Dateibefund> dateien; // Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat, Kari.Dat,
                                // EMeldung.Dat, SMeldung.Dat, Bemerk.Dat, Details.ini
    QList<Schaden> schaeden;
    const Dateibefund* datei(const QString& name) const;
};

// Reads every data file of `dir` once (only regular files, bounded by their size) and lists what
// is damaged: a missing organiser file, a tail that is no whole record, a missing record 0, a
// length byte beyond its field, an event index no event has, an entry time not in the form the
// header asks for (with or without hours), a gender code or group out of range,
// a fee table of another length than the event table, a record whose Nummer is not its place,
// a competition details file that does not parse.
// Missing club files and a missing Details.ini are no damage.
Datenbefund PruefeDatendateien(const QString& dir);

// The damage as one message: each fault with its file's path, at most `hoechstens` of them, then
// how many more there are. Empty when there is none.
QString Schadensbericht(const Datenbefund& befund, int hoechstens = 8);

// "record 3 (Muster, Anna), slot 2: event index 57, but WkTitel.dat holds 4 events", current language.
QString WkIndexText(qint64 satz, const QString& wer, int slot, qint64 index, qint64 ereignisse);

// "Muster, Anna" for a swimmer, "team 1 offen W" for a relay team.
QString MeldungsName(const QByteArray& familienname, const QByteArray& vorname);
QString MannschaftsName(quint8 staffelNr, const QByteArray& altersklasse, char geschlecht);

// Raises IoFehler with the Schadensbericht when any data file of `dir` is damaged, so that
// nothing is written from it.
void VerlangeHeileDaten(const QString& dir);

} // namespace zr
