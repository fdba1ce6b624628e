#include "core/formats/Meldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace zr {
namespace {

[[noreturn]] void kaputt(const QString& datei, int zeile, const QString& was) {
    throw IoFehler(tr3("Datei \"%1\", Zeile %2: %3", "File \"%1\", line %2: %3", "Fichier \"%1\", ligne %2 : %3",
                       "File \"%1\", line %2: %3")
                       .arg(QDir::toNativeSeparators(datei), QString::number(zeile), was));
}

// Fields of each element of the Vereinsmeldeliste, by format version.
int feldzahl(const QString& element, int version) {
    static const QHash<QString, int> sieben{
        {QStringLiteral("FORMAT"), 2},        {QStringLiteral("ERZEUGER"), 3},      {QStringLiteral("VERANSTALTUNG"), 4},
        {QStringLiteral("ABSCHNITT"), 4},     {QStringLiteral("WETTKAMPF"), 10},    {QStringLiteral("VEREIN"), 4},
        {QStringLiteral("ANSPRECHPARTNER"), 8}, {QStringLiteral("KARIMELDUNG"), 3}, {QStringLiteral("KARIABSCHNITT"), 3},
        {QStringLiteral("TRAINER"), 2},       {QStringLiteral("PNMELDUNG"), 10},    {QStringLiteral("HANDICAP"), 7},
        {QStringLiteral("STARTPN"), 3},       {QStringLiteral("STMELDUNG"), 6},     {QStringLiteral("STARTST"), 3},
        {QStringLiteral("STAFFELPERSON"), 4},
    };
    static const QHash<QString, int> achtMehr{
        {QStringLiteral("VEREIN"), 5}, {QStringLiteral("KARIMELDUNG"), 4}, {QStringLiteral("TRAINER"), 3}};
    if (version >= 8 && achtMehr.contains(element))
        return achtMehr.value(element);
    return sieben.value(element, -1);
}

class Pruefer {
public:
    Pruefer(const QString& datei, const DsvElement& e) : m_datei(datei), m_e(e) {}
    QString text(int i, bool pflicht = false) const {
        const QString t = m_e.felder.value(i).trimmed();
        if (pflicht && t.isEmpty())
            fehler(i, tr3("das Pflichtfeld ist leer.", "the required field is empty.", "le champ obligatoire est vide."));
        return t;
    }
    qint64 zahl(int i, bool pflicht = true, qint64 max = -1) const {
        const QString t = text(i, pflicht);
        if (t.isEmpty())
            return 0;
        static const QRegularExpression ziffern(QStringLiteral("^\\d{1,10}$"));
        if (!ziffern.match(t).hasMatch())
            fehler(i, tr3("\"%1\" ist keine Zahl.", "\"%1\" is no number.", "\"%1\" n'est pas un nombre.").arg(t));
        const qint64 n = t.toLongLong();
        if (max >= 0 && n > max)
            fehler(i, tr3("%1 liegt über %2.", "%1 is above %2.", "%1 dépasse %2.").arg(QString::number(n), QString::number(max)));
        return n;
    }
    QString wert(int i, const QStringList& erlaubt, bool pflicht = true) const {
        const QString t = text(i, pflicht);
        if (!t.isEmpty() && !erlaubt.contains(t))
            fehler(i, tr3("\"%1\" ist keiner der Werte %2.", "\"%1\" is none of the values %2.",
                          "\"%1\" n'est aucune des valeurs %2.")
                          .arg(t, erlaubt.join(QLatin1Char(' '))));
        return t;
    }
    QDate datum(int i) const {
        const QString t = text(i, true);
        const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid() || t.size() != 10)
            fehler(i, tr3("\"%1\" ist kein Datum TT.MM.JJJJ.", "\"%1\" is no date DD.MM.YYYY.",
                          "\"%1\" n'est pas une date JJ.MM.AAAA.")
                          .arg(t));
        return d;
    }
    QTime uhrzeit(int i) const {
        const QString t = text(i, true);
        const QTime u = QTime::fromString(t, QStringLiteral("HH:mm"));
        if (!u.isValid() || t.size() != 5)
            fehler(i, tr3("\"%1\" ist keine Uhrzeit HH:MM.", "\"%1\" is no time of day HH:MM.",
                          "\"%1\" n'est pas une heure HH:MM.")
                          .arg(t));
        return u;
    }
    qint64 zeit(int i) const {
        const QString t = text(i);
        if (t.isEmpty())
            return 0;
        static const QRegularExpression re(QStringLiteral("^(\\d\\d):([0-5]\\d):([0-5]\\d),(\\d\\d)$"));
        const auto m = re.match(t);
        if (!m.hasMatch())
            fehler(i, tr3("\"%1\" ist keine Zeit HH:MM:SS,hh.", "\"%1\" is no time HH:MM:SS,hh.",
                          "\"%1\" n'est pas un temps HH:MM:SS,hh.")
                          .arg(t));
        return ((m.captured(1).toLongLong() * 60 + m.captured(2).toInt()) * 60 + m.captured(3).toInt()) * 100 +
               m.captured(4).toInt();
    }
    [[noreturn]] void fehler(int i, const QString& was) const {
        kaputt(m_datei, m_e.zeile,
               tr3("%1, Feld %2: %3", "%1, field %2: %3", "%1, champ %2 : %3").arg(m_e.name, QString::number(i + 1), was));
    }

private:
    const QString& m_datei;
    const DsvElement& m_e;
};

} // namespace

QList<DsvElement> ZerlegeDsv(const QByteArray& bytes, const QString& datei) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        kaputt(datei, 1, tr3("die Datei beginnt mit einer Bytefolge-Marke (BOM).", "the file starts with a byte order mark.",
                             "le fichier commence par une marque d'ordre des octets."));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        kaputt(datei, 1, tr3("der Text ist kein UTF-8.", "the text is not UTF-8.", "le texte n'est pas en UTF-8."));
    QList<DsvElement> liste;
    int nr = 0;
    qsizetype von = 0;
    while (von < text.size()) {
        ++nr;
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), von);
        if (lf < 0 || lf == von || text.at(lf - 1) != QLatin1Char('\r'))
            kaputt(datei, nr, tr3("die Zeile endet nicht mit CR LF.", "the line does not end with CR LF.",
                                  "la ligne ne se termine pas par CR LF."));
        const QString zeile = text.mid(von, lf - 1 - von);
        von = lf + 1;
        if (zeile.contains(QLatin1Char('\r')))
            kaputt(datei, nr, tr3("die Zeile enthält ein einzelnes CR.", "the line holds a lone CR.",
                                  "la ligne contient un CR isolé."));
        const QString t = zeile.trimmed();
        if (t.isEmpty() || (t.startsWith(QStringLiteral("(*")) && t.endsWith(QStringLiteral("*)"))))
            continue;
        DsvElement e;
        e.zeile = nr;
        const qsizetype doppelpunkt = zeile.indexOf(QLatin1Char(':'));
        if (doppelpunkt < 0) {
            e.name = t;
            liste << e;
            continue;
        }
        e.name = zeile.left(doppelpunkt).trimmed();
        QString rest = zeile.mid(doppelpunkt + 1);
        if (!rest.endsWith(QLatin1Char(';')))
            kaputt(datei, nr, tr3("das letzte Feld von %1 endet nicht mit \";\".", "the last field of %1 does not end in \";\".",
                                  "le dernier champ de %1 ne se termine pas par \";\".")
                                  .arg(e.name));
        rest.chop(1);
        e.felder = rest.split(QLatin1Char(';'));
        liste << e;
    }
    return liste;
}

GeleseneMeldeliste LeseDsvMeldeliste(const QByteArray& bytes, const QString& datei) {
    const QList<DsvElement> elemente = ZerlegeDsv(bytes, datei);
    GeleseneMeldeliste m;
    if (elemente.isEmpty() || elemente.first().name != u"FORMAT")
        kaputt(datei, elemente.isEmpty() ? 1 : elemente.first().zeile,
               tr3("das erste Element ist nicht FORMAT.", "the first element is not FORMAT.",
                   "le premier élément n'est pas FORMAT."));
    const DsvElement& format = elemente.first();
    if (format.felder.size() != 2 || format.felder.value(0).trimmed() != u"Vereinsmeldeliste" ||
        (format.felder.value(1).trimmed() != u"7" && format.felder.value(1).trimmed() != u"8"))
        kaputt(datei, format.zeile, tr3("keine Vereinsmeldeliste des Formats 7 oder 8.",
                                        "no Vereinsmeldeliste of Format 7 or 8.",
                                        "pas de Vereinsmeldeliste du format 7 ou 8."));
    const int version = format.felder.value(1).trimmed().toInt();
    m.format = QStringLiteral("DSV%1").arg(version);
    if (elemente.last().name != u"DATEIENDE" || !elemente.last().felder.isEmpty())
        kaputt(datei, elemente.last().zeile, tr3("das letzte Element ist nicht DATEIENDE.",
                                                 "the last element is not DATEIENDE.",
                                                 "le dernier élément n'est pas DATEIENDE."));

    QHash<QString, int> anzahl;
    QSet<int> abschnitte, wettkaempfe, kampfrichter;
    QHash<int, qsizetype> personen, staffeln;
    const QStringList geschlechtPerson{QStringLiteral("M"), QStringLiteral("W"), QStringLiteral("D")};
    for (qsizetype pos = 1; pos < elemente.size(); ++pos) {
        const DsvElement& e = elemente[pos];
        const int soll = feldzahl(e.name, version);
        if (e.name == u"DATEIENDE") {
            if (pos != elemente.size() - 1)
                kaputt(datei, e.zeile, tr3("DATEIENDE steht nicht am Ende.", "DATEIENDE is not at the end.",
                                           "DATEIENDE n'est pas à la fin."));
            continue;
        }
        if (soll < 0)
            kaputt(datei, e.zeile, tr3("unbekanntes Element \"%1\".", "unknown element \"%1\".", "élément inconnu \"%1\".")
                                       .arg(e.name));
        if (e.felder.size() != soll)
            kaputt(datei, e.zeile, tr3("%1 hat %2 Felder, Format %3 verlangt %4.", "%1 has %2 fields, Format %3 wants %4.",
                                       "%1 a %2 champs, le format %3 en demande %4.")
                                       .arg(e.name, QString::number(e.felder.size()), QString::number(version), QString::number(soll)));
        ++anzahl[e.name];
        const Pruefer p(datei, e);
        const auto verweis = [&](bool da, int feld, const char* ziel) {
            if (!da)
                p.fehler(feld, tr3("verweist auf kein vorher stehendes %1.", "refers to no %1 before it.",
                                   "ne renvoie à aucun %1 qui le précède.")
                                   .arg(QLatin1String(ziel)));
        };
        if (e.name == u"FORMAT") {
            kaputt(datei, e.zeile, tr3("FORMAT steht zweimal in der Datei.", "FORMAT occurs twice.",
                                       "FORMAT apparaît deux fois."));
        } else if (e.name == u"ERZEUGER") {
            m.software = p.text(0, true);
            m.softwareVersion = p.text(1, true);
            m.kontaktEmail = p.text(2, true);
        } else if (e.name == u"VERANSTALTUNG") {
            m.veranstaltung = p.text(0, true);
            m.ort = p.text(1, true);
            m.bahnlaenge = p.wert(2, {QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("33"),
                                      QStringLiteral("50"), QStringLiteral("FW"), QStringLiteral("X")});
            m.zeitmessung = p.wert(3, {QStringLiteral("HANDZEIT"), QStringLiteral("AUTOMATISCH"),
                                       QStringLiteral("HALBAUTOMATISCH")});
        } else if (e.name == u"ABSCHNITT") {
            GelesenerAbschnitt a;
            a.nr = int(p.zahl(0, true, 99));
            a.datum = p.datum(1);
            a.anfangszeit = p.uhrzeit(2);
            p.wert(3, {QStringLiteral("J"), QStringLiteral("N")}, false);
            if (abschnitte.contains(a.nr))
                p.fehler(0, tr3("der Abschnitt %1 steht zweimal in der Datei.", "section %1 occurs twice.",
                                "la section %1 apparaît deux fois.")
                                .arg(a.nr));
            abschnitte << a.nr;
            m.abschnitte << a;
        } else if (e.name == u"WETTKAMPF") {
            GelesenerWettkampf w;
            w.nr = int(p.zahl(0, true, 999));
            w.art = p.wert(1, {QStringLiteral("V"), QStringLiteral("Z"), QStringLiteral("F"), QStringLiteral("E")});
            w.abschnitt = int(p.zahl(2, true, 99));
            verweis(abschnitte.contains(w.abschnitt), 2, "ABSCHNITT");
            w.starter = p.text(3).isEmpty() ? 1 : int(p.zahl(3));
            w.strecke = int(p.zahl(4, true, 25000));
            w.technik = p.wert(5, {QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("B"), QStringLiteral("S"),
                                   QStringLiteral("L"), QStringLiteral("X")});
            QStringList ausuebung{QStringLiteral("GL"), QStringLiteral("BE"), QStringLiteral("AR"), QStringLiteral("ST"),
                                  QStringLiteral("WE"), QStringLiteral("GB"), QStringLiteral("X")};
            QStringList geschlecht{QStringLiteral("M"), QStringLiteral("W"), QStringLiteral("X")};
            if (version >= 8) {
                ausuebung << QStringLiteral("KB") << QStringLiteral("KR");
                geschlecht << QStringLiteral("D");
            }
            w.ausuebung = p.wert(6, ausuebung);
            w.geschlecht = p.wert(7, geschlecht).at(0);
            p.zahl(8, false, 999);
            p.wert(9, {QStringLiteral("V"), QStringLiteral("Z"), QStringLiteral("F"), QStringLiteral("E")}, false);
            if (wettkaempfe.contains(w.nr))
                p.fehler(0, tr3("der Wettkampf %1 steht zweimal in der Datei.", "event %1 occurs twice.",
                                "l'épreuve %1 apparaît deux fois.")
                                .arg(w.nr));
            wettkaempfe << w.nr;
            m.wettkaempfe << w;
        } else if (e.name == u"VEREIN") {
            m.verein.name = p.text(0, true);
            m.verein.kennzahl = QString::number(p.zahl(1));
            m.verein.lsv = int(p.zahl(2));
            m.verein.nation = p.text(3, true);
            if (version >= 8)
                m.verein.lastschrift = p.wert(4, {QStringLiteral("J"), QStringLiteral("N")}, false);
        } else if (e.name == u"ANSPRECHPARTNER") {
            m.kontakt = {p.text(0, true), p.text(1), p.text(2), p.text(3), p.text(4), p.text(5), p.text(6),
                         p.text(7, true)};
        } else if (e.name == u"KARIMELDUNG") {
            GelesenerKampfrichter k;
            k.nr = int(p.zahl(0));
            k.name = p.text(1, true);
            k.gruppe = p.wert(2, {QStringLiteral("WKR"), QStringLiteral("AUS"), QStringLiteral("SCH"), QStringLiteral("SPR")});
            if (version >= 8)
                p.wert(3, geschlechtPerson, false);
            if (kampfrichter.contains(k.nr))
                p.fehler(0, tr3("die Nummer %1 steht zweimal in der Datei.", "the number %1 occurs twice.",
                                "le numéro %1 apparaît deux fois.")
                                .arg(k.nr));
            kampfrichter << k.nr;
            m.kampfrichter << k;
        } else if (e.name == u"KARIABSCHNITT") {
            const int nr = int(p.zahl(0));
            const int abschnitt = int(p.zahl(1, true, 99));
            verweis(kampfrichter.contains(nr), 0, "KARIMELDUNG");
            verweis(abschnitte.contains(abschnitt), 1, "ABSCHNITT");
            for (GelesenerKampfrichter& k : m.kampfrichter)
                if (k.nr == nr)
                    k.abschnitte << abschnitt;
        } else if (e.name == u"PNMELDUNG") {
            GelesenePerson pn;
            pn.name = p.text(0, true);
            const qsizetype komma = pn.name.indexOf(QStringLiteral(", "));
            pn.familienname = komma < 0 ? pn.name : pn.name.left(komma);
            pn.vorname = komma < 0 ? QString() : pn.name.mid(komma + 2);
            pn.dsvId = p.zahl(1);
            pn.pass = QString::number(pn.dsvId);
            pn.id = int(p.zahl(2));
            pn.geschlecht = p.wert(3, geschlechtPerson).at(0);
            const QString jahrgang = p.text(4, true);
            if (jahrgang.size() != 4)
                p.fehler(4, tr3("\"%1\" ist kein vierstelliger Jahrgang.", "\"%1\" is no four-digit year.",
                                "\"%1\" n'est pas une année à quatre chiffres.")
                                .arg(jahrgang));
            pn.jahrgang = int(p.zahl(4));
            p.zahl(5, false);
            p.zahl(6, false);
            if (personen.contains(pn.id) || staffeln.contains(pn.id))
                p.fehler(2, tr3("die Veranstaltungs-ID %1 steht zweimal in der Datei.", "the id %1 occurs twice.",
                                "l'identifiant %1 apparaît deux fois.")
                                .arg(pn.id));
            personen.insert(pn.id, m.personen.size());
            m.personen << pn;
        } else if (e.name == u"STARTPN" || e.name == u"STARTST") {
            const bool person = e.name == u"STARTPN";
            const int id = int(p.zahl(0));
            GelesenerStart s;
            s.wkNr = int(p.zahl(1, true, 999));
            s.zeit = p.zeit(2);
            verweis(person ? personen.contains(id) : staffeln.contains(id), 0, person ? "PNMELDUNG" : "STMELDUNG");
            verweis(wettkaempfe.contains(s.wkNr), 1, "WETTKAMPF");
            if (person)
                m.personen[personen.value(id)].starts << s;
            else
                m.staffeln[staffeln.value(id)].starts << s;
        } else if (e.name == u"STMELDUNG") {
            GeleseneStaffel st;
            st.nummer = int(p.zahl(0));
            st.id = int(p.zahl(1));
            st.wertung = p.wert(2, {QStringLiteral("JG"), QStringLiteral("AK")});
            st.minimum = p.text(3, true);
            st.maximum = p.text(4);
            static const QRegularExpression jgak(QStringLiteral("^(\\d{1,4}\\+?|[A-EJ])$"));
            for (int i : {3, 4})
                if (!p.text(i).isEmpty() && !jgak.match(p.text(i)).hasMatch())
                    p.fehler(i, tr3("\"%1\" ist kein Jahrgang und keine Altersklasse.",
                                    "\"%1\" is neither a year nor an age class.",
                                    "\"%1\" n'est ni une année ni une classe d'âge.")
                                    .arg(p.text(i)));
            st.name = p.text(5);
            if (personen.contains(st.id) || staffeln.contains(st.id))
                p.fehler(1, tr3("die Veranstaltungs-ID %1 steht zweimal in der Datei.", "the id %1 occurs twice.",
                                "l'identifiant %1 apparaît deux fois.")
                                .arg(st.id));
            staffeln.insert(st.id, m.staffeln.size());
            m.staffeln << st;
        } else if (e.name == u"TRAINER" || e.name == u"HANDICAP" || e.name == u"STAFFELPERSON") {
            // Elements we never write; a file of another program may hold them.
        }
    }
    for (const char* einmal : {"ERZEUGER", "VERANSTALTUNG", "VEREIN", "ANSPRECHPARTNER"})
        if (anzahl.value(QLatin1String(einmal)) != 1)
            kaputt(datei, format.zeile, tr3("das Element %1 steht %2-mal in der Datei, verlangt ist einmal.",
                                            "the element %1 occurs %2 times, once is required.",
                                            "l'élément %1 apparaît %2 fois, une fois est exigé.")
                                            .arg(QLatin1String(einmal), QString::number(anzahl.value(QLatin1String(einmal)))));
    for (const char* mindestens : {"ABSCHNITT", "WETTKAMPF"})
        if (anzahl.value(QLatin1String(mindestens)) < 1)
            kaputt(datei, format.zeile, tr3("die Datei hat kein Element %1.", "the file has no element %1.",
                                            "le fichier n'a aucun élément %1.")
                                            .arg(QLatin1String(mindestens)));
    return m;
}

} // namespace zr
