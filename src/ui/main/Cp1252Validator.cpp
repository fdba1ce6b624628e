#include "ui/main/Cp1252Validator.h"

#include "core/main/Win1252.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace zr {

Cp1252Validator::Cp1252Validator(int maxLaenge, bool ohneSemikolon, QObject* parent)
    : QValidator(parent), m_max(maxLaenge), m_ohneSemikolon(ohneSemikolon) {}

bool Cp1252Validator::erlaubt(QChar c, bool ohneSemikolon) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return false;
    if (ohneSemikolon && c == QLatin1Char(';'))
        return false;
    return istCp1252(c);
}

QString Cp1252Validator::bereinigt(const QString& text, int maxLaenge, bool ohneSemikolon) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (erlaubt(c, ohneSemikolon))
            out.append(c);
    if (maxLaenge >= 0 && out.size() > maxLaenge)
        out.truncate(maxLaenge);
    return out;
}

QValidator::State Cp1252Validator::validate(QString& input, int& /*pos*/) const {
    if (m_max >= 0 && input.size() > m_max)
        return Invalid;
    for (QChar c : input)
        if (!erlaubt(c, m_ohneSemikolon))
            return Invalid;
    return Acceptable;
}

void Cp1252Validator::fixup(QString& input) const { input = bereinigt(input, m_max, m_ohneSemikolon); }

Cp1252Validator* Cp1252Validator::anwenden(QLineEdit* edit, int maxLaenge, bool ohneSemikolon) {
    auto* v = new Cp1252Validator(maxLaenge, ohneSemikolon, edit);
    edit->setValidator(v);
    if (maxLaenge >= 0)
        edit->setMaxLength(maxLaenge);
    return v;
}

void Cp1252Validator::anwenden(QPlainTextEdit* memo, int maxLaenge, bool ohneSemikolon) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLaenge, ohneSemikolon] {
        const QString alt = memo->toPlainText();
        QString neu;
        neu.reserve(alt.size());
        for (QChar c : alt)
            if (c == QLatin1Char('\n') || erlaubt(c, ohneSemikolon))
                neu.append(c);
        if (maxLaenge >= 0 && neu.size() > maxLaenge)
            neu.truncate(maxLaenge);
        if (neu == alt)
            return;
        // Keep the cursor where the user was typing, minus what was removed before it.
        const int pos = memo->textCursor().position();
        int entfernt = 0;
        for (int i = 0; i < pos && i < alt.size(); ++i)
            if (!(alt[i] == QLatin1Char('\n') || erlaubt(alt[i], ohneSemikolon)))
                ++entfernt;
        const QSignalBlocker block(memo);
        memo->setPlainText(neu);
        QTextCursor cur = memo->textCursor();
        cur.setPosition(std::min<int>(pos - entfernt, int(neu.size())));
        memo->setTextCursor(cur);
    });
}

} // namespace zr
