/*
 * Checks a written entry file against the club's records and raises IoFehler with the list of
 * differences when the two disagree. For format 5 the records are wrapped in sources that make one
 * entity at a time, already brought to what that format can carry, and are indexed by the hash of
 * a key. The reader then hands over the file's entities one by one; each is matched and compared
 * at once, and only the resulting lines are kept. unterschiede() has to come after the last
 * entity, since it reports every record still unmatched as missing. The sources are called until
 * then, so the data behind them must outlive the comparison.
 */
#include "core/check/Rueckpruefung.h"
#include "core/check/Meldedatei5Leser.h"
#include "core/formats/Meldedaten.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace zr {
namespace {

QString q(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// All values go into arg() in one call, so a name that itself contains "%2" is not taken for a
// placeholder.
QString wer(const StandSchwimmer& s) {
    return tr3("Schwimmer %1 (%2, %3)", "Swimmer %1 (%2, %3)", "Nageur %1 (%2, %3)")
        .arg(q(s.name()), s.jahrgang, s.geschlecht);
}
QString wer(const StandStaffel& s) {
    return tr3("Staffel %1 %2", "Relay team %1 %2", "Relais %1 %2").arg(s.nummer, q(s.klasse));
}
QString wer(const StandKampfrichter& k) {
    return tr3("Kampfrichter %1", "Official %1", "Officiel %1").arg(q(k.name));
}

// The key that matches an entity of the records with one of the file; the whole name, as the
// file cannot tell where a surname holding ", " ends.
QString schluessel(const StandSchwimmer& s) {
    // Put together in one string: a big club has thousands of swimmers on either side.
    QString k;
    // The 4 stands for the separators: two characters of ", " and two null characters. "Meier",
    // "Anna", "2001", "W" need 5 + 4 + 4 + 1 + 4 = 18.
    k.reserve(s.familienname.size() + s.vorname.size() + s.jahrgang.size() + s.geschlecht.size() + 4);
    // The null characters keep neighbouring fields apart. The ", " does not, and need not: surname
    // "A" with first name "B, C" gives the same key as surname "A, B" with first name "C".
    k.append(s.familienname).append(u", ").append(s.vorname).append(QChar(0)).append(s.jahrgang).append(QChar(0));
    return k.append(s.geschlecht);
}
// Without the null character, number "1" with class "2x" and number "12" with class "x" would
// share a key.
QString schluessel(const StandStaffel& s) { return s.nummer + QChar(0) + s.klasse; }
// The name alone is the key, so a different group shows up as a difference of a matched pair and
// not as one official missing and another too many.
QString schluessel(const StandKampfrichter& k) { return k.name; }

QString fehltInDatei(const QString& was) {
    return tr3("%1 fehlt in der Datei", "%1 is missing from the file", "%1 manque dans le fichier").arg(was);
}
QString nichtErfasst(const QString& was) {
    return tr3("%1 steht in der Datei, ist aber nicht erfasst", "%1 is in the file but not in the records",
               "%1 est dans le fichier mais pas dans les données")
        .arg(was);
}

// The raw text decides only when neither side has a time in hundredths. A time of 6512 against -1
// is a difference even if the raw texts agree.
bool zeitGleich(const StandStart& a, const StandStart& b) {
    if (a.hundertstel >= 0 || b.hundertstel >= 0)
        return a.hundertstel == b.hundertstel;
    return a.roh == b.roh;
}

// `e` names the swimmer or team, only when there is something to say.
template <class E>
void vergleicheStarts(const E& e, const QList<StandStart>& soll, const QList<StandStart>& ist, QStringList& aus) {
    // The usual case ends here. Lists that hold the same events in another order go on to the
    // pairing below, which is by event number and not by place.
    if (soll == ist)
        return;
    // Marks the file's starts already paired, so that each serves once: an event recorded twice
    // but written once leaves the second start reported as missing.
    QList<bool> benutzt(ist.size(), false);
    for (const StandStart& s : soll) {
        qsizetype treffer = -1;
        for (qsizetype i = 0; i < ist.size() && treffer < 0; ++i)
            if (!benutzt[i] && ist[i].wkNr == s.wkNr)
                treffer = i;
        if (treffer < 0) {
            aus << tr3("%1: der Start in Wettkampf %2 fehlt in der Datei", "%1: the start in event %2 is missing from the file",
                       "%1 : le départ dans l'épreuve %2 manque dans le fichier")
                       .arg(wer(e), s.wkNr);
            continue;
        }
        benutzt[treffer] = true;
        // A start found under its event with another time gives this one line, not a missing start
        // and a surplus one.
        if (!zeitGleich(s, ist[treffer]))
            aus << tr3("%1, Wettkampf %2: Meldezeit %3 in der Datei statt %4",
                       "%1, event %2: entry time %3 in the file instead of %4",
                       "%1, épreuve %2 : temps d'engagement %3 dans le fichier au lieu de %4")
                       .arg(wer(e), s.wkNr, ist[treffer].zeit(), s.zeit());
    }
    // What no recorded start has claimed is in the file only.
    for (qsizetype i = 0; i < ist.size(); ++i)
        if (!benutzt[i])
            aus << tr3("%1: der Start in Wettkampf %2 steht in der Datei, ist aber nicht erfasst",
                       "%1: the start in event %2 is in the file but not in the records",
                       "%1 : le départ dans l'épreuve %2 est dans le fichier mais pas dans les données")
                       .arg(wer(e), ist[i].wkNr);
}

// Pairs the file's entities, as they come, with the records': the k-th of a key in the file
// with the k-th of that key in the records. The records' entity `soll(j)` is made when asked
// for, so that neither side is held whole; the index holds a hash per entity. What differs is
// said in the records' order, then what the file has beyond them.
template <class T>
class Abgleich {
public:
    using Paar = void (*)(const T& soll, const T& ist, QStringList& aus);

    Abgleich(Meldestandvergleich::Quelle<T> q, Paar paar)
        : m_soll(std::move(q.soll)), m_paar(paar), m_benutzt(size_t(q.anzahl), false) {
        // q.soll has been moved from by now, so the fallback has to be m_soll. kopf is needed only
        // while the index is built and goes away with the parameter q.
        const std::function<T(qsizetype)>& kopf = q.kopf ? q.kopf : m_soll;
        m_index.reserve(size_t(q.anzahl));
        for (qsizetype j = 0; j < q.anzahl; ++j)
            m_index.emplace_back(qHash(schluessel(kopf(j))), j);
        // Pairs sort by hash and then by entity number, so entities with the same key stay in the
        // records' order. The pairing of the k-th with the k-th rests on this.
        std::sort(m_index.begin(), m_index.end());
    }

    // Finds the first free record with the same key, compares the two and uses that record up.
    void ist(const T& e) {
        const QString k = schluessel(e);
        const size_t h = qHash(k);
        // Entity numbers start at 0, so the pair (h, -1) sorts before every entry with hash h and
        // the search lands on the first of them.
        for (auto it = std::lower_bound(m_index.begin(), m_index.end(), std::pair<size_t, qsizetype>(h, -1));
             it != m_index.end() && it->first == h; ++it) {
            // Tested before m_soll is called, as that makes the whole entity.
            if (m_benutzt[size_t(it->second)])
                continue;
            const T s = m_soll(it->second);
            // Different keys can share a hash, so the key itself decides. This also means that
            // kopf and soll must give the same key for the same number; otherwise the entity is
            // never matched.
            if (schluessel(s) != k)
                continue;
            m_benutzt[size_t(it->second)] = true;
            QStringList z;
            m_paar(s, e, z);
            // Kept under the entity number because the file's order may differ from the records'
            // order, in which ergebnis() gives the lines.
            if (!z.isEmpty())
                m_zeilen.insert(it->second, z);
            return;
        }
        // Reached when no record has the key or all that have it are used up: with two records of
        // one key, the third such entity in the file ends here.
        m_zuviel << nichtErfasst(wer(e));
    }

    // Changes nothing, but is meaningful only after the last call of ist(): until then an
    // unmatched record may still turn up in the file.
    void ergebnis(QStringList& aus) const {
        for (qsizetype j = 0; j < qsizetype(m_benutzt.size()); ++j) {
            // Only the hash was kept, so the entity is made once more to name it.
            if (!m_benutzt[size_t(j)])
                aus << fehltInDatei(wer(m_soll(j)));
            else if (const auto it = m_zeilen.constFind(j); it != m_zeilen.constEnd())
                aus << *it;
        }
        aus << m_zuviel;
    }

private:
    // Called during matching and again for the result; whatever it refers to must live as long as
    // this object.
    std::function<T(qsizetype)> m_soll;
    Paar m_paar;
    std::vector<std::pair<size_t, qsizetype>> m_index; // hash of the key, entity; ascending
    // Indexed by entity number, not by position in the sorted m_index.
    std::vector<bool> m_benutzt;
    QHash<qsizetype, QStringList> m_zeilen; // what a matched pair differs in, by entity
    QStringList m_zuviel;                    // the file's entities the records lack
};

QString liste(const QList<int>& l) {
    QStringList s;
    for (int i : l)
        s << QString::number(i);
    return s.join(QStringLiteral(", "));
}

void paar(const StandKampfrichter& s, const StandKampfrichter& i, QStringList& aus) {
    if (s.gruppe != i.gruppe)
        aus << tr3("%1: Gruppe %2 in der Datei statt %3", "%1: group %2 in the file instead of %3",
                   "%1 : groupe %2 dans le fichier au lieu de %3")
                   .arg(wer(s), QString::number(i.gruppe), QString::number(s.gruppe));
    // Sections are compared by membership, so order and repeats do not count: 1, 1, 2 against 2, 1
    // gives no line.
    QList<int> fehlt, zuviel;
    for (int a : s.abschnitte)
        if (!i.abschnitte.contains(a))
            fehlt << a;
    for (int a : i.abschnitte)
        if (!s.abschnitte.contains(a))
            zuviel << a;
    if (!fehlt.isEmpty())
        aus << tr3("%1: Abschnitt %2 fehlt in der Datei", "%1: section %2 is missing from the file",
                   "%1 : la réunion %2 manque dans le fichier")
                   .arg(wer(s), liste(fehlt));
    if (!zuviel.isEmpty())
        aus << tr3("%1: Abschnitt %2 steht in der Datei, ist aber nicht erfasst",
                   "%1: section %2 is in the file but not in the records",
                   "%1 : la réunion %2 est dans le fichier mais pas dans les données")
                   .arg(wer(s), liste(zuviel));
}

// The registration number is not part of the key, so a wrong one is reported as such. A wrong
// name, year or gender breaks the match and appears as one swimmer missing and one not recorded.
void paar(const StandSchwimmer& s, const StandSchwimmer& i, QStringList& aus) {
    if (s.pass != i.pass)
        aus << tr3("%1: Passnummer %2 in der Datei statt %3", "%1: registration number %2 in the file instead of %3",
                   "%1 : numéro de licence %2 dans le fichier au lieu de %3")
                   .arg(wer(s), q(i.pass), q(s.pass));
    vergleicheStarts(s, s.starts, i.starts, aus);
}

void paar(const StandStaffel& s, const StandStaffel& i, QStringList& aus) { vergleicheStarts(s, s.starts, i.starts, aus); }

} // namespace

struct Meldestandvergleich::Abgleiche {
    Abgleich<StandKampfrichter> kampfrichter;
    Abgleich<StandSchwimmer> schwimmer;
    Abgleich<StandStaffel> staffeln;
};

// Each Abgleich selects its overload of paar through its own function pointer type. The three
// indexes are built here, before any entity of the file arrives.
Meldestandvergleich::Meldestandvergleich(Quelle<StandKampfrichter> kampfrichter, Quelle<StandSchwimmer> schwimmer,
                                         Quelle<StandStaffel> staffeln)
    : m_abgleiche(new Abgleiche{{std::move(kampfrichter), paar}, {std::move(schwimmer), paar}, {std::move(staffeln), paar}}) {}

// Defined here because unique_ptr needs the complete type Abgleiche to delete it, and the header
// only declares it.
Meldestandvergleich::~Meldestandvergleich() = default;

void Meldestandvergleich::kampfrichter(StandKampfrichter&& k) { m_abgleiche->kampfrichter.ist(k); }
void Meldestandvergleich::schwimmer(StandSchwimmer&& s) { m_abgleiche->schwimmer.ist(s); }
void Meldestandvergleich::staffel(StandStaffel&& s) { m_abgleiche->staffeln.ist(s); }

// The lines come in a fixed order: club name, club ID, officials, swimmers, teams.
QStringList Meldestandvergleich::unterschiede(const QString& sollVerein, const QString& sollId, const QString& istVerein,
                                              const QString& istId) const {
    QStringList aus;
    if (sollVerein != istVerein)
        aus << tr3("Vereinsname %1 in der Datei statt %2", "club name %1 in the file instead of %2",
                   "nom du club %1 dans le fichier au lieu de %2")
                   .arg(q(istVerein), q(sollVerein));
    if (sollId != istId)
        aus << tr3("Vereinskennzahl %1 in der Datei statt %2", "club ID %1 in the file instead of %2",
                   "numéro du club %1 dans le fichier au lieu de %2")
                   .arg(q(istId), q(sollId));
    m_abgleiche->kampfrichter.ergebnis(aus);
    m_abgleiche->schwimmer.ergebnis(aus);
    m_abgleiche->staffeln.ergebnis(aus);
    return aus;
}

namespace {

// The source refers to the list and does not copy it, so the list must outlive the comparison. It
// sets no kopf, so the index is built from the entities themselves.
template <class T>
Meldestandvergleich::Quelle<T> aus(const QList<T>& l) {
    return {l.size(), [&l](qsizetype i) { return l[i]; }};
}

} // namespace

QStringList VergleicheMeldestand(const Meldestand& soll, const Meldestand& ist) {
    Meldestandvergleich v(aus(soll.kampfrichter), aus(soll.schwimmer), aus(soll.staffeln));
    // The receiving methods take rvalues and `ist` is const, hence the copy for each call.
    for (const StandKampfrichter& k : ist.kampfrichter)
        v.kampfrichter(StandKampfrichter(k));
    for (const StandSchwimmer& s : ist.schwimmer)
        v.schwimmer(StandSchwimmer(s));
    for (const StandStaffel& s : ist.staffeln)
        v.staffel(StandStaffel(s));
    return v.unterschiede(soll.verein, soll.vereinId, ist.verein, ist.vereinId);
}

void FuerFormat5(StandSchwimmer& s, const QByteArray& rohId) {
    // Cut first and trimmed afterwards, so leading blanks count towards the 25 characters.
    QString p = s.pass.left(25).trimmed();
    if (rohId == "9999")
        p = QStringLiteral("999999");
    else if (rohId == "0000")
        p = QStringLiteral("000000");
    // The club rule has gone before: with ID "9999" the number "12345" becomes "999999". For other
    // clubs only an empty number is replaced.
    s.pass = p.isEmpty() ? QStringLiteral("000000") : p;
}

void FuerFormat5(StandStaffel& s) {
    const QChar c = s.nummer.isEmpty() ? QChar() : s.nummer.at(0);
    // Only the first character counts: "12" becomes "1", and so do "", "0" and "A". Teams of one
    // class may thus end up with equal keys and are then paired in their order.
    s.nummer = c >= QLatin1Char('1') && c <= QLatin1Char('9') ? QString(c) : QStringLiteral("1");
    s.geschlecht.clear();
}

// Works on its own copy. Officials, club name and club ID stay as they are.
Meldestand FuerFormat5(Meldestand m, const QByteArray& rohId) {
    for (StandSchwimmer& s : m.schwimmer)
        FuerFormat5(s, rohId);
    for (StandStaffel& s : m.staffeln)
        FuerFormat5(s);
    return m;
}

QString RueckpruefungsFehler(const QString& pfad, const QStringList& unterschiede, int zeigen) {
    QString t = tr3("Programmfehler: die geschriebene Meldedatei \"%1\" stimmt nicht mit den erfassten Meldungen "
                    "überein. Es wurde nichts gepackt und nichts versandt; die Datei bleibt zur Prüfung liegen. "
                    "Bitte melden Sie diesen Fehler.",
                    "Program fault: the entry file written, \"%1\", does not agree with the entries recorded. Nothing "
                    "has been packed or sent; the file stays for inspection. Please report this fault.",
                    "Erreur du programme : le fichier des inscriptions écrit, \"%1\", ne correspond pas aux "
                    "inscriptions saisies. Rien n'a été compressé ni envoyé ; le fichier reste pour examen. Veuillez "
                    "signaler cette erreur.",
                    "Program fault: the entry file written, \"%1\", does not agree with the entries recorded. Nothing "
                    "has been packed or sent; the file stays for inspection. Please report this fault.")
                    .arg(QDir::toNativeSeparators(pfad));
    // Appended after arg() has run, so a percent sign in a difference stays as it is. With 15
    // differences and a limit of 12, twelve lines follow and then a note of 3 more.
    for (qsizetype i = 0; i < unterschiede.size() && i < zeigen; ++i)
        t += QStringLiteral("\n- ") + unterschiede.at(i);
    if (unterschiede.size() > zeigen)
        t += QStringLiteral("\n") + tr3("(und %1 weitere Unterschiede)", "(and %1 more differences)",
                                        "(et %1 autres différences)", "(and %1 more differences)")
                                        .arg(unterschiede.size() - zeigen);
    return t;
}

namespace {

// `lies` hides whether the file or bytes in memory are read; it must pass the entities to the
// receiver it is given and return the rest.
void pruefeMeldedatei5(const QString& pfad, const std::function<Meldedatei5(StandEmpfaenger&)>& lies,
                       const Meldedaten& daten) {
    // The records in the form Format 5 gives them, made one at a time: the file's entities are
    // compared as they are read, and neither side's whole form is held.
    const MeldestandQuelle quelle(daten);
    const QByteArray rohId = daten.verein.ID();
    const auto schwimmer = [&](qsizetype i, bool ganz) {
        StandSchwimmer s = quelle.schwimmer(i, ganz);
        // The rule changes only the registration number, which is not in the key, so it can be
        // left out when just the key is wanted.
        if (ganz)
            FuerFormat5(s, rohId);
        return s;
    };
    const auto staffel = [&](qsizetype i, bool mitStarts) {
        StandStaffel s = quelle.staffel(i, mitStarts);
        // Needed even without starts: the number is part of the key, and an unshortened "12" in
        // the index would never match the file's "1".
        FuerFormat5(s);
        return s;
    };
    Meldestandvergleich vergleich({quelle.kampfrichter(), [&](qsizetype i) { return quelle.kampfrichter(i); }},
                                  {quelle.schwimmer(), [&](qsizetype i) { return schwimmer(i, true); },
                                   [&](qsizetype i) { return schwimmer(i, false); }},
                                  {quelle.staffeln(), [&](qsizetype i) { return staffel(i, true); },
                                   [&](qsizetype i) { return staffel(i, false); }});
    QStringList meldbar;
    QList<int> abschnitte; // a line each time the section number changes along the table
    for (qsizetype i = 1; i < daten.wettkaempfe.size(); ++i) {
        const TWkTitelRecord& w = daten.wettkaempfe[i];
        if (!w.NichtMeldbar())
            meldbar << ausCp1252(w.WkNr()).trimmed();
        // Starting from 0 means that leading events of section 0 add nothing: 0, 1, 1, 2 gives 1,
        // 2, and a later return to 1 would add it again.
        if (w.Abschnitt() != (abschnitte.isEmpty() ? 0 : abschnitte.last()))
            abschnitte << w.Abschnitt();
    }
    Meldedatei5 datei;
    try {
        // When this returns, the file's entities have been compared; `datei` supplies the club,
        // event and section details still to be checked.
        datei = lies(vergleich);
    } catch (const IoFehler& e) {
        // A refusal by the reader takes the place of the differences, so callers get the same kind
        // of message in both cases.
        throw IoFehler(RueckpruefungsFehler(pfad, {e.text()}));
    }
    QStringList u = vergleich.unterschiede(quelle.verein(), quelle.vereinId(), datei.stand.verein, datei.stand.vereinId);
    // The order counts here as well as the content. The line is put in front, so the limit on
    // lines shown does not cut it off behind many differences of swimmers.
    if (datei.wettkaempfe != meldbar)
        u.prepend(tr3("die Zeilen WETTKAMPF nennen die Wettkämpfe %1 statt %2",
                      "the WETTKAMPF lines name the events %1 instead of %2",
                      "les lignes WETTKAMPF nomment les épreuves %1 au lieu de %2")
                      .arg(datei.wettkaempfe.join(QStringLiteral(", ")), meldbar.join(QStringLiteral(", "))));
    // Checked last and also put in front, so a section difference heads the list.
    if (datei.abschnitte != abschnitte) {
        const auto liste = [](const QList<int>& l) {
            QStringList t;
            for (int a : l)
                t << QString::number(a);
            return t.join(QStringLiteral(", "));
        };
        u.prepend(tr3("die Zeilen ABSCHNITT nennen die Abschnitte %1 statt %2",
                      "the ABSCHNITT lines name the sections %1 instead of %2",
                      "les lignes ABSCHNITT nomment les réunions %1 au lieu de %2")
                      .arg(liste(datei.abschnitte), liste(abschnitte)));
    }
    if (!u.isEmpty())
        throw IoFehler(RueckpruefungsFehler(pfad, u));
}

} // namespace

// The header buffer is set from the records read, as the display form of the times follows it.
void PruefeMeldedatei5(const QString& pfad) {
    const Meldedaten daten = LeseMeldedaten(false);
    G().VeranstSatz = daten.veranstaltung;
    pruefeMeldedatei5(pfad, [&](StandEmpfaenger& e) { return LeseMeldedatei5(pfad, e); }, daten);
}

// The content comes from `inhalt`; the path goes to the reader and into the error message.
void PruefeMeldedatei5(const QByteArray& inhalt, const QString& pfad) {
    const Meldedaten daten = LeseMeldedaten(false);
    G().VeranstSatz = daten.veranstaltung;
    pruefeMeldedatei5(pfad, [&](StandEmpfaenger& e) { return LeseMeldedatei5(inhalt, pfad, e); }, daten);
}

// Leaves G().VeranstSatz untouched, unlike the two overloads above, so it must already match
// `daten`.
void PruefeMeldedatei5(const QByteArray& inhalt, const QString& pfad, const Meldedaten& daten) {
    pruefeMeldedatei5(pfad, [&](StandEmpfaenger& e) { return LeseMeldedatei5(inhalt, pfad, e); }, daten);
}

} // namespace zr
