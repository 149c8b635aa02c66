#pragma once

// The sessions of the emulated printers in this process: whether SoftStartA opened one for a printer,
// and how many exchanges it has had. Exchanges are numbered 1, 2, … from the session's start, so that
// a fault can be injected on a chosen one.

#include <map>
#include <mutex>
#include <string>

namespace nubo::prnlink {

class CPrinterSessions {
public:
    static CPrinterSessions &Instance();

    void Start(const std::string &printer);
    // False when no session is open for the printer.
    bool End(const std::string &printer);
    // The number of the next exchange of the printer's session, or 0 when no session is open.
    int NextExchange(const std::string &printer);

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_exchanges;
};

} // namespace nubo::prnlink
