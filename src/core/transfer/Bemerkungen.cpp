/*
 * Converts the remarks between the bytes of Bemerk.Dat and a list of lines bounded in number and
 * width. Reading goes through TeileBemerkungen, which also words a note on what was cut. Saving
 * runs the file on disk through the same function, to tell remarks the user has changed from the
 * cut view of a longer file.
 */
#include "core/transfer/Bemerkungen.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <QDir>
#include <QFileInfo>

namespace zr {

QString Bemerkungsdatei() { return datenPfad(QStringLiteral("Bemerk.Dat")); }

QList<QByteArray> TeileBemerkungen(const QByteArray& text, QString* gekuerzt) {
    QList<QByteArray> zeilen;
    QByteArray zeile;
    bool offen = false; // a line has begun that no line end has closed yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            zeilen << zeile;
            zeile.clear();
            offen = false;
            // CR LF counts as one line end; without the skip its LF would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            zeile += c;
            offen = true;
        }
    }
    // "a" CR LF gives one line, "a" CR LF CR LF gives two, the second empty, and an empty text
    // gives none.
    if (offen)
        zeilen << zeile;
    const qsizetype alle = zeilen.size();
    if (zeilen.size() > BemerkungenZeilen)
        zeilen.resize(BemerkungenZeilen);
    QStringList breit; // the lines cut at their end, counted from 1
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].size() > BemerkungenBreite)
            breit << QString::number(i + 1);
        zeilen[i].truncate(BemerkungenBreite);
    }
    if (gekuerzt) {
        // One short note (the message dialog shows 255 characters) naming every cut.
        QStringList teile;
        // One line too many takes the singular. The 11 is written out in these texts and has to
        // follow BemerkungenZeilen if that changes.
        if (alle == BemerkungenZeilen + 1)
            teile << tr3("die Zeile 11", "line 11", "la ligne 11");
        else if (alle > BemerkungenZeilen)
            teile << tr3("die Zeilen 11 bis %1", "lines 11 to %1", "les lignes 11 à %1").arg(alle);
        if (breit.size() == 1)
            teile << tr3("in Zeile %1 alles nach Zeichen %2", "everything after character %2 of line %1",
                         "tout après le caractère %2 de la ligne %1")
                         .arg(breit.first(), QString::number(BemerkungenBreite));
        else if (breit.size() > 1)
            teile << tr3("in den Zeilen %1 alles nach Zeichen %2", "everything after character %2 of lines %1",
                         "tout après le caractère %2 des lignes %1")
                         .arg(breit.join(QStringLiteral(", ")), QString::number(BemerkungenBreite));
        *gekuerzt = teile.isEmpty()
                        ? QString()
                        : tr3("Bemerk.Dat enthält mehr, als die Bemerkungen fassen (%1 Zeilen zu je %2 Zeichen): "
                              "nicht übernommen werden %3. Die Datei bleibt unverändert, bis die Bemerkungen "
                              "geändert werden.",
                              "Bemerk.Dat holds more than the comments take (%1 lines of %2 characters): not taken "
                              "are %3. The file stays as it is until the comments are changed.",
                              "Bemerk.Dat contient plus que les remarques ne prennent (%1 lignes de %2 caractères) : "
                              "ne sont pas repris %3. Le fichier reste inchangé jusqu'à ce que les remarques soient "
                              "modifiées.")
                              .arg(QString::number(BemerkungenZeilen), QString::number(BemerkungenBreite),
                                   teile.join(tr3(" und ", " and ", " et ")));
    }
    return zeilen;
}

namespace {
// Far beyond ten lines of 90 characters, and still no burden for the memory.
constexpr qint64 HoechstensBytes = 1 << 20;
// The last line gets its CR LF too, which TeileBemerkungen does not take for a further line.
QByteArray bemerkungstext(const QList<QByteArray>& zeilen) {
    QByteArray text;
    for (const QByteArray& z : zeilen)
        text += z + "\r\n";
    return text;
}
} // namespace

QList<QByteArray> LeseBemerkungen(const QString& pfad, QString* gekuerzt) {
    return TeileBemerkungen(io::leseDatei(loeseAuf(pfad), HoechstensBytes), gekuerzt);
}

bool SpeichereBemerkungen(const QList<QByteArray>& zeilen, const QString& pfad) {
    const QByteArray text = bemerkungstext(zeilen);
    const QString real = loeseAuf(pfad);
    // Without a regular file at the path there is nothing to compare, and the text is written at
    // once.
    if (QFileInfo(real).isFile() && !QFileInfo(real).isSymLink()) {
        try {
            const QByteArray alt = io::leseDatei(real, HoechstensBytes);
            // Compares bytes, not lines: a file with the same remarks but lone LF ends differs and
            // is rewritten with CR LF.
            if (alt == text)
                return false;
            // Never the cut lines over the longer file they came from: only changed remarks replace it.
            QString gekuerzt;
            // Both conditions are needed. With 12 lines on disk, saving the ten that were shown
            // matches and has a note, so the file stays. Equal lines without a note mean that
            // nothing would be lost, and the write goes ahead.
            if (TeileBemerkungen(alt, &gekuerzt) == zeilen && !gekuerzt.isEmpty())
                return false;
        } catch (const IoFehler&) {
            // Unreadable or too long: it is written anew.
        }
    }
    schreibeAtomar(real, text);
    return true;
}

} // namespace zr
