#include "core/club/Verein.h"
#include "core/club/Verband.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>

namespace zr {
namespace {

const QString Unbekannt = QStringLiteral("???");

// Trimmed before cutting, so leading blanks do not use up any of the 40 characters.
QByteArray feld(const QString& text) { return nachCp1252(text.trimmed().left(40)); }

} // namespace

VereinAngaben VereinVorgaben() {
    VereinAngaben a;
    a.Vereinsname = a.Partner = a.Strasse = a.PLZ = a.Ort = a.Telefon = a.Fax = a.eMail = Unbekannt;
    a.Land = QStringLiteral("Germany");
    a.ID = QStringLiteral("????");
    a.Verband = QByteArrayLiteral("#16");
    return a;
}

bool VereinVorhanden() {
    Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
    return f->size() > 1;
}

// The reference points to the shared record, so the next read changes what it shows. A caller
// needing both records 0 and 1 must copy the first before reading the second.
const TVereinRecord& LeseVereinssatz(qint64 satz) {
    Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
    G().VereinSatz = f->readAt<TVereinRecord>(satz);
    return G().VereinSatz;
}

// Without a club record G().VereinSatz stays as it was. The association code is handed on as
// bytes, the form the functions of Verband.h take.
std::optional<VereinAngaben> LeseVerein() {
    Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
    if (f->size() <= 1)
        return std::nullopt;
    const TVereinRecord& s = G().VereinSatz = f->readAt<TVereinRecord>(1);
    VereinAngaben a;
    a.Vereinsname = ausCp1252(s.Vereinsname());
    a.Partner = ausCp1252(s.Partner());
    a.Strasse = ausCp1252(s.Strasse());
    a.PLZ = ausCp1252(s.PLZ());
    a.Ort = ausCp1252(s.Ort());
    a.Land = ausCp1252(s.Land());
    a.Telefon = ausCp1252(s.Telefon());
    a.Fax = ausCp1252(s.Fax());
    a.eMail = ausCp1252(s.eMail());
    a.ID = ausCp1252(s.ID());
    a.Verband = s.Verband();
    return a;
}

void SchreibeVerein(const VereinAngaben& a) {
    Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
    // Record 0 is the organiser's: without it the file is not the one we expect,
    // and writing record 1 would leave a hole where the entry address belongs.
    if (f->size() < 1)
        throw IoFehler(tr3("Datei \"%1\": die Meldeadresse (Satz 0) fehlt, der Verein wird nicht gespeichert.",
                           "File \"%1\": the entry address (record 0) is missing, the club is not saved.",
                           "Fichier \"%1\" : l'adresse d'inscription (enregistrement 0) manque, l'association "
                           "n'est pas enregistrée.",
                           "File \"%1\": the entry address (record 0) is missing, the club is not saved.")
                           .arg(QDir::toNativeSeparators(G().VereinDatei.path())));
    // Fills the shared record in place, so G().VereinSatz already holds the new club if the write
    // then fails. With only record 0 in the file, record 1 is added; otherwise it is replaced.
    TVereinRecord& s = G().VereinSatz;
    s.setVereinsname(feld(a.Vereinsname));
    s.setVerband(a.Verband.left(3));
    s.setID(nachCp1252(a.ID.left(4)));
    s.setPartner(feld(a.Partner));
    s.setStrasse(feld(a.Strasse));
    s.setPLZ(feld(a.PLZ));
    s.setOrt(feld(a.Ort));
    s.setLand(feld(a.Land));
    s.setTelefon(feld(a.Telefon));
    s.setFax(feld(OhneAngabe(a.Fax)));
    s.seteMail(feld(OhneAngabe(a.eMail)));
    f->writeAt(1, s);
    f->close();
}

// "+49 221 1234567" returns false without a message; "0221 1234567" shows the notice and returns
// true.
bool TelefonInternational(const QString& text) {
    if (text.left(40).trimmed().startsWith(QLatin1Char('+')))
        return false;
    ZeigeHinweis(tr3("Bitte geben Sie die Rufnummer\nin internationaler Schreibweise an !\n\n"
                     "z.B.:    +49 221 1234567\n( +49 für Deutschland, 221 für Köln )",
                     "Please enter the phone-number\nin international way of writing !\n\n"
                     "i.e.:    +44 171 1234567\n( +44 for UK, 171 for London )",
                     "Mettez le numero\nen écriture internationale !\n\n"
                     "p.ex.:    +33 1 1234567\n( +33 pour France, 1 pour Paris )"),
                 1, 1, KnopfOK, 0, 0, 'E');
    return true;
}

QString OhneAngabe(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? Unbekannt : t;
}

bool eMailGueltig(const QString& text) {
    const QString t = OhneAngabe(text);
    if (t == Unbekannt)
        return true;
    // Checks the same 40 characters that feld() would store, so an address whose only dot after
    // the "@" lies beyond them is refused.
    const QString a = t.left(40);
    const qsizetype at = a.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    for (QChar c : a) {
        const char16_t u = c.unicode();
        const bool erlaubt = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                             u == '-' || u == '.' || u == '_' || u == '@';
        if (!erlaubt)
            return false;
    }
    const QString domain = a.mid(at + 1);
    return !domain.contains(QLatin1Char('@')) && domain.contains(QLatin1Char('.'));
}

bool PflichtfeldGefuellt(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char('?'));
}

// The text is not trimmed, so "123 " fails. "0000" and "9999" are refused because VerbandIdRegel
// sets them itself for associations without an ID of their own.
bool IdGueltig(const QString& text) {
    if (text.size() != 4 || text == QLatin1String("0000") || text == QLatin1String("9999"))
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool VereinSpeicherbar(const VereinAngaben& a, bool idAktiv, int verbandIndex, const QString& verbandText) {
    if (idAktiv && !IdGueltig(a.ID))
        return false;
    // Fax is not in this list, so a club without one can be saved.
    for (const QString* t : {&a.Vereinsname, &a.Partner, &a.Strasse, &a.PLZ, &a.Ort, &a.Land, &a.Telefon, &a.eMail})
        if (!PflichtfeldGefuellt(*t))
            return false;
    return verbandIndex >= 0 && verbandText != VerbandTrennerText();
}

IdRegel VerbandIdRegel(int verbandIndex, const QString& aktuell) {
    if (verbandIndex == VerbandAuswahlteam)
        return {false, QStringLiteral("9999")};
    if (verbandIndex >= VerbandTrenner)
        return {false, QStringLiteral("0000")};
    if (aktuell == QLatin1String("0000") || aktuell == QLatin1String("9999"))
        return {true, QStringLiteral("????")};
    return {true, aktuell};
}

QString VerbandTrennerMeldung() {
    return tr3("Dieser Wert kann nicht ausgewählt werden !", "This item can't be chosen !",
               "Ne peut pas être choisi !");
}

QString VerbandDeutschlandMeldung() {
    return tr3("Bitte wählen Sie den betreffenden Landesschwimmverband aus !",
               "Please, select the concerning German national swimming Federation !\n(   DSV - ???   )",
               "Pour les équipes allemandes veuillez indiquer vorte région !\n(   DSV - ???   )");
}

// Neither code is in the nation list, where German clubs are entered by their "#" federation. The
// comparison is exact, so "ger" is not recognised.
bool istDeutscherCode(const QByteArray& code) { return code == "GER" || code == "DSV"; }

// Blanks and underscores do not count: "A_T" leaves two characters and is incomplete.
bool FinaKuerzelVollstaendig(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('_'));
    return t.size() >= 3;
}

} // namespace zr
