// Edit fields select their whole text when they take the focus, so typing replaces it.
#pragma once

namespace zr {

// Installs, once for the application, the rule of the designed forms: an edit field (a line
// edit, an editable list's edit part, a spin box) that takes the focus by the program, by Tab
// or by a shortcut selects its whole text; a click places the caret; a field whose window only
// came back to the front keeps its caret.
void installiereFeldauswahl();

} // namespace zr
