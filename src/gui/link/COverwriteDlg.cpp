/*
 * Builds the four-answer question; a button's id is not its result: id 4 gives 2, id 2 gives 3.
 */
#include "COverwriteDlg.h"

#include "app/StringIds.h"

#include <QPushButton>

namespace nubo {

COverwriteDlg::COverwriteDlg(QWidget *parent)
    : COverwriteQuestion(QStringLiteral("135"), kMessageId, 3, parent)
{
    AddButton(1, IDS_BUTTON_YES, 0)->setDefault(true);
    AddButton(3, IDS_BUTTON_OVERWRITE_ALL, 1);
    AddButton(4, IDS_BUTTON_NO, 2);
    AddButton(2, IDS_BUTTON_CANCEL, 3);
}

} // namespace nubo
