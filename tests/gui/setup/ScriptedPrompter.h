#pragma once

#include "SetUpPrompter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nubo::setup {

// Answers SetUp's questions from a script, in order, and records every question: "page 133" for a
// dialog, "ask: <text>" for a message. When the script has no answer left, it answers IDCANCEL and
// remembers that it ran out.
class CScriptedPrompter : public CSetUpPrompter {
public:
    explicit CScriptedPrompter(QList<int> answers = {});

    int Ask(const QString &strText, PromptButtons buttons, PromptIcon icon) override;
    int ShowPage(int nTemplate) override;

    const QStringList &Questions() const { return m_questions; }
    bool RanOutOfAnswers() const { return m_bRanOut; }
    // Answers the script still holds.
    qsizetype AnswersLeft() const { return m_answers.size(); }

private:
    int NextAnswer();

    QList<int> m_answers;
    QStringList m_questions;
    bool m_bRanOut = false;
};

} // namespace nubo::setup
