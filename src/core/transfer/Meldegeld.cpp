/*
 * Adds up what a club's entries cost and supplies the texts that go with the sum. The calculation
 * loads the fee table into memory, takes record 0 as the base amount, then runs through the
 * individual and the relay entries with one shared template that counts filled slots and sums
 * their fees. Results are gathered in a copy of the run data and handed back only when both passes
 * have succeeded. The text functions are separate: they pick their wording by a language letter,
 * and the summary lines read the figures the calculation has stored, so it has to run first.
 */
#include "core/transfer/Meldegeld.h"
#include "core/main/AlleSaetze.h"
#include "core/records/MeldegeldRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/main/Datenpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"

#include <QDir>

#include <vector>

namespace zr {
namespace {

// The whole fee table in memory; a slot beyond it is read from the file so that the
// error names the file and the record as every other read does.
class Gebuehren {
public:
    // Reads sequentially from record 0, so the index in m_werte equals the record number, which is
    // also the event index used by the entries.
    explicit Gebuehren(RecordFile& f) : m_f(f) {
        const qint64 n = f.size();
        m_werte.reserve(size_t(n));
        f.seek(0);
        for (qint64 i = 0; i < n; ++i) {
            TMeldegeldRecord s;
            f.read(s);
            m_werte.push_back(s.Betrag());
        }
    }
    qint64 anzahl() const { return qint64(m_werte.size()); }
    // With 41 records the indexes 0 to 40 come from memory; index 41 goes to the file, where the
    // read fails. An empty table therefore already raises at index 0.
    double operator[](qint64 i) {
        if (i >= 0 && i < anzahl())
            return m_werte[size_t(i)];
        return m_f.readAt<TMeldegeldRecord>(i).Betrag(); // raises
    }

private:
    // Only a reference: the opened file must outlive this object, because an index outside the
    // table still reads from it.
    RecordFile& m_f;
    std::vector<double> m_werte;
};

// The two overloads let the template below name an entry in its error text: a swimmer by surname
// and first name, a relay by team number, age class and sex.
QString name(const TEinzelmeldungRecord& r) { return MeldungsName(r.Familienname(), r.Vorname()); }
QString name(const TStaffelmeldungRecord& r) { return MannschaftsName(r.StaffelNr(), r.Altersklasse(), r.Geschlecht()); }

// A slot beyond the fee table is the entry's fault, not the fee table's: the entry is named.
template <class R>
void zaehle(RecordFile& datei, Gebuehren& geld, qint32& starts, double& summe) {
    Geoeffnet f(datei, R::Groesse);
    // An exception from the lambda ends the pass with starts and summe partly advanced, so the
    // caller must pass in variables it can discard.
    alleSaetze<R>(*f, [&](qint64 r, const R& satz) {
        for (int i = 0; i < AnzahlMeldungen; ++i) {
            const qint16 wk = satz.WkIndex(i);
            // Checked before the fee is looked up. With 41 records, index 40 is the last valid one
            // and 41 raises; the message then speaks of 40 events, since record 0 is the base
            // amount and belongs to no event.
            if (wk >= geld.anzahl())
                throw IoFehler(
                    tr3("Datei \"%1\": Satz %2 (%3), Meldung %4: Wettkampfindex %5, aber MeldGeld.dat hat Meldegelder "
                        "für %6 Wettkämpfe.",
                        "File \"%1\": record %2 (%3), slot %4: event index %5, but MeldGeld.dat holds fees for %6 "
                        "events.",
                        "Fichier \"%1\" : enregistrement %2 (%3), inscription %4 : indice d'épreuve %5, mais "
                        "MeldGeld.dat contient des droits pour %6 épreuves.",
                        "File \"%1\": record %2 (%3), slot %4: event index %5, but MeldGeld.dat holds fees for %6 "
                        "events.")
                        .arg(QDir::toNativeSeparators(f->path()), QString::number(r), name(satz), QString::number(i + 1),
                             QString::number(wk), QString::number(geld.anzahl() - 1)));
            // Index 0 marks an unfilled slot. Without this test each empty slot would count as a
            // start and add the base amount again.
            if (wk > 0) {
                ++starts;
                summe += geld[wk];
            }
        }
    });
}

} // namespace

void BerechneMeldegeld(TLaufDaten& lauf) {
    // Cleared before any file is opened, so a failure further down leaves zeros and not the
    // figures of an earlier run.
    lauf.AnzahlEinzelstarts = lauf.AnzahlStaffelstarts = 0;
    lauf.MeldegeldEinzel = lauf.MeldegeldStaffel = lauf.MeldegeldGesamt = 0;
    // Copied after the reset: the counters start at 0 and the remaining fields of lauf survive the
    // assignment at the end.
    TLaufDaten neu = lauf;
    Global& g = G();
    Geoeffnet geldDatei(g.MeldGeldDatei, TMeldegeldRecord::Groesse);
    Gebuehren geld(*geldDatei);
    // The base amount is due once, however many entries follow, even with none.
    neu.MeldegeldGesamt = geld[0];
    zaehle<TEinzelmeldungRecord>(g.EinzelDatei, geld, neu.AnzahlEinzelstarts, neu.MeldegeldEinzel);
    zaehle<TStaffelmeldungRecord>(g.StaffelDatei, geld, neu.AnzahlStaffelstarts, neu.MeldegeldStaffel);
    // For example, base 20.00, individual 15.00 and relay 12.00 give 47.00.
    neu.MeldegeldGesamt = (neu.MeldegeldGesamt + neu.MeldegeldEinzel) + neu.MeldegeldStaffel;
    // Reached only if nothing has raised, so lauf never holds a half-finished sum.
    lauf = neu;
}

// 12.5 becomes "12.50", is padded with five spaces to ten places, and reads "12,50" after them for
// 'D'. Longer amounts are not cut off, they just exceed the ten places.
QString BetragText(double betrag, char sprache) {
    // Locale-free, like the fixed ',' and '.' of the whole run.
    QString s = QString::number(betrag, 'f', 2).rightJustified(10, QLatin1Char(' '));
    if (sprache == 'D' || sprache == 'F')
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QStringList MeldegeldZeilen(const TLaufDaten& lauf, char sprache) {
    const QString e = QString::number(lauf.AnzahlEinzelstarts);
    const QString s = QString::number(lauf.AnzahlStaffelstarts);
    const QString b = BetragText(lauf.MeldegeldGesamt, sprache);
    switch (sprache) {
    case 'D':
        return {e + QStringLiteral(" Einzelmeldungen"), s + QStringLiteral(" Staffelmeldungen"),
                QStringLiteral("Meldegeld:   ") + b + QStringLiteral(" Euro")};
    case 'E':
        return {e + QStringLiteral(" individual entries"), s + QStringLiteral(" relay-entries"),
                QStringLiteral("Entering-Fee:   ") + b + QStringLiteral(" Euro")};
    case 'F':
        return {e + QStringLiteral(" inscriptions particulaires"), s + QStringLiteral(" inscriptions des relais"),
                QStringLiteral("Droits d'annonces:   ") + b + QStringLiteral(" Euro")};
    // An empty list, unlike the template below, which returns six empty strings: a caller must
    // check the size before indexing.
    default:
        return {};
    }
}

QStringList AngabenVorlage(char sprache) {
    switch (sprache) {
    case 'D':
        return {QStringLiteral("Die Meldedatei wird erstellt für"), QString(), QStringLiteral("x Einzelmeldungen"),
                QStringLiteral("x Staffeldungen"), QString(), QStringLiteral("Meldegeld: x,xx Euro")};
    case 'E':
        return {QStringLiteral("The Entering-File will be created for"), QString(),
                QStringLiteral("x idividual entries"), QStringLiteral("x relay-entries"), QString(),
                QStringLiteral("Entering-Fee: x,xx Euro")};
    case 'F':
        return {QStringLiteral("le fichier des inscriptions est aménaget pour"), QString(),
                QStringLiteral("x inscriptions particulaires"), QStringLiteral("x inscriptions des relais"), QString(),
                QStringLiteral("Droits d'annonces: x,xx Euro")};
    // Still six entries, so positions in the list stay valid for an unknown language too.
    default:
        return {QString(), QString(), QString(), QString(), QString(), QString()};
    }
}

// Each language has to keep five strings in the same order, as the position alone tells headings
// from declarations.
QStringList VersicherungsTexte(char sprache) {
    switch (sprache) {
    case 'D':
        return {QStringLiteral("Versicherung gemäß deutscher Wettkampf-Bestimmungen :"),
                QStringLiteral("Alle gemeldeten Aktiven und Mannschaften"),
                QStringLiteral(" können ihre Sportgesundheit durch ein gültiges ( < 1 Jahr ) ärztliches Attest "
                               "nachweisen."),
                QStringLiteral(" besitzen Startrecht für den meldenden Verein bzw. die meldende Startgemeinschaft."),
                QStringLiteral(" haben die Lizenzbestimmungen ihres Verbandes erfüllt.")};
    case 'E':
        return {QStringLiteral("Declaration according to german competition-rules :"),
                QStringLiteral("All entered competitors and teams"),
                QStringLiteral(" are able to prove their sports health status with a valid ( < 1 year ) doctors "
                               "certificate."),
                QStringLiteral(" are allowed to represent their entering club or club-associaton."),
                QStringLiteral(" do have the license requirements of their association")};
    case 'F':
        return {QStringLiteral("Déclaration conforme aux règles des competitions allemandes :"),
                QStringLiteral("Les participants et équipes inscrits"),
                QStringLiteral(" doivent prouver leur état de santé sportive par un certificat médical valable "
                               "( < 1 an )."),
                QStringLiteral(" ont le droit de départ pour l'association / la collectivité de départ qui fait "
                               "l'inscription."),
                QStringLiteral(" ont rempli les règlements de licence de leur fédération.")};
    default:
        return {};
    }
}

} // namespace zr
