/*
 * Ask logs the question first, then replies from the front of the answer queue or, once that is
 * empty, by a fallback rule.
 */
#include "ScriptedPrompter.h"

namespace nubo {

int ScriptedPrompter::Ask(const std::string &text, PromptButtons buttons, PromptIcon icon)
{
    m_asked.push_back({text, buttons, icon});
    // A scripted answer is returned as it stands, without comparing it with the buttons.
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    if (buttons == PromptButtons::Ok || buttons == PromptButtons::OkCancel)
        return IDOK;
    return m_nDefault;
}

std::vector<std::string> ScriptedPrompter::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(m_asked.size());
    for (const Question &q : m_asked)
        texts.push_back(q.text);
    return texts;
}

} // namespace nubo
