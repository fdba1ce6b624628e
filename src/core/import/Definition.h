// A meet definition as read from the organiser's file (DSV Format 7/8 or Lenex 3.0),
// before it is mapped onto the four organiser files.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace zr {

struct DefAbschnitt {
    int nr = 0;
    QDate datum;
    QTime anfangszeit;
    QTime einlass;
    QTime kampfrichtersitzung;
};

struct DefWettkampf {
    QString nr;           // event number as the definition writes it
    QString art;          // DSV V/Z/F/E (A/N tolerated); empty for Lenex
    QString runde;        // Lenex round; empty for DSV
    int lenexEventId = 0;
    int abschnitt = 0;
    int starter = 1;      // swimmers per team; 1 for an individual event
    int strecke = 0;      // metres per swimmer; 0: other
    char technik = 'X';   // F R B S L X
    QString ausuebung = QStringLiteral("GL");
    char geschlecht = 'X'; // M W X D (definition's own letters: Lenex F becomes W, A becomes X)
    bool nimmtMeldungen = true;
    QString sonderName;   // name of a special swim style (Lenex UNKNOWN)
    // Year limits: nothing means no limit in that direction.
    std::optional<int> jahrgangVon;
    std::optional<int> jahrgangBis;
    bool altersklasseOhneJahre = false; // an age-class ranking whose restriction no year can hold
    QStringList klassen;  // relay: the rankings' names
    std::optional<double> meldegeld;
    int zeile = 0;        // line of the definition (for messages)
};

struct DefPflichtzeit {
    int wettkampf = 0;   // position in Definition::wettkaempfe
    char geschlecht = 'X';
    int jahrgangVon = 0; // 0: no limit
    int jahrgangBis = 0;
    qint64 hundertstel = 0;
};

struct DefAdresse {
    QString name, strasse, plz, ort, land, telefon, fax, email;
};

struct Definition {
    QString kennung; // DSV7, DSV8, LENEX
    QString version; // 7, 8, 3.0
    QString datei;   // path as given
    QString titel;
    QString ort;
    QString halle;
    QString nation = QStringLiteral("GER");
    QString bahnlaenge = QStringLiteral("25");
    QString zeitmessung = QStringLiteral("HANDZEIT");
    bool lastschrift = false;
    QDate meldeschlussDatum;
    QTime meldeschlussZeit;
    QString ausrichter;
    DefAdresse meldeadresse;
    double grundbetrag = 0.0;
    int meldezahl = 0;
    QList<DefAbschnitt> abschnitte;
    QList<DefWettkampf> wettkaempfe;
    QList<DefPflichtzeit> pflichtzeiten;
    // Read facts worth telling (a BOM, LF line ends) and what no file of ours can hold.
    QStringList hinweise;
    QStringList verluste;
};

} // namespace zr
