// Record builders the tests share: club addresses, officials and whole record files.
#pragma once
#include "core/records/VereinRecord.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QByteArray>
#include <QList>

namespace zr::test {

// Creates the file anew with the records in order, record 0 first.
template <class R>
void schreibeSaetze(RecordFile& f, const QList<R>& saetze) {
    f.create(R::Groesse);
    for (const R& r : saetze)
        f.write(r);
    f.close();
}

// The stored bytes of one record, to compare with what a file holds.
template <class R>
QByteArray satzBytes(const R& r) {
    return QByteArray(r.data(), R::Groesse);
}

// One address of Verein.Dat, written as UTF-8 and stored in Windows-1252.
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

inline TVereinRecord verein(const Adresse& a) {
    TVereinRecord r;
    r.setVereinsname(cp(a.name));
    r.setPartner(cp(a.partner));
    r.setStrasse(cp(a.strasse));
    r.setPLZ(cp(a.plz));
    r.setOrt(cp(a.ort));
    r.setLand(cp(a.land));
    r.setTelefon(cp(a.tel));
    r.setFax(cp(a.fax));
    r.seteMail(cp(a.mail));
    r.setVerband(cp(a.verband));
    r.setID(cp(a.id));
    return r;
}

// An official in the given sections.
inline TKampfrichterRecord kampfrichter(const char* name, quint8 gruppe, const QList<int>& abschnitte) {
    TKampfrichterRecord r;
    r.setName(cp(name));
    r.setGruppe(gruppe);
    for (int a : abschnitte)
        r.setEinsatz(a, true);
    return r;
}

// Record 0 of Kari.Dat: a blank name and nothing else.
inline TKampfrichterRecord kampfrichterPlatzhalter() {
    TKampfrichterRecord r;
    r.setName(QByteArray(30, ' '));
    return r;
}

} // namespace zr::test
