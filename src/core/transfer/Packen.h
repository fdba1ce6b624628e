// The zip archive the organiser receives.
#pragma once
#include <QString>
#include <QStringList>

namespace zr {

// Packs `dateien` (full paths) in this order into a new archive `archiv`: deflate at level 6,
// each entry under its bare file name, no encryption. An old archive of that name is replaced
// only when the new one is complete and synced to disk; on failure the old one stays as it was,
// nothing new is left behind and IoFehler says which file or what failed. The packed files stay
// where they are.
void Packe(const QString& archiv, const QStringList& dateien);

} // namespace zr
