#pragma once

// The progress shown during a printer batch ("データ転送中です"). The window repaints itself before every
// step because nothing else runs while a batch blocks the program.

namespace nubo {

class LinkProgress {
public:
    virtual ~LinkProgress() = default;
    // Range 0 to n, step 1.
    virtual void SetRange(int n) = 0;
    virtual int GetPos() const = 0;
    // Repaints at once, then advances one step.
    virtual void Step() = 0;
    // Hidden while an overwrite question is asked, shown again after it.
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

} // namespace nubo
