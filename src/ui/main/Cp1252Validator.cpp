/*
 * Cleans text for Windows-1252 storage and enforces a length limit while the user types.
 * bereinigeEingabe does the cleaning and words the note; the validator applies it to line edits
 * before a change is taken, while the memo variant corrects the text after the change. Both
 * measure the cleaned text, refuse an overlong change as a whole, and use the same cleaning on the
 * text before the caret to find its new place.
 */
#include "ui/main/Cp1252Validator.h"

#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "ui/main/Eingabehinweis.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace zr {
namespace {
bool istSteuerzeichen(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// A control character shown by its picture, so that the note can name it.
QChar sichtbar(QChar c) { return istSteuerzeichen(c) ? QChar(c.unicode() == 0x7F ? 0x2421 : 0x2400 + c.unicode()) : c; }
} // namespace

// Works in two passes: forbidden and control characters are dropped first, then passeAnCp1252
// adapts the rest. Each pass adds its own line to the note, which stays empty if nothing was
// touched.
Feldeingabe bereinigeEingabe(const QString& text, const QString& verboten, bool zeilenumbrueche) {
    QString ohne;
    QString nichtErlaubt;
    ohne.reserve(text.size());
    for (QChar c : text) {
        // With zeilenumbrueche only the line feed is spared; a tab or carriage return is still
        // dropped.
        if ((istSteuerzeichen(c) && !(zeilenumbrueche && c == QLatin1Char('\n'))) || verboten.contains(c)) {
            // Names each character once, however often it occurs. A tab (9) appears as U+2409,
            // since the raw character would be invisible in the note.
            if (!nichtErlaubt.contains(sichtbar(c)))
                nichtErlaubt.append(sichtbar(c));
            continue;
        }
        ohne.append(c);
    }
    const Cp1252Anpassung a = passeAnCp1252(ohne);
    QStringList teile;
    if (!a.ersetzt.isEmpty())
        teile << tr3("Ersetzt, da die Dateien es nicht speichern können: %1",
                     "Replaced, as the files cannot store it: %1",
                     "Remplacé, les fichiers ne pouvant l'enregistrer : %1")
                     .arg(a.ersetzt.join(QStringLiteral(", ")));
    if (!a.verworfen.isEmpty())
        teile << tr3("Weggelassen, da die Dateien es nicht speichern können: %1",
                     "Left out, as the files cannot store it: %1",
                     "Omis, les fichiers ne pouvant l'enregistrer : %1")
                     .arg(a.verworfen);
    if (!nichtErlaubt.isEmpty())
        teile << tr3("In diesem Feld nicht erlaubt, weggelassen: %1", "Not allowed in this field, left out: %1",
                     "Interdit dans ce champ, omis : %1")
                     .arg(nichtErlaubt);
    return {a.text, teile.join(QLatin1Char('\n'))};
}

QString hinweisZuLang(int laenge) {
    return tr3("Nicht übernommen: das Feld fasst höchstens %1 Zeichen.",
               "Not taken: the field holds at most %1 characters.",
               "Non repris : le champ contient au plus %1 caractères.")
        .arg(laenge);
}

Cp1252Validator::Cp1252Validator(int maxLaenge, bool ohneSemikolon, QObject* parent, const QString& weitereVerboten)
    : QValidator(parent), m_max(maxLaenge),
      m_verboten((ohneSemikolon ? QStringLiteral(";") : QString()) + weitereVerboten) {}

// Being static, it knows only the semicolon rule, not the further forbidden characters given to a
// particular validator.
bool Cp1252Validator::erlaubt(QChar c, bool ohneSemikolon) {
    if (istSteuerzeichen(c))
        return false;
    if (ohneSemikolon && c == QLatin1Char(';'))
        return false;
    return istCp1252(c);
}

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
    const Feldeingabe e = bereinigeEingabe(input, m_verboten);
    // The parent is the field that shows the note; the cast gives null if the parent is no widget.
    auto* feld = qobject_cast<QWidget*>(parent());
    // The cleaned length counts: with a limit of 3, "ab;c" passes as "abc" when ';' is forbidden.
    // A negative m_max means no limit. Invalid makes the line edit keep its previous text.
    if (m_max >= 0 && e.text.size() > m_max) {
        zeigeEingabehinweis(feld, hinweisZuLang(m_max));
        return Invalid;
    }
    if (e.text != input) {
        // The caret stays behind what was typed: before it only left-out characters go.
        const Feldeingabe vorne = bereinigeEingabe(input.left(pos), m_verboten);
        // Example: in "a;b" with the caret at 2, the part before it, "a;", becomes "a", so the
        // caret moves to 1.
        pos = int(vorne.text.size());
        input = e.text;
        zeigeEingabehinweis(feld, e.hinweis);
    }
    return Acceptable;
}

Cp1252Validator* Cp1252Validator::anwenden(QLineEdit* edit, int maxLaenge, bool ohneSemikolon,
                                           const QString& weitereVerboten) {
    // The edit becomes the parent: it deletes the validator and is the field where validate shows
    // its notes.
    auto* v = new Cp1252Validator(maxLaenge, ohneSemikolon, edit, weitereVerboten);
    edit->setValidator(v);
    return v;
}

void Cp1252Validator::anwenden(QPlainTextEdit* memo, int maxLaenge, bool ohneSemikolon) {
    const QString verboten = ohneSemikolon ? QStringLiteral(";") : QString();
    // The last accepted text, shared with the handler below, which reads and replaces it on later
    // changes. It starts with what the memo holds now, without checking it.
    auto letzter = std::make_shared<QString>(memo->toPlainText());
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLaenge, verboten, letzter] {
        const QString alt = memo->toPlainText();
        const Feldeingabe e = bereinigeEingabe(alt, verboten, true);
        const int pos = memo->textCursor().position();
        // setPlainText below would emit textChanged and enter this handler again; the block lasts
        // until the handler returns.
        const QSignalBlocker block(memo);
        if (maxLaenge >= 0 && e.text.size() > maxLaenge) {
            // Taken back whole: what was there stays, the caret where the change began.
            const int zurueck = pos - int(alt.size() - letzter->size());
            // Pasting 3 characters after "ab" in "abcd" gives length 7 and caret 5; 5 - (7 - 4) =
            // 2 is the old place. setPlainText moves the caret to the start, so it must be set
            // again, and clamp keeps it within the restored text.
            memo->setPlainText(*letzter);
            QTextCursor cur = memo->textCursor();
            cur.setPosition(std::clamp(zurueck, 0, int(letzter->size())));
            memo->setTextCursor(cur);
            zeigeEingabehinweis(memo, hinweisZuLang(maxLaenge));
            return;
        }
        // Text that needs no cleaning is not written back, because setPlainText would also discard
        // the undo history.
        if (e.text != alt) {
            const int neuPos = int(bereinigeEingabe(alt.left(pos), verboten, true).text.size());
            memo->setPlainText(e.text);
            QTextCursor cur = memo->textCursor();
            // The part before the caret was cleaned on its own; the minimum keeps the position
            // inside the whole cleaned text.
            cur.setPosition(std::min<int>(neuPos, int(e.text.size())));
            memo->setTextCursor(cur);
            zeigeEingabehinweis(memo, e.hinweis);
        }
        *letzter = e.text;
    });
}

} // namespace zr
