// The club's files a first start creates: placeholders of the right size, the remarks as
// CR LF lines in Windows-1252, and never a byte of a file that is already there.
#include "core/entries/Clubdateien.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/records/KariRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/VereinRecord.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstring>

using namespace zr;

namespace {

template <class R>
R satz0(const QByteArray& bytes) {
    R r;
    EXPECT_EQ(bytes.size(), R::Groesse);
    std::memcpy(r.data(), bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), R::Groesse)));
    return r;
}

class Clubdateien : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'D');
    }
    QString p(const char* name) const { return dir->path() + QLatin1Char('/') + QLatin1String(name); }
    std::unique_ptr<QTemporaryDir> dir;
};

} // namespace

TEST_F(Clubdateien, MissingFilesGetTheirPlaceholderRecord) {
    LegeFehlendeClubdateienAn(dir->path(), {QStringLiteral("Grüße"), QString()});

    const auto e = satz0<TEinzelmeldungRecord>(test::readAll(p("EMeldung.Dat")));
    EXPECT_EQ(e.Nummer(), 0);
    EXPECT_EQ(e.Familienname(), "???");
    EXPECT_EQ(e.Jahrgang(), "????");
    EXPECT_EQ(e.Geschlecht(), 'M');
    const auto s = satz0<TStaffelmeldungRecord>(test::readAll(p("SMeldung.Dat")));
    EXPECT_EQ(s.StaffelNr(), 1);
    EXPECT_EQ(s.Altersklasse(), "????");
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        EXPECT_EQ(e.WkIndex(i), 0);
        EXPECT_EQ(s.WkIndex(i), 0);
        EXPECT_EQ(e.Meldezeit(i), ZeitSpeicherform(Nullzeit()));
    }
    EXPECT_EQ(satz0<TKampfrichterRecord>(test::readAll(p("Kari.Dat"))).Name(), QByteArray(30, ' '));
    EXPECT_EQ(test::readAll(p("Bemerk.Dat")), QByteArray("Gr\xFC\xDF" "e\r\n\r\n"));
}

TEST_F(Clubdateien, AFileThatIsThereIsLeftAsItIs) {
    // Odd sizes on purpose: a rewrite or a "repair" would change them.
    const struct {
        const char* name;
        QByteArray inhalt;
    } da[] = {{"EMeldung.Dat", QByteArray(307, 'e')},
              {"SMeldung.Dat", QByteArray()},
              {"Bemerk.Dat", QByteArray("alt")},
              {"Kari.Dat", QByteArray(5, 'k')}};
    for (const auto& d : da)
        test::writeAll(p(d.name), d.inhalt);
    LegeFehlendeClubdateienAn(dir->path(), {QStringLiteral("neu")});
    for (const auto& d : da)
        EXPECT_EQ(test::readAll(p(d.name)), d.inhalt) << d.name;
}

TEST_F(Clubdateien, CountsFollowTheFiles) {
    test::writeAll(p("m_Verein.dat"), QByteArray(2 * TVereinRecord::Groesse, '\0'));
    LegeFehlendeClubdateienAn(dir->path(), {QString()});
    Satzzahlen z = ZaehleSaetze();
    EXPECT_EQ(z.vereine, 2);
    EXPECT_EQ(z.einzel, 1);
    EXPECT_EQ(z.staffel, 1);
    test::writeAll(p("EMeldung.Dat"), QByteArray(3 * TEinzelmeldungRecord::Groesse + 5, '\0'));
    z = ZaehleSaetze();
    EXPECT_EQ(z.einzel, 3); // a tail that is no whole record is no record
}

TEST_F(Clubdateien, AFailedWriteNamesTheFile) {
    // A directory that does not exist: the write cannot succeed.
    const QString fehlt = dir->path() + QStringLiteral("/nicht/da");
    try {
        LegeFehlendeClubdateienAn(fehlt, {QString()});
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("EMeldung.Dat"))) << e.what();
    }
}
