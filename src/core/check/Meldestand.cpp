/*
 * Builds the format-independent picture of a club's entries from its stored records, and converts
 * it to JSON and back. MeldestandQuelle makes one entity at a time from records it only refers to,
 * and MeldestandAus loops over it to fill a whole Meldestand. Times become hundredths on the way,
 * with -1 for a text that is no time, whose display form is then kept beside it. The header buffer
 * in G() must be set before starts are made, which MeldestandAusDateien does itself and other
 * callers have to do first.
 */
#include "core/check/Meldestand.h"
#include "core/records/VereinRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/WkTitelRecord.h"
#include "core/entries/Zeit.h"
#include "core/formats/Meldedaten.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QJsonArray>
#include <vector>

namespace zr {
namespace {

QString text(const QByteArray& b) { return ausCp1252(EntferneLeerzeichen(b)); }

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// A number of 1 to `hoechstens` digits, or -1.
qint64 zahl(QByteArrayView s, qsizetype hoechstens) {
    // Digits alone never give -1, so the callers can carry it as the mark of failure and test it
    // later. Signs and blanks fail too.
    if (s.isEmpty() || s.size() > hoechstens)
        return -1;
    qint64 n = 0;
    for (char c : s) {
        if (!istZiffer(c))
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Removes spaces only; a tab stays and makes the number it touches fail.
QByteArrayView ohneBlanks(QByteArrayView s) {
    while (!s.isEmpty() && s.front() == ' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    return s;
}

// The event numbers of WkTitel.dat by record.
std::vector<QString> wkNummern(const Meldedaten& d) {
    // Record numbers serve directly as indexes, so slot 0 stays empty and the names start at 1.
    std::vector<QString> nr(size_t(d.wettkaempfe.size()));
    for (qsizetype i = 1; i < d.wettkaempfe.size(); ++i)
        nr[size_t(i)] = text(d.wettkaempfe[i].WkNr());
    return nr;
}

// An index beyond the table is read from the file, which names it in its error.
QString wkNrAusDatei(qint16 idx) {
    Geoeffnet wk(G().WkTitelDatei, TWkTitelRecord::Groesse);
    return text(wk->readAt<TWkTitelRecord>(idx).WkNr());
}

// Reads what the starts of `satz` take from the file, for its fault only.
template <class R>
void pruefeVerweise(const R& satz, const std::vector<QString>& nr) {
    // The condition has to match the fallback in starts(): a positive index beyond the table. If
    // the two differed, an error could surface while entities are being made instead of in the
    // constructor.
    for (int i = 0; i < AnzahlMeldungen; ++i)
        if (const qint16 idx = satz.WkIndex(i); idx > 0 && size_t(idx) >= nr.size())
            wkNrAusDatei(idx);
}

template <class R>
QList<StandStart> starts(const R& satz, const std::vector<QString>& nr, bool mitStunden) {
    QList<StandStart> l;
    int belegte = 0; // a big club's thousands of lists: no room beyond their starts
    // Counts the used slots first so that the list is reserved at its exact size.
    for (int i = 0; i < AnzahlMeldungen; ++i)
        belegte += satz.WkIndex(i) > 0;
    l.reserve(belegte);
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        const qint16 idx = satz.WkIndex(i);
        // An index of 0 or less is an unused slot and is skipped, so a position in the list is not
        // the slot number in the record.
        if (idx <= 0)
            continue;
        StandStart s;
        s.wkNr = size_t(idx) < nr.size() ? nr[size_t(idx)] : wkNrAusDatei(idx);
        s.hundertstel = HundertstelAusSpeicherform(satz.Meldezeit(i), mitStunden);
        // Keeps the text only where the time could not be read; a valid time leaves `roh` empty,
        // which the comparison of two starts relies on.
        if (s.hundertstel < 0)
            s.roh = text(ZeitAnzeigeform(satz.Meldezeit(i)));
        l << s;
    }
    return l;
}

// A valid time is written as a pair, ["12", 6530], and a text that is no time as a triple, ["12",
// -1, "text"].
QJsonArray startsJson(const QList<StandStart>& l) {
    QJsonArray a;
    for (const StandStart& s : l)
        a.append(s.hundertstel >= 0 ? QJsonArray{s.wkNr, double(s.hundertstel)} : QJsonArray{s.wkNr, -1, s.roh});
    return a;
}

// The pair has no third element, and at(2) then yields an empty string, so a start equals its
// original after writing and reading. A missing time becomes -1.
QList<StandStart> startsAus(const QJsonArray& a) {
    QList<StandStart> l;
    for (const QJsonValue& v : a) {
        const QJsonArray s = v.toArray();
        l << StandStart{s.at(0).toString(), qint64(s.at(1).toDouble(-1)), s.at(2).toString()};
    }
    return l;
}

} // namespace

// The separator is added even when the first name is empty.
QString StandSchwimmer::name() const { return familienname + QStringLiteral(", ") + vorname; }

// An entry without any time has an empty `roh`, so this returns an empty text for it.
QString StandStart::zeit() const { return hundertstel >= 0 ? ZeitText(hundertstel) : roh; }

// Expects a value of 0 or more. 6530 gives "1:05,30" and 393000 gives "1:05:30,00". From 360000 on
// the hours are split off, so a time entered as "75:00,00" is shown as "1:15:00,00".
QString ZeitText(qint64 h) {
    const qint64 stunden = h / 360000;
    const auto zwei = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    const QString rest = QStringLiteral("%1,%2").arg(zwei(h / 100 % 60), zwei(h % 100));
    if (stunden > 0)
        return QStringLiteral("%1:%2:").arg(QString::number(stunden), zwei(h / 6000 % 60)) + rest;
    return QStringLiteral("%1:").arg(h / 6000) + rest;
}

qint64 HundertstelAusText(QByteArrayView roh) {
    // [H(h|:)]M:SS,HH
    const QByteArrayView t = ohneBlanks(roh);
    // The text is taken apart from its right end, because hundredths and seconds have a fixed
    // place there while the hours may be missing.
    const qsizetype komma = t.lastIndexOf(',');
    if (komma < 0)
        return -1;
    const QByteArrayView vorn = t.first(komma);
    const qsizetype doppel = vorn.lastIndexOf(':');
    if (doppel < 0)
        return -1;
    // Exactly two digits are required: "1:05,3" is no time rather than 30 or 3 hundredths.
    const qint64 hh = t.size() - komma - 1 == 2 ? zahl(t.sliced(komma + 1), 2) : -1;
    const qint64 ss = vorn.size() - doppel - 1 == 2 ? zahl(vorn.sliced(doppel + 1), 2) : -1;
    QByteArrayView mm = vorn.first(doppel);
    qint64 stunden = 0;
    // lastIndexOf() gives -1 for a separator that is absent, so the maximum finds whichever is
    // used. In "1h05:30,00" `mm` is "1h05" here and splits into 1 hour and "05", which makes
    // 393000 in all.
    const qsizetype trenner = std::max(mm.lastIndexOf('h'), mm.lastIndexOf(':'));
    if (trenner >= 0) {
        stunden = zahl(ohneBlanks(mm.first(trenner)), 3);
        mm = mm.sliced(trenner + 1);
        // Behind an hour the minutes take two places; "1:5:30,00" is refused.
        if (mm.size() != 2)
            return -1;
    }
    const qint64 minuten = zahl(ohneBlanks(mm), 3);
    // Failed parts arrive here as -1. Minutes above 59 are allowed only without hours, so
    // "75:00,00" is valid and "1:75:00,00" is not.
    if (hh < 0 || ss < 0 || ss > 59 || stunden < 0 || minuten < 0 || (trenner >= 0 && minuten > 59))
        return -1;
    return ((stunden * 60 + minuten) * 60 + ss) * 100 + hh;
}

qint64 HundertstelAusSpeicherform(const QByteArray& g, bool mitStunden) {
    // The short form is the same text the entry files use, with its leading blank trimmed by the
    // parser.
    if (!mitStunden)
        return HundertstelAusText(g);
    // The hours are one character counted from '@'; the rest is "mmss,hh".
    if (g.size() != 8 || static_cast<unsigned char>(g[0]) < '@' || g[5] != ',')
        return -1;
    // The length was checked above, so these fixed slices stay inside the text. "A0530,00" gives
    // 05, 30 and 00.
    const qint64 mm = zahl(QByteArrayView(g).sliced(1, 2), 2);
    const qint64 ss = zahl(QByteArrayView(g).sliced(3, 2), 2);
    const qint64 hh = zahl(QByteArrayView(g).sliced(6, 2), 2);
    if (mm < 0 || ss < 0 || hh < 0 || ss > 59 || mm > 59)
        return -1;
    // 'A' stands one above '@' and means 1 hour, so "A0530,00" is 393000. The unsigned cast keeps
    // bytes above 127 positive; as signed chars they would count as negative hours.
    const qint64 h = static_cast<unsigned char>(g[0]) - '@';
    return ((h * 60 + mm) * 60 + ss) * 100 + hh;
}

// Overwrites the shared header buffer and leaves it set after the return.
Meldestand MeldestandAusDateien() {
    const Meldedaten d = LeseMeldedaten(false);
    // The display form of the times follows the header buffer.
    G().VeranstSatz = d.veranstaltung;
    return MeldestandAus(d);
}

// The records are referred to, not copied, so `d` must outlive this object. The event numbers are
// decoded once here and shared by all starts.
MeldestandQuelle::MeldestandQuelle(const Meldedaten& d)
    : m_daten(d), m_mitStunden(d.veranstaltung.ZeitenMitStunden()), m_wkNr(wkNummern(d)) {
    // The club is record 1, behind record 0, so fewer than two records mean it is missing.
    if (d.vereinSaetze < 2) {
        // Read as before, so that the error names the missing record.
        Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
        f->readAt<TVereinRecord>(1);
    }
    // The one fault of making a start, an event beyond the table, is raised here, in the order
    // the whole form would meet it.
    for (const auto& e : d.einzel)
        pruefeVerweise(e.r, m_wkNr);
    for (const auto& s : d.staffeln)
        pruefeVerweise(s.r, m_wkNr);
}

QString MeldestandQuelle::verein() const { return text(m_daten.verein.Vereinsname()); }
QString MeldestandQuelle::vereinId() const { return text(m_daten.verein.ID()); }
// The overloads without an index give the counts; the ones with an index take 0 to count - 1 and
// do not check it.
qsizetype MeldestandQuelle::kampfrichter() const { return m_daten.kampfrichter.size(); }
qsizetype MeldestandQuelle::schwimmer() const { return m_daten.einzel.size(); }
qsizetype MeldestandQuelle::staffeln() const { return m_daten.staffeln.size(); }

StandKampfrichter MeldestandQuelle::kampfrichter(qsizetype i) const {
    const TKampfrichterRecord& k = m_daten.kampfrichter[i].r;
    StandKampfrichter s{text(k.Name()), k.Gruppe(), {}};
    // The record answers for one section at a time, so all 255 are asked. Going upwards keeps the
    // list ascending and free of duplicates.
    for (int a = 1; a <= 255; ++a)
        if (k.Einsatz(a))
            s.abschnitte << a;
    return s;
}

// The short variant leaves pass and starts empty, so it must not be compared by == with a full
// swimmer.
StandSchwimmer MeldestandQuelle::schwimmer(qsizetype i, bool mitStarts) const {
    const TEinzelmeldungRecord& s = m_daten.einzel[i].r;
    if (!mitStarts)
        return StandSchwimmer{text(s.Familienname()), text(s.Vorname()), {}, text(QByteArray(1, s.Geschlecht())),
                              text(s.Jahrgang()), {}};
    return StandSchwimmer{text(s.Familienname()), text(s.Vorname()), text(s.WkPassNr()),
                          text(QByteArray(1, s.Geschlecht())), text(s.Jahrgang()), starts(s, m_wkNr, m_mitStunden)};
}

StandStaffel MeldestandQuelle::staffel(qsizetype i, bool mitStarts) const {
    const TStaffelmeldungRecord& s = m_daten.staffeln[i].r;
    // Without starts an empty list is returned and the slots of the record are not read.
    return StandStaffel{QString::number(s.StaffelNr()), text(s.Altersklasse()), text(QByteArray(1, s.Geschlecht())),
                        mitStarts ? starts(s, m_wkNr, m_mitStunden) : QList<StandStart>()};
}

Meldestand MeldestandAus(const Meldedaten& d) {
    // The source raises a bad event reference here, before the first entity is made.
    const MeldestandQuelle q(d);
    Meldestand m;
    m.verein = q.verein();
    m.vereinId = q.vereinId();
    m.kampfrichter.reserve(q.kampfrichter());
    for (qsizetype i = 0; i < q.kampfrichter(); ++i)
        m.kampfrichter << q.kampfrichter(i);
    m.schwimmer.reserve(q.schwimmer());
    for (qsizetype i = 0; i < q.schwimmer(); ++i)
        m.schwimmer << q.schwimmer(i);
    m.staffeln.reserve(q.staffeln());
    for (qsizetype i = 0; i < q.staffeln(); ++i)
        m.staffeln << q.staffel(i);
    return m;
}

// The key names are the stored form: meldestandAusJson looks up the same ones, and a key renamed
// on one side would be read back as an empty value without an error.
QJsonObject alsJson(const Meldestand& m) {
    QJsonArray kari, schwimmer, staffeln;
    for (const StandKampfrichter& k : m.kampfrichter) {
        QJsonArray a;
        for (int s : k.abschnitte)
            a.append(s);
        kari.append(QJsonObject{{QStringLiteral("name"), k.name}, {QStringLiteral("gruppe"), k.gruppe},
                                {QStringLiteral("abschnitte"), a}});
    }
    // Arrays keep the order of the lists, which matters because two Meldestand values are equal
    // only with their entries in the same order.
    for (const StandSchwimmer& s : m.schwimmer)
        schwimmer.append(QJsonObject{{QStringLiteral("familienname"), s.familienname},
                                     {QStringLiteral("vorname"), s.vorname},
                                     {QStringLiteral("pass"), s.pass},
                                     {QStringLiteral("geschlecht"), s.geschlecht},
                                     {QStringLiteral("jahrgang"), s.jahrgang},
                                     {QStringLiteral("starts"), startsJson(s.starts)}});
    for (const StandStaffel& s : m.staffeln)
        staffeln.append(QJsonObject{{QStringLiteral("nummer"), s.nummer},
                                    {QStringLiteral("klasse"), s.klasse},
                                    {QStringLiteral("geschlecht"), s.geschlecht},
                                    {QStringLiteral("starts"), startsJson(s.starts)}});
    return QJsonObject{{QStringLiteral("verein"), m.verein},     {QStringLiteral("vereinId"), m.vereinId},
                       {QStringLiteral("kampfrichter"), kari},   {QStringLiteral("schwimmer"), schwimmer},
                       {QStringLiteral("staffeln"), staffeln}};
}

// Raises nothing on incomplete input: a missing key or a value of another type becomes an empty
// text, an empty list or 0.
Meldestand meldestandAusJson(const QJsonObject& o) {
    Meldestand m;
    m.verein = o.value(QStringLiteral("verein")).toString();
    m.vereinId = o.value(QStringLiteral("vereinId")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("kampfrichter")).toArray()) {
        const QJsonObject k = v.toObject();
        StandKampfrichter s{k.value(QStringLiteral("name")).toString(), k.value(QStringLiteral("gruppe")).toInt(), {}};
        for (const QJsonValue& a : k.value(QStringLiteral("abschnitte")).toArray())
            s.abschnitte << a.toInt();
        m.kampfrichter << s;
    }
    for (const QJsonValue& v : o.value(QStringLiteral("schwimmer")).toArray()) {
        const QJsonObject s = v.toObject();
        // The values are given by position, so their order must follow the members of
        // StandSchwimmer; as five of them are strings, a swap would still compile.
        m.schwimmer << StandSchwimmer{s.value(QStringLiteral("familienname")).toString(),
                                      s.value(QStringLiteral("vorname")).toString(),
                                      s.value(QStringLiteral("pass")).toString(),
                                      s.value(QStringLiteral("geschlecht")).toString(),
                                      s.value(QStringLiteral("jahrgang")).toString(),
                                      startsAus(s.value(QStringLiteral("starts")).toArray())};
    }
    for (const QJsonValue& v : o.value(QStringLiteral("staffeln")).toArray()) {
        const QJsonObject s = v.toObject();
        m.staffeln << StandStaffel{s.value(QStringLiteral("nummer")).toString(),
                                   s.value(QStringLiteral("klasse")).toString(),
                                   s.value(QStringLiteral("geschlecht")).toString(),
                                   startsAus(s.value(QStringLiteral("starts")).toArray())};
    }
    return m;
}

} // namespace zr
