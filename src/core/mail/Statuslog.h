// The status log of the e-mail dialog, written like a console: the last line is the current one.
#pragma once
#include <QByteArray>
#include <QList>
#include <functional>

namespace zr {

class Statuslog {
public:
    // Starts empty, like the memo it fills; a LF adds a new empty current line.

    void SchreibeStatusZeichen(char c);
    void SchreibeStatus(const QByteArray& text);
    void SchreibeStatusZeile(const QByteArray& text);
    // A negative code writes the error text (when there is one) and "SEE error <code>.".
    void SchreibeSeeFehler(int code, const QByteArray& fehlertext);

    const QList<QByteArray>& zeilen() const { return m_zeilen; }
    QByteArray text() const; // lines joined by LF
    // Called after each change so a view can repaint.
    std::function<void()> geaendert;

private:
    void melde() const {
        if (geaendert)
            geaendert();
    }
    QList<QByteArray> m_zeilen;
};

} // namespace zr
