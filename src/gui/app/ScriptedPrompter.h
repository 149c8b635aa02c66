#pragma once

// A prompter for tests: it records every question asked and gives the answers it was told to give,
// in order. A question without a scripted answer gets OK when OK is its first button and the default
// answer otherwise.

#include <deque>
#include <string>
#include <vector>

#include "Prompter.h"

namespace nubo {

class ScriptedPrompter : public Prompter {
public:
    struct Question {
        std::string text;
        PromptButtons buttons;
        PromptIcon icon;
    };

    int Ask(const std::string &text, PromptButtons buttons, PromptIcon icon) override;

    // Answers for the next questions, in order.
    void Script(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    // The answer to questions beyond the script (IDNO unless changed).
    void SetDefaultAnswer(int answer) { m_nDefault = answer; }

    const std::vector<Question> &Asked() const { return m_asked; }
    // The text of every question, in order.
    std::vector<std::string> Texts() const;
    size_t PendingAnswers() const { return m_answers.size(); }
    void Clear()
    {
        m_asked.clear();
        m_answers.clear();
    }

private:
    std::vector<Question> m_asked;
    std::deque<int> m_answers;
    int m_nDefault = IDNO;
};

} // namespace nubo
