#include "core/main/RecordFile.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace zr {
namespace {
constexpr qint64 Leseblock = 256 * 1024;
}

RecordFile::~RecordFile() {
    // Left open on a way out that did not close it: the changes made so far are kept, as a
    // file written in place would have kept them; a copy that cannot be put in place is lost.
    try {
        close();
    } catch (...) {
    }
}

void RecordFile::bind(const QString& path) {
    if (isOpen())
        close();
    m_path = path;
}

void RecordFile::fail(const QString& what) const {
    throw IoFehler(tr3("Datei \"%1\": %2", "File \"%1\": %2", "Fichier \"%1\" : %2", "File \"%1\": %2")
                       .arg(QDir::toNativeSeparators(m_path), what));
}

QString RecordFile::lesefehler(qint64 satz, int err) {
    return tr3("Lesen von Satz %1 fehlgeschlagen (%2).", "reading record %1 failed (%2).",
               "la lecture de l'enregistrement %1 a échoué (%2).", "reading record %1 failed (%2).")
        .arg(QString::number(satz),
             err ? io::grund(err)
                 : tr3("die Datei wurde von anderer Seite gekürzt", "the file was cut short from elsewhere",
                       "le fichier a été raccourci par ailleurs", "the file was cut short from elsewhere"));
}

void RecordFile::checkSize(int recordSize) const {
    if (recordSize != m_recSize)
        fail(tr3("Satzgröße %1 passt nicht zur geöffneten Satzgröße %2.",
                 "record size %1 does not match the open record size %2.",
                 "la taille d'enregistrement %1 ne correspond pas à la taille ouverte %2.",
                 "record size %1 does not match the open record size %2.")
                 .arg(QString::number(recordSize), QString::number(m_recSize)));
}

void RecordFile::requireOpen(const char* op) const {
    if (!isOpen())
        fail(tr3("%1 nicht möglich, die Datei ist nicht geöffnet.", "cannot %1, the file is not open.",
                 "impossible de %1, le fichier n'est pas ouvert.", "cannot %1, the file is not open.")
                 .arg(QString::fromLatin1(op)));
}

void RecordFile::open(int recordSize) {
    if (isOpen())
        close();
    m_real = loeseAuf(m_path);
    m_fd = io::oeffneLesend(m_real, m_bytes);
    m_block = QByteArray();
    m_blockAb = 0;
    m_recSize = recordSize;
    m_pos = 0;
    m_gescheitert = false;
}

void RecordFile::create(int recordSize) {
    if (isOpen())
        close();
    m_real = loeseAuf(m_path);
    m_neu = std::make_unique<io::NeueDatei>(m_real);
    m_recSize = recordSize;
    m_bytes = 0;
    m_pos = 0;
    m_gescheitert = false;
}

qint64 RecordFile::size() const {
    requireOpen("size");
    return m_bytes / m_recSize;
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
                 .arg(QString::number(n), QString::number(count), QString::number(m_recSize)));
    m_pos = n;
}

void RecordFile::read(char* buffer) {
    requireOpen("read");
    const qint64 need = (m_pos + 1) * m_recSize;
    if (m_bytes < need)
        fail(tr3("Lesen von Satz %1 fehlgeschlagen: die Datei hat %2 Bytes, Satz %1 braucht %3 Bytes "
                 "(bis Byte %4).",
                 "reading record %1 failed: the file has %2 bytes and record %1 needs %3 (up to byte %4).",
                 "la lecture de l'enregistrement %1 a échoué : le fichier a %2 octets, l'enregistrement %1 "
                 "en demande %3 (jusqu'à l'octet %4).",
                 "reading record %1 failed: the file has %2 bytes and record %1 needs %3 (up to byte %4).")
                 .arg(QString::number(m_pos), QString::number(m_bytes), QString::number(m_recSize),
                      QString::number(need)));
    if (m_neu) {
        if (!m_neu->leseBei(buffer, m_recSize, m_pos * m_recSize))
            fail(lesefehler(m_pos, errno));
    } else {
        const qint64 offset = m_pos * m_recSize;
        if (offset < m_blockAb || offset + m_recSize > m_blockAb + m_block.size())
            ladeBlock(offset);
        std::memcpy(buffer, m_block.constData() + (offset - m_blockAb), size_t(m_recSize));
    }
    ++m_pos;
}

// The block holding the record at `offset`: blocks start at fixed multiples of whole records,
// so a pass in either direction reads every byte once.
void RecordFile::ladeBlock(qint64 offset) {
    const qint64 satzJeBlock = std::max<qint64>(1, Leseblock / m_recSize);
    const qint64 ab = offset / (satzJeBlock * m_recSize) * (satzJeBlock * m_recSize);
    const qint64 n = std::min(satzJeBlock * m_recSize, m_bytes - ab);
    m_block.resize(n);
    const qint64 r = io::leseBlock(m_fd, m_real, m_block.data(), n, ab);
    const int err = errno;
    m_block.resize(std::max<qint64>(r, 0));
    m_blockAb = ab;
    if (r < offset - ab + m_recSize)
        fail(lesefehler(offset / m_recSize, r < 0 ? err : 0));
}

void RecordFile::beginneKopie() {
    auto neu = std::make_unique<io::NeueDatei>(m_real);
    neu->kopiereVon(m_fd, m_bytes);
    m_block = QByteArray(); // reads go to the copy from now on
    io::schliesse(m_fd);
    m_fd = -1;
    m_neu = std::move(neu);
}

void RecordFile::verwirf() {
    m_block = QByteArray();
    m_blockAb = 0;
    m_neu.reset();
    io::schliesse(m_fd);
    m_fd = -1;
}

void RecordFile::write(const char* buffer) {
    requireOpen("write");
    const auto nichtGespeichert = [&](const QString& grund) {
        fail(tr3("Schreiben von Satz %1 fehlgeschlagen (%2); nichts, was seit dem Öffnen in die Datei geschrieben "
                 "wurde, ist gespeichert, sie bleibt, wie sie war.",
                 "writing record %1 failed (%2); nothing written to the file since it was opened is stored, it stays "
                 "as it was.",
                 "l'écriture de l'enregistrement %1 a échoué (%2) ; rien de ce qui a été écrit dans le fichier depuis "
                 "son ouverture n'est enregistré, il reste tel qu'il était.",
                 "writing record %1 failed (%2); nothing written to the file since it was opened is stored, it stays "
                 "as it was.")
                 .arg(QString::number(m_pos), grund));
    };
    if (m_gescheitert)
        nichtGespeichert(tr3("ein früheres Schreiben ist fehlgeschlagen", "an earlier write failed",
                             "une écriture précédente a échoué", "an earlier write failed"));
    if (!m_neu) {
        try {
            beginneKopie();
        } catch (const IoFehler&) {
            m_gescheitert = true;
            throw;
        }
    }
    const qint64 ende = (m_pos + 1) * m_recSize;
    if (const int err = m_neu->versucheBei(buffer, m_recSize, m_pos * m_recSize)) {
        // The copy is gone; reads go on from the file as it is on the disk.
        m_gescheitert = true;
        m_neu.reset();
        qint64 bytes = 0;
        m_block = QByteArray();
        try {
            m_fd = io::oeffneLesend(m_real, bytes);
            m_bytes = bytes;
        } catch (const IoFehler&) {
        }
        nichtGespeichert(io::grund(err));
    }
    m_bytes = std::max(m_bytes, ende);
    ++m_pos;
}

void RecordFile::close() {
    if (!isOpen())
        return;
    std::unique_ptr<io::NeueDatei> neu = std::move(m_neu);
    verwirf();
    if (neu && neu->offen())
        neu->commit();
}

void RecordFile::erase() {
    if (isOpen())
        close();
    const QString real = loeseAuf(m_path);
    io::pruefeGewoehnlich(real);
    if (!QFile::remove(real))
        fail(tr3("Löschen fehlgeschlagen (%1).", "erasing failed (%1).", "la suppression a échoué (%1).",
                 "erasing failed (%1).")
                 .arg(QFile(real).exists() ? tr3("keine Berechtigung", "no permission", "pas d'autorisation",
                                                 "no permission")
                                           : tr3("die Datei fehlt", "the file does not exist", "le fichier n'existe pas",
                                                 "the file does not exist")));
}

void RecordFile::rename(const QString& newPath) {
    if (isOpen())
        close();
    ersetzeDatei(loeseAuf(m_path), loeseAuf(newPath));
    m_path = newPath;
}

} // namespace zr
