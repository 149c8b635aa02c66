// The answers to the overwrite questions of a batch, each case a run of used slots with scripted
// answers: what is done with each slot, and which questions were asked.

#include "LinkFixture.h"
#include "link/COverwriteAnswers.h"
#include "link/LinkErrorText.h"

#include <gtest/gtest.h>

using namespace nubo;
using namespace nubo::test;

namespace {

using Action = COverwriteAnswers::Action;

// Feeds scripted answers to COverwriteAnswers and records what it decides for one used slot after
// another. Letter turns each decision into a character, so a whole run compares as one string such
// as "SX", while ScriptedQuestions keeps the questions asked and CountingProgress counts how often
// the progress display was hidden and shown. The decision depends on the kind of data, the number
// of entries in the batch and earlier answers, so the calls on one object have to follow slot
// order.
const std::string kQuestion2 = "2番のデータは、すでに登録されています。\n上書きしてよろしいですか？";

char Letter(Action action)
{
    switch (action) {
    case Action::Write:
        return 'W';
    case Action::Skip:
        return 'S';
    case Action::Stop:
        return 'X';
    }
    // Reached only by a value outside the three actions; the '?' then shows up in the compared
    // string and fails the case.
    return '?';
}

TEST(OverwriteAnswers, AnswersForEachUsedSlot)
{
    // The same answer can mean different things: OVERWRITE_SKIP skips a slot in a batch of three
    // but stops a batch of one. For names even OVERWRITE_YES and OVERWRITE_ALL lead to a skip.
    const struct {
        const char *what;
        int kind;
        size_t count;
        bool overwriteAll;
        std::vector<int> answers;
        std::string actions; // per used slot 2, 3, ...: W write, S skip, X stop
        size_t questions;
    } cases[] = {
        {"はい writes and asks again", DATAKIND_ADDRESS, 3, false, {OVERWRITE_YES, OVERWRITE_YES}, "WW", 2},
        {"いいえ skips, ｷｬﾝｾﾙ stops",
         DATAKIND_ADDRESS,
         3,
         false,
         {OVERWRITE_SKIP, OVERWRITE_CANCEL},
         "SX",
         2},
        {"すべて上書き asks nothing more", DATAKIND_ADDRESS, 3, false, {OVERWRITE_ALL}, "WWW", 1},
        {"an answer the dialog does not give stops", DATAKIND_ADDRESS, 3, false, {7}, "X", 1},
        {"one entry: Yes writes", DATAKIND_ADDRESS, 1, false, {OVERWRITE_YES}, "W", 1},
        {"one entry: No stops", DATAKIND_ADDRESS, 1, false, {OVERWRITE_SKIP}, "X", 1},
        {"one name entry: only the message, then stop", DATAKIND_NAME, 1, false, {OVERWRITE_YES}, "X", 1},
        {"name slots are skipped whatever the answer",
         DATAKIND_NAME,
         3,
         false,
         {OVERWRITE_YES, OVERWRITE_ALL, OVERWRITE_SKIP},
         "SSS",
         3},
        {"name slots: ｷｬﾝｾﾙ stops", DATAKIND_NAME, 3, false, {OVERWRITE_CANCEL}, "X", 1},
        {"overwrite all from the start asks nothing", DATAKIND_ADDRESS, 3, true, {}, "WWW", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedQuestions questions(c.answers);
        CountingProgress progress;
        COverwriteAnswers answers(&questions, c.kind, c.count, &progress);
        if (c.overwriteAll)
            answers.OverwriteAll();
        std::string actions;
        // The expected string sets the number of calls, so nothing is asked after a stop. Slots
        // are numbered from 2, so "SX" asks for slots 2 and 3.
        for (size_t k = 0; k < c.actions.size(); ++k)
            actions += Letter(answers.ForUsedSlot(int(k) + 2));
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(questions.asked.size(), c.questions);
        // Every question has to hide the progress display once, show it again once and repaint
        // once. Runs that ask nothing must leave all three counters at 0.
        EXPECT_EQ(progress.hides, int(c.questions));
        EXPECT_EQ(progress.shows, int(c.questions));
        EXPECT_EQ(questions.repaints, int(c.questions));
    }
}

TEST(OverwriteAnswers, QuestionsNameTheSlot)
{
    // All three objects share one script, so their questions land in one list in call order. The
    // prefix added by the script tells which kind of question was used.
    ScriptedQuestions questions({OVERWRITE_SKIP, OVERWRITE_SKIP, OVERWRITE_SKIP});
    COverwriteAnswers many(&questions, DATAKIND_ADDRESS, 2);
    COverwriteAnswers one(&questions, DATAKIND_ADDRESS, 1);
    COverwriteAnswers names(&questions, DATAKIND_NAME, 2);
    EXPECT_EQ(many.ForUsedSlot(2), Action::Skip);
    EXPECT_EQ(one.ForUsedSlot(2), Action::Stop);
    EXPECT_EQ(names.ForUsedSlot(2), Action::Skip);
    const std::vector<std::string> expected = {"many:" + kQuestion2, "single:" + kQuestion2,
                                               "names:" + NameSlotUsedText()};
    EXPECT_EQ(questions.asked, expected);
}

// Without anyone to ask, a used slot is left alone and the progress display is not touched.
// Permission given beforehand through OverwriteAll needs no question, so it works without a
// question object.
TEST(OverwriteAnswers, WithNobodyToAskAUsedSlotStops)
{
    CountingProgress progress;
    COverwriteAnswers answers(nullptr, DATAKIND_ADDRESS, 3, &progress);
    EXPECT_EQ(answers.ForUsedSlot(2), Action::Stop);
    EXPECT_EQ(progress.hides, 0);
    COverwriteAnswers all(nullptr, DATAKIND_ADDRESS, 3);
    all.OverwriteAll();
    EXPECT_EQ(all.ForUsedSlot(2), Action::Write);
}

} // namespace
