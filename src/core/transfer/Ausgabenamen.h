// The base name of one transfer's outputs and the names of the files in Export.
#pragma once
#include "core/transfer/LaufDaten.h"

#include <QByteArray>
#include <QString>

namespace zr {

inline constexpr int DateinameLaenge = 150;

// Dateiname from the date of the last event, the second title line and the club name:
// "yymmdd-Title-Me-Club", umlauts spelled out, blanks dropped, every character but
// A-Z, a-z, 0-9, '-', '.', '_' turned into '_', at most 150 characters.
QByteArray DateinameAus(const QByteArray& datum, const QByteArray& titelzeile2, const QByteArray& vereinsname);
// The club part: everything after the first "-Me-"; the whole name when it holds none
// (a long title can push the marker beyond the 150 characters).
QByteArray NamensteilAus(const QByteArray& dateiname);

// Sets lauf.Dateiname and lauf.Namensteil from the record buffers: G().WkTitelSatz (the last
// event), G().VeranstSatz and G().VereinSatz (the club, record 1).
void BildeDateiname(TLaufDaten& lauf);

// The paths below Programmverzeichnis + "/Export" (resolved without regard to case).
QString ExportVerzeichnis();
QString MeldedateiPfad(const TLaufDaten& lauf);           // Dateiname + ".DSV"
QString ArchivPfad(const TLaufDaten& lauf);               // Dateiname + ".Zip"
QString MeldebogenName(const TLaufDaten& lauf);           // "Meldebogen_-_" + Namensteil + ".rtf"
QString ListenseiteName(const TLaufDaten& lauf, int nnn); // "Liste_der_Meldungen_-_" + Namensteil + "(NNN).rtf"
// NNN: three digits with leading zeros (more when there are more than 999 pages).
QString Seitennummer(int nnn);

} // namespace zr
