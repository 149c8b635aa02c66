#pragma once

// The main form's template: its controls in tab order with their texts and places in dialog units, the
// pictures of its buttons, the buttons that the hover update walks and those that wait for their
// commands, and the layout rule that places the controls in a wider window.

#include <QRect>

#include <span>

namespace nubo {

struct FormControl {
    int id;
    int textId; // 0: no text
    int x, y, w, h;
};

struct FormButtonPictures {
    int id;
    const char *name; // the pictures' base name in the resources
    bool frame;
};

std::span<const FormControl> FormControls();
std::span<const FormButtonPictures> FormPictures();
// The buttons walked by the hover update, in its order.
std::span<const int> FormHoverButtons();
// The buttons whose actions come with the command families; disabled until they are registered.
std::span<const int> FormCommandButtons();
// The controls the layout rule places.
std::span<const int> FormLaidOutIds();
// The layout rule for a client of width w and height h: the rectangle of a control the rule places, or
// an invalid rectangle for other ids.
QRect FormLayoutRect(int id, int w, int h);

} // namespace nubo
