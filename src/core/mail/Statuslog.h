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
    // Text from outside (the server, the mail library) keeps only printable ASCII; the
    // program's own texts (`eigenerText`, Windows-1252 in the user's language) keep their letters.
    void SchreibeStatus(const QByteArray& text, bool eigenerText = false);
    void SchreibeStatusZeile(const QByteArray& text, bool eigenerText = false);
    void SchreibeMeldung(const QByteArray& text) { SchreibeStatusZeile(text, true); }
    // A negative code writes the error text (when there is one) and "SEE error <code>.".
    // `eigenerText`: the error text is one of the program's own, in the user's language.
    void SchreibeSeeFehler(int code, const QByteArray& fehlertext, bool eigenerText = false);

    const QList<QByteArray>& zeilen() const { return m_zeilen; }
    // Takes over the lines of a log written elsewhere (a sending in another thread).
    void setzeZeilen(const QList<QByteArray>& z) {
        m_zeilen = z;
        melde();
    }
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
