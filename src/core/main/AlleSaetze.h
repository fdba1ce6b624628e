// The one loop over a data file's records: record 0 is every file's placeholder, the records
// from 1 on are read in one pass, in file order.
#pragma once
#include "core/main/RecordFile.h"

#include <type_traits>

namespace zr {

// Hands records 1 .. size() - 1 of the open file `offen` to fn(nummer, satz). When fn returns
// bool, false stops the pass. A failing read raises IoFehler naming the file and the record.
template <class R, class F>
void alleSaetze(RecordFile& offen, F&& fn) {
    const qint64 n = offen.size();
    if (n <= 1)
        return;
    offen.seek(1);
    R satz;
    for (qint64 i = 1; i < n; ++i) {
        offen.read(satz);
        if constexpr (std::is_same_v<std::invoke_result_t<F&, qint64, const R&>, bool>) {
            if (!fn(i, static_cast<const R&>(satz)))
                return;
        } else {
            fn(i, static_cast<const R&>(satz));
        }
    }
}

} // namespace zr
