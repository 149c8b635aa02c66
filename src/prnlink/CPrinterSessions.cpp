/*
 * Keeps one exchange counter per printer name in a table shared by the whole process, with each
 * access under the mutex.
 */
#include "CPrinterSessions.h"

namespace nubo::prnlink {

CPrinterSessions &CPrinterSessions::Instance()
{
    static CPrinterSessions sessions;
    return sessions;
}

void CPrinterSessions::Start(const std::string &printer)
{
    std::lock_guard lock(m_mutex);
    m_exchanges[printer] = 0;
}

bool CPrinterSessions::End(const std::string &printer)
{
    std::lock_guard lock(m_mutex);
    return m_exchanges.erase(printer) != 0;
}

int CPrinterSessions::NextExchange(const std::string &printer)
{
    std::lock_guard lock(m_mutex);
    auto it = m_exchanges.find(printer);
    if (it == m_exchanges.end())
        return 0;
    // Start stores 0 and the count rises before it is returned, so the first exchange gets 1 and 0
    // stays free for "no session".
    return ++it->second;
}

} // namespace nubo::prnlink
