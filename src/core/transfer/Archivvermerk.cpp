/*
 * Fingerprints the data files and the archive made from them, keeps both fingerprints in a small
 * text note, and later decides from that note whether the archive may still be sent.
 * SchreibeArchivvermerk writes the note after a transfer; VersandfertigesArchiv parses it,
 * computes both fingerprints again and hands out a path when both agree. Writer and reader share
 * hashVon and Datenstand, so a change to either makes the notes already on disk stop matching.
 */
#include "core/transfer/Archivvermerk.h"
#include "core/details/Wettkampfdetails.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/transfer/Ausgabenamen.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <optional>

namespace zr {
namespace {

// The reader compares this with the note's first line byte for byte, so changing it turns existing
// notes into damaged ones.
constexpr const char* kKopf = "Zoriroda archive note 1";

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Every file the transfer takes something from.
QStringList datendateien() {
    // Names and order both enter Datenstand: adding, dropping or moving an entry makes the data
    // look changed until the next transfer.
    return {QStringLiteral("Veranst.Tit"), QStringLiteral("WkTitel.Dat"),  QStringLiteral("MeldGeld.Dat"),
            QStringLiteral("M_Verein.dat"), QStringLiteral("EMeldung.Dat"), QStringLiteral("SMeldung.Dat"),
            QStringLiteral("Kari.Dat"),     QStringLiteral("Bemerk.Dat"),   QString::fromLatin1(kDetailsDatei)};
}

// The file's SHA-256, or nothing when it is not a regular file that can be read whole.
std::optional<QByteArray> hashVon(const QString& pfad) {
    const QFileInfo fi(pfad);
    if (!fi.isFile() || fi.isSymLink())
        return std::nullopt; // a link, FIFO or device is never opened here
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash h(QCryptographicHash::Sha256);
    // False means reading failed before the end; a digest of part of the file must not pass for
    // the whole.
    if (!h.addData(&f))
        return std::nullopt;
    return h.result();
}

QString vermerkPfad() { return datenPfad(QString::fromLatin1(kArchivvermerkDatei)); }

} // namespace

QByteArray Datenstand() {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& name : datendateien()) {
        // The listed name goes in, in lower case, so neither the spelling here nor the one on disk
        // affects the result.
        h.addData(name.toLower().toUtf8());
        const QString pfad = datenPfad(name);
        if (!QFileInfo(pfad).exists()) {
            // Three states stay distinct: NUL and '-' for a missing file, NUL and '?' for one that
            // cannot be read, NUL and the 32 digest bytes otherwise. The length 2 is given because
            // the leading NUL would otherwise end the literal.
            h.addData(QByteArrayView("\0-", 2));
            continue;
        }
        const std::optional<QByteArray> inhalt = hashVon(pfad);
        h.addData(inhalt ? QByteArray(1, '\0') + *inhalt : QByteArray("\0?", 2));
    }
    return h.result().toHex();
}

void SchreibeArchivvermerk(const QString& archiv) {
    // The two fingerprints are independent: the archive's is made beside the data's.
    std::future<std::optional<QByteArray>> archivHash = std::async(std::launch::async, hashVon, archiv);
    const QByteArray daten = Datenstand();
    const std::optional<QByteArray> hash = archivHash.get();
    // Thrown before the note is touched, so an earlier note stays as it was.
    if (!hash)
        throw IoFehler(tr3("Archiv \"%1\": es lässt sich nicht zurücklesen.", "Archive \"%1\": it cannot be read back.",
                           "Archive \"%1\" : il ne peut pas être relu.")
                           .arg(native(archiv)));
    QByteArray text = QByteArray(kKopf) + '\n';
    // The bare file name is stored, because the reader refuses separators and looks in Export
    // itself.
    text += "archive=" + QFileInfo(archiv).fileName().toUtf8() + '\n';
    text += "sha256=" + hash->toHex() + '\n';
    text += "data=" + daten + '\n';
    text += "written=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n';
    schreibeAtomar(vermerkPfad(), text);
}

// The checks run from the note's form to the data to the archive, and the first that fails sets
// grund and returns with archiv empty. zeit is already filled when the data or the archive is what
// fails.
Versandarchiv VersandfertigesArchiv() {
    Versandarchiv v;
    const QString vermerk = vermerkPfad();
    const QString exportDir = ExportVerzeichnis();
    const QFileInfo fi(vermerk);
    if (!fi.exists()) {
        v.grund = tr3("In \"%1\" hat noch keine Übertragung ein Archiv geschrieben: starten Sie zuerst die Übertragung.",
                      "No transfer has written an archive in \"%1\" yet: run the transfer first.",
                      "Aucun transfert n'a encore écrit d'archive dans \"%1\" : lancez d'abord le transfert.")
                      .arg(native(exportDir));
        return v;
    }
    const auto beschaedigt = [&](const QString& was) {
        v.grund = tr3("Datei \"%1\": beschädigt (%2); starten Sie die Übertragung erneut.",
                      "File \"%1\": damaged (%2); run the transfer again.",
                      "Fichier \"%1\" : endommagé (%2) ; relancez le transfert.")
                      .arg(native(vermerk), was);
        return v;
    };
    // isFile follows a link to its target, so links need their own test. The size is tested before
    // opening.
    if (!fi.isFile() || fi.isSymLink() || fi.size() > 4096)
        return beschaedigt(QStringLiteral("not a small regular file"));
    QFile f(vermerk);
    if (!f.open(QIODevice::ReadOnly))
        return beschaedigt(f.errorString());
    // The read is bounded again, in case the file has grown since its size was taken.
    const QList<QByteArray> zeilen = f.read(4096).split('\n');
    if (zeilen.value(0) != kKopf)
        return beschaedigt(QStringLiteral("unknown first line"));
    QByteArray name, sha, daten, zeit;
    for (const QByteArray& z : zeilen.mid(1)) {
        // The first '=' splits the line, so "archive=a=b.Zip" gives the name "a=b.Zip". Unknown
        // keys are passed over, and of a repeated key the last value counts.
        const qsizetype gl = z.indexOf('=');
        const QByteArray k = z.left(gl), w = z.mid(gl + 1);
        if (k == "archive") name = w;
        else if (k == "sha256") sha = w;
        else if (k == "data") daten = w;
        else if (k == "written") zeit = w;
    }
    const QString archivName = QString::fromUtf8(name);
    // Only a bare name in Export: the note can never point the sending elsewhere.
    if (archivName.isEmpty() || archivName.contains(QLatin1Char('/')) || archivName.contains(QLatin1Char('\\')) ||
        archivName == QLatin1String("..") || archivName == QLatin1String(".") || sha.size() != 64 ||
        daten.size() != 64)
        return beschaedigt(QStringLiteral("archive, sha256 or data missing or malformed"));
    // A missing or unreadable time does not reject the note; the messages then show "?".
    v.zeit = QDateTime::fromString(QString::fromLatin1(zeit), Qt::ISODate).toLocalTime();
    const QString wann = v.zeit.isValid() ? v.zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QStringLiteral("?");
    const QString archiv = verbinde(exportDir, archivName);

    if (daten != Datenstand()) {
        v.grund = tr3("Die Daten wurden seit der letzten erfolgreichen Übertragung (%1, Archiv \"%2\") geändert: "
                      "starten Sie die Übertragung erneut.",
                      "The data has changed since the last successful transfer (%1, archive \"%2\"): "
                      "run the transfer again.",
                      "Les données ont changé depuis le dernier transfert réussi (%1, archive \"%2\") : "
                      "relancez le transfert.")
                      .arg(wann, archivName);
        return v;
    }
    // hashVon also gives nothing for a link or an unreadable file, so these are refused together
    // with a missing archive.
    const std::optional<QByteArray> ist = hashVon(archiv);
    if (!QFileInfo(archiv).exists() || !ist) {
        v.grund = tr3("Das Archiv \"%1\" der letzten Übertragung (%2) fehlt: starten Sie die Übertragung erneut.",
                      "The archive \"%1\" of the last transfer (%2) is missing: run the transfer again.",
                      "L'archive \"%1\" du dernier transfert (%2) manque : relancez le transfert.")
                      .arg(native(archiv), wann);
        return v;
    }
    // toHex yields lower-case digits, and the note's digest has to be spelled the same way.
    if (ist->toHex() != sha) {
        v.grund = tr3("Das Archiv \"%1\" wurde nach der Übertragung (%2) verändert: starten Sie die Übertragung erneut.",
                      "The archive \"%1\" has been changed since the transfer (%2): run the transfer again.",
                      "L'archive \"%1\" a été modifiée depuis le transfert (%2) : relancez le transfert.")
                      .arg(native(archiv), wann);
        return v;
    }
    // Set here alone, so a non-empty archiv means that all checks have passed.
    v.archiv = archiv;
    return v;
}

} // namespace zr
