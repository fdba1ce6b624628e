// Builds a program directory from a readable case description (case.json) for the transfer tests.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "support/TestSupport.h"

namespace zr::test {

// Writes Veranst.Tit, WkTitel.dat, MeldGeld.dat, m_Verein.dat, Kari.Dat, EMeldung.Dat,
// SMeldung.Dat and Bemerk.Dat into `dir`. Unused bytes hold pseudo-random junk, as in files
// of a real writer. Texts are UTF-8 in the JSON and Windows-1252 on disk.
void baueProgrammverzeichnis(const QString& dir, const QJsonObject& fall);
QJsonObject leseFall(const QString& caseJson);

// The case folders below `casesDir` that hold a case.json.
QStringList faelle(const QString& casesDir);

} // namespace zr::test
