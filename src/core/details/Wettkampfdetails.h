// What a meet definition knows beyond the four organiser files: the competition details,
// kept in one small UTF-8 text file of ours beside them. A directory without it is a
// competition as the organiser's program hands it out (Format 5 only, the defaults below).
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace zr {

// The file's name in the program directory (found without regard to case).
inline constexpr const char* kDetailsDatei = "Details.ini";

enum class Exportformat { Dsv5, Dsv7, Dsv8, Lenex };

// "5", "7", "8", "lenex" and back; nothing for any other text.
QString formatKennung(Exportformat f);
std::optional<Exportformat> formatAusKennung(const QString& kennung);

struct AbschnittDetails {
    int nr = 0;
    QTime anfangszeit; // invalid: not known, the files write 00:00
    QTime einlass;
    QTime kampfrichtersitzung;
};

// One event, by its record index in WkTitel.dat.
struct WettkampfDetails {
    int index = 0;
    QString art;       // DSV Art V/E/Z/F; empty: E
    QString ausuebung; // DSV Ausuebung GL/BE/AR/ST/WE/GB; empty: from the title
    QString runde;     // Lenex round TIM/PRE/FIN/...; empty: TIM
    int lenexEventId = 0; // the definition's own event id (Lenex), 0 when none
};

// A qualifying time: an entry slower than this (for the event, gender and years) is warned of.
struct Pflichtzeit {
    int index = 0;            // event record index in WkTitel.dat
    char geschlecht = 'X';    // 'M', 'W', or 'X' for both
    int jahrgangVon = 0;      // oldest year it applies to, 0: no limit
    int jahrgangBis = 0;      // youngest year, 0: no limit
    qint64 hundertstel = 0;   // the time in hundredths of a second
};

struct Wettkampfdetails {
    QString definition;       // "DSV7", "DSV8", "LENEX"; empty when not imported
    QString definitionVersion; // the definition's own version ("7", "8", "3.0"); empty when not imported
    QString ort;              // town of the meet; empty: the organiser address's town
    QString nation = QStringLiteral("GER");
    QString bahnlaenge = QStringLiteral("25"); // 16 20 25 33 50 FW X
    QString zeitmessung = QStringLiteral("HANDZEIT"); // HANDZEIT AUTOMATISCH HALBAUTOMATISCH
    bool lastschrift = false;
    QDate meldeschlussDatum;  // invalid: none given
    QTime meldeschlussZeit;   // invalid: end of that day
    QList<Exportformat> formate; // empty: Format 5 only
    QList<AbschnittDetails> abschnitte;
    QList<WettkampfDetails> wettkaempfe;
    QList<Pflichtzeit> pflichtzeiten;

    // The formats a transfer writes: the stored choice, Format 5 alone when none is stored.
    QList<Exportformat> gewaehlteFormate() const;
    const AbschnittDetails* abschnitt(int nr) const;
    const WettkampfDetails* wettkampf(int index) const;
};

// Path of the details file in `dir` (existing spelling when there is one).
QString detailsPfad(const QString& dir);
// Nothing when the directory has no details file; raises IoFehler naming file and line
// when it is damaged.
std::optional<Wettkampfdetails> leseDetails(const QString& dir);
// Replaces the file whole (atomically); raises IoFehler naming it on failure.
void schreibeDetails(const QString& dir, const Wettkampfdetails& d);
// The file's bytes as schreibeDetails writes them.
QByteArray detailsText(const Wettkampfdetails& d);
// Parses bytes as leseDetails does; `name` is the file named in errors.
Wettkampfdetails parseDetails(const QByteArray& bytes, const QString& name);
// What is wrong with the file's bytes ("line 3: the value ... is not valid"), without the file's
// name, for the check of all data files; nothing when they parse.
std::optional<QString> detailsSchaden(const QByteArray& bytes);

// "HH:MM:SS,hh" and back; hours may exceed 24. Nothing for a malformed text.
QString pflichtzeitText(qint64 hundertstel);
std::optional<qint64> pflichtzeitAusText(const QString& text);

} // namespace zr
