#pragma once

// The answers to the overwrite questions of one batch that puts entries into slots, used by the printer
// batches and by the copies between the panes alike. For each used slot it asks, while it is still
// asking, and says whether to write the slot, skip it or stop the batch. "すべて上書き" ends the asking:
// every used slot after it is written. Name data is never overwritten: a used name slot is skipped or
// stops the batch.

#include "LinkProgress.h"
#include "OverwriteQuestions.h"

#include <cstddef>

namespace nubo {

class COverwriteAnswers {
public:
    enum class Action { Write, Skip, Stop };

    // questions may be null: nobody can be asked, so a used slot stops the batch. count is the number
    // of entries the batch puts: one entry gets the Yes/No question (or, for names, only the message),
    // several get the four-button dialog. progress, when given, is hidden while a question is open.
    COverwriteAnswers(OverwriteQuestions *questions, int kind, size_t count,
                      LinkProgress *progress = nullptr);

    // What to do with the used slot number (1-based, shown in the question).
    [[nodiscard]] Action ForUsedSlot(int number);
    // From here on every used slot is written without a question.
    void OverwriteAll() { m_asking = false; }

private:
    Action Ask(int number);
    Action AskOne(int number);
    Action AskOfMany(int number);

    OverwriteQuestions *m_questions;
    LinkProgress *m_progress;
    bool m_names;
    bool m_single;
    bool m_asking = true;
};

} // namespace nubo
