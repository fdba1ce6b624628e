/*
 * Turns the JSON description of a case into the binary files of a program directory, each built in
 * memory as a sequence of fixed-size records and then written in one go. Records start out filled
 * with repeatable junk and then get their fields set, so code that reads beyond a text's length or
 * uses an unset byte meets noise instead of zeros. Record 0 of the list files is a special one,
 * and the list entries follow from record 1. The format of the empty entry time is derived once
 * from the event header and used for both individual and relay entries, so these files agree with
 * each other.
 */
#include "Fall.h"
#include "support/TestSupport.h"
#include "core/records/VereinRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/WkTitelRecord.h"
#include "core/main/Real48.h"
#include "core/records/VeranstRecord.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace zr::test {
namespace {

// A missing key or a value that is not a string becomes an empty text, so a case needs to name
// only what it cares about.
QByteArray t(const QJsonValue& v) { return nachCp1252(v.toString()); }

// Deterministic junk, different per file and record.
template <class R>
R mitMuell(quint32 saat) {
    R r;
    // The seed alone decides the bytes, so a failing case gives the same files on every run.
    // Multiplying it first spreads neighbouring seeds such as 401 and 402 far apart.
    quint32 x = saat * 2654435761u + 12345u;
    for (char& c : r.b) {
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after very few
        // steps.
        c = static_cast<char>(x >> 24);
    }
    return r;
}

// Exactly Groesse bytes are appended, so record n begins at n * Groesse; the readers find records
// by this position.
template <class R>
void haenge(QByteArray& datei, const R& r) {
    datei.append(r.data(), R::Groesse);
}

// All slots are written, not just those in the case, as the record still holds junk. A start is a
// pair of event index and time; slots without one get index 0 and the empty time. Starts beyond
// the number of slots are ignored.
void setzeStarts(auto& r, const QJsonArray& starts, const QByteArray& nullzeit) {
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        if (i < starts.size()) {
            const QJsonArray s = starts.at(i).toArray();
            r.setWkIndex(i, qint16(s.at(0).toInt()));
            r.setMeldezeit(i, t(s.at(1)));
        } else {
            r.setWkIndex(i, 0);
            r.setMeldezeit(i, nullzeit);
        }
    }
}

// Every text field is set, with an empty text where the key is missing, because an unset field
// would have a junk byte as its length.
TVereinRecord verein(const QJsonObject& o, quint32 saat) {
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

QJsonObject leseFall(const QString& caseJson) {
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(readAll(caseJson), &e);
    // Bad JSON throws with the path and the parser's reason. Otherwise the empty object would
    // quietly produce a directory with default data.
    if (e.error != QJsonParseError::NoError)
        throw std::runtime_error((caseJson + QStringLiteral(": ") + e.errorString()).toStdString());
    return d.object();
}

void baueProgrammverzeichnis(const QString& dir, const QJsonObject& fall) {
    const QJsonObject va = fall.value(QStringLiteral("veranstaltung")).toObject();
    const bool stunden = va.value(QStringLiteral("mitStunden")).toBool();
    // Both forms are eight characters long, the width of an entry time. They have to match the
    // flag in the header, since a time in the other form is refused as damaged.
    const QByteArray nullzeit = stunden ? QByteArray("@0000,00") : QByteArray(" 0:00,00");
    {
        auto r = mitMuell<TVeranstaltungRecord>(1);
        r.setTitelzeile1(t(va.value(QStringLiteral("titel1"))));
        r.setTitelzeile2(t(va.value(QStringLiteral("titel2"))));
        // 20 is used when the case names no number.
        r.setMeldezahl(quint8(va.value(QStringLiteral("meldezahl")).toInt(20)));
        r.setZeitenMitStunden(stunden);
        writeAll(dir + QStringLiteral("/Veranst.Tit"), QByteArray(r.data(), r.Groesse));
    }
    {
        // The event and fee files grow in the same loop, so record i + 1 of both belongs to the
        // same event. Entry 0 of the fee file is the basic amount, while record 0 of the event
        // file has no content of its own.
        QByteArray wk, geld;
        haenge(wk, mitMuell<TWkTitelRecord>(100)); // record 0 is never read: junk only
        const auto grund = nachReal48(fall.value(QStringLiteral("grundbetrag")).toDouble());
        geld.append(reinterpret_cast<const char*>(grund.data()), 6);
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
            // A missing sex becomes a zero character; taking the first character of an empty text
            // would not be allowed.
            r.setWkGeschlecht(g.isEmpty() ? '\0' : g.at(0));
            // The default applies only if the key is missing or no string, so a case can still ask
            // for an empty year with "".
            r.setJahrgangVon(t(w.value(QStringLiteral("von")).toString(QStringLiteral("u.ä."))));
            r.setJahrgangBis(t(w.value(QStringLiteral("bis")).toString(QStringLiteral("u.j."))));
            const QJsonArray ak = w.value(QStringLiteral("altersklassen")).toArray();
            // Age groups that the case leaves out are filled with 16 '#' characters, so they too
            // have a valid length.
            for (int k = 0; k < TWkTitelRecord::AnzahlAltersklassen; ++k)
                r.setAltersklasse(k, k < ak.size() ? t(ak.at(k)) : QByteArray(16, '#'));
            haenge(wk, r);
            const auto betrag = nachReal48(w.value(QStringLiteral("gebuehr")).toDouble());
            geld.append(reinterpret_cast<const char*>(betrag.data()), 6);
        }
        writeAll(dir + QStringLiteral("/WkTitel.dat"), wk);
        writeAll(dir + QStringLiteral("/MeldGeld.dat"), geld);
    }
    {
        QByteArray v;
        haenge(v, verein(fall.value(QStringLiteral("meldeadresse")).toObject(), 200));
        // Without the key the file ends after record 0, which is how a case describes a directory
        // with no entering club.
        if (fall.contains(QStringLiteral("verein")))
            haenge(v, verein(fall.value(QStringLiteral("verein")).toObject(), 201));
        writeAll(dir + QStringLiteral("/m_Verein.dat"), v);
    }
    {
        QByteArray k;
        // Unlike the other files' first records this one holds no junk: its bytes are the same for
        // every case, with a name of 30 blanks.
        TKampfrichterRecord null;
        null.setName(QByteArray(30, ' '));
        haenge(k, null);
        const QJsonArray liste = fall.value(QStringLiteral("kampfrichter")).toArray();
        for (int i = 0; i < liste.size(); ++i) {
            const QJsonObject o = liste.at(i).toObject();
            auto r = mitMuell<TKampfrichterRecord>(300 + quint32(i));
            r.setName(t(o.value(QStringLiteral("name"))));
            r.setGruppe(quint8(o.value(QStringLiteral("gruppe")).toInt()));
            // All 256 flags have to be cleared before the named sections are set, because the junk
            // would otherwise count as sections.
            for (int s = 0; s < 256; ++s)
                r.setEinsatz(s, false);
            for (const QJsonValue& s : o.value(QStringLiteral("abschnitte")).toArray())
                r.setEinsatz(s.toInt(), true);
            haenge(k, r);
        }
        writeAll(dir + QStringLiteral("/Kari.Dat"), k);
    }
    {
        QByteArray e;
        // Record 0 serves twice: it heads the file, and a copy of it stands in for each deleted
        // swimmer.
        auto null = mitMuell<TEinzelmeldungRecord>(400);
        null.setNummer(0);
        null.setFamilienname("???");
        null.setVorname("???");
        null.setWkPassNr({});
        null.setJahrgang("????");
        null.setGeschlecht('M');
        setzeStarts(null, {}, nullzeit);
        haenge(e, null);
        const QJsonArray liste = fall.value(QStringLiteral("schwimmer")).toArray();
        for (int i = 0; i < liste.size(); ++i) {
            const QJsonObject o = liste.at(i).toObject();
            if (o.value(QStringLiteral("geloescht")).toBool()) {
                // A deleted swimmer keeps its place under number -1, so later ones still carry the
                // number of their position: with the second of three deleted, the numbers are 1,
                // -1 and 3.
                auto r = null;
                r.setNummer(-1);
                haenge(e, r);
                continue;
            }
            auto r = mitMuell<TEinzelmeldungRecord>(401 + quint32(i));
            r.setNummer(qint16(i + 1));
            r.setFamilienname(t(o.value(QStringLiteral("name"))));
            r.setVorname(t(o.value(QStringLiteral("vorname"))));
            r.setWkPassNr(t(o.value(QStringLiteral("pass"))));
            r.setJahrgang(t(o.value(QStringLiteral("jahrgang"))));
            // The case must give every swimmer a sex of at least one character; there is no
            // fallback as there is for events.
            r.setGeschlecht(t(o.value(QStringLiteral("geschlecht"))).at(0));
            setzeStarts(r, o.value(QStringLiteral("starts")).toArray(), nullzeit);
            haenge(e, r);
        }
        writeAll(dir + QStringLiteral("/EMeldung.Dat"), e);
    }
    {
        QByteArray s;
        // The relay file follows the same scheme as the individual entries, with its own seeds
        // from 500 on and the team number 1 in record 0.
        auto null = mitMuell<TStaffelmeldungRecord>(500);
        null.setNummer(0);
        null.setStaffelNr(1);
        null.setAltersklasse("????");
        null.setGeschlecht('M');
        setzeStarts(null, {}, nullzeit);
        haenge(s, null);
        const QJsonArray liste = fall.value(QStringLiteral("staffeln")).toArray();
        for (int i = 0; i < liste.size(); ++i) {
            const QJsonObject o = liste.at(i).toObject();
            if (o.value(QStringLiteral("geloescht")).toBool()) {
                auto r = null;
                r.setNummer(-1);
                haenge(s, r);
                continue;
            }
            auto r = mitMuell<TStaffelmeldungRecord>(501 + quint32(i));
            r.setNummer(qint16(i + 1));
            r.setStaffelNr(quint8(o.value(QStringLiteral("nr")).toInt()));
            r.setAltersklasse(t(o.value(QStringLiteral("klasse"))));
            r.setGeschlecht(t(o.value(QStringLiteral("geschlecht"))).at(0));
            setzeStarts(r, o.value(QStringLiteral("starts")).toArray(), nullzeit);
            haenge(s, r);
        }
        writeAll(dir + QStringLiteral("/SMeldung.Dat"), s);
    }
    // The remarks are plain text without records; line ends are written just as the case spells
    // them.
    writeAll(dir + QStringLiteral("/Bemerk.Dat"), t(fall.value(QStringLiteral("bemerkungen"))));
}

QStringList faelle(const QString& casesDir) {
    QStringList namen;
    for (const QString& n : fallOrdner(casesDir))
        if (QFile::exists(casesDir + QLatin1Char('/') + n + QStringLiteral("/case.json")))
            namen << n;
    return namen;
}

} // namespace zr::test
