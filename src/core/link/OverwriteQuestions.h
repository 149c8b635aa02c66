#pragma once

// The questions a printer batch asks before it writes over a used printer slot, and the repaint of the
// view after each. The window side shows them as message boxes and as the overwrite dialogs.

#include <string>

namespace nubo {

// Answers of the overwrite dialogs.
enum OverwriteAnswer : int {
    OVERWRITE_YES = 0,    // "はい"
    OVERWRITE_ALL = 1,    // "すべて上書き"
    OVERWRITE_SKIP = 2,   // "いいえ" (or "OK" for a used name slot)
    OVERWRITE_CANCEL = 3, // "ｷｬﾝｾﾙ"
};

class OverwriteQuestions {
public:
    virtual ~OverwriteQuestions() = default;
    // One name entry onto a used name slot: the message with an exclamation icon, OK only.
    virtual void ShowNameSlotUsed(const std::string &message) = 0;
    // One entry of another kind onto a used slot: Yes/No; true for Yes.
    virtual bool AskOverwrite(const std::string &message) = 0;
    // One of several entries onto a used slot ("上書き確認": はい, すべて上書き, いいえ, ｷｬﾝｾﾙ).
    virtual OverwriteAnswer AskOverwriteMany(const std::string &message) = 0;
    // One of several name entries onto a used name slot (OK, ｷｬﾝｾﾙ): OVERWRITE_SKIP or OVERWRITE_CANCEL.
    virtual OverwriteAnswer AskNameSlotUsedMany(const std::string &message) = 0;
    // Repaints the view at once after a question closed.
    virtual void RepaintView() {}
};

} // namespace nubo
