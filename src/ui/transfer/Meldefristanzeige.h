// The transfer dialog's panel for the meet definition's limits: the entry deadline and the
// entries slower than their qualifying times.
#pragma once
#include "core/details/Wettkampfdetails.h"

#include <QGroupBox>
#include <optional>

class QPlainTextEdit;

namespace zr {

class Meldefristanzeige : public QGroupBox {
    Q_OBJECT
public:
    explicit Meldefristanzeige(QWidget* dialog);

    // Reads the details and the entries again; hidden (and the dialog as it was) when there is
    // neither a deadline nor a missed qualifying time, otherwise placed below the dialog's last
    // row with the dialog grown by the panel.
    void aktualisiere();
    const std::optional<Wettkampfdetails>& details() const { return m_details; }
    QPlainTextEdit* memo() const { return m_memo; }

private:
    QPlainTextEdit* m_memo;
    std::optional<Wettkampfdetails> m_details;
};

} // namespace zr
