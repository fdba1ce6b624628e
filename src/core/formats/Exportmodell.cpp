/*
 * Turns the stored records of one competition, already read into a Meldedaten, into an
 * Exportmodell and a list of findings about whatever the chosen formats cannot take.
 * BereiteExportVor fills the model in a fixed order: competition, events, sections, club,
 * officials, swimmers, relay teams. Entries come late because each one is checked against the
 * events built before. Problems go through a Sammler, which narrows each finding to the formats
 * chosen, so the run goes on and reports them together; only a missing club record throws. Notes
 * that do not block a file can be packed into an Exporthinweise, which stores repeated texts once
 * and builds the sentences when texte() is called.
 */
#include "core/formats/Exportmodell.h"
#include "core/formats/Meldedaten.h"
#include "core/records/VereinRecord.h"
#include "core/entries/Eignung.h"
#include "core/records/MeldungRecords.h"
#include "core/entries/Meldungen.h"
#include "core/records/WkTitelRecord.h"
#include "core/formats/Laender.h"
#include "core/main/AlleSaetze.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Real48.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/records/VeranstRecord.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace zr {
namespace {

// Passed to melde() for findings that concern the DSV formats alone; melde() drops whichever of
// the two was not chosen, so callers need not test the choice themselves.
const QList<Exportformat> kDsv{Exportformat::Dsv7, Exportformat::Dsv8};

// Stored text, trimmed; a control character (never typed, but a damaged file may hold one)
// becomes a blank so that no file of the new formats breaks on it.
QString text(const QByteArray& b) {
    // The blanks are put in before trimming, so a control character at either end disappears
    // altogether and one in the middle still separates the words beside it. After this a text can
    // hold no CR or LF.
    QString t = ausCp1252(b);
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return t.trimmed();
}
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Accepts the ASCII digits only, so a sign, a blank or a digit of another script fails. An empty
// text fails too, which lets the callers treat "missing" and "not a number" alike before they call
// toInt().
bool nurZiffern(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Collects the findings; each knows the formats it concerns among the chosen ones.
class Sammler {
public:
    // Format 5 and repeated formats are dropped here. If nothing else was chosen, m_neu stays
    // empty and melde() ignores every finding.
    explicit Sammler(const QList<Exportformat>& gewaehlt) {
        for (Exportformat f : gewaehlt)
            if (f != Exportformat::Dsv5 && !m_neu.contains(f))
                m_neu << f;
    }
    bool dsv() const { return m_neu.contains(Exportformat::Dsv7) || m_neu.contains(Exportformat::Dsv8); }
    bool lenex() const { return m_neu.contains(Exportformat::Lenex); }
    const QList<Exportformat>& neu() const { return m_neu; }

    // Files one finding under those of the given formats that were chosen, or drops it when none
    // was. A negative satz means that no record is named; 0 is a real record number.
    void melde(Befund::Art art, const QList<Exportformat>& formate, const QString& datei, qint64 satz,
               const QString& feld, const QString& was, const QString& wettkampf = {}) {
        // The formats concerned, one list per set of formats: a big club may have thousands of
        // findings.
        int schluessel = 0; // the formats concerned in their order, one digit each
        // The added 1 keeps a format whose enum value is 0 from vanishing in the number, and makes
        // 0 mean "no chosen format concerned". The digits follow the order of the list handed in,
        // so the same formats in another order get a list of their own.
        for (Exportformat f : formate)
            if (m_neu.contains(f))
                schluessel = schluessel * 5 + int(f) + 1;
        if (schluessel == 0)
            return;
        // The list is built at the first finding for this key. Later findings copy it, and as
        // QList shares its data implicitly, such a copy costs no new allocation.
        QList<Exportformat>& betroffen = m_betroffen[schluessel];
        if (betroffen.isEmpty())
            for (Exportformat f : formate)
                if (m_neu.contains(f))
                    betroffen << f;
        // Thousands of findings name the same few files: they share one copy of each path.
        if (datei != m_letzteDatei) {
            // Both members change together: m_lastNativ is worth reusing only while m_letzteDatei
            // is the path it was made from.
            m_letzteDatei = datei;
            m_letzteNativ = native(datei);
        }
        Befund b;
        b.art = art;
        b.formate = betroffen;
        b.datei = m_letzteNativ;
        b.satz = satz;
        b.feld = feld;
        b.was = was;
        b.wettkampf = wettkampf;
        // Blocking findings stay in m_befunde even when the notes are collected apart, because
        // Exportvorbereitung::ungueltig() looks only there.
        if (m_hinweise && art != Befund::Ungueltig)
            m_hinweise->nimm(b);
        else
            m_befunde << std::move(b);
    }
    QList<Befund> m_befunde;
    // Empty unless the caller of BereiteExportVor asked for the notes separately; without it notes
    // and errors share m_befunde in the order found.
    std::optional<Hinweissammlung> m_hinweise; // where the notes go, when not to m_befunde

private:
    QList<Exportformat> m_neu;
    QHash<int, QList<Exportformat>> m_betroffen; // by the formats concerned, in the order named
    // The last path seen and its native spelling, a cache of one entry. Findings arrive file by
    // file, so one entry is enough.
    QString m_letzteDatei, m_letzteNativ;
};

QString formatName(Exportformat f) {
    switch (f) {
    case Exportformat::Dsv5: return QStringLiteral("DSV 5");
    case Exportformat::Dsv7: return QStringLiteral("DSV 7");
    case Exportformat::Dsv8: return QStringLiteral("DSV 8");
    case Exportformat::Lenex: return QStringLiteral("Lenex");
    }
    // Reached only by a value outside the enum; the switch has no default so that the compiler can
    // warn when a format is added.
    return {};
}

QString semikolonText(const QString& t) {
    // Only the first 60 characters are quoted, so a long damaged field cannot swell the message.
    return tr3("der Text \"%1\" enthält ein Semikolon oder einen Zeilenumbruch, die eine DSV-Datei nicht darstellen "
               "kann. Bitte korrigieren Sie die Angabe.",
               "the text \"%1\" holds a semicolon or a line break, which a DSV file cannot carry. Please correct it.",
               "le texte \"%1\" contient un point-virgule ou un saut de ligne, qu'un fichier DSV ne peut pas porter. "
               "Veuillez le corriger.")
        .arg(t.left(60));
}

// Distance, team size, stroke and kind from the German title: "100 m Freistil", "4x50 m Lagen".
struct Titelteile {
    int starter = 0; // 0: the title names no team size
    int strecke = 0;
    // F, B, R, S or L for the stroke word found in the title, X when there is none.
    QChar technik;
    // BE for legs only, AR for arms only, GL for the whole stroke; the competition details may
    // replace it later.
    QString ausuebung;
};

// Reads the German title by pattern. "4x50 m Lagen" gives starter 4, strecke 50, technik L and
// ausuebung GL; "100 m Brust Beine" gives starter 0, strecke 100, B and BE. The word tests are
// case-sensitive.
Titelteile zerlegeTitel(const QString& titel) {
    Titelteile t;
    // The closing word boundary keeps the "m" of a longer word such as "50 min" from being read as
    // metres.
    static const QRegularExpression staffel(QStringLiteral("(\\d+)\\s*[xX×*]\\s*(\\d+)\\s*(k?m)\\b"));
    static const QRegularExpression einzel(QStringLiteral("(\\d+)\\s*(k?m)\\b"));
    const auto menge = [](const QString& zahl, const QString& einheit) {
        // "5 km" becomes 5000. A distance above 25000 m counts as not named and gives 0, which
        // also keeps the value well inside an int.
        qint64 m = zahl.toLongLong();
        if (einheit == u"km")
            m *= 1000;
        return m >= 0 && m <= 25000 ? int(m) : 0;
    };
    // The relay pattern must be tried first: the single pattern would match inside "4x100 m" as
    // well, find 100 m and lose the team size.
    if (const auto s = staffel.match(titel); s.hasMatch()) {
        t.starter = s.captured(1).toInt();
        t.strecke = menge(s.captured(2), s.captured(3));
    } else if (const auto e = einzel.match(titel); e.hasMatch()) {
        t.strecke = menge(e.captured(1), e.captured(2));
    }
    // The word rule of the Format 5 writer: the first word found decides.
    if (titel.contains(u"Freistil")) t.technik = QLatin1Char('F');
    else if (titel.contains(u"Brust")) t.technik = QLatin1Char('B');
    else if (titel.contains(QString::fromUtf8("Rücken"))) t.technik = QLatin1Char('R');
    else if (titel.contains(u"Schmetterling")) t.technik = QLatin1Char('S');
    else if (titel.contains(u"Lagen")) t.technik = QLatin1Char('L');
    else t.technik = QLatin1Char('X');
    // "Beine" is tested before "Arme", so a title that holds both words counts as BE.
    t.ausuebung = titel.contains(u"Beine") ? QStringLiteral("BE")
                  : titel.contains(u"Arme") ? QStringLiteral("AR")
                                            : QStringLiteral("GL");
    return t;
}

// "offen" -> AK 0; "2008-2010" -> JG 2008..2010; "Masters 160+" -> AK 160+; "AK 100-119" -> totals.
void setzeWertung(ExStaffel& s, int bezugsjahr) {
    // These defaults stand when none of the patterns below matches, so a free text such as "offen"
    // is rated as AK 0 with no age limits set. The order of the tests matters, as the first match
    // decides.
    s.wertung = QStringLiteral("AK");
    s.minimum = QStringLiteral("0");
    static const QRegularExpression jahre(QStringLiteral("\\b((?:19|20)\\d\\d)\\s*-\\s*((?:19|20)\\d\\d)\\b"));
    // Nothing but non-digits may surround the year, so a class with a second number in it is not
    // taken for a single year of birth.
    static const QRegularExpression jahr(QStringLiteral("^\\D*\\b((?:19|20)\\d\\d)\\b\\D*$"));
    static const QRegularExpression plus(QStringLiteral("\\b(\\d{2,3})\\s*\\+"));
    // The word boundaries and the limit of three digits keep this pattern off a range of years
    // such as "2008-2010".
    static const QRegularExpression summe(QStringLiteral("\\b(\\d{2,3})\\s*-\\s*(\\d{2,3})\\b"));
    static const QRegularExpression gesamt(QStringLiteral("^AK\\s*(\\d{2,3})$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = jahre.match(s.klasse); m.hasMatch()) {
        // The smaller year comes first even when the class is written the other way round, as in
        // "2010-2008".
        const int von = std::min(m.captured(1).toInt(), m.captured(2).toInt());
        const int bis = std::max(m.captured(1).toInt(), m.captured(2).toInt());
        s.wertung = QStringLiteral("JG");
        s.minimum = QString::number(von);
        s.maximum = QString::number(bis);
        // The later year of birth gives the lower age: with a bezugsjahr of 2024, "2008-2010"
        // gives agemin 14 and agemax 16. With a bezugsjahr of 0 no event has a readable date, and
        // the ages stay unset.
        if (bezugsjahr > 0) {
            s.agemin = bezugsjahr - bis;
            s.agemax = bezugsjahr - von;
        }
    } else if (const auto j = jahr.match(s.klasse); j.hasMatch()) {
        s.wertung = QStringLiteral("JG");
        s.minimum = j.captured(1);
        if (bezugsjahr > 0)
            s.agemin = s.agemax = bezugsjahr - j.captured(1).toInt();
    } else if (const auto p = plus.match(s.klasse); p.hasMatch()) {
        // "Masters 160+" gives the minimum "160+" and a total age from 160 on, with no upper
        // limit.
        s.minimum = p.captured(1) + QLatin1Char('+');
        s.agetotalmin = p.captured(1).toInt();
    } else if (const auto a = gesamt.match(s.klasse); a.hasMatch() && a.captured(1).toInt() >= 80) {
        // A relay class "AK 100" is the masters' total age of the team.
        s.minimum = a.captured(1) + QLatin1Char('+');
        // The bound of 80 in the condition keeps a low class such as "AK 25" from being read as a
        // total age; it matches no later pattern either and keeps AK 0.
        s.agetotalmin = a.captured(1).toInt();
    } else if (const auto t = summe.match(s.klasse); t.hasMatch()) {
        // "AK 100-119" gives the minimum "100+" and a total age of 100 to 119. The upper limit is
        // held in agetotalmax alone, since minimum names just the lower one.
        s.minimum = t.captured(1) + QLatin1Char('+');
        s.agetotalmin = t.captured(1).toInt();
        s.agetotalmax = t.captured(2).toInt();
    }
}

} // namespace

QString ExPerson::dsvName() const {
    // The addition goes before the family name, so "von" ends up ahead of the comma and not behind
    // the first name.
    const QString nachname = zusatz.isEmpty() ? familienname : zusatz + QLatin1Char(' ') + familienname;
    return nachname + QStringLiteral(", ") + vorname;
}

// The index is that of the event record, not a position in the list and not the event number.
// Returns null for an event that is not in the model; the pointer holds only as long as
// wettkaempfe is not changed.
const ExWettkampf* Exportmodell::wettkampf(int index) const {
    // The events are built in the order of their records: found by halves, and only a list put
    // together otherwise is searched through.
    const auto it = std::lower_bound(wettkaempfe.begin(), wettkaempfe.end(), index,
                                     [](const ExWettkampf& w, int i) { return w.index < i; });
    if (it != wettkaempfe.end() && it->index == index)
        return &*it;
    // An index that is missing from a sorted list also comes through here, so each miss costs a
    // full pass before null is returned.
    for (const ExWettkampf& w : wettkaempfe)
        if (w.index == index)
            return &w;
    return nullptr;
}

// The result is an invalid QDate when no section has a valid date; sections without one are passed
// over.
QDate Exportmodell::letzterTag() const {
    QDate d;
    for (const ExAbschnitt& a : abschnitte)
        if (a.datum.isValid() && (!d.isValid() || a.datum > d))
            d = a.datum;
    return d;
}

// Concerns one format, so an error that blocks Lenex alone does not stop the DSV files. The
// overload without an argument asks whether anything at all is blocked.
bool Exportvorbereitung::ungueltig(Exportformat f) const {
    return std::any_of(befunde.begin(), befunde.end(),
                       [f](const Befund& b) { return b.art == Befund::Ungueltig && b.formate.contains(f); });
}

bool Exportvorbereitung::ungueltig() const {
    return std::any_of(befunde.begin(), befunde.end(), [](const Befund& b) { return b.art == Befund::Ungueltig; });
}

namespace {

// Builds one line from three parts: the formats, the place and the message. It takes the parts
// singly so that Befund::text() and the packed Exporthinweise give the same wording.
QString meldung(Befund::Art art, const QList<Exportformat>& formate, const QString& datei, qint64 satz,
                const QString& feld, const QString& was, const QString& wettkampf) {
    QString t;
    for (Exportformat f : formate)
        t += (t.isEmpty() ? QString() : QStringLiteral(", ")) + formatName(f);
    t += QStringLiteral(" – ");
    // Record and field are named only where they are given. The test is for 0 or more, because
    // record 0 exists: it holds the competition and the organiser's address.
    if (satz >= 0 && !feld.isEmpty())
        t += tr3("Datei \"%1\", Satz %2, Feld %3", "File \"%1\", record %2, field %3",
                 "Fichier \"%1\", enregistrement %2, champ %3")
                 .arg(datei, QString::number(satz), feld);
    else if (satz >= 0)
        t += tr3("Datei \"%1\", Satz %2", "File \"%1\", record %2", "Fichier \"%1\", enregistrement %2")
                 .arg(datei, QString::number(satz));
    else if (!feld.isEmpty())
        t += tr3("Datei \"%1\", Feld %2", "File \"%1\", field %2", "Fichier \"%1\", champ %2").arg(datei, feld);
    else
        t += tr3("Datei \"%1\"", "File \"%1\"", "Fichier \"%1\"").arg(datei);
    t += QStringLiteral(": ");
    // For an entry left out, `was` holds only who entered and `wettkampf` the event number; the
    // sentence is made here, so that thousands of such findings need not store it.
    if (art == Befund::Ausgelassen)
        t += tr3("die Meldung von %1 für Wettkampf %2 erlauben die Regeln des Wettkampfs nicht; sie fehlt in der Datei.",
                 "the rules of event %2 do not admit the entry of %1; it is left out of the file.",
                 "les règles de l'épreuve %2 n'admettent pas l'inscription de %1 ; elle est omise du fichier.")
                 .arg(was, wettkampf);
    else
        t += was;
    return t;
}

} // namespace

QString Befund::text() const { return meldung(art, formate, datei, satz, feld, was, wettkampf); }

QStringList Exportvorbereitung::texte(Befund::Art art) const {
    QStringList t;
    for (const Befund& b : befunde)
        if (b.art == art)
            t << b.text();
    return t;
}

// Packs findings already at hand in the same way as melde() does while they arise. Errors are
// skipped, as they are not notes.
Exporthinweise::Exporthinweise(const QList<Befund>& befunde) {
    Hinweissammlung s;
    for (const Befund& b : befunde)
        if (b.art != Befund::Ungueltig)
            s.nimm(b);
    *this = std::move(s).ergebnis();
}

// Returns the number of a text and stores it at its first use. The bytes lie end to end in m_teile
// and m_enden keeps where each one stops: "ab" and then "cde" give "abcde" with the ends 2 and 5,
// numbered 0 and 1.
qint32 Hinweissammlung::teil(const QString& t) {
    auto it = m_teile.constFind(t);
    if (it == m_teile.cend()) {
        // The number is taken before the new end is appended, so it is the index that end is about
        // to get.
        it = m_teile.insert(t, qint32(m_h.m_enden.size()));
        // The ends count UTF-8 bytes, not characters; an umlaut takes two.
        m_h.m_teile += t.toUtf8();
        m_h.m_enden << qint32(m_h.m_teile.size());
    }
    return *it;
}

// Splits a finding into its place (kind, formats, file, field), which many findings share, and the
// rest. Each note then costs a record number and three indexes instead of a row of strings.
void Hinweissammlung::nimm(const Befund& b) {
    QString schluessel(1, QChar(u'0' + int(b.art)));
    for (Exportformat f : b.formate)
        schluessel += QChar(u'0' + int(f));
    // The separators keep neighbouring parts from running together, so that two different places
    // cannot produce the same key.
    schluessel += QChar(1) + b.datei + QChar(0) + b.feld;
    auto stelle = m_stellen.constFind(schluessel);
    if (stelle == m_stellen.cend()) {
        stelle = m_stellen.insert(schluessel, qint32(m_h.m_stellen.size()));
        // teil() writes to m_teile and not to m_stellen, so the iterator `stelle` is still valid
        // when it is read below.
        m_h.m_stellen << Exporthinweise::Stelle{b.art, b.formate, teil(b.datei), teil(b.feld)};
    }
    m_h.m_hinweise << Exporthinweise::Hinweis{b.satz, *stelle, teil(b.was), teil(b.wettkampf)};
}

// Callable only on an rvalue, because it moves the contents out: the collector is spent
// afterwards. The spare capacity is given back first, since the result may be kept for long.
Exporthinweise Hinweissammlung::ergebnis() && {
    m_h.m_hinweise.squeeze();
    m_h.m_teile.squeeze();
    m_h.m_enden.squeeze();
    return std::move(m_h);
}

QString Exporthinweise::teil(qint32 nummer) const {
    // Text n starts where text n-1 ends, and the first one at 0. The number is not checked, so it
    // must come from the Hinweissammlung that built these lists.
    const qint32 anfang = nummer == 0 ? 0 : m_enden[nummer - 1];
    return QString::fromUtf8(QByteArrayView(m_teile).sliced(anfang, m_enden[nummer] - anfang));
}

// Two passes over the notes put all losses before all left-out entries without sorting. The
// sentences are made anew at each call, so a caller that needs them repeatedly should keep the
// result.
QStringList Exporthinweise::texte() const {
    QStringList t;
    t.reserve(m_hinweise.size());
    // The details lost, then the entries left out, each in the order found.
    for (Befund::Art art : {Befund::Verlust, Befund::Ausgelassen})
        for (const Hinweis& h : m_hinweise)
            if (const Stelle& s = m_stellen[h.stelle]; s.art == art)
                t << meldung(s.art, s.formate, teil(s.datei), h.satz, teil(s.feld), teil(h.was), teil(h.wettkampf));
    return t;
}

// A text that went through text() can fail only for a semicolon, as line breaks are blanks by
// then. The competition details do not take that way, so all three characters are tested.
bool istDsvText(const QString& s) {
    return !s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n'));
}

// Returns hundredths of a second, or -1 for anything that does not match the layout exactly.
// `mitStunden` must be that of the competition the time was stored for, because the two layouts
// are not told apart by their content.
qint64 HundertstelAusMeldezeit(const QByteArray& roh, bool mitStunden) {
    // Two ASCII digits at `von`, or -1.
    const auto zwei = [](QByteArrayView t, qsizetype von) -> qint64 {
        if (von + 2 > t.size())
            return -1;
        const char a = t[von], b = t[von + 1];
        return a >= '0' && a <= '9' && b >= '0' && b <= '9' ? (a - '0') * 10 + (b - '0') : -1;
    };
    if (mitStunden) {
        // The hours as one character from '@' on, then "mmss,hh".
        if (roh.size() != 8)
            return -1;
        // The cast matters: a byte above 127 would be negative in a signed char. "A0230,50" is 1
        // hour, 2 minutes and 30.50 seconds, so 375050. More than 99 hours can come out here; the
        // caller sets that limit.
        const qint64 stunden = qint64(static_cast<unsigned char>(roh[0])) - 64;
        const qint64 mm = zwei(roh, 1), ss = zwei(roh, 3), hs = zwei(roh, 6);
        if (stunden < 0 || mm < 0 || ss < 0 || hs < 0 || roh[5] != ',' || mm > 59 || ss > 59)
            return -1;
        return ((stunden * 60 + mm) * 60 + ss) * 100 + hs;
    }
    // " m:ss,hh" or " mm:ss,hh", the blank optional; a line feed at the end is passed over.
    QByteArrayView t(roh);
    if (t.endsWith('\n'))
        t.chop(1);
    if (t.startsWith(' '))
        t = t.sliced(1);
    // What follows the minutes, ":ss,hh", takes 6 characters, so " 1:05,32" leaves one digit and
    // gives 6532. The test of m comes first in the next condition because it keeps the indexes
    // after it inside the text.
    const qsizetype m = t.size() - 6; // digits of the minutes
    if (m < 1 || m > 2 || t[m] != ':' || t[m + 3] != ',')
        return -1;
    // Minutes have no upper check here, unlike in the layout with hours: "75:00,00" is a valid 75
    // minutes.
    const qint64 minuten = m == 2 ? zwei(t, 0) : (t[0] >= '0' && t[0] <= '9' ? t[0] - '0' : -1);
    const qint64 ss = zwei(t, m + 1), hs = zwei(t, m + 4);
    if (minuten < 0 || ss < 0 || hs < 0 || ss > 59)
        return -1;
    return (minuten * 60 + ss) * 100 + hs;
}

// Reads the stored data itself; a caller that already holds a Meldedaten uses the other overload
// and spares the second reading.
Exportvorbereitung BereiteExportVor(const Wettkampfdetails& details, const QList<Exportformat>& formate) {
    return BereiteExportVor(details, formate, LeseMeldedaten());
}

Exportvorbereitung BereiteExportVor(const Wettkampfdetails& details, const QList<Exportformat>& formate,
                                    const Meldedaten& daten, Exporthinweise* hinweise) {
    Global& g = G();
    Exportvorbereitung erg;
    Exportmodell& m = erg.modell;
    Sammler s(formate);
    if (hinweise)
        s.m_hinweise.emplace();
    // Names every chosen format except Format 5, for findings that do not depend on the format.
    const QList<Exportformat> alle = s.neu();

    const TVeranstaltungRecord& va = daten.veranstaltung;
    // One setting of the competition decides how every entry time below is read.
    const bool mitStunden = va.ZeitenMitStunden();
    const QString veranstPfad = g.VeranstDatei.path();
    // Without a name no format can be written, whereas a semicolon costs only a note, since it is
    // replaced by a comma in the DSV files.
    m.titel = text(va.Titelzeile1());
    if (m.titel.isEmpty())
        s.melde(Befund::Ungueltig, alle, veranstPfad, 0, QStringLiteral("Titelzeile1"),
                tr3("der Wettkampf hat keinen Namen.", "the competition has no name.", "la compétition n'a pas de nom."));
    else if (!istDsvText(m.titel))
        s.melde(Befund::Verlust, kDsv, veranstPfad, 0, QStringLiteral("Titelzeile1"),
                tr3("ein Semikolon im Namen des Wettkampfs wird als Komma geschrieben.",
                    "a semicolon in the competition's name is written as a comma.",
                    "un point-virgule dans le nom de la compétition est écrit comme une virgule."));

    // The organiser's address (record 0) gives the town when the details name none.
    const TVereinRecord& adresse = daten.adresse;
    const TVereinRecord& club = daten.verein;
    // Record 0 is the organiser's address and record 1 the entering club, so fewer than two
    // records mean that there is no club to write for. That case throws further down instead of
    // becoming a finding.
    const qint64 vereinSaetze = daten.vereinSaetze;
    const QString vereinPfad = g.VereinDatei.path();
    m.ort = details.ort.trimmed().isEmpty() ? text(adresse.Ort()) : details.ort.trimmed();
    if (m.ort == u"???")
        m.ort.clear();
    m.nation = details.nation.trimmed().isEmpty() ? QStringLiteral("GER") : details.nation.trimmed().toUpper();
    m.bahnlaenge = details.bahnlaenge.trimmed().isEmpty() ? QStringLiteral("25") : details.bahnlaenge.trimmed();
    m.zeitmessung = details.zeitmessung.trimmed().isEmpty() ? QStringLiteral("HANDZEIT") : details.zeitmessung.trimmed();
    m.lastschrift = details.lastschrift;
    // The two lists of course lengths differ by "X", which only the DSV formats know: it blocks
    // Lenex and leaves the DSV files free. The record is -1 because the details have no record
    // numbers.
    if (!QStringList{QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("16"), QStringLiteral("20"),
                     QStringLiteral("33"), QStringLiteral("FW")}
             .contains(m.bahnlaenge))
        s.melde(Befund::Ungueltig, {Exportformat::Lenex}, detailsPfad(g.Programmverzeichnis), -1,
                QStringLiteral("Bahnlaenge"),
                tr3("Lenex kennt keine Bahnlänge \"%1\". Bitte wählen Sie in den Wettkampfangaben eine Bahnlänge.",
                    "Lenex knows no course length \"%1\". Please choose one in the competition details.",
                    "Lenex ne connaît pas la longueur de bassin \"%1\". Veuillez en choisir une dans les détails de "
                    "la compétition.")
                    .arg(m.bahnlaenge));
    if (!QStringList{QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("33"),
                     QStringLiteral("50"), QStringLiteral("FW"), QStringLiteral("X")}
             .contains(m.bahnlaenge))
        s.melde(Befund::Ungueltig, kDsv, detailsPfad(g.Programmverzeichnis), -1, QStringLiteral("Bahnlaenge"),
                tr3("\"%1\" ist keine Bahnlänge der DSV-Formate (16, 20, 25, 33, 50, FW, X).",
                    "\"%1\" is no course length of the DSV formats (16, 20, 25, 33, 50, FW, X).",
                    "\"%1\" n'est pas une longueur de bassin des formats DSV (16, 20, 25, 33, 50, FW, X).")
                    .arg(m.bahnlaenge));
    if (!QStringList{QStringLiteral("HANDZEIT"), QStringLiteral("AUTOMATISCH"), QStringLiteral("HALBAUTOMATISCH")}
             .contains(m.zeitmessung))
        s.melde(Befund::Ungueltig, kDsv, detailsPfad(g.Programmverzeichnis), -1, QStringLiteral("Zeitmessung"),
                tr3("\"%1\" ist keine Zeitmessung (HANDZEIT, AUTOMATISCH, HALBAUTOMATISCH).",
                    "\"%1\" is no timing (HANDZEIT, AUTOMATISCH, HALBAUTOMATISCH).",
                    "\"%1\" n'est pas un chronométrage (HANDZEIT, AUTOMATISCH, HALBAUTOMATISCH).")
                    .arg(m.zeitmessung));
    if (m.ort.isEmpty())
        s.melde(Befund::Ungueltig, alle, detailsPfad(g.Programmverzeichnis), -1, QStringLiteral("Ort"),
                tr3("der Ort des Wettkampfs fehlt. Bitte tragen Sie ihn in den Wettkampfangaben ein.",
                    "the town of the competition is missing. Please give it in the competition details.",
                    "la ville de la compétition manque. Veuillez l'indiquer dans les détails de la compétition."));
    else if (!istDsvText(m.ort))
        s.melde(Befund::Verlust, kDsv, detailsPfad(g.Programmverzeichnis), -1, QStringLiteral("Ort"),
                tr3("ein Semikolon im Ort wird als Komma geschrieben.", "a semicolon in the town is written as a comma.",
                    "un point-virgule dans la ville est écrit comme une virgule."));

    // The event table, the fees and the sections.
    const QString wkPfad = g.WkTitelDatei.path();
    // Index 0 of the table is no event, so the loops start at 1. The fees run parallel: index 0 is
    // the basic fee and index i the fee of event i, and value() gives 0 where the list is shorter.
    const QList<TWkTitelRecord>& wk = daten.wettkaempfe;
    const QList<qint64>& gebuehr = daten.gebuehrCent;
    m.grundbetragCent = gebuehr.value(0);

    // Which events hold stored entries: an event that cannot be written is an error only then.
    QSet<int> belegt;
    for (const auto& e : daten.einzel)
        for (int i = 0; i < AnzahlMeldungen; ++i)
            if (e.r.WkIndex(i) > 0)
                belegt << e.r.WkIndex(i);
    for (const auto& e : daten.staffeln)
        for (int i = 0; i < AnzahlMeldungen; ++i)
            if (e.r.WkIndex(i) > 0)
                belegt << e.r.WkIndex(i);

    // Which section each position of the officials' section list stands for.
    QList<int> abschnittListe;
    {
        // A section joins the list only when it is higher than all before it: events in the
        // sections 1, 1, 3, 2, 4 give the list 1, 3, 4. Events that take no entries count here
        // too; skipping them would shift the positions that the officials' offers refer to.
        int hoechste = 0;
        for (qsizetype i = 1; i < wk.size(); ++i)
            if (wk[i].Abschnitt() > hoechste) {
                hoechste = wk[i].Abschnitt();
                abschnittListe << hoechste;
            }
    }

    // The date of a section is that of its first event taken into the model; later events of the
    // section do not change it.
    QHash<int, QDate> abschnittDatum;
    // Holds the numbers of accepted events only, so an event rejected for another reason does not
    // make a later one with its number a duplicate.
    QSet<int> nummern;
    QSet<int> lenexIds;
    QSet<int> nichtGeschrieben; // event indexes that take entries but are not written
    // The year of the first event with a readable date, whether or not it takes entries; 0 if
    // there is none. setzeWertung() reckons the ages of the relay classes from it.
    const int bezugsjahr = [&] {
        for (qsizetype i = 1; i < wk.size(); ++i) {
            const QDate d = QDate::fromString(QString::fromLatin1(wk[i].Datum()), QStringLiteral("dd.MM.yyyy"));
            if (d.isValid())
                return d.year();
        }
        return 0;
    }();
    // The lower bound matters for an empty table, where size minus one would be negative.
    m.wettkaempfe.reserve(std::max<qsizetype>(wk.size() - 1, 0));
    for (qsizetype i = 1; i < wk.size(); ++i) {
        const TWkTitelRecord& r = wk[i];
        const QDate datum = QDate::fromString(QString::fromLatin1(r.Datum()), QStringLiteral("dd.MM.yyyy"));
        // Such an event is not put into nichtGeschrieben either. An entry stored for it therefore
        // finds no event in the model later and is listed as left out.
        if (r.NichtMeldbar())
            continue;
        const QString nrText = text(r.WkNr());
        const QString titel = text(r.TitelD());
        const char gRoh = r.WkGeschlecht();
        // The case of the letter tells the kind of event: small m, w, x are relays, capitals are
        // individual events. The model keeps the two facts apart, as `staffel` and a gender in
        // capitals.
        const bool relay = gRoh == 'm' || gRoh == 'w' || gRoh == 'x';
        const bool geschlechtOk = relay || gRoh == 'M' || gRoh == 'W' || gRoh == 'X';
        const Titelteile t = zerlegeTitel(titel);
        const bool hatMeldungen = belegt.contains(int(i));
        QString grund, feld;
        // The first reason found is the one reported. The digit test stands first because the
        // conversions after it rely on it; numbers are compared by value, so "012" and "12" are
        // the same event number.
        if (!nurZiffern(nrText) || nrText.toInt() > 999) {
            feld = QStringLiteral("WkNr");
            grund = tr3("die Wettkampfnummer \"%1\" ist keine Zahl von 0 bis 999.",
                        "the event number \"%1\" is no number from 0 to 999.",
                        "le numéro d'épreuve \"%1\" n'est pas un nombre de 0 à 999.")
                        .arg(nrText);
        } else if (nummern.contains(nrText.toInt())) {
            feld = QStringLiteral("WkNr");
            grund = tr3("die Wettkampfnummer %1 kommt zweimal vor.", "the event number %1 occurs twice.",
                        "le numéro d'épreuve %1 apparaît deux fois.")
                        .arg(nrText);
        } else if (!geschlechtOk) {
            feld = QStringLiteral("WkGeschlecht");
            grund = tr3("das Geschlecht \"%1\" ist weder M, W noch X.", "the gender \"%1\" is none of M, W, X.",
                        "le sexe \"%1\" n'est ni M, ni W, ni X.")
                        .arg(ausCp1252(QByteArray(1, gRoh)));
        } else if (relay && t.starter < 2) {
            // zerlegeTitel() leaves starter at 0 when the title has no "4x100 m" form, and a team
            // of one is no relay either.
            feld = QStringLiteral("TitelD");
            grund = tr3("der Titel \"%1\" nennt keine Staffel der Form \"4x100 m\".",
                        "the title \"%1\" names no relay of the form \"4x100 m\".",
                        "le titre \"%1\" ne nomme aucun relais de la forme \"4x100 m\".")
                        .arg(titel);
        } else if (!datum.isValid()) {
            feld = QStringLiteral("Datum");
            grund = tr3("\"%1\" ist kein Datum.", "\"%1\" is no date.", "\"%1\" n'est pas une date.")
                        .arg(ausCp1252(r.Datum()));
        }
        if (!grund.isEmpty()) {
            // starts() consults this set and skips entries for these events silently, so one bad
            // event gives one finding and not one for each entry.
            nichtGeschrieben << int(i);
            // Stored entries would be lost without the event, so it blocks the file. Without
            // entries nothing is lost but the event itself, and a note is enough.
            if (hatMeldungen)
                s.melde(Befund::Ungueltig, alle, wkPfad, i, feld,
                        grund + QLatin1Char(' ') +
                            tr3("Der Wettkampf hat Meldungen und kann nicht geschrieben werden.",
                                "The event holds entries and cannot be written.",
                                "L'épreuve a des inscriptions et ne peut pas être écrite."));
            else
                s.melde(Befund::Verlust, alle, wkPfad, i, feld,
                        grund + QLatin1Char(' ') +
                            tr3("Der Wettkampf ohne Meldungen bleibt weg.", "The event without entries is left out.",
                                "L'épreuve sans inscriptions est omise."));
            continue;
        }
        // Concerns the DSV formats alone, and the event stays in the model, so that a Lenex file
        // can still be written with it.
        if (r.Abschnitt() > 99)
            s.melde(Befund::Ungueltig, kDsv, wkPfad, i, QStringLiteral("Abschnitt"),
                    tr3("der Abschnitt %1 liegt über 99.", "the section %1 is above 99.", "la section %1 dépasse 99.")
                        .arg(r.Abschnitt()));
        ExWettkampf w;
        w.index = int(i);
        w.nr = nrText.toInt();
        nummern << w.nr;
        w.abschnitt = r.Abschnitt();
        w.staffel = relay;
        w.starter = relay ? t.starter : 1;
        w.strecke = t.strecke;
        w.technik = t.technik;
        w.ausuebung = t.ausuebung;
        w.geschlecht = QChar(QLatin1Char(gRoh)).toUpper();
        w.titel = titel;
        w.art = QLatin1Char('E');
        w.runde = QStringLiteral("TIM");
        w.gebuehrCent = gebuehr.value(i);
        // The details override what the title and the defaults gave. Only V, Z, F or E is taken as
        // the kind, and an empty field leaves the value already set.
        if (const WettkampfDetails* d = details.wettkampf(int(i))) {
            if (d->art.size() == 1 && QStringLiteral("VZFE").contains(d->art.at(0)))
                w.art = d->art.at(0);
            if (!d->ausuebung.isEmpty())
                w.ausuebung = d->ausuebung;
            if (!d->runde.isEmpty())
                w.runde = d->runde;
            if (d->lenexEventId > 0 && !lenexIds.contains(d->lenexEventId))
                w.lenexId = d->lenexEventId;
        }
        m.wettkaempfe << w;
        if (!abschnittDatum.contains(w.abschnitt))
            abschnittDatum.insert(w.abschnitt, datum);
    }
    // Ids the definition did not give are the record indexes, kept apart from the given ones.
    for (const ExWettkampf& w : m.wettkaempfe)
        if (w.lenexId > 0)
            lenexIds << w.lenexId;
    // Runs after all given ids are known, as a later event may have been given the index of an
    // earlier one. If event 7 was given the id 5, event 5 moves on to 100005.
    for (ExWettkampf& w : m.wettkaempfe)
        if (w.lenexId == 0) {
            int id = w.index;
            while (lenexIds.contains(id))
                id += 100000;
            w.lenexId = id;
            // The new id is entered at once so that the next event without one cannot take it as
            // well.
            lenexIds << id;
        }
    if (m.wettkaempfe.isEmpty())
        s.melde(Befund::Ungueltig, alle, wkPfad, -1, QString(),
                tr3("kein Wettkampf nimmt Meldungen an; die Datei braucht mindestens einen.",
                    "no event takes entries; the file needs at least one.",
                    "aucune épreuve n'accepte d'inscriptions ; le fichier en demande au moins une."));
    QList<int> nrListe = abschnittDatum.keys();
    // A QHash gives its keys in no defined order; the model lists its sections in ascending order.
    std::sort(nrListe.begin(), nrListe.end());
    for (int nr : nrListe) {
        ExAbschnitt a;
        a.nr = nr;
        a.datum = abschnittDatum.value(nr);
        // Midnight stands for a start that was not given: it is a valid QTime, unlike a
        // default-constructed one.
        a.anfangszeit = QTime(0, 0);
        if (const AbschnittDetails* d = details.abschnitt(nr); d && d->anfangszeit.isValid())
            a.anfangszeit = d->anfangszeit;
        m.abschnitte << a;
    }

    // The entering club.
    if (vereinSaetze < 2)
        throw IoFehler(tr3("Datei \"%1\": es ist noch kein meldender Verein erfasst (Satz 1 fehlt).",
                           "File \"%1\": no entering club has been recorded yet (record 1 is missing).",
                           "Fichier \"%1\" : aucune association inscriptante n'est encore saisie "
                           "(l'enregistrement 1 manque).")
                           .arg(native(vereinPfad)));
    ExVerein& v = m.verein;
    // Reports a text that a DSV file cannot hold but returns it all the same, so the Lenex file
    // still gets the full value. The name is passed only for the finding.
    const auto vereinsfeld = [&](const char* name, const QByteArray& roh) {
        const QString t = text(roh);
        if (!istDsvText(t))
            s.melde(Befund::Ungueltig, kDsv, vereinPfad, 1, QString::fromLatin1(name), semikolonText(t));
        return t;
    };
    v.name = vereinsfeld("Vereinsname", club.Vereinsname());
    v.partner = vereinsfeld("Partner", club.Partner());
    v.strasse = vereinsfeld("Strasse", club.Strasse());
    v.plz = vereinsfeld("PLZ", club.PLZ());
    v.ort = vereinsfeld("Ort", club.Ort());
    v.telefon = vereinsfeld("Telefon", club.Telefon());
    v.fax = vereinsfeld("Fax", club.Fax());
    v.email = vereinsfeld("eMail", club.eMail());
    const QString land = vereinsfeld("Land", club.Land());
    // Must come before the check for a missing e-mail address below, which tests for an empty text
    // only.
    for (QString* f : {&v.strasse, &v.plz, &v.ort, &v.telefon, &v.fax, &v.email})
        if (*f == u"???")
            f->clear();
    if (v.name.isEmpty())
        s.melde(Befund::Ungueltig, alle, vereinPfad, 1, QStringLiteral("Vereinsname"),
                tr3("der Verein hat keinen Namen.", "the club has no name.", "le club n'a pas de nom."));
    if (v.partner.isEmpty() || v.partner == u"???")
        s.melde(Befund::Ungueltig, kDsv, vereinPfad, 1, QStringLiteral("Partner"),
                tr3("der Ansprechpartner fehlt.", "the contact person is missing.", "la personne de contact manque."));
    if (v.email.isEmpty())
        s.melde(Befund::Ungueltig, kDsv, vereinPfad, 1, QStringLiteral("eMail"),
                tr3("die E-Mail-Adresse fehlt.", "the e-mail address is missing.", "l'adresse e-mail manque."));
    if (!land.isEmpty() && land != u"???") {
        // When no code is found, both fields simply take over what the lookup returned and the
        // loss is noted; an address without a country does not block the file.
        const Laendercodes c = LaendercodesAusName(land);
        v.land3 = c.wa;
        v.land2 = c.postal;
        if (c.wa.isEmpty())
            s.melde(Befund::Verlust, alle, vereinPfad, 1, QStringLiteral("Land"),
                    tr3("für das Land \"%1\" ist kein Länderkürzel bekannt; das Feld bleibt leer.",
                        "no country code is known for \"%1\"; the field stays empty.",
                        "aucun code de pays n'est connu pour \"%1\" ; le champ reste vide.")
                        .arg(land));
    }
    const QString verband = text(club.Verband());
    const QString id = text(club.ID());
    v.code = id;
    // A leading '#' marks a German club and is followed by the number of its federation; any other
    // text is taken as the nation's code.
    if (verband.startsWith(QLatin1Char('#'))) {
        v.deutsch = true;
        v.nation = QStringLiteral("GER");
        const QString ziffern = verband.mid(1);
        if (!nurZiffern(ziffern))
            s.melde(Befund::Ungueltig, alle, vereinPfad, 1, QStringLiteral("Verband"),
                    tr3("\"%1\" ist keine Verbandsnummer.", "\"%1\" is no federation number.",
                        "\"%1\" n'est pas un numéro de fédération.")
                        .arg(verband));
        // The stored number counts from 0 and the written one from 1, so "#17" becomes 18. That
        // leaves 0 free to mean "not German". The number 98, which gives 99, also marks a
        // selection team.
        v.lsv = ziffern.toInt() + 1;
        v.auswahl = ziffern == u"98";
    } else {
        v.nation = verband.toUpper();
        v.lsv = 0;
    }
    if (!nurZiffern(id))
        s.melde(Befund::Ungueltig, kDsv, vereinPfad, 1, QStringLiteral("ID"),
                tr3("die Vereinskennzahl \"%1\" ist keine Zahl.", "the club number \"%1\" is no number.",
                    "le numéro du club \"%1\" n'est pas un nombre.")
                    .arg(id));
    // The number loses its leading zeros, while v.code keeps the text as stored.
    v.kennzahl = id.toInt();
    // The ID "0000" stands for a club without a number, and a foreign club's ID has no meaning as
    // a German club number; both are written without one.
    if (!v.deutsch || id == u"0000") {
        v.kennzahl = 0;
        v.code.clear();
    }

    // Officials: a running number, the group, the sections of their offer.
    const QString kariPfad = g.KariDatei.path();
    // Sections without an accepted event are missing from the model, and an official's offer must
    // not point to one of them.
    QSet<int> geschrieben;
    for (const ExAbschnitt& a : m.abschnitte)
        geschrieben << a.nr;
    // Gathers the loss for all officials, so that Lenex gets one note for the whole file instead
    // of one per offer.
    bool lenexAbschnitteVerloren = false;
    m.kampfrichter.reserve(daten.kampfrichter.size());
    for (const auto& [r, k] : daten.kampfrichter) {
        ExKampfrichter e;
        e.satz = r;
        e.nr = int(m.kampfrichter.size()) + 1;
        e.name = text(k.Name());
        if (!istDsvText(e.name))
            s.melde(Befund::Ungueltig, kDsv, kariPfad, r, QStringLiteral("Name"), semikolonText(e.name));
        if (e.name.isEmpty())
            s.melde(Befund::Ungueltig, alle, kariPfad, r, QStringLiteral("Name"),
                    tr3("das Kampfgericht hat keinen Namen.", "the official has no name.",
                        "l'arbitre n'a pas de nom."));
        // An unknown group leaves e.gruppe empty. That blocks the DSV formats, while Lenex just
        // loses the detail, hence two findings of different weight.
        switch (k.Gruppe()) {
        case 1: e.gruppe = QStringLiteral("WKR"); break;
        case 2: e.gruppe = QStringLiteral("AUS"); break;
        case 3: e.gruppe = QStringLiteral("SCH"); break;
        default:
            s.melde(Befund::Ungueltig, kDsv, kariPfad, r, QStringLiteral("Gruppe"),
                    tr3("die Gruppe %1 ist keine der Gruppen 1 bis 3.", "the group %1 is none of the groups 1 to 3.",
                        "le groupe %1 n'est aucun des groupes 1 à 3.")
                        .arg(k.Gruppe()));
            s.melde(Befund::Verlust, {Exportformat::Lenex}, kariPfad, r, QStringLiteral("Gruppe"),
                    tr3("die Gruppe %1 wird nicht geschrieben.", "the group %1 is not written.",
                        "le groupe %1 n'est pas écrit.")
                        .arg(k.Gruppe()));
        }
        for (int i = 1; i <= 255; ++i) {
            if (!k.Einsatz(i))
                continue;
            // Set before the section is looked up, since Lenex loses the offer whether or not the
            // DSV file can show it.
            lenexAbschnitteVerloren = true;
            // i is a position in the section list and not a section number: with the list 1, 3, 4
            // an offer at position 2 means section 3. A position past the end gives 0, which the
            // test below turns into a note.
            const int nr = i <= abschnittListe.size() ? abschnittListe[i - 1] : 0;
            if (nr > 0 && nr <= 99 && geschrieben.contains(nr))
                e.abschnitte << nr;
            else
                s.melde(Befund::Verlust, kDsv, kariPfad, r, QStringLiteral("Einsaetze"),
                        tr3("der Einsatz im %1. Abschnitt der Abschnittsliste fehlt in der Datei, weil sie diesen "
                            "Abschnitt nicht führt.",
                            "the offer for the %1th section of the section list is missing from the file, which "
                            "does not list that section.",
                            "l'offre pour la %1e section de la liste manque dans le fichier, qui ne contient pas "
                            "cette section.")
                            .arg(i));
        }
        m.kampfrichter << e;
    }
    if (lenexAbschnitteVerloren)
        s.melde(Befund::Verlust, {Exportformat::Lenex}, kariPfad, -1, QStringLiteral("Einsaetze"),
                tr3("Lenex hat keinen Platz für die Abschnitte, in denen die Kampfrichter eingesetzt werden können; sie "
                    "fehlen in der Lenex-Datei.",
                    "Lenex has no place for the sections the officials offer to serve in; they are missing from the "
                    "Lenex file.",
                    "Lenex n'a pas de place pour les sections où les arbitres peuvent servir ; elles manquent dans le "
                    "fichier Lenex."));

    // The event rules ask only the event and these fields, and a big club asks the same many
    // times: each answer is kept.
    QHash<QByteArray, bool> meldbar;
    // Whatever IstMeldbar() reads from the fields must be part of the key. If the rules come to
    // use another field, add it here, or swimmers who differ in it would share one answer.
    const auto istMeldbar = [&](qint16 idx, const EignungsFelder& f) {
        QByteArray schluessel;
        schluessel.reserve(8 + f.jahrgang.size() + f.altersklasse.size());
        // The first four bytes have fixed places. The gender runs from -1 to 2 and is shifted to 0
        // to 3, and the zero byte keeps year and class apart, whose lengths may vary.
        schluessel.append(reinterpret_cast<const char*>(&idx), sizeof idx)
            .append(char(f.einzelmodus))
            .append(char(f.geschlecht + 1))
            .append(f.jahrgang)
            .append('\0')
            .append(f.altersklasse);
        const auto it = meldbar.constFind(schluessel);
        if (it != meldbar.cend())
            return *it;
        const bool ja = IstMeldbar(wk[idx], f);
        meldbar.insert(schluessel, ja);
        return ja;
    };

    // One stored entry: written when the event rules take it, otherwise left out and listed.
    QString slotNamen[AnzahlMeldungen];
    // Event numbers for the findings, by record index. They are filled in at first use, so that
    // many findings about one event share one string.
    QList<QString> wkNummern(wk.size());
    // Serves swimmers and relay teams alike, as both records have the same slots. A slot ends in
    // one of four ways: empty, an error, listed as left out, or written; the starts keep the order
    // of the slots.
    const auto starts = [&](const auto& satz, qint64 r, const QString& pfad, const EignungsFelder& felder,
                            const QString& wer) {
        // The list is kept for the whole transfer: it is made at the size of the starts written.
        std::array<ExStart, AnzahlMeldungen> aufgenommen;
        qsizetype anzahl = 0;
        for (int i = 0; i < AnzahlMeldungen; ++i) {
            const qint16 idx = satz.WkIndex(i);
            if (idx <= 0)
                continue;
            const auto slot = [&slotNamen, i]() -> const QString& {
                if (slotNamen[i].isNull())
                    slotNamen[i] = QStringLiteral("Meldungen[%1]").arg(i + 1);
                return slotNamen[i];
            };
            // This test must stay ahead of the lines below, which use idx on wk and on wkNummern
            // without checking it.
            if (idx >= wk.size()) {
                s.melde(Befund::Ungueltig, alle, pfad, r, slot(),
                        tr3("die Meldung verweist auf den Wettkampf-Satz %1, den es nicht gibt.",
                            "the entry refers to event record %1, which does not exist.",
                            "l'inscription renvoie à l'enregistrement d'épreuve %1, qui n'existe pas.")
                            .arg(idx));
                continue;
            }
            if (nichtGeschrieben.contains(idx))
                continue; // already named as an event that cannot be written
            const ExWettkampf* w = m.wettkampf(idx);
            // w is null here only for an event that takes no entries at all; it is tested first,
            // so the rules are not asked about such an event.
            if (!w || !istMeldbar(idx, felder)) {
                // The findings of one event share its number.
                QString& nr = wkNummern[idx];
                if (nr.isNull())
                    nr = text(wk[idx].WkNr());
                s.melde(Befund::Ausgelassen, alle, pfad, r, slot(), wer, nr);
                continue;
            }
            const qint64 h = HundertstelAusMeldezeit(satz.Meldezeit(i), mitStunden);
            // The limit is 100 hours, or 36000000 hundredths, so 99:59:59,99 is the last time
            // taken. It also makes sure that the value fits the qint32 below.
            if (h < 0 || h >= qint64(100) * 3600 * 100) {
                s.melde(Befund::Ungueltig, alle, pfad, r, QStringLiteral("Meldezeit[%1]").arg(i + 1),
                        tr3("die Meldezeit ist keine Zeit bis 99:59:59,99.", "the entry time is no time up to 99:59:59.99.",
                            "le temps d'inscription n'est pas un temps jusqu'à 99:59:59,99."));
                continue;
            }
            // The event number was limited to 999 above, so the narrowing to qint16 loses nothing.
            aufgenommen[size_t(anzahl++)] = ExStart{idx, qint16(w->nr), qint32(h)};
        }
        return QList<ExStart>(aufgenommen.begin(), aufgenommen.begin() + anzahl);
    };

    const QString einzelPfad = g.EinzelDatei.path();
    m.personen.reserve(daten.einzel.size());
    QSet<QString> vornamen; // a club's swimmers share their first names: the model holds each once
    for (const auto& [r, e] : daten.einzel) {
        ExPerson p;
        p.satz = r;
        p.id = int(m.personen.size()) + 1;
        p.familienname = text(e.Familienname());
        const VornameTeile teile = TeileVorname(e.Vorname());
        // insert() returns the element already in the set when there is one, so equal first names
        // share the same string data.
        p.vorname = *vornamen.insert(text(teile.vorname));
        p.zusatz = text(teile.zusatz);
        p.pass = text(e.WkPassNr());
        // The first name is checked as stored, before it is split, so a semicolon in the addition
        // is caught as well.
        for (const auto& [feld, wert] : {std::pair{"Familienname", p.familienname}, std::pair{"Vorname", text(e.Vorname())},
                                         std::pair{"WkPassNr", p.pass}})
            if (!istDsvText(wert))
                s.melde(Befund::Ungueltig, kDsv, einzelPfad, r, QString::fromLatin1(feld), semikolonText(wert));
        // A pass number that is no DSV-ID costs only a note, and a missing one is not reported at
        // all.
        if (!p.pass.isEmpty() && p.pass.size() <= 6 && nurZiffern(p.pass))
            p.dsvId = p.pass.toLongLong();
        else if (!p.pass.isEmpty())
            s.melde(Befund::Verlust, kDsv, einzelPfad, r, QStringLiteral("WkPassNr"),
                    tr3("die Passnummer \"%1\" ist keine DSV-ID (1 bis 6 Ziffern); die Datei nennt die DSV-ID 0.",
                        "the pass number \"%1\" is no DSV-ID (1 to 6 digits); the file gives the DSV-ID 0.",
                        "le numéro de licence \"%1\" n'est pas un DSV-ID (1 à 6 chiffres) ; le fichier donne le DSV-ID 0.")
                        .arg(p.pass));
        const QString jahrgang = text(e.Jahrgang());
        if (jahrgang.size() != 4 || !nurZiffern(jahrgang))
            s.melde(Befund::Ungueltig, alle, einzelPfad, r, QStringLiteral("Jahrgang"),
                    tr3("\"%1\" ist kein vierstelliger Jahrgang.", "\"%1\" is no four-digit year of birth.",
                        "\"%1\" n'est pas une année de naissance à quatre chiffres.")
                        .arg(jahrgang));
        p.jahrgang = jahrgang.toInt();
        const char gs = e.Geschlecht();
        if (gs != 'M' && gs != 'W')
            s.melde(Befund::Ungueltig, alle, einzelPfad, r, QStringLiteral("Geschlecht"),
                    tr3("das Geschlecht \"%1\" ist weder M noch W.", "the gender \"%1\" is neither M nor W.",
                        "le sexe \"%1\" n'est ni M ni W.")
                        .arg(ausCp1252(QByteArray(1, gs))));
        p.geschlecht = QLatin1Char(gs);
        EignungsFelder felder;
        felder.einzelmodus = true;
        // The rules get the year as stored, not the trimmed text that the model uses.
        felder.jahrgang = e.Jahrgang();
        felder.geschlecht = gs == 'M' ? 0 : gs == 'W' ? 1 : -1;
        p.starts = starts(e, r, einzelPfad, felder, p.familienname + QStringLiteral(", ") + p.vorname);
        m.personen << p;
    }

    const QString staffelPfad = g.StaffelDatei.path();
    m.staffeln.reserve(daten.staffeln.size());
    for (const auto& [r, e] : daten.staffeln) {
        ExStaffel st;
        st.satz = r;
        // The ids go on after those of the swimmers: with 40 swimmers the first team gets 41. This
        // holds only because the loop over the swimmers is finished and their number no longer
        // changes.
        st.id = int(m.personen.size() + m.staffeln.size()) + 1; // apart from the swimmers' ids
        st.nummer = e.StaffelNr();
        st.klasse = text(e.Altersklasse());
        if (!istDsvText(st.klasse))
            s.melde(Befund::Ungueltig, kDsv, staffelPfad, r, QStringLiteral("Altersklasse"), semikolonText(st.klasse));
        const char gs = e.Geschlecht();
        st.geschlecht = QLatin1Char(gs == 'M' || gs == 'W' || gs == 'X' ? gs : 'X');
        // Needs st.klasse, so it must follow the line that sets it.
        setzeWertung(st, bezugsjahr);
        EignungsFelder felder;
        felder.einzelmodus = false;
        // Unlike a swimmer, a team may be mixed, which the rules get as 2; -1 stands for a letter
        // that is none of the three.
        felder.geschlecht = gs == 'M' ? 0 : gs == 'W' ? 1 : gs == 'X' ? 2 : -1;
        felder.altersklasse = e.Altersklasse();
        st.starts = starts(e, r, staffelPfad, felder,
                           tr3("Staffel %1 (%2)", "relay team %1 (%2)", "relais %1 (%2)").arg(QString::number(st.nummer), st.klasse));
        m.staffeln << st;
    }

    erg.befunde = std::move(s.m_befunde);
    erg.befunde.squeeze();
    // The same pointer decided at the start whether m_hinweise was filled, so dereferencing it
    // here is valid. The caller's object is replaced, not added to.
    if (hinweise)
        *hinweise = std::move(*s.m_hinweise).ergebnis();
    return erg;
}

} // namespace zr
