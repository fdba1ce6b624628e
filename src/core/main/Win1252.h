// Conversion between QString and the Windows-1252 bytes every stored text uses.
#pragma once
#include <QByteArray>
#include <QString>

namespace zr {

QString ausCp1252(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become '?'; callers refuse them at typing time.
QByteArray nachCp1252(const QString& text);
bool istCp1252(QChar c);
bool istCp1252(const QString& text);

// Short-hand for literals in the sources (UTF-8) that go into stored fields.
inline QByteArray cp(const char* utf8) { return nachCp1252(QString::fromUtf8(utf8)); }

} // namespace zr
