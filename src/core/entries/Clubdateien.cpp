/*
 * Fills gaps in a club's data directory with placeholder files and counts the records of the bound
 * files. Each of the four files is tested and written on its own, one after the other, so when a
 * write fails the files before it remain and the next call goes on with those still missing. The
 * two entry placeholders are built in the shared working records of Global, the officials' record
 * in a local one.
 */
#include "core/entries/Clubdateien.h"
#include "core/entries/Zeit.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/VereinRecord.h"

#include <QFileInfo>

namespace zr {
namespace {

bool fehlt(const QString& dir, const QString& name) { return !QFileInfo::exists(loeseAuf(verbinde(dir, name))); }

// Resets the fields that both kinds of entry record share; `nullzeit` must already be in storage
// form.
template <class R>
void leereMeldungen(R& r, const QByteArray& nullzeit) {
    r.setNummer(0);
    r.setGeschlecht('M');
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        r.setWkIndex(i, 0);
        r.setMeldezeit(i, nullzeit);
    }
}

} // namespace

void LegeFehlendeClubdateienAn(const QString& dir, const QStringList& bemerkungen) {
    Global& g = G();
    const QByteArray nullzeit = ZeitSpeicherform(Nullzeit());
    // The working record is overwritten only when the file is missing; otherwise it keeps what it
    // held.
    if (fehlt(dir, QStringLiteral("EMeldung.Dat"))) {
        TEinzelmeldungRecord& r = g.EinzelSatz;
        leereMeldungen(r, nullzeit);
        r.setFamilienname(QByteArrayLiteral("???"));
        r.setVorname(QByteArrayLiteral("???"));
        r.setWkPassNr(QByteArray());
        r.setJahrgang(QByteArrayLiteral("????"));
        // The file consists of the bare bytes of this one record, which thereby becomes record 0.
        schreibeAtomar(verbinde(dir, QStringLiteral("EMeldung.Dat")), QByteArray(r.data(), r.Groesse));
    }
    if (fehlt(dir, QStringLiteral("SMeldung.Dat"))) {
        TStaffelmeldungRecord& r = g.StaffelSatz;
        leereMeldungen(r, nullzeit);
        r.setStaffelNr(1);
        r.setAltersklasse(QByteArrayLiteral("????"));
        schreibeAtomar(verbinde(dir, QStringLiteral("SMeldung.Dat")), QByteArray(r.data(), r.Groesse));
    }
    if (fehlt(dir, QStringLiteral("Bemerk.Dat"))) {
        QByteArray text;
        // Every line ends in CR LF, the last one too. Without remarks an empty file is written,
        // which counts as present from then on.
        for (const QString& z : bemerkungen)
            text += nachCp1252(z) + QByteArrayLiteral("\r\n");
        schreibeAtomar(verbinde(dir, QStringLiteral("Bemerk.Dat")), text);
    }
    if (fehlt(dir, QStringLiteral("Kari.Dat"))) {
        TKampfrichterRecord r;
        r.setName(QByteArray(30, ' '));
        schreibeAtomar(verbinde(dir, QStringLiteral("Kari.Dat")), QByteArray(r.data(), r.Groesse));
    }
}

Satzzahlen ZaehleSaetze() {
    Global& g = G();
    Satzzahlen z;
    // The three guards keep the files open until the function returns, after the sizes have been
    // taken.
    Geoeffnet v(g.VereinDatei, TVereinRecord::Groesse);
    Geoeffnet e(g.EinzelDatei, TEinzelmeldungRecord::Groesse);
    Geoeffnet s(g.StaffelDatei, TStaffelmeldungRecord::Groesse);
    z.vereine = v->size();
    z.einzel = e->size();
    z.staffel = s->size();
    return z;
}

} // namespace zr
