// The record layouts: every text field lies inside its record and no two overlap, so a
// mistyped offset in a field list shows here rather than as a neighbour's damaged text.
#include "core/records/KariRecord.h"
#include "core/records/MeldegeldRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"
#include "core/records/WkTitelRecord.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace zr {
namespace {

// The occupied bytes of one record type. Text fields are described by offset and capacity, the
// length byte not counted; the remaining fields carry their full size in bytes.
struct Layout {
    std::string name;
    int groesse;
    std::vector<Textfeld> felder;
    std::vector<std::pair<int, int>> andere; // other fields: offset, bytes
};

std::vector<Textfeld> alle(std::span<const Textfeld> felder) {
    return {felder.begin(), felder.end()};
}

template <class R>
Layout mitSlots(std::string name) {
    // Both entry records begin with a two-byte number. Each slot then adds a text field for the
    // time and a two-byte event index, whose places come from the record's own offset functions.
    Layout l{std::move(name), R::Groesse, alle(R::Textfelder), {{0, 2}}};
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        l.felder.push_back(R::MeldezeitFeld(i));
        l.andere.push_back({R::WkIndexOffset(i), 2});
    }
    return l;
}

std::vector<Layout> layouts() {
    std::vector<Layout> out;
    out.push_back({"Veranst.Tit", TVeranstaltungRecord::Groesse, alle(TVeranstaltungRecord::Textfelder),
                   {{559, 1}, {561, 1}}});
    out.push_back({"m_Verein.dat", TVereinRecord::Groesse, alle(TVereinRecord::Textfelder), {}});
    Layout wk{"WkTitel.dat", TWkTitelRecord::Groesse, alle(TWkTitelRecord::Textfelder),
              {{7, 1}, {131, 1}, {143, 1}}};
    // The age groups are added by index. If Textfelder listed them too, each would be reported as
    // overlapping itself.
    for (int i = 0; i < TWkTitelRecord::AnzahlAltersklassen; ++i)
        wk.felder.push_back(TWkTitelRecord::Feld::Altersklasse(i));
    out.push_back(wk);
    Layout e = mitSlots<TEinzelmeldungRecord>("EMeldung.Dat");
    e.andere.push_back({85, 1});
    out.push_back(e);
    Layout s = mitSlots<TStaffelmeldungRecord>("SMeldung.Dat");
    s.andere.push_back({2, 1});
    s.andere.push_back({24, 1});
    out.push_back(s);
    out.push_back({"Kari.Dat", TKampfrichterRecord::Groesse, alle(TKampfrichterRecord::Textfelder),
                   {{31, 1}, {32, 256}}});
    return out;
}

TEST(Satzlayout, EveryFieldLiesInsideItsRecordAndNoTwoOverlap) {
    for (const Layout& l : layouts()) {
        std::vector<std::pair<int, int>> bereiche = l.andere; // [off, off + bytes)
        for (const Textfeld& f : l.felder) {
            // A text field takes one length byte and then its characters: a field at offset 0 with
            // capacity 70 covers bytes 0 to 70, which is 71 bytes.
            EXPECT_LE(f.off + 1 + f.cap, l.groesse) << l.name << " " << f.name;
            // The length is stored in a single byte, so no capacity can exceed 255.
            EXPECT_LE(f.cap, 255) << l.name << " " << f.name;
            bereiche.push_back({f.off, f.cap + 1});
        }
        for (size_t i = 0; i < bereiche.size(); ++i) {
            EXPECT_LE(bereiche[i].first + bereiche[i].second, l.groesse) << l.name << " at " << bereiche[i].first;
            for (size_t j = i + 1; j < bereiche.size(); ++j) {
                const auto [a, na] = bereiche[i];
                const auto [b, nb] = bereiche[j];
                // The ranges are half open, so neighbours may touch: in Kari.Dat the byte at 31
                // ends at 32, exactly where the 256 flags begin. The pair loop starts at i + 1, so
                // no range is compared with itself.
                EXPECT_TRUE(a + na <= b || b + nb <= a) << l.name << ": bytes " << a << "+" << na << " and " << b << "+" << nb;
            }
        }
    }
}

TEST(Satzlayout, FeeRecordIsTheSixByteRealOfItsAmount) {
    for (const double betrag : {0.0, 2.5, 12.35, 1234567.89}) {
        const TMeldegeldRecord r(betrag);
        const Real48 erwartet = nachReal48(betrag);
        EXPECT_EQ(QByteArray(r.data(), 6), QByteArray(reinterpret_cast<const char*>(erwartet.data()), 6)) << betrag;
        // The amount is compared with the converted value rather than with `betrag`, because a
        // number such as 12.35 loses digits when a double is stored in six bytes.
        EXPECT_EQ(r.Betrag(), ausReal48(erwartet)) << betrag;
    }
}

} // namespace
} // namespace zr
