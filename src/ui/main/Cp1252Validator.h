// Text fields that accept only what a Windows-1252 record field can store.
#pragma once
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

namespace zr {

// Refuses, at typing time, characters Windows-1252 cannot store, control characters,
// optionally ';' (fields written into the ';'-separated entry file) and text beyond maxLaenge.
class Cp1252Validator : public QValidator {
public:
    explicit Cp1252Validator(int maxLaenge = -1, bool ohneSemikolon = false, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    // Removes the refused characters and cuts to the maximum length (used for pasted text).
    void fixup(QString& input) const override;

    int maxLaenge() const { return m_max; }
    bool ohneSemikolon() const { return m_ohneSemikolon; }

    // True when c may be stored.
    static bool erlaubt(QChar c, bool ohneSemikolon);
    // `text` without the refused characters, cut to maxLaenge (< 0: no limit).
    static QString bereinigt(const QString& text, int maxLaenge, bool ohneSemikolon);

    // Puts a validator on the line edit and sets its maximum length.
    static Cp1252Validator* anwenden(QLineEdit* edit, int maxLaenge, bool ohneSemikolon = false);
    // The same for a multi-line memo: line feeds stay, refused characters are removed as typed
    // or pasted, and the whole text is cut to maxLaenge (< 0: no limit).
    static void anwenden(QPlainTextEdit* memo, int maxLaenge = -1, bool ohneSemikolon = false);

private:
    int m_max;
    bool m_ohneSemikolon;
};

} // namespace zr
