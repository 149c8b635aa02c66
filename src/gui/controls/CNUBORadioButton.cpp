#include "CNUBORadioButton.h"

namespace nubo {

CNUBORadioButton::CNUBORadioButton(QWidget *parent) : CNUBOButton(parent)
{
    // Checkable and exclusive among the radio buttons of the same form: a click checks this one and
    // unchecks the rest; checking a checked one again changes nothing.
    setCheckable(true);
    setAutoExclusive(true);
}

int CNUBORadioButton::StateIndex() const
{
    if (isDown() || isChecked())
        return 2;
    return IsHot() ? 1 : 0;
}

} // namespace nubo
