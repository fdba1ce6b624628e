// Entry times (short m:ss,hh and long h:mm:ss,hh formats) and blank trimming.
// All texts are Windows-1252 short strings; the format follows Veranst.Tit's ZeitenMitStunden.
#pragma once
#include <QByteArray>

namespace zr {

QByteArray EntferneLeerzeichen(const QByteArray& s);  // blanks (32) only
QByteArray ZeitInZiffern(const QByteArray& anzeige);  // display form -> editing digits
// Editing digits (as read back from the mask) -> display form, in place; false when invalid.
// An invalid time is reported through ZeigeHinweis ("Syntax-Error !") and opens help "Zeiteingabe".
bool PruefeZeiteingabe(QByteArray& text);
// The same formatting and check without telling the user.
bool FormatiereZeiteingabe(QByteArray& text);
QByteArray ZeitAnzeigeform(const QByteArray& gespeichert);
QByteArray ZeitSpeicherform(const QByteArray& anzeige);
// " 0:00,00" or " 0:00:00,00" in display form for the active format.
QByteArray Nullzeit();
// The editing mask of a time field for the active format ("000009;1;_" or "00000009;1;_").
QByteArray ZeitMaske();
bool ZeitenMitStunden();

} // namespace zr
