// The files of the new formats made one after the other: in the order asked, byte for byte
// what the writers give, and a failed read-back raised with the files made up to it.
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/formats/DsvMeldeliste.h"
#include "core/formats/LenexMeldeliste.h"
#include "core/formats/Meldedaten.h"
#include "core/main/Fehler.h"
#include "core/transfer/NeueMeldedateien.h"

#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

class NeueMeldedateienTest : public ::testing::Test {
protected:
    void SetUp() override {
        baueProgrammverzeichnis(m_dir->path(), basisfall());
        bindeProgramm(m_dir->path(), 'E');
        m_daten = LeseMeldedaten();
        m_modell = BereiteExportVor({}, {Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex}, m_daten).modell;
    }
    QList<NeuerAuftrag> auftraege() const {
        return {{Exportformat::Dsv7, QStringLiteral("a.DSV7"), m_dir->path() + QStringLiteral("/a.DSV7")},
                {Exportformat::Lenex, QStringLiteral("c.lef"), m_dir->path() + QStringLiteral("/c.lef")},
                {Exportformat::Dsv8, QStringLiteral("b.DSV8"), m_dir->path() + QStringLiteral("/b.DSV8")}};
    }
    std::unique_ptr<QTemporaryDir> m_dir = tempDir();
    Meldedaten m_daten;
    Exportmodell m_modell;
};

TEST_F(NeueMeldedateienTest, DieDateienKommenInDerGefragtenReiheHinterDieSchonGemachten) {
    QList<Archiveintrag> dateien{{QStringLiteral("x.DSV"), "Format 5"}};
    MacheNeueMeldedateien(m_modell, m_daten, auftraege(), [&](Archiveintrag e) { dateien << std::move(e); });
    ASSERT_EQ(dateien.size(), 4);
    EXPECT_EQ(dateien[0].name, QStringLiteral("x.DSV"));
    EXPECT_EQ(dateien[1].name, QStringLiteral("a.DSV7"));
    EXPECT_EQ(dateien[1].inhalt, SchreibeDsvMeldeliste(m_modell, 7));
    EXPECT_EQ(dateien[2].name, QStringLiteral("c.lef"));
    EXPECT_EQ(dateien[2].inhalt, SchreibeLenexMeldeliste(m_modell));
    EXPECT_EQ(dateien[3].name, QStringLiteral("b.DSV8"));
    EXPECT_EQ(dateien[3].inhalt, SchreibeDsvMeldeliste(m_modell, 8));
}

TEST_F(NeueMeldedateienTest, EinFehlerDerRueckpruefungKommtMitDerDateiDieIhnHat) {
    // The model holds a time the records do not: the first file's read-back says so, and the
    // files after it are not made.
    m_modell.personen[0].starts[0].zeit += 1;
    QList<Archiveintrag> dateien;
    try {
        MacheNeueMeldedateien(m_modell, m_daten, auftraege(), [&](Archiveintrag e) { dateien << std::move(e); });
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(m_dir->path() + QStringLiteral("/a.DSV7"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("is not so in the records"))) << e.text().toStdString();
    }
    ASSERT_EQ(dateien.size(), 1);
    EXPECT_EQ(dateien[0].name, QStringLiteral("a.DSV7"));
}

} // namespace
