/*
 * Runs an action and turns an IoFehler into an error message and false; other exceptions pass
 * through.
 */
#include "ui/main/Fehlermeldung.h"

#include "core/main/Fehler.h"
#include "core/main/Hinweis.h"

namespace zr {

bool mitFehlermeldung(const std::function<void()>& aktion) {
    try {
        aktion();
        return true;
    } catch (const IoFehler& e) {
        ZeigeHinweis(e.text(), 1, 1, 1, 0, 0, 'E');
        return false;
    }
}

} // namespace zr
