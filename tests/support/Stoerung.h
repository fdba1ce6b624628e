// Faults of our own in the core's file layer: a write that stops after N bytes, a sync, close
// or rename that fails; and a small real disk that runs full.
#pragma once
#include "core/main/FileIo.h"

#include <QString>
#include <cerrno>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace zr::test {

// One fault: at operation `op` on a file whose name contains `datei` (any file when empty),
// after `nachBytes` bytes written to such files (writes only), it fails with `err`.
struct Stoerung {
    io::Op op = io::Op::Write;
    int err = ENOSPC;
    qint64 nachBytes = 0;
    QString datei;
    bool immer = false; // strikes every time, not once
    const char* name = "";
};

// Installs the fault for its lifetime.
class StoerungsEinsatz final : public io::FaultHook {
public:
    explicit StoerungsEinsatz(const Stoerung& s);
    ~StoerungsEinsatz() override;
    int before(io::Op op, const QString& path, qint64& bytes) override;
    int ausgeloest() const { return m_ausgeloest; }

private:
    Stoerung m_s;
    qint64 m_geschrieben = 0;
    int m_ausgeloest = 0;
};

// The usual faults of every write: ENOSPC at the first byte and half-way, EIO on sync and close,
// a failed rename. `halb` is the byte count half-way through the write under test.
std::vector<Stoerung> jedeStoerung(const QString& datei, qint64 halb);

// A tmpfs of `kib` KiB mounted for the lifetime of the object, when the tests run as root;
// otherwise grund() says why there is none.
class KleineFestplatte {
public:
    explicit KleineFestplatte(int kib);
    ~KleineFestplatte();
    bool da() const { return m_gemountet; }
    const QString& grund() const { return m_grund; }
    QString pfad() const;
    // Fills the free space with a file of its own, so that the next new block fails.
    void fuelle();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_gemountet = false;
    QString m_grund;
};

} // namespace zr::test
