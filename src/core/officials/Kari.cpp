/*
 * Reads, checks, writes and deletes the club's officials and lists the competition sections they
 * can be assigned to, with the texts shown along the way. BaueKampfrichter turns the chosen lines
 * into a record, and SpeichereKampfrichter checks it before it opens the file. Record numbers are
 * positions in the file, with 0 reserved for the placeholder, so deleting an official shifts those
 * behind it. The data files come from the global state and are opened anew for each operation.
 */
#include "core/officials/Kari.h"
#include "core/main/AlleSaetze.h"
#include "core/records/WkTitelRecord.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zr {
namespace {

constexpr int MaxAbschnitte = 255;

[[noreturn]] void satzFehlt(qint32 satz, qint64 anzahl) {
    throw IoFehler(tr3("Datei \"%1\": Satz %2 gibt es nicht (die Datei hat %3 Sätze).",
                       "File \"%1\": record %2 does not exist (the file holds %3 records).",
                       "Fichier \"%1\" : l'enregistrement %2 n'existe pas (le fichier en contient %3).",
                       "File \"%1\": record %2 does not exist (the file holds %3 records).")
                       .arg(QDir::toNativeSeparators(G().KariDatei.path()), QString::number(satz), QString::number(anzahl)));
}

} // namespace

QList<Abschnitt> AbschnittListe() {
    QList<Abschnitt> liste;
    Geoeffnet f(G().WkTitelDatei, TWkTitelRecord::Groesse);
    // Starting at 0 means section number 0 is never listed. Numbers 1, 1, 3, 2 in the file give 1
    // and 3.
    int hoechste = 0;
    alleSaetze<TWkTitelRecord>(*f, [&](qint64, const TWkTitelRecord& r) {
        if (r.Abschnitt() > hoechste) {
            hoechste = r.Abschnitt();
            liste.append({r.Abschnitt(), r.Datum()});
        }
    });
    return liste;
}

QString AbschnittZeile(const Abschnitt& a) {
    return tr3("Abschnitt ", "section ", "section ", "Abschnitt ") + QString::number(a.Nummer) +
           QLatin1Char('\t') + tr3("am   ", "at   ", "le   ", "am   ") + ausCp1252(a.Datum);
}

QString AuswahlText(int ausgewaehlt, int gesamt) {
    return QString::number(ausgewaehlt) + tr3(" von ", " of ", " sur ", " von ") + QString::number(gesamt) +
           QLatin1Char('\n') +
           tr3("Abschnitt(en) ausgewählt", "section(s) selected", "section(s) choisi(s)", "Abschnitt(en) ausgewählt");
}

int KariTabStop(qint32 zaehler, qint32 nenner) {
    // A missing scale counts as 640 / 640, which also keeps the division below from dividing by
    // zero.
    if (zaehler <= 0 || nenner <= 0)
        zaehler = nenner = 640;
    // Trunc(65 * (1.5 - z / 1280) * z / n) + 1, in whole numbers: 65 (1920 - z) z / (1280 n).
    const qint64 p = qint64(65) * (1920 - qint64(zaehler)) * zaehler;
    const qint64 q = qint64(1280) * nenner;
    // For 640 / 640 this is 53248000 / 819200 = 65, plus 1 gives 66. For 960 / 640 it is 73.125,
    // cut to 73, which gives 74.
    return int(p / q) + 1;
}

QList<KariEintrag> LeseKampfrichterListe() {
    QList<KariEintrag> liste;
    Geoeffnet f(G().KariDatei, TKampfrichterRecord::Groesse);
    alleSaetze<TKampfrichterRecord>(
        *f, [&](qint64 i, const TKampfrichterRecord& r) { liste.append({qint32(i), r.Name()}); });
    return liste;
}

TKampfrichterRecord LeseKampfrichter(qint32 satz) {
    Geoeffnet f(G().KariDatei, TKampfrichterRecord::Groesse);
    const qint64 n = f->size();
    // The count includes the placeholder, so a file of 5 records has officials 1 to 4.
    if (satz < 1 || satz >= n)
        satzFehlt(satz, n);
    return f->readAt<TKampfrichterRecord>(satz);
}

qint32 AnzahlKariSaetze() {
    Geoeffnet f(G().KariDatei, TKampfrichterRecord::Groesse);
    return qint32(f->size());
}

QString NeuerKariName() { return tr3("neuer Name", "new name", "nom nouveau", "neuer Name"); }

QString KariPlatzhalter() {
    return tr3(" ### neuer Name ###", " ### new name ###", " ### nom nouveau ###", " ### neuer Name ###");
}

bool istKariPlatzhalter(const QString& text) {
    // All languages are compared, so an entry made before a language switch is still recognised.
    return text == QLatin1String(" ### neuer Name ###") || text == QLatin1String(" ### new name ###") ||
           text == QLatin1String(" ### nom nouveau ###");
}

bool istNeuerKariName(const QByteArray& name) {
    return name == "neuer Name" || name == "new name" || name == "nom nouveau";
}

KariFehler PruefeKampfrichter(const TKampfrichterRecord& r) {
    bool einer = false;
    // Element 0 stands for no section and is left out.
    for (int i = 1; i <= MaxAbschnitte; ++i)
        einer = einer || r.Einsatz(i);
    // Sections are tested first, so a record with both faults reports the missing section.
    if (!einer)
        return KariFehler::KeinAbschnitt;
    if (r.Name().isEmpty() || istNeuerKariName(r.Name()))
        return KariFehler::FalscherName;
    return KariFehler::Keiner;
}

QString KariFehlerText(KariFehler f) {
    switch (f) {
    case KariFehler::KeinAbschnitt:
        // No fourth text is given, so without a chosen language the message is empty.
        return tr3("Speichern nicht möglich !\n\n( Es muss mindestens 1 Abschnitt ausgewählt sein. )",
                   "Saving not possible !\n\n(At least 1 section must be selected. )",
                   "Pas possible de valider !\n\n( Une partie au minimum doit être terminée. )");
    case KariFehler::FalscherName:
        return tr3("Speichern nicht möglich !\n\n( falscher Name )", "Saving not possible !\n\n( wrong name )",
                   "Pas possible de valider !\n\n( Nom incorrect )");
    case KariFehler::Keiner: break;
    }
    return {};
}

QString KariSpeicherFrage() {
    return tr3("Datensatz wurde geändert.\n\nDatensatz speichern ?", "Data has been changed.\n\nSave data ?",
               "Les dates ont été changées.\n\nEntreposer les dates ?");
}

QString KariLoeschFrage() {
    return tr3("Soll dieser Kampfrichter gelöscht werden ?", "Should this official be deleted ?",
               "Faut-il enlever cet arbitre ?");
}

TKampfrichterRecord BaueKampfrichter(const QByteArray& name, quint8 gruppe, const QList<bool>& zeilen) {
    TKampfrichterRecord r;
    // Trimming comes before cutting, so leading blanks do not use up the 30 bytes of the field.
    r.setName(name.trimmed().left(30));
    r.setGruppe(gruppe);
    r.setEinsatz(0, false);
    // Lines beyond the list count as not chosen: a list of yes, no, yes sets elements 1 and 3 and
    // clears 2 and 4 to 255.
    for (int i = 1; i <= MaxAbschnitte; ++i)
        r.setEinsatz(i, i - 1 < zeilen.size() && zeilen[i - 1]);
    return r;
}

KariFehler SpeichereKampfrichter(qint32& satz, const TKampfrichterRecord& r) {
    const KariFehler fehler = PruefeKampfrichter(r);
    if (fehler != KariFehler::Keiner)
        return fehler;
    Geoeffnet f(G().KariDatei, TKampfrichterRecord::Groesse);
    const qint64 n = f->size();
    // `satz` equal to the count is allowed and appends too. With 5 records both 0 and 5 write
    // record 5, while 3 overwrites record 3.
    if (satz < 0 || satz > n)
        satzFehlt(satz, n);
    // The placeholder in record 0 is never overwritten: a new official is appended.
    const qint32 ziel = satz == 0 ? qint32(n) : satz;
    // In an empty file the new official would land in the placeholder's record 0, so it is
    // refused.
    if (ziel == 0)
        satzFehlt(0, n);
    f->writeAt(ziel, r);
    f->close();
    // Assigned only after write and close have returned; an exception from either leaves the
    // caller's number unchanged.
    satz = ziel;
    return KariFehler::Keiner;
}

void LoescheKampfrichter(qint32 satz) {
    RecordFile& kari = G().KariDatei;
    const QString altPfad = loeseAuf(kari.path());
    // Placed beside the old file, so the replacement is a rename within one directory.
    const QString neuPfad = verbinde(QFileInfo(altPfad).absolutePath(), QStringLiteral("Kari.Neu"));
    RecordFile neu;
    neu.bind(neuPfad);
    try {
        Geoeffnet f(kari, TKampfrichterRecord::Groesse);
        const qint64 n = f->size();
        // Checked before Kari.Neu is created; record 0 cannot be deleted.
        if (satz < 1 || satz >= n)
            satzFehlt(satz, n);
        neu.create(TKampfrichterRecord::Groesse);
        TKampfrichterRecord r;
        f->seek(0);
        for (qint64 i = 0; i < n; ++i) {
            f->read(r);
            // Record 0 is copied like the others. Deleting 2 of 0 to 4 turns 3 and 4 into 2 and 3,
            // so numbers read earlier no longer fit.
            if (i != satz)
                neu.write(r);
        }
        neu.close(); // flushed and synced before it takes the old file's place
        // Closed before the replacement, because Windows does not normally let an open file be
        // replaced.
        f->close();
    } catch (...) {
        if (neu.isOpen()) {
            // A second error while closing is swallowed so that the half-written copy is still
            // removed and the first error reaches the caller.
            try { neu.close(); } catch (...) {}
        }
        QFile::remove(neuPfad);
        throw;
    }
    ersetzeDatei(neuPfad, altPfad);
    kari.bind(altPfad);
}

} // namespace zr
