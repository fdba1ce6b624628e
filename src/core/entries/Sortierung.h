// A collation of Windows-1252 texts of our own: case-insensitive, letters with
// diacritics beside their base letters, independent of the system's locale.
#pragma once
#include <QByteArray>

namespace zr {

// A binary key whose plain byte order is the collation order of `text`:
// first the letters folded to their base letter without case (ß as "ss",
// æ as "ae", œ as "oe"; blanks and punctuation before digits, digits before
// letters), then the diacritics as a tie-break. Case never counts.
QByteArray Sortierschluessel(const QByteArray& text);

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int VergleicheText(const QByteArray& a, const QByteArray& b);

} // namespace zr
