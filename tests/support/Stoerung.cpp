/*
 * Makes file operations fail on demand, in two ways. StoerungsEinsatz hooks into the file layer,
 * which asks before() ahead of an operation and gets 0 or an error number back. KleineFestplatte
 * mounts a small tmpfs that fuelle() can fill, so the error comes from the system itself.
 */
#include "support/Stoerung.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace zr::test {

StoerungsEinsatz::StoerungsEinsatz(const Stoerung& s) : m_s(s) { io::setFaultHook(this); }

// Clears the hook and does not restore an earlier one, so the lifetimes of two faults must not
// overlap.
StoerungsEinsatz::~StoerungsEinsatz() { io::setFaultHook(nullptr); }

// Cuts `bytes` to what still fits below the limit. With nachBytes 10, a first write of 6 passes; a
// second one of 6 is cut to 4 and fails. If the fault strikes every time, later writes are cut to
// 0.
int StoerungsEinsatz::before(io::Op op, const QString& path, qint64& bytes) {
    if (op != m_s.op || (m_ausgeloest > 0 && !m_s.immer))
        return 0;
    // Compares the bare file name, so a match in a directory name does not count.
    if (!m_s.datei.isEmpty() && !QFileInfo(path).fileName().contains(m_s.datei, Qt::CaseInsensitive))
        return 0;
    if (op == io::Op::Write) {
        if (m_geschrieben + bytes <= m_s.nachBytes) {
            m_geschrieben += bytes;
            return 0;
        }
        bytes = std::max<qint64>(0, m_s.nachBytes - m_geschrieben);
        m_geschrieben += bytes;
    }
    ++m_ausgeloest;
    return m_s.err;
}

std::vector<Stoerung> jedeStoerung(const QString& datei, qint64 halb) {
    return {
        {io::Op::Open, EACCES, 0, datei, false, "open fails"},
        {io::Op::Write, ENOSPC, 0, datei, false, "disk full at the first byte"},
        {io::Op::Write, ENOSPC, halb, datei, false, "disk full half-way"},
        {io::Op::Write, EIO, halb, datei, true, "I/O error half-way, every time"},
        {io::Op::Sync, EIO, 0, datei, false, "sync fails"},
        {io::Op::Close, EIO, 0, datei, false, "close fails"},
        {io::Op::Rename, EXDEV, 0, datei, false, "rename fails"},
    };
}

KleineFestplatte::KleineFestplatte(int kib) : m_dir(std::make_unique<QTemporaryDir>()) {
    if (::geteuid() != 0) {
        m_grund = QStringLiteral("not run as root, so no small tmpfs can be mounted");
        return;
    }
    QProcess p;
    p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"), m_dir->path()});
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_grund = QStringLiteral("mount of a tmpfs failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return;
    }
    m_gemountet = true;
}

// The unmount runs before the members are destroyed, so the temporary directory is no longer a
// mount point when it is removed.
KleineFestplatte::~KleineFestplatte() {
    if (m_gemountet)
        QProcess::execute(QStringLiteral("umount"), {m_dir->path()});
}

QString KleineFestplatte::pfad() const { return m_dir->path(); }

// Unbuffered, so that a full disk shows in the write that hits it and ends the loop.
void KleineFestplatte::fuelle() {
    QFile f(m_dir->path() + QStringLiteral("/fuellung"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {
    }
    f.close();
}

} // namespace zr::test
