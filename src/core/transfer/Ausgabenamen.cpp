/*
 * Builds the base name of a transfer's outputs from date, title and club, and derives the Export
 * paths and printout names from it. BildeDateiname fills lauf from the global record buffers, so
 * these must be loaded first; the path and name functions then read lauf and must run after it.
 */
#include "core/transfer/Ausgabenamen.h"
#include "core/entries/Zeit.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"

namespace zr {
namespace {

bool erlaubt(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

// The German letters the file names spell out (Windows-1252 codes).
const char* umschreibung(unsigned char c) {
    switch (c) {
    case 0xC4: return "Ae";
    case 0xD6: return "Oe";
    case 0xDC: return "Ue";
    case 0xE4: return "ae";
    case 0xF6: return "oe";
    case 0xFC: return "ue";
    case 0xDF: return "ss";
    default: return nullptr;
    }
}

} // namespace

// The date is taken by position from dd.mm.yyyy: "24.05.2025" gives "250524".
QByteArray DateinameAus(const QByteArray& datum, const QByteArray& titelzeile2, const QByteArray& vereinsname) {
    QByteArray roh = datum.mid(8, 2) + datum.mid(3, 2) + datum.mid(0, 2);
    roh += '-';
    roh += EntferneLeerzeichen(titelzeile2);
    roh += "-Me-";
    roh += EntferneLeerzeichen(vereinsname);
    // Cut once before the umlauts are spelled out, and again in the loop, since each of them grows
    // to two letters.
    roh.truncate(DateinameLaenge);

    QByteArray name;
    name.reserve(DateinameLaenge);
    for (char c : roh) {
        if (c == ' ')
            continue;
        if (const char* u = umschreibung(static_cast<unsigned char>(c)))
            name += u;
        else
            name += c;
        // The cut may split a pair: with 149 characters collected, "ae" leaves just its 'a'.
        if (name.size() > DateinameLaenge)
            name.truncate(DateinameLaenge);
    }
    // Comes after the spelling out, or the umlauts would become '_' too.
    for (char& c : name)
        if (!erlaubt(c))
            c = '_';
    return name;
}

// "250524-Cup-Me-Club" gives "Club"; the 4 skips the marker itself.
QByteArray NamensteilAus(const QByteArray& dateiname) {
    const qsizetype p = dateiname.indexOf("-Me-");
    return p < 0 ? dateiname : dateiname.mid(p + 4);
}

void BildeDateiname(TLaufDaten& lauf) {
    const Global& g = G();
    lauf.Dateiname = DateinameAus(g.WkTitelSatz.Datum(), g.VeranstSatz.Titelzeile2(), g.VereinSatz.Vereinsname());
    lauf.Namensteil = NamensteilAus(lauf.Dateiname);
}

QString ExportVerzeichnis() { return datenPfad(QStringLiteral("Export")); }

// The names are plain ASCII by construction.
QString MeldedateiPfad(const TLaufDaten& lauf) {
    return verbinde(ExportVerzeichnis(), QString::fromLatin1(lauf.Dateiname) + QStringLiteral(".DSV"));
}

QString ArchivPfad(const TLaufDaten& lauf) {
    return verbinde(ExportVerzeichnis(), QString::fromLatin1(lauf.Dateiname) + QStringLiteral(".Zip"));
}

QString MeldebogenName(const TLaufDaten& lauf) {
    return QStringLiteral("Meldebogen_-_") + QString::fromLatin1(lauf.Namensteil) + QStringLiteral(".rtf");
}

// Page 7 gives "007", page 1234 stays "1234".
QString Seitennummer(int nnn) { return QStringLiteral("%1").arg(nnn, 3, 10, QLatin1Char('0')); }

QString ListenseiteName(const TLaufDaten& lauf, int nnn) {
    return QStringLiteral("Liste_der_Meldungen_-_") + QString::fromLatin1(lauf.Namensteil) + QLatin1Char('(') +
           Seitennummer(nnn) + QStringLiteral(").rtf");
}

} // namespace zr
