#include "core/check/RueckpruefungFormate.h"
#include "core/check/Meldestand.h"
#include "core/check/Rueckpruefung.h"
#include "core/formats/Meldedaten.h"
#include "core/formats/Meldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/records/KariRecord.h"
#include "core/records/MeldungRecords.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <vector>

namespace zr {
namespace {

// Lenex keeps an official as last and first name: the words count, not their order.
QString kariName(const QString& name, const QString& gruppe, bool lenex) {
    QString n = name;
    if (lenex) {
        QStringList w = QString(name).replace(QLatin1Char(','), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        std::sort(w.begin(), w.end());
        n = w.join(QLatin1Char(' '));
    }
    return gruppe.isEmpty() ? n : n + QStringLiteral(" (") + gruppe + QLatin1Char(')');
}

void teile(const QString& name, StandSchwimmer& s) {
    const qsizetype k = name.indexOf(QStringLiteral(", "));
    s.familienname = k < 0 ? name : name.left(k);
    s.vorname = k < 0 ? QString() : name.mid(k + 2);
}

QList<int> sortiert(QList<int> l) {
    std::sort(l.begin(), l.end());
    return l;
}

// Event numbers as text, made once each: the starts of one club name few events many times,
// and the copies share the one string.
class Nummern {
public:
    const QString& text(int n) {
        if (n < 0 || n >= 1000)
            return m_sonst = QString::number(n);
        QString& t = m_texte[size_t(n)];
        if (t.isNull())
            t = QString::number(n);
        return t;
    }

private:
    std::vector<QString> m_texte = std::vector<QString>(1000);
    QString m_sonst;
};

Meldestand ausModell(const Exportmodell& m, bool lenex) {
    Nummern nummern;
    Meldestand s;
    s.kampfrichter.reserve(m.kampfrichter.size());
    s.schwimmer.reserve(m.personen.size());
    s.staffeln.reserve(m.staffeln.size());
    s.verein = m.verein.name;
    s.vereinId = lenex ? m.verein.code : QString::number(m.verein.kennzahl);
    for (const ExKampfrichter& k : m.kampfrichter)
        s.kampfrichter << StandKampfrichter{kariName(k.name, k.gruppe, lenex), 0,
                                            lenex ? QList<int>() : sortiert(k.abschnitte)};
    for (const ExPerson& p : m.personen) {
        StandSchwimmer w;
        teile(p.dsvName(), w);
        // Lenex carries the DSV-ID only for a German club.
        w.pass = QString::number(lenex && !m.verein.deutsch ? 0 : p.dsvId);
        w.geschlecht = QString(p.geschlecht);
        w.jahrgang = QString::number(p.jahrgang);
        w.starts.reserve(p.starts.size());
        for (const ExStart& st : p.starts)
            w.starts << StandStart{nummern.text(st.wkNr), st.zeit, {}};
        s.schwimmer << w;
    }
    for (const ExStaffel& t : m.staffeln) {
        StandStaffel w{QString::number(t.nummer), t.klasse, lenex ? QString(t.geschlecht) : QString(), {}};
        for (const ExStart& st : t.starts)
            w.starts << StandStart{nummern.text(st.wkNr), st.zeit, {}};
        s.staffeln << w;
    }
    return s;
}

Meldestand ausDatei(const GeleseneMeldeliste& g, bool lenex) {
    Nummern nummern;
    Meldestand s;
    s.kampfrichter.reserve(g.kampfrichter.size());
    s.schwimmer.reserve(g.personen.size());
    s.staffeln.reserve(g.staffeln.size());
    s.verein = g.verein.name;
    s.vereinId = g.verein.kennzahl;
    for (const GelesenerKampfrichter& k : g.kampfrichter)
        s.kampfrichter << StandKampfrichter{kariName(k.name, k.gruppe, lenex), 0, sortiert(k.abschnitte)};
    for (const GelesenePerson& p : g.personen) {
        StandSchwimmer w;
        teile(p.name, w);
        w.pass = QString::number(p.dsvId);
        w.geschlecht = QString(p.geschlecht);
        w.jahrgang = QString::number(p.jahrgang);
        w.starts.reserve(p.starts.size());
        for (const GelesenerStart& st : p.starts)
            w.starts << StandStart{nummern.text(st.wkNr), st.zeit, {}};
        s.schwimmer << w;
    }
    for (const GeleseneStaffel& t : g.staffeln) {
        StandStaffel w{QString::number(t.nummer), t.name, lenex ? QString(t.geschlecht) : QString(), {}};
        for (const GelesenerStart& st : t.starts)
            w.starts << StandStart{nummern.text(st.wkNr), st.zeit, {}};
        s.staffeln << w;
    }
    return s;
}

// The model's starts of one record against the record's slots; `wer` names the swimmer or
// team, asked only when there is something to say.
template <class R, class Wer>
void vergleicheStarts(const R& satz, const QList<ExStart>& starts, bool mitStunden, const Wer& wer,
                      QStringList& aus) {
    bool benutzt[AnzahlMeldungen] = {};
    for (const ExStart& s : starts) {
        bool gefunden = false;
        for (int i = 0; i < AnzahlMeldungen && !gefunden; ++i) {
            if (benutzt[i] || satz.WkIndex(i) != s.wkIndex)
                continue;
            const qint64 h = HundertstelAusSpeicherform(satz.Meldezeit(i), mitStunden);
            if (std::max<qint64>(h, 0) == s.zeit)
                gefunden = benutzt[i] = true;
        }
        if (!gefunden)
            aus << tr3("%1: der Start in Wettkampf %2 (%3) steht nicht so in den Meldungen",
                       "%1: the start in event %2 (%3) is not so in the records",
                       "%1 : le départ dans l'épreuve %2 (%3) n'est pas ainsi dans les données")
                       .arg(wer(), QString::number(s.wkNr), ZeitText(s.zeit));
    }
}

} // namespace

Meldestand MeldestandAusMeldeliste(const GeleseneMeldeliste& g) {
    return ausDatei(g, g.format == QLatin1String("LENEX"));
}
Meldestand MeldestandAusModell(const Exportmodell& m, bool lenex) { return ausModell(m, lenex); }

QStringList VergleicheModellMitDaten(const Exportmodell& m) { return VergleicheModellMitDaten(m, LeseMeldedaten()); }

QStringList VergleicheModellMitDaten(const Exportmodell& m, const Meldedaten& daten) {
    QStringList aus;
    const bool mitStunden = daten.veranstaltung.ZeitenMitStunden();
    // A record the model names but the records lack counts as one without entries.
    for (const ExPerson& p : m.personen) {
        const TEinzelmeldungRecord* r = daten.einzelSatz(p.satz);
        vergleicheStarts(r ? *r : TEinzelmeldungRecord(), p.starts, mitStunden,
                         [&] { return tr3("Schwimmer %1", "Swimmer %1", "Nageur %1").arg(p.dsvName()); }, aus);
    }
    for (const ExStaffel& t : m.staffeln) {
        const TStaffelmeldungRecord* r = daten.staffelSatz(t.satz);
        vergleicheStarts(r ? *r : TStaffelmeldungRecord(), t.starts, mitStunden,
                         [&] {
                             return tr3("Staffel %1 \"%2\"", "Relay team %1 \"%2\"", "Relais %1 \"%2\"")
                                 .arg(QString::number(t.nummer), t.klasse);
                         },
                         aus);
    }
    for (const ExKampfrichter& k : m.kampfrichter) {
        const TKampfrichterRecord* r = daten.kampfrichterSatz(k.satz);
        QList<int> erfasst;
        for (int a = 1; r && a <= 255; ++a)
            if (r->Einsatz(a))
                erfasst << a;
        if (sortiert(k.abschnitte) != erfasst)
            aus << tr3("Kampfrichter \"%1\": die Abschnitte stimmen nicht mit den Meldungen überein",
                       "Official \"%1\": the sections do not agree with the records",
                       "Officiel \"%1\" : les réunions ne correspondent pas aux données")
                       .arg(k.name);
    }
    return aus;
}

MeldelistenPruefung::MeldelistenPruefung(const Exportmodell& m, const Meldedaten& daten)
    : m_modell(m), m_abweichungen(VergleicheModellMitDaten(m, daten)) {}

void MeldelistenPruefung::pruefe(const QString& pfad) {
    pruefe(pfad, [&] { return LeseMeldeliste(pfad); });
}

void MeldelistenPruefung::pruefe(QByteArray inhalt, const QString& pfad) {
    pruefe(pfad, [&] {
        GeleseneMeldeliste g = QFileInfo(pfad).suffix().compare(QStringLiteral("lef"), Qt::CaseInsensitive) == 0
                                   ? LeseLenexMeldeliste(inhalt, pfad)
                                   : LeseDsvMeldeliste(inhalt, pfad);
        inhalt = QByteArray();
        return g;
    });
}

void MeldelistenPruefung::pruefe(const QString& pfad, const std::function<GeleseneMeldeliste()>& lies) {
    // The model's form is made for each file once the file's form is made and what the reader
    // gave is gone: the reader's result and both forms are never all held at once.
    GeleseneMeldeliste g;
    try {
        g = lies();
    } catch (const IoFehler& e) {
        throw IoFehler(RueckpruefungsFehler(pfad, {e.text()}));
    }
    const bool lenex = g.format == QLatin1String("LENEX");
    const Meldestand gelesen = MeldestandAusMeldeliste(g);
    g = GeleseneMeldeliste(); // no longer needed while comparing
    const Meldestand soll = MeldestandAusModell(m_modell, lenex);
    QStringList u = VergleicheMeldestand(soll, gelesen);
    u << m_abweichungen;
    if (!u.isEmpty())
        throw IoFehler(RueckpruefungsFehler(pfad, u));
}

void PruefeMeldeliste(const QString& pfad, const Exportmodell& m) {
    MeldelistenPruefung(m, LeseMeldedaten()).pruefe(pfad);
}

void PruefeMeldeliste(const QByteArray& inhalt, const QString& pfad, const Exportmodell& m) {
    MeldelistenPruefung(m, LeseMeldedaten()).pruefe(inhalt, pfad);
}

} // namespace zr
