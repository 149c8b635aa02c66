#pragma once

// Overwrite questions answered without anyone at the screen: a used printer slot is never overwritten.
// With several slots each used one is skipped; a single entry onto a used slot ends the batch, as "No"
// does. The questions asked are kept for the caller to report.

#include "OverwriteQuestions.h"

#include <string>
#include <vector>

namespace nubo {

class CDeclineOverwrite : public OverwriteQuestions {
public:
    void ShowNameSlotUsed(const std::string &message) override;
    bool AskOverwrite(const std::string &message) override;
    OverwriteAnswer AskOverwriteMany(const std::string &message) override;
    OverwriteAnswer AskNameSlotUsedMany(const std::string &message) override;

    const std::vector<std::string> &Asked() const { return m_asked; }

private:
    std::vector<std::string> m_asked;
};

} // namespace nubo
