#include "core/main/RecordFile.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFileInfo>
#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#endif

namespace zr {

RecordFile::~RecordFile() {
    if (m_file.isOpen())
        m_file.close();
}

void RecordFile::bind(const QString& path) {
    if (m_file.isOpen())
        close();
    m_path = path;
}

void RecordFile::fail(const QString& what) const {
    throw IoFehler(tr3("Datei \"%1\": %2", "File \"%1\": %2", "Fichier \"%1\" : %2", "File \"%1\": %2")
                       .arg(QDir::toNativeSeparators(m_path), what));
}

void RecordFile::checkSize(int recordSize) const {
    if (recordSize != m_recSize)
        fail(tr3("Satzgröße %1 passt nicht zur geöffneten Satzgröße %2.",
                 "record size %1 does not match the open record size %2.",
                 "la taille d'enregistrement %1 ne correspond pas à la taille ouverte %2.",
                 "record size %1 does not match the open record size %2.")
                 .arg(recordSize).arg(m_recSize));
}

void RecordFile::requireOpen(const char* op) const {
    if (!m_file.isOpen())
        fail(tr3("%1 nicht möglich, die Datei ist nicht geöffnet.", "cannot %1, the file is not open.",
                 "impossible de %1, le fichier n'est pas ouvert.", "cannot %1, the file is not open.")
                 .arg(QString::fromLatin1(op)));
}

void RecordFile::open(int recordSize) {
    if (m_file.isOpen())
        close();
    const QString real = loeseAuf(m_path);
    m_file.setFileName(real);
    if (!QFileInfo(real).isFile())
        fail(tr3("Öffnen fehlgeschlagen, die Datei fehlt.", "opening failed, the file does not exist.",
                 "l'ouverture a échoué, le fichier n'existe pas.", "opening failed, the file does not exist."));
    if (!m_file.open(QIODevice::ReadWrite) && !m_file.open(QIODevice::ReadOnly))
        fail(tr3("Öffnen fehlgeschlagen (%1).", "opening failed (%1).", "l'ouverture a échoué (%1).",
                 "opening failed (%1).")
                 .arg(m_file.errorString()));
    m_recSize = recordSize;
    m_pos = 0;
    m_dirty = false;
}

void RecordFile::create(int recordSize) {
    if (m_file.isOpen())
        close();
    m_file.setFileName(loeseAuf(m_path));
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        fail(tr3("Anlegen fehlgeschlagen (%1).", "creating it failed (%1).", "la création a échoué (%1).",
                 "creating it failed (%1).")
                 .arg(m_file.errorString()));
    m_recSize = recordSize;
    m_pos = 0;
    m_dirty = true;
}

qint64 RecordFile::size() const {
    requireOpen("size");
    return m_file.size() / m_recSize;
}

void RecordFile::seek(qint64 n) {
    requireOpen("seek");
    const qint64 count = size();
    if (n < 0 || n > count)
        fail(tr3("Positionieren auf Satz %1 fehlgeschlagen: die Datei hat %2 Sätze zu %3 Bytes.",
                 "seeking record %1 failed: the file holds %2 records of %3 bytes.",
                 "le positionnement sur l'enregistrement %1 a échoué : le fichier contient %2 "
                 "enregistrements de %3 octets.",
                 "seeking record %1 failed: the file holds %2 records of %3 bytes.")
                 .arg(n).arg(count).arg(m_recSize));
    m_pos = n;
}

void RecordFile::read(char* buffer) {
    requireOpen("read");
    const qint64 need = (m_pos + 1) * m_recSize;
    if (m_file.size() < need)
        fail(tr3("Lesen von Satz %1 fehlgeschlagen: die Datei hat %2 Bytes, Satz %1 braucht %3 Bytes "
                 "(bis Byte %4).",
                 "reading record %1 failed: the file has %2 bytes and record %1 needs %3 (up to byte %4).",
                 "la lecture de l'enregistrement %1 a échoué : le fichier a %2 octets, l'enregistrement %1 "
                 "en demande %3 (jusqu'à l'octet %4).",
                 "reading record %1 failed: the file has %2 bytes and record %1 needs %3 (up to byte %4).")
                 .arg(m_pos).arg(m_file.size()).arg(m_recSize).arg(need));
    if (!m_file.seek(m_pos * m_recSize) || m_file.read(buffer, m_recSize) != m_recSize)
        fail(tr3("Lesen von Satz %1 fehlgeschlagen (%2).", "reading record %1 failed (%2).",
                 "la lecture de l'enregistrement %1 a échoué (%2).", "reading record %1 failed (%2).")
                 .arg(m_pos)
                 .arg(m_file.errorString()));
    ++m_pos;
}

void RecordFile::write(const char* buffer) {
    requireOpen("write");
    if (!m_file.seek(m_pos * m_recSize) || m_file.write(buffer, m_recSize) != m_recSize || !m_file.flush())
        fail(tr3("Schreiben von Satz %1 fehlgeschlagen (%2).", "writing record %1 failed (%2).",
                 "l'écriture de l'enregistrement %1 a échoué (%2).", "writing record %1 failed (%2).")
                 .arg(m_pos)
                 .arg(m_file.errorString()));
    m_dirty = true;
    ++m_pos;
}

void RecordFile::close() {
    if (!m_file.isOpen())
        return;
    bool ok = true;
    if (m_dirty) {
        ok = m_file.flush();
#ifndef _WIN32
        ok = ok && ::fsync(m_file.handle()) == 0;
#else
        ok = ok && ::_commit(m_file.handle()) == 0;
#endif
    }
    m_file.close();
    m_dirty = false;
    if (!ok)
        fail(tr3("Schließen fehlgeschlagen, die Daten sind nicht sicher gespeichert (%1).",
                 "closing failed, the data may not be stored safely (%1).",
                 "la fermeture a échoué, les données ne sont peut-être pas enregistrées (%1).",
                 "closing failed, the data may not be stored safely (%1).")
                 .arg(m_file.errorString()));
}

void RecordFile::erase() {
    if (m_file.isOpen())
        close();
    const QString real = loeseAuf(m_path);
    if (!QFile::remove(real))
        fail(tr3("Löschen fehlgeschlagen.", "erasing failed.", "la suppression a échoué.", "erasing failed."));
}

void RecordFile::rename(const QString& newPath) {
    if (m_file.isOpen())
        close();
    const QString target = loeseAuf(newPath);
    ersetzeDatei(loeseAuf(m_path), target);
    m_path = newPath;
}

} // namespace zr
