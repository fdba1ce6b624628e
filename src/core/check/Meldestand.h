// What the club has entered, independent of any file format: the read-back compares it with
// what a reader finds in a written entry file, the submission log keeps it, the change list
// compares two of them.
#pragma once
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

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

// Takes officials, swimmers and teams one at a time, as a reader finds them: a comparison need
// not hold a big club's whole form of a file.
class StandEmpfaenger {
public:
    virtual ~StandEmpfaenger() = default;
    virtual void kampfrichter(StandKampfrichter&& k) = 0;
    virtual void schwimmer(StandSchwimmer&& s) = 0; // with its starts
    virtual void staffel(StandStaffel&& s) = 0;     // with its starts
};

// Keeps what it is given in `m`, in the order given.
class StandSammler : public StandEmpfaenger {
public:
    explicit StandSammler(Meldestand& m) : m_stand(m) {}
    void kampfrichter(StandKampfrichter&& k) override { m_stand.kampfrichter << std::move(k); }
    void schwimmer(StandSchwimmer&& s) override { m_stand.schwimmer << std::move(s); }
    void staffel(StandStaffel&& s) override { m_stand.staffeln << std::move(s); }

private:
    Meldestand& m_stand;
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

// The entities of MeldestandAus one at a time, for a comparison that does not hold the whole
// form: a big club's starts would be held twice beside the records they come from. Expects
// the header buffer as MeldestandAus does and raises what it raises, all when it is made: its
// entities are then made without fault.
class MeldestandQuelle {
public:
    explicit MeldestandQuelle(const Meldedaten& d);
    QString verein() const;
    QString vereinId() const;
    qsizetype kampfrichter() const;
    qsizetype schwimmer() const;
    qsizetype staffeln() const;
    StandKampfrichter kampfrichter(qsizetype i) const;
    // Without `mitStarts` only what names the swimmer or team: no starts, no pass.
    StandSchwimmer schwimmer(qsizetype i, bool mitStarts = true) const;
    StandStaffel staffel(qsizetype i, bool mitStarts = true) const;

private:
    const Meldedaten& m_daten;
    bool m_mitStunden;
    std::vector<QString> m_wkNr; // the event numbers of WkTitel.dat by record
};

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
