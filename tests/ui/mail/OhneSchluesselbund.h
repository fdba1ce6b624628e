// The mail dialogs' tests run without a system keychain.
#pragma once
#include <QtGlobal>

namespace zr::test {

// Points the keychain's session bus at an address nobody listens on, so that every
// keychain job fails at once instead of waiting for a service that never answers.
inline void ohneSchluesselbund() {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zoriroda-test-bus");
}

} // namespace zr::test
