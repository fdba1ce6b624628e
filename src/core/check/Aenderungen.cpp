/*
 * Compares two entry snapshots and words the differences for the user. The path starts with the
 * newest intact log record, whose snapshot came from the entry file sent then. Today's records are
 * first reduced to what that file's format carries, so that only real edits show up. Both sides
 * then go through one generic matcher by key, and entries are matched by event number inside each
 * pair, everything being appended to one list. Labels are fixed in the user's language while
 * comparing; the sentences around them are made later from the finished list.
 */
#include "core/check/Aenderungen.h"
#include "core/check/Rueckpruefung.h"
#include "core/check/RueckpruefungFormate.h"
#include "core/details/Wettkampfdetails.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/records/VereinRecord.h"

#include <QHash>

namespace zr {
namespace {

QString q(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString wer(const StandSchwimmer& s) { return QStringLiteral("%1 (%2, %3)").arg(s.name(), s.jahrgang, s.geschlecht); }
QString wer(const StandStaffel& s) {
    const QString t = tr3("Staffel %1 %2", "relay team %1 %2", "relais %1 %2").arg(s.nummer, q(s.klasse));
    return s.geschlecht.isEmpty() ? t : t + QStringLiteral(" (") + s.geschlecht + QLatin1Char(')');
}
QString wer(const StandKampfrichter& k) { return k.name; }

// The null character keeps neighbouring fields apart, so that "1" + "23" and "12" + "3" give
// different keys. The fields here are the identity: correcting a year of birth makes the swimmer
// another one, and the entries appear as removed and added.
QString schluessel(const StandSchwimmer& s) { return s.name() + QChar(0) + s.jahrgang + QChar(0) + s.geschlecht; }
QString schluessel(const StandStaffel& s) { return s.nummer + QChar(0) + s.klasse + QChar(0) + s.geschlecht; }
QString schluessel(const StandKampfrichter& k) { return k.name; }

QString abschnitte(const QList<int>& l) {
    QStringList s;
    for (int a : l)
        s << QString::number(a);
    return s.join(QStringLiteral(", "));
}

// If either side has a parsed time, only the hundredths count: 6512 against 6512 is equal however
// the two were typed, and 6512 against a negative value is a change. The raw text decides only
// when neither side has one.
bool zeitGleich(const StandStart& a, const StandStart& b) {
    return a.hundertstel >= 0 || b.hundertstel >= 0 ? a.hundertstel == b.hundertstel : a.roh == b.roh;
}

// Each earlier entry is paired at most once, so two entries for the same event match first to
// first and second to second. With events 3, 5 before and 5, 7 now, 5 is compared, 7 is reported
// as new and 3 as removed. An empty list on one side turns everything on the other into additions
// or removals.
void starts(const QString& w, const QList<StandStart>& vorher, const QList<StandStart>& jetzt, QList<Aenderung>& aus) {
    QList<bool> benutzt(vorher.size(), false);
    for (const StandStart& s : jetzt) {
        qsizetype t = -1;
        for (qsizetype i = 0; i < vorher.size() && t < 0; ++i)
            if (!benutzt[i] && vorher[i].wkNr == s.wkNr)
                t = i;
        if (t < 0) {
            aus << Aenderung{Aenderung::MeldungNeu, w, s.wkNr, {}, s.zeit()};
            continue;
        }
        benutzt[t] = true;
        if (!zeitGleich(vorher[t], s))
            aus << Aenderung{Aenderung::ZeitGeaendert, w, s.wkNr, vorher[t].zeit(), s.zeit()};
    }
    for (qsizetype i = 0; i < vorher.size(); ++i)
        if (!benutzt[i])
            aus << Aenderung{Aenderung::MeldungWeg, w, vorher[i].wkNr, vorher[i].zeit(), {}};
}

// Matches the entities of both lists by key, in order; `paar` gets a matched pair, `neu` and
// `weg` the ones found on one side only.
template <class T, class Paar, class Neu, class Weg>
void abgleich(const QList<T>& vorher, const QList<T>& jetzt, Paar paar, Neu neu, Weg weg) {
    // Filled from the back, so the lowest index stands last in each list and takeLast hands out
    // duplicates in their original order. A key at positions 0 and 4 is stored as [4, 0] and gives
    // 0, then 4.
    QHash<QString, QList<qsizetype>> frei;
    for (qsizetype i = vorher.size() - 1; i >= 0; --i)
        frei[schluessel(vorher[i])].append(i);
    QList<bool> benutzt(vorher.size(), false);
    for (const T& j : jetzt) {
        const auto it = frei.find(schluessel(j));
        // A key can be known and yet used up: with two namesakes now and one before, the second
        // finds an empty list and counts as new.
        if (it == frei.end() || it->isEmpty()) {
            neu(j);
            continue;
        }
        const qsizetype t = it->takeLast();
        benutzt[t] = true;
        paar(vorher[t], j);
    }
    // Removals are walked by index and not through the hash, whose order is unspecified; this
    // keeps them in the order of `vorher`.
    for (qsizetype i = 0; i < vorher.size(); ++i)
        if (!benutzt[i])
            weg(vorher[i]);
}

// The format of a snapshot read from a file of the new formats.
std::optional<Exportformat> formatDerQuelle(const QString& quelle) {
    if (quelle == QLatin1String("DSV7"))
        return Exportformat::Dsv7;
    if (quelle == QLatin1String("DSV8"))
        return Exportformat::Dsv8;
    if (quelle == QLatin1String("LENEX"))
        return Exportformat::Lenex;
    // An empty source, an unknown one and "DSV5" all end here; the caller deals with "DSV5" before
    // it asks.
    return std::nullopt;
}

} // namespace

QList<Aenderung> VergleicheStaende(const Meldestand& vorher, const Meldestand& jetzt) {
    QList<Aenderung> aus;
    // There is no change kind for a swimmer as such. One who appears or disappears shows only
    // through the entries, and without entries leaves no line at all.
    abgleich(
        vorher.schwimmer, jetzt.schwimmer,
        [&](const StandSchwimmer& v, const StandSchwimmer& j) { starts(wer(j), v.starts, j.starts, aus); },
        [&](const StandSchwimmer& j) { starts(wer(j), {}, j.starts, aus); },
        [&](const StandSchwimmer& v) { starts(wer(v), v.starts, {}, aus); });
    abgleich(
        vorher.staffeln, jetzt.staffeln,
        [&](const StandStaffel& v, const StandStaffel& j) { starts(wer(j), v.starts, j.starts, aus); },
        [&](const StandStaffel& j) {
            // The line for the team goes in before those for its entries, so the list reads from
            // the team down to its events.
            aus << Aenderung{Aenderung::StaffelNeu, wer(j), {}, {}, {}};
            starts(wer(j), {}, j.starts, aus);
        },
        [&](const StandStaffel& v) {
            aus << Aenderung{Aenderung::StaffelWeg, wer(v), {}, {}, {}};
            starts(wer(v), v.starts, {}, aus);
        });
    abgleich(
        vorher.kampfrichter, jetzt.kampfrichter,
        [&](const StandKampfrichter& v, const StandKampfrichter& j) {
            // The lists are compared element by element, so the order counts too: 1, 2 against 2,
            // 1 is a change.
            if (v.abschnitte != j.abschnitte)
                aus << Aenderung{Aenderung::AbschnitteGeaendert, wer(j), {}, abschnitte(v.abschnitte),
                                 abschnitte(j.abschnitte)};
        },
        [&](const StandKampfrichter& j) { aus << Aenderung{Aenderung::KampfrichterNeu, wer(j), {}, {}, {}}; },
        [&](const StandKampfrichter& v) { aus << Aenderung{Aenderung::KampfrichterWeg, wer(v), {}, {}, {}}; });
    return aus;
}

QString AenderungsText(const Aenderung& a) {
    const QString ohne = tr3("ohne", "none", "aucune");
    // Each text with several places fills them in a single arg call. That replaces all of them in
    // one pass, so a "%2" inside a name stays plain text; chained calls would fill it in.
    switch (a.art) {
    case Aenderung::MeldungNeu:
        return tr3("Meldung neu: %1, Wettkampf %2, %3", "entry added: %1, event %2, %3", "inscription ajoutée : %1, épreuve %2, %3")
            .arg(a.wer, a.wk, a.jetzt);
    case Aenderung::MeldungWeg:
        return tr3("Meldung entfernt: %1, Wettkampf %2", "entry removed: %1, event %2", "inscription retirée : %1, épreuve %2")
            .arg(a.wer, a.wk);
    case Aenderung::ZeitGeaendert:
        return tr3("Zeit geändert: %1, Wettkampf %2: %3 statt %4", "time changed: %1, event %2: %3 instead of %4",
                   "temps modifié : %1, épreuve %2 : %3 au lieu de %4")
            .arg(a.wer, a.wk, a.jetzt, a.vorher);
    case Aenderung::StaffelNeu:
        return tr3("Staffel neu: %1", "team added: %1", "relais ajouté : %1").arg(a.wer);
    case Aenderung::StaffelWeg:
        return tr3("Staffel entfernt: %1", "team removed: %1", "relais retiré : %1").arg(a.wer);
    case Aenderung::KampfrichterNeu:
        return tr3("Kampfrichter neu: %1", "official added: %1", "officiel ajouté : %1").arg(a.wer);
    case Aenderung::KampfrichterWeg:
        return tr3("Kampfrichter entfernt: %1", "official removed: %1", "officiel retiré : %1").arg(a.wer);
    case Aenderung::AbschnitteGeaendert:
        return tr3("Kampfrichter %1: Abschnitte %2 statt %3", "official %1: sections %2 instead of %3",
                   "officiel %1 : réunions %2 au lieu de %3")
            .arg(a.wer, a.jetzt.isEmpty() ? ohne : a.jetzt, a.vorher.isEmpty() ? ohne : a.vorher);
    }
    return {};
}

QStringList SeitEinreichung::zeilen() const {
    // The record holds the offset of the place of sending; the heading shows the same instant in
    // the zone of this computer. A record of 10:00 at +02:00 reads 08:00 on a machine set to UTC.
    const QString wann = letzte.zeit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    QStringList z{tr3("seit Ihrer Meldung vom %1", "since your submission of %1", "depuis votre envoi du %1").arg(wann)};
    z << hinweise;
    for (const Aenderung& a : aenderungen)
        z << AenderungsText(a);
    // Depends on the changes alone, so this line can follow notes about damage in the log.
    if (aenderungen.isEmpty())
        z << tr3("keine Änderungen", "no changes", "aucune modification");
    return z;
}

QString EinreichungsLogPfad() {
    return loeseAuf(verbinde(G().Programmverzeichnis, QString::fromLatin1(EinreichungsLogName)));
}

std::optional<SeitEinreichung> AenderungenSeitEinreichung() {
    const Einreichungen log = LeseLetzteEinreichung(EinreichungsLogPfad());
    // Without an intact record there is no date to compare with; `zoriroda-cli log` names the damage.
    if (log.eintraege.isEmpty())
        return std::nullopt;
    SeitEinreichung s;
    // These are only the damaged lines after the chosen record; the backward reader stops before
    // it meets older ones.
    s.hinweise = log.schaeden;
    s.letzte = log.eintraege.last();
    Meldestand jetzt = MeldestandAusDateien();
    // The old snapshot lacks whatever its file format could not carry. Without the same reduction
    // of today's records, such losses would be listed as changes nobody made.
    if (s.letzte.quelle == QLatin1String("DSV5")) {
        QByteArray rohId;
        {
            // The block ends the lifetime of `f` before the conversion runs; only the ID leaves
            // it.
            Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
            rohId = f->readAt<TVereinRecord>(1).ID();
        }
        jetzt = FuerFormat5(jetzt, rohId);
    } else if (const std::optional<Exportformat> f = formatDerQuelle(s.letzte.quelle)) {
        // Today's records in the form that file carried, as its writer would write them now.
        const Wettkampfdetails details = leseDetails(G().Programmverzeichnis).value_or(Wettkampfdetails());
        jetzt = MeldestandAusModell(BereiteExportVor(details, {*f}).modell, *f == Exportformat::Lenex);
    } else if (!s.letzte.hinweis.isEmpty()) {
        // Such a record has an empty snapshot, so the comparison below lists everything as added;
        // the note tells the user why.
        s.hinweise << tr3("Das damals versandte Archiv enthielt keine lesbare Meldedatei (%1); alles Erfasste gilt "
                          "als neu.",
                          "The archive sent then held no readable entry file (%1); everything recorded counts as "
                          "new.",
                          "L'archive envoyée alors ne contenait aucun fichier des inscriptions lisible (%1) ; tout "
                          "ce qui est saisi compte comme nouveau.")
                          .arg(s.letzte.hinweis);
    }
    s.aenderungen = VergleicheStaende(s.letzte.stand, jetzt);
    return s;
}

} // namespace zr
