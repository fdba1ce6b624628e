#include "core/check/Meldedatei5Leser.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>
#include <QFile>

namespace zr {
namespace {

// An entry file of a very large club has a few megabytes; anything far beyond is no entry file.
constexpr qint64 GroessteDatei = 64 * 1024 * 1024;

// The order of the line kinds; a line never comes after one of a higher rank.
enum Rang {
    RangListe = 1,
    RangFormat,
    RangVeranstaltung,
    RangAbschnitt,
    RangWettkampf,
    RangVerein,
    RangPartner,
    RangKari,
    RangPerson,
    RangStaffel,
    RangEnde
};

class Leser {
public:
    Leser(const QString& name) : m_name(QDir::toNativeSeparators(name)) {}

    Meldedatei5 lies(const QByteArray& inhalt) {
        const QList<QByteArray> zeilen = inhalt.split('\n');
        // Every line, the last one too, ends with CR LF; so the text after the last LF is empty.
        if (!zeilen.last().isEmpty())
            fehler(zeilen.size(), tr3("die letzte Zeile endet nicht mit CR LF", "the last line does not end with CR LF",
                                      "la dernière ligne ne se termine pas par CR LF",
                                      "the last line does not end with CR LF"));
        for (qsizetype i = 0; i + 1 < zeilen.size(); ++i) {
            m_zeile = i + 1;
            QByteArray z = zeilen.at(i);
            if (!z.endsWith('\r'))
                fehler(tr3("die Zeile endet mit LF ohne CR", "the line ends with LF without CR",
                           "la ligne se termine par LF sans CR", "the line ends with LF without CR"));
            z.chop(1);
            if (z.contains('\r'))
                fehler(tr3("ein CR steht mitten in der Zeile", "a CR stands inside the line",
                           "un CR se trouve au milieu de la ligne", "a CR stands inside the line"));
            zeile(ausCp1252(z));
        }
        if (!m_ende)
            fehler(zeilen.size(), tr3("die Zeile DATEIENDE fehlt", "the line DATEIENDE is missing",
                                      "la ligne DATEIENDE manque", "the line DATEIENDE is missing"));
        if (m_offen)
            fehler(tr3("nach der letzten Meldung fehlt ihre Zeile STARTS", "the last entry has no STARTS line",
                       "la dernière inscription n'a pas de ligne STARTS", "the last entry has no STARTS line"));
        return std::move(m_datei);
    }

private:
    [[noreturn]] void fehler(qsizetype zeile, const QString& was) const {
        throw IoFehler(tr3("Datei \"%1\", Zeile %2: %3.", "File \"%1\", line %2: %3.",
                           "Fichier \"%1\", ligne %2 : %3.", "File \"%1\", line %2: %3.")
                           .arg(m_name, QString::number(zeile), was));
    }
    [[noreturn]] void fehler(const QString& was) const { fehler(m_zeile, was); }

    // Comments "(* ... *)" are no data, wherever they stand.
    QString ohneKommentar(const QString& z) const {
        QString r;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype a = z.indexOf(QLatin1String("(*"), pos);
            if (a < 0)
                break;
            const qsizetype b = z.indexOf(QLatin1String("*)"), a + 2);
            if (b < 0)
                fehler(tr3("ein Kommentar \"(*\" wird nicht geschlossen", "a comment \"(*\" is not closed",
                           "un commentaire \"(*\" n'est pas fermé", "a comment \"(*\" is not closed"));
            r += z.mid(pos, a - pos);
            pos = b + 2;
        }
        r += z.mid(pos);
        if (r.contains(QLatin1String("*)")))
            fehler(tr3("\"*)\" schließt keinen Kommentar", "\"*)\" closes no comment",
                       "\"*)\" ne ferme aucun commentaire", "\"*)\" closes no comment"));
        return r;
    }

    // The fields of a line: each ends with ';'; after the last one only blanks may follow.
    QStringList felder(const QString& rest, qsizetype anzahl = -1) const {
        QStringList f = rest.split(QLatin1Char(';'));
        if (!f.last().trimmed().isEmpty())
            fehler(tr3("\"%1\" am Zeilenende ist nicht mit \";\" abgeschlossen",
                       "\"%1\" at the end of the line is not closed by \";\"",
                       "\"%1\" en fin de ligne n'est pas terminé par \";\"",
                       "\"%1\" at the end of the line is not closed by \";\"")
                       .arg(f.last().trimmed()));
        f.removeLast();
        for (QString& s : f)
            s = s.trimmed();
        if (anzahl >= 0 && f.size() != anzahl)
            fehler(tr3("%1 Felder statt %2", "%1 fields instead of %2", "%1 champs au lieu de %2",
                       "%1 fields instead of %2")
                       .arg(QString::number(f.size()), QString::number(anzahl)));
        return f;
    }

    int zahl(const QString& s, const char* was) const {
        bool ok = false;
        const int n = s.toInt(&ok);
        if (!ok || n < 0)
            fehler(tr3("%1 \"%2\" ist keine Zahl", "%1 \"%2\" is no number", "%1 \"%2\" n'est pas un nombre",
                       "%1 \"%2\" is no number")
                       .arg(QString::fromLatin1(was), s));
        return n;
    }

    // "NAME: value" inside a field.
    QString unterfeld(const QString& feld, const char* name) const {
        const QString vorsatz = QString::fromLatin1(name) + QLatin1Char(':');
        if (!feld.startsWith(vorsatz))
            fehler(tr3("\"%1\" erwartet statt \"%2\"", "\"%1\" expected instead of \"%2\"",
                       "\"%1\" attendu au lieu de \"%2\"", "\"%1\" expected instead of \"%2\"")
                       .arg(vorsatz, feld));
        return feld.mid(vorsatz.size()).trimmed();
    }

    void rang(Rang r, bool einmal) {
        if (m_offen)
            fehler(tr3("nach PNMELDUNG oder STMELDUNG muss STARTS folgen", "PNMELDUNG or STMELDUNG must be followed by STARTS",
                       "PNMELDUNG ou STMELDUNG doit être suivi de STARTS",
                       "PNMELDUNG or STMELDUNG must be followed by STARTS"));
        if (r < m_rang || (einmal && r == m_rang))
            fehler(tr3("die Zeile steht nicht an ihrem Platz", "the line is out of its place",
                       "la ligne n'est pas à sa place", "the line is out of its place"));
        m_rang = r;
    }

    QList<StandStart> starts(const QString& rest) {
        const QStringList f = felder(rest);
        if (f.size() % 2)
            fehler(tr3("STARTS hat eine Wettkampfnummer ohne Zeit", "STARTS has an event number without a time",
                       "STARTS a un numéro d'épreuve sans temps", "STARTS has an event number without a time"));
        QList<StandStart> l;
        for (qsizetype i = 0; i < f.size(); i += 2) {
            StandStart s;
            s.wkNr = f.at(i);
            s.hundertstel = HundertstelAusText(f.at(i + 1));
            if (s.hundertstel < 0 && !f.at(i + 1).isEmpty())
                fehler(tr3("\"%1\" ist keine Meldezeit", "\"%1\" is no entry time", "\"%1\" n'est pas un temps d'engagement",
                           "\"%1\" is no entry time")
                           .arg(f.at(i + 1)));
            s.zeit = QString(f.at(i + 1)).replace(QLatin1Char('h'), QLatin1Char(':'));
            l << s;
        }
        return l;
    }

    void zeile(const QString& roh) {
        if (m_ende)
            fehler(tr3("nach DATEIENDE steht noch etwas", "something follows DATEIENDE",
                       "quelque chose suit DATEIENDE", "something follows DATEIENDE"));
        const QString z = ohneKommentar(roh);
        if (z.trimmed().isEmpty())
            return;
        if (z.trimmed() == QLatin1String("DATEIENDE")) {
            rang(RangEnde, true);
            m_ende = true;
            return;
        }
        const qsizetype doppel = z.indexOf(QLatin1Char(':'));
        const QString wort = doppel < 0 ? z.trimmed() : z.left(doppel).trimmed();
        const QString rest = doppel < 0 ? QString() : z.mid(doppel + 1);
        Meldestand& m = m_datei.stand;

        if (wort == QLatin1String("VEREINSMELDELISTE")) {
            rang(RangListe, true);
            if (!rest.trimmed().isEmpty())
                felder(rest, 0);
        } else if (wort == QLatin1String("FORMAT")) {
            rang(RangFormat, true);
            const QStringList f = felder(rest, 1);
            if (f.at(0) != QLatin1String("5"))
                fehler(tr3("Format \"%1\" statt 5", "format \"%1\" instead of 5", "format \"%1\" au lieu de 5",
                           "format \"%1\" instead of 5")
                           .arg(f.at(0)));
        } else if (wort == QLatin1String("VERANSTALTUNG")) {
            rang(RangVeranstaltung, true);
            felder(rest, 2);
        } else if (wort == QLatin1String("ABSCHNITT")) {
            rang(RangAbschnitt, false);
            const QStringList f = felder(rest, 3);
            m_datei.abschnitte << zahl(f.at(0), "ABSCHNITT");
        } else if (wort == QLatin1String("WETTKAMPF")) {
            rang(RangWettkampf, false);
            const QStringList f = felder(rest, 3);
            zahl(f.at(1), "ABSCHNITT");
            m_datei.wettkaempfe << f.at(0);
        } else if (wort == QLatin1String("VEREIN")) {
            rang(RangVerein, true);
            const QStringList f = felder(rest, 4);
            m.verein = f.at(0);
            m.vereinId = unterfeld(f.at(1), "VNKENNZAHL");
            zahl(unterfeld(f.at(2), "LSV"), "LSV");
            unterfeld(f.at(3), "NATION");
        } else if (wort == QLatin1String("ANSPRECHPARTNER")) {
            rang(RangPartner, true);
            // The contact line is one piece of at most 255 characters: its end may be cut away,
            // the closing ';' with it.
            if (rest.trimmed().endsWith(QLatin1Char(';')) || z.size() < 255)
                felder(rest, 8);
        } else if (wort == QLatin1String("KARIMELDUNG")) {
            rang(RangKari, false);
            // "name; group; ABSCHNITTE: s; s; ..." — an official without sections ends with "ABSCHNITTE:".
            const qsizetype erstes = rest.indexOf(QLatin1Char(';'));
            const qsizetype zweites = erstes < 0 ? -1 : rest.indexOf(QLatin1Char(';'), erstes + 1);
            const QString schwanz = zweites < 0 ? QString() : rest.mid(zweites + 1).trimmed();
            if (!schwanz.startsWith(QLatin1String("ABSCHNITTE:")))
                fehler(tr3("\"ABSCHNITTE:\" fehlt nach Name und Gruppe", "\"ABSCHNITTE:\" is missing after name and group",
                           "\"ABSCHNITTE:\" manque après nom et groupe", "\"ABSCHNITTE:\" is missing after name and group"));
            const QStringList kopf = felder(rest.left(zweites + 1), 2);
            StandKampfrichter k{kopf.at(0), zahl(kopf.at(1), "Gruppe"), {}};
            for (const QString& s : felder(schwanz.mid(11)))
                k.abschnitte << zahl(s, "ABSCHNITTE");
            m.kampfrichter << k;
        } else if (wort == QLatin1String("PNMELDUNG")) {
            rang(RangPerson, false);
            const QStringList f = felder(rest, 5);
            const qsizetype komma = f.at(0).indexOf(QLatin1String(", "));
            if (komma < 0)
                fehler(tr3("der Name \"%1\" hat kein \", \" zwischen Familien- und Vornamen",
                           "the name \"%1\" has no \", \" between surname and first name",
                           "le nom \"%1\" n'a pas de \", \" entre nom et prénom",
                           "the name \"%1\" has no \", \" between surname and first name")
                           .arg(f.at(0)));
            if (!f.at(4).isEmpty())
                fehler(tr3("das fünfte Feld ist nicht leer", "the fifth field is not empty",
                           "le cinquième champ n'est pas vide", "the fifth field is not empty"));
            m.schwimmer << StandSchwimmer{f.at(0).left(komma).trimmed(), f.at(0).mid(komma + 2).trimmed(), f.at(1),
                                          f.at(2), f.at(3), {}};
            m_offen = OffenSchwimmer;
            return;
        } else if (wort == QLatin1String("STMELDUNG")) {
            rang(RangStaffel, false);
            const QStringList f = felder(rest, 2);
            m.staffeln << StandStaffel{f.at(0), f.at(1), QString(), {}};
            m_offen = OffenStaffel;
            return;
        } else if (wort == QLatin1String("STARTS")) {
            if (!m_offen)
                fehler(tr3("STARTS folgt keiner Zeile PNMELDUNG oder STMELDUNG",
                           "STARTS follows no PNMELDUNG or STMELDUNG line",
                           "STARTS ne suit aucune ligne PNMELDUNG ou STMELDUNG",
                           "STARTS follows no PNMELDUNG or STMELDUNG line"));
            const QList<StandStart> s = starts(rest);
            if (m_offen == OffenSchwimmer)
                m.schwimmer.last().starts = s;
            else
                m.staffeln.last().starts = s;
            m_offen = Keiner;
            return;
        } else {
            fehler(tr3("unbekannte Zeile \"%1\"", "unknown line \"%1\"", "ligne inconnue \"%1\"", "unknown line \"%1\"")
                       .arg(roh.left(40)));
        }
    }

    enum Offen { Keiner, OffenSchwimmer, OffenStaffel };
    QString m_name;
    qsizetype m_zeile = 0;
    Rang m_rang = Rang(0);
    Offen m_offen = Keiner;
    bool m_ende = false;
    Meldedatei5 m_datei;
};

} // namespace

Meldedatei5 LeseMeldedatei5(const QByteArray& inhalt, const QString& dateiname) {
    return Leser(dateiname).lies(inhalt);
}

Meldedatei5 LeseMeldedatei5(const QString& pfad) {
    QFile f(pfad);
    const auto fehler = [&](const QString& was) {
        throw IoFehler(tr3("Datei \"%1\": %2.", "File \"%1\": %2.", "Fichier \"%1\" : %2.", "File \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(pfad), was));
    };
    if (!f.open(QIODevice::ReadOnly))
        fehler(tr3("Öffnen fehlgeschlagen (%1)", "opening it failed (%1)", "l'ouverture a échoué (%1)",
                   "opening it failed (%1)")
                   .arg(f.errorString()));
    if (f.size() > GroessteDatei)
        fehler(tr3("zu groß für eine Meldedatei", "too large for an entry file", "trop grand pour un fichier des inscriptions",
                   "too large for an entry file"));
    const QByteArray inhalt = f.read(GroessteDatei + 1);
    if (f.error() != QFileDevice::NoError || inhalt.size() != f.size())
        fehler(tr3("Lesen fehlgeschlagen (%1)", "reading failed (%1)", "la lecture a échoué (%1)", "reading failed (%1)")
                   .arg(f.errorString()));
    return LeseMeldedatei5(inhalt, pfad);
}

} // namespace zr
