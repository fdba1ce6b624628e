// The one loop over a data file: record 0 is skipped, the rest come in order with their numbers.
#include "core/main/AlleSaetze.h"
#include "core/records/Satz.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zr;

namespace {
// Four bytes long, the record length gelesen() opens the file with.
struct Rec4 : FesterSatz<4> {};

// Record i is four times the letter 'a' + i, so its first byte tells which record was read:
// datei(3, 3) gives "aaaabbbbcccczzz".
QByteArray datei(int saetze, int rest = 0) {
    QByteArray b;
    for (int i = 0; i < saetze; ++i)
        b += QByteArray(4, char('a' + i));
    return b + QByteArray(rest, 'z');
}

// A negative stoppNach picks the callback without a result, which sees the whole file; otherwise
// the callback returns bool.
std::vector<std::pair<qint64, char>> gelesen(const QByteArray& inhalt, int stoppNach = -1) {
    auto dir = test::tempDir();
    const QString pfad = dir->path() + QStringLiteral("/x.dat");
    test::writeAll(pfad, inhalt);
    RecordFile f;
    f.bind(pfad);
    Geoeffnet g(f, 4);
    std::vector<std::pair<qint64, char>> out;
    if (stoppNach < 0)
        alleSaetze<Rec4>(f, [&](qint64 i, const Rec4& r) { out.push_back({i, r.b[0]}); });
    else
        alleSaetze<Rec4>(f, [&](qint64 i, const Rec4& r) {
            // Stored before the comparison, so the record that ends the pass is still in the
            // result: with stoppNach 2 the second call returns false.
            out.push_back({i, r.b[0]});
            return qint64(out.size()) < stoppNach;
        });
    return out;
}
} // namespace

TEST(AlleSaetze, RecordsFromOneOnInFileOrder) {
    using V = std::vector<std::pair<qint64, char>>;
    EXPECT_EQ(gelesen(datei(0)), V{});
    EXPECT_EQ(gelesen(datei(1)), V{});
    EXPECT_EQ(gelesen(datei(4)), (V{{1, 'b'}, {2, 'c'}, {3, 'd'}}));
    // A tail that is no whole record is no record.
    EXPECT_EQ(gelesen(datei(3, 3)), (V{{1, 'b'}, {2, 'c'}}));
}

TEST(AlleSaetze, FalseFromTheCallerStopsThePass) {
    using V = std::vector<std::pair<qint64, char>>;
    EXPECT_EQ(gelesen(datei(5), 2), (V{{1, 'b'}, {2, 'c'}}));
    // A limit beyond the last record changes nothing; the file's end stops the pass.
    EXPECT_EQ(gelesen(datei(5), 9), (V{{1, 'b'}, {2, 'c'}, {3, 'd'}, {4, 'e'}}));
}
