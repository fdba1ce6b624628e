// A small program directory for the printing tests, written record by record.
#pragma once
#include "core/records/VereinRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/WkTitelRecord.h"
#include "core/main/Global.h"
#include "core/records/VeranstRecord.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"
#include "core/transfer/LaufDaten.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <QList>
#include <memory>

namespace zr::test {

// Packs the loose strings into an Adresse and passes it to the one-argument overload of the same
// name. All parameters are plain strings, so a swapped pair compiles unnoticed; the order here
// must match the braces.
inline TVereinRecord verein(const char* name, const char* partner, const char* strasse, const char* plz,
                            const char* ort, const char* land, const char* tel, const char* fax, const char* mail,
                            const char* verband = "", const char* id = "") {
    return verein(Adresse{name, partner, strasse, plz, ort, land, tel, fax, mail, verband, id});
}

// The position in wk is the slot number, and a 0 there makes an empty slot, so {3, 0, 5} fills
// slots 0 and 2. Each given slot receives the same time, the empty ones included. A nummer of -1
// serves as a deleted entry.
inline TEinzelmeldungRecord schwimmer(qint16 nummer, const char* name, const char* vorname, const char* jahrgang,
                                      const char* pass, const QList<qint16>& wk, const char* zeit = " 1:05,37") {
    TEinzelmeldungRecord r;
    r.setNummer(nummer);
    r.setFamilienname(cp(name));
    r.setVorname(cp(vorname));
    r.setJahrgang(cp(jahrgang));
    r.setWkPassNr(cp(pass));
    // Events beyond the record's AnzahlMeldungen slots are dropped silently; slots past the end of
    // wk keep the record's initial state.
    for (int i = 0; i < wk.size() && i < AnzahlMeldungen; ++i) {
        r.setWkIndex(i, wk.at(i));
        r.setMeldezeit(i, cp(zeit));
    }
    return r;
}

// Two numbers are easily confused: nummer belongs to the record, while nr is the team number that
// the list prints.
inline TStaffelmeldungRecord staffel(qint16 nummer, quint8 nr, const char* klasse, const QList<qint16>& wk,
                                     const char* zeit = " 4:10,00") {
    TStaffelmeldungRecord r;
    r.setNummer(nummer);
    r.setStaffelNr(nr);
    r.setAltersklasse(cp(klasse));
    for (int i = 0; i < wk.size() && i < AnzahlMeldungen; ++i) {
        r.setWkIndex(i, wk.at(i));
        r.setMeldezeit(i, cp(zeit));
    }
    return r;
}

// Entries 1..n as 1..20 in a row, for swimmers with many events.
inline QList<qint16> wkFolge(int n) {
    QList<qint16> r;
    for (int i = 1; i <= n; ++i)
        r.append(qint16(i));
    return r;
}

// A program directory: organiser's files, the club, officials and entries.
class Testprogramm {
public:
    // Binds the program to the new directory first, then writes a complete set of files, so that a
    // test replaces just what it is about. Officials, swimmers and relays are written as empty
    // lists rather than left out.
    explicit Testprogramm(char sprache = 'D') : m_dir(tempDir()) {
        bindeProgramm(m_dir->path(), sprache);
        setzeVereine(verein("Kreisschwimmverband Musterstadt", "Meldestelle Frau Beispiel", "Am Bad 1", "12345",
                            "Musterstadt", "Deutschland", "0123 45678", "0123 45679", "meldung@example.org"),
                     verein("SV Blau-Weiß e.V.", "Herr Trainer", "Beckenweg 7", "54321", "Köln", "Deutschland",
                            "0221 1111", "0221 2222", "sv@example.org", "#16", "1234"));
        TVeranstaltungRecord v;
        v.setTitelzeile1(cp("Internationales Pfingstschwimmfest"));
        v.setTitelzeile2(cp("Köln Sporthalle"));
        setzeVeranstaltung(v);
        setzeWettkaempfe(20);
        setzeKampfrichter({});
        setzeSchwimmer({});
        setzeStaffeln({});
    }
    QString pfad() const { return m_dir->path(); }

    void setzeVereine(const TVereinRecord& an, const TVereinRecord& von) {
        Programmverzeichnis().vereine(an, von).schreibe(pfad());
    }
    // Updates the file and the global copy together. A test that must prove the file is read has
    // to clear the global afterwards.
    void setzeVeranstaltung(const TVeranstaltungRecord& v) {
        Programmverzeichnis().kopf(v).schreibe(pfad());
        G().VeranstSatz = v;
    }
    // Events 1..n with WkNr "1".."n", on 12 and 13 May 2001.
    void setzeWettkaempfe(int n) {
        QList<TWkTitelRecord> w;
        for (int i = 1; i <= n; ++i) {
            TWkTitelRecord r;
            r.setWkNr(QByteArray::number(i));
            // Integer division splits the events: with 20, numbers 1 to 10 fall on the first day
            // in section 1 and 11 to 20 on the second in section 2. With a single event n / 2 is
            // 0, so it lands on the second day.
            r.setDatum(i <= n / 2 ? QByteArrayLiteral("12.05.2001") : QByteArrayLiteral("13.05.2001"));
            r.setAbschnitt(i <= n / 2 ? 1 : 2);
            w.append(r);
        }
        Programmverzeichnis().wettkaempfe(w).schreibe(pfad());
    }
    // Tests call this and the next two setters after the constructor and rely on the other files
    // staying as they were.
    void setzeKampfrichter(const QList<TKampfrichterRecord>& k) { Programmverzeichnis().kampfrichter(k).schreibe(pfad()); }
    void setzeSchwimmer(const QList<TEinzelmeldungRecord>& s) { Programmverzeichnis().schwimmer(s).schreibe(pfad()); }
    void setzeStaffeln(const QList<TStaffelmeldungRecord>& s) { Programmverzeichnis().staffeln(s).schreibe(pfad()); }

private:
    // QTemporaryDir removes its directory on destruction by default, so this object has to outlive
    // the printing that reads from it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Run data as the transfer leaves it before printing.
inline TLaufDaten laufDaten() {
    // Fixed figures, not counted from the directory: tests that depend on the page estimate set
    // the counts themselves. The total of 58.5 exceeds the two parts, 13.5 and 20.0, by 25.0.
    TLaufDaten l;
    l.Dateiname = QByteArrayLiteral("010513-KoelnSporthalle-Me-SVBlau-Weisse.V.");
    l.Namensteil = QByteArrayLiteral("SVBlau-Weisse.V.");
    l.AnzahlEinzelstarts = 3;
    l.AnzahlStaffelstarts = 4;
    l.MeldegeldEinzel = 13.5;
    l.MeldegeldStaffel = 20.0;
    l.MeldegeldGesamt = 58.5;
    // One remark contains a tab, so printing it exercises the tab stops too.
    l.Bemerkungen = {cp("Wir kommen mit dem Bus."), cp("Ankunft\tgegen 9 Uhr")};
    l.Versicherungen = {cp("Versicherung gemäß deutscher Wettkampf-Bestimmungen :"),
                        cp("Alle gemeldeten Aktiven und Mannschaften"),
                        cp(" können ihre Sportgesundheit nachweisen."), cp(" besitzen Startrecht."),
                        cp(" haben die Lizenzbestimmungen ihres Verbandes erfüllt.")};
    l.Kopien = 1;
    return l;
}

} // namespace zr::test
