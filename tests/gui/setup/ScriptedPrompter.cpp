/*
 * Messages and pages are logged and then answered from one shared queue, so a script lists its
 * answers in the order the questions come.
 */
#include "ScriptedPrompter.h"

#include "SetUpIds.h"

namespace nubo::setup {

CScriptedPrompter::CScriptedPrompter(QList<int> answers) : m_answers(std::move(answers)) {}

int CScriptedPrompter::Ask(const QString &strText, PromptButtons /*buttons*/, PromptIcon /*icon*/)
{
    m_questions.append(QStringLiteral("ask: ") + strText);
    return NextAnswer();
}

int CScriptedPrompter::ShowPage(int nTemplate)
{
    m_questions.append(QStringLiteral("page %1").arg(nTemplate));
    return NextAnswer();
}

int CScriptedPrompter::NextAnswer()
{
    if (m_answers.isEmpty()) {
        // Set by a request too many, not by using the last answer.
        m_bRanOut = true;
        return IDCANCEL;
    }
    return m_answers.takeFirst();
}

} // namespace nubo::setup
