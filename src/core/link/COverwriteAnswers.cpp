/*
 * Turns the user's replies into write, skip or stop for one used slot at a time. ForUsedSlot
 * settles the cases that need no question, hides the progress display around the dialog and leaves
 * the choice of dialog to Ask. The one state that changes is the asking flag, which goes off and
 * stays off for the rest of the batch.
 */
#include "COverwriteAnswers.h"

#include "LinkErrorText.h"
#include "model/MemoryImage.h"

namespace nubo {

COverwriteAnswers::COverwriteAnswers(OverwriteQuestions *questions, int kind, size_t count,
                                     LinkProgress *progress)
    : m_questions(questions), m_progress(progress), m_names(kind == DATAKIND_NAME), m_single(count == 1)
{
}

COverwriteAnswers::Action COverwriteAnswers::ForUsedSlot(int number)
{
    // Tested before the missing questioner, so a batch that called OverwriteAll beforehand goes on
    // writing with nobody to ask.
    if (!m_asking)
        return Action::Write;
    if (!m_questions)
        return Action::Stop; // nobody to ask: nothing is overwritten
    if (m_progress)
        m_progress->Hide();
    const Action action = Ask(number);
    if (m_progress)
        m_progress->Show();
    m_questions->RepaintView();
    return action;
}

COverwriteAnswers::Action COverwriteAnswers::Ask(int number)
{
    // The size of the batch decides, not the number of used slots: three entries with one used
    // slot still get the many-entry dialog.
    return m_single ? AskOne(number) : AskOfMany(number);
}

COverwriteAnswers::Action COverwriteAnswers::AskOne(int number)
{
    if (m_names) {
        m_questions->ShowNameSlotUsed(NameSlotUsedText());
        return Action::Stop;
    }
    return m_questions->AskOverwrite(OverwriteQuestionText(number)) ? Action::Write : Action::Stop;
}

COverwriteAnswers::Action COverwriteAnswers::AskOfMany(int number)
{
    if (m_names) {
        // A used name slot can only be skipped or the batch cancelled.
        return m_questions->AskNameSlotUsedMany(NameSlotUsedText()) == OVERWRITE_CANCEL ? Action::Stop
                                                                                        : Action::Skip;
    }
    switch (m_questions->AskOverwriteMany(OverwriteQuestionText(number))) {
    case OVERWRITE_YES:
        return Action::Write;
    case OVERWRITE_ALL:
        OverwriteAll();
        return Action::Write;
    case OVERWRITE_SKIP:
        return Action::Skip;
    default:
        return Action::Stop; // cancel, or an answer the dialog does not give
    }
}

} // namespace nubo
