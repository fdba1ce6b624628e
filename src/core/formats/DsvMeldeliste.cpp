#include "core/formats/DsvMeldeliste.h"

#include <QStringList>

namespace zr {
namespace {

// A field never ends the line or the field early, whatever reaches the writer.
QString feld(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char(';'), QLatin1Char(',')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

class Zeilen {
public:
    void element(const char* name, const QStringList& felder) {
        m_text += QLatin1String(name) + QLatin1Char(':');
        for (const QString& f : felder)
            m_text += feld(f) + QLatin1Char(';');
        m_text += QStringLiteral("\r\n");
    }
    void ende() { m_text += QStringLiteral("DATEIENDE\r\n"); }
    QByteArray utf8() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

QString zahl(qint64 n) { return QString::number(n); }

// Umlauts spelled out, then only ASCII letters and digits, at most `laenge` characters.
QString namensteil(const QString& s, int laenge) {
    QString t = s;
    const std::pair<const char*, const char*> ersatz[] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"},
                                                          {"Ö", "Oe"}, {"Ü", "Ue"}, {"ß", "ss"}};
    for (const auto& [von, nach] : ersatz)
        t.replace(QString::fromUtf8(von), QString::fromUtf8(nach));
    t = t.normalized(QString::NormalizationForm_D);
    QString r;
    for (QChar c : t)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            r += c;
    return r.left(laenge);
}

QString stamm(const Exportmodell& m) {
    const QDate d = m.letzterTag();
    return (d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000-00-00")) + QLatin1Char('-') +
           namensteil(m.ort, 8) + QLatin1Char('-') + namensteil(m.verein.name, 16) + QStringLiteral("-Me");
}

} // namespace

QString DsvZeit(qint64 h) {
    if (h < 0)
        h = 0;
    const auto zwei = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3,%4").arg(zwei(h / 360000), zwei(h / 6000 % 60), zwei(h / 100 % 60), zwei(h % 100));
}

QString DsvDateiname(const Exportmodell& m, int version) { return stamm(m) + QStringLiteral(".DSV") + zahl(version); }

QString LenexDateiname(const Exportmodell& m) { return stamm(m) + QStringLiteral(".lef"); }

QByteArray SchreibeDsvMeldeliste(const Exportmodell& m, int version) {
    const bool v8 = version >= 8;
    Zeilen z;
    z.element("FORMAT", {QStringLiteral("Vereinsmeldeliste"), zahl(version)});
    z.element("ERZEUGER", {QStringLiteral("Zoriroda"), QStringLiteral(ZR_VERSION_TEXT), QStringLiteral(ZR_MAKER_MAIL)});
    z.element("VERANSTALTUNG", {m.titel, m.ort, m.bahnlaenge, m.zeitmessung});
    for (const ExAbschnitt& a : m.abschnitte)
        z.element("ABSCHNITT", {zahl(a.nr), a.datum.toString(QStringLiteral("dd.MM.yyyy")),
                                a.anfangszeit.isValid() ? a.anfangszeit.toString(QStringLiteral("HH:mm"))
                                                        : QStringLiteral("00:00"),
                                QStringLiteral("N")});
    for (const ExWettkampf& w : m.wettkaempfe)
        z.element("WETTKAMPF", {zahl(w.nr), QString(w.art), zahl(w.abschnitt), zahl(w.starter), zahl(w.strecke),
                                QString(w.technik), w.ausuebung, QString(w.geschlecht), QString(), QString()});
    const ExVerein& v = m.verein;
    QStringList verein{v.name, zahl(v.kennzahl), zahl(v.lsv), v.nation};
    if (v8)
        verein << QString(QLatin1Char(m.lastschrift ? 'J' : 'N'));
    z.element("VEREIN", verein);
    z.element("ANSPRECHPARTNER", {v.partner, v.strasse, v.plz, v.ort, v.land3, v.telefon, v.fax, v.email});
    for (const ExKampfrichter& k : m.kampfrichter) {
        QStringList kari{zahl(k.nr), k.name, k.gruppe};
        if (v8)
            kari << QString();
        z.element("KARIMELDUNG", kari);
        for (int a : k.abschnitte)
            z.element("KARIABSCHNITT", {zahl(k.nr), zahl(a), QString()});
    }
    for (const ExPerson& p : m.personen) {
        z.element("PNMELDUNG", {p.dsvName(), zahl(p.dsvId), zahl(p.id), QString(p.geschlecht), zahl(p.jahrgang),
                                QString(), QString(), QString(), QString(), QString()});
        for (const ExStart& s : p.starts)
            z.element("STARTPN", {zahl(p.id), zahl(s.wkNr), DsvZeit(s.zeit)});
    }
    for (const ExStaffel& s : m.staffeln) {
        z.element("STMELDUNG", {zahl(s.nummer), zahl(s.id), s.wertung, s.minimum, s.maximum, s.klasse});
        for (const ExStart& st : s.starts)
            z.element("STARTST", {zahl(s.id), zahl(st.wkNr), DsvZeit(st.zeit)});
    }
    z.ende();
    return z.utf8();
}

} // namespace zr
