// The Yes/No question: flags, answer and the pointer while it is shown.
#include "common/AskYesNo.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace nv;

TEST(AskYesNo, AsksWithYesNoAndTheGivenIconAndTellsYesFromNo) {
    ScriptedUi ui;
    ScopedUi scope(ui);
    ui.Answers = {mb::AnswerYes, mb::AnswerNo};
    const QString text = QStringLiteral("Список будет очищен. Продолжить?");
    EXPECT_TRUE(AskYesNo(text, QStringLiteral("Norvik: Финансовый анализ"), mb::Exclamation));
    EXPECT_FALSE(AskYesNo(text, QStringLiteral("Norvik: Финансовый анализ"), mb::Exclamation));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, text);
    EXPECT_EQ(ui.Messages[0].Title, QStringLiteral("Norvik: Финансовый анализ"));
    EXPECT_EQ(ui.Messages[0].Buttons(), mb::YesNo);
    EXPECT_EQ(ui.Messages[0].Icon(), mb::Exclamation);
    // The arrow is on while the question is shown and the earlier pointer is back afterwards.
    EXPECT_EQ(ui.PushedDepthDuringLastMessage, 1);
    EXPECT_EQ(ui.PushedCursorDepth, 0);
}
