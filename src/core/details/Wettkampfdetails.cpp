/*
 * Turns the competition details into lines of the form name=value in UTF-8 and back. detailsText
 * builds the text, and schreibeDetails hands it to the atomic write. On the way back leseDetails
 * checks the file's kind and size before its bytes go to parseDetails. The parsing itself sits in
 * zerlege, which stops at the first fault with a Kaputt holding line and reason; parseDetails
 * turns that into an IoFehler with the file's name, detailsSchaden into a text without it. Writer
 * and parser must agree on names, field counts and separators, so a change to one needs the same
 * change in the other.
 */
#include "core/details/Wettkampfdetails.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zr {

namespace {

// zerlege compares the whole first line with this text, so a file with another number at the end
// is refused.
constexpr const char* kKopf = "# Zoriroda Wettkampfdetails 1";
// A details file is a few kilobytes; anything far larger is not ours.
constexpr qint64 kHoechstgroesse = 4 * 1024 * 1024;

// An invalid time gives an empty text, which uhrzeit in zerlege reads back as an invalid time.
QString zeitText(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

// Free texts stay on their line: control characters become blanks.
QString eineZeile(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    // The parser trims its values too, so trimming here lets a text come back as it was written.
    return out.trimmed();
}

// A damaged line, raised while parsing; the callers say it with or without the file.
struct Kaputt {
    // Counted from 1, as an editor shows it.
    int zeile;
    QString was;
};
// It never returns, so the code after a failed check needs no branch of its own: zerlege may use
// *fmt or *zeit right after testing it.
[[noreturn]] void kaputt(const QString&, int zeile, const QString& was) { throw Kaputt{zeile, was}; }

QString falscherWert(const QString& key, const QString& value) {
    // Both texts go into one arg call, so a "%2" inside a damaged value is shown as it stands and
    // not replaced by the key.
    return tr3("der Wert \"%1\" von %2 ist ungültig.", "the value \"%1\" of %2 is not valid.",
               "la valeur \"%1\" de %2 n'est pas valable.", "the value \"%1\" of %2 is not valid.")
        .arg(value, key);
}

} // namespace

QString formatKennung(Exportformat f) {
    switch (f) {
    case Exportformat::Dsv5: return QStringLiteral("5");
    case Exportformat::Dsv7: return QStringLiteral("7");
    case Exportformat::Dsv8: return QStringLiteral("8");
    case Exportformat::Lenex: return QStringLiteral("lenex");
    }
    // Reached only by a number cast to Exportformat that is none of its enumerators.
    return {};
}

std::optional<Exportformat> formatAusKennung(const QString& kennung) {
    // Blanks and case do not matter: " LENEX " gives Lenex.
    const QString k = kennung.trimmed().toLower();
    if (k == u"5") return Exportformat::Dsv5;
    if (k == u"7") return Exportformat::Dsv7;
    if (k == u"8") return Exportformat::Dsv8;
    if (k == u"lenex") return Exportformat::Lenex;
    return std::nullopt;
}

QList<Exportformat> Wettkampfdetails::gewaehlteFormate() const {
    // The default is made for the caller only; formate stays empty, and so does the line
    // detailsText writes.
    return formate.isEmpty() ? QList<Exportformat>{Exportformat::Dsv5} : formate;
}

const AbschnittDetails* Wettkampfdetails::abschnitt(int nr) const {
    // With a number listed twice the first entry wins, as the parser lets duplicates through. The
    // pointer leads into the list and lasts only until abschnitte is changed or the object ends.
    for (const AbschnittDetails& a : abschnitte)
        if (a.nr == nr)
            return &a;
    return nullptr;
}

const WettkampfDetails* Wettkampfdetails::wettkampf(int index) const {
    // The same rules as for abschnitt: first match, and a pointer that a change to wettkaempfe may
    // leave dangling.
    for (const WettkampfDetails& w : wettkaempfe)
        if (w.index == index)
            return &w;
    return nullptr;
}

QString pflichtzeitText(qint64 h) {
    if (h < 0)
        h = 0;
    // Hours are not wrapped at 24, the other parts are cut to their range. 367512 gives 1 hour, 61
    // % 60 = 1 minute, 3675 % 60 = 15 seconds and 12 hundredths: "01:01:15,12".
    const qint64 std = h / 360000, min = h / 6000 % 60, sek = h / 100 % 60, hs = h % 100;
    const auto zwei = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3,%4").arg(zwei(std), zwei(min), zwei(sek), zwei(hs));
}

std::optional<qint64> pflichtzeitAusText(const QString& text) {
    // One to three digits for the hours, exactly two for each other part; the hundredths may
    // follow a comma or a point.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3}):(\\d{2}):(\\d{2})[,.](\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 min = m.captured(2).toLongLong(), sek = m.captured(3).toLongLong();
    // The pattern lets 60 to 99 through for minutes and seconds, so they are refused here.
    if (min > 59 || sek > 59)
        return std::nullopt;
    // "01:01:15,12" gives ((1 * 60 + 1) * 60 + 15) * 100 + 12 = 367512.
    return ((m.captured(1).toLongLong() * 60 + min) * 60 + sek) * 100 + m.captured(4).toLongLong();
}

QByteArray detailsText(const Wettkampfdetails& d) {
    QStringList z;
    z << QString::fromLatin1(kKopf);
    z << QStringLiteral("Definition=") + eineZeile(d.definition);
    if (!d.definitionVersion.isEmpty()) // older files have no such line
        z << QStringLiteral("DefinitionVersion=") + eineZeile(d.definitionVersion);
    z << QStringLiteral("Ort=") + eineZeile(d.ort);
    z << QStringLiteral("Nation=") + eineZeile(d.nation);
    z << QStringLiteral("Bahnlaenge=") + eineZeile(d.bahnlaenge);
    z << QStringLiteral("Zeitmessung=") + eineZeile(d.zeitmessung);
    z << QStringLiteral("Lastschrift=") + QLatin1Char(d.lastschrift ? 'J' : 'N');
    // A time without a date is not written. Without a date the value is empty, which the parser
    // takes as no closing date.
    z << QStringLiteral("Meldeschluss=") +
             (d.meldeschlussDatum.isValid()
                  ? d.meldeschlussDatum.toString(QStringLiteral("yyyy-MM-dd")) +
                        (d.meldeschlussZeit.isValid() ? QLatin1Char(' ') + zeitText(d.meldeschlussZeit) : QString())
                  : QString());
    // An empty list is written as "Formate=" and read back as empty, so "none chosen" survives and
    // does not turn into a stored Format 5.
    QStringList formate;
    for (Exportformat f : d.formate)
        formate << formatKennung(f);
    z << QStringLiteral("Formate=") + formate.join(QLatin1Char(','));
    // Unknown times leave their field empty but keep the semicolons: section 2 starting at 09:00
    // gives "2;09:00;;", still the four fields the parser asks for.
    for (const AbschnittDetails& a : d.abschnitte)
        z << QStringLiteral("Abschnitt=%1;%2;%3;%4")
                 .arg(QString::number(a.nr), zeitText(a.anfangszeit), zeitText(a.einlass),
                      zeitText(a.kampfrichtersitzung));
    // Semicolons separate the fields, so they are taken out of the free texts; one left inside
    // would make six fields, and the parser would refuse the line.
    for (const WettkampfDetails& w : d.wettkaempfe)
        z << QStringLiteral("Wettkampf=%1;%2;%3;%4;%5")
                 .arg(QString::number(w.index), eineZeile(w.art).remove(QLatin1Char(';')),
                      eineZeile(w.ausuebung).remove(QLatin1Char(';')), eineZeile(w.runde).remove(QLatin1Char(';')),
                      QString::number(w.lenexEventId));
    for (const Pflichtzeit& p : d.pflichtzeiten)
        z << QStringLiteral("Pflichtzeit=%1;%2;%3;%4;%5")
                 .arg(QString::number(p.index), QString(QLatin1Char(p.geschlecht)), QString::number(p.jahrgangVon),
                      QString::number(p.jahrgangBis), pflichtzeitText(p.hundertstel));
    // The closing line break gives the parser one empty last line, which it skips.
    return (z.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Known names are checked strictly. A repeated single value replaces the earlier one, while
// Abschnitt, Wettkampf and Pflichtzeit lines each add an entry. Nothing half read gets out, as the
// first fault throws.
static Wettkampfdetails zerlege(const QByteArray& bytes, const QString& name) {
    Wettkampfdetails d;
    const QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        kaputt(name, 1, tr3("der Text ist kein UTF-8.", "the text is not UTF-8.", "le texte n'est pas en UTF-8.",
                            "the text is not UTF-8."));
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    // Trimming also removes the carriage return of a file with Windows line ends. Empty bytes give
    // one empty line and fail here.
    if (zeilen.value(0).trimmed() != QString::fromLatin1(kKopf))
        kaputt(name, 1, tr3("keine Wettkampfdetails von Zoriroda.", "not a Zoriroda competition details file.",
                            "ce n'est pas un fichier de détails de compétition de Zoriroda.",
                            "not a Zoriroda competition details file."));
    // Refuses empty text, signs below zero and numbers too large for an int.
    const auto zahl = [&](const QString& s, int zeile, const QString& key) {
        bool ok = false;
        const int n = s.trimmed().toInt(&ok);
        if (!ok || n < 0)
            kaputt(name, zeile, falscherWert(key, s));
        return n;
    };
    const auto uhrzeit = [&](const QString& s, int zeile, const QString& key) {
        // An empty field means "not known" and is no damage; only a text that is no time of day
        // is.
        if (s.trimmed().isEmpty())
            return QTime();
        const QTime t = QTime::fromString(s.trimmed(), QStringLiteral("HH:mm"));
        if (!t.isValid())
            kaputt(name, zeile, falscherWert(key, s));
        return t;
    };
    for (int i = 1; i < zeilen.size(); ++i) {
        QString zeile = zeilen[i];
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (zeile.trimmed().isEmpty() || zeile.startsWith(QLatin1Char('#')))
            continue;
        const int nr = i + 1;
        const qsizetype eq = zeile.indexOf(QLatin1Char('='));
        // Covers both a missing sign (-1) and a missing name (0).
        if (eq <= 0)
            kaputt(name, nr, tr3("\"Name=Wert\" erwartet.", "\"name=value\" expected.", "\"nom=valeur\" attendu.",
                                 "\"name=value\" expected."));
        const QString key = zeile.left(eq).trimmed();
        // Only the first sign separates, so "Ort=A=B" gives "A=B".
        const QString value = zeile.mid(eq + 1);
        const QStringList f = value.split(QLatin1Char(';'));
        if (key == u"Definition") d.definition = value.trimmed();
        else if (key == u"DefinitionVersion") d.definitionVersion = value.trimmed();
        else if (key == u"Ort") d.ort = value.trimmed();
        else if (key == u"Nation") d.nation = value.trimmed();
        else if (key == u"Bahnlaenge") d.bahnlaenge = value.trimmed();
        else if (key == u"Zeitmessung") d.zeitmessung = value.trimmed();
        else if (key == u"Lastschrift") {
            if (value.trimmed() != u"J" && value.trimmed() != u"N")
                kaputt(name, nr, falscherWert(key, value));
            d.lastschrift = value.trimmed() == u"J";
        } else if (key == u"Meldeschluss") {
            const QStringList t = value.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // An empty value leaves date and time invalid, as they began.
            if (t.isEmpty())
                continue;
            d.meldeschlussDatum = QDate::fromString(t[0], QStringLiteral("yyyy-MM-dd"));
            if (!d.meldeschlussDatum.isValid() || t.size() > 2)
                kaputt(name, nr, falscherWert(key, value));
            if (t.size() == 2)
                d.meldeschlussZeit = uhrzeit(t[1], nr, key);
        } else if (key == u"Formate") {
            // Empty parts are skipped and repeats dropped, keeping the first place: "7,,5,7" gives
            // 7, 5.
            for (const QString& k : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto fmt = formatAusKennung(k);
                if (!fmt)
                    kaputt(name, nr, falscherWert(key, k));
                if (!d.formate.contains(*fmt))
                    d.formate << *fmt;
            }
        } else if (key == u"Abschnitt") {
            if (f.size() != 4)
                kaputt(name, nr, falscherWert(key, value));
            // Fields in braces are evaluated from left to right, so the first bad one is the one
            // reported.
            d.abschnitte << AbschnittDetails{zahl(f[0], nr, key), uhrzeit(f[1], nr, key), uhrzeit(f[2], nr, key),
                                             uhrzeit(f[3], nr, key)};
        } else if (key == u"Wettkampf") {
            if (f.size() != 5)
                kaputt(name, nr, falscherWert(key, value));
            d.wettkaempfe << WettkampfDetails{zahl(f[0], nr, key), f[1].trimmed(), f[2].trimmed(), f[3].trimmed(),
                                              zahl(f[4], nr, key)};
        } else if (key == u"Pflichtzeit") {
            // The length must be tested as well, since contains would also accept an empty text or
            // "MW".
            if (f.size() != 5 || f[1].trimmed().size() != 1 || !QStringLiteral("MWX").contains(f[1].trimmed()))
                kaputt(name, nr, falscherWert(key, value));
            const auto zeit = pflichtzeitAusText(f[4]);
            if (!zeit)
                kaputt(name, nr, falscherWert(key, f[4]));
            d.pflichtzeiten << Pflichtzeit{zahl(f[0], nr, key), static_cast<char>(f[1].trimmed()[0].unicode()),
                                           zahl(f[2], nr, key), zahl(f[3], nr, key), *zeit};
        }
        // Unknown names are left for later versions of the file.
    }
    return d;
}

QString detailsPfad(const QString& dir) { return loeseAuf(verbinde(dir, QString::fromLatin1(kDetailsDatei))); }

Wettkampfdetails parseDetails(const QByteArray& bytes, const QString& name) {
    try {
        return zerlege(bytes, name);
    } catch (const Kaputt& k) {
        // Name, line and reason go in together, so a percent sign in the file's name cannot be
        // taken for a place marker.
        throw IoFehler(tr3("Datei \"%1\", Zeile %2: %3", "File \"%1\", line %2: %3", "Fichier \"%1\", ligne %2 : %3",
                           "File \"%1\", line %2: %3")
                           .arg(QDir::toNativeSeparators(name), QString::number(k.zeile), k.was));
    }
}

std::optional<QString> detailsSchaden(const QByteArray& bytes) {
    // Tested before parsing, so an oversized file is never decoded or split.
    if (bytes.size() > kHoechstgroesse)
        return tr3("hat %1 Bytes, mehr als die %2, die die Datei haben darf",
                   "has %1 bytes, more than the %2 the file may have",
                   "a %1 octets, plus que les %2 que le fichier peut avoir",
                   "has %1 bytes, more than the %2 the file may have")
            .arg(QString::number(bytes.size()), QString::number(kHoechstgroesse));
    try {
        // Only whether it throws counts; the details are dropped.
        zerlege(bytes, QString());
        return std::nullopt;
    } catch (const Kaputt& k) {
        QString was = k.was;
        if (was.endsWith(QLatin1Char('.')))
            was.chop(1); // the damage report ends each fault itself
        return tr3("Zeile %1: %2", "line %1: %2", "ligne %1 : %2", "line %1: %2").arg(QString::number(k.zeile), was);
    }
}

std::optional<Wettkampfdetails> leseDetails(const QString& dir) {
    const QString pfad = detailsPfad(dir);
    const QFileInfo fi(pfad);
    // A link whose target is missing also counts as no file.
    if (!fi.exists())
        return std::nullopt;
    QFile f(pfad);
    // Always throws, so each check below lets only the good case pass.
    const auto fehler = [&](const QString& grund) {
        throw IoFehler(tr3("Datei \"%1\": Lesen fehlgeschlagen (%2).", "File \"%1\": reading failed (%2).",
                           "Fichier \"%1\" : la lecture a échoué (%2).", "File \"%1\": reading failed (%2).")
                           .arg(QDir::toNativeSeparators(pfad), grund));
    };
    // isFile follows links, so a link to a regular file has to be caught by its own test.
    if (fi.isSymLink() || !fi.isFile())
        fehler(tr3("keine gewöhnliche Datei", "not a regular file", "pas un fichier ordinaire", "not a regular file"));
    if (fi.size() > kHoechstgroesse)
        fehler(tr3("zu groß", "too large", "trop grand", "too large"));
    if (!f.open(QIODevice::ReadOnly))
        fehler(f.errorString());
    // Asking for one byte more than allowed shows a file that has grown since its size was taken;
    // one of exactly 4194304 bytes still passes.
    const QByteArray bytes = f.read(kHoechstgroesse + 1);
    if (bytes.size() > kHoechstgroesse)
        fehler(tr3("zu groß", "too large", "trop grand", "too large"));
    return parseDetails(bytes, pfad);
}

// The text is complete before the writing starts.
void schreibeDetails(const QString& dir, const Wettkampfdetails& d) { schreibeAtomar(detailsPfad(dir), detailsText(d)); }

} // namespace zr
