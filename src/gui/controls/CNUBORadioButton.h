#pragma once

// A picture button that stays pressed while it is checked. The buttons of one form are one group:
// checking one unchecks the others.

#include "CNUBOButton.h"

namespace nubo {

class CNUBORadioButton : public CNUBOButton {
    Q_OBJECT
public:
    explicit CNUBORadioButton(QWidget *parent = nullptr);

    int StateIndex() const override;

protected:
    bool DrawsFrame() const override { return false; }
};

} // namespace nubo
