// The plan of a paste or move within one pane, over patterns of answers to the overwrite questions.
// A pane is a string, one letter per slot ('.' empty); the plan is applied to it as the panes apply
// it, and the result, the questions asked and the records lost are compared.

#include "LinkFixture.h"
#include "link/MovePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace nubo;
using namespace nubo::test;

namespace {

constexpr int Y = OVERWRITE_YES;
constexpr int A = OVERWRITE_ALL;
constexpr int N = OVERWRITE_SKIP;
constexpr int C = OVERWRITE_CANCEL;

MoveRequest Request(const std::string &pane, const std::vector<int> &rows, int caret, bool move)
{
    MoveRequest request;
    request.samePane = true;
    request.occupied = [pane](int slot) { return pane[static_cast<size_t>(slot)] != '.'; };
    // As the panes ask: a record past the last slot has no target.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        const bool empty = pane[static_cast<size_t>(row)] == '.';
        const int target =
            caret + static_cast<int>(i) < static_cast<int>(pane.size()) ? caret + static_cast<int>(i) : -1;
        request.records.push_back({target, move && !empty ? row : -1, empty});
    }
    return request;
}

// The pane after the first `count` writes of the plan, and after its empties when all were made.
std::string Apply(const std::string &pane, const std::vector<int> &rows, const MoveRequest &request,
                  const MovePlan &plan, size_t count)
{
    std::string after = pane;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = plan.writes[k];
        after[static_cast<size_t>(request.records[i].target)] = pane[static_cast<size_t>(rows[i])];
    }
    if (count == plan.writes.size()) {
        for (int slot : plan.emptied)
            after[static_cast<size_t>(slot)] = '.';
        for (int slot : plan.cleared) // a printer deletes them, a file pane emptied them by the write
            after[static_cast<size_t>(slot)] = '.';
    }
    return after;
}

// The slot numbers (1-based) that the questions named; 0 for the used name slot message, which names
// none.
std::vector<int> AskedSlots(const ScriptedQuestions &questions)
{
    std::vector<int> slots;
    for (const std::string &message : questions.asked) {
        const std::string text = message.substr(message.find(':') + 1);
        slots.push_back(!text.empty() && text[0] >= '0' && text[0] <= '9' ? std::stoi(text) : 0);
    }
    return slots;
}

// The letters of the moved and the overwritten slots that are missing from after, and the ones found
// twice or more.
void Count(const std::string &pane, const std::string &after, std::string &lost, std::string &twice)
{
    for (char letter : pane) {
        if (letter == '.')
            continue;
        const auto n = std::count(after.begin(), after.end(), letter);
        if (n == 0)
            lost += letter;
        else if (n > 1)
            twice += letter;
    }
}

} // namespace

TEST(MovePlan, MovesAndPastesOverAnswerPatterns)
{
    const struct {
        const char *what;
        std::string pane;
        std::vector<int> rows; // the selected slots, 0-based
        int caret;
        bool move;
        int kind;
        std::vector<int> answers;
        std::string after;
        std::vector<int> asked; // slot numbers the questions named
        std::string lost;       // the records in slots the user agreed to overwrite
    } cases[] = {
        {"a block that runs past the last slot: what has no slot stays, and so does what aims at it",
         "....ABC.",
         {4, 5, 6},
         6,
         true,
         DATAKIND_FILE,
         {},
         "....A.CB",
         {},
         ""},
        {"a block past the last slot onto a used slot: asked, the rest stays",
         "....ABCX",
         {4, 5, 6},
         6,
         true,
         DATAKIND_FILE,
         {Y},
         "....A.CB",
         {8},
         "X"},
        {"three records one slot on: nothing asked",
         "ABC.....",
         {0, 1, 2},
         1,
         true,
         DATAKIND_FILE,
         {},
         ".ABC....",
         {},
         ""},
        {"two slots on: nothing asked",
         "ABC.....",
         {0, 1, 2},
         2,
         true,
         DATAKIND_FILE,
         {},
         "..ABC...",
         {},
         ""},
        {"one slot back: nothing asked",
         ".ABC....",
         {1, 2, 3},
         0,
         true,
         DATAKIND_FILE,
         {},
         "ABC.....",
         {},
         ""},
        {"a record not moved: はい overwrites it",
         "ABCX....",
         {0, 1, 2},
         1,
         true,
         DATAKIND_FILE,
         {Y},
         ".ABC....",
         {4},
         "X"},
        {"a record not moved: いいえ keeps every record where it was",
         "ABCX....",
         {0, 1, 2},
         1,
         true,
         DATAKIND_FILE,
         {N},
         "ABCX....",
         {4},
         ""},
        {"a record not moved: ｷｬﾝｾﾙ changes nothing",
         "ABCX....",
         {0, 1, 2},
         1,
         true,
         DATAKIND_FILE,
         {C},
         "ABCX....",
         {4},
         ""},
        {"いいえ: the record whose slot stays taken stays too, the other one moves",
         "ABC.X...",
         {0, 1, 2},
         2,
         true,
         DATAKIND_FILE,
         {N},
         "A.CBX...",
         {5},
         ""},
        {"the same with はい", "ABC.X...", {0, 1, 2}, 2, true, DATAKIND_FILE, {Y}, "..ABC...", {5}, "X"},
        {"an empty line moved onto a record that stays does not empty it",
         "A.BX....",
         {0, 1, 2},
         1,
         true,
         DATAKIND_FILE,
         {N},
         ".ABX....",
         {4},
         ""},
        {"an empty line moved onto a record that leaves",
         "A.BX....",
         {0, 1, 2},
         1,
         true,
         DATAKIND_FILE,
         {Y},
         ".A.B....",
         {4},
         "X"},
        {"two lines, one onto its own slot",
         "ABCD....",
         {1, 3},
         2,
         true,
         DATAKIND_FILE,
         {N},
         "ABCD....",
         {3},
         ""},
        {"two records not moved, すべて上書き at the first",
         "ABCXY...",
         {0, 1, 2},
         2,
         true,
         DATAKIND_FILE,
         {A},
         "..ABC...",
         {4},
         "XY"},
        {"a name is never overwritten",
         "ABCX....",
         {0, 1, 2},
         1,
         true,
         DATAKIND_NAME,
         {Y},
         "ABCX....",
         {0},
         ""},
        {"one record onto itself asks nothing",
         "A.......",
         {0},
         0,
         true,
         DATAKIND_FILE,
         {},
         "A.......",
         {},
         ""},
        // Moves whose targets are none of their sources, and copies, ask for every used target in turn.
        {"apart: はい then いいえ",
         "ABC.XY..",
         {0, 1},
         4,
         true,
         DATAKIND_FILE,
         {Y, N},
         ".BC.AY..",
         {5, 6},
         "X"},
        {"apart: はい then ｷｬﾝｾﾙ keeps the first",
         "ABC.XY..",
         {0, 1},
         4,
         true,
         DATAKIND_FILE,
         {Y, C},
         ".BC.AY..",
         {5, 6},
         "X"},
        {"apart: すべて上書き", "ABC.XY..", {0, 1}, 4, true, DATAKIND_FILE, {A}, "..C.AB..", {5}, "XY"},
        {"one record onto a used slot: No keeps it",
         "AX......",
         {0},
         1,
         true,
         DATAKIND_FILE,
         {N},
         "AX......",
         {2},
         ""},
        {"a copy asks for its own records' slots",
         "ABC.....",
         {0, 1, 2},
         1,
         false,
         DATAKIND_FILE,
         {Y, N},
         "AACC....",
         {2, 3},
         "B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string &expected = c.after;
        ScriptedQuestions questions(c.answers);
        COverwriteAnswers answers(&questions, c.kind,
                                  std::min(c.rows.size(), c.pane.size() - size_t(c.caret)));
        const MoveRequest request = Request(c.pane, c.rows, c.caret, c.move);
        const MovePlan plan = PlanMove(request, answers);
        const std::string after = Apply(c.pane, c.rows, request, plan, plan.writes.size());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(AskedSlots(questions), c.asked);
        if (!c.move)
            continue;
        std::string lost;
        std::string twice;
        Count(c.pane, after, lost, twice);
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(twice, "");
        // Stopped after any write (a printer batch that fails part way): no moved record is lost yet.
        for (size_t k = 0; k < plan.writes.size(); ++k) {
            std::string partLost;
            std::string partTwice;
            Count(c.pane, Apply(c.pane, c.rows, request, plan, k), partLost, partTwice);
            EXPECT_TRUE(
                std::ranges::all_of(partLost, [&c](char l) { return c.lost.find(l) != std::string::npos; }))
                << "after " << k << " writes lost " << partLost;
        }
    }
}

TEST(MovePlan, EveryAnswerPatternKeepsEveryRecordOnce)
{
    // Every sequence of up to three answers over overlapping moves: a record is missing afterwards only
    // when its slot was named by a question answered はい or すべて上書き, or came after すべて上書き.
    const struct {
        std::string pane;
        std::vector<int> rows;
        int caret;
    } moves[] = {
        {"ABCX.Y..", {0, 1, 2}, 1}, {"ABC.XY..", {0, 1, 2}, 2},    {"A.BXYZ..", {0, 1, 2, 3}, 2},
        {".XABCY..", {2, 3, 4}, 1}, {"ABXCDY..", {0, 1, 3, 4}, 1}, {"...ABCX", {3, 4, 5}, 5},
        {".X...ABC", {5, 6, 7}, 6},
    };
    const int choices[] = {Y, A, N, C};
    for (const auto &m : moves) {
        for (int pattern = 0; pattern < 64; ++pattern) {
            std::vector<int> given;
            for (int q = 0, p = pattern; q < 3; ++q, p /= 4)
                given.push_back(choices[p % 4]);
            SCOPED_TRACE(m.pane + " pattern " + std::to_string(pattern));
            ScriptedQuestions questions(given);
            COverwriteAnswers answers(&questions, DATAKIND_ADDRESS, m.rows.size());
            const MoveRequest request = Request(m.pane, m.rows, m.caret, true);
            const MovePlan plan = PlanMove(request, answers);
            const std::string after = Apply(m.pane, m.rows, request, plan, plan.writes.size());
            std::set<char> agreed;
            bool all = false;
            const std::vector<int> asked = AskedSlots(questions);
            for (size_t q = 0; q < asked.size(); ++q) {
                all = all || given[q] == A;
                if (given[q] == Y || given[q] == A)
                    agreed.insert(m.pane[static_cast<size_t>(asked[q] - 1)]);
            }
            const auto answered = given.begin() + static_cast<long>(asked.size());
            if (std::find(given.begin(), answered, C) != answered) {
                EXPECT_EQ(after, m.pane); // ｷｬﾝｾﾙ
            }
            std::string lost;
            std::string twice;
            Count(m.pane, after, lost, twice);
            EXPECT_EQ(twice, "");
            for (char l : lost)
                EXPECT_TRUE(agreed.contains(l) || all) << "lost " << l;
        }
    }
}
