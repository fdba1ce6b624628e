// What the chosen formats cannot carry: refusals, lost details and entries left out.
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/formats/Exportmodell.h"
#include "core/main/Global.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

using F = Exportformat;

struct Zeile {
    const char* name;
    std::function<void(QJsonObject&, Wettkampfdetails&)> aendere;
    Befund::Art art;
    QList<Exportformat> formate; // the formats the finding names, of all four chosen
    const char* datei;
    qint64 satz;
    const char* feld;
};

const Zeile kZeilen[] = {
    {"Semikolon im Vereinsnamen", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "verein", "name", QStringLiteral("SV Nord; Abt. Schwimmen")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "m_Verein.dat", 1, "Vereinsname"},
    {"Semikolon im Schwimmernamen", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "schwimmer", 1, "name", QStringLiteral("Berg;Tal")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "EMeldung.Dat", 2, "Familienname"},
    {"Semikolon in der Staffelklasse", [](QJsonObject& f, Wettkampfdetails&) {
         setze(f, "wettkaempfe", 2, "altersklassen", QJsonArray{QStringLiteral("of;fen")});
         setze(f, "staffeln", 0, "klasse", QStringLiteral("of;fen"));
     },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8}, "SMeldung.Dat", 1, "Altersklasse"},
    {"Wettkampf 12A mit Meldungen", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "wettkaempfe", 1, "nr", QStringLiteral("12A")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "WkTitel.dat", 2, "WkNr"},
    {"Wettkampf 12A ohne Meldungen", [](QJsonObject& f, Wettkampfdetails&) {
         setze(f, "wettkaempfe", 1, "nr", QStringLiteral("12A"));
         setze(f, "schwimmer", 0, "starts", QJsonArray{QJsonArray{4, QStringLiteral(" 0:20,00")}});
     },
     Befund::Verlust, {F::Dsv7, F::Dsv8, F::Lenex}, "WkTitel.dat", 2, "WkNr"},
    {"Wettkampfnummer 1000", [](QJsonObject& f, Wettkampfdetails&) { setze(f, "wettkaempfe", 0, "nr", QStringLiteral("1000")); },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "WkTitel.dat", 1, "WkNr"},
    {"Abschnitt 100", [](QJsonObject& f, Wettkampfdetails&) {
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
         setze(f, "veranstaltung", "mitStunden", true);
         setze(f, "schwimmer", 0, "starts", QJsonArray{QJsonArray{2, QString(QChar(64 + 120)) + QStringLiteral("0000,00")}});
         setze(f, "schwimmer", 1, "starts", QJsonArray{});
         setze(f, "staffeln", 0, "starts", QJsonArray{});
     },
     Befund::Ungueltig, {F::Dsv7, F::Dsv8, F::Lenex}, "EMeldung.Dat", 1, "Meldezeit[1]"},
};

class Pruefung : public ::testing::TestWithParam<Zeile> {};

TEST_P(Pruefung, NenntDateiSatzUndFeld) {
    const Zeile& z = GetParam();
    auto dir = tempDir();
    QJsonObject fall = basisfall();
    Wettkampfdetails d;
    z.aendere(fall, d);
    baueProgrammverzeichnis(dir->path(), fall);
    bindeProgramm(dir->path(), 'E');

    const Exportvorbereitung alle = BereiteExportVor(d, {F::Dsv5, F::Dsv7, F::Dsv8, F::Lenex});
    const Befund* gefunden = nullptr;
    for (const Befund& b : alle.befunde)
        if (QFileInfo(b.datei).fileName().compare(QLatin1String(z.datei), Qt::CaseInsensitive) == 0 && b.satz == z.satz &&
            b.feld == QLatin1String(z.feld) && b.art == z.art)
            gefunden = &b;
    QStringList liste;
    for (const Befund& b : alle.befunde)
        liste << b.text();
    ASSERT_NE(gefunden, nullptr) << liste.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gefunden->formate, z.formate) << gefunden->text().toStdString();
    EXPECT_TRUE(gefunden->text().contains(QLatin1String(z.datei), Qt::CaseInsensitive)) << gefunden->text().toStdString();
    if (*z.feld) {
        EXPECT_TRUE(gefunden->text().contains(QLatin1String(z.feld))) << gefunden->text().toStdString();
    }
    // Format 5 keeps its own rules: with it alone nothing is found.
    EXPECT_TRUE(BereiteExportVor(d, {F::Dsv5}).befunde.isEmpty());
    // A finding of one format only does not touch the other formats.
    for (F f : {F::Dsv7, F::Dsv8, F::Lenex})
        EXPECT_EQ(alle.ungueltig(f), z.art == Befund::Ungueltig && z.formate.contains(f));
}

INSTANTIATE_TEST_SUITE_P(Tabelle, Pruefung, ::testing::ValuesIn(kZeilen),
                         [](const ::testing::TestParamInfo<Zeile>& i) {
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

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

} // namespace
