#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/RecordFile.h"
#include "core/main/VeranstRecord.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {
struct Rec8 : FesterSatz<8> {};

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'E');
    }
    QString p(const char* name) const { return dir->path() + QLatin1Char('/') + QLatin1String(name); }
    std::unique_ptr<QTemporaryDir> dir;
};
} // namespace

TEST_F(RecordFileTest, RoundTripAppendAndOverwrite) {
    RecordFile f;
    f.bind(p("x.dat"));
    f.create(8);
    Rec8 a, b;
    a.setStr(0, 7, "abc");
    b.setI16(0, -2);
    f.write(a);
    f.write(b);
    EXPECT_EQ(f.size(), 2);
    f.writeAt(0, b);
    f.close();
    f.open(8);
    EXPECT_EQ(f.readAt<Rec8>(0), b);
    EXPECT_EQ(f.readAt<Rec8>(1).i16(0), -2);
    f.close();
    EXPECT_EQ(test::readAll(p("x.dat")).size(), 16);
}

TEST_F(RecordFileTest, ReadPastEndNamesFileRecordAndSizes) {
    test::writeAll(p("Veranst.Tit"), QByteArray());
    RecordFile f;
    f.bind(p("Veranst.Tit"));
    f.open(614);
    TVeranstaltungRecord r;
    try {
        f.read(r);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Veranst.Tit"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("record 0"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("has 0 bytes"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("needs 614"))) << e.what();
    }
}

TEST_F(RecordFileTest, OpenMissingFileFails) {
    RecordFile f;
    f.bind(p("Kari.Dat"));
    EXPECT_THROW(f.open(288), IoFehler);
}

TEST_F(RecordFileTest, FindsOrganiserFilesWhateverTheirCapitals) {
    test::writeAll(p("WKTITEL.DAT"), QByteArray(774 * 2, '\0'));
    RecordFile f;
    f.bind(p("WkTitel.dat"));
    f.open(774);
    EXPECT_EQ(f.size(), 2);
    f.close();
    EXPECT_EQ(loeseAuf(p("wktitel.dat")), p("WKTITEL.DAT"));
}

TEST_F(RecordFileTest, RenameReplacesExistingTarget) {
    test::writeAll(p("old.dat"), "old");
    test::writeAll(p("new.tmp"), "new!");
    RecordFile f;
    f.bind(p("new.tmp"));
    f.rename(p("old.dat"));
    EXPECT_EQ(test::readAll(p("old.dat")), QByteArray("new!"));
    EXPECT_FALSE(QFile::exists(p("new.tmp")));
}

TEST(ShortString, ReaderIgnoresBytesAfterLengthWriterKeepsThem) {
    Rec8 r;
    std::memcpy(r.data(), "\x02xyzuvw", 8);
    EXPECT_EQ(r.str(0, 7), QByteArray("xy"));
    r.setStr(0, 7, "A");
    EXPECT_EQ(QByteArray(r.data(), 8), QByteArray("\x01" "Ayzuvw\0", 8));
    r.setStr(0, 3, "ABCDEFG");
    EXPECT_EQ(r.str(0, 3), QByteArray("ABC"));
    r.b[0] = char(200); // damaged length
    EXPECT_EQ(r.str(0, 7).size(), 7);
}
