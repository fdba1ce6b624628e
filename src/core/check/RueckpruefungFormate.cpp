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

// One entity of the model or of a file in the form both are compared in.
class Form {
public:
    // Lenex carries the DSV-ID only for a German club (`deutsch`, only for the model).
    Form(bool lenex, bool deutsch) : m_lenex(lenex), m_deutsch(deutsch) {}

    StandKampfrichter operator()(const ExKampfrichter& k) const {
        return {kariName(k.name, k.gruppe, m_lenex), 0, m_lenex ? QList<int>() : sortiert(k.abschnitte)};
    }
    StandKampfrichter operator()(const GelesenerKampfrichter& k) const {
        return {kariName(k.name, k.gruppe, m_lenex), 0, sortiert(k.abschnitte)};
    }
    StandSchwimmer operator()(const ExPerson& p) {
        return schwimmer(p.dsvName(), m_lenex && !m_deutsch ? 0 : p.dsvId, p.geschlecht, p.jahrgang, p.starts);
    }
    StandSchwimmer operator()(const GelesenePerson& p) {
        return schwimmer(p.name, p.dsvId, p.geschlecht, p.jahrgang, p.starts);
    }
    StandStaffel operator()(const ExStaffel& t) { return staffel(t.nummer, t.klasse, t.geschlecht, t.starts); }
    StandStaffel operator()(const GeleseneStaffel& t) { return staffel(t.nummer, t.name, t.geschlecht, t.starts); }

private:
    template <class S>
    StandSchwimmer schwimmer(const QString& name, qint64 dsvId, QChar geschlecht, int jahrgang, const QList<S>& l) {
        StandSchwimmer w;
        teile(name, w);
        w.pass = QString::number(dsvId);
        w.geschlecht = QString(geschlecht);
        w.jahrgang = QString::number(jahrgang);
        w.starts = starts(l);
        return w;
    }
    template <class S>
    StandStaffel staffel(int nummer, const QString& klasse, QChar geschlecht, const QList<S>& l) {
        return {QString::number(nummer), klasse, m_lenex ? QString(geschlecht) : QString(), starts(l)};
    }
    template <class S>
    QList<StandStart> starts(const QList<S>& l) {
        QList<StandStart> aus;
        aus.reserve(l.size());
        for (const S& st : l)
            aus << StandStart{m_nummern.text(st.wkNr), st.zeit, {}};
        return aus;
    }

    bool m_lenex;
    bool m_deutsch;
    Nummern m_nummern;
};

// The entities of the model or of a file, each in the form, to `e`.
template <class L>
void gib(const L& l, Form& form, StandEmpfaenger& e) {
    for (const auto& k : l.kampfrichter)
        e.kampfrichter(form(k));
    for (const auto& p : l.personen)
        e.schwimmer(form(p));
    for (const auto& t : l.staffeln)
        e.staffel(form(t));
}

template <class L>
Meldestand alsMeldestand(const L& l, Form form, const QString& verein, const QString& vereinId) {
    Meldestand s;
    s.verein = verein;
    s.vereinId = vereinId;
    s.kampfrichter.reserve(l.kampfrichter.size());
    s.schwimmer.reserve(l.personen.size());
    s.staffeln.reserve(l.staffeln.size());
    StandSammler sammler(s);
    gib(l, form, sammler);
    return s;
}

// Gives the comparison each swimmer and team of a file, in the form, as the reader finds it.
class Weitergabe final : public Meldungsempfaenger {
public:
    Weitergabe(Form& form, StandEmpfaenger& e) : m_form(form), m_e(e) {}
    void person(GelesenePerson&& p) override { m_e.schwimmer(m_form(p)); }
    void staffel(GeleseneStaffel&& t) override { m_e.staffel(m_form(t)); }

private:
    Form& m_form;
    StandEmpfaenger& m_e;
};

// A file of that name is read as Lenex, any other as DSV, as LeseMeldeliste() reads it.
bool lenexDatei(const QString& pfad) {
    return QFileInfo(pfad).suffix().compare(QStringLiteral("lef"), Qt::CaseInsensitive) == 0;
}

QString vereinId(const Exportmodell& m, bool lenex) { return lenex ? m.verein.code : QString::number(m.verein.kennzahl); }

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
    return alsMeldestand(g, Form(g.format == QLatin1String("LENEX"), true), g.verein.name, g.verein.kennzahl);
}
Meldestand MeldestandAusModell(const Exportmodell& m, bool lenex) {
    return alsMeldestand(m, Form(lenex, m.verein.deutsch), m.verein.name, vereinId(m, lenex));
}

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
    pruefe(pfad, [&](Meldungsempfaenger& e) { return LeseMeldeliste(pfad, e); });
}

void MeldelistenPruefung::pruefe(QByteArray inhalt, const QString& pfad) {
    pruefe(pfad, [&](Meldungsempfaenger& e) {
        GeleseneMeldeliste g = lenexDatei(pfad) ? LeseLenexMeldeliste(inhalt, pfad, e) : LeseDsvMeldeliste(inhalt, pfad, e);
        inhalt = QByteArray();
        return g;
    });
}

void MeldelistenPruefung::pruefe(const QString& pfad,
                                 const std::function<GeleseneMeldeliste(Meldungsempfaenger&)>& lies) {
    // The file's swimmers and teams are compared as the reader finds them, with the model's
    // entities made one at a time: neither side's whole form is held, nor the reader's.
    const bool lenex = lenexDatei(pfad);
    const Exportmodell& m = m_modell;
    Form modell(lenex, m.verein.deutsch), datei(lenex, true);
    Meldestandvergleich v({m.kampfrichter.size(), [&](qsizetype i) { return modell(m.kampfrichter[i]); }},
                          {m.personen.size(), [&](qsizetype i) { return modell(m.personen[i]); }},
                          {m.staffeln.size(), [&](qsizetype i) { return modell(m.staffeln[i]); }});
    GeleseneMeldeliste g; // what the file says beside its swimmers and teams
    try {
        Weitergabe weitergabe(datei, v);
        g = lies(weitergabe);
    } catch (const IoFehler& e) {
        throw IoFehler(RueckpruefungsFehler(pfad, {e.text()}));
    }
    gib(g, datei, v);
    QStringList u = v.unterschiede(m.verein.name, vereinId(m, lenex), g.verein.name, g.verein.kennzahl);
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
