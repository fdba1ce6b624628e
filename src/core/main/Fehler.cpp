/*
 * Keeps the message twice: as UTF-8 bytes for what(), as QString for text().
 */
#include "core/main/Fehler.h"

namespace zr {

IoFehler::IoFehler(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

} // namespace zr
