// Kari.Dat (the club's officials) and the competition sections they can serve in.
#pragma once
#include "core/records/KariRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zr {

// A line of the section list: the section number and the date of its first event.
struct Abschnitt {
    quint8 Nummer = 0;
    QByteArray Datum;
    bool operator==(const Abschnitt&) const = default;
};

// Reads WkTitel.dat records 1..last in file order; a section enters whenever its
// number is greater than every one seen before. Position i of the result is
// element i + 1 of TKampfrichterRecord::Einsatz.
QList<Abschnitt> AbschnittListe();
// "Abschnitt 3\tam   12.05.2001" in the current language.
QString AbschnittZeile(const Abschnitt& a);
// "2 von 5\nAbschnitt(en) ausgewählt" in the current language.
QString AuswahlText(int ausgewaehlt, int gesamt);
// Tab position of the section list in dialog units (a quarter of the average character
// width) for the scale factor zaehler / nenner: 66 at 640 x 480.
int KariTabStop(qint32 zaehler, qint32 nenner);

// One stored official: its record number in Kari.Dat and its name.
struct KariEintrag {
    qint32 Satz = 0;
    QByteArray Name;
};
// Records 1..last of Kari.Dat in file order.
QList<KariEintrag> LeseKampfrichterListe();
TKampfrichterRecord LeseKampfrichter(qint32 satz);
qint32 AnzahlKariSaetze(); // records of Kari.Dat, the placeholder included

// The name a new official starts with, in the current language.
QString NeuerKariName();
// The placeholder entry of the officials list, in the current language.
QString KariPlatzhalter();
// True for the placeholder entry of any language.
bool istKariPlatzhalter(const QString& text);
// True for the new-official name of any language (exact comparison).
bool istNeuerKariName(const QByteArray& name);

// Why an official cannot be saved.
enum class KariFehler { Keiner, KeinAbschnitt, FalscherName };
KariFehler PruefeKampfrichter(const TKampfrichterRecord& r);
QString KariFehlerText(KariFehler f);
QString KariSpeicherFrage();
QString KariLoeschFrage();

// The record to save: name trimmed and cut to 30, group 1..3, element i set when line
// i - 1 of the section list is chosen (i = 1..255).
TKampfrichterRecord BaueKampfrichter(const QByteArray& name, quint8 gruppe, const QList<bool>& zeilen);

// Checks the official and writes it at `satz` (0 = a new one, appended; `satz` then
// becomes its record number). An official without a section or with a placeholder
// name is refused without writing anything.
KariFehler SpeichereKampfrichter(qint32& satz, const TKampfrichterRecord& r);

// Removes record `satz` (>= 1): the other records are copied in order into "Kari.Neu",
// which then replaces Kari.Dat in one rename; Kari.Dat stays whole until then.
void LoescheKampfrichter(qint32 satz);

} // namespace zr
