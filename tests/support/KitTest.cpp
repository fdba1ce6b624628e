// The test kit's own faults would hide the faults of the tests that use it: a recorder that
// answers what nobody scripted, a builder that writes more or other files than it was given.
#include "support/Hinweisprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>

using namespace zr;
using namespace zr::test;

namespace {

TEST(Hinweisprotokoll, AMessageWithOneClosingButtonGetsItsResultAndTakesNoScriptedAnswer) {
    // The single answer is meant for the second message: Help does not close a message, so the
    // first one has OK as its only closing button and must leave the script untouched.
    Hinweisprotokoll h({ErgebnisNo});
    EXPECT_EQ(ZeigeHinweis(QStringLiteral("Fertig"), 2, 1, KnopfOK, KnopfHelp, 0, 'I'), ErgebnisOK);
    EXPECT_EQ(ZeigeHinweis(QStringLiteral("Weiter ?"), 2, 1, KnopfYes, KnopfNo, 0, 'C'), ErgebnisNo);
    ZeigeHilfe(QStringLiteral("Zeiteingabe"));
    ASSERT_EQ(h.gezeigt.size(), 2u);
    EXPECT_FALSE(h.gezeigt[0].frage());
    EXPECT_TRUE(h.gezeigt[1].frage());
    EXPECT_EQ(h.gezeigt[1].antwort, ErgebnisNo);
    EXPECT_EQ(h.gezeigt[1].knoepfe, (std::array<quint8, 3>{KnopfYes, KnopfNo, 0}));
    EXPECT_EQ(h.texte(), (QStringList{QStringLiteral("Fertig"), QStringLiteral("Weiter ?")}));
    EXPECT_EQ(h.hilfe, QStringList{QStringLiteral("Zeiteingabe")});
    EXPECT_EQ(h.offen(), 0);
}

TEST(Hinweisprotokoll, AQuestionNobodyScriptedFailsTheTestAndGetsNoAnswerACallerAccepts) {
    // The macro wants exactly one failure holding the given text. The inner EXPECT_EQ therefore
    // has to pass: if the unscripted question got another result than -1, a second failure would
    // break the outer check.
    EXPECT_NONFATAL_FAILURE(
        {
            Hinweisprotokoll h;
            EXPECT_EQ(ZeigeHinweis(QStringLiteral("Löschen ?"), 3, 1, KnopfYes, KnopfNo, KnopfCancel, 'C'), -1);
        },
        "unexpected question \"Löschen ?\"");
}

TEST(Hinweisprotokoll, AScriptedAnswerNoQuestionTookFailsTheTest) {
    // The recorder lives inside the block because the leftover answer is reported only when it is
    // destroyed. Two answers and one question leave 1.
    EXPECT_NONFATAL_FAILURE(
        {
            Hinweisprotokoll h({ErgebnisYes, ErgebnisYes});
            ZeigeHinweis(QStringLiteral("Speichern ?"), 2, 1, KnopfYes, KnopfNo, 0, 'C');
        },
        "1 scripted answer(s) left");
}

TEST(Hinweisprotokoll, AScriptedAnswerThatIsNoneOfTheButtonsFailsTheTest) {
    // The answer counts as taken although it fits neither Yes nor No, so no second failure about a
    // leftover answer may follow.
    EXPECT_NONFATAL_FAILURE(
        {
            Hinweisprotokoll h({ErgebnisOK});
            ZeigeHinweis(QStringLiteral("Speichern ?"), 2, 1, KnopfYes, KnopfNo, 0, 'C');
        },
        "scripted answer 1 is none of the buttons");
}

TEST(Hinweisprotokoll, GoneItLeavesTheMessagesToTheirDefaultButtons) {
    {
        Hinweisprotokoll h({ErgebnisNo});
        ZeigeHinweis(QStringLiteral("Speichern ?"), 2, 1, KnopfYes, KnopfNo, 0, 'C');
    }
    // The default is now button 2, counted from 1, so the expected result is No. With default 1,
    // as in the scripted call, the result would be Yes.
    EXPECT_EQ(ZeigeHinweis(QStringLiteral("Speichern ?"), 2, 2, KnopfYes, KnopfNo, 0, 'C'), ErgebnisNo);
}

TEST(Programmverzeichnis, WritesOnlyThePartsItWasGivenWithTheUsualRecordZero) {
    auto dir = tempDir();
    // The empty swimmer list still counts as given, so its file is written; parts never set, such
    // as fees or officials, must leave no file.
    Programmverzeichnis()
        .kopf({.titel1 = "Prüfung", .mitStunden = true})
        .wettkaempfe({TWkTitelRecord{}, TWkTitelRecord{}})
        .schwimmer({})
        .schreibe(dir->path());
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("EMeldung.Dat"), QStringLiteral("Veranst.Tit"), QStringLiteral("WkTitel.dat")}));
    const auto kopf = leseSaetze<TVeranstaltungRecord>(dir->filePath(QStringLiteral("Veranst.Tit")));
    ASSERT_EQ(kopf.size(), 1u);
    EXPECT_EQ(kopf[0].Titelzeile1(), cp("Prüfung"));
    // Two events given plus record 0 make three.
    EXPECT_EQ(leseSaetze<TWkTitelRecord>(dir->filePath(QStringLiteral("WkTitel.dat"))).size(), 3u);
    // Record 0 in the header's time format, as the main screen creates it.
    const auto einzel = leseSaetze<TEinzelmeldungRecord>(dir->filePath(QStringLiteral("EMeldung.Dat")));
    // An empty list leaves record 0 alone in the file.
    ASSERT_EQ(einzel.size(), 1u);
    EXPECT_EQ(einzel[0], einzelPlatzhalter(true));
    EXPECT_EQ(einzel[0].Meldezeit(0), QByteArray("@0000,00"));
}

} // namespace
