// Bemerk.Dat: the remarks of the transfer dialog, plain Windows-1252 text lines.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace zr {

inline constexpr int BemerkungenZeilen = 10;
inline constexpr int BemerkungenBreite = 90;

QString Bemerkungsdatei(); // Programmverzeichnis + "/Bemerk.Dat", resolved without regard to case

// Splits a text at CR LF, lone CR or lone LF (a final line end adds no empty line) and keeps
// at most 10 lines of at most 90 characters, as the remarks memo does. What that leaves out is
// said in `gekuerzt`, in the user's language (empty when nothing).
QList<QByteArray> TeileBemerkungen(const QByteArray& text, QString* gekuerzt = nullptr);
// Reads the file; a missing or unreadable file raises IoFehler naming it.
QList<QByteArray> LeseBemerkungen(const QString& pfad = Bemerkungsdatei(), QString* gekuerzt = nullptr);
// Writes each line followed by CR LF, through a temporary file renamed over the old one, unless
// the file holds exactly that already, or holds more than the memo shows and these lines are
// what reading it gave (the longer file stays until the remarks are changed). Returns whether
// it was written.
bool SpeichereBemerkungen(const QList<QByteArray>& zeilen, const QString& pfad = Bemerkungsdatei());

} // namespace zr
