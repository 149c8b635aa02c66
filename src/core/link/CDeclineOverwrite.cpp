/*
 * Records each message it is given, in order, and answers every question with a refusal or a skip,
 * so a batch can run without waiting for a user.
 */
#include "CDeclineOverwrite.h"

namespace nubo {

void CDeclineOverwrite::ShowNameSlotUsed(const std::string &message)
{
    m_asked.push_back(message);
}

bool CDeclineOverwrite::AskOverwrite(const std::string &message)
{
    m_asked.push_back(message);
    return false;
}

OverwriteAnswer CDeclineOverwrite::AskOverwriteMany(const std::string &message)
{
    m_asked.push_back(message);
    return OVERWRITE_SKIP;
}

OverwriteAnswer CDeclineOverwrite::AskNameSlotUsedMany(const std::string &message)
{
    m_asked.push_back(message);
    return OVERWRITE_SKIP;
}

} // namespace nubo
