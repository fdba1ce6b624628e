#include "core/main/Win1252.h"

#include <gtest/gtest.h>

using namespace zr;

TEST(Win1252, RoundTripOfGermanAndFrenchLettersAndEuro) {
    const QString s = QString::fromUtf8("Müller Straße Élodie €„“ œ");
    const QByteArray b = nachCp1252(s);
    EXPECT_EQ(b.size(), s.size());
    EXPECT_EQ(static_cast<unsigned char>(b.at(1)), 0xFC);
    EXPECT_EQ(static_cast<unsigned char>(b.at(21)), 0x80);
    EXPECT_EQ(ausCp1252(b), s);
}

TEST(Win1252, RefusesWhatItCannotStore) {
    EXPECT_TRUE(istCp1252(QString::fromUtf8("Zoë Ångström")));
    EXPECT_FALSE(istCp1252(QString::fromUtf8("Łukasz")));
    EXPECT_FALSE(istCp1252(QString::fromUtf8("日本")));
    EXPECT_EQ(nachCp1252(QString::fromUtf8("Ł")), QByteArray("?"));
}
