/*
 * Keeps the history of sendings as lines of JSON, each carrying a SHA-256 sum over its own
 * content. For a new record the archive is hashed, the best entry file inside it is parsed into a
 * snapshot, and the finished line is appended and forced to disk, or cut off again on failure.
 * Reading splits the log into lines and accepts those whose sum matches; the others become
 * messages, so one torn line does not block the rest. Trouble with the files themselves raises
 * IoFehler, while an archive without a usable entry file still gives a record with a reason in it.
 */
#include "core/check/Einreichung.h"
#include "core/check/Meldedatei5Leser.h"
#include "core/check/RueckpruefungFormate.h"
#include "core/formats/Meldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <zip.h>
#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#endif

namespace zr {
namespace {

// Bounds the unpacked size an archive entry declares, and is checked before a buffer of that size
// is allocated. The next limit bounds the log, which is read into memory as a whole.
constexpr qint64 GroessterEintrag = 64 * 1024 * 1024;
constexpr qint64 GroessteDatei = 1024 * 1024 * 1024;

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

[[noreturn]] void fehler(const QString& pfad, const QString& was) {
    throw IoFehler(tr3("Datei \"%1\": %2.", "File \"%1\": %2.", "Fichier \"%1\" : %2.", "File \"%1\": %2.")
                       .arg(native(pfad), was));
}

QJsonArray liste(const QStringList& l) { return QJsonArray::fromStringList(l); }
// Lenient on purpose of its callers: a missing field or one that is no array gives an empty list,
// and an element that is no string gives an empty string.
QStringList liste(const QJsonValue& v) {
    QStringList l;
    for (const QJsonValue& x : v.toArray())
        l << x.toString();
    return l;
}

QJsonObject alsJson(const Einreichung& e) {
    // With its offset from UTC, so that the time stays the one the user saw.
    const QDateTime zeit = e.zeit.toOffsetFromUtc(e.zeit.offsetFromUtc());
    // The ISO form keeps the offset but drops the milliseconds. The keys must match those in
    // ausZeile, where an unknown or missing key simply reads as empty.
    return QJsonObject{{QStringLiteral("zeit"), zeit.toString(Qt::ISODate)},
                       {QStringLiteral("empfaenger"), liste(e.empfaenger)},
                       {QStringLiteral("archiv"), e.archiv},
                       {QStringLiteral("sha256"), e.sha256},
                       {QStringLiteral("antworten"), liste(e.antworten)},
                       {QStringLiteral("quelle"), e.quelle},
                       {QStringLiteral("hinweis"), e.hinweis},
                       {QStringLiteral("stand"), zr::alsJson(e.stand)}};
}

// The check sum covers the record as written, without itself.
QByteArray pruefsumme(const QJsonObject& o) {
    // QJsonObject keeps its keys sorted, so the compact text depends on the content alone and not
    // on the order of insertion. That is why a parsed line can be serialised again and give the
    // same sum.
    return QCryptographicHash::hash(QJsonDocument(o).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
        .toHex();
}

QByteArray zeile(const Einreichung& e) {
    QJsonObject o = alsJson(e);
    // The argument is evaluated before the insertion, so the sum is taken while the object does
    // not yet contain it.
    o.insert(QStringLiteral("pruefsumme"), QString::fromLatin1(pruefsumme(o)));
    // Compact output has no line breaks, and those inside strings are escaped, so a record always
    // stays on one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool ausZeile(const QByteArray& z, Einreichung& e) {
    QJsonParseError err;
    const QJsonDocument d = QJsonDocument::fromJson(z, &err);
    if (err.error != QJsonParseError::NoError || !d.isObject())
        return false;
    QJsonObject o = d.object();
    // Taking the sum out restores the object it was computed over. If the key is missing the text
    // is empty, which never equals 64 hex digits, so the line is refused.
    const QString summe = o.take(QStringLiteral("pruefsumme")).toString();
    // The sum covers every key in the line, including ones not read below, so a line with
    // additional fields still passes.
    if (summe.toLatin1() != pruefsumme(o))
        return false;
    e.zeit = QDateTime::fromString(o.value(QStringLiteral("zeit")).toString(), Qt::ISODate);
    e.empfaenger = liste(o.value(QStringLiteral("empfaenger")));
    e.archiv = o.value(QStringLiteral("archiv")).toString();
    e.sha256 = o.value(QStringLiteral("sha256")).toString();
    e.antworten = liste(o.value(QStringLiteral("antworten")));
    e.quelle = o.value(QStringLiteral("quelle")).toString();
    e.hinweis = o.value(QStringLiteral("hinweis")).toString();
    e.stand = meldestandAusJson(o.value(QStringLiteral("stand")).toObject());
    // A record without a valid time is refused even if its sum matches. `e` is already filled by
    // then, so callers must drop it on false.
    return e.zeit.isValid();
}

} // namespace

// Both pointers must be valid. They are cleared first, so nothing from an earlier call survives;
// afterwards `quelle` is set from a parsed file, or `hinweis` says why the returned snapshot is
// empty.
Meldestand MeldestandAusArchiv(const QString& archiv, QString* quelle, QString* hinweis) {
    quelle->clear();
    hinweis->clear();
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &err);
    if (!za) {
        *hinweis = tr3("das Archiv ist keine lesbare ZIP-Datei", "the archive is no readable zip file",
                       "l'archive n'est pas un fichier zip lisible", "the archive is no readable zip file");
        return {};
    }
    // The entry files by preference: format 5 (the one every transfer writes), then 8, 7, Lenex.
    const QStringList endungen{QStringLiteral(".DSV"), QStringLiteral(".DSV8"), QStringLiteral(".DSV7"),
                               QStringLiteral(".lef")};
    // Starts one past the last index, meaning nothing found yet, and only ever falls.
    int bester = int(endungen.size());
    zip_int64_t index = -1;
    zip_stat_t bestSt;
    zip_stat_init(&bestSt);
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // An entry without a known name or size is passed over, since the name selects it and the
        // size sets the buffer and the limit.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            continue;
        const QString name = QString::fromUtf8(st.name);
        // Only endings better than the current best are tried. After a .lef (3), a .DSV7 (2)
        // replaces it and a .DSV (0) ends the search for good; of two files with the same ending
        // the first one stays. "x.DSV7" does not match ".DSV", because the whole ending is
        // compared.
        for (int e = 0; e < bester; ++e)
            if (name.endsWith(endungen.at(e), Qt::CaseInsensitive)) {
                bester = e;
                index = i;
                bestSt = st;
            }
    }
    Meldestand m;
    if (index < 0) {
        *hinweis = tr3("das Archiv enthält keine Meldedatei", "the archive holds no entry file",
                       "l'archive ne contient aucun fichier des inscriptions", "the archive holds no entry file");
    } else if (bestSt.size > zip_uint64_t(GroessterEintrag)) {
        *hinweis = tr3("die Meldedatei im Archiv ist zu groß", "the entry file in the archive is too large",
                       "le fichier des inscriptions de l'archive est trop grand",
                       "the entry file in the archive is too large");
    } else {
        QByteArray inhalt(qsizetype(bestSt.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(index), 0);
        // Anything short of the declared size counts as unreadable, so a truncated entry never
        // reaches the parsers.
        const bool gelesen = f && zip_fread(f, inhalt.data(), bestSt.size) == zip_int64_t(bestSt.size);
        if (f)
            zip_fclose(f);
        // The name in bestSt belongs to the open archive, so it has to be copied before
        // zip_discard.
        const QString name = archiv + QLatin1Char('/') + QString::fromUtf8(bestSt.name);
        if (!gelesen) {
            *hinweis = tr3("die Meldedatei im Archiv ist nicht lesbar", "the entry file in the archive cannot be read",
                           "le fichier des inscriptions de l'archive est illisible",
                           "the entry file in the archive cannot be read");
        } else {
            try {
                // `bester` is the index into `endungen`: 0 is format 5, 3 is Lenex, and 1 and 2
                // share a reader that reports the format itself. Reordering the list means
                // changing these numbers.
                if (bester == 0) {
                    m = LeseMeldedatei5(inhalt, name).stand;
                    *quelle = QStringLiteral("DSV5");
                } else {
                    const GeleseneMeldeliste g = bester == 3 ? LeseLenexMeldeliste(inhalt, name)
                                                             : LeseDsvMeldeliste(inhalt, name);
                    m = MeldestandAusMeldeliste(g);
                    *quelle = g.format;
                }
            } catch (const IoFehler& e) {
                *hinweis = e.text();
            }
        }
    }
    // Closes without writing anything back. The outcomes after a successful open, parse errors
    // included, run through here.
    zip_discard(za);
    return m;
}

// Throws only when the archive cannot be opened or read for the hash. If it is readable but holds
// no usable entry file, the record is still made, with `hinweis` filled.
Einreichung EinreichungFuer(const QString& archiv, const QStringList& empfaenger, const QStringList& antworten,
                            const QDateTime& zeit) {
    Einreichung e;
    e.zeit = zeit;
    e.empfaenger = empfaenger;
    e.antworten = antworten;
    e.archiv = QFileInfo(archiv).fileName();
    QFile f(archiv);
    if (!f.open(QIODevice::ReadOnly))
        fehler(archiv, tr3("Öffnen fehlgeschlagen (%1)", "opening it failed (%1)", "l'ouverture a échoué (%1)",
                           "opening it failed (%1)")
                           .arg(f.errorString()));
    QCryptographicHash h(QCryptographicHash::Sha256);
    // addData reads the device to its end in pieces; the error state is checked as well, so a read
    // that breaks off does not pass as a shorter file.
    if (!h.addData(&f) || f.error() != QFileDevice::NoError)
        fehler(archiv, tr3("Lesen fehlgeschlagen (%1)", "reading failed (%1)", "la lecture a échoué (%1)",
                           "reading failed (%1)")
                           .arg(f.errorString()));
    e.sha256 = QString::fromLatin1(h.result().toHex());
    e.stand = MeldestandAusArchiv(archiv, &e.quelle, &e.hinweis);
    return e;
}

// The order matters: look at the old end, build the whole line, open, note the length, write,
// sync. Until the write the log is untouched, and after it a failure can be undone by cutting back
// to the noted length.
void HaengeEinreichungAn(const QString& pfad, const Einreichung& e, const Anhaenger& schreibe) {
    const QFileInfo fi(pfad);
    if (fi.isSymLink())
        fehler(pfad, tr3("ist eine Verknüpfung; es wird nicht durch sie geschrieben",
                         "is a link; nothing is written through it", "est un lien ; rien n'est écrit à travers lui",
                         "is a link; nothing is written through it"));
    // A torn last line (a crash while appending) stays a line of its own.
    bool neueZeile = false;
    if (fi.exists() && fi.size() > 0) {
        QFile alt(pfad);
        if (!alt.open(QIODevice::ReadOnly) || !alt.seek(alt.size() - 1))
            fehler(pfad, tr3("Lesen fehlgeschlagen (%1)", "reading failed (%1)", "la lecture a échoué (%1)",
                             "reading failed (%1)")
                             .arg(alt.errorString()));
        // If the file ends in a torn {"zeit":"20, the new record would be glued to it and both
        // would be lost. With the line break in front, only the torn part is reported as damaged.
        neueZeile = alt.read(1) != "\n";
    }
    const QByteArray bytes = (neueZeile ? QByteArray("\n") : QByteArray()) + zeile(e) + '\n';

    QFile f(pfad);
    // Unbuffered, so that the count returned by write speaks of bytes handed to the system and not
    // of bytes waiting in Qt's buffer.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        fehler(pfad, tr3("Öffnen zum Anhängen fehlgeschlagen (%1)", "opening it for appending failed (%1)",
                         "l'ouverture pour ajout a échoué (%1)", "opening it for appending failed (%1)")
                         .arg(f.errorString()));
    // The point to return to on failure; it must be taken before the first byte is written.
    const qint64 vorher = f.size();
    const qint64 n = schreibe ? schreibe(f, bytes) : f.write(bytes);
    // A short write, as on a full disk, counts as a failure even if no error was raised.
    bool ok = n == bytes.size() && f.flush();
#ifndef _WIN32
    // flush only hands the data to the system; this waits until it has been passed on to the disk,
    // so that a reported success outlasts a crash.
    ok = ok && ::fsync(f.handle()) == 0;
#else
    ok = ok && ::_commit(f.handle()) == 0;
#endif
    if (!ok) {
        // Kept before resize, which can replace the error text with its own.
        const QString grund = f.errorString();
        // Only the part of this record goes; the file is as long as before.
        const bool zurueck = f.resize(vorher);
        f.close();
        fehler(pfad, (zurueck ? tr3("Anhängen fehlgeschlagen (%1); die früheren Einträge sind unverändert",
                                    "appending failed (%1); the earlier records are unchanged",
                                    "l'ajout a échoué (%1) ; les enregistrements précédents sont inchangés",
                                    "appending failed (%1); the earlier records are unchanged")
                              : tr3("Anhängen fehlgeschlagen (%1); am Ende steht ein unvollständiger Eintrag",
                                    "appending failed (%1); an incomplete record stands at its end",
                                    "l'ajout a échoué (%1) ; un enregistrement incomplet se trouve à la fin",
                                    "appending failed (%1); an incomplete record stands at its end"))
                         .arg(grund));
    }
    // The record is already synced here, so an error on closing is reported without taking the
    // line back.
    f.close();
    if (f.error() != QFileDevice::NoError)
        fehler(pfad, tr3("Schließen fehlgeschlagen (%1)", "closing failed (%1)", "la fermeture a échoué (%1)",
                         "closing failed (%1)")
                         .arg(f.errorString()));
}

namespace {

// A log that ends in a line break gives one empty last element ("a\nb\n" splits into three), which
// both readers skip as blank.
QList<QByteArray> zeilenDerDatei(const QString& pfad) {
    QFile f(pfad);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        fehler(pfad, tr3("Öffnen fehlgeschlagen (%1)", "opening it failed (%1)", "l'ouverture a échoué (%1)",
                         "opening it failed (%1)")
                         .arg(f.errorString()));
    if (f.size() > GroessteDatei)
        fehler(pfad, tr3("zu groß für ein Einreichungsprotokoll", "too large for a submission log",
                         "trop grand pour un journal des envois", "too large for a submission log"));
    // Bounds the read even if the file grows after the size check.
    const QByteArray inhalt = f.read(GroessteDatei + 1);
    if (f.error() != QFileDevice::NoError)
        fehler(pfad, tr3("Lesen fehlgeschlagen (%1)", "reading failed (%1)", "la lecture a échoué (%1)",
                         "reading failed (%1)")
                         .arg(f.errorString()));
    return inhalt.split('\n');
}

QString schaden(const QString& pfad, qsizetype zeile) {
    return tr3("Datei \"%1\", Zeile %2: kein vollständiger Eintrag, übergangen",
               "File \"%1\", line %2: no complete record, passed over",
               "Fichier \"%1\", ligne %2 : pas d'enregistrement complet, ignoré",
               "File \"%1\", line %2: no complete record, passed over")
        .arg(native(pfad), QString::number(zeile));
}

} // namespace

Einreichungen LeseEinreichungen(const QString& pfad) {
    Einreichungen r;
    const QList<QByteArray> zeilen = zeilenDerDatei(pfad);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // Blank lines are no damage, but they still count, so the numbers in the messages match
        // the line numbers in the file.
        if (zeilen.at(i).trimmed().isEmpty())
            continue;
        Einreichung e;
        if (ausZeile(zeilen.at(i), e))
            r.eintraege << e;
        else
            r.schaeden << schaden(pfad, i + 1);
    }
    return r;
}

Einreichungen LeseLetzteEinreichung(const QString& pfad) {
    Einreichungen r;
    const QList<QByteArray> zeilen = zeilenDerDatei(pfad);
    for (qsizetype i = zeilen.size() - 1; i >= 0 && r.eintraege.isEmpty(); --i) {
        if (zeilen.at(i).trimmed().isEmpty())
            continue;
        Einreichung e;
        if (ausZeile(zeilen.at(i), e))
            r.eintraege << e;
        else
            r.schaeden.prepend(schaden(pfad, i + 1));
    }
    return r;
}

QString VermerkeVersand(const QString& mailerLog, const QString& archiv, const QStringList& empfaenger,
                        const QStringList& antworten) {
    // Without a mailer log there is no directory to write to. Nothing is recorded, and the empty
    // result looks the same as success.
    if (mailerLog.isEmpty())
        return {};
    const QString pfad = QFileInfo(mailerLog).absoluteDir().filePath(QString::fromLatin1(EinreichungsLogName));
    try {
        // The record is complete before the log is opened, so an unreadable archive leaves the log
        // as it was. The mails are already out at this point, hence the failure goes back as text
        // and not as an exception that could pass for a failed sending.
        HaengeEinreichungAn(pfad, EinreichungFuer(archiv, empfaenger, antworten, QDateTime::currentDateTime()));
    } catch (const IoFehler& e) {
        return e.text();
    }
    return {};
}

} // namespace zr
