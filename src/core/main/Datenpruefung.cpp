/*
 * Reads the data files of a competition directory and collects all damage found in them, without
 * stopping at the first. PruefeDatendateien takes each file through Pruefung::lies, which stores
 * its state and content, and then checks the records it holds. The order matters: Veranst.Tit
 * settles the form of the entry times and WkTitel.dat the number of events, and both are needed
 * for the entry files read later. Schadensbericht turns the findings into a message, and
 * VerlangeHeileDaten throws that message when there is damage.
 */
#include "core/main/Datenpruefung.h"
#include "core/details/Wettkampfdetails.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"
#include "core/records/MeldegeldRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <span>

namespace zr {
namespace {

QString n(qint64 v) { return QString::number(v); }

// A stored text for a message: every control character as a blank, so that it stays on its line.
QString sichtbar(const QByteArray& b) {
    QString s = ausCp1252(b);
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return s;
}

// Copies record i out of the file's bytes; with records of 100 bytes, record 2 starts at byte 200.
// There is no bounds check, so the caller must keep i below the file's saetze, which counts whole
// records.
template <class R>
R satzAus(const QByteArray& bytes, qint64 i) {
    R r;
    std::memcpy(r.data(), bytes.constData() + i * R::Groesse, R::Groesse);
    return r;
}

// Gathers the findings of one directory. The reference that lies() returns points into
// befund.dateien, and the next lies() appends to that list and may move it. A reference must
// therefore not be used after a further call, which is why each file below is handled in a block
// of its own.
class Pruefung {
public:
    explicit Pruefung(const QString& dir) : m_dir(dir) {}

    Datenbefund befund;

    // The file's state and content; a missing organiser file is damage, a missing club file not.
    Dateibefund& lies(const QString& name, int satzgroesse, bool pflicht) {
        Dateibefund d;
        d.name = name;
        d.pfad = QDir::toNativeSeparators(loeseAuf(verbinde(m_dir, name)));
        const QFileInfo fi(d.pfad);
        // exists() follows a link and is false when its target is gone. Asking isSymLink() as well
        // sends such a dangling link to the branch below instead of reporting the file as missing.
        if (!fi.exists() && !fi.isSymLink()) {
            d.zustand = Dateizustand::Fehlt;
            if (pflicht)
                schaden(d, tr3("die Datei fehlt; der Veranstalter liefert sie mit dem Wettkampf",
                               "the file is missing; the organiser supplies it with the competition",
                               "le fichier manque ; l'organisateur le fournit avec la compétition",
                               "the file is missing; the organiser supplies it with the competition"));
        } else if (fi.isSymLink() || !fi.isFile()) {
            // A FIFO would block the read and a device or link could lead anywhere.
            d.zustand = Dateizustand::Unlesbar;
            schaden(d, tr3("ist keine gewöhnliche Datei (eine Verknüpfung, ein Verzeichnis, eine FIFO oder ein "
                           "Gerät) und wird nicht gelesen",
                           "is no regular file (a link, a directory, a FIFO or a device) and is not read",
                           "n'est pas un fichier ordinaire (un lien, un répertoire, une FIFO ou un périphérique) et "
                           "n'est pas lu",
                           "is no regular file (a link, a directory, a FIFO or a device) and is not read"));
        } else {
            QFile f(d.pfad);
            const qint64 groesse = fi.size();
            QByteArray bytes;
            bool gelesen = f.open(QIODevice::ReadOnly);
            if (gelesen) {
                bytes = f.read(groesse); // never more than the file had when it was looked at
                // A file that shrank after its size was taken yields fewer bytes and counts as
                // unreadable, so a partial content is never checked. An empty file passes here
                // with 0 bytes; with a record size given, zaehle then reports the absent record 0.
                gelesen = f.error() == QFileDevice::NoError && bytes.size() == groesse;
            }
            if (!gelesen) {
                d.zustand = Dateizustand::Unlesbar;
                schaden(d, tr3("kann nicht gelesen werden (%1)", "cannot be read (%1)", "ne peut pas être lu (%1)",
                               "cannot be read (%1)")
                               .arg(f.errorString()));
            } else {
                d.zustand = Dateizustand::InOrdnung;
                d.inhalt = bytes;
                // A record size of 0 stands for a file without fixed records, whose length is not
                // judged. The content is kept even if zaehle finds a broken tail, so the whole
                // records before it still get checked.
                if (satzgroesse > 0)
                    zaehle(d, satzgroesse);
            }
        }
        befund.dateien.append(d);
        return befund.dateien.last();
    }

    // Adds to the list of damage and leaves d.zustand alone. A file with a bad field can thus
    // still be in the state InOrdnung, so whether the data is sound must be read from
    // befund.schaeden and not from the states.
    void schaden(Dateibefund& d, const QString& text) { befund.schaeden.append({d.name, d.pfad, text}); }

    // Length bytes beyond their field's capacity; `wer` names the record for the user.
    template <int N>
    void laengen(Dateibefund& d, qint64 satz, const FesterSatz<N>& rec, std::span<const Textfeld> felder,
                 const QString& wer = QString()) {
        // The length byte is compared with the capacity, and a field filled to the brim is fine:
        // with a capacity of 20, length 20 passes and 21 is reported. Each bad field of the record
        // gives its own message.
        for (const Textfeld& f : felder) {
            const int len = rec.laenge(f);
            if (len > f.cap)
                schaden(d, tr3("Satz %1%2, Feld %3: Länge %4, höchstens %5", "record %1%2, field %3: length %4, at most %5",
                               "enregistrement %1%2, champ %3 : longueur %4, au plus %5",
                               "record %1%2, field %3: length %4, at most %5")
                               .arg(n(satz), klammer(wer), QLatin1String(f.name), n(len), n(f.cap)));
        }
    }
    // Brings its own leading blank, so a message reads "record 3 (club)" with a name and "record
    // 3" without one, with no empty brackets.
    static QString klammer(const QString& wer) { return wer.isEmpty() ? QString() : QStringLiteral(" (") + wer + QLatin1Char(')'); }

private:
    // Whole records; a tail that is no whole record is damage.
    void zaehle(Dateibefund& d, int groesse) {
        const qint64 bytes = d.inhalt->size();
        // Records count from 0, so saetze is also the number of the incomplete one: 1050 bytes at
        // 100 per record give 10 whole records, 0 to 9, and 50 bytes left over from record 10.
        d.saetze = bytes / groesse;
        const qint64 rest = bytes % groesse;
        if (rest) {
            d.zustand = Dateizustand::Beschaedigt;
            schaden(d, tr3("%1 Bytes sind keine ganze Zahl von Sätzen zu %2 Bytes: die letzten %3 Bytes sind ein "
                           "unvollständiger Satz %4",
                           "%1 bytes are no whole number of %2-byte records: the last %3 bytes are an incomplete "
                           "record %4",
                           "%1 octets ne sont pas un nombre entier d'enregistrements de %2 octets : les derniers %3 "
                           "octets sont un enregistrement %4 incomplet",
                           "%1 bytes are no whole number of %2-byte records: the last %3 bytes are an incomplete "
                           "record %4")
                           .arg(n(bytes), n(groesse), n(rest), n(d.saetze)));
        }
        // A file shorter than one record gets this message in addition to the one about the tail;
        // an empty file has no remainder and gets this one alone.
        if (d.saetze == 0) {
            d.zustand = Dateizustand::Beschaedigt;
            schaden(d, tr3("hat %1 Bytes, Satz 0 braucht %2", "has %1 bytes, record 0 needs %2",
                           "a %1 octets, l'enregistrement 0 en demande %2", "has %1 bytes, record 0 needs %2")
                           .arg(n(bytes), n(groesse)));
        }
    }

    QString m_dir;
};

bool ziffer(char c) { return c >= '0' && c <= '9'; }

// An entry time as the program stores it: " m:ss,hh" (minutes 0..99), or with hours the hour
// byte '@' + 0..99 followed by "mmss,hh". Which of the two is Veranst.Tit's choice.
bool istGespeicherteZeit(const QByteArray& z, bool mitStunden) {
    // The size test comes first because the indexes below rely on all 8 characters. Both forms end
    // in a comma and two digits; they differ at z[2], a digit with hours and a colon without, so
    // no text fits both.
    if (z.size() != 8 || z[5] != ',' || !ziffer(z[6]) || !ziffer(z[7]))
        return false;
    if (mitStunden) {
        // The cast to unsigned matters from hour 64 on, whose byte is 128 and would be negative
        // where char is signed. Example: "A0530,00" has 'A' - '@' = 1 and means 1 hour, 5 minutes,
        // 30 seconds.
        const int stunden = static_cast<unsigned char>(z[0]) - '@';
        return stunden >= 0 && stunden <= 99 && ziffer(z[1]) && z[1] <= '5' && ziffer(z[2]) && ziffer(z[3]) &&
               z[3] <= '5' && ziffer(z[4]);
    }
    // " 1:05,30" passes, with a blank for the missing tens of minutes. "12:60,00" fails, as the
    // tens of seconds may not exceed 5.
    return (z[0] == ' ' || ziffer(z[0])) && ziffer(z[1]) && z[2] == ':' && ziffer(z[3]) && z[3] <= '5' && ziffer(z[4]);
}

// Slots of an entry record: index in the event table, time length in its field, and the time
// of every used slot in the form the competition's header asks for (nullopt: header unread).
template <class R>
void pruefeSlots(Pruefung& p, Dateibefund& d, qint64 satz, const R& r, qint64 ereignisse,
                 std::optional<bool> mitStunden, const QString& wer) {
    for (int k = 0; k < AnzahlMeldungen; ++k) {
        const qint16 idx = r.WkIndex(k);
        // Index 0 marks an unused slot; otherwise 1 to ereignisse is valid. When no events could
        // be counted, ereignisse is 0 and every used slot is reported. Messages count slots from
        // 1, hence k + 1.
        if (idx != 0 && (idx < 0 || idx > ereignisse))
            p.schaden(d, WkIndexText(satz, wer, k + 1, idx, ereignisse));
        const int len = r.laenge(R::MeldezeitFeld(k));
        // The length is checked for unused slots too. The form of the time is looked at only if
        // the length fits, so one bad length does not give two messages, and only for a positive
        // index. An index beyond the last event is positive as well and still has its time
        // checked.
        if (len > 8)
            p.schaden(d, tr3("Satz %1 (%2), Meldung %3, Feld Meldezeit: Länge %4, höchstens 8",
                             "record %1 (%2), slot %3, field Meldezeit: length %4, at most 8",
                             "enregistrement %1 (%2), inscription %3, champ Meldezeit : longueur %4, au plus 8",
                             "record %1 (%2), slot %3, field Meldezeit: length %4, at most 8")
                             .arg(n(satz), wer, n(k + 1), n(len)));
        else if (idx > 0 && mitStunden && !istGespeicherteZeit(r.Meldezeit(k), *mitStunden))
            p.schaden(d, (*mitStunden ? tr3("Satz %1 (%2), Meldung %3, Feld Meldezeit: \"%4\" ist keine Meldezeit mit "
                                            "Stunden, wie Veranst.Tit sie verlangt",
                                            "record %1 (%2), slot %3, field Meldezeit: \"%4\" is no entry time with "
                                            "hours, as Veranst.Tit asks for",
                                            "enregistrement %1 (%2), inscription %3, champ Meldezeit : \"%4\" n'est pas "
                                            "un temps avec heures, comme Veranst.Tit le demande",
                                            "record %1 (%2), slot %3, field Meldezeit: \"%4\" is no entry time with "
                                            "hours, as Veranst.Tit asks for")
                                        : tr3("Satz %1 (%2), Meldung %3, Feld Meldezeit: \"%4\" ist keine Meldezeit "
                                              "ohne Stunden, wie Veranst.Tit sie verlangt",
                                              "record %1 (%2), slot %3, field Meldezeit: \"%4\" is no entry time "
                                              "without hours, as Veranst.Tit asks for",
                                              "enregistrement %1 (%2), inscription %3, champ Meldezeit : \"%4\" n'est "
                                              "pas un temps sans heures, comme Veranst.Tit le demande",
                                              "record %1 (%2), slot %3, field Meldezeit: \"%4\" is no entry time "
                                              "without hours, as Veranst.Tit asks for"))
                             .arg(n(satz), wer, n(k + 1), sichtbar(r.Meldezeit(k))));
    }
}

void nummerAmPlatz(Pruefung& p, Dateibefund& d, qint64 satz, qint16 nummer, const QString& wer) {
    // A record must carry its own position in the file: record 5 with Nummer 7 is reported, and so
    // is record 5 with Nummer 0 unless the caller has skipped it as a placeholder.
    if (nummer != satz)
        p.schaden(d, tr3("Satz %1 (%2) trägt die Nummer %3", "record %1 (%2) carries Nummer %3",
                         "l'enregistrement %1 (%2) porte le numéro %3", "record %1 (%2) carries Nummer %3")
                         .arg(n(satz), wer, n(nummer)));
}

} // namespace

QString WkIndexText(qint64 satz, const QString& wer, int slot, qint64 index, qint64 ereignisse) {
    return tr3("Satz %1 (%2), Meldung %3: Wettkampfindex %4, aber WkTitel.dat hat %5 Wettkämpfe",
               "record %1 (%2), slot %3: event index %4, but WkTitel.dat holds %5 events",
               "enregistrement %1 (%2), inscription %3 : indice d'épreuve %4, mais WkTitel.dat a %5 épreuves",
               "record %1 (%2), slot %3: event index %4, but WkTitel.dat holds %5 events")
        .arg(n(satz), wer, n(slot), n(index), n(ereignisse));
}

QString MeldungsName(const QByteArray& familienname, const QByteArray& vorname) {
    return ausCp1252(familienname) + QStringLiteral(", ") + ausCp1252(vorname);
}

QString MannschaftsName(quint8 staffelNr, const QByteArray& altersklasse, char geschlecht) {
    return tr3("Mannschaft %1 %2 %3", "team %1 %2 %3", "équipe %1 %2 %3", "team %1 %2 %3")
        .arg(n(staffelNr), ausCp1252(altersklasse), QString(QChar::fromLatin1(geschlecht)));
}

// Compares names exactly, including case, and gives nullptr for a file that has not been read yet.
// The pointer leads into dateien and holds until that list changes.
const Dateibefund* Datenbefund::datei(const QString& name) const {
    for (const Dateibefund& d : dateien)
        if (d.name == name)
            return &d;
    return nullptr;
}

Datenbefund PruefeDatendateien(const QString& dir) {
    Pruefung p(dir);

    std::optional<bool> mitStunden; // the entry times' form, once the header is read
    {
        Dateibefund& d = p.lies(QStringLiteral("Veranst.Tit"), TVeranstaltungRecord::Groesse, true);
        // Without a whole record 0, mitStunden stays empty, and pruefeSlots then leaves the form
        // of the times unjudged instead of guessing one.
        if (d.saetze > 0) {
            const auto v = satzAus<TVeranstaltungRecord>(*d.inhalt, 0);
            p.laengen(d, 0, v, TVeranstaltungRecord::Textfelder);
            mitStunden = v.ZeitenMitStunden();
        }
    }

    qint64 ereignisse = 0;
    {
        Dateibefund& d = p.lies(QStringLiteral("WkTitel.dat"), TWkTitelRecord::Groesse, true);
        // Record 0 is the placeholder, so 41 records mean 40 events, and the highest valid index
        // equals the number of the last record.
        ereignisse = d.saetze > 0 ? d.saetze - 1 : 0;
        for (qint64 i = 1; i < d.saetze; ++i) {
            const auto r = satzAus<TWkTitelRecord>(*d.inhalt, i);
            p.laengen(d, i, r, TWkTitelRecord::Textfelder);
            for (int k = 0; k < TWkTitelRecord::AnzahlAltersklassen; ++k) {
                // Textfeld keeps just a pointer to its name, so this byte array must live until
                // laengen has built its message. The one-element array below is there because
                // laengen takes a span of fields.
                const QByteArray name = "Altersklasse" + QByteArray::number(k + 1);
                Textfeld feld[] = {TWkTitelRecord::Feld::Altersklasse(k)};
                feld[0].name = name.constData();
                p.laengen(d, i, r, feld);
            }
            // A zero byte is not among the six letters and is reported as well. The message gives
            // the byte as a number from 0 to 255, since it may have no printable form.
            if (!QByteArray("MWXmwx").contains(r.WkGeschlecht()))
                p.schaden(d, tr3("Satz %1: WkGeschlecht ist das Byte %2, keines von M, W, X, m, w, x",
                                 "record %1: WkGeschlecht is byte %2, none of M, W, X, m, w, x",
                                 "enregistrement %1 : WkGeschlecht est l'octet %2, aucun de M, W, X, m, w, x",
                                 "record %1: WkGeschlecht is byte %2, none of M, W, X, m, w, x")
                                 .arg(n(i), n(quint8(r.WkGeschlecht()))));
        }
    }

    {
        Dateibefund& d = p.lies(QStringLiteral("MeldGeld.dat"), TMeldegeldRecord::Groesse, true);
        // Fetched after lies(), because an earlier pointer could be left dangling by the append.
        // It is not null: WkTitel.dat was read above, and lies() makes an entry even for a missing
        // file.
        const Dateibefund* wk = p.befund.datei(QStringLiteral("WkTitel.dat"));
        // Both files need at least record 0, so a missing or unreadable one is not reported a
        // second time as a mismatch. Example: 41 fee records against 39 events are reported as 40
        // against 39.
        if (d.saetze > 0 && wk->saetze > 0 && d.saetze - 1 != ereignisse)
            p.schaden(d, tr3("enthält Meldegelder für %1 Wettkämpfe, WkTitel.dat hat %2 Wettkämpfe",
                             "holds fees for %1 events, WkTitel.dat has %2 events",
                             "contient des droits pour %1 épreuves, WkTitel.dat a %2 épreuves",
                             "holds fees for %1 events, WkTitel.dat has %2 events")
                             .arg(n(d.saetze - 1), n(ereignisse)));
    }

    {
        Dateibefund& d = p.lies(QStringLiteral("m_Verein.dat"), TVereinRecord::Groesse, true);
        // Record 0 is real data here, the entry address, and record 1 is the club, so the loop
        // starts at 0. Records from 2 on are not looked at.
        for (qint64 i = 0; i < std::min<qint64>(d.saetze, 2); ++i) {
            const QString wer = i == 0 ? tr3("Meldeadresse", "entry address", "adresse d'inscription", "entry address")
                                       : tr3("Verein", "club", "association", "club");
            p.laengen(d, i, satzAus<TVereinRecord>(*d.inhalt, i), TVereinRecord::Textfelder, wer);
        }
    }

    {
        Dateibefund& d = p.lies(QStringLiteral("Kari.Dat"), TKampfrichterRecord::Groesse, false);
        for (qint64 i = 1; i < d.saetze; ++i) {
            const auto r = satzAus<TKampfrichterRecord>(*d.inhalt, i);
            p.laengen(d, i, r, TKampfrichterRecord::Textfelder);
            if (r.Gruppe() < 1 || r.Gruppe() > 3)
                p.schaden(d, tr3("Satz %1 (%2): Gruppe %3, keine von 1, 2, 3", "record %1 (%2): Gruppe %3, none of 1, 2, 3",
                                 "enregistrement %1 (%2) : Gruppe %3, aucun de 1, 2, 3",
                                 "record %1 (%2): Gruppe %3, none of 1, 2, 3")
                                 .arg(n(i), ausCp1252(r.Name()), n(r.Gruppe())));
        }
    }

    // An entry record counts when the program lists it (Nummer >= 1) or the entry file takes it
    // (it is not a copy of the placeholder).
    {
        Dateibefund& d = p.lies(QStringLiteral("EMeldung.Dat"), TEinzelmeldungRecord::Groesse, false);
        for (qint64 i = 1; i < d.saetze; ++i) {
            const auto r = satzAus<TEinzelmeldungRecord>(*d.inhalt, i);
            // Both conditions must hold for a record to be skipped. A record with Nummer 0 but a
            // real name is checked, and nummerAmPlatz then reports its number.
            if (r.Nummer() < 1 && r.Familienname() == "???")
                continue;
            const QString wer = MeldungsName(r.Familienname(), r.Vorname());
            p.laengen(d, i, r, TEinzelmeldungRecord::Textfelder, wer);
            pruefeSlots(p, d, i, r, ereignisse, mitStunden, wer);
            nummerAmPlatz(p, d, i, r.Nummer(), wer);
        }
    }
    {
        Dateibefund& d = p.lies(QStringLiteral("SMeldung.Dat"), TStaffelmeldungRecord::Groesse, false);
        for (qint64 i = 1; i < d.saetze; ++i) {
            const auto r = satzAus<TStaffelmeldungRecord>(*d.inhalt, i);
            // The same rule for teams, where the placeholder is recognised by four question marks
            // in the age class.
            if (r.Nummer() < 1 && r.Altersklasse() == "????")
                continue;
            const QString wer = MannschaftsName(r.StaffelNr(), r.Altersklasse(), r.Geschlecht());
            p.laengen(d, i, r, TStaffelmeldungRecord::Textfelder, wer);
            pruefeSlots(p, d, i, r, ereignisse, mitStunden, wer);
            nummerAmPlatz(p, d, i, r.Nummer(), wer);
        }
    }

    // Only its presence and readability matter here: it may be missing, and its content is not
    // examined.
    p.lies(QStringLiteral("Bemerk.Dat"), 0, false);
    // The competition details are ours; a directory as the organiser hands it out has none.
    {
        Dateibefund& d = p.lies(QString::fromLatin1(kDetailsDatei), 0, false);
        // Content exists only if the file could be read, so a missing details file passes without
        // a finding. The state is set by hand because schaden does not touch it.
        if (d.inhalt) {
            if (const std::optional<QString> s = detailsSchaden(*d.inhalt)) {
                d.zustand = Dateizustand::Beschaedigt;
                p.schaden(d, *s);
            }
        }
    }
    return p.befund;
}

QString Schadensbericht(const Datenbefund& befund, int hoechstens) {
    if (befund.schaeden.isEmpty())
        return {};
    QString s = tr3("Die Daten dieses Wettkampfs sind beschädigt:", "The data files of this competition are damaged:",
                    "Les fichiers de données de cette compétition sont endommagés :",
                    "The data files of this competition are damaged:");
    // Lists at most hoechstens findings and counts the rest: 25 findings with a limit of 20 give
    // 20 lines and "… and 5 more.".
    const qsizetype gezeigt = std::min<qsizetype>(befund.schaeden.size(), hoechstens);
    for (qsizetype i = 0; i < gezeigt; ++i) {
        const Schaden& sch = befund.schaeden.at(i);
        // Path and text go into one arg() call, which replaces both markers in a single pass. With
        // chained calls, a "%2" within the path would be taken for a marker.
        s += QLatin1Char('\n') +
             tr3("Datei \"%1\": %2.", "File \"%1\": %2.", "Fichier \"%1\" : %2.", "File \"%1\": %2.").arg(sch.pfad, sch.text);
    }
    if (befund.schaeden.size() > gezeigt)
        s += QLatin1Char('\n') + tr3("… und %1 weitere.", "… and %1 more.", "… et %1 de plus.", "… and %1 more.")
                                     .arg(n(befund.schaeden.size() - gezeigt));
    // This sentence is part of each report, so a caller must run the check before its first write
    // for it to be true.
    s += QLatin1Char('\n') +
         tr3("Es wurde nichts geschrieben. Holen Sie die Dateien aus einer Sicherung zurück oder bitten Sie den "
             "Veranstalter um neue Wettkampfdateien.",
             "Nothing has been written. Restore the files from a backup or ask the organiser for new competition "
             "files.",
             "Rien n'a été écrit. Restaurez les fichiers depuis une sauvegarde ou demandez de nouveaux fichiers de "
             "compétition à l'organisateur.",
             "Nothing has been written. Restore the files from a backup or ask the organiser for new competition "
             "files.");
    return s;
}

// Returns silently when nothing was found; otherwise the whole report becomes the text of the
// IoFehler, so a caller can show it to the user as it is.
void VerlangeHeileDaten(const QString& dir) {
    const Datenbefund b = PruefeDatendateien(dir);
    if (!b.schaeden.isEmpty())
        throw IoFehler(Schadensbericht(b));
}

} // namespace zr
