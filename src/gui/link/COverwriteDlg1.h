#pragma once

// Asked for each used name slot of a multi-slot transfer: name entries are never overwritten, so the
// only answers are "OK" (skip this slot, m_nResult 2, the default) and "ｷｬﾝｾﾙ" (stop, 3, also Escape).
// Button ids: 4 OK, 2 ｷｬﾝｾﾙ. The message is preset to the used-slot text.

#include "COverwriteQuestion.h"

namespace nubo {

class COverwriteDlg1 : public COverwriteQuestion {
    Q_OBJECT
public:
    static constexpr int kMessageId = 1004;

    explicit COverwriteDlg1(QWidget *parent = nullptr);
};

} // namespace nubo
