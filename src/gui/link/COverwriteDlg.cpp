/*
 * Sets up the four answers of the overwrite question; button id, caption string and result are
 * separate numbers, so button 2 gives result 3.
 */
#include "COverwriteDlg.h"

#include <QPushButton>

namespace nubo {

namespace {
constexpr int kYesId = 3304;
constexpr int kAllId = 3305;
constexpr int kNoId = 3306;
constexpr int kCancelId = 3307;
} // namespace

COverwriteDlg::COverwriteDlg(QWidget *parent)
    : COverwriteQuestion(QStringLiteral("135"), kMessageId, 3, parent)
{
    AddButton(1, kYesId, 0)->setDefault(true);
    AddButton(3, kAllId, 1);
    AddButton(4, kNoId, 2);
    AddButton(2, kCancelId, 3);
}

} // namespace nubo
