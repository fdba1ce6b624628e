// Reports a failed file operation once, at the user interface, through the message dialog.
#pragma once
#include <functional>

namespace zr {

// Runs `aktion`; an IoFehler it raises is shown as an error with one OK button.
// Returns false when it failed, so the caller skips the rest of the user action.
bool mitFehlermeldung(const std::function<void()>& aktion);

} // namespace zr
