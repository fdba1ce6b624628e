// The one way the tests and benchmarks build a program directory: the organiser's files
// (Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat) and the club's (Kari.Dat, EMeldung.Dat,
// SMeldung.Dat, Bemerk.Dat), from records or from a readable case description (case.json).
#pragma once
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zr::test {

// The competition header's fields the tests set.
struct Kopf {
    const char* titel1 = "Testwettkampf"; // UTF-8, stored in Windows-1252
    const char* titel2 = "";
    bool mitStunden = false;
    quint8 meldezahl = 0;
};

// Writes the parts it was given, each file as a whole, and no other file:
//
//   Programmverzeichnis()
//       .kopf({.titel1 = "Testwettkampf", .mitStunden = true})
//       .wettkaempfe({wk1, wk2}).meldegeld(10, {4.5, 4.5})
//       .schwimmer({s1}).schreibe(dir);
//
// The lists name records 1..n; record 0 is the usual one unless satz0() sets another: in
// WkTitel.dat junk that must never count, in EMeldung.Dat and SMeldung.Dat the placeholder
// the main screen creates, in Kari.Dat a blank name.
class Programmverzeichnis {
public:
    Programmverzeichnis& kopf(const Kopf& k = Kopf());
    Programmverzeichnis& kopf(const TVeranstaltungRecord& r);
    Programmverzeichnis& wettkaempfe(const QList<TWkTitelRecord>& ab1);
    // Record 0 the base fee, then one fee per event.
    Programmverzeichnis& meldegeld(double grundbetrag, const QList<double>& jeWettkampf);
    // Record 0 the organiser's address, record 1 (when given) the club.
    Programmverzeichnis& vereine(const TVereinRecord& meldeadresse, const std::optional<TVereinRecord>& verein = {});
    Programmverzeichnis& kampfrichter(const QList<TKampfrichterRecord>& ab1);
    Programmverzeichnis& schwimmer(const QList<TEinzelmeldungRecord>& ab1);
    Programmverzeichnis& staffeln(const QList<TStaffelmeldungRecord>& ab1);
    Programmverzeichnis& bemerkungen(const QByteArray& bytes);
    // The empty club files a new club starts with: no official, swimmer or team, no remark.
    Programmverzeichnis& leereVereinsdateien();

    Programmverzeichnis& satz0(const TWkTitelRecord& r);
    Programmverzeichnis& satz0(const TKampfrichterRecord& r);
    Programmverzeichnis& satz0(const TEinzelmeldungRecord& r);
    Programmverzeichnis& satz0(const TStaffelmeldungRecord& r);

    // Writes the files into `dir` (which must exist); throws when a write fails.
    void schreibe(const QString& dir) const;
    // Points the shared state at `dir` as the start-up does, writes the files and loads the
    // header into the shared buffer.
    void schreibeUndBinde(const QString& dir, char sprache = 'D') const;

    const std::optional<TVeranstaltungRecord>& kopfSatz() const { return m_kopf; }

private:
    std::optional<TVeranstaltungRecord> m_kopf;
    std::optional<QList<TWkTitelRecord>> m_wk;
    std::optional<QList<double>> m_geld;
    std::optional<QList<TVereinRecord>> m_vereine;
    std::optional<QList<TKampfrichterRecord>> m_kari;
    std::optional<QList<TEinzelmeldungRecord>> m_einzel;
    std::optional<QList<TStaffelmeldungRecord>> m_staffel;
    std::optional<QByteArray> m_bemerk;
    std::optional<TWkTitelRecord> m_wk0;
    std::optional<TKampfrichterRecord> m_kari0;
    std::optional<TEinzelmeldungRecord> m_einzel0;
    std::optional<TStaffelmeldungRecord> m_staffel0;
};

// Every file of a case description (case.json): unused bytes hold pseudo-random junk, as in
// files of a real writer; texts are UTF-8 in the JSON and Windows-1252 on disk.
Programmverzeichnis ausFall(const QJsonObject& fall);
void baueProgrammverzeichnis(const QString& dir, const QJsonObject& fall);
QJsonObject leseFall(const QString& caseJson);
// The case folders below `casesDir` that hold a case.json.
QStringList faelle(const QString& casesDir);

// Records the tests share.

// One address of m_Verein.dat, written as UTF-8 and stored in Windows-1252.
struct Adresse {
    const char* name = "";
    const char* partner = "";
    const char* strasse = "";
    const char* plz = "";
    const char* ort = "";
    const char* land = "";
    const char* tel = "";
    const char* fax = "";
    const char* mail = "";
    const char* verband = "";
    const char* id = "";
};
TVereinRecord verein(const Adresse& a);

// An official in the given sections.
TKampfrichterRecord kampfrichter(const char* name, quint8 gruppe, const QList<int>& abschnitte);
// Record 0 of Kari.Dat: a blank name and nothing else.
TKampfrichterRecord kampfrichterPlatzhalter();
// Record 0 of EMeldung.Dat and SMeldung.Dat as the main screen creates it, in the header's
// time format.
TEinzelmeldungRecord einzelPlatzhalter(bool mitStunden = false);
TStaffelmeldungRecord staffelPlatzhalter(bool mitStunden = false);

// The stored bytes of one record, to compare with what a file holds.
template <class R>
QByteArray satzBytes(const R& r) {
    return QByteArray(r.data(), R::Groesse);
}

// Every record of a file.
template <class R>
std::vector<R> leseSaetze(const QString& path) {
    RecordFile f;
    f.bind(path);
    f.open(R::Groesse);
    std::vector<R> v(size_t(f.size()));
    for (R& r : v)
        f.read(r);
    f.close();
    return v;
}

} // namespace zr::test
