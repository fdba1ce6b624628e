// The entering club (record 1 of m_Verein.dat) and the validity rules of its fields.
#pragma once
#include "core/records/VereinRecord.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zr {

// The club as the dialog edits it; texts as the user typed them.
struct VereinAngaben {
    QString Vereinsname, Partner, Strasse, PLZ, Ort, Land, Telefon, Fax, eMail, ID;
    QByteArray Verband;
};

// The texts a first start shows, before any club is recorded.
VereinAngaben VereinVorgaben();

// True when m_Verein.dat holds the club (more than one record).
bool VereinVorhanden();
// Record `satz` of m_Verein.dat (0 the organiser's entry address, 1 the club) as the file holds
// it, also left in G().VereinSatz; raises IoFehler naming the file when it is not there.
const TVereinRecord& LeseVereinssatz(qint64 satz);
// Reads record 1 into G().VereinSatz; nothing when only record 0 is there.
std::optional<VereinAngaben> LeseVerein();
// Fills G().VereinSatz (texts trimmed and cut to their fields; an empty fax or e-mail
// becomes "???") and writes it as record 1. Record 0 is never touched.
void SchreibeVerein(const VereinAngaben& a);

// Whether the number is not acceptable: it must begin with "+" after trimming.
// A rejected number is reported to the user in the current language.
bool TelefonInternational(const QString& text);

// Trimmed, and "???" when nothing is left (fax and e-mail).
QString OhneAngabe(const QString& text);

// A trimmed, non-empty address other than "???" of letters A-Z, digits, "-", ".", "_"
// and one "@" with a "." after it; "???" (or empty) is accepted.
bool eMailGueltig(const QString& text);

// A required field: not empty after trimming and no "?".
bool PflichtfeldGefuellt(const QString& text);
// The ID of a federation: four digits, none missing, neither "0000" nor "9999".
bool IdGueltig(const QString& text);

// Whether the dialog may save: an ID is only checked while it can be typed; the
// association must be chosen and not be the separator line.
bool VereinSpeicherbar(const VereinAngaben& a, bool idAktiv, int verbandIndex, const QString& verbandText);

// How the association choice sets the club ID field.
struct IdRegel {
    bool aktiv;  // the ID must be typed
    QString text; // the text the field shows afterwards
};
IdRegel VerbandIdRegel(int verbandIndex, const QString& aktuell);

// The message of a separator choice, in the current language.
QString VerbandTrennerMeldung();
// The information shown when "GER" or "DSV" is typed as a nation.
QString VerbandDeutschlandMeldung();
// True for the nation codes that stand for a German federation.
bool istDeutscherCode(const QByteArray& code);

// Trimmed text of a nation code dialog that may close (three letters, no blanks).
bool FinaKuerzelVollstaendig(const QString& text);

} // namespace zr
