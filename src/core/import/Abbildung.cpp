/*
 * Turns a parsed meet definition into the records, fees, entry address and details of an event,
 * and builds the summary a user sees. bildeDateien does the mapping in one pass: header, events
 * sorted by section, address, details. A local collector gathers a message for each text it had to
 * cut or could not encode, and the mapping adds its own messages to the same list. The record
 * index given to an event in that pass ties titles, fees, details and qualifying times together,
 * so these must be filled in step. The byte methods then lay the records out as file contents, and
 * zusammenfassung reads the finished records back.
 */
#include "core/import/Abbildung.h"
#include "core/import/Lesefehler.h"
#include "core/main/Global.h"
#include "core/main/Real48.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace zr {
namespace {

// Written into each age class slot of an event before relays overwrite the leading ones, so a slot
// that still holds it carries no class.
const char* const kUnbenutzteKlasse = "################";
// A team's age class holds 20 characters; a longer class in an event could never match one.
constexpr int kKlassenlaenge = 20;

// The pointers refer to string literals, so a Woerter can be copied and returned freely; the texts
// are UTF-8 and must be decoded as such.
struct Woerter {
    const char* de;
    const char* en;
    const char* fr;
};

// Any letter outside the five known ones falls to the special form, so a title always has a stroke
// word.
Woerter schwimmart(char technik) {
    switch (technik) {
    case 'F': return {"Freistil", "freestyle", "nage libre"};
    case 'R': return {"Rücken", "backstroke", "dos"};
    case 'B': return {"Brust", "breaststroke", "brasse"};
    case 'S': return {"Schmetterling", "butterfly", "papillon"};
    case 'L': return {"Lagen", "medley", "4 nages"};
    default: return {"Sonderform", "special", "spécial"};
    }
}

// An empty or unknown code gives nullopt, and the title then ends after the stroke.
std::optional<Woerter> ausuebung(const QString& a) {
    if (a == u"BE") return Woerter{"Beine", "kick", "jambes"};
    if (a == u"AR") return Woerter{"Arme", "pull", "bras"};
    if (a == u"ST") return Woerter{"Start", "start", "départ"};
    if (a == u"WE") return Woerter{"Wende", "turn", "virage"};
    if (a == u"GB") return Woerter{"Gleitübung", "glide", "coulée"};
    if (a == u"KB") return Woerter{"Kicks Bauchlage", "kicks on the front", "ondulations ventrales"};
    if (a == u"KR") return Woerter{"Kicks Rückenlage", "kicks on the back", "ondulations dorsales"};
    if (a == u"X") return Woerter{"Sonderform", "special", "spécial"};
    return std::nullopt;
}

// The language is 0 for German, 1 for English and anything else for French. With starter 4,
// strecke 50 and technik 'L' the German title is "4x50 m Lagen"; with starter 1, strecke 25, 'F'
// and "BE" it is "25 m Freistil Beine".
QString titel(const DefWettkampf& w, int sprache) {
    const QString strecke = w.starter > 1 ? QStringLiteral("%1x%2").arg(QString::number(w.starter), QString::number(w.strecke)) : QString::number(w.strecke);
    const Woerter s = schwimmart(w.technik);
    const auto wort = [&](const Woerter& x) { return QString::fromUtf8(sprache == 0 ? x.de : sprache == 1 ? x.en : x.fr); };
    QString t = QStringLiteral("%1 m %2").arg(strecke, wort(s));
    if (const auto a = ausuebung(w.ausuebung))
        t += QLatin1Char(' ') + wort(*a);
    return t;
}

// Looks the code up trimmed and in upper case, so " ger " gives "Germany". A code not in the table
// comes back trimmed but in its own case, so a country already written out passes through
// unchanged.
QString landName(const QString& code) {
    static const QHash<QString, QString> namen = {
        {QStringLiteral("GER"), QStringLiteral("Germany")},     {QStringLiteral("DE"), QStringLiteral("Germany")},
        {QStringLiteral("AUT"), QStringLiteral("Austria")},     {QStringLiteral("AT"), QStringLiteral("Austria")},
        {QStringLiteral("SUI"), QStringLiteral("Switzerland")}, {QStringLiteral("CH"), QStringLiteral("Switzerland")},
        {QStringLiteral("NED"), QStringLiteral("Netherlands")}, {QStringLiteral("NL"), QStringLiteral("Netherlands")},
        {QStringLiteral("BEL"), QStringLiteral("Belgium")},     {QStringLiteral("BE"), QStringLiteral("Belgium")},
        {QStringLiteral("LUX"), QStringLiteral("Luxembourg")},  {QStringLiteral("LU"), QStringLiteral("Luxembourg")},
        {QStringLiteral("FRA"), QStringLiteral("France")},      {QStringLiteral("FR"), QStringLiteral("France")},
        {QStringLiteral("DEN"), QStringLiteral("Denmark")},     {QStringLiteral("DK"), QStringLiteral("Denmark")},
        {QStringLiteral("POL"), QStringLiteral("Poland")},      {QStringLiteral("PL"), QStringLiteral("Poland")},
        {QStringLiteral("CZE"), QStringLiteral("Czech Republic")}, {QStringLiteral("CZ"), QStringLiteral("Czech Republic")},
        {QStringLiteral("ITA"), QStringLiteral("Italy")},       {QStringLiteral("IT"), QStringLiteral("Italy")},
        {QStringLiteral("GBR"), QStringLiteral("Great Britain")}, {QStringLiteral("GB"), QStringLiteral("Great Britain")},
    };
    return namen.value(code.trimmed().toUpper(), code.trimmed());
}

// One instance lives for one mapping; its messages are added to those of the definition at the
// end.
class Sammler {
public:
    QStringList verluste;

    // A text for a string[cap] field: what Windows-1252 cannot hold and what is cut is said.
    QByteArray feld(const QString& roh, int cap, const QString& was) {
        // Line breaks, tabs and runs of spaces become single spaces before measuring, so they
        // neither use up the field nor count as a loss.
        const QString s = roh.simplified();
        // Gathers each character that cannot be encoded once, so a text with ten of the same kind
        // names it a single time.
        QString fremd;
        for (QChar c : s)
            if (!istCp1252(c) && !fremd.contains(c))
                fremd += c;
        if (!fremd.isEmpty())
            verluste << tr3("%1: die Zeichen \"%2\" kann Windows-1252 nicht darstellen; sie werden zu \"?\".",
                            "%1: Windows-1252 cannot hold the characters \"%2\"; they become \"?\".",
                            "%1 : Windows-1252 ne peut pas contenir les caractères \"%2\" ; ils deviennent \"?\".")
                            .arg(was, fremd);
        QByteArray b = nachCp1252(s);
        // Measured after the conversion, because the capacity counts Windows-1252 bytes. "10x100 m
        // nage libre ondulations ventrales" has 41 and loses its last letter in a field of 40; the
        // message quotes both the cut and the full text.
        if (b.size() > cap) {
            verluste << tr3("%1 auf %2 Zeichen gekürzt: \"%3\" (ganz: \"%4\")",
                            "%1 cut to %2 characters: \"%3\" (in full: \"%4\")",
                            "%1 coupé à %2 caractères : \"%3\" (en entier : \"%4\")")
                            .arg(was, QString::number(cap), ausCp1252(b.left(cap)), s);
            b = b.left(cap);
        }
        return b;
    }
};

// Digits and a minus sign are the same bytes in Windows-1252, so no conversion is needed.
QByteArray jahr(int j) { return QByteArray::number(j); }

} // namespace

QString titelDeutsch(const DefWettkampf& w) { return titel(w, 0); }
QString titelEnglisch(const DefWettkampf& w) { return titel(w, 1); }
QString titelFranzoesisch(const DefWettkampf& w) { return titel(w, 2); }

QByteArray Veranstaltungsdateien::veranstBytes() const {
    return QByteArray(veranstaltung.data(), TVeranstaltungRecord::Groesse);
}

// The zeroed record in front makes an event's index its position in the file: event 3 starts at
// byte 3 * Groesse.
QByteArray Veranstaltungsdateien::wkTitelBytes() const {
    QByteArray out(TWkTitelRecord::Groesse, '\0'); // record 0: no event
    out.reserve(qsizetype(TWkTitelRecord::Groesse) * qsizetype(wettkaempfe.size() + 1));
    for (const TWkTitelRecord& r : wettkaempfe)
        out.append(r.data(), TWkTitelRecord::Groesse);
    return out;
}

// Six bytes per amount, with the flat fee first, so the fee of event 3 starts at byte 18. This
// order must match that of the title records.
QByteArray Veranstaltungsdateien::meldGeldBytes() const {
    QByteArray out;
    for (double g : gebuehren) {
        const Real48 r = nachReal48(g);
        out.append(reinterpret_cast<const char*>(r.data()), 6);
    }
    return out;
}

// Builds everything in memory and returns it. What merely loses something goes into the list of
// losses; what cannot be stored ends the mapping through definitionsfehler.
Veranstaltungsdateien bildeDateien(const Definition& d) {
    Veranstaltungsdateien v;
    Sammler s;
    if (d.wettkaempfe.size() > 32766) // entry slots hold the event's index in a 16-bit number
        definitionsfehler(d.datei, 0, tr3("%1 Wettkämpfe, höchstens 32766 sind möglich.", "%1 events; at most 32766 are possible.",
                                          "%1 épreuves ; 32766 au plus sont possibles.")
                                          .arg(d.wettkaempfe.size()));

    // Header.
    v.veranstaltung.setTitelzeile1(s.feld(d.titel, 70, tr3("Titel", "Title", "Titre")));
    // The town is left out when the hall's name already contains it: "Stadtbad Köln" and "Köln"
    // give "Stadtbad Köln", while "Südbad" and "Köln" give "Südbad, Köln". The comparison is
    // case-sensitive.
    QStringList ort;
    if (!d.halle.trimmed().isEmpty())
        ort << d.halle.trimmed();
    if (!d.ort.trimmed().isEmpty() && !d.halle.contains(d.ort.trimmed()))
        ort << d.ort.trimmed();
    v.veranstaltung.setTitelzeile2(s.feld(ort.join(QStringLiteral(", ")), 255, tr3("Ort", "Venue", "Lieu")));
    // The field is one byte; without the limit a value of 300 would wrap to 44 instead of being
    // stored as 255.
    v.veranstaltung.setMeldezahl(quint8(std::min(d.meldezahl, 255)));
    // One event is enough to switch hours on for the whole meet. A relay counts with its total
    // distance: 10x500 m reaches 5000, 4x1000 m does not.
    bool stunden = d.bahnlaenge == u"FW";
    for (const DefWettkampf& w : d.wettkaempfe)
        stunden = stunden || w.strecke * w.starter >= 5000;
    v.veranstaltung.setZeitenMitStunden(stunden);

    // Events in section order; within a section as the definition lists them.
    std::vector<int> ordnung(size_t(d.wettkaempfe.size()));
    std::iota(ordnung.begin(), ordnung.end(), 0);
    // Sorts positions and leaves the definition alone, because other parts of it refer to events
    // by position. Stability keeps the listed order within a section: sections 2, 1, 1 give the
    // positions 1, 2, 0.
    std::stable_sort(ordnung.begin(), ordnung.end(),
                     [&](int a, int b) { return d.wettkaempfe[a].abschnitt < d.wettkaempfe[b].abschnitt; });
    // Section number to date. A number that is not listed later yields a null date, whose text is
    // empty.
    QHash<int, QDate> tage;
    for (const DefAbschnitt& a : d.abschnitte)
        tage.insert(a.nr, a.datum);

    // Numbers already claimed by an event that takes entries.
    QSet<QString> meldbar;
    QHash<int, int> indexVon; // definition position -> record index
    // The flat fee has to go in before the loop, so that gebuehren[index] is the fee of the event
    // with that index.
    v.gebuehren.push_back(d.grundbetrag);
    for (int pos : ordnung) {
        const DefWettkampf& w = d.wettkaempfe[pos];
        // Taken before the record is appended, hence the 1 added: the first event gets index 1, as
        // record 0 stands for no event.
        const int index = int(v.wettkaempfe.size()) + 1;
        indexVon.insert(pos, index);
        const QString wk = tr3("Wettkampf %1", "Event %1", "Épreuve %1").arg(w.nr);
        if (w.nr.size() > 4)
            definitionsfehler(d.datei, w.zeile,
                              tr3("die Wettkampfnummer %1 hat mehr als 4 Zeichen.", "the event number %1 has more than 4 characters.",
                                  "le numéro d'épreuve %1 a plus de 4 caractères.")
                                  .arg(w.nr));
        TWkTitelRecord r;
        r.setWkNr(nachCp1252(w.nr));
        // Works on a copy, since a repeated number can withdraw the permission the definition
        // gave.
        bool nimmt = w.nimmtMeldungen;
        if (nimmt && meldbar.contains(w.nr)) {
            // The number lookup finds only the first record of a number.
            nimmt = false;
            s.verluste << tr3("%1 (%2) nimmt keine Meldungen: ein früherer Wettkampf mit derselben Nummer nimmt sie schon.",
                              "%1 (%2) takes no entries: an earlier event of the same number already takes them.",
                              "%1 (%2) ne prend pas d'engagements : une épreuve précédente de même numéro les prend déjà.")
                              .arg(wk, titelDeutsch(w));
        }
        // Only events that take entries claim their number. If the first "5" takes none, a second
        // "5" still may, and a third is then refused.
        if (nimmt)
            meldbar.insert(w.nr);
        // The record stores the opposite sense, so the flag is inverted here and again when the
        // summary counts.
        r.setNichtMeldbar(!nimmt);
        // Each language is fitted on its own, so one event can report a cut title for French and
        // none for German.
        r.setTitelD(s.feld(titelDeutsch(w), 40, wk));
        r.setTitelE(s.feld(titelEnglisch(w), 40, wk));
        r.setTitelF(s.feld(titelFranzoesisch(w), 40, wk));
        if (!w.sonderName.isEmpty())
            s.verluste << tr3("%1: die Schwimmart \"%2\" heißt bei uns \"%3\".", "%1: the swim style \"%2\" is called \"%3\" here.",
                              "%1 : le style \"%2\" s'appelle ici \"%3\".")
                              .arg(wk, w.sonderName, titelDeutsch(w));
        r.setAbschnitt(quint8(w.abschnitt));
        r.setDatum(nachCp1252(tage.value(w.abschnitt).toString(QStringLiteral("dd.MM.yyyy"))));
        // More than one starter makes a relay; this decides the letter case of the gender, the
        // year limits and whether age classes are stored.
        const bool staffel = w.starter > 1;
        char g = w.geschlecht;
        if (g == 'D') {
            s.verluste << tr3("%1: das Geschlecht D (divers) hat bei uns keinen Buchstaben; der Wettkampf gilt für alle (X).",
                              "%1: the gender D (diverse) has no letter here; the event is open to all (X).",
                              "%1 : le sexe D (divers) n'a pas de lettre ici ; l'épreuve est ouverte à tous (X).")
                              .arg(wk);
            g = 'X';
        }
        // Relays are marked by a lower-case letter: 'X' becomes 'x' by adding 'a' - 'A'. The
        // replacement of D has to come before this, so that a diverse relay ends up as 'x'. The
        // arithmetic requires an upper-case letter.
        r.setWkGeschlecht(staffel ? char(g - 'A' + 'a') : g);
        // A missing limit is stored as a fixed text instead of a year, separately for each end.
        // Relays get both texts even if the definition gives years, as their ages are described by
        // classes.
        r.setJahrgangVon(w.jahrgangVon && !staffel ? jahr(*w.jahrgangVon) : cp("u.ä."));
        r.setJahrgangBis(w.jahrgangBis && !staffel ? jahr(*w.jahrgangBis) : cp("u.j."));
        if (w.altersklasseOhneJahre && !staffel)
            s.verluste << tr3("%1: eine Wertung nach Altersklassen hat keine Jahrgangsgrenzen; der Wettkampf ist für alle Jahrgänge offen.",
                              "%1: a ranking by age class has no year limits; the event is open to every year.",
                              "%1 : un classement par catégorie d'âge n'a pas de limites d'année ; l'épreuve est ouverte à toutes les années.")
                              .arg(wk);
        // Every slot is filled first, so individual events hold no class and a relay needs to
        // write only the slots it uses.
        for (int i = 0; i < TWkTitelRecord::AnzahlAltersklassen; ++i)
            r.setAltersklasse(i, kUnbenutzteKlasse);
        if (staffel) {
            // A copy, because it may be given a default class or be shortened.
            QStringList klassen = w.klassen;
            if (klassen.isEmpty()) {
                klassen << QStringLiteral("offen");
                s.verluste << tr3("%1: keine Wertung angegeben; die Staffel nimmt die Altersklasse \"offen\".",
                                  "%1: no ranking given; the relay takes the age class \"offen\".",
                                  "%1 : aucun classement donné ; le relais prend la catégorie \"offen\".")
                                  .arg(wk);
            }
            // Limiting the list here keeps k below the number of slots in the loop that follows.
            if (klassen.size() > TWkTitelRecord::AnzahlAltersklassen) {
                s.verluste << tr3("%1: %2 Altersklassen, nur die ersten 20 werden übernommen (ohne: %3).",
                                  "%1: %2 age classes; only the first 20 are kept (left out: %3).",
                                  "%1 : %2 catégories ; seules les 20 premières sont reprises (omises : %3).")
                                  .arg(wk, QString::number(klassen.size()),
                                       klassen.mid(TWkTitelRecord::AnzahlAltersklassen).join(QStringLiteral(", ")));
                klassen = klassen.mid(0, TWkTitelRecord::AnzahlAltersklassen);
            }
            // Holds the converted and cut bytes, not the original names, because those bytes are
            // what gets stored. Two names that differ only after their 20th character are
            // therefore recognised as equal.
            QSet<QByteArray> gesehen;
            int k = 0;
            for (const QString& klasse : klassen) {
                const QByteArray b = s.feld(klasse, kKlassenlaenge, wk + tr3(", Altersklasse", ", age class", ", catégorie"));
                // Neither a blank nor a repeated class advances k, so the stored classes fill the
                // slots from 0 without holes.
                if (b.trimmed().isEmpty())
                    continue;
                if (gesehen.contains(b)) {
                    // Two classes that read the same once cut are one class for the teams.
                    s.verluste << tr3("%1: die Altersklasse \"%2\" fällt gekürzt mit einer anderen zusammen.",
                                      "%1: the age class \"%2\" becomes the same as another once cut.",
                                      "%1 : la catégorie \"%2\" se confond avec une autre une fois coupée.")
                                      .arg(wk, klasse);
                    continue;
                }
                gesehen.insert(b);
                r.setAltersklasse(k++, b);
            }
        }
        v.wettkaempfe.push_back(r);
        // An event without a fee still gets an entry of 0; skipping it would shift the fees of all
        // later events by one.
        v.gebuehren.push_back(w.meldegeld.value_or(0.0));

        // Keeps what is not written into the title record, joined to it by the index.
        WettkampfDetails wd;
        wd.index = index;
        wd.art = w.art;
        wd.ausuebung = w.ausuebung;
        wd.runde = w.runde;
        wd.lenexEventId = w.lenexEventId;
        v.details.wettkaempfe << wd;
    }

    // The officials' list takes position i as section i: gaps cannot be mapped exactly.
    QList<int> nummern;
    // The records are sorted by section, so comparing with the last number is enough to list each
    // section once. Sections without events do not appear here.
    for (const TWkTitelRecord& r : v.wettkaempfe)
        if (nummern.isEmpty() || nummern.last() != r.Abschnitt())
            nummern << r.Abschnitt();
    // Reports the first mismatch and stops, since the message already lists every number. Sections
    // 1, 1, 3 give the list 1, 3, and 3 fails against the expected 2.
    for (int i = 0; i < nummern.size(); ++i)
        if (nummern[i] != i + 1) {
            QStringList t;
            for (int n : nummern)
                t << QString::number(n);
            s.verluste << tr3("Die Abschnitte sind nicht lückenlos ab 1 nummeriert (%1); im Kampfrichterdialog steht Abschnitt i an i-ter Stelle.",
                              "The sections are not numbered 1, 2, 3 … without gaps (%1); the officials dialog shows section i in place i.",
                              "Les sections ne sont pas numérotées 1, 2, 3 … sans lacune (%1) ; le dialogue des officiels montre la section i à la place i.")
                              .arg(t.join(QStringLiteral(", ")));
            break;
        }

    // Entry address: the recipient of the entries mail.
    const DefAdresse& a = d.meldeadresse;
    // Prefix of the messages, so that a cut value can be traced to its line of the address.
    const QString adr = tr3("Meldeadresse", "Entry address", "Adresse d'engagement");
    v.meldeadresse.setVereinsname(s.feld(d.ausrichter, 40, adr + tr3(", Ausrichter", ", organiser", ", organisateur")));
    v.meldeadresse.setPartner(s.feld(a.name, 40, adr + tr3(", Name", ", name", ", nom")));
    v.meldeadresse.setStrasse(s.feld(a.strasse, 40, adr + tr3(", Straße", ", street", ", rue")));
    v.meldeadresse.setPLZ(s.feld(a.plz, 40, adr + tr3(", PLZ", ", postcode", ", code postal")));
    v.meldeadresse.setOrt(s.feld(a.ort, 40, adr + tr3(", Ort", ", town", ", ville")));
    // The code is turned into a country name before fitting, so "DE" is stored as "Germany".
    v.meldeadresse.setLand(s.feld(landName(a.land), 40, adr + tr3(", Land", ", country", ", pays")));
    v.meldeadresse.setTelefon(s.feld(a.telefon, 40, adr + tr3(", Telefon", ", phone", ", téléphone")));
    // A blank fax number is stored as question marks, not as an empty field.
    v.meldeadresse.setFax(a.fax.trimmed().isEmpty() ? QByteArrayLiteral("???") : s.feld(a.fax, 40, adr + QStringLiteral(", Fax")));
    // Does not go through feld(), which would shorten the address or put "?" into it; a changed
    // address is worse than none.
    const QString mail = a.email.trimmed();
    if (mail.size() > 40 || !istCp1252(mail)) {
        // A cut address would send the entries astray: keep none and say so.
        s.verluste << tr3("Die E-Mail-Adresse der Meldestelle \"%1\" passt nicht in unsere Dateien (höchstens 40 Zeichen); bitte vor dem Versand eintragen.",
                          "The entries office's e-mail address \"%1\" does not fit our files (40 characters at most); please enter it before sending.",
                          "L'adresse électronique \"%1\" du bureau des engagements ne tient pas dans nos fichiers (40 caractères au plus) ; saisissez-la avant l'envoi.")
                          .arg(mail);
    } else {
        v.meldeadresse.seteMail(nachCp1252(mail));
        // An empty address passes the length check and is stored as it is, but the user still
        // hears of it.
        if (mail.isEmpty())
            s.verluste << tr3("Die Definition nennt keine E-Mail-Adresse für die Meldungen.",
                              "The definition names no e-mail address for the entries.",
                              "La définition ne donne aucune adresse électronique pour les engagements.");
    }

    // Details.
    Wettkampfdetails& det = v.details;
    // The details hold Qt strings, so the town here is neither cut nor limited to Windows-1252 as
    // it is in the header.
    det.definition = d.kennung;
    det.definitionVersion = d.version;
    det.ort = d.ort.trimmed();
    det.nation = d.nation;
    det.bahnlaenge = d.bahnlaenge;
    det.zeitmessung = d.zeitmessung;
    det.lastschrift = d.lastschrift;
    det.meldeschlussDatum = d.meldeschlussDatum;
    det.meldeschlussZeit = d.meldeschlussZeit;
    // Preselects the export format that matches the definition; an identifier other than the two
    // DSV ones leads to Lenex.
    det.formate = {d.kennung == u"DSV7" ? Exportformat::Dsv7 : d.kennung == u"DSV8" ? Exportformat::Dsv8 : Exportformat::Lenex};
    for (const DefAbschnitt& ab : d.abschnitte)
        det.abschnitte << AbschnittDetails{ab.nr, ab.anfangszeit, ab.einlass, ab.kampfrichtersitzung};
    // The definition may list its sections in any order; the details are kept ascending by number.
    std::sort(det.abschnitte.begin(), det.abschnitte.end(),
              [](const AbschnittDetails& x, const AbschnittDetails& y) { return x.nr < y.nr; });
    // Qualifying times name an event by its place in the definition. Sorting may have moved it, so
    // the place is translated to the record index: with sections 2, 1, 1 the event at position 0
    // has index 3.
    for (const DefPflichtzeit& p : d.pflichtzeiten)
        det.pflichtzeiten << Pflichtzeit{indexVon.value(p.wettkampf), p.geschlecht, p.jahrgangVon, p.jahrgangBis, p.hundertstel};

    // Losses noticed while reading come before those of the mapping.
    v.verluste = d.verluste + s.verluste;
    v.hinweise = d.hinweise;
    return v;
}

// Title, venue, address and fees are taken from the mapped files, so the user sees them as they
// will be stored, cuts included. Section dates and the deadline come from the definition.
QStringList zusammenfassung(const Definition& d, const Veranstaltungsdateien& v) {
    QStringList z;
    z << tr3("Veranstaltung: %1", "Competition: %1", "Compétition : %1").arg(ausCp1252(v.veranstaltung.Titelzeile1()));
    if (!v.veranstaltung.Titelzeile2().isEmpty())
        z << tr3("Ort: %1", "Venue: %1", "Lieu : %1").arg(ausCp1252(v.veranstaltung.Titelzeile2()));
    z << tr3("Definition: %1 (Datei %2)", "Definition: %1 (file %2)", "Définition : %1 (fichier %2)")
             .arg(d.kennung == u"LENEX" ? QStringLiteral("Lenex ") + d.version : QStringLiteral("DSV Format ") + d.version, d.datei);
    // Counts over all records for each section of the definition, so a section without events is
    // shown with 0.
    for (const DefAbschnitt& a : d.abschnitte) {
        int anzahl = 0;
        for (const TWkTitelRecord& r : v.wettkaempfe)
            anzahl += r.Abschnitt() == a.nr ? 1 : 0;
        z << tr3("Abschnitt %1: %2%3, %4 Wettkämpfe", "Section %1: %2%3, %4 events", "Section %1 : %2%3, %4 épreuves")
                 .arg(QString::number(a.nr), a.datum.toString(QStringLiteral("dd.MM.yyyy")),
                      a.anfangszeit.isValid() ? QLatin1Char(' ') + a.anfangszeit.toString(QStringLiteral("HH:mm")) : QString(),
                      QString::number(anzahl));
    }
    int meldbar = 0;
    for (const TWkTitelRecord& r : v.wettkaempfe)
        meldbar += r.NichtMeldbar() ? 0 : 1;
    z << tr3("Wettkämpfe: %1, davon %2 mit Meldungen", "Events: %1, %2 of them taking entries", "Épreuves : %1, dont %2 avec engagements")
             .arg(QString::number(v.wettkaempfe.size()), QString::number(meldbar));
    // Starts at 1 because entry 0 is the flat fee. The first event sets both bounds; starting from
    // 0 would keep the minimum at 0. Fees of 30, 6 and 8 give "6 to 8" with a flat fee of 30, and
    // no events give 0 to 0.
    double min = 0, max = 0;
    for (size_t i = 1; i < v.gebuehren.size(); ++i) {
        min = i == 1 ? v.gebuehren[i] : std::min(min, v.gebuehren[i]);
        max = i == 1 ? v.gebuehren[i] : std::max(max, v.gebuehren[i]);
    }
    // QString::number writes a point whatever the locale, so the comma is put in for every
    // language but English: 7.5 becomes "7,50".
    const auto euro = [](double x) {
        QString t = QString::number(x, 'f', 2);
        if (G().Sprache == 'E')
            return t;
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    };
    z << tr3("Meldegeld je Meldung: %1 bis %2 Euro; Pauschale je Verein: %3 Euro",
             "Fee per entry: %1 to %2 Euro; flat fee per club: %3 Euro",
             "Droits par engagement : %1 à %2 euros ; forfait par club : %3 euros")
             .arg(euro(min), euro(max), euro(v.gebuehren.empty() ? 0.0 : v.gebuehren[0]));
    const TVereinRecord& m = v.meldeadresse;
    QStringList adresse;
    // Postcode and town form one part. Trimming removes the joining space when one of them is
    // empty, and blank parts are dropped so that no stray commas appear.
    for (const QByteArray& teil : {m.Partner(), m.Strasse(), m.PLZ() + ' ' + m.Ort()})
        if (!teil.trimmed().isEmpty())
            adresse << ausCp1252(teil.trimmed());
    z << tr3("Meldeadresse: %1; E-Mail: %2", "Entry address: %1; e-mail: %2", "Adresse d'engagement : %1 ; e-mail : %2")
             .arg(adresse.join(QStringLiteral(", ")), ausCp1252(m.eMail()));
    // Without a valid date the line is left out; without a valid time only the date is shown.
    if (d.meldeschlussDatum.isValid())
        z << tr3("Meldeschluss: %1", "Entry deadline: %1", "Date limite d'engagement : %1")
                 .arg(d.meldeschlussDatum.toString(QStringLiteral("dd.MM.yyyy")) +
                      (d.meldeschlussZeit.isValid() ? QLatin1Char(' ') + d.meldeschlussZeit.toString(QStringLiteral("HH:mm")) : QString()));
    return z;
}

} // namespace zr
