/*
 * Picks one of four UTF-8 literals by the global language letter, which is read anew at each call.
 */
#include "core/main/Texte.h"
#include "core/main/Global.h"

namespace zr {

QString tr3(const char* de, const char* en, const char* fr, const char* designed) {
    switch (G().Sprache) {
    case 'D': return QString::fromUtf8(de);
    case 'E': return QString::fromUtf8(en);
    case 'F': return QString::fromUtf8(fr);
    default: return QString::fromUtf8(designed);
    }
}

} // namespace zr
