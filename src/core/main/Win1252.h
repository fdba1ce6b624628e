// Conversion between QString and the Windows-1252 bytes every stored text uses.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zr {

QString ausCp1252(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become '?'; callers refuse them at typing time.
QByteArray nachCp1252(const QString& text);
bool istCp1252(QChar c);
bool istCp1252(const QString& text);

// The plain Windows-1252 form of a character it cannot store, where one exists: the letter
// without the mark it cannot hold (Ł→L, ș→s, ā→a), the double acute as diaeresis (ő→ö, ű→ü),
// dashes, quotes and spaces as their nearest stored form. A null QChar when there is none.
QChar einfacheCp1252Form(QChar c);

// What making a text storable did: the text itself, and which characters were replaced
// (each "Ł→L" once, in order of appearance) or dropped for want of a plain form.
struct Cp1252Anpassung {
    QString text;
    QStringList ersetzt;
    QString verworfen; // each dropped character once
    bool geaendert() const { return !ersetzt.isEmpty() || !verworfen.isEmpty(); }
};
// Replaces every character Windows-1252 cannot store by its plain form and drops those that
// have none; everything else, control characters included, is the caller's to judge.
Cp1252Anpassung passeAnCp1252(const QString& text);

// Short-hand for literals in the sources (UTF-8) that go into stored fields.
inline QByteArray cp(const char* utf8) { return nachCp1252(QString::fromUtf8(utf8)); }

} // namespace zr
