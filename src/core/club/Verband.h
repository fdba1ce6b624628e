// Association codes of the club record: the list the club dialog offers and the display text.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zr {

// The association list has 69 entries; 0..18 are the DSV federations and the
// selection team, 19 is a separator line, 20..68 the foreign nations.
inline constexpr int VerbandAnzahl = 69;
inline constexpr int VerbandAuswahlteam = 18;
inline constexpr int VerbandTrenner = 19;
inline constexpr int VerbandErsteNation = 20;
// Entry 9, the federation a new club starts with.
inline constexpr int VerbandVorgabe = 9;

// The separator line, 30 hyphens.
QString VerbandTrennerText();

// The 69 entries in the order of the language 'D', 'E' or 'F'; any other value gives
// the German list (the one the dialog is designed with).
QStringList VerbandListe(char sprache);

// The stored code of list entry `index` with the text `text`: entries 0..18 their
// federation codes, the separator leaves `bisher` unchanged, later entries the three
// characters after "( ". An index outside the list also keeps `bisher`.
QByteArray VerbandCodeAusEintrag(int index, const QString& text, const QByteArray& bisher);

// True when the stored code names a DSV federation ("#" and a number).
bool istVerbandNummer(const QByteArray& code);

// The list entry of a "#" code (Nordrhein-Westfalen, "#16", is entry 9), or -1 when the
// number names no entry. Raises IoFehler when the characters after "#" are no number.
int VerbandEintragAusCode(const QByteArray& code);

// The custom entry of a nation code not in the list, in the current language.
QString VerbandEigenerEintrag(const QByteArray& code);
// True when `text` is a custom entry of the current language.
bool istEigenerEintrag(const QString& text);

// Looks for the first entry holding "( code )" (at most three characters of `code`);
// otherwise replaces a custom last entry, or appends one, for the code. Returns the
// index of the entry to select.
int SetzeFINAKuerzel(QStringList& eintraege, const QByteArray& code);

// Display text of an association code for the documents, in Windows-1252:
// "DSV - Baden [01]" ... for "#" codes (empty for numbers naming no federation),
// otherwise "FINA-Code:  \"AUT\"". Raises IoFehler when a "#" code holds no number.
QByteArray VerbandText(const QByteArray& code);
// The same for the code of the club record in G().VereinSatz.
QByteArray VerbandText();

} // namespace zr
