// The DSV 7, DSV 8 and Lenex files of a few program directories, compared byte for byte with
// the expected files in golden/<case>/. ZR_UPDATE_GOLDEN=1 writes them anew (then check every
// changed line by hand before committing).
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"
#include "core/main/Global.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zr;
using namespace zr::test;

namespace {

struct Fall {
    const char* name;
    const char* fixture; // a foreign program directory, or nullptr for `baue`
    std::function<QJsonObject()> baue;
    Wettkampfdetails details;
};

// Texts that the formats must escape or carry as they are: XML's special characters, letters
// beyond ASCII, a character beyond the BMP in the town of the details, affixes and an entry
// time beyond an hour.
QJsonObject sonderzeichen() {
    QJsonObject f = basisfall();
    setze(f, "verein", "name", QStringLiteral("SV \"Blau\" & <Weiß> 'Köln'"));
    setze(f, "verein", "partner", QString::fromUtf8("Zoë Ærø-Łukasz"));
    setze(f, "verein", "strasse", QString::fromUtf8("Rue de l'Église 5"));
    setze(f, "kampfrichter", 0, "name", QString::fromUtf8("Ölmann & Söhne, Jürgen"));
    setze(f, "schwimmer", 0, "name", QString::fromUtf8("O'Neil-Ñúñez"));
    setze(f, "schwimmer", 0, "starts", QJsonArray{QJsonArray{2, QStringLiteral("99:59,99")}});
    setze(f, "schwimmer", 1, "vorname", QString::fromUtf8("de la#Amélie <Zoé>"));
    setze(f, "wettkaempfe", 1, "titel", QString::fromUtf8("50 m Rücken & Arme"));
    return f;
}

const Fall kFaelle[] = {
    {"basisfall", nullptr, basisfall, {}},
    {"sonderzeichen", nullptr, sonderzeichen, [] {
         Wettkampfdetails d;
         d.ort = QString::fromUtf8("Saint-Étienne 🏊");
         d.bahnlaenge = QStringLiteral("50");
         d.zeitmessung = QStringLiteral("AUTOMATISCH");
         d.lastschrift = true;
         return d;
     }()},
    {"small-club", "small-club", {}, {}},
    {"big-club", "big-club", {}, {}},
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class Golden : public ::testing::TestWithParam<Fall> {};

TEST_P(Golden, DieDateienBleibenByteFuerByteGleich) {
    const Fall& fall = GetParam();
    auto dir = tempDir(fall.fixture ? QString::fromLatin1(fall.fixture) : QString());
    if (fall.baue)
        baueProgrammverzeichnis(dir->path(), fall.baue());
    bindeProgramm(dir->path(), 'E');
    const Exportvorbereitung v =
        BereiteExportVor(fall.details, {Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex});
    ASSERT_FALSE(v.modell.personen.isEmpty());
    const QString golden = sourceDir() + QStringLiteral("/tests/core/formats/golden/") + QString::fromLatin1(fall.name);
    const std::pair<const char*, QByteArray> dateien[] = {{"Meldeliste.DSV7", SchreibeDsvMeldeliste(v.modell, 7)},
                                                          {"Meldeliste.DSV8", SchreibeDsvMeldeliste(v.modell, 8)},
                                                          {"Meldeliste.lef", SchreibeLenexMeldeliste(v.modell)}};
    for (const auto& [name, bytes] : dateien) {
        const QString diff = vergleicheGolden(golden + QLatin1Char('/') + QLatin1String(name), bytes);
        EXPECT_TRUE(diff.isEmpty()) << name << ":\n" << diff.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, Golden, ::testing::ValuesIn(kFaelle),
                         [](const auto& i) {
                             std::string s = i.param.name;
                             for (char& c : s)
                                 if (c == '-')
                                     c = '_';
                             return s;
                         });

} // namespace
