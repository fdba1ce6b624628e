// The club's entries as the DSV 7/8 and Lenex writers take them: every value already in the
// form of the new formats, built from our files and the competition details, with the list of
// what the chosen formats cannot carry.
#pragma once
#include "core/details/Wettkampfdetails.h"

#include <QChar>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace zr {

struct ExAbschnitt {
    int nr = 0;
    QDate datum;
    QTime anfangszeit; // 00:00 when not known
};

struct ExWettkampf {
    int index = 0;       // record index in WkTitel.dat
    int nr = 0;          // WkNr as a number
    int lenexId = 0;     // EVENT eventid
    QChar art;           // DSV Wettkampfart V/Z/F/E
    QString runde;       // Lenex round
    int abschnitt = 0;
    bool staffel = false;
    int starter = 1;     // team size, 1 for an individual event
    int strecke = 0;     // single distance in metres, 0: other
    QChar technik;       // F B R S L X
    QString ausuebung;   // GL BE AR ...
    QChar geschlecht;    // M W X (the stored letter upper-cased)
    QString titel;       // TitelD, trimmed
    qint64 gebuehrCent = 0;
};

// Eight bytes: a big club's model holds thousands for the whole making of the files.
struct ExStart {
    qint16 wkIndex = 0;
    qint16 wkNr = 0; // 0 to 999
    qint32 zeit = 0; // hundredths of a second below 100 hours, 0: no time
};

struct ExPerson {
    qint64 satz = 0;       // record in EMeldung.Dat
    int id = 0;            // running Veranstaltungs-ID / athleteid
    QString familienname;
    QString vorname;       // without the affix
    QString zusatz;        // the affix ("von"), empty when none
    QString pass;          // WkPassNr as stored, trimmed
    qint64 dsvId = 0;      // the pass number when it is 1-6 digits, otherwise 0
    int jahrgang = 0;
    QChar geschlecht;      // M W
    QList<ExStart> starts;
    // "Familienname, Vorname" with the affix in front of the surname ("von Berg, Hans").
    QString dsvName() const;
};

struct ExStaffel {
    qint64 satz = 0;       // record in SMeldung.Dat
    int id = 0;            // running Veranstaltungs-ID / relay id
    int nummer = 0;        // StaffelNr, the whole number
    QString klasse;        // Altersklasse, trimmed
    QChar geschlecht;      // M W X
    QString wertung;       // "AK" or "JG"
    QString minimum;       // JGAK
    QString maximum;       // JGAK, may be empty
    int agemin = -1, agemax = -1, agetotalmin = -1, agetotalmax = -1;
    QList<ExStart> starts;
};

struct ExKampfrichter {
    qint64 satz = 0;       // record in Kari.Dat
    int nr = 0;            // running number
    QString name;          // as stored, trimmed
    QString gruppe;        // WKR AUS SCH, empty when the stored group has none
    QList<int> abschnitte; // section numbers the official serves in
};

struct ExVerein {
    QString name;
    int kennzahl = 0;      // 0 foreign club, 9999 selection team
    QString code;          // ID as stored, trimmed (Lenex club code; empty for a foreign club)
    int lsv = 0;           // nn + 1 for "#nn", 0 abroad
    QString nation;        // GER or the FINA code
    bool deutsch = false;
    bool auswahl = false;  // "#98"
    QString partner, strasse, plz, ort, telefon, fax, email;
    QString land3;         // WA code of Land, empty when unknown
    QString land2;         // 2-letter country code, empty when unknown
};

struct Exportmodell {
    QString titel;         // Titelzeile1, trimmed
    QString ort;
    QString nation;
    QString bahnlaenge;
    QString zeitmessung;
    bool lastschrift = false;
    qint64 grundbetragCent = 0;
    QList<ExAbschnitt> abschnitte; // sections of the events written, ascending
    QList<ExWettkampf> wettkaempfe;
    ExVerein verein;
    QList<ExKampfrichter> kampfrichter;
    QList<ExPerson> personen;
    QList<ExStaffel> staffeln;

    const ExWettkampf* wettkampf(int index) const;
    // The date of the last section (the file name's date).
    QDate letzterTag() const;
};

// One thing the chosen formats cannot carry as our files hold it.
struct Befund {
    enum Art : quint8 {
        Ungueltig,   // the file would be invalid: the transfer stops
        Verlust,     // a detail is lost or changed: the user goes on or stops
        Ausgelassen, // a stored entry is left out of the file
    };
    Art art = Verlust;
    QList<Exportformat> formate; // the formats it concerns
    QString datei;               // the file of ours it is about (native path)
    qint64 satz = -1;            // record number, -1 when none
    QString feld;                // field name, empty when none
    // The whole message in the current language. A big club has thousands of findings: each
    // keeps only what its message is made of, most of it shared with the others, and the
    // message is made when it is shown.
    QString text() const;
    // What follows the place: the message itself, or for an entry left out who is entered
    // ("Familienname, Vorname" or the relay team) and the event's number as stored.
    QString was;
    QString wettkampf;
};

// The notes a transfer shows (the details lost, then the entries left out) as it keeps them
// while it runs: each in a few bytes, every text they are made of held once; the messages are
// made when they are shown.
class Exporthinweise {
public:
    Exporthinweise() = default;
    explicit Exporthinweise(const QList<Befund>& befunde);
    bool isEmpty() const { return m_hinweise.isEmpty(); }
    QStringList texte() const;

private:
    friend class Hinweissammlung;
    // What many notes share: their art, formats, file and field.
    struct Stelle {
        Befund::Art art;
        QList<Exportformat> formate;
        qint32 datei, feld; // the texts' numbers
    };
    struct Hinweis {
        qint64 satz;
        qint32 stelle;         // in m_stellen
        qint32 was, wettkampf; // the texts' numbers
    };
    QString teil(qint32 nummer) const;

    QList<Hinweis> m_hinweise;
    QList<Stelle> m_stellen;
    QByteArray m_teile;    // the texts, one after the other, as UTF-8
    QList<qint32> m_enden; // where each text ends in m_teile
};

// Takes the notes one at a time, finding what they share by indexes that go when it is done.
class Hinweissammlung {
public:
    void nimm(const Befund& b); // a detail lost or an entry left out
    Exporthinweise ergebnis() &&;

private:
    qint32 teil(const QString& t);
    Exporthinweise m_h;
    QHash<QString, qint32> m_teile, m_stellen; // the numbers of the texts and places taken
};

struct Exportvorbereitung {
    Exportmodell modell;
    QList<Befund> befunde;
    bool ungueltig(Exportformat f) const;
    bool ungueltig() const;
    // The messages of the findings of art `art` for any of `formate`.
    QStringList texte(Befund::Art art) const;
    Exporthinweise hinweise() const { return Exporthinweise(befunde); }
};

// Reads Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat (records 0 and 1), Kari.Dat,
// EMeldung.Dat and SMeldung.Dat of the bound program directory and checks them against
// `formate` (Format 5 is ignored here: it keeps its own rules). Entries the event rules
// exclude are left out of the model and listed. Raises IoFehler when a file cannot be read.
Exportvorbereitung BereiteExportVor(const Wettkampfdetails& details, const QList<Exportformat>& formate);
// The same from records read before (LeseMeldedaten), which a transfer shares with its checks.
// With `hinweise` the findings that do not stop a transfer go there as they are found, and
// `befunde` lists only those that make a file invalid.
struct Meldedaten;
Exportvorbereitung BereiteExportVor(const Wettkampfdetails& details, const QList<Exportformat>& formate,
                                    const Meldedaten& daten, Exporthinweise* hinweise = nullptr);

// Stored entry time (the form of Veranst.Tit's ZeitenMitStunden) in hundredths; -1 when
// the text is no time.
qint64 HundertstelAusMeldezeit(const QByteArray& gespeichert, bool mitStunden);

// A text without ';' and line breaks: what the DSV writers may put into a field.
bool istDsvText(const QString& s);

} // namespace zr
