// Records for the entry tests: events, swimmers and teams, written with the program-directory builder.
#pragma once
#include "core/records/MeldungRecords.h"
#include "core/entries/Meldungen.h"
#include "core/records/WkTitelRecord.h"
#include "core/entries/WkTabelle.h"
#include "support/Hinweisprotokoll.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Win1252.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <QDir>

#include <initializer_list>
#include <vector>

namespace zr::test {

// Only the number and gender must be given. The texts are borrowed pointers, so they must outlive
// the struct, as string literals do.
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
    // Every byte starts as 0xA5, so whatever the setters leave alone holds junk instead of zeros.
    r.b.fill(char(0xA5));
    r.setWkNr(w.nr);
    r.setWkGeschlecht(w.geschlecht);
    r.setJahrgangVon(cp(w.von));
    r.setJahrgangBis(cp(w.bis));
    r.setNichtMeldbar(w.nichtMeldbar);
    r.setTitelD(QByteArray("100m Freistil ") + w.nr);
    r.setDatum("15.03.2003");
    // All class slots are written: with two classes given, slots 0 and 1 hold them and the rest
    // hold sixteen '#' characters.
    for (int i = 0; i < TWkTitelRecord::AnzahlAltersklassen; ++i)
        r.setAltersklasse(i, i < int(w.klassen.size()) ? cp(w.klassen[size_t(i)]) : QByteArray(16, '#'));
    return r;
}

// Events 1..n in the given order, for Programmverzeichnis::wettkaempfe.
inline QList<TWkTitelRecord> wkSaetze(const std::vector<Wk>& wks) {
    QList<TWkTitelRecord> saetze;
    for (const Wk& w : wks)
        saetze.push_back(wkSatz(w));
    return saetze;
}

// The entries in wk are positions in the event file counted from 1, not event numbers.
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
    // Slots beyond the given list keep the placeholder's event index 0 and its zero time.
    TEinzelmeldungRecord r = PlatzhalterEinzel();
    r.setNummer(s.nummer);
    r.setFamilienname(cp(s.name));
    r.setVorname(cp(s.vorname));
    r.setJahrgang(s.jahrgang);
    r.setGeschlecht(s.geschlecht);
    r.setWkPassNr(s.pass);
    for (int i = 0; i < int(s.wk.size()); ++i) {
        r.setWkIndex(i, s.wk[size_t(i)]);
        // The time tells the slots apart by their last digit: slot 0 gets " 1:00,00", slot 3 gets
        // " 1:03,00", and slot 10 starts again at " 1:00,00".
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

struct Team {
    qint16 nummer;
    quint8 staffelNr;
    const char* klasse;
    char geschlecht = 'W';
    std::vector<qint16> wk = {};
};

// Only the event indexes are set here; the times stay those of the placeholder, unlike in
// einzelSatz.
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

} // namespace zr::test
