// Telling the user, at the field, what was done to what they typed or pasted.
#pragma once
#include <QString>

class QWidget;

namespace zr {

// Shows the note at once beside the field and adds it to the field's tooltip, which keeps
// the latest few.
void zeigeEingabehinweis(QWidget* feld, const QString& text);

} // namespace zr
