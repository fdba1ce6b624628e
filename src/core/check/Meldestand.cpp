#include "core/check/Meldestand.h"
#include "core/records/VereinRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/WkTitelRecord.h"
#include "core/entries/Zeit.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QJsonArray>
#include <vector>

namespace zr {
namespace {

QString text(const QByteArray& b) { return ausCp1252(EntferneLeerzeichen(b)); }

bool ziffern(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The event numbers of WkTitel.dat by record, read once.
std::vector<QString> wkNummern(RecordFile& f) {
    const qint64 n = f.size();
    std::vector<QString> nr(size_t(std::max<qint64>(n, 1)));
    if (n > 1)
        f.seek(1);
    for (qint64 i = 1; i < n; ++i) {
        TWkTitelRecord w;
        f.read(w);
        nr[size_t(i)] = text(w.WkNr());
    }
    return nr;
}

template <class R>
QList<StandStart> starts(const R& satz, RecordFile& wkDatei, const std::vector<QString>& nr, bool mitStunden) {
    QList<StandStart> l;
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        const qint16 idx = satz.WkIndex(i);
        if (idx <= 0)
            continue;
        StandStart s;
        // An index beyond the table is read from the file, which names it in its error.
        s.wkNr = size_t(idx) < nr.size() ? nr[size_t(idx)] : text(wkDatei.readAt<TWkTitelRecord>(idx).WkNr());
        s.zeit = text(ZeitAnzeigeform(satz.Meldezeit(i)));
        s.hundertstel = HundertstelAusSpeicherform(satz.Meldezeit(i), mitStunden);
        l << s;
    }
    return l;
}

QJsonArray startsJson(const QList<StandStart>& l) {
    QJsonArray a;
    for (const StandStart& s : l)
        a.append(QJsonArray{s.wkNr, s.zeit, double(s.hundertstel)});
    return a;
}

QList<StandStart> startsAus(const QJsonArray& a) {
    QList<StandStart> l;
    for (const QJsonValue& v : a) {
        const QJsonArray s = v.toArray();
        l << StandStart{s.at(0).toString(), s.at(1).toString(), qint64(s.at(2).toDouble(-1))};
    }
    return l;
}

} // namespace

QString StandSchwimmer::name() const { return familienname + QStringLiteral(", ") + vorname; }

qint64 HundertstelAusText(const QString& roh) {
    const QString t = roh.trimmed();
    // [H(h|:)]M:SS,HH
    qsizetype komma = t.lastIndexOf(QLatin1Char(','));
    if (komma < 0)
        return -1;
    const QStringView hh = QStringView(t).mid(komma + 1);
    const QStringView vorn = QStringView(t).left(komma);
    const qsizetype doppel = vorn.lastIndexOf(QLatin1Char(':'));
    if (doppel < 0 || hh.size() != 2 || !ziffern(hh))
        return -1;
    const QStringView ss = vorn.mid(doppel + 1);
    QStringView mm = vorn.left(doppel);
    qint64 stunden = 0;
    const qsizetype trenner = std::max(mm.lastIndexOf(QLatin1Char('h')), mm.lastIndexOf(QLatin1Char(':')));
    if (trenner >= 0) {
        const QStringView h = mm.left(trenner).trimmed();
        mm = mm.mid(trenner + 1);
        if (!ziffern(h) || mm.size() != 2)
            return -1;
        stunden = h.toLongLong();
    }
    mm = mm.trimmed();
    if (ss.size() != 2 || !ziffern(ss) || !ziffern(mm) || mm.size() > 3 || ss.toInt() > 59)
        return -1;
    if (trenner >= 0 && mm.toInt() > 59)
        return -1;
    return ((stunden * 60 + mm.toLongLong()) * 60 + ss.toLongLong()) * 100 + hh.toLongLong();
}

qint64 HundertstelAusSpeicherform(const QByteArray& g, bool mitStunden) {
    if (!mitStunden)
        return HundertstelAusText(ausCp1252(g));
    // The hours are one character counted from '@'; the rest is "mmss,hh".
    if (g.size() != 8 || static_cast<unsigned char>(g[0]) < '@' || g[5] != ',')
        return -1;
    const QString rest = QString::fromLatin1(g.mid(1));
    const QString mm = rest.mid(0, 2), ss = rest.mid(2, 2), hh = rest.mid(5, 2);
    if (!ziffern(mm) || !ziffern(ss) || !ziffern(hh) || ss.toInt() > 59 || mm.toInt() > 59)
        return -1;
    const qint64 h = static_cast<unsigned char>(g[0]) - '@';
    return ((h * 60 + mm.toLongLong()) * 60 + ss.toLongLong()) * 100 + hh.toLongLong();
}

Meldestand MeldestandAusDateien() {
    Global& g = G();
    Meldestand m;
    bool mitStunden;
    {
        // The display form of the times follows the header buffer.
        Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
        g.VeranstSatz = f->readAt<TVeranstaltungRecord>(0);
        mitStunden = g.VeranstSatz.ZeitenMitStunden();
    }
    {
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        const auto v = f->readAt<TVereinRecord>(1);
        m.verein = text(v.Vereinsname());
        m.vereinId = text(v.ID());
    }
    {
        Geoeffnet f(g.KariDatei, TKampfrichterRecord::Groesse);
        const qint64 n = f->size();
        if (n > 1)
            f->seek(1);
        for (qint64 r = 1; r < n; ++r) {
            TKampfrichterRecord k;
            f->read(k);
            StandKampfrichter s{text(k.Name()), k.Gruppe(), {}};
            for (int a = 1; a <= 255; ++a)
                if (k.Einsatz(a))
                    s.abschnitte << a;
            m.kampfrichter << s;
        }
    }
    Geoeffnet wk(g.WkTitelDatei, TWkTitelRecord::Groesse);
    const std::vector<QString> nr = wkNummern(*wk);
    {
        Geoeffnet f(g.EinzelDatei, TEinzelmeldungRecord::Groesse);
        const qint64 n = f->size();
        if (n > 1)
            f->seek(1);
        for (qint64 r = 1; r < n; ++r) {
            TEinzelmeldungRecord s;
            f->read(s);
            if (s.Familienname() == "???")
                continue;
            m.schwimmer << StandSchwimmer{text(s.Familienname()), text(s.Vorname()), text(s.WkPassNr()),
                                          ausCp1252(QByteArray(1, s.Geschlecht())), text(s.Jahrgang()),
                                          starts(s, *wk, nr, mitStunden)};
        }
    }
    {
        Geoeffnet f(g.StaffelDatei, TStaffelmeldungRecord::Groesse);
        const qint64 n = f->size();
        if (n > 1)
            f->seek(1);
        for (qint64 r = 1; r < n; ++r) {
            TStaffelmeldungRecord s;
            f->read(s);
            if (s.Altersklasse() == "????")
                continue;
            m.staffeln << StandStaffel{QString::number(s.StaffelNr()), text(s.Altersklasse()),
                                       ausCp1252(QByteArray(1, s.Geschlecht())).trimmed(),
                                       starts(s, *wk, nr, mitStunden)};
        }
    }
    return m;
}

QJsonObject alsJson(const Meldestand& m) {
    QJsonArray kari, schwimmer, staffeln;
    for (const StandKampfrichter& k : m.kampfrichter) {
        QJsonArray a;
        for (int s : k.abschnitte)
            a.append(s);
        kari.append(QJsonObject{{QStringLiteral("name"), k.name}, {QStringLiteral("gruppe"), k.gruppe},
                                {QStringLiteral("abschnitte"), a}});
    }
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
