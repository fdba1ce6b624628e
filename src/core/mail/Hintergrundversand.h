// Sending now in a thread of its own, so the window that started it keeps answering: the
// status log follows every step and the result arrives through the starting thread's event loop.
#pragma once
#include "core/mail/Versand.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <memory>

namespace zr {

class Hintergrundversand : public QObject {
    Q_OBJECT
public:
    struct Auftrag {
        MailEinstellungen einstellungen;
        QString kennwort;
        QString mailerLog;
        TVereinRecord verein;
        QByteArray meldeadresse;
        QString archiv;
        SmtpZeitlimits zeitlimits;
    };

    // `log` belongs to the caller's thread; the sending writes into a copy and hands each
    // change over, so `log` always shows what the sending has written so far.
    explicit Hintergrundversand(Statuslog& log, QObject* parent = nullptr);
    ~Hintergrundversand() override; // a running sending is cancelled and waited for

    void starte(const Auftrag& auftrag);
    // Ends the connection in progress at once; the copy is then not sent. From any thread.
    void brichAb();
    bool laeuft() const { return m_thread != nullptr; }

    // Valid once `fertig` has been emitted.
    int Fehleranzahl() const { return m_fehler; }
    int Gesendet() const { return m_gesendet; }
    const VersandErgebnis& ergebnis() const { return m_ergebnis; }

Q_SIGNALS:
    void fertig();

private:
    void beende(int fehler, int gesendet, const VersandErgebnis& e);

    Statuslog& m_log;
    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<Abbruch> m_abbruch;
    int m_fehler = 0;
    int m_gesendet = 0;
    VersandErgebnis m_ergebnis;
};

} // namespace zr
