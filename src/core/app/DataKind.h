#pragma once

// The four kinds of data a printer of the family keeps, and the slot count of each kind's table.
// The whole program speaks of them (the view's tabs, the usable counts, the memory image, the
// printer's answers), so they sit at the bottom of the core.

namespace nubo {

enum DATAKIND : int {
    DATAKIND_FILE = 0,
    DATAKIND_ADDRESS = 1,
    DATAKIND_NAME = 2,
    DATAKIND_GLYPH = 3,
};

constexpr int kKindCount = 4;
constexpr int kFileSlots = 100;
constexpr int kAddressSlots = 100;
constexpr int kNameSlots = 40;
constexpr int kGlyphSlots = 20;

constexpr bool IsValidKind(int kind)
{
    return kind >= 0 && kind < kKindCount;
}

} // namespace nubo
