#pragma once

// "上書き確認": asked for each used slot of a multi-slot transfer. The answer is m_nResult:
// 0 "はい" (default), 1 "すべて上書き", 2 "いいえ", 3 "ｷｬﾝｾﾙ" (also Escape).
// Button ids: 1 はい, 3 すべて上書き, 4 いいえ, 2 ｷｬﾝｾﾙ.

#include "COverwriteQuestion.h"

namespace nubo {

class COverwriteDlg : public COverwriteQuestion {
    Q_OBJECT
public:
    static constexpr int kMessageId = 1003;

    explicit COverwriteDlg(QWidget *parent = nullptr);
};

} // namespace nubo
