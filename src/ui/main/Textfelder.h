// Filling the read-only memo fields of the main screen, the title screen and the message dialog.
#pragma once
#include <QStringList>

class QTextEdit;

namespace zr {

// Replaces the memo's text by the lines, one paragraph each, centred horizontally.
void setzeZentrierteZeilen(QTextEdit* memo, const QStringList& zeilen);

} // namespace zr
