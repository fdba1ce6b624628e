/*
 * Translates between the association code stored in the club record, the position of an entry in
 * the dialog's list and the text shown for it. VerbandListe hands out one of three cached lists,
 * each with the federations first, then the separator, then the nations in that language's order.
 * A choice becomes a code through VerbandCodeAusEintrag. In the other direction a "#" code finds
 * its entry through VerbandEintragAusCode and a nation code through SetzeFINAKuerzel, so
 * istVerbandNummer has to be asked first. The number after "#" can differ from both the list
 * position and the number printed on documents, hence the separate mappings.
 */
#include "core/club/Verband.h"
#include "core/records/VereinRecord.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <array>
#include <cstdlib>

namespace zr {
namespace {

// Entries 0..18: the same text in every language, and the stored code.
struct Bund {
    const char* text;
    const char* code;
};
// The position in this table is the list index, so the rows must stay in step with
// VerbandEintragAusCode. Nordrhein-Westfalen stands at 9 although its code is "#16", which moves
// "#09" to "#15" to the positions 10 to 16.
constexpr std::array<Bund, 19> Bunde{{
    {"DSV - Baden", "#00"},
    {"DSV - Bayern", "#01"},
    {"DSV - Berlin", "#02"},
    {"DSV - Brandenburg", "#03"},
    {"DSV - Bremen", "#04"},
    {"DSV - Hamburg", "#05"},
    {"DSV - Hessen", "#06"},
    {"DSV - Mecklenburg/Vorpommern", "#07"},
    {"DSV - Niedersachsen", "#08"},
    {"DSV - Nordrhein-Westfalen", "#16"},
    {"DSV - Rheinland", "#09"},
    {"DSV - Saarland", "#10"},
    {"DSV - Sachsen", "#11"},
    {"DSV - Sachsen-Anhalt", "#12"},
    {"DSV - Schleswig-Holstein", "#13"},
    {"DSV - Südwest", "#14"},
    {"DSV - Thüringen", "#15"},
    {"DSV - Württemberg", "#17"},
    {"Auswahlmannschaft DSV, LGrp. etc.", "#98"},
}};

struct Nation {
    const char* code;
    const char* de;
    const char* en;
    const char* fr;
};
// Rows are looked up by code, so their order here does not matter. A new nation must also be added
// to the three order strings below, and the entry counts in the header must follow.
constexpr std::array<Nation, 49> Nationen{{
    {"ALB", "Albanien", "Albania", "Albanie"},
    {"AND", "Andorra", "Andorra", "Andorre"},
    {"ARM", "Armenien", "Armenia", "Armenie"},
    {"AUT", "Österreich", "Austria", "Autriche"},
    {"AZE", "Azerbaijan", "Azerbaijan", "Azerbaidjan"},
    {"BEL", "Belgien", "Belgium", "Belgique"},
    {"BIH", "Bosnien-Herzegovina", "Bosnia-Herzegovina", "Bosnie-Herzegovie"},
    {"BLR", "Weißrussland", "Belarus", "Bielorussie"},
    {"BUL", "Bulgarien", "Bulgaria", "Bulgarie"},
    {"CRO", "Kroatien", "Croatia", "Croatie"},
    {"CYP", "Zypern", "Cyprus", "Chypre"},
    {"CZE", "Tschechien", "Czech Republic", "Tcheque"},
    {"DEN", "Dänemark", "Denmark", "Danemark"},
    {"ESP", "Spanien", "Spain", "Espagne"},
    {"EST", "Estland", "Estonia", "Estonie"},
    {"FAR", "Färoer", "Faroes", "Faroe"},
    {"FIN", "Finnland", "Finland", "Finlande"},
    {"FRA", "Frankreich", "France", "France"},
    {"GBR", "Groß-Britannien", "Great Britain", "Grande-Bretagne"},
    {"GEO", "Georgien", "Georgia", "Georgie"},
    {"GIB", "Gibraltar", "Gibraltar", "Gibraltar"},
    {"GRE", "Griechenland", "Greece", "Grece"},
    {"HUN", "Ungarn", "Hungary", "Hongrie"},
    {"IRL", "Irland", "Ireland", "Irlande"},
    {"ISL", "Island", "Iceland", "Islande"},
    {"ISR", "Israel", "Israel", "Israel"},
    {"ITA", "Italien", "Italy", "Italie"},
    {"LAT", "Lettland", "Latvia", "Lettonie"},
    {"LIE", "Liechtenstein", "Liechtenstein", "Liechtenstein"},
    {"LTU", "Litauen", "Lithuania", "Lituanie"},
    {"LUX", "Luxemburg", "Luxembourg", "Luxembourg"},
    {"MDA", "Moldavien", "Moldova", "Moldavie"},
    {"MKD", "Macedonien", "Macedonia", "Macedonie"},
    {"MLT", "Malta", "Malta", "Malte"},
    {"MON", "Monaco", "Monaco", "Monaco"},
    {"NED", "Niederlande", "Netherlands", "Hollande"},
    {"NOR", "Norwegen", "Norway", "Norvege"},
    {"POL", "Polen", "Poland", "Pologne"},
    {"POR", "Portugal", "Portugal", "Portugal"},
    {"ROM", "Rumänien", "Romania", "Roumanie"},
    {"RUS", "Russland", "Russia", "Russie"},
    {"SLO", "Slovenien", "Slovenia", "Slovenie"},
    {"SMR", "San Marino", "San Marino", "San Marin"},
    {"SUI", "Schweiz", "Switzerland", "Suisse"},
    {"SVK", "Slowakei", "Slovakia", "Slovaquie"},
    {"SWE", "Schweden", "Sweden", "Suede"},
    {"TUR", "Türkei", "Turkey", "Turquie"},
    {"UKR", "Ukraine", "Ukraine", "Ukraine"},
    {"YUG", "Yugoslavien", "Yugoslavia", "Yougoslavie"},
}};

// Each language sorts the nations by its own names, as the lists were drawn up.
constexpr const char* OrdnungD =
    "ALB AND ARM AZE BEL BIH BUL DEN EST FAR FIN FRA GEO GIB GRE GBR IRL ISL ISR ITA CRO LAT LIE LTU LUX "
    "MKD MLT MDA MON NED NOR AUT POL POR ROM RUS SMR SWE SUI SLO SVK ESP CZE TUR UKR HUN BLR YUG CYP";
// The two pieces are joined as they stand, so the blank at the end of the first one is needed:
// without it "ISRITA" would be taken for one code and nation() would abort.
constexpr const char* OrdnungE =
    "ALB AND ARM AUT AZE BEL BLR BIH BUL CRO CYP CZE DEN EST FAR FIN FRA GEO GBR GIB GRE HUN IRL ISL ISR "
    "ITA LAT LIE LTU LUX MKD MLT MDA MON NED NOR POL POR ROM RUS SMR SVK SLO ESP SWE SUI TUR UKR YUG";
// Sorting by the French names puts NED (Hollande) before HUN (Hongrie) and CZE (Tcheque) before
// TUR (Turquie).
constexpr const char* OrdnungF =
    "ALB AND ARM AUT AZE BEL BLR BIH BUL CYP CRO DEN ESP EST FAR FIN FRA GEO GIB GBR GRE NED HUN IRL ISL "
    "ISR ITA LAT LIE LTU LUX MKD MLT MDA MON NOR POL POR ROM RUS SMR SLO SVK SWE SUI CZE TUR UKR YUG";

const Nation& nation(const QString& code) {
    for (const Nation& n : Nationen)
        if (code == QLatin1String(n.code))
            return n;
    // The orders above name only codes of the table.
    std::abort();
}

// Builds one list in the fixed layout the header's constants describe: the 19 rows of Bunde take 0
// to 18, so the separator lands on VerbandTrenner and the first nation on VerbandErsteNation.
QStringList baueListe(char sprache) {
    QStringList l;
    l.reserve(VerbandAnzahl);
    for (const Bund& b : Bunde)
        l << QString::fromUtf8(b.text);
    l << VerbandTrennerText();
    const char* ordnung = sprache == 'E' ? OrdnungE : sprache == 'F' ? OrdnungF : OrdnungD;
    // Splitting keeps empty parts, so two blanks in a row would yield an empty code, which
    // nation() does not find.
    const QStringList codes = QString::fromLatin1(ordnung).split(QLatin1Char(' '));
    for (const QString& c : codes) {
        const Nation& n = nation(c);
        const char* name = sprache == 'E' ? n.en : sprache == 'F' ? n.fr : n.de;
        // Latvia was entered with two blanks in every language.
        const QString luecke = c == QLatin1String("LAT") ? QStringLiteral("  ") : QStringLiteral("   ");
        // The form "( AUT )" is read again elsewhere: VerbandCodeAusEintrag takes the three
        // characters after "( ", and SetzeFINAKuerzel searches for the whole bracket.
        l << QString::fromUtf8(name) + luecke + QStringLiteral("( ") + c + QStringLiteral(" )");
    }
    return l;
}

// The number after "#"; raises a clear error for anything but one or two digits.
int verbandNummer(const QByteArray& code) {
    // At most two characters are taken, so "#5" gives 5, while "#" alone or "#1x" raises the
    // error.
    const QByteArray ziffern = code.mid(1, 2);
    bool ok = !ziffern.isEmpty();
    for (char c : ziffern)
        ok = ok && c >= '0' && c <= '9';
    if (!ok)
        throw IoFehler(tr3("Datei \"M_Verein.dat\", Satz 1: der Verbandscode \"%1\" enthält nach \"#\" keine Zahl.",
                           "File \"M_Verein.dat\", record 1: the association code \"%1\" holds no number after \"#\".",
                           "Fichier \"M_Verein.dat\", enregistrement 1 : le code de fédération \"%1\" ne contient "
                           "pas de nombre après \"#\".",
                           "File \"M_Verein.dat\", record 1: the association code \"%1\" holds no number after \"#\".")
                           .arg(ausCp1252(code)));
    // Converted as a decimal number, so the leading zero of "#09" does no harm and gives 9.
    return ziffern.toInt();
}

} // namespace

QString VerbandTrennerText() { return QString(30, QLatin1Char('-')); }

// All three lists are built on the first call and then kept. The caller gets its own QStringList,
// so the custom entry SetzeFINAKuerzel adds to it does not reach the cached list.
QStringList VerbandListe(char sprache) {
    static const QStringList d = baueListe('D');
    static const QStringList e = baueListe('E');
    static const QStringList f = baueListe('F');
    return sprache == 'E' ? e : sprache == 'F' ? f : d;
}

// There is no upper limit on `index`, because a custom entry is appended behind the last nation,
// at 69, and its code is read from its text in the same way.
QByteArray VerbandCodeAusEintrag(int index, const QString& text, const QByteArray& bisher) {
    if (index >= 0 && index < VerbandTrenner)
        return QByteArray(Bunde[size_t(index)].code);
    if (index <= VerbandTrenner)
        return bisher;
    // In "Schweiz   ( SUI )" the bracket is at 10 and the code starts at 12. A text without a
    // bracket keeps the previous code.
    const qsizetype p = text.indexOf(QLatin1Char('('));
    if (p < 0)
        return bisher;
    return nachCp1252(text.mid(p + 2, 3));
}

bool istVerbandNummer(const QByteArray& code) { return code.startsWith('#'); }

// Reverses the order of Bunde: "#12" lies in the range 9 to 15 and gives 13, Sachsen-Anhalt. The
// first character is not tested here, so a nation code such as "AUT" would raise the error of
// verbandNummer.
int VerbandEintragAusCode(const QByteArray& code) {
    const int n = verbandNummer(code);
    if (n >= 0 && n <= 8)
        return n;
    if (n >= 9 && n <= 15)
        return n + 1;
    if (n == 16)
        return 9;
    if (n == 17)
        return 17;
    if (n == 98)
        return VerbandAuswahlteam;
    return -1;
}

QString VerbandEigenerEintrag(const QByteArray& code) {
    return tr3("andere", "other", "autre", "andere") + QStringLiteral("   ( ") + ausCp1252(code.left(3)) +
           QStringLiteral(" )");
}

// Goes by the word of the language set now, so an entry made under another language is not
// recognised.
bool istEigenerEintrag(const QString& text) { return text.contains(tr3("andere", "other", "autre", "andere")); }

// Changes the caller's list when the code is new to it, so an index returned earlier for a custom
// entry may then stand for another code.
int SetzeFINAKuerzel(QStringList& eintraege, const QByteArray& code) {
    const QByteArray k = code.left(3);
    const QString gesucht = QStringLiteral("( ") + ausCp1252(k) + QStringLiteral(" )");
    for (int i = 0; i < eintraege.size(); ++i)
        if (eintraege[i].contains(gesucht))
            return i;
    // Only the last entry can be a custom one. Removing it first keeps the list at one custom
    // entry however many codes are tried in turn.
    if (!eintraege.isEmpty() && istEigenerEintrag(eintraege.last()))
        eintraege.removeLast();
    eintraege << VerbandEigenerEintrag(k);
    return int(eintraege.size()) - 1;
}

QByteArray VerbandText(const QByteArray& code) {
    if (!istVerbandNummer(code))
        return QByteArrayLiteral("FINA-Code:  \"") + code + '"';
    const int n = verbandNummer(code);
    // Ordered by the stored number, unlike Bunde, so the number is the index directly. The printed
    // number is one higher: "#16" gives "DSV - Nordrhein-Westfalen [17]".
    static const std::array<const char*, 18> texte{
        "DSV - Baden [01]", "DSV - Bayern [02]", "DSV - Berlin [03]", "DSV - Brandenburg [04]",
        "DSV - Bremen [05]", "DSV - Hamburg [06]", "DSV - Hessen [07]", "DSV - Mecklenburg/Vorpommern [08]",
        "DSV - Niedersachsen [09]", "DSV - Rheinland [10]", "DSV - Saarland [11]", "DSV - Sachsen [12]",
        "DSV - Sachsen-Anhalt [13]", "DSV - Schleswig-Holstein [14]", "DSV - Südwest [15]",
        "DSV - Thüringen [16]", "DSV - Nordrhein-Westfalen [17]", "DSV - Württemberg [18]"};
    if (n >= 0 && n < int(texte.size()))
        return cp(texte[size_t(n)]);
    if (n == 98)
        return cp("Auswahlmannschaft DSV, LGrp. etc. [99]");
    return {};
}

// Uses whichever record was read last into G().VereinSatz, so the club's record must have been
// loaded before, not the organiser's.
QByteArray VerbandText() { return VerbandText(G().VereinSatz.Verband()); }

} // namespace zr
