// What the chosen formats cannot carry: refusals, lost details and entries left out.
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/formats/Exportmodell.h"
#include "core/formats/Meldedaten.h"
#include "core/main/Global.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

using F = Exportformat;

// One case: a change to the base case and the one finding that must follow from it. The kind,
// file, record and field together pick the finding out of the list; the formats are compared only
// once it is found. The JSON part of the change reaches the export through the record files, the
// details part is handed over directly.
struct Zeile {
    // Doubles as the test's name after the suite's name generator has turned other characters into
    // underscores, so two rows must still differ after that change.
    const char* name;
    std::function<void(QJsonObject&, Wettkampfdetails&)> aendere;
    Befund::Art art;
    // Compared as a list, so the order counts too: a row has to give the formats in the order the
    // finding holds them.
    QList<Exportformat> formate; // the formats the finding names, of all four chosen
    // The bare file name without its folder, compared without regard to capitals.
    const char* datei;
    // Counted from 1, while the JSON arrays count from 0: a change to swimmer 1 is expected at
    // record 2. The value is -1 where the finding names no single record.
    qint64 satz;
    // Empty for a finding that names no field; the check of the text for the field is then
    // skipped.
    const char* feld;
};

// Format 5 stands in no row, although the test asks for it together with the other three. The same
// fault can stop one format and leave another alone, as the semicolon does, which Lenex is not
// named for.
const Zeile kZeilen[] = {
    {"Semikolon im Vereinsnamen", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "verein", "name", QStringLiteral("SV Nord; Abt. Schwimmen")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "m_Verein.dat", 1, "Vereinsname"},
    {"Semikolon im Schwimmernamen", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "schwimmer", 1, "name", QStringLiteral("Berg;Tal")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "EMeldung.Dat", 2, "Familienname"},
    {"Semikolon in der Staffelklasse", [](QJsonObject& f, Wettkampfdetails&) {
         // The class is changed in the event and in the relay team alike. With the team's class
         // alone changed, the entry would no longer fit its event and would be left out, as the
         // row with "AK 80" shows, and the semicolon would not be what is tested.
         setze(f, "wettkaempfe", 2, "altersklassen", QJsonArray{QStringLiteral("of;fen")});
         setze(f, "staffeln", 0, "klasse", QStringLiteral("of;fen"));
     },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "SMeldung.Dat", 1, "Altersklasse"},
    {"Wettkampf 12A mit Meldungen", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "wettkaempfe", 1, "nr", QStringLiteral("12A")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "WkTitel.dat", 2, "WkNr"},
    {"Wettkampf 12A ohne Meldungen", [](QJsonObject& f, Wettkampfdetails&) {
         // Same number as in the row before, but the first swimmer's entries are replaced by a
         // single one for event 4. With no entry left for 12A, the finding drops from a refusal to
         // a lost detail.
         setze(f, "wettkaempfe", 1, "nr", QStringLiteral("12A"));
         setze(f, "schwimmer", 0, "starts", QJsonArray{QJsonArray{4, QStringLiteral(" 0:20,00")}});
     },
     Befund::Verlust, {F::Dsv7, F::Dsv8, F::Lenex}, "WkTitel.dat", 2, "WkNr"},
    {"Wettkampfnummer 1000", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "wettkaempfe", 0, "nr", QStringLiteral("1000")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "WkTitel.dat", 1, "WkNr"},
    {"Abschnitt 100", [](QJsonObject& f, Wettkampfdetails&) {
         // Events 3 and 4 both move to section 100. The finding looked for is the one at the first
         // of them, record 3.
         setze(f, "wettkaempfe", 2, "abschnitt", 100);
         setze(f, "wettkaempfe", 3, "abschnitt", 100);
     },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "WkTitel.dat", 3, "Abschnitt"},
    {"Passnummer ohne DSV-ID", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "schwimmer", 0, "pass", QStringLiteral("A-12345/2024")); },
     Befund::Verlust, {F::Dsv7, F::Dsv8}, "EMeldung.Dat", 1, "WkPassNr"},
    {"Meldung, die die Regeln ausschliessen", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "schwimmer", 1, "starts", QJsonArray{QJsonArray{2, QStringLiteral(" 0:40,00")}}); },
     Befund::Ausgelassen, {F::Dsv7, F::Dsv8, F::Lenex}, "EMeldung.Dat", 2, "Meldungen[1]"},
    {"Staffel in einer fremden Klasse", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "staffeln", 0, "klasse", QStringLiteral("AK 80")); },
     Befund::Ausgelassen, {F::Dsv7, F::Dsv8, F::Lenex}, "SMeldung.Dat", 1, "Meldungen[1]"},
    {"kein Wettkampf nimmt Meldungen an", [](QJsonObject& f, Wettkampfdetails&) {
         // With all four events closed the fault belongs to no single event, so the row expects
         // the file alone: record -1 and an empty field.
         for (int i = 0; i < 4; ++i)
             setze(f, "wettkaempfe", i, "nichtMeldbar", true);
     },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "WkTitel.dat", -1, ""},
    {"Kampfrichtergruppe 4", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "kampfrichter", 0, "gruppe", 4); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "Kari.Dat", 1, "Gruppe"},
    {"Abschnitte der Kampfrichter in Lenex", [](QJsonObject&, Wettkampfdetails&) {},
     Befund::Verlust, {F::Lenex}, "Kari.Dat", -1, "Einsaetze"},
    {"unbekanntes Land", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "verein", "land", QStringLiteral("Atlantis")); },
     Befund::Verlust, {F::Dsv7, F::Dsv8, F::Lenex}, "m_Verein.dat", 1, "Land"},
    {"kein Ort", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "meldeadresse", "ort", QString()); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "Details.ini", -1, "Ort"},
    {"Bahnlaenge X in Lenex", [](QJsonObject&, Wettkampfdetails& d) { d.bahnlaenge = QStringLiteral("X"); },
     Befund::Ungueltig, {F::Lenex}, "Details.ini", -1, "Bahnlaenge"},
    {"Meldezeit mit mehr als 99 Stunden", [](QJsonObject& f, Wettkampfdetails&) {
         // With hours switched on, the first character of the time carries them as 64 plus their
         // number. Here that is 64 + 120, so 120 hours, which is over the 99 the row's name speaks
         // of.
         setze(f, "veranstaltung", "mitStunden", true);
         setze(f, "schwimmer", 0, "starts", QJsonArray{QJsonArray{2, QString(QChar(64 + 120)) + QStringLiteral("0000,00")}});
         // The other swimmer and the relay team give up their entries, so that the long time is
         // the only one left in the case.
         setze(f, "schwimmer", 1, "starts", QJsonArray{});
         setze(f, "staffeln", 0, "starts", QJsonArray{});
     },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "EMeldung.Dat", 1, "Meldezeit[1]"},
};

// Holds no state of its own and serves only to hand a row to the test. Each row builds its own
// program directory, so no row sees the change made by another.
class Pruefung : public ::testing::TestWithParam<Zeile> {};

// Builds a program directory from the changed case, asks for the findings with all four formats
// and looks for the one the row describes. After that it asks again with Format 5 alone, and last
// it checks format by format whether the export is refused.
TEST_P(Pruefung, NenntDateiSatzUndFeld) {
    const Zeile& z = GetParam();
    auto dir = tempDir();
    QJsonObject fall = basisfall();
    Wettkampfdetails d;
    // Must run before the directory is built, because the record files are made from the changed
    // JSON. The details are not written to the directory; they go to the export check as an
    // argument.
    z.aendere(fall, d);
    baueProgrammverzeichnis(dir->path(), fall);
    bindeProgramm(dir->path(), 'E');

    // Has to stay alive and unchanged for the rest of the test, because the pointer set below
    // refers to an element of its list.
    const Exportvorbereitung alle = BereiteExportVor(d, {F::Dsv5, F::Dsv7, F::Dsv8, F::Lenex});
    const Befund* gefunden = nullptr;
    // The findings may carry a whole path, so only the last part is compared. Other findings are
    // allowed beside the wanted one: the Lenex note about the officials' sections, for instance,
    // comes with the base case.
    for (const Befund& b : alle.befunde)
        if (QFileInfo(b.datei).fileName().compare(QLatin1String(z.datei), Qt::CaseInsensitive) == 0 && b.satz == z.satz &&
            b.feld == QLatin1String(z.feld) && b.art == z.art)
            gefunden = &b;
    // All findings as text, so that a failing row shows what was found instead.
    QStringList liste;
    for (const Befund& b : alle.befunde)
        liste << b.text();
    // Stops the row here when nothing matched, since the lines below follow the pointer.
    ASSERT_NE(gefunden, nullptr) << liste.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gefunden->formate, z.formate) << gefunden->text().toStdString();
    EXPECT_TRUE(gefunden->text().contains(QLatin1String(z.datei), Qt::CaseInsensitive)) << gefunden->text().toStdString();
    // The row for events that take no entries has an empty field, and there is no name to look for
    // in its text.
    if (*z.feld) {
        EXPECT_TRUE(gefunden->text().contains(QLatin1String(z.feld))) << gefunden->text().toStdString();
    }
    // Format 5 keeps its own rules: with it alone nothing is found.
    EXPECT_TRUE(BereiteExportVor(d, {F::Dsv5}).befunde.isEmpty());
    // A finding of one format only does not touch the other formats.
    for (F f : {F::Dsv7, F::Dsv8, F::Lenex})
        EXPECT_EQ(alle.ungueltig(f), z.art == Befund::Ungueltig && z.formate.contains(f));
}

// GoogleTest takes only letters, digits and underscores in these names. "Wettkampf 12A mit
// Meldungen" becomes "Wettkampf_12A_mit_Meldungen".
INSTANTIATE_TEST_SUITE_P(Tabelle, Pruefung, ::testing::ValuesIn(kZeilen),
                         [](const ::testing::TestParamInfo<Zeile>& i) {
                             std::string n = i.param.name;
                             // The cast is needed because std::isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// The counterpart to the table: it shows that the base case brings one finding of its own, the
// officials' sections Lenex cannot hold, so whatever else a row finds comes from its change. It
// runs in German, hence the word "Datei" in the text.
TEST(Pruefung, DerUnveraenderteFallHatNurDenLenexHinweis) {
    auto dir = tempDir();
    baueProgrammverzeichnis(dir->path(), basisfall());
    bindeProgramm(dir->path(), 'D');
    const Exportvorbereitung v = BereiteExportVor({}, {F::Dsv7, F::Dsv8, F::Lenex});
    ASSERT_EQ(v.befunde.size(), 1) << v.texte(Befund::Verlust).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(v.befunde[0].text().startsWith(QStringLiteral("Lenex – Datei"))) << v.befunde[0].text().toStdString();
    // The town comes from the organiser's address when the details name none.
    EXPECT_EQ(v.modell.ort, QStringLiteral("Düsseldorf"));
    EXPECT_EQ(v.modell.personen.size(), 2);
    EXPECT_EQ(v.modell.staffeln.at(0).id, 3);
}

// The notes a transfer shows, whole and in every language: the details lost in the order found,
// then the entries left out, two swimmers' and a relay team's, however they were found.
TEST(Pruefung, HinweiseInAllenSprachen) {
    // The six notes expected in one language. %K, %E and %S stand for the paths of the officials',
    // swimmers' and relay files, which are known only at run time because the directory is a
    // temporary one.
    struct Sprache {
        char kennung;
        const char* kari;
        const char* pass;
        const char* pass2;
        const char* schwimmerin;
        const char* schwimmer;
        const char* staffel;
    };
    const Sprache sprachen[] = {
        {'D',
         "Lenex – Datei \"%K\", Feld Einsaetze: Lenex hat keinen Platz für die Abschnitte, in denen die Kampfrichter "
         "eingesetzt werden können; sie fehlen in der Lenex-Datei.",
         "DSV 7, DSV 8 – Datei \"%E\", Satz 1, Feld WkPassNr: die Passnummer \"A-1\" ist keine DSV-ID (1 bis 6 "
         "Ziffern); die Datei nennt die DSV-ID 0.",
         "DSV 7, DSV 8 – Datei \"%E\", Satz 2, Feld WkPassNr: die Passnummer \"B-2\" ist keine DSV-ID (1 bis 6 "
         "Ziffern); die Datei nennt die DSV-ID 0.",
         "DSV 7, DSV 8, Lenex – Datei \"%E\", Satz 1, Feld Meldungen[3]: die Meldung von Muster, Anna für Wettkampf "
         "1 erlauben die Regeln des Wettkampfs nicht; sie fehlt in der Datei.",
         "DSV 7, DSV 8, Lenex – Datei \"%E\", Satz 2, Feld Meldungen[2]: die Meldung von Berg, Hans für Wettkampf 2 "
         "erlauben die Regeln des Wettkampfs nicht; sie fehlt in der Datei.",
         "DSV 7, DSV 8, Lenex – Datei \"%S\", Satz 1, Feld Meldungen[1]: die Meldung von Staffel 12 (AK 80) für "
         "Wettkampf 3 erlauben die Regeln des Wettkampfs nicht; sie fehlt in der Datei."},
        {'E',
         "Lenex – File \"%K\", field Einsaetze: Lenex has no place for the sections the officials offer to serve in; "
         "they are missing from the Lenex file.",
         "DSV 7, DSV 8 – File \"%E\", record 1, field WkPassNr: the pass number \"A-1\" is no DSV-ID (1 to 6 digits); "
         "the file gives the DSV-ID 0.",
         "DSV 7, DSV 8 – File \"%E\", record 2, field WkPassNr: the pass number \"B-2\" is no DSV-ID (1 to 6 digits); "
         "the file gives the DSV-ID 0.",
         "DSV 7, DSV 8, Lenex – File \"%E\", record 1, field Meldungen[3]: the rules of event 1 do not admit the entry "
         "of Muster, Anna; it is left out of the file.",
         "DSV 7, DSV 8, Lenex – File \"%E\", record 2, field Meldungen[2]: the rules of event 2 do not admit the entry "
         "of Berg, Hans; it is left out of the file.",
         "DSV 7, DSV 8, Lenex – File \"%S\", record 1, field Meldungen[1]: the rules of event 3 do not admit the entry "
         "of relay team 12 (AK 80); it is left out of the file."},
        {'F',
         "Lenex – Fichier \"%K\", champ Einsaetze: Lenex n'a pas de place pour les sections où les arbitres peuvent "
         "servir ; elles manquent dans le fichier Lenex.",
         "DSV 7, DSV 8 – Fichier \"%E\", enregistrement 1, champ WkPassNr: le numéro de licence \"A-1\" n'est pas un "
         "DSV-ID (1 à 6 chiffres) ; le fichier donne le DSV-ID 0.",
         "DSV 7, DSV 8 – Fichier \"%E\", enregistrement 2, champ WkPassNr: le numéro de licence \"B-2\" n'est pas un "
         "DSV-ID (1 à 6 chiffres) ; le fichier donne le DSV-ID 0.",
         "DSV 7, DSV 8, Lenex – Fichier \"%E\", enregistrement 1, champ Meldungen[3]: les règles de l'épreuve 1 "
         "n'admettent pas l'inscription de Muster, Anna ; elle est omise du fichier.",
         "DSV 7, DSV 8, Lenex – Fichier \"%E\", enregistrement 2, champ Meldungen[2]: les règles de l'épreuve 2 "
         "n'admettent pas l'inscription de Berg, Hans ; elle est omise du fichier.",
         "DSV 7, DSV 8, Lenex – Fichier \"%S\", enregistrement 1, champ Meldungen[1]: les règles de l'épreuve 3 "
         "n'admettent pas l'inscription de relais 12 (AK 80) ; elle est omise du fichier."},
    };
    // One directory serves all three languages. It is built once below and only bound anew for
    // each language, so the notes differ in nothing but their wording.
    auto dir = tempDir();
    QJsonObject fall = basisfall();
    // Both swimmers' pass numbers are lost, each found before the swimmer's entries.
    setze(fall, "schwimmer", 0, "pass", QStringLiteral("A-1"));
    setze(fall, "schwimmer", 1, "pass", QStringLiteral("B-2"));
    // Each swimmer has one entry for an event of the other gender, in another slot of the same file.
    setze(fall, "schwimmer", 0, "starts",
          QJsonArray{QJsonArray{2, QStringLiteral(" 1:05,30")}, QJsonArray{4, QStringLiteral(" 0:00,00")},
                     QJsonArray{1, QStringLiteral(" 1:10,00")}});
    // The number in Meldungen[n] counts the entries of a record from 1. The first swimmer's entry
    // for event 1 stands third and gives Meldungen[3]; this swimmer's entry for event 2 stands
    // second and gives Meldungen[2].
    setze(fall, "schwimmer", 1, "starts",
          QJsonArray{QJsonArray{1, QStringLiteral(" 0:59,99")}, QJsonArray{2, QStringLiteral(" 0:40,00")}});
    // Event 3 has no such class, so the team's first entry is left out and becomes the last of the
    // six notes.
    setze(fall, "staffeln", 0, "klasse", QStringLiteral("AK 80"));
    baueProgrammverzeichnis(dir->path(), fall);
    for (const Sprache& s : sprachen) {
        // Must come before the expected texts are put together, because the paths filled in below
        // are read from the program state this call sets up.
        bindeProgramm(dir->path(), s.kennung);
        const auto mitPfaden = [](const char* t) {
            return QString::fromUtf8(t)
                .replace(QStringLiteral("%K"), QDir::toNativeSeparators(G().KariDatei.path()))
                .replace(QStringLiteral("%E"), QDir::toNativeSeparators(G().EinzelDatei.path()))
                .replace(QStringLiteral("%S"), QDir::toNativeSeparators(G().StaffelDatei.path()));
        };
        // Found record by record, the order would be first pass number, first swimmer's entry,
        // second pass number, second swimmer's entry. Expecting both pass numbers before either
        // entry shows that the notes are grouped by kind and keep the order of finding only within
        // a kind.
        const std::string erwartet = QStringList({mitPfaden(s.kari), mitPfaden(s.pass), mitPfaden(s.pass2),
                                                  mitPfaden(s.schwimmerin), mitPfaden(s.schwimmer), mitPfaden(s.staffel)})
                                         .join(QLatin1Char('\n'))
                                         .toStdString();
        // Format 5 is chosen as well, yet none of the expected texts names it.
        const Exportvorbereitung v = BereiteExportVor({}, {F::Dsv5, F::Dsv7, F::Dsv8, F::Lenex});
        EXPECT_EQ(v.hinweise().texte().join(QLatin1Char('\n')).toStdString(), erwartet) << s.kennung;
        // Lost details and entries left out do not make the export invalid, however many there
        // are.
        EXPECT_FALSE(v.ungueltig());
        // A transfer takes the notes as they are found, and the findings keep only what stops it.
        Exporthinweise gesammelt;
        // The other way to the same notes: with a collector passed in, all six go there. As none
        // of them stops the export, the list of findings stays empty.
        const Exportvorbereitung t =
            BereiteExportVor({}, {F::Dsv5, F::Dsv7, F::Dsv8, F::Lenex}, LeseMeldedaten(), &gesammelt);
        EXPECT_EQ(gesammelt.texte().join(QLatin1Char('\n')).toStdString(), erwartet) << s.kennung;
        EXPECT_TRUE(t.befunde.isEmpty());
    }
}

} // namespace
