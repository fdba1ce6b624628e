/*
 * Runs Versand in a worker thread that touches only its own copies. Log lines and the result come
 * back as queued calls to the object's thread, where beende cleans up and emits fertig.
 */
#include "core/mail/Hintergrundversand.h"

namespace zr {

Hintergrundversand::Hintergrundversand(Statuslog& log, QObject* parent) : QObject(parent), m_log(log) {}

Hintergrundversand::~Hintergrundversand() {
    if (m_thread) {
        // Cancelling first keeps the wait short; a QThread must not be destroyed while it runs.
        m_abbruch->ausloesen();
        m_thread->wait();
    }
}

void Hintergrundversand::starte(const Auftrag& auftrag) {
    // A second start during a running sending is ignored.
    if (m_thread)
        return;
    m_abbruch = std::make_shared<Abbruch>();
    const QList<QByteArray> bisher = m_log.zeilen();
    QPointer<Hintergrundversand> ich(this);
    // The shared pointer keeps the flag alive for as long as the worker uses it.
    const std::shared_ptr<Abbruch> abbruch = m_abbruch;
    m_thread.reset(QThread::create([ich, auftrag, bisher, abbruch] {
        Statuslog log;
        log.setzeZeilen(bisher);
        // Each change reaches the caller's log in order, through its event loop.
        log.geaendert = [&log, ich] {
            QMetaObject::invokeMethod(
                ich.data(), [ich, z = log.zeilen()] {
                    if (ich)
                        ich->m_log.setzeZeilen(z);
                },
                Qt::QueuedConnection);
        };
        Versand v(log, auftrag.einstellungen, auftrag.kennwort, auftrag.mailerLog);
        v.setzeZeitlimits(auftrag.zeitlimits);
        v.setzeAbbruch(abbruch.get());
        v.SendeBeide(auftrag.verein, auftrag.meldeadresse, auftrag.archiv);
        // Posted after the log changes, so it also arrives after them.
        QMetaObject::invokeMethod(
            ich.data(), [ich, f = v.Fehleranzahl, g = v.Gesendet, e = v.ergebnis()] {
                if (ich)
                    ich->beende(f, g, e);
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
}

void Hintergrundversand::brichAb() {
    if (m_abbruch)
        m_abbruch->ausloesen();
}

void Hintergrundversand::beende(int fehler, int gesendet, const VersandErgebnis& e) {
    if (m_thread)
        m_thread->wait(); // it has nothing left to do but return
    // Reset before the signal, so a slot on fertig may call starte again.
    m_thread.reset();
    m_fehler = fehler;
    m_gesendet = gesendet;
    m_ergebnis = e;
    Q_EMIT fertig();
}

} // namespace zr
