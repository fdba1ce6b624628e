/*
 * Builds the binary files of a program directory for tests. The setters only store their part in
 * an optional, and schreibe() later turns each part that is set into one file, putting record 0 in
 * front of the listed records where the file has one. The order of the setter calls does not
 * matter, because the header's time format is looked up only while writing. ausFall() fills the
 * same builder from a JSON case, laying the fields over seeded junk and setting its own record 0
 * for events, swimmers and teams.
 */
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/main/Global.h"
#include "core/records/MeldegeldRecord.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace zr::test {
namespace {

// Both forms are eight characters long; the header's time format decides which one a file uses.
QByteArray nullzeit(bool mitStunden) { return mitStunden ? QByteArray("@0000,00") : QByteArray(" 0:00,00"); }

// Appends exactly R::Groesse raw bytes, zero bytes included and with no separator, so record i
// starts at byte i * R::Groesse.
template <class R>
void haenge(QByteArray& datei, const R& r) {
    datei.append(r.data(), R::Groesse);
}

// Element i of the list becomes record i + 1. An empty list still gives a file of one record.
template <class R>
QByteArray dateiBytes(const R& satz0, const QList<R>& ab1) {
    QByteArray b;
    haenge(b, satz0);
    for (const R& r : ab1)
        haenge(b, r);
    return b;
}

// Resets all AnzahlMeldungen slots, not just the first. The auto parameter lets swimmer and team
// records share this, as both have the same two setters.
void setzeLeereStarts(auto& r, bool mitStunden) {
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        r.setWkIndex(i, 0);
        r.setMeldezeit(i, nullzeit(mitStunden));
    }
}

// Record 0 of WkTitel.dat: junk in every byte and a number and date a reader that counted it
// would find.
TWkTitelRecord wkSatz0() {
    // The fill has to come first, since it overwrites the whole buffer and would wipe out the
    // number and date.
    TWkTitelRecord r;
    r.b.fill(char(0x5A));
    r.setWkNr("1");
    r.setDatum("01.01.1990");
    return r;
}

} // namespace

// Converts the UTF-8 titles and hands over to the overload below, so both ways end in the same
// stored record.
Programmverzeichnis& Programmverzeichnis::kopf(const Kopf& k) {
    TVeranstaltungRecord r;
    r.setTitelzeile1(cp(k.titel1));
    r.setTitelzeile2(cp(k.titel2));
    r.setZeitenMitStunden(k.mitStunden);
    r.setMeldezahl(k.meldezahl);
    return kopf(r);
}

// Like the other setters, this replaces what an earlier call stored and returns the builder for
// chaining.
Programmverzeichnis& Programmverzeichnis::kopf(const TVeranstaltungRecord& r) {
    m_kopf = r;
    return *this;
}

// An empty list is not the same as no call: it sets the optional, and the file is written with
// record 0 alone.
Programmverzeichnis& Programmverzeichnis::wettkaempfe(const QList<TWkTitelRecord>& ab1) {
    m_wk = ab1;
    return *this;
}

// The base fee goes in front so that the fee of event n lands in record n, as the event itself
// does in WkTitel.dat. meldegeld(10, {4.5, 4.5}) stores 10, 4.5, 4.5.
Programmverzeichnis& Programmverzeichnis::meldegeld(double grundbetrag, const QList<double>& jeWettkampf) {
    m_geld = QList<double>{grundbetrag} + jeWettkampf;
    return *this;
}

// Starts a new list on each call, so a call without a club drops the club of an earlier call. The
// list never ends up empty, which schreibe() relies on when it takes the first element.
Programmverzeichnis& Programmverzeichnis::vereine(const TVereinRecord& meldeadresse,
                                                  const std::optional<TVereinRecord>& verein) {
    m_vereine = QList<TVereinRecord>{meldeadresse};
    if (verein)
        m_vereine->append(*verein);
    return *this;
}

Programmverzeichnis& Programmverzeichnis::kampfrichter(const QList<TKampfrichterRecord>& ab1) {
    m_kari = ab1;
    return *this;
}

Programmverzeichnis& Programmverzeichnis::schwimmer(const QList<TEinzelmeldungRecord>& ab1) {
    m_einzel = ab1;
    return *this;
}

Programmverzeichnis& Programmverzeichnis::staffeln(const QList<TStaffelmeldungRecord>& ab1) {
    m_staffel = ab1;
    return *this;
}

Programmverzeichnis& Programmverzeichnis::bemerkungen(const QByteArray& bytes) {
    m_bemerk = bytes;
    return *this;
}

// The three lists give files holding record 0 only, while Bemerk.Dat, which has no records,
// becomes a file of zero bytes. A record set through satz0() stays in force.
Programmverzeichnis& Programmverzeichnis::leereVereinsdateien() {
    return kampfrichter({}).schwimmer({}).staffeln({}).bemerkungen({});
}

// Setting record 0 does not by itself cause a file: schreibe() looks at it only when the matching
// list was given too. The same holds for the three overloads below.
Programmverzeichnis& Programmverzeichnis::satz0(const TWkTitelRecord& r) {
    m_wk0 = r;
    return *this;
}
Programmverzeichnis& Programmverzeichnis::satz0(const TKampfrichterRecord& r) {
    m_kari0 = r;
    return *this;
}
Programmverzeichnis& Programmverzeichnis::satz0(const TEinzelmeldungRecord& r) {
    m_einzel0 = r;
    return *this;
}
Programmverzeichnis& Programmverzeichnis::satz0(const TStaffelmeldungRecord& r) {
    m_staffel0 = r;
    return *this;
}

// Leaves the builder unchanged, so one builder can write several directories.
void Programmverzeichnis::schreibe(const QString& dir) const {
    const auto pfad = [&dir](const char* name) { return dir + QLatin1Char('/') + QLatin1String(name); };
    // Without a header the placeholders take the format without hours. A record 0 set through
    // satz0() is written as it is, whatever the header says.
    const bool stunden = m_kopf && m_kopf->ZeitenMitStunden();
    if (m_kopf)
        writeAll(pfad("Veranst.Tit"), satzBytes(*m_kopf));
    if (m_wk)
        writeAll(pfad("WkTitel.dat"), dateiBytes(m_wk0.value_or(wkSatz0()), *m_wk));
    // Fees take no separate record 0, since the base fee already stands first in the list.
    if (m_geld) {
        QByteArray b;
        for (double g : *m_geld)
            haenge(b, TMeldegeldRecord(g));
        writeAll(pfad("MeldGeld.dat"), b);
    }
    // The address is element 0 of the same list, so it is split off here to serve as record 0.
    if (m_vereine)
        writeAll(pfad("m_Verein.dat"), dateiBytes(m_vereine->first(), m_vereine->mid(1)));
    if (m_kari)
        writeAll(pfad("Kari.Dat"), dateiBytes(m_kari0.value_or(kampfrichterPlatzhalter()), *m_kari));
    if (m_einzel)
        writeAll(pfad("EMeldung.Dat"), dateiBytes(m_einzel0.value_or(einzelPlatzhalter(stunden)), *m_einzel));
    if (m_staffel)
        writeAll(pfad("SMeldung.Dat"), dateiBytes(m_staffel0.value_or(staffelPlatzhalter(stunden)), *m_staffel));
    if (m_bemerk)
        writeAll(pfad("Bemerk.Dat"), *m_bemerk);
}

// Binds first, then writes, and copies the header into the shared buffer last. Without a header in
// the builder that buffer is not touched here.
void Programmverzeichnis::schreibeUndBinde(const QString& dir, char sprache) const {
    bindeProgramm(dir, sprache);
    schreibe(dir);
    if (m_kopf)
        G().VeranstSatz = *m_kopf;
}

// Fields left out of the Adresse are empty strings and are stored as empty texts.
TVereinRecord verein(const Adresse& a) {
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

// Only the listed sections are switched on; the others keep the state of a newly made record.
TKampfrichterRecord kampfrichter(const char* name, quint8 gruppe, const QList<int>& abschnitte) {
    TKampfrichterRecord r;
    r.setName(cp(name));
    r.setGruppe(gruppe);
    for (int a : abschnitte)
        r.setEinsatz(a, true);
    return r;
}

TKampfrichterRecord kampfrichterPlatzhalter() {
    TKampfrichterRecord r;
    r.setName(QByteArray(30, ' '));
    return r;
}

// The flag must match the header written beside it. schreibe() passes the header's own; a caller
// that compares records has to pass the same.
TEinzelmeldungRecord einzelPlatzhalter(bool mitStunden) {
    TEinzelmeldungRecord r;
    r.setNummer(0);
    r.setFamilienname("???");
    r.setVorname("???");
    r.setWkPassNr({});
    r.setJahrgang("????");
    r.setGeschlecht('M');
    setzeLeereStarts(r, mitStunden);
    return r;
}

TStaffelmeldungRecord staffelPlatzhalter(bool mitStunden) {
    TStaffelmeldungRecord r;
    r.setNummer(0);
    r.setStaffelNr(1);
    r.setAltersklasse("????");
    r.setGeschlecht('M');
    setzeLeereStarts(r, mitStunden);
    return r;
}

// The case description. Every record starts as junk of its own seed, so that the same case
// always gives the same bytes.
namespace {

// A missing key or a value that is not a JSON string gives an empty text. Years and event numbers
// must therefore be quoted in the case file, as a bare number would be lost.
QByteArray t(const QJsonValue& v) { return nachCp1252(v.toString()); }

// Fills the record from a linear congruential generator whose unsigned arithmetic wraps at 32
// bits. The top byte of each step is used because the low bits of such a generator repeat after
// short periods. Callers must set each field that matters afterwards, or it keeps junk.
template <class R>
R mitMuell(quint32 saat) {
    R r;
    quint32 x = saat * 2654435761u + 12345u;
    for (char& c : r.b) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return r;
}

// Each start is a pair of event index and time text. With one pair whose index is 3, slot 0 gets
// event 3 and the remaining slots get index 0 and the zero time, which also clears their junk.
// Pairs beyond AnzahlMeldungen are ignored.
void setzeStarts(auto& r, const QJsonArray& starts, bool mitStunden) {
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        if (i < starts.size()) {
            const QJsonArray s = starts.at(i).toArray();
            r.setWkIndex(i, qint16(s.at(0).toInt()));
            r.setMeldezeit(i, t(s.at(1)));
        } else {
            r.setWkIndex(i, 0);
            r.setMeldezeit(i, nullzeit(mitStunden));
        }
    }
}

// Sets all eleven texts even when the JSON lacks them, so an absent key reads as empty and not as
// junk.
TVereinRecord fallVerein(const QJsonObject& o, quint32 saat) {
    auto v = mitMuell<TVereinRecord>(saat);
    v.setVereinsname(t(o.value(QStringLiteral("name"))));
    v.setVerband(t(o.value(QStringLiteral("verband"))));
    v.setID(t(o.value(QStringLiteral("id"))));
    v.setPartner(t(o.value(QStringLiteral("partner"))));
    v.setStrasse(t(o.value(QStringLiteral("strasse"))));
    v.setPLZ(t(o.value(QStringLiteral("plz"))));
    v.setOrt(t(o.value(QStringLiteral("ort"))));
    v.setLand(t(o.value(QStringLiteral("land"))));
    v.setTelefon(t(o.value(QStringLiteral("telefon"))));
    v.setFax(t(o.value(QStringLiteral("fax"))));
    v.seteMail(t(o.value(QStringLiteral("email"))));
    return v;
}

} // namespace

// The seeds start at 1 for the header and at 100, 200, 300, 400 and 500 for the other record
// kinds, with the list index added. Changing a seed changes the bytes of the files built from
// existing cases.
Programmverzeichnis ausFall(const QJsonObject& fall) {
    Programmverzeichnis p;
    const QJsonObject va = fall.value(QStringLiteral("veranstaltung")).toObject();
    // Read once and used for the header as well as the empty starts of swimmers and teams, so the
    // files agree on the time format.
    const bool stunden = va.value(QStringLiteral("mitStunden")).toBool();
    {
        auto r = mitMuell<TVeranstaltungRecord>(1);
        r.setTitelzeile1(t(va.value(QStringLiteral("titel1"))));
        r.setTitelzeile2(t(va.value(QStringLiteral("titel2"))));
        // A case that names no number gets 20 here, unlike Kopf, whose default is 0.
        r.setMeldezahl(quint8(va.value(QStringLiteral("meldezahl")).toInt(20)));
        r.setZeitenMitStunden(stunden);
        p.kopf(r);
    }
    {
        QList<TWkTitelRecord> wk;
        QList<double> geld;
        const QJsonArray liste = fall.value(QStringLiteral("wettkaempfe")).toArray();
        for (int i = 0; i < liste.size(); ++i) {
            const QJsonObject w = liste.at(i).toObject();
            auto r = mitMuell<TWkTitelRecord>(101 + quint32(i));
            r.setWkNr(t(w.value(QStringLiteral("nr"))));
            r.setNichtMeldbar(w.value(QStringLiteral("nichtMeldbar")).toBool());
            r.setTitelD(t(w.value(QStringLiteral("titel"))));
            r.setTitelE(t(w.value(QStringLiteral("titelE"))));
            r.setTitelF(t(w.value(QStringLiteral("titelF"))));
            r.setAbschnitt(quint8(w.value(QStringLiteral("abschnitt")).toInt()));
            r.setDatum(t(w.value(QStringLiteral("datum"))));
            const QByteArray g = t(w.value(QStringLiteral("geschlecht")));
            // An empty text has no first character to take, so a missing value is stored as a zero
            // byte.
            r.setWkGeschlecht(g.isEmpty() ? '\0' : g.at(0));
            // A missing bound gets a text of its own instead of an empty field; the same goes for
            // the upper bound below.
            r.setJahrgangVon(t(w.value(QStringLiteral("von")).toString(QStringLiteral("u.ä."))));
            r.setJahrgangBis(t(w.value(QStringLiteral("bis")).toString(QStringLiteral("u.j."))));
            const QJsonArray ak = w.value(QStringLiteral("altersklassen")).toArray();
            // Writes all slots, because one left out would show junk as an age class. Slots past
            // the end of the JSON list get 16 '#' characters.
            for (int k = 0; k < TWkTitelRecord::AnzahlAltersklassen; ++k)
                r.setAltersklasse(k, k < ak.size() ? t(ak.at(k)) : QByteArray(16, '#'));
            wk << r;
            // Appended once per event, with 0 when no fee is named, so that fees and events stay
            // in step.
            geld << w.value(QStringLiteral("gebuehr")).toDouble();
        }
        // This record 0 is junk throughout, its number and date too, in place of the fixed one
        // schreibe() would use.
        p.satz0(mitMuell<TWkTitelRecord>(100)).wettkaempfe(wk);
        p.meldegeld(fall.value(QStringLiteral("grundbetrag")).toDouble(), geld);
    }
    // The presence of the key decides between one and two records; an empty "verein" object still
    // gives a second record with empty texts.
    if (fall.contains(QStringLiteral("verein")))
        p.vereine(fallVerein(fall.value(QStringLiteral("meldeadresse")).toObject(), 200),
                  fallVerein(fall.value(QStringLiteral("verein")).toObject(), 201));
    else
        p.vereine(fallVerein(fall.value(QStringLiteral("meldeadresse")).toObject(), 200));
    {
        QList<TKampfrichterRecord> k;
        const QJsonArray liste = fall.value(QStringLiteral("kampfrichter")).toArray();
        for (int i = 0; i < liste.size(); ++i) {
            const QJsonObject o = liste.at(i).toObject();
            auto r = mitMuell<TKampfrichterRecord>(300 + quint32(i));
            r.setName(t(o.value(QStringLiteral("name"))));
            r.setGruppe(quint8(o.value(QStringLiteral("gruppe")).toInt()));
            // The junk has switched on sections at random, so all 256 are cleared before the
            // listed ones are set.
            for (int s = 0; s < 256; ++s)
                r.setEinsatz(s, false);
            for (const QJsonValue& s : o.value(QStringLiteral("abschnitte")).toArray())
                r.setEinsatz(s.toInt(), true);
            k << r;
        }
        p.kampfrichter(k);
    }
    {
        // Has the same field values as einzelPlatzhalter(), but with junk in the bytes no field
        // covers. Deleted swimmers below are copies of it.
        auto null = mitMuell<TEinzelmeldungRecord>(400);
        null.setNummer(0);
        null.setFamilienname("???");
        null.setVorname("???");
        null.setWkPassNr({});
        null.setJahrgang("????");
        null.setGeschlecht('M');
        setzeStarts(null, {}, stunden);
        QList<TEinzelmeldungRecord> e;
        const QJsonArray liste = fall.value(QStringLiteral("schwimmer")).toArray();
        for (int i = 0; i < liste.size(); ++i) {
            const QJsonObject o = liste.at(i).toObject();
            // A deleted swimmer keeps its place in the file with number -1. If the second of three
            // is deleted, the third is still record 3 with number 3.
            if (o.value(QStringLiteral("geloescht")).toBool()) {
                auto r = null;
                r.setNummer(-1);
                e << r;
                continue;
            }
            auto r = mitMuell<TEinzelmeldungRecord>(401 + quint32(i));
            // The number equals the record's position, since record 0 goes in front of the list.
            r.setNummer(qint16(i + 1));
            r.setFamilienname(t(o.value(QStringLiteral("name"))));
            r.setVorname(t(o.value(QStringLiteral("vorname"))));
            r.setWkPassNr(t(o.value(QStringLiteral("pass"))));
            r.setJahrgang(t(o.value(QStringLiteral("jahrgang"))));
            r.setGeschlecht(t(o.value(QStringLiteral("geschlecht"))).at(0));
            setzeStarts(r, o.value(QStringLiteral("starts")).toArray(), stunden);
            e << r;
        }
        p.satz0(null).schwimmer(e);
    }
    {
        // The team counterpart of the swimmer placeholder above, again used both as record 0 and
        // as the pattern for deleted entries.
        auto null = mitMuell<TStaffelmeldungRecord>(500);
        null.setNummer(0);
        null.setStaffelNr(1);
        null.setAltersklasse("????");
        null.setGeschlecht('M');
        setzeStarts(null, {}, stunden);
        QList<TStaffelmeldungRecord> s;
        const QJsonArray liste = fall.value(QStringLiteral("staffeln")).toArray();
        for (int i = 0; i < liste.size(); ++i) {
            const QJsonObject o = liste.at(i).toObject();
            if (o.value(QStringLiteral("geloescht")).toBool()) {
                auto r = null;
                r.setNummer(-1);
                s << r;
                continue;
            }
            auto r = mitMuell<TStaffelmeldungRecord>(501 + quint32(i));
            r.setNummer(qint16(i + 1));
            r.setStaffelNr(quint8(o.value(QStringLiteral("nr")).toInt()));
            r.setAltersklasse(t(o.value(QStringLiteral("klasse"))));
            r.setGeschlecht(t(o.value(QStringLiteral("geschlecht"))).at(0));
            setzeStarts(r, o.value(QStringLiteral("starts")).toArray(), stunden);
            s << r;
        }
        p.satz0(null).staffeln(s);
    }
    // Set even when the case has no remarks, so the file then exists with zero bytes.
    p.bemerkungen(t(fall.value(QStringLiteral("bemerkungen"))));
    return p;
}

void baueProgrammverzeichnis(const QString& dir, const QJsonObject& fall) { ausFall(fall).schreibe(dir); }

// Throws with the file's path and the parser's message when the text is not valid JSON. Valid JSON
// whose top level is an array passes and yields an empty object.
QJsonObject leseFall(const QString& caseJson) {
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(readAll(caseJson), &e);
    if (e.error != QJsonParseError::NoError)
        throw std::runtime_error((caseJson + QStringLiteral(": ") + e.errorString()).toStdString());
    return d.object();
}

// Keeps the order fallOrdner() returns and drops folders without a case.json.
QStringList faelle(const QString& casesDir) {
    QStringList namen;
    for (const QString& n : fallOrdner(casesDir))
        if (QFile::exists(casesDir + QLatin1Char('/') + n + QStringLiteral("/case.json")))
            namen << n;
    return namen;
}

} // namespace zr::test
