/*
 * Holds the main form as constant tables, joined by control id, and hands them out as spans that
 * callers walk without copying. The tables give starting places in dialog units; FormLayoutRect
 * instead works out pixel places from the client size and a table of edges. The spans point at
 * static data, so they stay valid for the whole run.
 */
#include "FormTemplate.h"

#include <array>

#include "app/CommandIds.h"
#include "app/StringIds.h"

namespace nubo {

namespace {

// The form's controls in tab order, positions in dialog units.
constexpr FormControl kControls[] = {
    {IDC_KIND_FILE, IDS_FORM_KIND_FILE, 7, 10, 82, 30},
    {IDC_KIND_ADDRESS, IDS_FORM_KIND_ADDRESS, 7, 43, 82, 30},
    {IDC_KIND_NAME, IDS_FORM_KIND_NAME, 7, 76, 82, 30},
    {IDC_KIND_GLYPH, IDS_FORM_KIND_GLYPH, 7, 109, 82, 30},
    {IDC_GLYPH_EDIT, IDS_FORM_GLYPH_EDIT, 9, 154, 78, 30},
    {IDC_OPEN_LEFT, IDS_FORM_OPEN_LEFT, 99, 11, 22, 23},
    {IDC_LABEL_LEFT, IDS_FORM_ADDRESS_LABEL, 100, 40, 25, 8},
    {IDC_ADDRESS_LEFT, IDS_FORM_ADDRESS_LEFT, 127, 38, 76, 12},
    {IDC_CONTAINER_LEFT, 0, 99, 53, 104, 171},
    {IDC_LIST_LEFT, IDS_FORM_LIST_LEFT, 99, 53, 104, 108},
    {IDC_PREVIEW_LEFT, IDS_FORM_PREVIEW_LEFT, 99, 173, 104, 51},
    {IDC_TRANSFER, IDS_FORM_TRANSFER, 210, 53, 28, 30},
    {IDC_COPY, IDS_FORM_COPY, 210, 89, 28, 30},
    {IDC_PASTE, IDS_FORM_PASTE, 210, 125, 28, 30},
    {IDC_OPEN_RIGHT, IDS_FORM_OPEN_RIGHT, 244, 11, 22, 23},
    {IDC_READ_PRINTER, IDS_FORM_READ_PRINTER, 266, 11, 22, 23},
    {IDC_LABEL_RIGHT, IDS_FORM_ADDRESS_LABEL, 244, 40, 25, 8},
    {IDC_ADDRESS_RIGHT, IDS_FORM_ADDRESS_RIGHT, 271, 38, 76, 12},
    {IDC_CONTAINER_RIGHT, 0, 244, 53, 104, 171},
    {IDC_LIST_RIGHT, IDS_FORM_LIST_RIGHT, 244, 53, 104, 117},
    {IDC_PREVIEW_RIGHT, IDS_FORM_PREVIEW_RIGHT, 244, 173, 104, 51},
};

constexpr FormButtonPictures kPictures[] = {
    {IDC_KIND_FILE, "kind-file", false},   {IDC_KIND_ADDRESS, "kind-address", false},
    {IDC_KIND_NAME, "kind-name", false},   {IDC_KIND_GLYPH, "kind-glyph", false},
    {IDC_GLYPH_EDIT, "glyph-edit", false}, {IDC_OPEN_LEFT, "open-file", true},
    {IDC_OPEN_RIGHT, "open-file", true},   {IDC_READ_PRINTER, "printer", true},
    {IDC_TRANSFER, "transfer", false},     {IDC_COPY, "copy", false},
    {IDC_PASTE, "paste", false},
};

// The same buttons as in kPictures, but IDC_READ_PRINTER comes before IDC_OPEN_RIGHT here, the
// reverse of their tab order.
constexpr int kHoverButtons[] = {IDC_KIND_FILE,  IDC_KIND_ADDRESS, IDC_KIND_NAME,    IDC_KIND_GLYPH,
                                 IDC_GLYPH_EDIT, IDC_OPEN_LEFT,    IDC_READ_PRINTER, IDC_OPEN_RIGHT,
                                 IDC_TRANSFER,   IDC_COPY,         IDC_PASTE};

// The layout rule: each edge is (size · m + a) / 2 of the client width or height.
struct LayoutRow {
    int id;
    // A multiplier of 0 ties an edge to the left or top, 1 to the middle and 2 to the right or
    // bottom; the addend counts half pixels. So 2, -60 is 30 pixels in from the right.
    int lm, la, tm, ta, rm, ra, bm, ba;
};

constexpr LayoutRow kLayout[] = {
    {IDC_ADDRESS_LEFT, 0, 448, 0, 124, 1, 75, 0, 166},
    {IDC_TRANSFER, 1, 97, 0, 172, 1, 193, 0, 268},
    {IDC_COPY, 1, 97, 0, 290, 1, 193, 0, 386},
    {IDC_PASTE, 1, 97, 0, 406, 1, 193, 0, 502},
    {IDC_OPEN_RIGHT, 1, 219, 0, 36, 1, 295, 0, 112},
    {IDC_READ_PRINTER, 1, 295, 0, 36, 1, 371, 0, 112},
    {IDC_ADDRESS_RIGHT, 1, 313, 0, 124, 2, -60, 0, 166},
    {IDC_LABEL_RIGHT, 1, 215, 0, 130, 1, 303, 0, 156},
    {IDC_CONTAINER_LEFT, 0, 346, 0, 172, 1, 71, 2, -58},
    {IDC_CONTAINER_RIGHT, 1, 215, 0, 172, 2, -60, 2, -58},
};

constexpr int kCommandButtons[] = {IDC_OPEN_LEFT, IDC_OPEN_RIGHT, IDC_READ_PRINTER, IDC_TRANSFER,
                                   IDC_COPY,      IDC_PASTE,      IDC_GLYPH_EDIT};

// The ids of kLayout, in its order.
constexpr std::array<int, std::size(kLayout)> LaidOutIds()
{
    std::array<int, std::size(kLayout)> ids{};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = kLayout[i].id;
    return ids;
}

// A constant of its own because FormLaidOutIds returns a span over it, which needs storage that
// outlasts the call.
constexpr auto kLaidOutIds = LaidOutIds();

} // namespace

std::span<const FormControl> FormControls()
{
    return kControls;
}

std::span<const FormButtonPictures> FormPictures()
{
    return kPictures;
}

std::span<const int> FormHoverButtons()
{
    return kHoverButtons;
}

std::span<const int> FormCommandButtons()
{
    return kCommandButtons;
}

std::span<const int> FormLaidOutIds()
{
    return kLaidOutIds;
}

QRect FormLayoutRect(int id, int w, int h)
{
    for (const LayoutRow &r : kLayout) {
        if (r.id != id)
            continue;
        // For w = 1000, IDC_TRANSFER runs from (1000 + 97) / 2 = 548 to (1000 + 193) / 2 = 596.
        // Both edges round the same way, so it stays 48 wide at other sizes.
        const int left = (w * r.lm + r.la) / 2;
        const int top = (h * r.tm + r.ta) / 2;
        const int right = (w * r.rm + r.ra) / 2;
        const int bottom = (h * r.bm + r.ba) / 2;
        // QRect takes a width and height, so right and bottom lie just outside. A client too
        // narrow for the row gives a negative width: at w = 200, IDC_ADDRESS_LEFT has left 224 and
        // right 137.
        return QRect(left, top, right - left, bottom - top);
    }
    return QRect();
}

} // namespace nubo
