#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/transfer/Bemerkungen.h"
#include "core/transfer/Meldedatei.h"
#include "core/transfer/Packen.h"
#include "core/transfer/Transfer.h"
#include "support/Stoerung.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>

#include <sys/stat.h>

using namespace zr;
using test::readAll;
using test::writeAll;

namespace {
ino_t inode(const QString& pfad) {
    struct stat st {};
    ::stat(QFile::encodeName(pfad).constData(), &st);
    return st.st_ino;
}
} // namespace

TEST(Schreibwege, RemarksAreRewrittenOnlyWhenTheyChanged) {
    auto dir = test::tempDir();
    test::bindeProgramm(dir->path(), 'E');
    const QString pfad = dir->path() + QStringLiteral("/Bemerk.Dat");
    writeAll(pfad, "eins\r\nzwei\r\n");
    const ino_t vorher = inode(pfad);
    EXPECT_FALSE(SpeichereBemerkungen({"eins", "zwei"}, pfad));
    EXPECT_EQ(inode(pfad), vorher);
    // The same lines with other line ends are written, so that the file holds what is sent.
    writeAll(pfad, "eins\nzwei\n");
    EXPECT_TRUE(SpeichereBemerkungen({"eins", "zwei"}, pfad));
    EXPECT_EQ(readAll(pfad), QByteArray("eins\r\nzwei\r\n"));
    EXPECT_TRUE(SpeichereBemerkungen({"eins"}, pfad));
    EXPECT_EQ(readAll(pfad), QByteArray("eins\r\n"));
    // A file longer than the memo keeps what the memo cannot show until the remarks change.
    QByteArray lang;
    for (int i = 1; i <= 12; ++i)
        lang += "z" + QByteArray::number(i) + (i == 3 ? QByteArray(100, 'x') : QByteArray()) + "\n";
    writeAll(pfad, lang);
    QString gekuerzt;
    const QList<QByteArray> gelesen = LeseBemerkungen(pfad, &gekuerzt);
    ASSERT_FALSE(gekuerzt.isEmpty());
    EXPECT_FALSE(SpeichereBemerkungen(gelesen, pfad));
    EXPECT_EQ(readAll(pfad), lang);
    QList<QByteArray> geaendert = gelesen;
    geaendert[0] = "neu";
    EXPECT_TRUE(SpeichereBemerkungen(geaendert, pfad));
    EXPECT_EQ(LeseBemerkungen(pfad), geaendert);
}

namespace {
struct Strom {
    const char* name;
    const char* datei;
    std::function<void(const QString& dir, const QString& ziel)> tun;
    // The entry file is a working file: packed, then removed; only the archive is synced.
    bool gesichert = true;
    const char* unter = ""; // the folder below the program directory it is written in
};

// A transfer whose packing fails keeps its documents in Export; that write's own failure is
// what passes here, the packing's is expected.
void behalteNachPackfehler(const QString&, const QString&) {
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    try {
        FuehreTransferDurch(lauf, [](Archivbau&) { throw IoFehler(QStringLiteral("packing refused")); });
    } catch (const IoFehler& e) {
        if (e.text().contains(QStringLiteral("could not be kept")))
            throw;
    }
}
} // namespace

TEST(Schreibwege, EveryFaultOfTheEntryFileAndTheArchiveLeavesTheOldFile) {
    const Strom wege[] = {
        {"entry file", "Meldung.txt",
         [](const QString&, const QString& ziel) {
             TLaufDaten lauf;
             SchreibeMeldedatei(lauf, ziel);
         },
         false},
        {"archive", "Archiv.Zip",
         [](const QString& dir, const QString& ziel) {
             Packe(ziel, {dir + QStringLiteral("/Kari.Dat"), dir + QStringLiteral("/EMeldung.Dat")});
         }},
        // Large enough to be deflated in parts on several threads.
        {"archive from memory", "Archiv.Zip",
         [](const QString& dir, const QString& ziel) {
             QList<Archiveintrag> e{{QStringLiteral("a.DSV"), readAll(dir + QStringLiteral("/EMeldung.Dat"))}};
             for (int i = 0; i < 4; ++i)
                 e.append({QStringLiteral("b%1.rtf").arg(i), QByteArray(300000, char('r' + i))});
             Packe(ziel, e);
         }},
        // One part whose entries stand in another order in the archive: libzip writes it into the file.
        {"archive in another order than added", "Archiv.Zip",
         [](const QString& dir, const QString& ziel) {
             Archivbau bau(ziel);
             bau.fuegeHinzu({QStringLiteral("Liste.rtf"), QByteArray(5000, 'l')}, 1);
             bau.fuegeHinzu({QStringLiteral("a.DSV"), readAll(dir + QStringLiteral("/EMeldung.Dat"))}, 0);
             bau.schreibe();
         }},
        // More parts than are deflated at once: the first wait in a working file beside the archive.
        {"archive with parts set aside", "Archiv.Zip",
         [](const QString&, const QString& ziel) {
             QList<Archiveintrag> e;
             for (int i = 0; i < 10; ++i)
                 e.append({QStringLiteral("c%1.rtf").arg(i), QByteArray(300000, char('a' + i))});
             Packe(ziel, e);
         }},
        {"document kept after a failed packing", "Meldebogen_-_SVBlau-Weisse.V..rtf", behalteNachPackfehler, false,
         "Export"},
    };
    for (const Strom& weg : wege) {
        for (const test::Stoerung& s : test::jedeStoerung(QString::fromLatin1(weg.datei), 200)) {
            if (!weg.gesichert && s.op == io::Op::Sync)
                continue;
            SCOPED_TRACE(std::string(weg.name) + ": " + s.name);
            auto dir = test::tempDir(QStringLiteral("small-club"));
            test::bindeProgramm(dir->path(), 'E');
            const QString ordner = dir->path() + QLatin1Char('/') + QLatin1String(weg.unter);
            QDir().mkpath(ordner);
            const QString ziel = ordner + QLatin1Char('/') + QString::fromLatin1(weg.datei);
            writeAll(ziel, "alte Datei");
            {
                test::StoerungsEinsatz einsatz(s);
                try {
                    weg.tun(dir->path(), ziel);
                    ADD_FAILURE() << "no error";
                } catch (const IoFehler& e) {
                    EXPECT_TRUE(e.text().contains(QString::fromLatin1(weg.datei))) << e.what();
                    EXPECT_TRUE(e.text().contains(io::grund(s.err))) << e.what();
                }
                EXPECT_GE(einsatz.ausgeloest(), 1);
            }
            EXPECT_EQ(readAll(ziel), QByteArray("alte Datei"));
            for (const QString& n : QDir(ordner).entryList(QDir::Files))
                EXPECT_FALSE(io::istTemporaer(n)) << n.toStdString();
            // Without the fault the same write goes through.
            weg.tun(dir->path(), ziel);
            EXPECT_NE(readAll(ziel), QByteArray("alte Datei"));
        }
    }
}
