// An entries file of the new formats read back into plain structures: what a DSV 7/8
// Vereinsmeldeliste or a Lenex entries file says about the club, its swimmers with their starts
// and times, its relay teams and its officials with their sections.
#pragma once
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

#include <utility>

namespace zr {

struct GelesenerStart {
    int wkNr = 0;      // the event's number
    int eventId = 0;   // Lenex eventid; 0 in a DSV file
    qint64 zeit = 0;   // hundredths of a second, 0: no time (DSV 00:00:00,00, Lenex NT)
};

struct GelesenePerson {
    QString name;          // "Familienname, Vorname" (DSV as written; Lenex composed the same way)
    QString familienname;  // DSV: the part before ", "; Lenex: lastname
    QString vorname;       // DSV: the part after ", "; Lenex: firstname
    QString zusatz;        // Lenex nameprefix; empty in a DSV file
    QString pass;          // Lenex license; DSV: the DSV-ID as text
    qint64 dsvId = 0;      // DSV-ID; Lenex license_dsv
    int id = 0;            // Veranstaltungs-ID / athleteid
    QChar geschlecht;      // M W (Lenex F is read as W)
    int jahrgang = 0;
    QList<GelesenerStart> starts;
};

struct GeleseneStaffel {
    int nummer = 0;
    int id = 0;            // DSV Veranstaltungs-ID; 0 in Lenex
    QString name;          // DSV Name der Staffel / Lenex name
    QString wertung, minimum, maximum; // DSV only
    QChar geschlecht;      // Lenex only: M W X
    int agemin = -1, agemax = -1, agetotalmin = -1, agetotalmax = -1; // Lenex only
    QList<GelesenerStart> starts;
};

struct GelesenerKampfrichter {
    int nr = 0;
    QString name;          // DSV as written; Lenex "lastname, firstname"
    QString gruppe;        // WKR AUS SCH SPR / Lenex grade
    QList<int> abschnitte; // DSV KARIABSCHNITT; always empty in Lenex
};

struct GelesenerAbschnitt {
    int nr = 0;
    QDate datum;
    QTime anfangszeit;     // invalid when not given (Lenex without daytime)
};

struct GelesenerWettkampf {
    int nr = 0;
    int eventId = 0;       // Lenex only
    QString art;           // DSV Wettkampfart / Lenex round
    int abschnitt = 0;
    int starter = 1;       // DSV Anzahl Starter / Lenex relaycount
    int strecke = 0;
    QString technik;       // DSV F B R S L X / Lenex stroke
    QString ausuebung;     // DSV Ausuebung / Lenex technique
    QChar geschlecht;      // DSV M W X D / Lenex M F X A
};

struct GeleseneMeldeliste {
    QString format;        // "DSV7", "DSV8" or "LENEX"
    QString software, softwareVersion, kontaktEmail;
    QString veranstaltung, ort, nation, bahnlaenge, zeitmessung; // Lenex: course and timing as written
    QList<GelesenerAbschnitt> abschnitte;
    QList<GelesenerWettkampf> wettkaempfe;
    struct {
        QString name;
        QString kennzahl;  // DSV Vereinskennzahl / Lenex code
        int lsv = 0;       // DSV LSV / Lenex region
        QString nation;
        QString lastschrift; // DSV 8 only
        QString typ;       // Lenex type
    } verein;
    struct {
        QString name, strasse, plz, ort, land, telefon, fax, email;
    } kontakt;
    QList<GelesenerKampfrichter> kampfrichter;
    QList<GelesenePerson> personen;
    QList<GeleseneStaffel> staffeln;
};

// Where a reader puts the swimmers and relay teams, the bulk of a big club's file, as it reads
// them, each complete with its starts. By default they go into the lists of
// GeleseneMeldeliste; the read-back compares each as it comes, so that the reader's form of
// them is never held whole.
class Meldungsempfaenger {
public:
    virtual ~Meldungsempfaenger() = default;
    // In the file's order, each kind on its own.
    virtual void person(GelesenePerson&& p) = 0;
    virtual void staffel(GeleseneStaffel&& s) = 0;
};

// Keeps what a reader gives in the lists of a GeleseneMeldeliste.
class Meldungsablage final : public Meldungsempfaenger {
public:
    void person(GelesenePerson&& p) override { m_personen.append(std::move(p)); }
    void staffel(GeleseneStaffel&& s) override { m_staffeln.append(std::move(s)); }
    // `m` with the swimmers and teams kept.
    GeleseneMeldeliste mit(GeleseneMeldeliste m) {
        m.personen = std::move(m_personen);
        m.staffeln = std::move(m_staffeln);
        return m;
    }

private:
    QList<GelesenePerson> m_personen;
    QList<GeleseneStaffel> m_staffeln;
};

// A number of ASCII digits, as both readers take them; -1 when `t` is empty, longer than
// `hoechstens` or holds anything else.
qint64 ZiffernZahl(QStringView t, qsizetype hoechstens);
// "HH:MM:SS,hh" (`komma` ',') or "HH:MM:SS.ss" ('.') in hundredths, minutes and seconds below
// 60; -1 for any other text.
qint64 HundertstelAusUhrform(QStringView t, QChar komma);

// Reads a Vereinsmeldeliste of Format 7 or 8 and checks it as the public readers do: what
// every DSV list shares (UTF-8 without BOM, CR LF, every field ended by ';'), the exact field
// count of its version, FORMAT first and DATEIENDE last, numbers, dates and times of their
// types, references only to elements before. Raises IoFehler naming file and line.
GeleseneMeldeliste LeseDsvMeldeliste(const QByteArray& bytes, const QString& datei);
// The same with the swimmers and teams given to `e`, not kept in the result.
GeleseneMeldeliste LeseDsvMeldeliste(const QByteArray& bytes, const QString& datei, Meldungsempfaenger& e);

// Reads a Lenex 3.0 entries file of one meet and one club through QXmlStreamReader and checks
// its required attributes, times, genders and event references. Raises IoFehler naming the
// file and the line.
GeleseneMeldeliste LeseLenexMeldeliste(const QByteArray& bytes, const QString& datei);
GeleseneMeldeliste LeseLenexMeldeliste(const QByteArray& bytes, const QString& datei, Meldungsempfaenger& e);

// Reads the file `pfad` (at most 64 MiB) by its name: .DSV7/.DSV8 or .lef.
GeleseneMeldeliste LeseMeldeliste(const QString& pfad);
GeleseneMeldeliste LeseMeldeliste(const QString& pfad, Meldungsempfaenger& e);

} // namespace zr
