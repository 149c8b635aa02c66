#pragma once

// The wait cursor for the length of a printer batch: shown on construction, taken away on
// destruction.

namespace nubo {

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor &) = delete;
    CWaitCursor &operator=(const CWaitCursor &) = delete;
};

} // namespace nubo
