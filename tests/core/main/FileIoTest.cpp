/*
 * Checks that a save either stands whole or leaves the old bytes, and that each refusal names the
 * file concerned. The fixture gives a test its own directory and binds the program to it; the
 * tests then write through RecordFile, schreibeAtomar or io::NeueDatei and compare the raw bytes
 * on disk afterwards. Faults are injected by a StoerungsEinsatz that lives as long as its scope,
 * so the files are laid down before it is created. Other tests cover what may be opened at all,
 * how names are resolved, and which temporaries a program start clears away.
 */
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/RecordFile.h"
#include "core/records/KariRecord.h"
#include "support/Stoerung.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace zr;
using test::readAll;
using test::writeAll;

namespace {

class Schreibschicht : public ::testing::Test {
protected:
    // The directory must exist before the program is bound to it: tests that go through G() or
    // datenPfad() work on the files in it.
    void SetUp() override {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'E');
    }
    QString p(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }
    QString p(const char* name) const { return p(QString::fromUtf8(name)); }
    // Temporaries left in the test directory itself, hidden ones included; subdirectories are not
    // searched. An empty list after a failed save means it cleaned up after itself.
    QStringList temporaere() const {
        QStringList r;
        for (const QString& n : QDir(dir->path()).entryList(QDir::Files | QDir::Hidden))
            if (io::istTemporaer(n))
                r << n;
        return r;
    }
    std::unique_ptr<QTemporaryDir> dir;
};

TKampfrichterRecord kari(const char* name) {
    TKampfrichterRecord r;
    r.setName(name);
    return r;
}

// Three records of 288 bytes, 864 in all. Record 0 has an empty name, so the named ones are 1
// (Anna Alt) and 2 (Bert Bach), and the next free number is 3.
QByteArray dreiKari() {
    QByteArray b;
    for (const char* n : {"", "Anna Alt", "Bert Bach"}) {
        const auto r = kari(n);
        b += QByteArray(r.data(), r.Groesse);
    }
    return b;
}

// One way of writing a file: what it does and how many bytes it writes, for the half-way fault.
struct Schreibweg {
    const char* name;
    const char* datei;
    // Makes the content the file has before the write, which must still be there after the fault.
    std::function<QByteArray()> vorher;
    std::function<void(const QString& pfad)> tun;
    // Byte count at which the half-way fault strikes; it has to be less than the whole write or
    // the fault would never come.
    qint64 halb;
};

} // namespace

TEST_F(Schreibschicht, EveryFaultOfEveryWriteLeavesTheOldBytesAndNamesTheFile) {
    // The marks lie inside the new data: 2500 of 5000 bytes for the whole file, 576 of 1152 for
    // the four new records. For a single record the mark is 864 + 144 = 1008, past the three old
    // records and in the middle of the 288 new bytes.
    const Schreibweg wege[] = {
        {"whole file replaced", "Bemerk.Dat", [] { return QByteArray("alte Zeile\r\n"); },
         [](const QString& pfad) { schreibeAtomar(pfad, QByteArray(5000, 'n')); }, 2500},
        {"record overwritten", "Kari.Dat", dreiKari,
         [](const QString& pfad) {
             RecordFile f;
             f.bind(pfad);
             Geoeffnet g(f, TKampfrichterRecord::Groesse);
             g->writeAt(1, kari("Neu Name"));
             // Closed by name inside the try block, so that a fault which shows only at closing
             // also reaches the catch as an exception.
             g->close();
         },
         288 * 3 + 144},
        {"record appended", "Kari.Dat", dreiKari,
         [](const QString& pfad) {
             RecordFile f;
             f.bind(pfad);
             Geoeffnet g(f, TKampfrichterRecord::Groesse);
             g->writeAt(3, kari("Neu Name"));
             g->close();
         },
         288 * 3 + 144},
        {"file created anew", "Kari.Dat", dreiKari,
         [](const QString& pfad) {
             RecordFile f;
             f.bind(pfad);
             f.create(TKampfrichterRecord::Groesse);
             for (int i = 0; i < 4; ++i)
                 f.write(kari("Sortiert"));
             f.close();
         },
         288 * 2},
    };
    for (const Schreibweg& weg : wege) {
        for (const test::Stoerung& s : test::jedeStoerung(QString::fromLatin1(weg.datei), weg.halb)) {
            SCOPED_TRACE(std::string(weg.name) + ": " + s.name);
            const QString pfad = p(QString::fromLatin1(weg.datei));
            const QByteArray alt = weg.vorher();
            // The old content is written again for every fault and before the fault is armed, so
            // no round depends on the one before it.
            writeAll(pfad, alt);
            test::StoerungsEinsatz einsatz(s);
            try {
                weg.tun(pfad);
                ADD_FAILURE() << "no error";
            } catch (const IoFehler& e) {
                EXPECT_TRUE(e.text().contains(QString::fromLatin1(weg.datei))) << e.what();
                // The system's reason has to be in the message too, so the user can tell a full
                // disk from a read error, say.
                EXPECT_TRUE(e.text().contains(io::grund(s.err))) << e.what();
                EXPECT_FALSE(e.text().contains(QLatin1String("Unknown error"))) << e.what();
            }
            // An IoFehler alone could have another cause; this proves that the planned fault was
            // really hit.
            EXPECT_GE(einsatz.ausgeloest(), 1);
            EXPECT_EQ(readAll(pfad), alt);
            EXPECT_EQ(temporaere(), QStringList());
        }
    }
}

// The directory is synced once the new file is in its place. A fault there can no longer bring the
// old bytes back, so the caller gets an error although the new content is readable; what is in
// doubt is whether it outlasts a power loss.
TEST_F(Schreibschicht, AFailedDirectorySyncIsSaidThoughTheNewFileStands) {
    writeAll(p("Bemerk.Dat"), "alt\r\n");
    test::StoerungsEinsatz einsatz({io::Op::SyncDir, EIO, 0, QStringLiteral("Bemerk"), false, ""});
    try {
        schreibeAtomar(p("Bemerk.Dat"), "neu\r\n");
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("Bemerk.Dat"))) << e.what();
        EXPECT_TRUE(e.text().contains(QLatin1String("power loss"))) << e.what();
    }
    EXPECT_EQ(readAll(p("Bemerk.Dat")), QByteArray("neu\r\n"));
}

// After a failed write the opened file takes no more writes but can still be read, and closing it
// stores nothing. Only opening it again allows a new attempt.
TEST_F(Schreibschicht, AFailedRecordWriteIsNeverStoredLaterAndARetryStoresItOnce) {
    writeAll(p("Kari.Dat"), dreiKari());
    RecordFile f;
    f.bind(p("Kari.Dat"));
    {
        // 288 * 3 + 10 = 874: the disk is "full" ten bytes into the new fourth record, after the
        // three old ones.
        test::StoerungsEinsatz einsatz({io::Op::Write, ENOSPC, 288 * 3 + 10, QStringLiteral("Kari"), false, ""});
        Geoeffnet g(f, TKampfrichterRecord::Groesse);
        EXPECT_THROW(g->writeAt(3, kari("Neu Name")), IoFehler);
        // The same action goes on writing: refused, the file stays as opened.
        try {
            g->writeAt(1, kari("Anders"));
            FAIL() << "a write after a failed one went through";
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String("an earlier write failed"))) << e.what();
        }
        // Still three records: neither the broken record 3 nor the refused change to record 1 may
        // show to a reader.
        EXPECT_EQ(g->size(), 3);
        EXPECT_EQ(g->readAt<TKampfrichterRecord>(1).Name(), QByteArray("Anna Alt"));
    }
    // Compared after the scope has closed the file, since closing must not store the failed record
    // late.
    EXPECT_EQ(readAll(p("Kari.Dat")), dreiKari());
    // The retry, after room was made.
    {
        Geoeffnet g(f, TKampfrichterRecord::Groesse);
        // size() is 3 again, so the retry lands as record 3. Had part of the first attempt been
        // kept, the new name would stand in the wrong place or twice.
        g->writeAt(g->size(), kari("Neu Name"));
    }
    Geoeffnet g(f, TKampfrichterRecord::Groesse);
    ASSERT_EQ(g->size(), 4);
    EXPECT_EQ(g->readAt<TKampfrichterRecord>(3).Name(), QByteArray("Neu Name"));
    EXPECT_EQ(readAll(p("Kari.Dat")).left(288 * 3), dreiKari());
}

TEST_F(Schreibschicht, ASavedRecordChangesOnlyItsBytesAndKeepsAPartialTail) {
    // 867 bytes: three whole records and three bytes over, which no record number reaches and
    // which a save must carry along.
    const QByteArray alt = dreiKari() + QByteArray("\x01\x02\x03", 3);
    writeAll(p("Kari.Dat"), alt);
    ::chmod(QFile::encodeName(p("Kari.Dat")).constData(), 0640);
    RecordFile f;
    f.bind(p("Kari.Dat"));
    {
        Geoeffnet g(f, TKampfrichterRecord::Groesse);
        g->writeAt(2, kari("Carl Cord"));
    }
    QByteArray erwartet = alt;
    const auto neu = kari("Carl Cord");
    // Record 2 covers bytes 576 to 863; everything before it and the three bytes after it stay as
    // they were.
    erwartet.replace(288 * 2, 288, QByteArray(neu.data(), neu.Groesse));
    EXPECT_EQ(readAll(p("Kari.Dat")), erwartet);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(p("Kari.Dat")).constData(), &st), 0);
    // The file's rights must survive the save as well; a replacement created with default rights
    // would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(temporaere(), QStringList());
}

TEST_F(Schreibschicht, ReadingNeverOpensTheFileForWriting) {
    writeAll(p("WkTitel.dat"), QByteArray(774 * 2, '\0'));
    RecordFile f;
    // Bound with a capital D while the file on disk has a small one: the name is found regardless
    // of case.
    f.bind(p("WkTitel.Dat"));
    Geoeffnet g(f, 774);
    int gefunden = 0;
    // Each entry in /proc/self/fd is a link to a file this process holds open, so the link target
    // finds the descriptor behind g without asking RecordFile.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (fd.symLinkTarget() != QFileInfo(p("WkTitel.dat")).canonicalFilePath())
            continue;
        ++gefunden;
        const QByteArray info = readAll(QStringLiteral("/proc/self/fdinfo/") + fd.fileName());
        const qsizetype i = info.indexOf("flags:");
        ASSERT_GE(i, 0);
        // The kernel prints the flags in octal, hence base 8; i + 6 skips the six characters of
        // "flags:". O_ACCMODE then leaves only the access mode.
        const int flags = info.mid(i + 6, info.indexOf('\n', i) - i - 6).trimmed().toInt(nullptr, 8);
        EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    }
    // Without this count the test would also pass if the loop had found no descriptor at all.
    EXPECT_EQ(gefunden, 1);
}

namespace {
// Something that stands where a data file belongs but is none.
struct KeineDatei {
    const char* name;
    // Puts the thing at pfad; draussen is a file outside the test directory for links to point to.
    std::function<bool(const QString& pfad, const QString& draussen)> lege; // false: cannot here
    const char* wort;
};
} // namespace

// Every kind is tried with every way of reading or writing. The refusal must come before the open
// has any effect: a FIFO would normally block a reader until a writer appears, and a link would
// lead the write to a file elsewhere.
TEST_F(Schreibschicht, LinksFifosAndDevicesAreRefusedNamingTheFile) {
    auto draussen = test::tempDir();
    const QString fremd = draussen->path() + QStringLiteral("/fremd.txt");
    const KeineDatei arten[] = {
        {"symbolic link", [](const QString& pfad, const QString& d) { return QFile::link(d, pfad); }, "symbolic link"},
        {"dangling link",
         [](const QString& pfad, const QString& d) { return QFile::link(d + QStringLiteral(".fehlt"), pfad); },
         "symbolic link"},
        {"FIFO", [](const QString& pfad, const QString&) { return ::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0; },
         "FIFO"},
        {"device",
         [](const QString& pfad, const QString&) {
             // Only root may make a device node; for others the && ends before mknod and the case
             // is reported as not tried.
             return ::geteuid() == 0 && ::mknod(QFile::encodeName(pfad).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
         },
         "device"},
        {"directory", [](const QString& pfad, const QString&) { return QDir().mkdir(pfad); }, "directory"},
    };
    const std::pair<const char*, std::function<void(const QString&)>> wege[] = {
        {"record read",
         [](const QString& pfad) {
             RecordFile f;
             f.bind(pfad);
             f.open(288);
         }},
        {"record file created",
         [](const QString& pfad) {
             RecordFile f;
             f.bind(pfad);
             f.create(288);
         }},
        {"whole file written", [](const QString& pfad) { schreibeAtomar(pfad, "x\r\n"); }},
        {"whole file read", [](const QString& pfad) { io::leseDatei(pfad, 1 << 20); }},
    };
    for (const KeineDatei& art : arten) {
        for (const auto& [wegName, weg] : wege) {
            SCOPED_TRACE(std::string(art.name) + ", " + wegName);
            writeAll(fremd, "draussen\n");
            const QString pfad = p(QStringLiteral("Kari.Dat"));
            // Clears what the last round left: remove() takes links, FIFOs and device nodes,
            // removeRecursively() the directory, which remove() cannot delete.
            QFile::remove(pfad);
            QDir(pfad).removeRecursively();
            if (!art.lege(pfad, fremd)) {
                std::cout << "not tried (needs root): " << art.name << "\n";
                continue;
            }
            try {
                weg(pfad);
                ADD_FAILURE() << "not refused";
            } catch (const IoFehler& e) {
                EXPECT_TRUE(e.text().contains(QLatin1String("Kari.Dat"))) << e.what();
                EXPECT_TRUE(e.text().contains(QLatin1String(art.wort))) << e.what();
            }
            // The link's target must be untouched, whichever way was tried.
            EXPECT_EQ(readAll(fremd), QByteArray("draussen\n"));
            EXPECT_EQ(temporaere(), QStringList());
        }
    }
}

// The limit itself is still allowed: 1001 bytes pass with a limit of 1001 and are refused with
// 1000, and the message gives the real size.
TEST_F(Schreibschicht, AWholeFileReadIsBoundedByTheLimit) {
    writeAll(p("Bemerk.Dat"), QByteArray(1001, 'x'));
    EXPECT_EQ(io::leseDatei(p("Bemerk.Dat"), 1001).size(), 1001);
    try {
        io::leseDatei(p("Bemerk.Dat"), 1000);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("Bemerk.Dat"))) << e.what();
        EXPECT_TRUE(e.text().contains(QLatin1String("1001 bytes"))) << e.what();
    }
}

TEST_F(Schreibschicht, NamesDifferingOnlyInCapitalsAreRefusedNamingBoth) {
    writeAll(p("WkTitel.dat"), QByteArray(774 * 2, 'a'));
    writeAll(p("WKTITEL.DAT"), QByteArray(774 * 3, 'b'));
    // Even the exact spelling of one of the two files is refused, since choosing either could mean
    // working on the wrong data.
    for (const QString& gefragt : {QStringLiteral("WkTitel.dat"), QStringLiteral("WkTitel.Dat"), QStringLiteral("wktitel.dat")}) {
        SCOPED_TRACE(gefragt.toStdString());
        try {
            loeseAuf(p(gefragt));
            FAIL() << "no error";
        } catch (const IoFehler& e) {
            // Both names appear in a fixed order, capitals first, however the file was asked for.
            EXPECT_TRUE(e.text().contains(QLatin1String("\"WKTITEL.DAT\", \"WkTitel.dat\""))) << e.what();
        }
    }
    EXPECT_THROW(G().WkTitelDatei.open(774), IoFehler);
    EXPECT_THROW(schreibeAtomar(p("wktitel.dat"), "x"), IoFehler);
    EXPECT_EQ(readAll(p("WkTitel.dat")), QByteArray(774 * 2, 'a'));
    QFile::remove(p("WkTitel.dat"));
    // With one of the two gone the name is clear again and resolves to the spelling on disk.
    EXPECT_EQ(loeseAuf(p("WkTitel.Dat")), p("WKTITEL.DAT"));
}

// Each directory has a neighbour whose path is one character shorter and which holds a Kari.Dat of
// its own. A path cut by one character would therefore open a real file without an error, but with
// one record instead of three.
TEST_F(Schreibschicht, LongDirectoryPathsAreHeldWhole) {
    for (int laenge : {69, 141}) {
        SCOPED_TRACE(laenge);
        QString lang = dir->path() + QLatin1Char('/');
        // Filled with 'v' up to the wanted total length; the assertion below catches a temporary
        // directory whose path is already too long.
        lang += QString(laenge - lang.size(), QLatin1Char('v'));
        ASSERT_EQ(lang.size(), laenge);
        const QString kurz = lang.left(laenge - 1);
        ASSERT_TRUE(QDir().mkpath(lang));
        ASSERT_TRUE(QDir().mkpath(kurz));
        writeAll(lang + QStringLiteral("/Kari.Dat"), dreiKari());
        writeAll(kurz + QStringLiteral("/Kari.Dat"), QByteArray(288, 'k'));
        test::bindeProgramm(lang, 'E');
        EXPECT_EQ(G().Programmverzeichnis, lang);
        Geoeffnet g(G().KariDatei, TKampfrichterRecord::Groesse);
        EXPECT_EQ(g->size(), 3);
        EXPECT_EQ(datenPfad(QStringLiteral("Kari.Dat")), lang + QStringLiteral("/Kari.Dat"));
    }
}

TEST_F(Schreibschicht, TemporariesOfAnInterruptedRunGoAtTheNextStartThoseInUseStay) {
    QDir().mkpath(p(QStringLiteral("Export")));
    writeAll(p(QStringLiteral("Kari.Dat.zrtmp-Ab12Cd")), "halb");
    writeAll(p(QStringLiteral("Export/Meldung.txt.zrtmp-xYz789")), "halb");
    // Looks similar, but "zu-lang" is not the ending of a temporary, so the file counts as foreign
    // and must stay.
    writeAll(p(QStringLiteral("Kari.Dat.zrtmp-zu-lang")), "fremd");
    writeAll(p(QStringLiteral("Kari.Dat")), dreiKari());
    // Holds a temporary of its own until commit(), which the clearing at the next start must leave
    // alone.
    io::NeueDatei laufend(p(QStringLiteral("Bemerk.Dat")));
    // The Kari temporary and the one laufend uses; the one in Export is not seen by temporaere().
    ASSERT_EQ(temporaere().size(), 2);
    test::bindeProgramm(dir->path(), 'E');
    EXPECT_EQ(temporaere().size(), 1) << temporaere().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFile::exists(p(QStringLiteral("Kari.Dat.zrtmp-Ab12Cd"))));
    EXPECT_FALSE(QFile::exists(p(QStringLiteral("Export/Meldung.txt.zrtmp-xYz789"))));
    EXPECT_TRUE(QFile::exists(p(QStringLiteral("Kari.Dat.zrtmp-zu-lang"))));
    // The surviving temporary must still be usable: the commit puts its content in place under the
    // real name.
    laufend.schreibe("neu\r\n");
    laufend.commit();
    EXPECT_EQ(readAll(p(QStringLiteral("Bemerk.Dat"))), QByteArray("neu\r\n"));
    EXPECT_EQ(readAll(p(QStringLiteral("Kari.Dat"))), dreiKari());
}

TEST_F(Schreibschicht, ARealFullDiskLeavesEveryFileAsItWas) {
    test::KleineFestplatte platte(256);
    if (!platte.da())
        GTEST_SKIP() << "no small disk to fill: " << platte.grund().toStdString();
    const QString d = platte.pfad();
    test::bindeProgramm(d, 'E');
    writeAll(d + QStringLiteral("/Kari.Dat"), dreiKari());
    writeAll(d + QStringLiteral("/Bemerk.Dat"), "alt\r\n");
    // Filled only after both files are written, so that there are old bytes to keep.
    platte.fuelle();
    RecordFile f;
    f.bind(d + QStringLiteral("/Kari.Dat"));
    {
        Geoeffnet g(f, TKampfrichterRecord::Groesse);
        // Record 1 already exists and the file would not grow, yet the save needs room and has to
        // fail cleanly without it.
        EXPECT_THROW(g->writeAt(1, kari("Voll")), IoFehler);
    }
    try {
        schreibeAtomar(d + QStringLiteral("/Bemerk.Dat"), QByteArray(8192, 'n'));
        FAIL() << "no error on a full disk";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("Bemerk.Dat"))) << e.what();
        EXPECT_TRUE(e.text().contains(io::grund(ENOSPC))) << e.what();
    }
    EXPECT_EQ(readAll(d + QStringLiteral("/Kari.Dat")), dreiKari());
    EXPECT_EQ(readAll(d + QStringLiteral("/Bemerk.Dat")), QByteArray("alt\r\n"));
    // Room again: the same save goes through.
    QFile::remove(d + QStringLiteral("/fuellung"));
    {
        // The same RecordFile is opened anew; the earlier failure does not cling to it.
        Geoeffnet g(f, TKampfrichterRecord::Groesse);
        g->writeAt(1, kari("Voll"));
    }
    // Record 1 starts at byte 288 and its name's text one byte later.
    EXPECT_EQ(test::readAll(d + QStringLiteral("/Kari.Dat")).mid(288 + 1, 4), QByteArray("Voll"));
    // G() was bound to the small disk above; later tests must not find it still pointing there.
    G().zuruecksetzen();
}
