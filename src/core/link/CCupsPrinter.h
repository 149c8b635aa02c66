#pragma once

// One CUPS queue opened by CCupsSpooler.

#include "Spooler.h"

namespace nubo {

class CCupsPrinter : public SpoolerPrinter {
public:
    explicit CCupsPrinter(std::string name);

    const std::string &Name() const override { return m_strName; }
    // The queue's pending, held and processing jobs; -1 when the server does not answer.
    int GetQueuedJobCount() override;
    // From the queue's PPD; false when it cannot be fetched or declares no signature.
    bool GetDevMode(PrinterDevMode &devMode) override;

    // The queue's PPD text; false when the server has none for it.
    bool FetchPpd(std::string &ppd) const;

private:
    std::string m_strName;
};

} // namespace nubo
