#include "core/details/Wettkampfdetails.h"
#include "core/entries/Meldungen.h"
#include "core/import/Einlesen.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Wechselprotokoll.h"
#include "core/main/Win1252.h"
#include "core/import/ImportTestSupport.h"
#include "support/Programmverzeichnis.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

// Every file below `dir` with its bytes (directories as empty entries), to compare states.
QMap<QString, QByteArray> stand(const QString& dir) {
    QMap<QString, QByteArray> m;
    // Hidden entries and subdirectories are included, so a forgotten leftover at any depth makes
    // two snapshots differ.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Keys are relative to the directory passed in, which lets a copy, or an archive folder,
        // be compared with the place its files came from.
        const QString rel = QDir(dir).relativeFilePath(p);
        // A directory gets a marker instead of bytes, so even an empty one that was added or lost
        // shows up in a comparison.
        m.insert(rel, it.fileInfo().isDir() ? QByteArray("<dir>") : readAll(p));
    }
    return m;
}

// Builds a swimmer with two entries: slots 0 and 1 get the event indices 1 and 2 with the time
// 0:31,50, and the remaining slots get index 0 and a zero time. The archiving test relies on these
// filled slots to see that they are cleared when the swimmer is carried over.
TEinzelmeldungRecord schwimmer(qint16 nummer, const char* name, const char* vorname, const char* jahr, char g,
                               const char* pass) {
    TEinzelmeldungRecord r;
    r.setNummer(nummer);
    r.setFamilienname(cp(name));
    r.setVorname(cp(vorname));
    r.setJahrgang(jahr);
    r.setGeschlecht(g);
    r.setWkPassNr(pass);
    for (int k = 0; k < AnzahlMeldungen; ++k) {
        r.setWkIndex(k, k < 2 ? qint16(k + 1) : qint16(0));
        r.setMeldezeit(k, k < 2 ? QByteArray(" 0:31,50") : QByteArray(" 0:00,00"));
    }
    return r;
}

// A directory holding an imported competition and a club's entries, officials and remarks.
void alteVeranstaltung(const QString& dir) {
    // The import has to come first: it creates m_Verein.dat, whose record 0 is read on the next
    // line and written back in front of the club.
    fuehreImportAus(planeImport(importDaten(QStringLiteral("klein.DSV7")), dir), false);
    const TVereinRecord meldeadresse = leseSaetze<TVereinRecord>(dir + QStringLiteral("/m_Verein.dat")).at(0);
    TStaffelmeldungRecord team;
    team.setStaffelNr(1);
    team.setAltersklasse("offen");
    team.setGeschlecht('X');
    // Swimmers, relay teams and officials each sit behind a record 0, so the first real one has
    // index 1. The tests below read the second swimmer at index 2 and the official at index 1.
    Programmverzeichnis()
        .vereine(meldeadresse, verein({.name = "SG Wasserfreunde",
                                       .partner = "Kai Kurz",
                                       .mail = "kai@example.org",
                                       .verband = "#16",
                                       .id = "1234"}))
        .satz0(PlatzhalterEinzel())
        .schwimmer({schwimmer(1, "Berg", "Hans", "2012", 'M', "123456"),
                    schwimmer(2, "Öztürk", "Ayşe", "2013", 'W', "A-77/2026")})
        .satz0(PlatzhalterStaffel())
        .staffeln({team})
        .kampfrichter({kampfrichter("Meier, Eva", 2, {1})})
        .bemerkungen("Bitte Bahn 1\r\n")
        .schreibe(dir);
    // A subdirectory with a file in it and a log make sure that archiving is checked on more than
    // the record files.
    QDir(dir).mkdir(QStringLiteral("Export"));
    writeAll(dir + QStringLiteral("/Export/alt.Zip"), "PK");
    writeAll(dir + QStringLiteral("/Einreichungen.log"), "{}\n");
}

// The language is set to 'E' before each test because the expected messages are compared in
// English; the global state is reset afterwards so that no test inherits it.
class EinlesenTest : public ::testing::Test {
protected:
    void SetUp() override { G().Sprache = 'E'; }
    void TearDown() override { G().zuruecksetzen(); }
};

TEST_F(EinlesenTest, AFreshDirectoryGetsTheFourFilesAndTheDetails) {
    auto dir = tempDir();
    const Importplan plan = planeImport(importDaten(QStringLiteral("gross.DSV8")), dir->path());
    // Without entries in the directory the import may run with false as its second argument, that
    // is, without archiving.
    EXPECT_FALSE(plan.hatMeldungen);
    const Importergebnis erg = fuehreImportAus(plan, false);
    EXPECT_TRUE(erg.archiv.isEmpty());
    EXPECT_EQ(readAll(dir->filePath(QStringLiteral("Veranst.Tit"))), plan.dateien.veranstBytes());
    EXPECT_EQ(readAll(dir->filePath(QStringLiteral("WkTitel.dat"))), plan.dateien.wkTitelBytes());
    EXPECT_EQ(readAll(dir->filePath(QStringLiteral("MeldGeld.dat"))), plan.dateien.meldGeldBytes());
    EXPECT_EQ(readAll(dir->filePath(QStringLiteral("m_Verein.dat"))), satzBytes(plan.dateien.meldeadresse));
    const auto det = leseDetails(dir->path());
    ASSERT_TRUE(det);
    EXPECT_EQ(det->formate, QList<Exportformat>{Exportformat::Dsv8});
    EXPECT_EQ(det->pflichtzeiten.size(), 3);
    // Comparing the whole key list also proves that no journal or temporary file stayed behind.
    // QMap sorts its keys by character code, so m_Verein.dat with its small letter comes last.
    EXPECT_EQ(stand(dir->path()).keys(),
              (QStringList{QStringLiteral("Details.ini"), QStringLiteral("MeldGeld.dat"), QStringLiteral("Veranst.Tit"),
                           QStringLiteral("WkTitel.dat"), QStringLiteral("m_Verein.dat")}));
}

// Record 0 of m_Verein.dat belongs to the organiser and is replaced by the new import, while the
// club in record 1 must survive byte for byte. A club record alone does not count as entries, so
// no archive is needed.
TEST_F(EinlesenTest, AClubRecordAloneStaysAndTheOrganiserFilesAreReplaced) {
    auto dir = tempDir();
    fuehreImportAus(planeImport(importDaten(QStringLiteral("klein.DSV7")), dir->path()), false);
    const TVereinRecord club = verein({.name = "SG Wasserfreunde", .mail = "kai@example.org"});
    Programmverzeichnis()
        .vereine(leseSaetze<TVereinRecord>(dir->filePath(QStringLiteral("m_Verein.dat"))).at(0), club)
        .schreibe(dir->path());
    const Importplan plan = planeImport(importDaten(QStringLiteral("einladung.lxf")), dir->path());
    const Importergebnis erg = fuehreImportAus(plan, false);
    EXPECT_TRUE(erg.archiv.isEmpty());
    EXPECT_EQ(readAll(dir->filePath(QStringLiteral("m_Verein.dat"))),
              satzBytes(plan.dateien.meldeadresse) + satzBytes(club));
    EXPECT_EQ(readAll(dir->filePath(QStringLiteral("WkTitel.dat"))), plan.dateien.wkTitelBytes());
    EXPECT_TRUE(erg.bericht.join(QLatin1Char(' ')).contains(QStringLiteral("The club \"SG Wasserfreunde\" stays recorded")));
}

TEST_F(EinlesenTest, EntriesAreNeverOverwrittenWithoutArchiving) {
    auto dir = tempDir();
    alteVeranstaltung(dir->path());
    const auto vorher = stand(dir->path());
    const Importplan plan = planeImport(importDaten(QStringLiteral("gross.DSV8")), dir->path());
    EXPECT_TRUE(plan.hatMeldungen);
    // The refusal must come as an IoFehler and before the first change: the snapshot afterwards
    // has to equal the one before, with no new directory either.
    try {
        fuehreImportAus(plan, false);
        ADD_FAILURE() << "not refused";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("already holds a club's entries"))) << e.text().toStdString();
    }
    EXPECT_EQ(stand(dir->path()), vorher);
}

TEST_F(EinlesenTest, ArchivingMovesTheOldCompetitionAndCarriesClubOfficialsAndSwimmers) {
    auto dir = tempDir();
    alteVeranstaltung(dir->path());
    const auto vorher = stand(dir->path());
    const Importplan plan = planeImport(importDaten(QStringLiteral("gross.DSV8")), dir->path());
    // The date is passed in so that the archive name can be predicted; it becomes the leading part
    // 2027-01-05.
    const Importergebnis erg = fuehreImportAus(plan, true, echtesDateisystem(), QDate(2027, 1, 5));
    EXPECT_EQ(erg.archiv, dir->filePath(QStringLiteral("Archiv/2027-01-05-Herbstpokal-Kleinstadt")));

    // Every old file lies unchanged in the archive.
    const auto archiv = stand(erg.archiv);
    // The snapshot was taken before the import, so this also shows that m_Verein.dat was archived
    // in its old form although the directory gets a new one.
    EXPECT_EQ(archiv, vorher);

    // The club, the officials without sections and the swimmers without entries come along.
    const QByteArray verein = readAll(dir->filePath(QStringLiteral("m_Verein.dat")));
    // A club record is 380 bytes long, so mid(380, 380) cuts out record 1, the bytes 380 to 759 of
    // the old file. The new file is the new organiser's record followed by exactly these bytes.
    EXPECT_EQ(verein, satzBytes(plan.dateien.meldeadresse) + vorher.value(QStringLiteral("m_Verein.dat")).mid(380, 380));
    RecordFile f;
    f.bind(dir->filePath(QStringLiteral("EMeldung.Dat")));
    f.open(TEinzelmeldungRecord::Groesse);
    // Three records are the placeholder at index 0 and the two swimmers; both keep their places.
    ASSERT_EQ(f.size(), 3);
    const auto ayse = f.readAt<TEinzelmeldungRecord>(2);
    f.close();
    EXPECT_EQ(ausCp1252(ayse.Familienname()), QStringLiteral("Öztürk"));
    EXPECT_EQ(ayse.WkPassNr(), QByteArray("A-77/2026"));
    EXPECT_EQ(ayse.Jahrgang(), QByteArray("2013"));
    EXPECT_EQ(ayse.Geschlecht(), 'W');
    // The person's data comes along but the entries do not: the two filled slots must be back to
    // index 0 and a zero time, like the slots that were empty before.
    for (int k = 0; k < AnzahlMeldungen; ++k) {
        EXPECT_EQ(ayse.WkIndex(k), 0);
        EXPECT_EQ(ayse.Meldezeit(k), QByteArray(" 0:00,00"));
    }
    // The same RecordFile is bound to another file with another record size, which is why it is
    // closed above first.
    f.bind(dir->filePath(QStringLiteral("Kari.Dat")));
    f.open(TKampfrichterRecord::Groesse);
    ASSERT_EQ(f.size(), 2);
    const auto eva = f.readAt<TKampfrichterRecord>(1);
    f.close();
    EXPECT_EQ(eva.Name(), QByteArray("Meier, Eva"));
    EXPECT_EQ(eva.Gruppe(), 2);
    for (int a = 0; a < 256; ++a)
        EXPECT_FALSE(eva.Einsatz(a));
    // Relay teams, remarks and the old archive stay behind.
    for (const char* weg : {"SMeldung.Dat", "Bemerk.Dat", "Export", "Einreichungen.log"})
        EXPECT_FALSE(QFileInfo::exists(dir->filePath(QString::fromLatin1(weg)))) << weg;
    // The lines are joined so that the checks below do not depend on which line of the report
    // holds which part.
    const QString bericht = erg.bericht.join(QLatin1Char('\n'));
    for (const char* teil : {"Archiv/2027-01-05-Herbstpokal-Kleinstadt", "the club \"SG Wasserfreunde\"",
                             "1 officials (without sections)", "2 swimmers", "1 relay teams"})
        EXPECT_TRUE(bericht.contains(QString::fromUtf8(teil))) << teil << "\n" << bericht.toStdString();

    // A second archive of the same name on the same day gets a name of its own.
    EXPECT_EQ(archivVerzeichnis(dir->path(), cp("Herbstpokal Kleinstadt"), QDate(2027, 1, 5)),
              dir->filePath(QStringLiteral("Archiv/2027-01-05-Herbstpokal-Kleinstadt-2")));
    // Runs of spaces and punctuation shrink to one hyphen: both ": " and " / " become "-". No
    // archive of this name exists, so no number is added.
    EXPECT_EQ(archivVerzeichnis(dir->path(), cp("Grand Prix: 2027 / Nord"), QDate(2027, 1, 5)),
              dir->filePath(QStringLiteral("Archiv/2027-01-05-Grand-Prix-2027-Nord")));
}

// Fails the n-th operation: a rename refused, or a write that stops half-way as on a full disk.
class FehlerDateisystem : public Dateisystem {
public:
    // The parameter n counts from 1. An n beyond the number of operations never strikes, which is
    // how the test below finds the end of its loop.
    explicit FehlerDateisystem(int n) : m_n(n) {}
    int zaehler = 0;
    bool ausgeloest = false;

    void schreibe(const QString& pfad, const QByteArray& bytes) override {
        if (trifft()) {
            // Half of the bytes really reach the disk before the error, 4 out of 9 for example, so
            // the import has to clean up a truncated file and not just a missing one.
            writeAll(pfad, bytes.left(bytes.size() / 2));
            throw IoFehler(QStringLiteral("File \"%1\": writing failed (No space left on device).").arg(pfad));
        }
        Dateisystem::schreibe(pfad, bytes);
    }
    void verschiebe(const QString& von, const QString& nach) override {
        if (trifft())
            throw IoFehler(QStringLiteral("File \"%1\": renaming it to \"%2\" failed (Permission denied).").arg(von, nach));
        Dateisystem::verschiebe(von, nach);
    }
    void legeVerzeichnisAn(const QString& pfad) override {
        if (trifft())
            throw IoFehler(QStringLiteral("Directory \"%1\" cannot be created.").arg(pfad));
        Dateisystem::legeVerzeichnisAn(pfad);
    }

private:
    // Counts every write, move and directory creation, but strikes only when the count equals m_n.
    // Later calls succeed again, so an import that undoes its moves through this object can do so.
    // Removals are not overridden here and are therefore neither counted nor refused.
    bool trifft() {
        if (++zaehler != m_n)
            return false;
        ausgeloest = true;
        return true;
    }
    int m_n;
};

TEST_F(EinlesenTest, AFailureAtAnyStepLeavesTheOldCompetitionCompleteInPlace) {
    auto vorlage = tempDir();
    alteVeranstaltung(vorlage->path());
    const auto vorher = stand(vorlage->path());
    int schritte = 0;
    // The loop has no fixed end: with 20 operations, n = 1 to 20 would each fail once and n = 21
    // would run through. Each pass works on a fresh copy of the template, since the one before may
    // have altered its directory.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        auto dir = tempDir();
        copyDir(vorlage->path(), dir->path());
        const Importplan plan = planeImport(importDaten(QStringLiteral("einladung.lef")), dir->path());
        FehlerDateisystem fs(n);
        try {
            fuehreImportAus(plan, true, fs, QDate(2027, 1, 5));
        } catch (const IoFehler& e) {
            // An IoFehler that was not provoked would be a real error, so the test stops there
            // instead of counting it as a passed step.
            ASSERT_TRUE(fs.ausgeloest) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("Nothing was changed."))) << e.text().toStdString();
            EXPECT_EQ(stand(dir->path()), vorher);
            continue;
        }
        // Reaching this point means that the import reported success. Had the failure struck all
        // the same, it would have been swallowed, and this check catches that.
        ASSERT_FALSE(fs.ausgeloest);
        schritte = fs.zaehler;
        break;
    }
    // Directories, the new files, the moves of twelve old files and the backups.
    EXPECT_GT(schritte, 15);
}

// The process ends at the n-th operation, before it runs: nothing after it happens, nothing is undone.
struct Absturz {};
// Unlike FehlerDateisystem this one also counts removals, so the cleanup at the end of an import
// is cut off as well. The exception leaves before the operation runs, and because Absturz is
// unrelated to IoFehler, a handler for IoFehler does not take it for an ordinary failure and start
// undoing.
class AbsturzDateisystem : public Dateisystem {
public:
    explicit AbsturzDateisystem(int n) : m_n(n) {}
    int zaehler = 0;

    void schreibe(const QString& pfad, const QByteArray& bytes) override {
        halt();
        Dateisystem::schreibe(pfad, bytes);
    }
    void verschiebe(const QString& von, const QString& nach) override {
        halt();
        Dateisystem::verschiebe(von, nach);
    }
    void legeVerzeichnisAn(const QString& pfad) override {
        halt();
        Dateisystem::legeVerzeichnisAn(pfad);
    }
    bool entferne(const QString& pfad) override {
        halt();
        return Dateisystem::entferne(pfad);
    }

private:
    void halt() {
        if (++zaehler == m_n)
            throw Absturz{};
    }
    int m_n;
};

// Takes the map by value, so the caller's snapshot keeps its entries. Only the .zr-neu files are
// dropped; a leftover directory or .zr-alt file still counts as a difference.
QMap<QString, QByteArray> ohneTemporaere(QMap<QString, QByteArray> m) {
    m.removeIf([](const auto& e) { return e.key().endsWith(QStringLiteral(".zr-neu")); });
    return m;
}

// A crash at any step of either kind of import: the next binding of the directory leaves the
// whole old or the whole new set and says which; a new file damaged meanwhile means the old one.
TEST_F(EinlesenTest, ACrashAtAnyStepIsFinishedOrUndoneWhenTheDirectoryIsBoundAgain) {
    const struct {
        const char* name;
        bool meldungen;
    } faelle[] = {{"replacing in place", false}, {"archiving the old competition", true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto vorlage = tempDir();
        if (fall.meldungen)
            alteVeranstaltung(vorlage->path());
        else
            fuehreImportAus(planeImport(importDaten(QStringLiteral("klein.DSV7")), vorlage->path()), false);
        const auto vorher = stand(vorlage->path());
        // An uninterrupted run of the same import, with the same date, supplies the state that a
        // completed recovery must reach.
        auto ganz = tempDir();
        copyDir(vorlage->path(), ganz->path());
        fuehreImportAus(planeImport(importDaten(QStringLiteral("einladung.lef")), ganz->path()), fall.meldungen,
                        echtesDateisystem(), QDate(2027, 1, 5));
        const auto nachher = stand(ganz->path());

        int vorwaerts = 0, zurueck = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            auto dir = tempDir();
            copyDir(vorlage->path(), dir->path());
            const Importplan plan = planeImport(importDaten(QStringLiteral("einladung.lef")), dir->path());
            AbsturzDateisystem fs(n);
            try {
                fuehreImportAus(plan, fall.meldungen, fs, QDate(2027, 1, 5));
                break; // ran through: every step has had its crash
            } catch (const Absturz&) {
            }
            // The same state once more, with a new file beside its place damaged.
            auto beschaedigt = tempDir();
            // The copy has to be made before the directory is bound, because binding consumes the
            // journal and the new files.
            copyDir(dir->path(), beschaedigt->path());
            QDirIterator it(beschaedigt->path(), {QStringLiteral("*.zr-neu")}, QDir::Files);
            const bool neuDa = it.hasNext();
            const bool protokoll = QFileInfo::exists(dir->filePath(QStringLiteral("Zoriroda.zr-wechsel")));
            // Damaging a file makes sense only when a journal exists; without one nothing is
            // replayed. One file with wrong bytes is enough to turn the whole change back.
            if (neuDa && protokoll)
                writeAll(it.next(), "kaputt");

            QStringList berichte;
            // The handler must be in place before the directory is bound, since the recovery runs
            // during that call and its report is read right after it.
            G().meldeWechsel = [&](const QString& b) { berichte << b; };
            G().setzeProgrammverzeichnis(dir->path());
            const QString b = berichte.join(QLatin1Char('\n'));
            // Without a journal the old state is expected, which fixes the order inside the
            // import: the journal must be in place before the first old file moves, and removing
            // it must be the last operation. If a step followed the removal, a crash there would
            // leave the new files without a journal and fail here.
            if (!protokoll) {
                // Cut off before the first rename: the old files untouched, nothing to tell.
                EXPECT_TRUE(b.isEmpty()) << b.toStdString();
                EXPECT_EQ(ohneTemporaere(stand(dir->path())), vorher);
                continue;
            }
            // Once the journal exists and the new files are intact, the change is carried forward,
            // however early the crash came. The comparison covers the whole directory, so the
            // journal, the .zr-neu files and the backups must be gone too.
            EXPECT_EQ(stand(dir->path()), nachher);
            EXPECT_TRUE(b.contains(QStringLiteral("Replacing the competition files in \"%1\" had been cut off")
                                       .arg(dir->path())) &&
                        b.contains(QStringLiteral("It is now finished: all the files are the new ones.")))
                << b.toStdString();
            ++vorwaerts;
            // With no .zr-neu file left beside its place, nothing was damaged in the copy, so
            // there is no way back to test.
            if (!neuDa)
                continue;
            berichte.clear();
            // The same crash with one damaged new file must go the other way: files already moved
            // return to their places, and the old set is complete again.
            G().setzeProgrammverzeichnis(beschaedigt->path());
            EXPECT_EQ(stand(beschaedigt->path()), vorher);
            EXPECT_TRUE(berichte.join(QLatin1Char('\n'))
                            .contains(QStringLiteral("It has been undone: all the files are the old ones again.")))
                << berichte.join(QLatin1Char('\n')).toStdString();
            ++zurueck;
        }
        // The handler refers to a list that lived only inside the loop, so it is taken out before
        // anything else can call it.
        G().meldeWechsel = nullptr;
        // The journal, the moves, the backups, the new files in place and the cleanup each had their crash.
        EXPECT_GT(vorwaerts, fall.meldungen ? 15 : 10);
        EXPECT_GT(zurueck, 5);
    }
}

// A journal is acted on only when it is whole, names nothing outside its directory and no
// running change holds it.
TEST_F(EinlesenTest, AJournalThatIsDamagedOrStillHeldIsLeftAlone) {
    Wechselprotokoll p;
    // The checksum is taken over the bytes "neu", the very content written to Veranst.Tit.zr-neu
    // below, so the intact journal matches its file.
    p.neu.push_back({QStringLiteral("Veranst.Tit"), true, Wechselprotokoll::pruefsumme("neu")});
    const QByteArray ganz = p.kodiere();
    // Shows that the unaltered journal can be read; otherwise the refusals below would prove
    // nothing.
    ASSERT_TRUE(Wechselprotokoll::lies(ganz));
    Wechselprotokoll ausserhalb = p;
    // This journal is encoded again after the change and so is whole in itself. Only the rule
    // about paths can reject it, whereas the other two cases break the encoded bytes.
    ausserhalb.neu.front().pfad = QStringLiteral("../Veranst.Tit");
    const struct {
        const char* name;
        QByteArray bytes;
    } faelle[] = {{"cut off", ganz.left(ganz.size() - 10)},
                  {"a byte altered", QByteArray(ganz).replace("Veranst", "Veranzt")},
                  {"a path above its directory", ausserhalb.kodiere()}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        auto dir = tempDir();
        writeAll(dir->filePath(QStringLiteral("Veranst.Tit")), "alt");
        writeAll(dir->filePath(QStringLiteral("Veranst.Tit.zr-neu")), "neu");
        writeAll(dir->filePath(QStringLiteral("Zoriroda.zr-wechsel")), f.bytes);
        // The snapshot includes the journal and the .zr-neu file, so a damaged journal must not be
        // deleted either.
        const auto vorher = stand(dir->path());
        const QString b = vollendeWechsel(dir->path());
        EXPECT_TRUE(b.contains(QStringLiteral("Its journal Zoriroda.zr-wechsel is damaged; nothing was touched.")))
            << b.toStdString();
        EXPECT_EQ(stand(dir->path()), vorher);
    }
    auto dir = tempDir();
    writeAll(dir->filePath(QStringLiteral("Veranst.Tit")), "alt");
    writeAll(dir->filePath(QStringLiteral("Veranst.Tit.zr-neu")), "neu");
    writeAll(dir->filePath(QStringLiteral("Zoriroda.zr-wechsel")), ganz);
    {
        // While this lock on the journal is held, vollendeWechsel has to return an empty text and
        // leave the old content alone. The lock ends with the block, and the same call then
        // completes the change.
        const Wechselsperre laufend(dir->filePath(QStringLiteral("Zoriroda.zr-wechsel")));
        ASSERT_TRUE(laufend.gehalten());
        EXPECT_TRUE(vollendeWechsel(dir->path()).isEmpty());
        EXPECT_EQ(readAll(dir->filePath(QStringLiteral("Veranst.Tit"))), QByteArray("alt"));
    }
    EXPECT_FALSE(vollendeWechsel(dir->path()).isEmpty());
    // The new file has taken the place of the old one, and neither the journal nor any other
    // helper file remains.
    EXPECT_EQ(stand(dir->path()).keys(), QStringList{QStringLiteral("Veranst.Tit")});
    EXPECT_EQ(readAll(dir->filePath(QStringLiteral("Veranst.Tit"))), QByteArray("neu"));
}

// An import into a directory where a replacement was cut off puts that right first and says so;
// behind a damaged journal it replaces the files whole and leaves no leftovers.
TEST_F(EinlesenTest, AnImportPutsACutOffReplacementRightFirst) {
    // An import into an empty directory gives the expected result; both cases below must end in
    // exactly this state although they start from the remains of another competition.
    auto sauber = tempDir();
    const Importplan plan = planeImport(importDaten(QStringLiteral("einladung.lef")), sauber->path());
    fuehreImportAus(plan, false);
    const auto erwartet = stand(sauber->path());
    const struct {
        const char* was;
        bool beschaedigt;
        const char* bericht;
    } faelle[] = {{"new header half there", false, "It has been undone: all the files are the old ones again."},
                  {"damaged journal", true, "Its journal Zoriroda.zr-wechsel is damaged; nothing was touched."}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        auto dir = tempDir();
        fuehreImportAus(planeImport(importDaten(QStringLiteral("klein.DSV7")), dir->path()), false);
        const QString kopf = dir->filePath(QStringLiteral("Veranst.Tit"));
        // Rebuilds by hand a change that was cut off while the header was replaced: the old header
        // lies aside as .zr-alt and a partial one is in its place.
        ASSERT_TRUE(QFile::rename(kopf, kopf + QStringLiteral(".zr-alt")));
        writeAll(kopf, "half");
        Wechselprotokoll p;
        // The journal expects the bytes "whole", but the header holds "half" and there is no
        // .zr-neu file to take them from. Going forward is impossible, so the old header has to
        // come back.
        p.neu.push_back({QStringLiteral("Veranst.Tit"), true, Wechselprotokoll::pruefsumme("whole")});
        writeAll(dir->filePath(QStringLiteral("Zoriroda.zr-wechsel")), f.beschaedigt ? "Zoriroda" : p.kodiere());
        const Importergebnis erg =
            fuehreImportAus(planeImport(importDaten(QStringLiteral("einladung.lef")), dir->path()), false);
        ASSERT_FALSE(erg.bericht.isEmpty());
        // The repair must be the first thing reported, ahead of what the import itself has to say.
        EXPECT_TRUE(erg.bericht.first().contains(QString::fromUtf8(f.bericht))) << erg.bericht.first().toStdString();
        // In the damaged case the recovery touches nothing, so the import itself has to get rid of
        // the journal and the .zr-alt file for the states to match.
        EXPECT_EQ(stand(dir->path()), erwartet);
    }
}

} // namespace
