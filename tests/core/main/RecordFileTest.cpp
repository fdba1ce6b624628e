/*
 * Runs RecordFile through its life: bind a name, open or create with a record size, read and write
 * whole records by number, close. Records are fixed blocks of bytes with typed access on top, and
 * the size given at opening must match the record type used afterwards. Geoeffnet ties opening and
 * closing to a scope, and failures arrive as IoFehler, whose text is checked for file, record and
 * cause. Lesezaehler hooks into the file layer to count block reads or make one fail.
 */
#include "core/main/Fehler.h"
#include "core/main/AlleSaetze.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/RecordFile.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"
#include "support/Stoerung.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>

#include <unistd.h>

using namespace zr;

namespace {
struct Rec8 : FesterSatz<8> {};

class RecordFileTest : public ::testing::Test {
protected:
    // Each test gets its own folder, so files left by one cannot affect the next. Tests that set
    // no language themselves expect the English messages.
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
    // A string field takes one length byte plus its maximum, so 0 and 7 fill all eight bytes of
    // the record.
    a.setStr(0, 7, "abc");
    b.setI16(0, -2);
    f.write(a);
    f.write(b);
    EXPECT_EQ(f.size(), 2);
    // Overwriting record 0 must leave the count at two, which the final 16 bytes confirm.
    f.writeAt(0, b);
    f.close();
    // Opening again makes the comparison run against what reached the file.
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
    // Opening an empty file succeeds; only the read of record 0 fails, as it needs 614 bytes.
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
    // The answer is the name as it stands on disk, not the spelling asked for.
    EXPECT_EQ(loeseAuf(p("wktitel.dat")), p("WKTITEL.DAT"));
}

TEST_F(RecordFileTest, RenameReplacesExistingTarget) {
    test::writeAll(p("old.dat"), "old");
    test::writeAll(p("new.tmp"), "new!");
    RecordFile f;
    f.bind(p("new.tmp"));
    // The target already exists, a case in which a plain QFile::rename refuses, so replacing it
    // takes more than that call.
    f.rename(p("old.dat"));
    EXPECT_EQ(test::readAll(p("old.dat")), QByteArray("new!"));
    EXPECT_FALSE(QFile::exists(p("new.tmp")));
}

namespace {
struct Rec300 : FesterSatz<300> {};
// The first eight bytes are the record's number in decimal digits. toInt uses base 10, so the
// leading zeros do no harm: 00000007 gives 7.
int nummer(const Rec300& r) { return QByteArray(r.data(), 8).toInt(); }

// 2,000 records of 300 bytes, more than one read block, and no record like another.
QByteArray grosseDatei() {
    QByteArray b;
    for (int i = 0; i < 2000; ++i) {
        QByteArray r = QByteArray::number(i).rightJustified(8, '0');
        // The filler letter changes from record to record, so bytes taken from a neighbour show up
        // even behind the number.
        b += r.leftJustified(300, char('a' + i % 26));
    }
    return b;
}

// Counts the block reads of one file, and can make the n-th of them fail.
class Lesezaehler final : public io::FaultHook {
public:
    // The hook is a single global slot that the destructor empties without restoring an earlier
    // one, so two counters must not overlap. Declare the counter before Geoeffnet: it is then
    // destroyed last and still in place when the file closes.
    explicit Lesezaehler(int scheitertBeim = 0) : m_scheitert(scheitertBeim) { io::setFaultHook(this); }
    ~Lesezaehler() override { io::setFaultHook(nullptr); }
    int before(io::Op op, const QString&, qint64&) override {
        if (op != io::Op::Read)
            return 0;
        ++lesungen;
        // Counting starts at 1, so the default 0 matches no read and the object merely counts. Any
        // other result than 0 is the error number the read fails with.
        return lesungen == m_scheitert ? EIO : 0;
    }
    int lesungen = 0;

private:
    int m_scheitert;
};
} // namespace

// A pass over all records, forwards or backwards, reads the file in a few blocks and hands out
// each record's own bytes, those across a block's edge included.
TEST_F(RecordFileTest, APassReadsTheFileInAFewBlocksAndEveryRecordWhole) {
    const QByteArray inhalt = grosseDatei();
    test::writeAll(p("EMeldung.Dat"), inhalt);
    RecordFile f;
    f.bind(p("EMeldung.Dat"));
    for (bool rueckwaerts : {false, true}) {
        SCOPED_TRACE(rueckwaerts ? "backwards" : "forwards");
        Lesezaehler zaehler;
        // The scope ends with each pass, so the backward pass starts from a newly opened file.
        Geoeffnet g(f, 300);
        ASSERT_EQ(f.size(), 2000);
        int falsch = 0;
        for (qint64 i = 0; i < 2000; ++i) {
            const qint64 n = rueckwaerts ? 1999 - i : i;
            const Rec300 r = f.readAt<Rec300>(n);
            falsch += QByteArray(r.data(), 300) != inhalt.mid(n * 300, 300);
        }
        EXPECT_EQ(falsch, 0);
        // 600,000 bytes in blocks of 256 KiB, through the file layer's seam.
        EXPECT_GE(zaehler.lesungen, 1);
        // 600,000 / 262,144 is about 2.3, so three blocks cover the file; reading record by record
        // would take 2,000.
        EXPECT_LE(zaehler.lesungen, 3);
    }
    // The shared loop goes the same way.
    Lesezaehler zaehler;
    Geoeffnet g(f, 300);
    qint64 gesehen = 0;
    // A record counts only if the index passed along equals the number stored in it. The 1999
    // expected is one less than the file holds.
    alleSaetze<Rec300>(f, [&](qint64 i, const Rec300& r) { gesehen += nummer(r) == i; });
    EXPECT_EQ(gesehen, 1999);
    EXPECT_GE(zaehler.lesungen, 1);
    EXPECT_LE(zaehler.lesungen, 3);
}

// A block that cannot be read, or a file cut short by another program after the open, stops
// the read at the record it reaches, naming the file, the record and why.
TEST_F(RecordFileTest, AFailedOrShortBlockReadNamesFileAndRecord) {
    struct Fall {
        const char* was;
        std::function<void(const QString& pfad)> stoere;
        int scheitertBeim;
        const char* grund;
    };
    // Record 1500 begins at byte 450,000, outside the first 256 KiB, so it needs the second read,
    // the one that fails. In the other case the file ends at byte 300,000, well before that
    // record.
    const Fall faelle[] = {
        {"read fails", [](const QString&) {}, 2, "Input/output error"},
        {"cut short", [](const QString& pfad) { ASSERT_EQ(::truncate(QFile::encodeName(pfad).constData(), 300 * 1000), 0); },
         0, "the file was cut short from elsewhere"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        test::writeAll(p("EMeldung.Dat"), grosseDatei());
        RecordFile f;
        f.bind(p("EMeldung.Dat"));
        Lesezaehler zaehler(fall.scheitertBeim);
        Geoeffnet g(f, 300);
        EXPECT_EQ(nummer(f.readAt<Rec300>(1)), 1);
        // The disturbance comes after the open and a first good read, so the size was still right
        // when the file was opened.
        fall.stoere(p("EMeldung.Dat"));
        try {
            f.readAt<Rec300>(1500);
            ADD_FAILURE() << "no error";
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("EMeldung.Dat"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("reading record 1500 failed"))) << e.what();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(fall.grund))) << e.what();
        }
        // What was read before stays readable; the file was never written.
        EXPECT_EQ(nummer(f.readAt<Rec300>(2)), 2);
    }
}

// Reads after a write see the new bytes, not the block read before it.
TEST_F(RecordFileTest, AReadAfterAWriteSeesTheWrittenRecord) {
    test::writeAll(p("EMeldung.Dat"), grosseDatei());
    RecordFile f;
    f.bind(p("EMeldung.Dat"));
    Geoeffnet g(f, 300);
    // This read brings in the block that also holds record 8, so the write to record 7 meets data
    // already in memory.
    EXPECT_EQ(nummer(f.readAt<Rec300>(7)), 7);
    Rec300 neu;
    neu.setStr(0, 255, "geaendert");
    f.writeAt(7, neu);
    EXPECT_EQ(f.readAt<Rec300>(7).str(0, 255), QByteArray("geaendert"));
    EXPECT_EQ(nummer(f.readAt<Rec300>(8)), 8);
}

TEST(ShortString, ReaderIgnoresBytesAfterLengthWriterKeepsThem) {
    Rec8 r;
    // The length byte says 2, so the reader stops after xy although more letters follow.
    std::memcpy(r.data(), "\x02xyzuvw", 8);
    EXPECT_EQ(r.str(0, 7), QByteArray("xy"));
    r.setStr(0, 7, "A");
    // Only the length and the A are new. The literal is split because A is a hex digit and would
    // otherwise join the escape before it.
    EXPECT_EQ(QByteArray(r.data(), 8), QByteArray("\x01" "Ayzuvw\0", 8));
    r.setStr(0, 3, "ABCDEFG");
    EXPECT_EQ(r.str(0, 3), QByteArray("ABC"));
    r.b[0] = char(200); // damaged length
    // A length of 200 is cut to the field's maximum of 7, so the reader stays inside the record.
    EXPECT_EQ(r.str(0, 7).size(), 7);
}

namespace {
// One failing operation and the words its message must carry, in German and English.
struct FehlerFall {
    const char* name;
    std::function<void(RecordFile&, const QString& dir)> tun;
    const char* deutsch;
    const char* englisch;
};
} // namespace

TEST_F(RecordFileTest, EveryFailureNamesFileOperationAndRecord) {
    // Reading and writing share one position: after one record is written it stands at 1, hence
    // the message about record 1. The case that binds another name does so itself, after the loop
    // has bound Kari.Dat.
    const FehlerFall faelle[] = {
        {"open missing", [](RecordFile& f, const QString&) { f.open(288); }, "die Datei fehlt",
         "the file does not exist"},
        {"read past end",
         [](RecordFile& f, const QString&) {
             f.create(8);
             Rec8 r;
             f.write(r);
             f.read(r);
         },
         "Lesen von Satz 1 fehlgeschlagen: die Datei hat 8 Bytes", "reading record 1 failed: the file has 8 bytes"},
        {"seek beyond",
         [](RecordFile& f, const QString&) {
             f.create(8);
             f.write(Rec8{});
             f.seek(3);
         },
         "Positionieren auf Satz 3 fehlgeschlagen: die Datei hat 1 S", "seeking record 3 failed: the file holds 1 records"},
        {"seek negative",
         [](RecordFile& f, const QString&) {
             f.create(8);
             f.seek(-1);
         },
         "Satz -1", "record -1"},
        {"size when closed", [](RecordFile& f, const QString&) { (void)f.size(); }, "nicht geöffnet", "not open"},
        {"wrong record size",
         [](RecordFile& f, const QString&) {
             f.create(8);
             TVeranstaltungRecord r;
             f.write(r);
         },
         "Satzgröße 614", "record size 614 does not match the open record size 8"},
        {"erase missing", [](RecordFile& f, const QString&) { f.erase(); }, "Löschen fehlgeschlagen", "erasing failed"},
        {"create in missing directory",
         [](RecordFile& f, const QString& verz) {
             f.bind(verz + QStringLiteral("/fehlt/x.dat"));
             f.create(8);
         },
         "Anlegen fehlgeschlagen", "creating it failed"},
    };
    for (char sprache : {'D', 'E'}) {
        // The language is global and must be set before the failure. The loop ends with E, the one
        // the other tests expect.
        G().Sprache = sprache;
        for (const FehlerFall& fall : faelle) {
            SCOPED_TRACE(fall.name);
            RecordFile f;
            f.bind(p("Kari.Dat"));
            // Several cases create the file, while opening and erasing need it absent, also in the
            // second language.
            QFile::remove(p("Kari.Dat"));
            try {
                fall.tun(f, dir->path());
                FAIL() << "no error";
            } catch (const IoFehler& e) {
                // Capitals are ignored because one case uses x.dat and the others Kari.Dat.
                EXPECT_TRUE(e.text().contains(QStringLiteral(".dat"), Qt::CaseInsensitive)) << e.what();
                EXPECT_TRUE(e.text().contains(QString::fromUtf8(sprache == 'D' ? fall.deutsch : fall.englisch)))
                    << e.what();
            }
        }
    }
}

TEST_F(RecordFileTest, CreateTruncatesTheExistingFileOfAnyCapitals) {
    test::writeAll(p("KARI.DAT"), QByteArray(288 * 3, 'x'));
    RecordFile f;
    f.bind(p("Kari.Dat"));
    f.create(288);
    EXPECT_EQ(f.size(), 0);
    f.close();
    // The old spelling stays and no second file appears beside it.
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("KARI.DAT")});
    EXPECT_EQ(test::readAll(p("KARI.DAT")).size(), 0);
}

TEST_F(RecordFileTest, SizeCountsWholeRecordsAndWriteExtendsAtTheEnd) {
    // 21 bytes hold two whole records and a tail of five bytes, which size leaves out.
    test::writeAll(p("x.dat"), QByteArray(8 * 2 + 5, 'q'));
    RecordFile f;
    f.bind(p("x.dat"));
    f.open(8);
    EXPECT_EQ(f.size(), 2);
    Rec8 r;
    r.setStr(0, 7, "neu");
    // Record 2 starts at byte 16, so the write covers the tail and brings the file to 24 bytes.
    f.writeAt(2, r); // over the partial tail
    EXPECT_EQ(f.size(), 3);
    EXPECT_EQ(f.position(), 3);
    f.close();
    const QByteArray bytes = test::readAll(p("x.dat"));
    EXPECT_EQ(bytes.size(), 24);
    EXPECT_EQ(bytes.left(16), QByteArray(16, 'q'));
}

TEST_F(RecordFileTest, OpenedScopeClosesOnEveryWayOut) {
    test::writeAll(p("x.dat"), QByteArray(8, '\0'));
    RecordFile f;
    f.bind(p("x.dat"));
    try {
        Geoeffnet g(f, 8);
        EXPECT_TRUE(f.isOpen());
        // Record 5 is not there, so the exception leaves the scope and g has closed the file
        // before the handler runs.
        g->readAt<Rec8>(5);
    } catch (const IoFehler&) {
    }
    EXPECT_FALSE(f.isOpen());
}

TEST_F(RecordFileTest, RecordTypesKeepTheBytesTheyDoNotInterpret) {
    // A club record read from a foreign file and written back changes only the field set.
    auto fremd = test::tempDir(QStringLiteral("small-club"));
    const QByteArray vorher = test::readAll(fremd->filePath(QStringLiteral("m_Verein.dat")));
    RecordFile f;
    f.bind(fremd->filePath(QStringLiteral("M_VEREIN.DAT")));
    f.open(TVereinRecord::Groesse);
    TVereinRecord v = f.readAt<TVereinRecord>(1);
    EXPECT_EQ(v.Vereinsname(), QByteArray("SV Blau-Wei\xDF e.V."));
    v.setOrt("Bonn");
    f.writeAt(1, v);
    f.close();
    const QByteArray nachher = test::readAll(fremd->filePath(QStringLiteral("m_Verein.dat")));
    ASSERT_EQ(nachher.size(), vorher.size());
    int anders = 0;
    for (int i = 0; i < vorher.size(); ++i)
        anders += vorher[i] != nachher[i];
    // An upper bound, since a new byte may equal the old one by chance.
    EXPECT_LE(anders, 5); // length byte and the four letters
    // Record 1 starts at byte 380 and the field lies 170 bytes into it.
    EXPECT_EQ(nachher.mid(380 + 170, 5), QByteArray("\x04" "Bonn"));
    EXPECT_EQ(nachher.left(380), vorher.left(380));
}

TEST_F(RecordFileTest, HeaderOfAForeignCompetition) {
    auto fremd = test::tempDir(QStringLiteral("big-club"));
    RecordFile f;
    f.bind(fremd->filePath(QStringLiteral("veranst.tit")));
    f.open(TVeranstaltungRecord::Groesse);
    EXPECT_EQ(f.size(), 1);
    const auto v = f.readAt<TVeranstaltungRecord>(0);
    f.close();
    EXPECT_EQ(v.Titelzeile1(), QByteArray("Gro\xDF" "es Schwimmfest"));
    EXPECT_EQ(v.Titelzeile2(), QByteArray("Stadionbad Musterstadt"));
    EXPECT_EQ(v.Meldezahl(), 20);
    EXPECT_FALSE(v.ZeitenMitStunden());
}

TEST(VeranstRecord, LongestSecondTitleLineIsReadWhole) {
    TVeranstaltungRecord v;
    // A fill other than zero makes a write beyond the field visible in what follows.
    v.b.fill(char(0x77));
    const QByteArray lang(255, 'z');
    v.setTitelzeile2(lang);
    EXPECT_EQ(v.Titelzeile2(), lang);
    EXPECT_EQ(v.u8(71), 255);
    EXPECT_EQ(v.Meldezahl(), 0x77); // the fields after it are untouched
    // 300 characters are cut to 255. Stored in one byte unchecked, the length would wrap to 44.
    v.setTitelzeile2(QByteArray(300, 'y'));
    EXPECT_EQ(v.Titelzeile2(), QByteArray(255, 'y'));
}
