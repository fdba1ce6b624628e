// What the club has entered, independent of any file format: the read-back compares it with
// what a reader finds in a written entry file, the submission log keeps it, the change list
// compares two of them.
#pragma once
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zr {

struct StandStart {
    QString wkNr;            // event number, trimmed
    qint64 hundertstel = -1; // the entry time in hundredths; -1 when it is no time
    QString roh;             // only for a text that is no time: that text, trimmed
    // The time as the documents show it: "1:05,30", with hours "1:05:30,00".
    QString zeit() const;
    bool operator==(const StandStart&) const = default;
};

struct StandSchwimmer {
    QString familienname;
    QString vorname;
    QString pass;
    QString geschlecht;
    QString jahrgang;
    QList<StandStart> starts;
    QString name() const; // "Familienname, Vorname" as the entry files and lists show it
    bool operator==(const StandSchwimmer&) const = default;
};

struct StandStaffel {
    QString nummer;  // team number in decimal
    QString klasse;  // age class, trimmed
    QString geschlecht; // 'M', 'W' or 'X'; empty where a format does not carry it
    QList<StandStart> starts;
    bool operator==(const StandStaffel&) const = default;
};

struct StandKampfrichter {
    QString name;
    int gruppe = 0;
    QList<int> abschnitte; // ascending
    bool operator==(const StandKampfrichter&) const = default;
};

struct Meldestand {
    QString verein;
    QString vereinId;
    QList<StandKampfrichter> kampfrichter;
    QList<StandSchwimmer> schwimmer;
    QList<StandStaffel> staffeln;
    bool operator==(const Meldestand&) const = default;
};

// The club's records as the entry files carry them: m_Verein.dat record 1, Kari.Dat,
// EMeldung.Dat and SMeldung.Dat in file order (deleted records left out), event numbers from
// WkTitel.dat, the time format from Veranst.Tit. Raises IoFehler naming a file that fails.
Meldestand MeldestandAusDateien();
// The same from the records read before (LeseMeldedaten), which a transfer shares between the
// export and the read-back of every file it writes. Expects the header buffer of the
// competition set (G().VeranstSatz), which the display form of a text that is no time follows.
struct Meldedaten;
Meldestand MeldestandAus(const Meldedaten& d);

// A time of the entry files in hundredths: "1:05,30", "1h05:30,00" or "1:05:30,00", blanks
// around it allowed; -1 when the text is no such time.
qint64 HundertstelAusText(QByteArrayView text);
// Hundredths as "m:ss,hh", with hours "h:mm:ss,hh".
QString ZeitText(qint64 hundertstel);
// A stored Meldezeit in hundredths (short form " m:ss,hh"; long form with the hours as a
// character from '@' on, then "mmss,hh"); -1 when it holds no time.
qint64 HundertstelAusSpeicherform(const QByteArray& gespeichert, bool mitStunden);

// The snapshot in the submission log.
QJsonObject alsJson(const Meldestand& m);
Meldestand meldestandAusJson(const QJsonObject& o);

} // namespace zr
