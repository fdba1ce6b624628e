// Program directories for the entry tests: events, header and entry files written here.
#pragma once
#include "core/records/MeldungRecords.h"
#include "core/entries/Meldungen.h"
#include "core/records/WkTitelRecord.h"
#include "core/entries/WkTabelle.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Hinweis.h"
#include "core/records/VeranstRecord.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "support/TestSupport.h"

#include <QDir>

#include <initializer_list>
#include <vector>

namespace zr::test {

struct Wk {
    const char* nr;
    char geschlecht;
    const char* von = "u.ä."; // UTF-8 literal
    const char* bis = "u.j.";
    bool nichtMeldbar = false;
    std::vector<const char*> klassen = {};
};

inline TWkTitelRecord wkSatz(const Wk& w) {
    TWkTitelRecord r;
    r.b.fill(char(0xA5));
    r.setWkNr(w.nr);
    r.setWkGeschlecht(w.geschlecht);
    r.setJahrgangVon(cp(w.von));
    r.setJahrgangBis(cp(w.bis));
    r.setNichtMeldbar(w.nichtMeldbar);
    r.setTitelD(QByteArray("100m Freistil ") + w.nr);
    r.setDatum("15.03.2003");
    for (int i = 0; i < TWkTitelRecord::AnzahlAltersklassen; ++i)
        r.setAltersklasse(i, i < int(w.klassen.size()) ? cp(w.klassen[size_t(i)]) : QByteArray(16, '#'));
    return r;
}

template <class R> void schreibeSaetze(const QString& path, const std::vector<R>& saetze) {
    RecordFile f;
    f.bind(path);
    f.create(R::Groesse);
    for (const R& r : saetze)
        f.write(r);
    f.close();
}

// Events 1..n in the given order; record 0 is junk that must never count.
inline void schreibeWettkaempfe(const QString& dir, const std::vector<Wk>& wks) {
    std::vector<TWkTitelRecord> saetze(1);
    saetze[0].b.fill(char(0x5A));
    saetze[0].setWkNr("99");
    for (const Wk& w : wks)
        saetze.push_back(wkSatz(w));
    schreibeSaetze(QDir(dir).filePath(QStringLiteral("WkTitel.dat")), saetze);
}

// A header with the given time format, loaded into the shared buffer as the start-up does.
inline void schreibeKopf(const QString& dir, bool mitStunden, quint8 meldezahl = 0) {
    TVeranstaltungRecord v;
    v.setTitelzeile1("Testwettkampf");
    v.setZeitenMitStunden(mitStunden);
    v.setMeldezahl(meldezahl);
    schreibeSaetze(QDir(dir).filePath(QStringLiteral("Veranst.Tit")), std::vector<TVeranstaltungRecord>{v});
    G().VeranstSatz = v;
}

struct Schwimmer {
    qint16 nummer;
    const char* name;
    const char* vorname;
    const char* jahrgang = "1990";
    char geschlecht = 'M';
    const char* pass = "";
    std::vector<qint16> wk = {};
};

inline TEinzelmeldungRecord einzelSatz(const Schwimmer& s) {
    TEinzelmeldungRecord r = PlatzhalterEinzel();
    r.setNummer(s.nummer);
    r.setFamilienname(cp(s.name));
    r.setVorname(cp(s.vorname));
    r.setJahrgang(s.jahrgang);
    r.setGeschlecht(s.geschlecht);
    r.setWkPassNr(s.pass);
    for (int i = 0; i < int(s.wk.size()); ++i) {
        r.setWkIndex(i, s.wk[size_t(i)]);
        r.setMeldezeit(i, QByteArray(" 1:0") + char('0' + i % 10) + ",00");
    }
    return r;
}

// A deleted place: record 0's content with Nummer -1.
inline TEinzelmeldungRecord geloeschtEinzel() {
    TEinzelmeldungRecord r = PlatzhalterEinzel();
    r.setNummer(-1);
    return r;
}

inline QString einzelPfad(const QString& dir) { return QDir(dir).filePath(QStringLiteral("EMeldung.Dat")); }
inline QString staffelPfad(const QString& dir) { return QDir(dir).filePath(QStringLiteral("SMeldung.Dat")); }

// EMeldung.Dat with the placeholder record 0 and the given records at positions 1..n.
inline void schreibeEinzel(const QString& dir, const std::vector<TEinzelmeldungRecord>& live) {
    std::vector<TEinzelmeldungRecord> saetze{PlatzhalterEinzel()};
    saetze.insert(saetze.end(), live.begin(), live.end());
    schreibeSaetze(einzelPfad(dir), saetze);
}

struct Team {
    qint16 nummer;
    quint8 staffelNr;
    const char* klasse;
    char geschlecht = 'W';
    std::vector<qint16> wk = {};
};

inline TStaffelmeldungRecord staffelSatz(const Team& t) {
    TStaffelmeldungRecord r = PlatzhalterStaffel();
    r.setNummer(t.nummer);
    r.setStaffelNr(t.staffelNr);
    r.setAltersklasse(cp(t.klasse));
    r.setGeschlecht(t.geschlecht);
    for (int i = 0; i < int(t.wk.size()); ++i)
        r.setWkIndex(i, t.wk[size_t(i)]);
    return r;
}

inline void schreibeStaffel(const QString& dir, const std::vector<TStaffelmeldungRecord>& live) {
    std::vector<TStaffelmeldungRecord> saetze{PlatzhalterStaffel()};
    saetze.insert(saetze.end(), live.begin(), live.end());
    schreibeSaetze(staffelPfad(dir), saetze);
}

template <class R> std::vector<R> leseAlle(const QString& path) {
    RecordFile f;
    f.bind(path);
    f.open(R::Groesse);
    std::vector<R> v(size_t(f.size()));
    for (R& r : v)
        f.read(r);
    f.close();
    return v;
}

// Answers ZeigeHinweis from a queue and records every message shown.
struct Gezeigt {
    QString text;
    quint8 anzahl, vorgabe, art1, art2, art3;
    char typ;
};

class HinweisAntworten {
public:
    explicit HinweisAntworten(std::initializer_list<int> antworten = {}) : m_antworten(antworten) {
        setzeHinweisHandler([this](const QString& text, quint8 anzahl, quint8 vorgabe, quint8 a1, quint8 a2,
                                   quint8 a3, char typ) {
            gezeigt.push_back({text, anzahl, vorgabe, a1, a2, a3, typ});
            if (m_naechste < m_antworten.size())
                return m_antworten[m_naechste++];
            return -1; // an unexpected question: no answer any caller accepts
        });
    }
    ~HinweisAntworten() { setzeHinweisHandler({}); }
    HinweisAntworten(const HinweisAntworten&) = delete;
    HinweisAntworten& operator=(const HinweisAntworten&) = delete;
    std::vector<Gezeigt> gezeigt;

private:
    std::vector<int> m_antworten;
    size_t m_naechste = 0;
};

} // namespace zr::test
