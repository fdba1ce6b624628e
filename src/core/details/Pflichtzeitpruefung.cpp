/*
 * Compares entry times with the qualifying times of the competition details, and the current time
 * with the entry deadline. Times are compared as whole hundredths of a second:
 * hundertstelVonAnzeige reads them from the display form and zeitAnzeige writes them back.
 * PflichtzeitVerstoesse runs each stored individual entry through verfehltePflichtzeit and
 * collects the warnings as text, without changing an entry.
 */
#include "core/details/Pflichtzeitpruefung.h"
#include "core/entries/Meldungen.h"
#include "core/entries/Zeit.h"
#include "core/main/Global.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <vector>

#include <QRegularExpression>
#include <QTimeZone>

namespace zr {

std::optional<qint64> hundertstelVonAnzeige(const QByteArray& anzeige) {
    static const QRegularExpression re(QStringLiteral("^\\s*(?:(\\d{1,2}):)?(\\d{1,2}):(\\d{2}),(\\d{2})\\s*$"));
    const auto m = re.match(QString::fromLatin1(anzeige));
    if (!m.hasMatch())
        return std::nullopt;
    // Without an hour part the first capture is empty and counts as 0. " 1:05,30" gives 6530, "
    // 1:05:30,00" gives 393000.
    const qint64 h = m.captured(1).toLongLong(), min = m.captured(2).toLongLong(), s = m.captured(3).toLongLong();
    // Minutes above 59 are allowed only when no hours are given, so "75:00,00" is a time and
    // "1:75:00,00" is not.
    if (s > 59 || (!m.captured(1).isEmpty() && min > 59))
        return std::nullopt;
    return ((h * 60 + min) * 60 + s) * 100 + m.captured(4).toLongLong();
}

std::optional<qint64> verfehltePflichtzeit(const Wettkampfdetails& d, int index, char geschlecht, int jahrgang,
                                           qint64 meldezeit) {
    if (meldezeit <= 0)
        return std::nullopt;
    std::optional<qint64> grenze;
    for (const Pflichtzeit& p : d.pflichtzeiten) {
        if (p.index != index || (p.geschlecht != 'X' && p.geschlecht != geschlecht))
            continue;
        // A year bound of 0 leaves that side open.
        if ((p.jahrgangVon != 0 && jahrgang < p.jahrgangVon) || (p.jahrgangBis != 0 && jahrgang > p.jahrgangBis))
            continue;
        // The largest limit wins. With 7000 and 7200 both applying, an entry of 7100 passes and
        // one of 7250 misses 7200.
        if (!grenze || p.hundertstel > *grenze)
            grenze = p.hundertstel;
    }
    if (grenze && meldezeit > *grenze)
        return grenze;
    return std::nullopt;
}

QString zeitAnzeige(qint64 h) {
    // 360000, 6000 and 100 are the hundredths in an hour, a minute and a second: 372340 becomes
    // "1:02:03,40".
    const qint64 std = h / 360000, min = h / 6000 % 60, sek = h / 100 % 60, hs = h % 100;
    const auto zwei = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    if (std > 0)
        return QStringLiteral("%1:%2:%3,%4").arg(QString::number(std), zwei(min), zwei(sek), zwei(hs));
    return QStringLiteral("%1:%2,%3").arg(QString::number(min), zwei(sek), zwei(hs));
}

QString pflichtzeitWarnung(const QString& wkNr, qint64 meldezeit, qint64 pflichtzeit) {
    return tr3("Wettkampf %1: die Meldezeit %2 ist langsamer als die Pflichtzeit %3.",
               "Event %1: the entry time %2 is slower than the qualifying time %3.",
               "Épreuve %1 : le temps d'engagement %2 est plus lent que le temps de qualification %3.",
               "Event %1: the entry time %2 is slower than the qualifying time %3.")
        .arg(wkNr.trimmed(), zeitAnzeige(meldezeit), zeitAnzeige(pflichtzeit));
}


QStringList PflichtzeitVerstoesse(const Wettkampfdetails& d) {
    QStringList out;
    if (d.pflichtzeiten.isEmpty())
        return out;
    Global& g = G();
    std::vector<QByteArray> nummern;
    {
        // Event numbers are read once in advance, so the loop below needs no access to the event
        // file for each entry. The block ends the life of `w` before the entry file is opened.
        Geoeffnet w(g.WkTitelDatei, TWkTitelRecord::Groesse);
        const qint64 n = w->size();
        // At least one element even for an empty file. Index 0 stays unused, since events count
        // from 1.
        nummern.resize(size_t(std::max<qint64>(n, 1)));
        for (qint64 i = 1; i < n; ++i)
            nummern[size_t(i)] = w->readAt<TWkTitelRecord>(i).WkNr();
    }
    Geoeffnet e(g.EinzelDatei, TEinzelmeldungRecord::Groesse);
    const qint64 n = e->size();
    for (qint64 i = 1; i < n; ++i) {
        const auto r = e->readAt<TEinzelmeldungRecord>(i);
        if (r.Nummer() < 1)
            continue;
        // A year that is no number becomes 0, which is below any positive lower bound.
        const int jahr = r.Jahrgang().toInt();
        for (int k = 0; k < AnzahlMeldungen; ++k) {
            const int idx = r.WkIndex(k);
            // Skips slots without an event and indexes beyond the event file. The test for 0 must
            // come first, as a negative index would turn into a huge one when cast.
            if (idx <= 0 || size_t(idx) >= nummern.size())
                continue;
            const auto zeit = hundertstelVonAnzeige(ZeitAnzeigeform(r.Meldezeit(k)));
            if (!zeit)
                continue;
            // One line for each missed event, so a swimmer can appear several times. All texts are
            // inserted in one pass, so a "%1" within a name is left alone.
            if (const auto p = verfehltePflichtzeit(d, idx, r.Geschlecht(), jahr, *zeit))
                out << QStringLiteral("%1, %2: %3")
                           .arg(ausCp1252(r.Familienname()), ausCp1252(TeileVorname(r.Vorname()).vorname),
                                pflichtzeitWarnung(ausCp1252(nummern[size_t(idx)]), *zeit, *p));
        }
    }
    return out;
}

QString meldeschlussText(const Wettkampfdetails& d) {
    if (!d.meldeschlussDatum.isValid())
        return {};
    QString t = d.meldeschlussDatum.toString(QStringLiteral("dd.MM.yyyy"));
    if (d.meldeschlussZeit.isValid())
        t += QLatin1Char(' ') + d.meldeschlussZeit.toString(QStringLiteral("HH:mm"));
    return t;
}

bool meldeschlussVorbei(const Wettkampfdetails& d, const QDateTime& jetzt) {
    if (!d.meldeschlussDatum.isValid())
        return false;
    // Without a time the deadline is 23:59:59 of its day.
    const QTime zeit = d.meldeschlussZeit.isValid() ? d.meldeschlussZeit : QTime(23, 59, 59);
    // The deadline is taken in the time zone of `jetzt`. The exact moment is still in time: for
    // 20:00, 20:00:00 is not past and 20:00:01 is.
    return jetzt > QDateTime(d.meldeschlussDatum, zeit, jetzt.timeZone());
}

} // namespace zr
