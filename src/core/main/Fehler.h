// The one error type of the program: a failed file operation or a damaged file.
#pragma once
#include <QString>
#include <stdexcept>

namespace zr {

// Raised by every failing file operation; its text names the file, the operation
// and the record, and is shown to the user as it is, once, by the user interface.
class IoFehler : public std::runtime_error {
public:
    explicit IoFehler(const QString& text);
    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

} // namespace zr
