// The archive, the whole transfer run and the transfer command, on real files.
#include "support/Programmverzeichnis.h"
#include "support/Stoerung.h"
#include "support/TestSupport.h"
#include "cli/Cli.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"
#include "core/transfer/Archivvermerk.h"
#include "core/transfer/Ausgabenamen.h"
#include "core/transfer/Packen.h"
#include "core/transfer/Transfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <csignal>
#include <functional>
#include <map>

#include <sys/resource.h>

using namespace zr;
using namespace zr::test;

namespace {

// The folder of the cases comes in as a macro from the build.
const QString kCases = QStringLiteral(ZR_TRANSFER_CASES);

struct Eintrag {
    std::string name;
    QByteArray inhalt;
    zip_uint16_t methode;
    zip_uint16_t verschluesselung;
};

// Reads an archive back with libzip, in the stored order.
std::vector<Eintrag> leseArchiv(const QString& pfad) {
    std::vector<Eintrag> v;
    int err = 0;
    // ZIP_CHECKCONS makes libzip compare the local headers with the central directory, so an
    // archive whose two descriptions disagree does not open.
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        // The failure is noted here and the list stays empty, so callers go on and fail again at
        // their comparison of the names.
        ADD_FAILURE() << "cannot open " << pfad.toStdString() << " (" << err << ")";
        return v;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        // The buffer has the stated size and is zero at first. An entry that cannot be opened is
        // thus still listed, and the positions of the others stay right.
        QByteArray inhalt(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, inhalt.data(), st.size);
            zip_fclose(f);
        }
        v.push_back({st.name, inhalt, st.comp_method, st.encryption_method});
    }
    zip_close(za);
    return v;
}

std::vector<std::string> namen(const std::vector<Eintrag>& v) {
    std::vector<std::string> n;
    for (const Eintrag& e : v)
        n.push_back(e.name);
    return n;
}

// The unzip tool is a second reader beside libzip, so an archive that merely the writing library
// accepts is noticed. A crash of the tool gives -1, which differs from its own exit codes.
int unzip(const QStringList& args, QString* ausgabe = nullptr) {
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    p.waitForFinished(30000);
    if (ausgabe)
        *ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Fingerprints of every file outside Export, to show that a run changes none but Bemerk.Dat.
std::map<QString, QByteArray> fingerabdruecke(const QString& dir) {
    std::map<QString, QByteArray> m;
    // The listing does not descend, so whatever a run puts into Export has no influence on the
    // result.
    for (const QString& n : QDir(dir).entryList(QDir::Files))
        m[n] = QCryptographicHash::hash(readAll(dir + QLatin1Char('/') + n), QCryptographicHash::Sha256);
    return m;
}

// Directories are listed too, as some tests put one in the way of a file. A missing Export folder
// gives an empty list.
QStringList exportInhalt(const QString& dir) {
    return QDir(dir + QStringLiteral("/Export")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// --- packing -------------------------------------------------------------------------

TEST(Packe, ReihenfolgeNamenDeflateOhneVerschluesselung) {
    auto tmp = tempDir();
    QDir(tmp->path()).mkpath(QStringLiteral("tief/unten"));
    const QString a = tmp->path() + QStringLiteral("/tief/unten/b.DSV");
    const QString b = tmp->path() + QStringLiteral("/tief/a.rtf");
    const QString c = tmp->path() + QStringLiteral("/Liste(001).rtf");
    writeAll(a, QByteArray(5000, 'x') + "DSV\r\n");
    writeAll(b, "{\\rtf1 a}\r\n");
    // An empty file must become an entry as well, not be skipped.
    writeAll(c, QByteArray());
    const QString archiv = tmp->path() + QStringLiteral("/out.Zip");
    writeAll(archiv, "not an archive from before");
    // The leftover carries the archive's name in front, which is how the next packing recognises
    // and removes it.
    const QString rest = tmp->path() + QStringLiteral("/out.Zip.0badf00d.tmp"); // of an interrupted run
    writeAll(rest, "half an archive");
    Packe(archiv, {a, b, c});
    EXPECT_FALSE(QFile::exists(rest));

    const auto e = leseArchiv(archiv);
    // The names come in the order of the arguments, which is not the alphabetical one, and without
    // their folders.
    ASSERT_EQ(namen(e), (std::vector<std::string>{"b.DSV", "a.rtf", "Liste(001).rtf"}));
    EXPECT_EQ(e[0].inhalt, readAll(a));
    EXPECT_EQ(e[1].inhalt, readAll(b));
    EXPECT_EQ(e[2].inhalt, QByteArray());
    for (const Eintrag& x : e) {
        // This holds for the empty file too: it is not merely stored.
        EXPECT_EQ(x.methode, ZIP_CM_DEFLATE) << x.name;
        EXPECT_EQ(x.verschluesselung, ZIP_EM_NONE) << x.name;
    }
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b) && QFile::exists(c)); // the files stay
    QString liste;
    EXPECT_EQ(unzip({QStringLiteral("-t"), archiv}), 0);
    EXPECT_EQ(unzip({QStringLiteral("-l"), archiv}, &liste), 0);
    // The blank in front and the line end behind make sure that the entry's whole name is matched
    // and not the end of a longer path.
    EXPECT_TRUE(liste.contains(QStringLiteral(" b.DSV\n"))) << liste.toStdString();
    EXPECT_FALSE(liste.contains(QStringLiteral("tief"))) << liste.toStdString();
}

// Raw deflate of `daten` at `stufe`; memory level 8 or 9 (zlib's own default and libzip's).
QByteArray deflate(const QByteArray& daten, int stufe, int speicher) {
    z_stream z{};
    // Negative window bits select a raw stream without zlib's header and checksum, the form in
    // which a ZIP file holds its entries.
    if (deflateInit2(&z, stufe, Z_DEFLATED, -MAX_WBITS, speicher, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives room for the worst case, so a single call with Z_FINISH completes the
    // stream and no loop is needed.
    QByteArray aus(qsizetype(deflateBound(&z, uLong(daten.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten.constData()));
    z.avail_in = uInt(daten.size());
    z.next_out = reinterpret_cast<Bytef*>(aus.data());
    z.avail_out = uInt(aus.size());
    // The argument types select zlib's function here, not this helper of the same name.
    const int rc = deflate(&z, Z_FINISH);
    aus.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    // A failure is returned as an empty array. Even empty input gives a stream of some bytes, so
    // the two cannot be confused.
    return rc == Z_STREAM_END ? aus : QByteArray();
}

TEST(Packe, DeflateMitStufeSechs) {
    // Entry-file-like text on which the levels give different streams.
    QByteArray text;
    // The fixed start value makes the text the same on every run, so the comparison of the levels
    // below cannot succeed once and fail another time.
    quint32 x = 7;
    for (int i = 0; i < 3000; ++i) {
        x = x * 1103515245u + 12345u;
        text += "PNMELDUNG: Name-" + QByteArray::number(x % 977) + ", Vorname;" + QByteArray::number(x % 100000) +
                "; W; 19" + QByteArray::number(70 + x % 30) + "; ;\r\nSTARTS:  " + QByteArray::number(x % 40) + ";  " +
                QByteArray::number(x % 9) + ":" + QByteArray::number(10 + x % 50) + ",00;\r\n";
    }
    // The memory level changes the stream as well, so the result for either of the two counts as
    // level 6.
    const QByteArray stufe6[] = {deflate(text, 6, 8), deflate(text, 6, 9)};
    ASSERT_FALSE(stufe6[0].isEmpty() || stufe6[1].isEmpty());
    // Checks the test data itself: if level 5, 7 or 9 gave the same bytes, the final comparison
    // could not tell which level was used. speicher - 8 turns memory level 8 or 9 into index 0 or
    // 1.
    for (int speicher : {8, 9})
        for (int andere : {5, 7, 9})
            ASSERT_NE(deflate(text, andere, speicher), stufe6[speicher - 8]) << andere;

    auto tmp = tempDir();
    const QString datei = tmp->path() + QStringLiteral("/m.DSV");
    writeAll(datei, text);
    const QString archiv = tmp->path() + QStringLiteral("/out.Zip");
    Packe(archiv, {datei});

    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(za, nullptr) << err;
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    QByteArray roh(qsizetype(st.comp_size), '\0');
    // ZIP_FL_COMPRESSED delivers the bytes as they are stored, which is needed to compare the
    // stream and not its content.
    zip_file_t* f = zip_fopen_index(za, 0, ZIP_FL_COMPRESSED);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, roh.data(), st.comp_size), zip_int64_t(st.comp_size));
    zip_fclose(f);
    zip_close(za);
    EXPECT_TRUE(roh == stufe6[0] || roh == stufe6[1]) << "compressed " << roh.size() << " bytes; level 6 gives "
                                                      << stufe6[0].size() << " or " << stufe6[1].size();
}

// A set large enough to be deflated in parts on several threads: the archive holds every entry
// in order under its name, with its bytes, each as one level-6 deflate stream of its own; the
// builder gives every entry back before it writes.
TEST(Packe, GrosseMengeAusDemSpeicherInReihenfolgeUndStufeSechs) {
    QList<Archiveintrag> eintraege;
    quint32 x = 11;
    for (int i = 0; i < 24; ++i) {
        QByteArray text;
        // The texts grow from at least 90000 bytes to at least 113000, so all of them have
        // different lengths and a mix-up of two entries cannot go unseen. The text for number 5 is
        // then replaced by an empty one.
        while (text.size() < 90000 + i * 1000) {
            x = x * 1103515245u + 12345u;
            text += "{\\plain \\fs18 Seite " + QByteArray::number(i) + " Zeile " + QByteArray::number(x % 5000) + "\\par}\r\n";
        }
        eintraege.append({QStringLiteral("Liste(%1).rtf").arg(i, 3, 10, QLatin1Char('0')), i == 5 ? QByteArray() : text});
    }
    // Noise deflates to more than its size: its part needs more room than text would.
    QByteArray rauschen;
    for (int i = 0; i < 300000; ++i) {
        x = x * 1103515245u + 12345u;
        rauschen.append(char(x >> 24));
    }
    // The noise goes in front of Liste(007).rtf, so the 25 names are out of alphabetical order and
    // sorting them would be noticed.
    eintraege.insert(7, {QStringLiteral("Rauschen.bin"), rauschen});
    auto tmp = tempDir();
    const QString archiv = tmp->path() + QStringLiteral("/gross.Zip");
    {
        // What a failed run keeps: every entry again, in order, under its name, before the archive
        // is written and, from the archive, after it.
        Archivbau bau(archiv);
        for (const Archiveintrag& e : eintraege)
            bau.fuegeHinzu(e);
        // An ASSERT inside the lambda leaves the lambda alone, not the test, so the steps after it
        // still run.
        const auto gibtAllesZurueck = [&](const char* wann) {
            const QList<Archiveintrag> zurueck = bau.eintraege();
            ASSERT_EQ(zurueck.size(), eintraege.size()) << wann;
            for (qsizetype i = 0; i < eintraege.size(); ++i) {
                EXPECT_EQ(zurueck.at(i).name, eintraege.at(i).name) << wann;
                EXPECT_EQ(zurueck.at(i).inhalt, eintraege.at(i).inhalt)
                    << wann << " " << eintraege.at(i).name.toStdString();
            }
        };
        gibtAllesZurueck("before writing");
        EXPECT_EQ(bau.namen().size(), eintraege.size());
        // Adding entries works in memory; the archive appears with schreibe().
        EXPECT_FALSE(QFile::exists(archiv));
        bau.schreibe();
        gibtAllesZurueck("after writing");
        // The archive is removed so that the one examined below can come only from Packe.
        QFile::remove(archiv);
    }
    Packe(archiv, eintraege);
    // The list has to hold the archive alone, which also shows that no temporary file is left.
    EXPECT_EQ(QDir(tmp->path()).entryList(QDir::Files), QStringList{QStringLiteral("gross.Zip")});

    const auto gelesen = leseArchiv(archiv);
    ASSERT_EQ(gelesen.size(), size_t(eintraege.size()));
    int err = 0;
    // leseArchiv returns unpacked contents, so the archive is opened once more to get at the
    // stored bytes.
    zip_t* za = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(za, nullptr) << err;
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        const Archiveintrag& e = eintraege.at(i);
        EXPECT_EQ(gelesen[size_t(i)].name, e.name.toStdString());
        EXPECT_EQ(gelesen[size_t(i)].inhalt, e.inhalt) << e.name.toStdString();
        EXPECT_EQ(gelesen[size_t(i)].methode, ZIP_CM_DEFLATE) << e.name.toStdString();
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(za, zip_uint64_t(i), 0, &st), 0);
        QByteArray roh(qsizetype(st.comp_size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), ZIP_FL_COMPRESSED);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(zip_fread(f, roh.data(), st.comp_size), zip_int64_t(st.comp_size));
        zip_fclose(f);
        // Each entry must equal a stream made from its content alone. Parts that shared a
        // dictionary or were joined differently would give other bytes, even though they unpack
        // correctly.
        EXPECT_TRUE(roh == deflate(e.inhalt, 6, 8) || roh == deflate(e.inhalt, 6, 9)) << e.name.toStdString();
    }
    zip_close(za);
    EXPECT_EQ(unzip({QStringLiteral("-tq"), archiv}), 0);
}

TEST(Packe, FehlendeDateiHinterlaesstKeinArchiv) {
    auto tmp = tempDir();
    const QString a = tmp->path() + QStringLiteral("/a.DSV");
    writeAll(a, "x");
    const QString fehlt = tmp->path() + QStringLiteral("/Meldebogen_-_X.rtf");
    const QString archiv = tmp->path() + QStringLiteral("/out.Zip");
    bindeProgramm(tmp->path(), 'E');
    try {
        // The first file is readable and the second is missing, so the failure comes after a valid
        // entry. The message has to name the archive as well as the missing file.
        Packe(archiv, {a, fehlt});
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(archiv))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(fehlt))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(archiv));
}

TEST(Packe, UnschreibbaresZielWirdBenannt) {
    auto tmp = tempDir();
    const QString a = tmp->path() + QStringLiteral("/a.DSV");
    writeAll(a, "x");
    // The folder of the archive does not exist, and packing does not create it.
    const QString archiv = tmp->path() + QStringLiteral("/fehlt/out.Zip");
    EXPECT_THROW(Packe(archiv, {a}), IoFehler);
    EXPECT_FALSE(QFile::exists(archiv));
}

// A write that fails half-way (the file size limit stands in for a full disk) and a file that
// cannot be read: the archive from before stays byte for byte, no temporary file is left.
TEST(Packe, FehlschlagLaesstDasAlteArchivUnberuehrt) {
    auto tmp = tempDir();
    const QString archiv = tmp->path() + QStringLiteral("/out.Zip");
    const QString gross = tmp->path() + QStringLiteral("/gross.DSV");
    QByteArray rauschen;
    quint32 x = 1;
    for (int i = 0; i < 400000; ++i) {
        x = x * 1103515245u + 12345u;
        rauschen.append(char(x >> 24)); // incompressible: the archive is as big as the file
    }
    writeAll(gross, rauschen);
    // Two such files are two parts: the write that fails is one of many while the archive is made.
    const QString noch = tmp->path() + QStringLiteral("/noch.rtf");
    writeAll(noch, rauschen);
    struct Fall {
        const char* was;
        QStringList dateien;
        rlim_t grenze;
        const char* grund;
    };
    // The limits are chosen against 400000 bytes of noise per file. 64 KiB is reached within the
    // first file; 512 KiB, or 524288 bytes, is more than one file and less than two, so the second
    // write error comes when a whole part already fits.
    const Fall faelle[] = {
        {"write fails", {gross}, 64 * 1024, "File too large"},
        {"write of several parts fails", {gross, noch}, 512 * 1024, "File too large"},
        {"file missing", {gross, tmp->path() + QStringLiteral("/fehlt.rtf")}, RLIM_INFINITY, "fehlt.rtf"},
        {"nothing to pack", {}, RLIM_INFINITY, "Entry has been deleted"},
    };
    for (const Fall& f : faelle) {
        // The old archive is written before the limit is set, so the limit can hit nothing but the
        // packing.
        writeAll(archiv, "the archive of the last good run");
        rlimit alt{};
        getrlimit(RLIMIT_FSIZE, &alt);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write
        // returns an error instead, which the program can report.
        const auto altesSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit neu = alt;
        // Just the soft limit is lowered. Raising it again up to the unchanged hard limit needs no
        // special rights.
        neu.rlim_cur = f.grenze;
        setrlimit(RLIMIT_FSIZE, &neu);
        // If nothing is thrown the message stays empty and both checks of its text fail, so no
        // separate failure is needed.
        QString meldung;
        try {
            Packe(archiv, f.dateien);
        } catch (const IoFehler& e) {
            meldung = e.text();
        }
        // Limit and signal are restored before the checks, so they apply neither to the test's own
        // output nor to the next case.
        setrlimit(RLIMIT_FSIZE, &alt);
        signal(SIGXFSZ, altesSignal);
        EXPECT_TRUE(meldung.contains(QDir::toNativeSeparators(archiv))) << f.was << ": " << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QLatin1String(f.grund))) << f.was << ": " << meldung.toStdString();
        EXPECT_EQ(readAll(archiv), QByteArray("the archive of the last good run")) << f.was;
        // The exact list of names shows that no temporary file remains beside the sources and the
        // old archive.
        EXPECT_EQ(QDir(tmp->path()).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("gross.DSV"), QStringLiteral("noch.rtf"), QStringLiteral("out.Zip")}))
            << f.was;
    }
}

// --- the run -------------------------------------------------------------------------

std::vector<std::string> fallNamen() {
    std::vector<std::string> v;
    for (const QString& n : faelle(kCases))
        v.push_back(n.toStdString());
    return v;
}

// The parameter is the name of a case folder; a new folder with a case.json becomes a test without
// any change here.
class Lauf : public ::testing::TestWithParam<std::string> {};

TEST_P(Lauf, NurDasArchivBleibtUndEnthaeltDieErwarteteMeldedatei) {
    const QString fallDir = kCases + QLatin1Char('/') + QString::fromStdString(GetParam());
    const QJsonObject fall = leseFall(fallDir + QStringLiteral("/case.json"));
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), fall);
    bindeProgramm(tmp->path(), 'D');
    // The fingerprints are taken once the directory is complete, so every later difference comes
    // from the run.
    auto vorher = fingerabdruecke(tmp->path());

    TLaufDaten lauf;
    const QJsonArray verweigert =
        fall.value(QStringLiteral("erwartet")).toObject().value(QStringLiteral("verweigert")).toArray();
    // A case with "verweigert" describes damaged data. It expects an error with all the listed
    // pieces of text and ends here, without an expected entry file.
    if (!verweigert.isEmpty()) {
        // The pieces of text are in English, so the language is changed before the run.
        bindeProgramm(tmp->path(), 'E');
        try {
            FuehreTransferDurch(lauf);
            FAIL() << "damaged data were accepted";
        } catch (const IoFehler& e) {
            for (const QJsonValue& teil : verweigert)
                EXPECT_TRUE(e.text().contains(teil.toString())) << e.text().toStdString();
        }
        // The refusal comes before the first write: not even the Export folder may exist.
        EXPECT_FALSE(QFileInfo::exists(tmp->path() + QStringLiteral("/Export")));
        EXPECT_EQ(fingerabdruecke(tmp->path()), vorher);
        return;
    }
    BereiteLaufVor(lauf);
    const TransferErgebnis erg = FuehreTransferDurch(lauf);

    const QString dateiname = QString::fromLatin1(lauf.Dateiname);
    EXPECT_EQ(erg.archiv, tmp->path() + QStringLiteral("/Export/") + dateiname + QStringLiteral(".Zip"));
    EXPECT_EQ(exportInhalt(tmp->path()), QStringList{dateiname + QStringLiteral(".Zip")});

    // The order of the archive is fixed: the entry file, the form, then the list pages by number.
    // The count of pages is known only after the run, so the names are collected here.
    std::vector<std::string> erwartet{(dateiname + QStringLiteral(".DSV")).toStdString(),
                                      MeldebogenName(lauf).toStdString()};
    ASSERT_GE(lauf.ListenSeiten, 1);
    for (int s = 1; s <= lauf.ListenSeiten; ++s)
        erwartet.push_back(ListenseiteName(lauf, s).toStdString());
    const auto eintraege = leseArchiv(erg.archiv);
    ASSERT_EQ(namen(eintraege), erwartet);
    EXPECT_EQ(erg.eintraege.size(), qsizetype(erwartet.size()));
    // An empty text means that the entry file equals the expected one.
    const QString diff = unterschied(readAll(fallDir + QStringLiteral("/expected.DSV")), eintraege[0].inhalt);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    for (size_t i = 1; i < eintraege.size(); ++i)
        EXPECT_TRUE(eintraege[i].inhalt.startsWith("{\\rtf1")) << eintraege[i].name;
    EXPECT_EQ(unzip({QStringLiteral("-tq"), erg.archiv}), 0);

    // Only Bemerk.Dat may change: its lines come back with CR LF after each; beside it the note
    // of which archive this run wrote.
    auto nachher = fingerabdruecke(tmp->path());
    // erase returns how many entries it removed, so 1 also proves that the run wrote the note.
    EXPECT_EQ(nachher.erase(QStringLiteral("Archiv.txt")), 1u);
    vorher.erase(QStringLiteral("Bemerk.Dat"));
    nachher.erase(QStringLiteral("Bemerk.Dat"));
    EXPECT_EQ(vorher, nachher);
    QByteArray bemerkungen;
    for (const QByteArray& z : lauf.Bemerkungen)
        bemerkungen += z + "\r\n";
    EXPECT_EQ(readAll(tmp->path() + QStringLiteral("/Bemerk.Dat")), bemerkungen);
}

// The test framework allows letters, digits and underscores in the name of a test, so "voll-9999"
// becomes "voll_9999". Two folders that differ just in such characters would get the same name,
// which is not allowed.
INSTANTIATE_TEST_SUITE_P(Faelle, Lauf, ::testing::ValuesIn(fallNamen()), [](const auto& p) {
    std::string s = p.param;
    // isalnum is undefined for negative values, which a plain char can have; hence the cast.
    for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
});

QString fallJson(const char* name) { return kCases + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/case.json"); }

// The returned object owns the directory and deletes it when it goes away, so a test must keep it
// in a variable even when it needs no path.
std::unique_ptr<QTemporaryDir> baue(const char* fall, char sprache = 'E') {
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), leseFall(fallJson(fall)));
    bindeProgramm(tmp->path(), sprache);
    return tmp;
}

TEST(Lauf, WiederholungErsetztDasArchiv) {
    auto tmp = baue("voll-9999");
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    const TransferErgebnis erst = FuehreTransferDurch(lauf);
    const auto ersteEintraege = namen(leseArchiv(erst.archiv));
    // The second run uses the same run data, so counts or lists left over from the first would
    // change its archive.
    const TransferErgebnis zweit = FuehreTransferDurch(lauf);
    EXPECT_EQ(zweit.archiv, erst.archiv);
    EXPECT_EQ(namen(leseArchiv(zweit.archiv)), ersteEintraege);
    EXPECT_EQ(exportInhalt(tmp->path()).size(), 1);
    EXPECT_EQ(lauf.AnzahlSchwimmerStaffeln, 7); // counted once per run, not added up
}

QString unrtf(const QString& dir, const QByteArray& rtf) {
    // The same file name is used for every document, so each call replaces the one before.
    writeAll(dir + QStringLiteral("/doc.rtf"), rtf);
    QProcess p;
    p.setWorkingDirectory(dir); // unrtf drops the pictures it finds into the current directory
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), QStringLiteral("doc.rtf")});
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

TEST(Lauf, FormularUndListeSindFuerEinenLeserLesbar) {
    auto tmp = baue("voll-9999");
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    const auto e = leseArchiv(FuehreTransferDurch(lauf).archiv);
    ASSERT_GE(e.size(), 3u);
    // The reader works in a directory of its own, so the files it drops do not land in the program
    // directory.
    auto leser = tempDir();
    // Entry 0 is the entry file; the form is entry 1 and the first list page entry 2.
    const QString bogen = unrtf(leser->path(), e[1].inhalt);
    EXPECT_TRUE(bogen.contains(QStringLiteral("Auswahl Bezirk Oberbayern"))) << bogen.toStdString();
    const QString liste = unrtf(leser->path(), e[2].inhalt);
    EXPECT_TRUE(liste.contains(QStringLiteral("Muster, Anna"))) << liste.toStdString();
    EXPECT_TRUE(liste.contains(QStringLiteral("Schmidt, Peter"))) << liste.toStdString();
}

TEST(Lauf, AltesArchivInAndererSchreibweiseWirdErsetzt) {
    auto tmp = baue("leer");
    QDir(tmp->path()).mkdir(QStringLiteral("Export"));
    // This is the name the case gives its archive, apart from the upper-case ending. Where file
    // names are case-sensitive, plain overwriting would leave both files.
    writeAll(tmp->path() + QStringLiteral("/Export/010513-KoelnSporthalle-Me-SVBlau-Weisse.V..ZIP"), "old");
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    FuehreTransferDurch(lauf);
    EXPECT_EQ(exportInhalt(tmp->path()), QStringList{QStringLiteral("010513-KoelnSporthalle-Me-SVBlau-Weisse.V..Zip")});
}

// What `send` may mail: the archive of the last successful run, while data and archive are
// as that run left them.
TEST(Lauf, NurDasArchivDesLetztenErfolgreichenLaufsDerJetzigenDatenIstVersandfertig) {
    struct Fall {
        const char* was;
        // The change gets the program directory and the path of the finished archive and is
        // applied between the run and the question what may be sent.
        std::function<void(const QString& dir, const QString& archiv)> aendere;
        const char* grund; // empty: the archive is fit to send
    };
    // Reads the whole file, replaces each occurrence and writes it back, so the rest of the note
    // stays valid.
    const auto ersetzeZeile = [](const QString& pfad, const QByteArray& von, const QByteArray& nach) {
        writeAll(pfad, readAll(pfad).replace(von, nach));
    };
    const Fall faelle[] = {
        {"nothing changed", [](const QString&, const QString&) {}, ""},
        {"a swimmer's file changed",
         [](const QString& d, const QString&) {
             // Appending a few bytes is enough: what counts is whether the file differs from the
             // state after the run, not whether it can still be read.
             QFile f(d + QStringLiteral("/EMeldung.Dat"));
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(8, 'x'));
         },
         "The data has changed since the last successful transfer"},
        {"a details file appeared",
         [](const QString& d, const QString&) { writeAll(d + QStringLiteral("/Details.ini"), "[x]\n"); },
         "The data has changed"},
        {"the archive was changed", [](const QString&, const QString& a) { writeAll(a, readAll(a) + "x"); },
         "has been changed since the transfer"},
        {"the archive was deleted", [](const QString&, const QString& a) { QFile::remove(a); }, "is missing"},
        {"no note", [](const QString& d, const QString&) { QFile::remove(d + QStringLiteral("/Archiv.txt")); },
         "No transfer has written an archive"},
        {"the note points outside Export",
         [&](const QString& d, const QString&) {
             const QString n = d + QStringLiteral("/Archiv.txt");
             // The archive's name stands in the second line of the note behind eight bytes. It is
             // replaced by a path to a file that does exist, so the refusal must come from the
             // place and not from a missing file.
             const QByteArray name = readAll(n).split('\n').at(1).mid(8);
             ersetzeZeile(n, name, "../Bemerk.Dat");
         },
         "damaged"},
        {"the note is cut short",
         [](const QString& d, const QString&) {
             const QString n = d + QStringLiteral("/Archiv.txt");
             writeAll(n, readAll(n).left(60));
         },
         "damaged"},
    };
    for (const Fall& f : faelle) {
        // The changes destroy data, so every case starts from a new directory and a successful
        // run.
        auto tmp = baue("voll-9999");
        TLaufDaten lauf;
        BereiteLaufVor(lauf);
        const QString archiv = FuehreTransferDurch(lauf).archiv;
        f.aendere(tmp->path(), archiv);
        const Versandarchiv v = VersandfertigesArchiv();
        // An empty reason marks the case in which the archive is fit to send; the result then
        // carries the path and the time of the run.
        if (!*f.grund) {
            EXPECT_EQ(v.archiv, archiv) << f.was << ": " << v.grund.toStdString();
            EXPECT_TRUE(v.zeit.isValid()) << f.was;
            continue;
        }
        // In all other cases the path must be empty, so that a caller who looks at it alone has
        // nothing to send.
        EXPECT_TRUE(v.archiv.isEmpty()) << f.was;
        EXPECT_TRUE(v.grund.contains(QLatin1String(f.grund))) << f.was << ": " << v.grund.toStdString();
    }
}

// A failed run keeps the archive of the run before; while the data is unchanged it is still
// the one to send, once the data has changed there is none.
TEST(Lauf, FehlgeschlagenerLaufBehaeltDasAlteArchiv) {
    auto tmp = baue("voll-9999");
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    const QString archiv = FuehreTransferDurch(lauf).archiv;
    const QByteArray gut = readAll(archiv);

    // The packer is a parameter of the run. This one throws at once, so nothing of the new archive
    // reaches the disk.
    const Packer scheitert = [](Archivbau&) { throw IoFehler(QStringLiteral("disk full")); };
    EXPECT_THROW(FuehreTransferDurch(lauf, scheitert), IoFehler);
    EXPECT_EQ(readAll(archiv), gut);
    // The data is unchanged and the old note still fits the old archive, so it stays ready to
    // send.
    EXPECT_EQ(VersandfertigesArchiv().archiv, archiv);

    {
        // The disk runs full half-way through the new archive: the message names it and why.
        StoerungsEinsatz einsatz({io::Op::Write, ENOSPC, 2000, QStringLiteral(".Zip"), false, "archive"});
        try {
            FuehreTransferDurch(lauf);
            ADD_FAILURE() << "no error";
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(archiv))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(io::grund(ENOSPC))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("The unpacked files stay in"))) << e.text().toStdString();
        }
        // Shows that the disturbance really took place, as otherwise the error could have had
        // another cause.
        EXPECT_EQ(einsatz.ausgeloest(), 1);
    }
    EXPECT_EQ(readAll(archiv), gut);
    EXPECT_EQ(VersandfertigesArchiv().archiv, archiv);

    // The new remarks exist in memory only. The printout fails before they are saved, so the data
    // on disk still matches the note.
    lauf.Bemerkungen = {"geänderte Bemerkung"};
    EXPECT_THROW(FuehreTransferDurch(lauf, {}, [] { throw IoFehler(QStringLiteral("printer gone")); }), IoFehler);
    EXPECT_EQ(readAll(archiv), gut);
    EXPECT_EQ(VersandfertigesArchiv().archiv, archiv); // the remarks were not saved either
    // Now the file itself changes, and the same archive is no longer the one to send.
    writeAll(tmp->path() + QStringLiteral("/Bemerk.Dat"), "anders\r\n");
    EXPECT_TRUE(VersandfertigesArchiv().archiv.isEmpty());
}

TEST(Lauf, MehrereListenseitenInReihenfolge) {
    auto tmp = tempDir(QStringLiteral("big-club"));
    bindeProgramm(tmp->path(), 'D');
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    const TransferErgebnis erg = FuehreTransferDurch(lauf);
    // One page would not show anything about the order, so the data must fill at least two.
    ASSERT_GT(lauf.ListenSeiten, 1);
    const auto e = namen(leseArchiv(erg.archiv));
    ASSERT_EQ(e.size(), size_t(2 + lauf.ListenSeiten));
    // Two entries precede the list, so page s is entry 1 + s: page 1 has index 2.
    for (int s = 1; s <= lauf.ListenSeiten; ++s)
        EXPECT_EQ(e[size_t(1 + s)], ListenseiteName(lauf, s).toStdString());
    EXPECT_EQ(exportInhalt(tmp->path()).size(), 1);
    EXPECT_EQ(unzip({QStringLiteral("-tq"), erg.archiv}), 0);
}

TEST(Lauf, SemikolonImVereinsnamenSchreibtNichts) {
    QJsonObject fall = leseFall(fallJson("voll-9999"));
    QJsonObject v = fall.value(QStringLiteral("verein")).toObject();
    // The semicolon separates the fields of the entry file, so a place name containing one would
    // shift all fields behind it. The run must refuse it.
    v.insert(QStringLiteral("ort"), QStringLiteral("Garmisch;Partenkirchen"));
    // value() returns a copy of the inner object, so the changed club has to be put back into the
    // case.
    fall.insert(QStringLiteral("verein"), v);
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), fall);
    bindeProgramm(tmp->path(), 'E');
    const auto vorher = fingerabdruecke(tmp->path());
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    try {
        FuehreTransferDurch(lauf);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        // Record 0 of the club file is the entry address; the club is record 1.
        EXPECT_TRUE(e.text().contains(QStringLiteral("record 1, field Ort"))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(tmp->path() + QStringLiteral("/Export")));
    EXPECT_EQ(fingerabdruecke(tmp->path()), vorher);
}

// A failed packing leaves the documents it was given under their names, byte for byte what a
// good run packs; the next good run leaves only its archive.
TEST(Lauf, PackfehlerBehaeltDieDateienUndMeldetIhn) {
    auto tmp = baue("voll-9999");
    const auto vorher = fingerabdruecke(tmp->path());
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    // Changed remarks make it visible whether a failed run saves them.
    lauf.Bemerkungen = {"neu"};
    QList<Archiveintrag> gegeben;
    // This packer notes the documents it is given and then fails, so the files kept on disk can be
    // compared with them.
    const Packer scheitert = [&](Archivbau& bau) {
        gegeben = bau.eintraege();
        throw IoFehler(QStringLiteral("Archive \"%1\": packing failed (No space left on device).").arg(bau.archiv()));
    };
    try {
        FuehreTransferDurch(lauf, scheitert);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("No space left on device"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("The unpacked files stay in"))) << e.text().toStdString();
    }
    const QString d = QString::fromLatin1(lauf.Dateiname);
    QStringList erwartet{d + QStringLiteral(".DSV"), MeldebogenName(lauf)};
    for (int s = 1; s <= lauf.ListenSeiten; ++s)
        erwartet << ListenseiteName(lauf, s);
    // The folder is listed by name, so the expected names are sorted too.
    erwartet.sort();
    EXPECT_EQ(exportInhalt(tmp->path()), erwartet);
    // The equal fingerprints also show that the failed run wrote no Archiv.txt.
    EXPECT_EQ(fingerabdruecke(tmp->path()), vorher); // the remarks are not saved either
    ASSERT_EQ(gegeben.size(), erwartet.size());
    for (const Archiveintrag& e : gegeben)
        EXPECT_EQ(readAll(tmp->path() + QStringLiteral("/Export/") + e.name), e.inhalt) << e.name.toStdString();

    // The working names an earlier program wrote its pages under go as well.
    writeAll(tmp->path() + QStringLiteral("/Export/MeldeBog.rtf"), "old form");
    writeAll(tmp->path() + QStringLiteral("/Export/List-001.rtf"), "old page");
    const TransferErgebnis erg = FuehreTransferDurch(lauf);
    EXPECT_EQ(exportInhalt(tmp->path()), QStringList{QFileInfo(erg.archiv).fileName()});
    const auto gepackt = leseArchiv(erg.archiv);
    ASSERT_EQ(gepackt.size(), size_t(gegeben.size()));
    for (size_t i = 0; i < gepackt.size(); ++i) {
        // The good run packs the same names and bytes that the failed one was given, so the kept
        // files can stand in for the archive.
        EXPECT_EQ(gepackt[i].name, gegeben[qsizetype(i)].name.toStdString());
        EXPECT_EQ(gepackt[i].inhalt, gegeben[qsizetype(i)].inhalt) << gepackt[i].name;
    }
}

// Form and list are made when the printout runs, and nothing is packed or on the disk yet.
TEST(Lauf, DruckenNachDenDokumentenVorDemPacken) {
    auto tmp = baue("voll-9999");
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    // The start value differs from an empty list, so a printout that is not called at all fails
    // the check below.
    QStringList beimDrucken{QStringLiteral("not printed")};
    int seitenBeimDrucken = 0;
    // An empty second argument selects the normal packer; the third is called for the printout.
    FuehreTransferDurch(lauf, {}, [&] {
        beimDrucken = exportInhalt(tmp->path());
        seitenBeimDrucken = lauf.ListenSeiten;
    });
    EXPECT_EQ(beimDrucken, QStringList{});
    EXPECT_GE(seitenBeimDrucken, 1);
    EXPECT_EQ(exportInhalt(tmp->path()).size(), 1);
}

TEST(Lauf, DruckfehlerStopptVorDemArchiv) {
    auto tmp = baue("voll-9999");
    const auto vorher = fingerabdruecke(tmp->path());
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    // The printout comes before the packing, so its error must prevent the archive.
    EXPECT_THROW(FuehreTransferDurch(lauf, {}, [] { throw IoFehler(QStringLiteral("printer gone")); }), IoFehler);
    EXPECT_FALSE(exportInhalt(tmp->path()).join(QLatin1Char(' ')).contains(QStringLiteral(".Zip")));
    // The documents are kept: entry file, form and one file per list page. For two pages that
    // makes four.
    EXPECT_EQ(exportInhalt(tmp->path()).size(), 2 + lauf.ListenSeiten);
    EXPECT_EQ(fingerabdruecke(tmp->path()), vorher);
}

// A directory in the way of a document a failed run keeps: both failures are said, the
// document is named.
TEST(Lauf, BehaltenScheitertMitDateinamen) {
    auto tmp = baue("voll-9999");
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    // The directory has another one inside it, so it can be neither replaced by a file nor removed
    // as an empty directory.
    QDir(tmp->path()).mkpath(QStringLiteral("Export/Meldebogen_-_AuswahlBezirkOberbayern.rtf/voll"));
    const Packer scheitert = [](Archivbau&) { throw IoFehler(QStringLiteral("disk full")); };
    try {
        FuehreTransferDurch(lauf, scheitert);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        // The second failure must not hide the first: the message carries the reason of the
        // packing and that of the keeping.
        EXPECT_TRUE(e.text().contains(QStringLiteral("disk full"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("The unpacked files could not be kept"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Meldebogen_-_AuswahlBezirkOberbayern.rtf"))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(tmp->path() + QStringLiteral("/Export/") + QString::fromLatin1(lauf.Dateiname) +
                               QStringLiteral(".Zip")));
}

TEST(Lauf, AltesArchivDasNichtWeichtStopptDenLauf) {
    auto tmp = baue("leer");
    // A directory that is not empty bears the archive's name, so it cannot be cleared away like an
    // old archive file.
    QDir(tmp->path()).mkpath(QStringLiteral("Export/010513-KoelnSporthalle-Me-SVBlau-Weisse.V..Zip/x"));
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    try {
        FuehreTransferDurch(lauf);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("010513-KoelnSporthalle-Me-SVBlau-Weisse.V..Zip"))) << e.text().toStdString();
    }
    // The run stops without leaving its documents beside the obstacle.
    EXPECT_EQ(exportInhalt(tmp->path()), QStringList{QStringLiteral("010513-KoelnSporthalle-Me-SVBlau-Weisse.V..Zip")});
}

TEST(Lauf, OhneVereinKeinLauf) {
    QJsonObject fall = leseFall(fallJson("leer"));
    // Without this key the club file consists of the address record alone.
    fall.remove(QStringLiteral("verein"));
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), fall);
    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    try {
        // BereiteLaufVor is left out on purpose of the check: the run itself has to notice that
        // there is no club.
        FuehreTransferDurch(lauf);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("no entering club"))) << e.text().toStdString();
    }
}

// --- the command ----------------------------------------------------------------------

struct Befehlsausgabe {
    int rc;
    QString out, err;
};

// Runs the command inside the test process with its two outputs directed into strings, so exit
// code, output and messages can be checked separately.
Befehlsausgabe befehl(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    cli::Ausgabe io{o, e};
    const int rc = cli::run(args, io);
    o.flush();
    e.flush();
    return {rc, out, err};
}

// Damaged files of the foreign small club: the run refuses before anything is written and names
// the file and the record, as `show` does; the command says it and exits 1.
struct Schadensfall {
    const char* was;
    const char* datei;
    // Gets the intact bytes of the file and returns the damaged ones.
    std::function<QByteArray(QByteArray)> beschaedige;
    std::vector<const char*> meldungEnthaelt;
    const char* genannt = nullptr; // the file whose path the message names, when not `datei`
};

// The test framework finds this function through the type of its argument and prints the short
// description instead of the raw bytes of the structure.
void PrintTo(const Schadensfall& f, std::ostream* os) { *os << f.was; }

// Overwrites bytes without changing the length, so the file keeps its record boundaries and the
// damage is limited to one field. The array is a copy; the caller's stays as it was.
QByteArray ersetzt(QByteArray b, qsizetype off, const QByteArray& durch) { return b.replace(off, durch.size(), durch); }

class Beschaedigt : public ::testing::TestWithParam<Schadensfall> {};

TEST_P(Beschaedigt, LaufUndBefehlVerweigernUndSchreibenNichts) {
    const Schadensfall& f = GetParam();
    auto tmp = tempDir(QStringLiteral("small-club"));
    const QString pfad = tmp->path() + QLatin1Char('/') + QLatin1String(f.datei);
    writeAll(pfad, f.beschaedige(readAll(pfad)));
    const auto vorher = fingerabdruecke(tmp->path());
    // The same check serves the run's exception and the command's error output, so both must name
    // the damage and the file in the same way.
    const auto enthaelt = [&](const QString& text) {
        for (const char* teil : f.meldungEnthaelt)
            EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << f.was << ": " << text.toStdString();
        const QString genannt = tmp->path() + QLatin1Char('/') + QLatin1String(f.genannt ? f.genannt : f.datei);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(genannt))) << text.toStdString();
    };

    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    try {
        FuehreTransferDurch(lauf);
        ADD_FAILURE() << f.was << ": the run went through";
    } catch (const IoFehler& e) {
        enthaelt(e.text());
    }
    // The command gets --declare, so it fails because of the data and not because the declaration
    // is missing.
    const auto r = befehl({QStringLiteral("transfer"), tmp->path(), QStringLiteral("--declare"), QStringLiteral("--language"),
                           QStringLiteral("E")});
    EXPECT_EQ(r.rc, 1);
    enthaelt(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nothing has been written"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp->path() + QStringLiteral("/Export")));
    EXPECT_EQ(fingerabdruecke(tmp->path()), vorher);
}

// Offsets in EMeldung.Dat are record * 306 plus the place in the record: 306 + 28 is the length
// byte of Vorname in record 1, and 306 * 2 + 86 the event index of the first slot in record 2,
// whose time begins two bytes later. The new values reappear in the messages: 0x40 is 64, 0xC8 is
// 200 and 0x39 is 57. Two-byte numbers have the low byte first; they are given with an explicit
// length because the zero byte would otherwise end the text.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Beschaedigt,
    ::testing::Values(
        Schadensfall{"event table one byte short", "WkTitel.dat", [](QByteArray b) { return b.left(b.size() - 1); },
                     {"WkTitel.dat", "incomplete record 4"}},
        Schadensfall{"entry file of one byte", "EMeldung.Dat", [](QByteArray b) { return b.left(1); },
                     {"EMeldung.Dat", "incomplete record 0"}},
        Schadensfall{"empty officials file", "Kari.Dat", [](QByteArray) { return QByteArray(); },
                     {"Kari.Dat", "record 0 needs 288"}},
        Schadensfall{"first name longer than its field", "EMeldung.Dat",
                     [](QByteArray b) { return ersetzt(b, 306 + 28, "\x40"); },
                     {"record 1 (Muster, ", "field Vorname: length 64, at most 25"}},
        Schadensfall{"title longer than its field", "Veranst.Tit", [](QByteArray b) { return ersetzt(b, 0, "\xC8"); },
                     {"record 0, field Titelzeile1: length 200, at most 70"}},
        Schadensfall{"entry time longer than its field", "EMeldung.Dat",
                     [](QByteArray b) { return ersetzt(b, 306 * 2 + 86 + 2, "\x09"); },
                     {"record 2 (Beispiel, Bernd), slot 1, field Meldezeit: length 9, at most 8"}},
        Schadensfall{"event index beyond the table", "EMeldung.Dat",
                     [](QByteArray b) { return ersetzt(b, 306 * 2 + 86, QByteArray("\x39\x00", 2)); },
                     {"record 2 (Beispiel, Bernd), slot 1: event index 57, but WkTitel.dat holds 4 events"}},
        Schadensfall{"one fee short", "MeldGeld.dat", [](QByteArray b) { return b.left(b.size() - 6); },
                     {"MeldGeld.dat", "holds fees for 3 events, WkTitel.dat has 4 events"}},
        // Entries stored without hours under a header that now asks for them would reach the
        // entry file as "-3h21::05,30".
        Schadensfall{"header switched to times with hours", "Veranst.Tit",
                     [](QByteArray b) { return ersetzt(b, 561, "\x01"); },
                     {"record 1 (Muster, ", "slot 1, field Meldezeit: \" 1:05,30\" is no entry time with hours"},
                     "EMeldung.Dat"},
        Schadensfall{"record number not its place", "EMeldung.Dat",
                     [](QByteArray b) { return ersetzt(b, 306, QByteArray("\x02\x00", 2)); },
                     {"record 1 (Muster, ", "carries Nummer 2"}}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(Befehl, OhneVersicherungZeigtTexteUndSchreibtNichts) {
    auto tmp = baue("voll-9999");
    const auto vorher = fingerabdruecke(tmp->path());
    const auto r = befehl({QStringLiteral("transfer"), tmp->path(), QStringLiteral("--language"), QStringLiteral("F")});
    // 3 marks a call that lacks only the declaration. It differs from 1 for a failed run and 2 for
    // a wrong call.
    EXPECT_EQ(r.rc, 3);
    EXPECT_TRUE(r.out.contains(QStringLiteral(" ont rempli les règlements de licence de leur fédération."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Les participants et équipes inscrits"))) << r.out.toStdString();
    // The texts to be declared go to the normal output, the hint at the missing option to the
    // error output.
    EXPECT_TRUE(r.err.contains(QStringLiteral("--declare"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp->path() + QStringLiteral("/Export")));
    EXPECT_EQ(fingerabdruecke(tmp->path()), vorher);
}

TEST(Befehl, MitVersicherungArchivZahlenUndBetrag) {
    auto tmp = baue("voll-9999");
    // Remarks beyond the memo's ten lines: said, and the file stays as it was.
    const QByteArray bemerkungen = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n";
    writeAll(tmp->path() + QStringLiteral("/Bemerk.Dat"), bemerkungen);
    const auto r = befehl({QStringLiteral("transfer"), tmp->path(), QStringLiteral("--declare"), QStringLiteral("--language"),
                           QStringLiteral("E")});
    // Both remarks in the error output are warnings: the transfer still succeeds.
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Bemerk.Dat holds more than the comments take (10 lines of 90 characters): "
                                              "not taken are line 11.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("the ANSPRECHPARTNER line (Format 5) holds 255 characters")))
        << r.err.toStdString();
    EXPECT_EQ(readAll(tmp->path() + QStringLiteral("/Bemerk.Dat")), bemerkungen);
    const QString archiv = QDir::toNativeSeparators(
        tmp->path() + QStringLiteral("/Export/030302-HallenbadSued-Me-AuswahlBezirkOberbayern.Zip"));
    // The path of the archive is the first line of the output, followed by the numbers.
    EXPECT_TRUE(r.out.startsWith(archiv + QLatin1Char('\n'))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n4 individual entries\n5 relay-entries\nEntering-Fee:        93.00 Euro\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("4 officials, 7 swimmers and relay teams"))) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(archiv));
}

struct Aufruffall {
    const char* was;
    // The directory comes first in each call, so a further path among these arguments is a second
    // directory.
    QStringList argsNachDir; // DIR is put first
    int rc;
    const char* err;
};

void PrintTo(const Aufruffall& f, std::ostream* os) { *os << f.was; }

class Aufruf : public ::testing::TestWithParam<Aufruffall> {};

TEST_P(Aufruf, FalscheAufrufeWerdenAbgelehnt) {
    const Aufruffall& f = GetParam();
    auto tmp = baue("leer");
    // The directory itself is a valid case, so each refusal must be due to the arguments.
    const auto r = befehl(QStringList{QStringLiteral("transfer"), tmp->path()} + f.argsNachDir);
    EXPECT_EQ(r.rc, f.rc);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(f.err))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp->path() + QStringLiteral("/Export")));
}

// In the second case --language stands last, so no value can follow it. In the last one /tmp
// exists, so the refusal concerns the number of directories and not a missing one.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Aufruf,
    ::testing::Values(
        Aufruffall{"unknown language", {QStringLiteral("--language"), QStringLiteral("Q"), QStringLiteral("--declare")}, 2,
                   "--language takes D, E or F"},
        Aufruffall{"language without value", {QStringLiteral("--declare"), QStringLiteral("--language")}, 2, "needs a value"},
        Aufruffall{"unknown option", {QStringLiteral("--declare"), QStringLiteral("--bogus")}, 2, "unknown option --bogus"},
        Aufruffall{"two directories", {QStringLiteral("/tmp"), QStringLiteral("--declare")}, 2, "only one directory"}));

TEST(Befehl, KeinVerzeichnis) {
    auto tmp = tempDir();
    const auto r = befehl({QStringLiteral("transfer"), tmp->path() + QStringLiteral("/fehlt"), QStringLiteral("--declare")});
    // A directory that does not exist counts as a wrong call, hence 2 and not the 1 of a failed
    // run.
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is no directory"))) << r.err.toStdString();
}

TEST(Befehl, FehlerImLaufGibtEinsUndDieMeldung) {
    QJsonObject fall = leseFall(fallJson("leer"));
    QJsonObject v = fall.value(QStringLiteral("verein")).toObject();
    // The semicolon is in the club's name this time, and the German message has to name record and
    // field.
    v.insert(QStringLiteral("name"), QStringLiteral("SV;Blau"));
    fall.insert(QStringLiteral("verein"), v);
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), fall);
    // No binding is made beforehand: the command receives directory and language through its
    // arguments.
    const auto r = befehl({QStringLiteral("transfer"), tmp->path(), QStringLiteral("--declare"), QStringLiteral("--language"),
                           QStringLiteral("D")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Übertragung abgebrochen: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Satz 1, Feld Vereinsname"))) << r.err.toStdString();
}

TEST(Befehl, AlsEchterProzess) {
    auto tmp = baue("fina-0000");
    QProcess p;
    // The built program runs as a process of its own, so nothing bound in this test can help it;
    // the path comes from the build.
    p.start(QStringLiteral(ZR_CLI_PROGRAM), {QStringLiteral("transfer"), tmp->path(), QStringLiteral("--language"),
                                             QStringLiteral("D"), QStringLiteral("--declare")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    // In German the amount has a decimal comma, whereas the English output above writes 93.00 with
    // a point.
    EXPECT_TRUE(out.contains(QStringLiteral("3 Einzelmeldungen\n0 Staffelmeldungen\nMeldegeld:        25,00 Euro\n")))
        << out.toStdString();
    // The archive's name must hold plain characters only, so others appear as underscores, as in
    // "Caf_".
    EXPECT_EQ(exportInhalt(tmp->path()),
              QStringList{QStringLiteral("101224-Innsbruck_Tirol-Me-SchwimmunionWoergl_Caf_.Zip")});
}

} // namespace
