// Text fields that accept only what a Windows-1252 record field can store.
#pragma once
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

namespace zr {

// What typed or pasted text becomes in a stored field: characters Windows-1252 cannot store
// replaced by their plain form (Ł→L) or left out when they have none, control characters and
// the field's own forbidden characters (';' in fields of the ';'-separated entry file) left out.
// `hinweis` says what was done, in the user's language; empty when nothing was.
struct Feldeingabe {
    QString text;
    QString hinweis;
};
Feldeingabe bereinigeEingabe(const QString& text, const QString& verboten, bool zeilenumbrueche = false);

// The note for text refused because the field holds at most `laenge` characters.
QString hinweisZuLang(int laenge);

// Applies bereinigeEingabe as the user types or pastes, and refuses (whole) what would make the
// text longer than maxLaenge, so that nothing already there is cut. Every change and refusal is
// told in the field's tooltip.
class Cp1252Validator : public QValidator {
public:
    explicit Cp1252Validator(int maxLaenge = -1, bool ohneSemikolon = false, QObject* parent = nullptr,
                             const QString& weitereVerboten = QString());

    State validate(QString& input, int& pos) const override;

    int maxLaenge() const { return m_max; }
    bool ohneSemikolon() const { return m_verboten.contains(QLatin1Char(';')); }

    // True when c may be stored as it is.
    static bool erlaubt(QChar c, bool ohneSemikolon);

    // Puts a validator on the line edit; the length is the validator's to keep.
    static Cp1252Validator* anwenden(QLineEdit* edit, int maxLaenge, bool ohneSemikolon = false,
                                     const QString& weitereVerboten = QString());
    // The same for a multi-line memo: line feeds stay; a change that would make the whole text
    // longer than maxLaenge (< 0: no limit) is taken back.
    static void anwenden(QPlainTextEdit* memo, int maxLaenge = -1, bool ohneSemikolon = false);

private:
    int m_max;
    QString m_verboten;
};

} // namespace zr
