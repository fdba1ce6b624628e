// `competition create`: the organiser's files of a competition from a JSON description.
#include "cli/Cli.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/records/MeldegeldRecord.h"
#include "core/records/VeranstRecord.h"
#include "core/main/Win1252.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <memory>
#include <vector>

namespace zr::cli {
namespace {

// Below 2^33 Euro every cent amount survives the 6-byte real unchanged.
constexpr double kGroessterBetrag = 8589934591.99;
// Fills every age class slot an event does not use, and is therefore refused as the name of a real
// class.
const char* const kUnbenutzteKlasse = "################";

// Checks one description and collects every refusal with the path of its field.
class Pruefer {
public:
    // Stays empty exactly when nothing was refused; create writes files only then.
    QStringList fehler;

    void melde(const QString& pfad, const QString& was) { fehler << pfad + QStringLiteral(": ") + was; }

    // Refuses keys the description does not know, so a misspelt field is not silently ignored.
    void nurBekannte(const QJsonObject& o, const QString& pfad, const QStringList& bekannt) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!bekannt.contains(it.key()))
                melde(feld(pfad, it.key()), QStringLiteral("unknown field (known: %1)").arg(bekannt.join(QStringLiteral(", "))));
    }

    // Builds the path a message names: "events[0]" and "WkNr" give "events[0].WkNr", while a field
    // of the root object has an empty path and keeps its bare name.
    static QString feld(const QString& pfad, const QString& name) {
        return pfad.isEmpty() ? name : pfad + QLatin1Char('.') + name;
    }

    // A text that fits a string[cap] field of Windows-1252 characters.
    QByteArray text(const QJsonObject& o, const QString& pfad, const QString& name, int cap, bool pflicht,
                    const QString& vorgabe = QString()) {
        // A missing field and a JSON null are treated alike: the default is returned, after a
        // message if the field is required. The default itself is not checked against cap, so
        // callers must pass one that fits.
        const QString p = feld(pfad, name);
        const QJsonValue v = o.value(name);
        if (v.isUndefined() || v.isNull()) {
            if (pflicht)
                melde(p, QStringLiteral("missing"));
            return nachCp1252(vorgabe);
        }
        if (!v.isString()) {
            melde(p, QStringLiteral("must be a text"));
            return {};
        }
        return pruefeText(v.toString(), p, cap, pflicht);
    }

    // Also called directly for values that do not come straight from a named text field, such as a
    // numeric WkNr or an entry of Altersklassen. A refusal returns empty bytes, which lets callers
    // skip their further checks and avoid a second message about the same text.
    QByteArray pruefeText(const QString& s, const QString& p, int cap, bool pflicht) {
        if (pflicht && s.trimmed().isEmpty()) {
            melde(p, QStringLiteral("must not be empty"));
            return {};
        }
        // Stops at the first character that cannot be stored, so a text with several bad ones
        // gives one message.
        for (QChar c : s) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
                melde(p, QStringLiteral("contains the control character U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
                return {};
            }
            if (!istCp1252(c)) {
                melde(p, QStringLiteral("the character \"%1\" cannot be stored (the files use Windows-1252)").arg(c));
                return {};
            }
        }
        // By now every character is known to exist in Windows-1252, where each takes one byte, so
        // the character count is also the length in the record.
        if (s.size() > cap) {
            melde(p, QStringLiteral("%1 characters, at most %2").arg(QString::number(s.size()), QString::number(cap)));
            return {};
        }
        return nachCp1252(s);
    }

    // Only JSON's own true and false count; 1 or "true" is refused and the default used.
    bool wahrheit(const QJsonObject& o, const QString& pfad, const QString& name, bool vorgabe) {
        const QJsonValue v = o.value(name);
        if (v.isUndefined() || v.isNull())
            return vorgabe;
        if (!v.isBool()) {
            melde(feld(pfad, name), QStringLiteral("must be true or false"));
            return vorgabe;
        }
        return v.toBool();
    }

    int ganzzahl(const QJsonObject& o, const QString& pfad, const QString& name, int von, int bis, bool pflicht,
                 int vorgabe) {
        const QString p = feld(pfad, name);
        const QJsonValue v = o.value(name);
        if (v.isUndefined() || v.isNull()) {
            if (pflicht)
                melde(p, QStringLiteral("missing"));
            return vorgabe;
        }
        // A value that is no number becomes NaN here and is refused below. 3.0 passes as whole,
        // 3.5 does not.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d)) {
            melde(p, QStringLiteral("must be a whole number"));
            return vorgabe;
        }
        // The range is compared while the value is still a double, so a huge number is refused
        // before the conversion to int could overflow.
        if (d < von || d > bis) {
            melde(p, QStringLiteral("%1 is outside %2 to %3").arg(QString::number(d), QString::number(von), QString::number(bis)));
            return vorgabe;
        }
        return int(d);
    }

    // An amount in Euro with at most two decimal places.
    double betrag(const QJsonObject& o, const QString& pfad, const QString& name) {
        const QString p = feld(pfad, name);
        const QJsonValue v = o.value(name);
        if (v.isUndefined() || v.isNull())
            return 0.0;
        if (!v.isDouble()) {
            melde(p, QStringLiteral("must be a number (Euro, for example 4.5)"));
            return 0.0;
        }
        const double d = v.toDouble();
        if (d < 0) {
            melde(p, QStringLiteral("%1 is negative").arg(d));
            return 0.0;
        }
        // Refused here rather than rounded later, because a larger amount could come back from the
        // file with other cents.
        if (d > kGroessterBetrag) {
            melde(p, QStringLiteral("%1 is more than %2, the largest amount the fee file holds to the cent")
                         .arg(QString::number(d, 'f', 2), QString::number(kGroessterBetrag, 'f', 2)));
            return 0.0;
        }
        // Binary fractions rarely hit a cent exactly, so a small distance is allowed: 4.35 * 100
        // comes out just under 435 and passes, while 4.355 gives about 435.5 and is refused. The
        // rounding at the end then returns the plain cent value, 4.35.
        const double cents = d * 100.0;
        if (std::fabs(cents - std::round(cents)) > 1e-6 * std::max(1.0, cents)) {
            melde(p, QStringLiteral("%1 has more than two decimal places").arg(d));
            return 0.0;
        }
        return std::round(cents) / 100.0;
    }
};

// What lese gathers, with the events in the order of the JSON list. The fee list is one longer
// than the event list, so the fee of wettkaempfe[i] is gebuehren[i + 1].
struct Beschreibung {
    TVeranstaltungRecord veranstaltung;
    std::vector<TWkTitelRecord> wettkaempfe; // records 1..n
    std::vector<double> gebuehren;          // record 0 = Grundbetrag, then one per event
    TVereinRecord meldeadresse;
};

// Tests for exactly four ASCII digits and nothing about their value, which is why leseAdresse can
// use it for the ID as well. An empty text fails.
bool istJahr(const QByteArray& s) {
    if (s.size() != 4)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Reads one event and appends one record and one fee even when fields were refused. That keeps
// both lists in step with each other and lets the later section check find the event by its index.
// nummern is shared by all events of the list to find duplicates.
void leseWettkampf(Pruefer& p, const QJsonObject& o, const QString& pfad, Beschreibung& b,
                   QHash<QByteArray, QString>& nummern) {
    p.nurBekannte(o, pfad,
                  {QStringLiteral("WkNr"), QStringLiteral("NichtMeldbar"), QStringLiteral("TitelD"),
                   QStringLiteral("TitelE"), QStringLiteral("TitelF"), QStringLiteral("Abschnitt"),
                   QStringLiteral("Datum"), QStringLiteral("WkGeschlecht"), QStringLiteral("JahrgangVon"),
                   QStringLiteral("JahrgangBis"), QStringLiteral("Altersklassen"), QStringLiteral("Meldegeld")});
    TWkTitelRecord r;

    // WkNr: a text, or a whole number for convenience.
    QByteArray wkNr;
    // The number 12 becomes the text "12". The bound of 1e9 keeps the conversion to qint64 in
    // range; the limit of four characters then refuses 12345. A fraction such as 12.5 takes the
    // other branch and is told that it must be a text.
    const QJsonValue nr = o.value(QStringLiteral("WkNr"));
    if (nr.isDouble() && nr.toDouble() == std::floor(nr.toDouble()) && std::fabs(nr.toDouble()) < 1e9)
        wkNr = p.pruefeText(QString::number(qint64(nr.toDouble())), Pruefer::feld(pfad, QStringLiteral("WkNr")), 4, true);
    else
        wkNr = p.text(o, pfad, QStringLiteral("WkNr"), 4, true);
    // Compared without surrounding spaces, so "7" and " 7" are the same event number; the record
    // keeps the text as it was given.
    const QByteArray getrimmt = wkNr.trimmed();
    if (getrimmt == "0") {
        p.melde(Pruefer::feld(pfad, QStringLiteral("WkNr")), QStringLiteral("\"0\" stands for no event"));
    } else if (!getrimmt.isEmpty()) {
        // The map holds the path of the event that used the number first, so the message can name
        // it. Only that first use is stored.
        if (nummern.contains(getrimmt))
            p.melde(Pruefer::feld(pfad, QStringLiteral("WkNr")),
                    QStringLiteral("\"%1\" is already the number of %2").arg(ausCp1252(getrimmt), nummern.value(getrimmt)));
        else
            nummern.insert(getrimmt, pfad);
    }
    r.setWkNr(wkNr);
    r.setNichtMeldbar(p.wahrheit(o, pfad, QStringLiteral("NichtMeldbar"), false));

    // Empty after a refusal, and then the checks on distance and stroke are skipped.
    const QByteArray titelD = p.text(o, pfad, QStringLiteral("TitelD"), 40, true);
    if (!titelD.isEmpty()) {
        // The entry file takes the distance (the text before " m ") and the stroke from this title.
        const qsizetype m = titelD.indexOf(" m ");
        // "100 m Freistil" gives m = 3. A missing " m " gives -1, a title starting with it gives
        // 0, and one with only spaces before it is caught by the trimmed test.
        if (m <= 0 || titelD.left(m).trimmed().isEmpty())
            p.melde(Pruefer::feld(pfad, QStringLiteral("TitelD")),
                    QStringLiteral("\"%1\" must begin with the distance followed by \" m \" (for example \"100 m Freistil\")")
                        .arg(ausCp1252(titelD)));
        bool schwimmart = false;
        // The title holds Windows-1252 bytes, so the words go through cp before they are compared,
        // which matters for the umlaut in Rücken. The comparison respects case: "100 m freistil"
        // names no stroke.
        for (const char* wort : {"Freistil", "Rücken", "Brust", "Schmetterling", "Lagen"})
            schwimmart = schwimmart || titelD.contains(cp(wort));
        if (!schwimmart)
            p.melde(Pruefer::feld(pfad, QStringLiteral("TitelD")),
                    QStringLiteral("\"%1\" names none of the strokes Freistil, Rücken, Brust, Schmetterling, Lagen")
                        .arg(ausCp1252(titelD)));
    }
    r.setTitelD(titelD);
    // A missing English or French title takes the German one. It is decoded first because the
    // default is passed as a QString and encoded again inside text.
    r.setTitelE(p.text(o, pfad, QStringLiteral("TitelE"), 40, false, ausCp1252(titelD)));
    r.setTitelF(p.text(o, pfad, QStringLiteral("TitelF"), 40, false, ausCp1252(titelD)));
    // The range up to 255 makes the cast to quint8 lossless. A refused section reads as 1, which
    // the section check in lese then sees as well.
    r.setAbschnitt(quint8(p.ganzzahl(o, pfad, QStringLiteral("Abschnitt"), 1, 255, true, 1)));

    const QByteArray datum = p.text(o, pfad, QStringLiteral("Datum"), 10, true);
    // The length test insists on leading zeros: "1.2.2024" has eight characters and is refused.
    // The date itself must exist, so "31.02.2024" fails although its form is right.
    if (!datum.isEmpty() && (datum.size() != 10 || !QDate::fromString(QString::fromLatin1(datum), QStringLiteral("dd.MM.yyyy")).isValid()))
        p.melde(Pruefer::feld(pfad, QStringLiteral("Datum")),
                QStringLiteral("\"%1\" is no date of the form dd.mm.yyyy").arg(ausCp1252(datum)));
    r.setDatum(datum);

    // Stays X when the field is missing or refused, so the rest of the event is then judged as an
    // individual one.
    char geschlecht = 'X';
    const QByteArray g = p.text(o, pfad, QStringLiteral("WkGeschlecht"), 1, true);
    if (!g.isEmpty()) {
        if (QByteArray("MWXmwx").contains(g[0]))
            geschlecht = g[0];
        else
            p.melde(Pruefer::feld(pfad, QStringLiteral("WkGeschlecht")),
                    QStringLiteral("\"%1\" is none of M, W, X (individual) or m, w, x (relay)").arg(ausCp1252(g)));
    }
    r.setWkGeschlecht(geschlecht);
    // Lower-case letters come after all upper-case ones in ASCII, so 'm', 'w' and 'x' mean a relay
    // and 'M', 'W' and 'X' do not.
    const bool staffel = geschlecht >= 'a';

    // A missing bound gets the text that stands in place of a year. Each bound accepts only its
    // own: "u.ä." as JahrgangBis is refused. Both texts take four bytes in Windows-1252 and so
    // just fit the field.
    const QByteArray von = p.text(o, pfad, QStringLiteral("JahrgangVon"), 4, false, QStringLiteral("u.ä."));
    const QByteArray bis = p.text(o, pfad, QStringLiteral("JahrgangBis"), 4, false, QStringLiteral("u.j."));
    const bool vonOk = von == cp("u.ä.") || istJahr(von);
    const bool bisOk = bis == cp("u.j.") || istJahr(bis);
    if (!vonOk)
        p.melde(Pruefer::feld(pfad, QStringLiteral("JahrgangVon")),
                QStringLiteral("\"%1\" is neither a four-digit year nor \"u.ä.\"").arg(ausCp1252(von)));
    if (!bisOk)
        p.melde(Pruefer::feld(pfad, QStringLiteral("JahrgangBis")),
                QStringLiteral("\"%1\" is neither a four-digit year nor \"u.j.\"").arg(ausCp1252(bis)));
    // Comparing bytes orders years correctly only because both have exactly four digits, as
    // istJahr has made sure: "2010" > "2008". Equal years are allowed.
    if (vonOk && bisOk && istJahr(von) && istJahr(bis) && von > bis)
        p.melde(Pruefer::feld(pfad, QStringLiteral("JahrgangBis")),
                QStringLiteral("%1 lies before JahrgangVon %2, nobody could enter").arg(ausCp1252(bis), ausCp1252(von)));
    r.setJahrgangVon(von);
    r.setJahrgangBis(bis);

    // All slots are marked unused first; the listed classes then overwrite them from the front,
    // and the rest keep the mark.
    for (int i = 0; i < TWkTitelRecord::AnzahlAltersklassen; ++i)
        r.setAltersklasse(i, kUnbenutzteKlasse);
    const QString akPfad = Pruefer::feld(pfad, QStringLiteral("Altersklassen"));
    const QJsonValue ak = o.value(QStringLiteral("Altersklassen"));
    if (!ak.isUndefined() && !ak.isNull() && !ak.isArray()) {
        p.melde(akPfad, QStringLiteral("must be a list of texts"));
    } else {
        // A missing or null value turns into an empty list here, which suits an individual event
        // and is refused for a relay.
        const QJsonArray klassen = ak.toArray();
        if (klassen.size() > TWkTitelRecord::AnzahlAltersklassen)
            p.melde(akPfad, QStringLiteral("%1 age classes, at most %2").arg(QString::number(klassen.size()), QString::number(TWkTitelRecord::AnzahlAltersklassen)));
        else if (!staffel && !klassen.isEmpty())
            p.melde(akPfad, QStringLiteral("only relay events (WkGeschlecht m, w, x) have age classes"));
        else if (staffel && klassen.isEmpty())
            p.melde(akPfad, QStringLiteral("a relay event needs at least one age class, or no team could enter"));
        QSet<QByteArray> gesehen;
        // A list that is too long has only been reported so far, so the second bound is what keeps
        // setAltersklasse within the record's slots.
        for (int i = 0; i < klassen.size() && i < TWkTitelRecord::AnzahlAltersklassen; ++i) {
            const QString kp = QStringLiteral("%1[%2]").arg(akPfad, QString::number(i));
            if (!klassen[i].isString()) {
                p.melde(kp, QStringLiteral("must be a text"));
                continue;
            }
            // A team's age class holds 20 characters; a longer class could never match one.
            const QByteArray k = p.pruefeText(klassen[i].toString(), kp, 20, true);
            // An entry that was refused comes back empty, and the test for emptiness keeps two
            // such entries from being reported as duplicates of each other.
            if (k == kUnbenutzteKlasse)
                p.melde(kp, QStringLiteral("\"%1\" marks an unused entry").arg(QLatin1String(kUnbenutzteKlasse)));
            else if (!k.isEmpty() && gesehen.contains(k))
                p.melde(kp, QStringLiteral("\"%1\" is listed twice").arg(ausCp1252(k)));
            gesehen.insert(k);
            r.setAltersklasse(i, k);
        }
    }
    // Fee and record are appended together, so one index serves both, apart from the base fee in
    // front.
    b.gebuehren.push_back(p.betrag(o, pfad, QStringLiteral("Meldegeld")));
    b.wettkaempfe.push_back(r);
}

// Fills the organiser's address, and trims each text only after it was checked. The limits
// therefore count surrounding spaces: 40 letters and a trailing space are 41 characters and
// refused.
void leseAdresse(Pruefer& p, const QJsonObject& o, const QString& pfad, TVereinRecord& v) {
    p.nurBekannte(o, pfad,
                  {QStringLiteral("Vereinsname"), QStringLiteral("Verband"), QStringLiteral("Partner"),
                   QStringLiteral("Strasse"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Land"),
                   QStringLiteral("Telefon"), QStringLiteral("Fax"), QStringLiteral("eMail"), QStringLiteral("ID")});
    v.setVereinsname(p.text(o, pfad, QStringLiteral("Vereinsname"), 40, true).trimmed());
    const QByteArray verband = p.text(o, pfad, QStringLiteral("Verband"), 3, false).trimmed();
    // "#" and two digits for a regional federation, or a three-letter nation code.
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    const auto gross = [](char c) { return c >= 'A' && c <= 'Z'; };
    // "#07" and "GER" pass, "ger" and "#7" do not. An empty value is allowed, as the field is
    // optional.
    if (!verband.isEmpty() && !(verband.size() == 3 && ((verband[0] == '#' && ziffer(verband[1]) && ziffer(verband[2])) ||
                                                        (gross(verband[0]) && gross(verband[1]) && gross(verband[2])))))
        p.melde(Pruefer::feld(pfad, QStringLiteral("Verband")),
                QStringLiteral("\"%1\" is neither \"#\" with two digits nor a three-letter nation code").arg(ausCp1252(verband)));
    v.setVerband(verband);
    v.setPartner(p.text(o, pfad, QStringLiteral("Partner"), 40, false).trimmed());
    v.setStrasse(p.text(o, pfad, QStringLiteral("Strasse"), 40, false).trimmed());
    v.setPLZ(p.text(o, pfad, QStringLiteral("PLZ"), 40, false).trimmed());
    v.setOrt(p.text(o, pfad, QStringLiteral("Ort"), 40, false).trimmed());
    v.setLand(p.text(o, pfad, QStringLiteral("Land"), 40, false).trimmed());
    v.setTelefon(p.text(o, pfad, QStringLiteral("Telefon"), 40, false).trimmed());
    v.setFax(p.text(o, pfad, QStringLiteral("Fax"), 40, false, QStringLiteral("???")).trimmed());
    // The test below looks at the rough form: one @ with something on both sides and no space
    // inside, so "a@b" passes. A missing address was already reported by text and is not judged
    // again.
    const QByteArray mail = p.text(o, pfad, QStringLiteral("eMail"), 40, true).trimmed();
    // The entries are mailed to this address.
    if (!mail.isEmpty() && (mail.count('@') != 1 || mail.startsWith('@') || mail.endsWith('@') || mail.contains(' ')))
        p.melde(Pruefer::feld(pfad, QStringLiteral("eMail")),
                QStringLiteral("\"%1\" is no e-mail address").arg(ausCp1252(mail)));
    v.seteMail(mail);
    const QByteArray id = p.text(o, pfad, QStringLiteral("ID"), 4, false).trimmed();
    if (!id.isEmpty() && !istJahr(id)) // four digits
        p.melde(Pruefer::feld(pfad, QStringLiteral("ID")), QStringLiteral("\"%1\" is not four digits").arg(ausCp1252(id)));
    v.setID(id);
}

// Reads on after a refusal, so that one run lists as many mistakes as possible. The result is fit
// for writing only when p.fehler is empty; otherwise it holds defaults and gaps.
Beschreibung lese(const QJsonObject& wurzel, Pruefer& p) {
    Beschreibung b;
    p.nurBekannte(wurzel, QString(),
                  {QStringLiteral("Titelzeile1"), QStringLiteral("Titelzeile2"), QStringLiteral("Meldezahl"),
                   QStringLiteral("ZeitenMitStunden"), QStringLiteral("Grundbetrag"), QStringLiteral("Meldeadresse"),
                   QStringLiteral("events")});
    b.veranstaltung.setTitelzeile1(p.text(wurzel, QString(), QStringLiteral("Titelzeile1"), 70, true));
    b.veranstaltung.setTitelzeile2(p.text(wurzel, QString(), QStringLiteral("Titelzeile2"), 255, false));
    b.veranstaltung.setMeldezahl(quint8(p.ganzzahl(wurzel, QString(), QStringLiteral("Meldezahl"), 0, 20, false, 0)));
    b.veranstaltung.setZeitenMitStunden(p.wahrheit(wurzel, QString(), QStringLiteral("ZeitenMitStunden"), false));
    // Must be appended before any event is read, because position 0 of the fees is the base fee.
    b.gebuehren.push_back(p.betrag(wurzel, QString(), QStringLiteral("Grundbetrag")));

    // A missing address and one of the wrong type get different messages; a JSON null counts as
    // the wrong type.
    const QJsonValue adresse = wurzel.value(QStringLiteral("Meldeadresse"));
    if (!adresse.isObject())
        p.melde(QStringLiteral("Meldeadresse"), adresse.isUndefined() ? QStringLiteral("missing")
                                                                       : QStringLiteral("must be an object"));
    else
        leseAdresse(p, adresse.toObject(), QStringLiteral("Meldeadresse"), b.meldeadresse);

    const QJsonValue events = wurzel.value(QStringLiteral("events"));
    if (!events.isArray()) {
        p.melde(QStringLiteral("events"), events.isUndefined() ? QStringLiteral("missing")
                                                               : QStringLiteral("must be a list of events"));
        return b;
    }
    const QJsonArray liste = events.toArray();
    if (liste.size() > 32766) // entry slots hold the event's index in a 16-bit number
        p.melde(QStringLiteral("events"), QStringLiteral("%1 events, at most 32766").arg(liste.size()));
    QHash<QByteArray, QString> nummern;
    for (int i = 0; i < liste.size(); ++i) {
        const QString pfad = QStringLiteral("events[%1]").arg(i);
        if (!liste[i].isObject()) {
            // This entry adds no record, so from here on the positions in b.wettkaempfe no longer
            // match those in the JSON list. The section check below stops at such an entry for
            // that reason.
            p.melde(pfad, QStringLiteral("must be an object"));
            continue;
        }
        leseWettkampf(p, liste[i].toObject(), pfad, b, nummern);
    }

    // The officials' section list takes position i as section i: sections must come in
    // order, without gaps, each on one day.
    int letzter = 0;
    // For each section, the date of its first event with a valid one and the path of that event,
    // against which the later events are compared.
    QHash<int, std::pair<QByteArray, QString>> tage;
    for (int i = 0; i < liste.size() && size_t(i) < b.wettkaempfe.size(); ++i) {
        if (!liste[i].isObject())
            break;
        const TWkTitelRecord& r = b.wettkaempfe[size_t(i)];
        const QString pfad = QStringLiteral("events[%1]").arg(i);
        const int a = r.Abschnitt();
        // Since letzter starts at 0, the first event must be in section 1. Sections 1, 1, 2, 4 are
        // refused at the 4, because 4 > 2 + 1.
        if (a < letzter)
            p.melde(pfad + QStringLiteral(".Abschnitt"),
                    QStringLiteral("section %1 after section %2; the events must be ordered by section").arg(QString::number(a), QString::number(letzter)));
        else if (a > letzter + 1)
            p.melde(pfad + QStringLiteral(".Abschnitt"),
                    QStringLiteral("section %1 follows section %2; sections are numbered 1, 2, 3, ... without gaps")
                        .arg(QString::number(a), QString::number(letzter)));
        // Keeping the highest section seen avoids messages that only follow from an earlier one:
        // in 1, 2, 1, 2 just the third event is reported, and in 1, 3, 4 just the 3.
        letzter = std::max(letzter, a);
        if (!QDate::fromString(QString::fromLatin1(r.Datum()), QStringLiteral("dd.MM.yyyy")).isValid())
            continue; // already refused
        const auto it = tage.constFind(a);
        if (it == tage.cend())
            tage.insert(a, {r.Datum(), pfad});
        else if (it->first != r.Datum())
            p.melde(pfad + QStringLiteral(".Datum"), QStringLiteral("%1, but section %2 is on %3 (%4)")
                                                         .arg(ausCp1252(r.Datum()), QString::number(a), ausCp1252(it->first),
                                                              it->second));
    }
    return b;
}

// Writes every file through its own temporary file and replaces the old ones only when all
// were written completely.
void schreibeAlle(const std::vector<std::pair<QString, QByteArray>>& dateien) {
    // What cannot be replaced is found before the first file is replaced.
    for (const auto& d : dateien) {
        // A target that does not exist yet is fine; a directory bearing the file's name is not.
        const QFileInfo fi(d.first);
        if (fi.exists() && !fi.isFile())
            throw IoFehler(QStringLiteral("File \"%1\": is no file and cannot be replaced; nothing was changed.")
                               .arg(QDir::toNativeSeparators(d.first)));
    }
    // All are written and synced before the first takes its old file's place.
    std::vector<std::unique_ptr<io::NeueDatei>> offen;
    for (const auto& [pfad, bytes] : dateien) {
        auto f = std::make_unique<io::NeueDatei>(pfad);
        f->schreibe(bytes);
        f->sichere();
        // Each new file is held here until all are ready. If writing a later one throws, the loop
        // of commits below is never reached.
        offen.push_back(std::move(f));
    }
    for (auto& f : offen)
        f->commit();
}

// Checks in order the arguments, the JSON text, its contents and the target, and creates or writes
// nothing before the whole description is accepted. A wrong command line returns 2, everything
// refused later 1. An IoFehler from reading or writing the files is left to run, which prints it.
int create(const QStringList& args, Ausgabe& io) {
    QString von, ziel;
    for (int i = 0; i < args.size(); ++i) {
        // "--from" as the last argument has no file behind it and ends in the refusal below,
        // because it cannot pass for a directory either. A second directory ends there too.
        if (args[i] == QLatin1String("--from") && i + 1 < args.size())
            von = args[++i];
        else if (args[i].startsWith(QLatin1String("--from=")))
            von = args[i].mid(7);
        else if (ziel.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            ziel = args[i];
        else {
            io.err << "competition create: unexpected argument \"" << args[i] << "\"\n";
            return 2;
        }
    }
    if (von.isEmpty() || ziel.isEmpty()) {
        io.err << "usage: zoriroda-cli competition create --from FILE.json DIR\n";
        return 2;
    }
    QFile f(von);
    if (!f.open(QIODevice::ReadOnly)) {
        io.err << von << ": cannot read the description (" << f.errorString() << ")\n";
        return 1;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError) {
        io.err << von << ": not valid JSON at character " << pe.offset << " (" << pe.errorString() << ")\n";
        return 1;
    }
    if (!doc.isObject()) {
        io.err << von << ": the description must be a JSON object\n";
        return 1;
    }
    // Collects the refusals of the whole description, which are printed together below.
    Pruefer p;
    const Beschreibung b = lese(doc.object(), p);
    if (!p.fehler.isEmpty()) {
        io.err << von << ": the description cannot be written, nothing was changed:\n";
        for (const QString& e : p.fehler)
            io.err << "  " << e << "\n";
        return 1;
    }

    if (QFileInfo(ziel).exists() && !QFileInfo(ziel).isDir()) {
        io.err << ziel << ": is not a directory\n";
        return 1;
    }
    // Creates missing parent directories as well and also succeeds when the directory is already
    // there.
    if (!QDir().mkpath(ziel)) {
        io.err << ziel << ": cannot create the directory\n";
        return 1;
    }
    const auto pfad = [&](const char* name) { return loeseAuf(verbinde(ziel, QString::fromLatin1(name))); };

    // The zeroed record shifts the events by one: the first event of the list is record 1, and
    // three events make four records. The fees follow the same numbering, since their record 0 is
    // the base fee, so record n of both files belongs to the same event.
    QByteArray wk(TWkTitelRecord::Groesse, '\0'); // record 0: no event
    for (const TWkTitelRecord& r : b.wettkaempfe)
        wk.append(r.data(), TWkTitelRecord::Groesse);
    QByteArray geld;
    for (double g : b.gebuehren)
        geld.append(TMeldegeldRecord(g).data(), TMeldegeldRecord::Groesse);

    // Record 0 is the organiser's; a club already recorded in record 1 stays as it is.
    const QString vereinPfad = pfad("m_Verein.dat");
    QByteArray verein(b.meldeadresse.data(), TVereinRecord::Groesse);
    // exists() follows a link and is false when its target is gone. The second test sends such a
    // link to leseDatei instead of treating it as a file that was never there.
    if (QFileInfo(vereinPfad).exists() || QFileInfo(vereinPfad).isSymLink()) {
        const QByteArray vorher = io::leseDatei(vereinPfad, 1 << 20);
        // Takes over everything behind the first record unchanged. A file of one record or less
        // has nothing to keep and is replaced by the new record 0.
        if (vorher.size() > TVereinRecord::Groesse)
            verein += vorher.mid(TVereinRecord::Groesse);
    }

    // All four go in one call, because schreibeAlle can hold back the replacement only for files
    // it is given together.
    schreibeAlle({{pfad("Veranst.Tit"), QByteArray(b.veranstaltung.data(), TVeranstaltungRecord::Groesse)},
                  {pfad("WkTitel.dat"), wk},
                  {pfad("MeldGeld.dat"), geld},
                  {vereinPfad, verein}});
    io.out << "Wrote the competition \"" << ausCp1252(b.veranstaltung.Titelzeile1()) << "\" with "
           << b.wettkaempfe.size() << " events to " << QDir::toNativeSeparators(ziel)
           << " (Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat record 0)\n";
    return 0;
}

} // namespace

// Sets the language before any sub-command runs, so their messages come out in English.
// args.value(0) gives an empty text for an empty list, so a bare "competition" matches nothing and
// gets the usage with code 2.
int befehlCompetition(const QStringList& args, Ausgabe& io) {
    G().Sprache = 'E';
    if (args.value(0) == QLatin1String("create"))
        return create(args.mid(1), io);
    if (args.value(0) == QLatin1String("import"))
        return befehlImport(args.mid(1), io);
    if (args.value(0) == QLatin1String("details"))
        return competitionDetails(args.mid(1), io);
    io.err << "usage: zoriroda-cli competition create --from FILE.json DIR\n"
              "       zoriroda-cli competition import FILE DIR [--archive-old]\n"
              "       zoriroda-cli competition details DIR [--town T] [--nation N] [--course 25|50|...]"
              " [--timing HANDZEIT|AUTOMATISCH|HALBAUTOMATISCH] [--direct-debit yes|no]\n";
    return 2;
}

} // namespace zr::cli
