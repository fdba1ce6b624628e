// Qt's own dialogs (print, file, password prompt) and the keychain's messages in the chosen language.
#pragma once

namespace zr {

// Installs Qt's translations for 'D' or 'F' (English needs none), replacing the previous language's;
// any other value leaves everything as it is. False when a catalogue was not found.
bool setzeQtSprache(char sprache);

} // namespace zr
