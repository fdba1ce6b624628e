// EMeldung.Dat and SMeldung.Dat: loading, building a record from the entry dialog's
// fields, save-if-changed with its questions, deletion and the sorted rewrite.
// Every function opens the file it needs through the shared bindings and closes it again.
#pragma once
#include "core/records/MeldungRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace zr {

// One event row as the dialog shows it.
struct MeldeZeile {
    QByteArray wahl = QByteArrayLiteral("   0"); // the event choice's text; "   0" (or empty) is no event
    QByteArray zeit;                             // the time field's text in display form
};
using MeldeZeilen = std::array<MeldeZeile, AnzahlMeldungen>;

// The individual dialog's fields, texts in Windows-1252 as typed.
struct EinzelFelder {
    QByteArray familienname;
    QByteArray vorname;
    QByteArray namenzusatz; // trimmed when its field was left
    QByteArray jahrgang;
    QByteArray wkPass;
    int geschlecht = 0; // selected item of the gender choice: 0 male, otherwise female
    MeldeZeilen zeilen;
};

// The relay dialog's fields.
struct StaffelFelder {
    int staffelNr = 1;
    QByteArray altersklasse; // the chosen age class; empty when none is chosen
    int geschlecht = -1;     // 0 men's, 1 women's, 2 mixed; -1: no choice, keeps the record's
    MeldeZeilen zeilen;
};

// Results of the save functions (the modal results of the questions).
constexpr int SpeichernOK = 6;        // saved, or nothing to save
constexpr int SpeichernNein = 7;      // declined, or no complete entry shown
constexpr int SpeichernAbbruch = 2;   // cancelled: the caller stays where it is

// The dialog's questions in the current language.
QString TextGeaendert();
QString TextGleicherName();

// Record 0 as the main screen creates it (placeholder of new and deleted entries).
TEinzelmeldungRecord PlatzhalterEinzel();
TStaffelmeldungRecord PlatzhalterStaffel();

// Record n (0 for a new entry); a Nummer below 0 is read as 0.
TEinzelmeldungRecord LadeEinzelmeldung(qint64 n);
TStaffelmeldungRecord LadeStaffelmeldung(qint64 n);

// The stored Vorname split at its last '#': the affix (without any '#') and the first name.
struct VornameTeile {
    QByteArray zusatz;
    QByteArray vorname;
};
VornameTeile TeileVorname(const QByteArray& gespeichert);

// Builds the whole working copy from the fields; slots sorted by event index, empty last,
// equal indexes in row order. Looks the choices up in WkTitel.dat.
void SetzeDatenRecordEinzel(const EinzelFelder& felder, TEinzelmeldungRecord& satz);
void SetzeDatenRecordStaffel(const StaffelFelder& felder, TStaffelmeldungRecord& satz);

// Writes row `zeile` (1..20) into its own slot, not reordering. Returns the text the row's
// time field shows afterwards (the zero time when the row has no event). The caller then
// updates the duplicate hint (PruefeDoppelteMeldung).
QByteArray SetzeRecord(TEinzelmeldungRecord& satz, int zeile, const QByteArray& wahl, const QByteArray& zeit);
QByteArray SetzeRecord(TStaffelmeldungRecord& satz, int zeile, const QByteArray& wahl, const QByteArray& zeit);

// Save if changed. `zeilenSichtbar`: the event rows are shown (complete data);
// `nameGewaehlt`: an item of the name list is selected. Asks TextGeaendert and
// TextGleicherName through ZeigeHinweis. A new entry (Nummer 0) takes the first free
// place or is appended; its Nummer is set in `satz`. Returns 6, 7 or 2.
int DatensatzSpeichernEinzel(TEinzelmeldungRecord& satz, bool zeilenSichtbar);
int DatensatzSpeichernStaffel(TStaffelmeldungRecord& satz, bool zeilenSichtbar, bool nameGewaehlt);

// Deletes the entry shown (at satz.Nummer()): `satz` becomes record 0 with Nummer -1
// and is written at that place.
void LoescheEinzelmeldung(TEinzelmeldungRecord& satz);
void LoescheStaffelmeldung(TStaffelmeldungRecord& satz);

// Sort keys of a live record at position `pos`: the text before the tab and the position digits.
QByteArray SortiertextEinzel(const TEinzelmeldungRecord& r); // Familienname + Vorname + Jahrgang
QByteArray SortiertextStaffel(const TStaffelmeldungRecord& r); // StaffelNr digits + Altersklasse

// Rewrites the file with the live records in key order, renumbered 1..n, record 0 copied;
// deleted records and free places disappear. The old file is replaced atomically
// through "EMeldung.tmp" / "SMeldung.tmp".
void SortiereEinzelmeldungen();
void SortiereStaffelmeldungen();

// Items of the name list (without the new-name entry), in file order: the display text
// and the record's Nummer.
struct NamensEintrag {
    QString text;  // " Berg, Hans, von" / " Mannschaft 2, Jugend A, weiblich"
    qint16 nummer = 0;
};
QList<NamensEintrag> NamenEinzel();
QList<NamensEintrag> NamenStaffel();
// " ### neuer Name ###" in the current language.
QString TextNeuerName();

// The relay age classes of WkTitel.dat in order of first appearance.
QList<QByteArray> AltersklassenListe();

} // namespace zr
