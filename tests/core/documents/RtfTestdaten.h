// Program directories for the RTF writers' tests, written record by record.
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

#include <QDir>
#include <QList>
#include <memory>

namespace zr::test::rtfdaten {

using test::Adresse;
using test::kampfrichter;
using test::verein;

// Static, so the Adresse is built on first use and the returned reference stays valid for the
// whole test run.
inline const Adresse& ausrichter() {
    static const Adresse a{"SG Ausrichter Musterstadt", "Meldestelle Erika Muster", "Am Bad 1", "12345",
                           "Musterstadt", "Deutschland", "0123 45678", "0123 45679", "meldung@example.org"};
    return a;
}

// One entry row: wk is the value for setWkIndex, with 0 for no event, and zeit is the time that
// goes with it.
struct Start {
    qint16 wk;
    const char* zeit; // stored form
};

// Strings pass through cp() before they reach the record, so callers write plain literals, umlauts
// included.
inline TEinzelmeldungRecord schwimmer(qint16 nummer, const char* name, const char* vorname, const char* jahrgang,
                                      char geschlecht, const char* pass, const QList<Start>& starts) {
    TEinzelmeldungRecord r;
    r.setNummer(nummer);
    r.setFamilienname(cp(name));
    r.setVorname(cp(vorname));
    r.setJahrgang(cp(jahrgang));
    r.setGeschlecht(geschlecht);
    r.setWkPassNr(cp(pass));
    // Every slot is written, not just those given: with two starts, slots 0 and 1 take them and
    // the rest get index 0 and the zero time. Starts beyond AnzahlMeldungen are ignored.
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        r.setWkIndex(i, i < starts.size() ? starts.at(i).wk : 0);
        r.setMeldezeit(i, cp(i < starts.size() ? starts.at(i).zeit : " 0:00,00"));
    }
    return r;
}

// Fills the slots as schwimmer() does. nummer and nr are separate fields, so several teams can
// share one nummer.
inline TStaffelmeldungRecord staffel(qint16 nummer, quint8 nr, const char* klasse, const QList<Start>& starts) {
    TStaffelmeldungRecord r;
    r.setNummer(nummer);
    r.setStaffelNr(nr);
    r.setAltersklasse(cp(klasse));
    // The gender is fixed here; a test that needs another one must set it on the returned record.
    r.setGeschlecht('M');
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        r.setWkIndex(i, i < starts.size() ? starts.at(i).wk : 0);
        r.setMeldezeit(i, cp(i < starts.size() ? starts.at(i).zeit : " 0:00,00"));
    }
    return r;
}

// `n` starts in the events 1, 2, ... with the same time.
inline QList<Start> starts(int n, const char* zeit = " 1:05,30") {
    QList<Start> s;
    for (int i = 1; i <= n; ++i)
        s.append({qint16(i), zeit});
    return s;
}

// A program directory bound as the shared state, with an Export directory.
class Programm {
public:
    // Binds the directory first, then writes officials, swimmers and relays as empty lists. Clubs,
    // event header and event table are not written here, so a test that needs them must call their
    // setters.
    explicit Programm(char sprache = 'D') : m_dir(tempDir()) {
        bindeProgramm(m_dir->path(), sprache);
        QDir(m_dir->path()).mkdir(QStringLiteral("Export"));
        setzeKampfrichter({});
        setzeSchwimmer({});
        setzeStaffeln({});
    }
    QString pfad() const { return m_dir->path(); }
    // The trailing underscore is needed because export is a C++ keyword.
    QString export_() const { return m_dir->path() + QStringLiteral("/Export"); }

    // The order counts: an is passed as the first club record, von as the second.
    void setzeVereine(const Adresse& an, const Adresse& von) {
        Programmverzeichnis().vereine(verein(an), verein(von)).schreibe(pfad());
    }
    // As the transfer leaves it: record 0 also in the shared buffer.
    void setzeVeranstaltung(const char* titel1, const char* titel2, bool mitStunden = false) {
        // Kept in a variable so that the file and the shared buffer are filled from the same
        // header record.
        const Programmverzeichnis p = Programmverzeichnis().kopf({.titel1 = titel1, .titel2 = titel2, .mitStunden = mitStunden});
        p.schreibe(pfad());
        G().VeranstSatz = *p.kopfSatz();
    }
    // Events with the given numbers as stored and dates.
    void setzeWettkaempfe(const QList<std::pair<const char*, const char*>>& nrDatum) {
        QList<TWkTitelRecord> w;
        // The number goes in exactly as given, without padding, so a test controls its blanks. The
        // gender code is X for each event.
        for (const auto& [nr, datum] : nrDatum) {
            TWkTitelRecord r;
            r.setWkNr(cp(nr));
            r.setDatum(cp(datum));
            r.setWkGeschlecht('X');
            w.append(r);
        }
        Programmverzeichnis().wettkaempfe(w).schreibe(pfad());
    }
    // This setter and the two below replace the empty lists written by the constructor.
    void setzeKampfrichter(const QList<TKampfrichterRecord>& k) { Programmverzeichnis().kampfrichter(k).schreibe(pfad()); }
    void setzeSchwimmer(const QList<TEinzelmeldungRecord>& s) { Programmverzeichnis().schwimmer(s).schreibe(pfad()); }
    void setzeStaffeln(const QList<TStaffelmeldungRecord>& s) { Programmverzeichnis().staffeln(s).schreibe(pfad()); }

private:
    // Owns the directory, so paths from pfad() and export_() should not be used after this object
    // is gone.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The leading blanks of the last three lines are part of the expected text, so a comparison fails
// without them.
inline QList<QByteArray> versicherungenD() {
    return {cp("Versicherung gemäß deutscher Wettkampf-Bestimmungen :"), cp("Alle gemeldeten Aktiven und Mannschaften"),
            cp(" können ihre Sportgesundheit durch ein gültiges ( < 1 Jahr ) ärztliches Attest nachweisen."),
            cp(" besitzen Startrecht für den meldenden Verein bzw. die meldende Startgemeinschaft."),
            cp(" haben die Lizenzbestimmungen ihres Verbandes erfüllt.")};
}

} // namespace zr::test::rtfdaten
