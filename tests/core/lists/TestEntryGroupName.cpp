// The group name an edited entry keeps: the builder writes none, the group's entries carry it.

#include "ListTestHelpers.h"
#include "lists/CEntryBuilder.h"
#include "lists/EntryGroupName.h"
#include "model/EntryText.h"

#include <gtest/gtest.h>

using namespace nubo;
using nubo::test::PutAddress;

namespace {

void PutGrouped(MEMORYIMAGE &image, int slot, uint16_t group, const std::string &name)
{
    PutAddress(image, slot, {"", "東京都"});
    MEMORYENTRY *entry = GetEntry(image, DATAKIND_ADDRESS, slot);
    entry->wGroup = group;
    SetGroupName(*entry, name);
}

std::string GroupName(const MEMORYENTRY &entry)
{
    const PayloadPos pos = GetGroupText(entry.Payload());
    return pos ? StringAt(entry.Payload(), *pos) : "?";
}

} // namespace

TEST(EntryGroupName, EditedEntryKeepsTheNameOfItsGroup)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    // Group names are two-byte text, as the printer writes them.
    PutGrouped(*image, 1, 2, test::Sj("得意先"));
    PutGrouped(*image, 4, 2, test::Sj("取引先"));
    PutGrouped(*image, 6, 3, test::Sj("仕入先"));
    PutGrouped(*image, 7, 5, "");
    struct Case {
        int slot;
        uint16_t group;
        std::string name;
    } cases[] = {
        {4, 2, test::Sj("取引先")}, // the slot's own name comes first
        {1, 3, test::Sj("仕入先")}, // a group changed in the dialog takes the name of that group
        {0, 2, test::Sj("得意先")}, // a new entry in an empty slot: the first entry of its group
        {6, 5, ""},                 // a group no entry names
        {1, 4, ""},                 // a group without entries
        {1, 0, ""},                 // no group
    };
    for (const Case &c : cases) {
        CEntryBuilder builder(DATAKIND_ADDRESS);
        builder.SetField(1, "大阪府");
        builder.SetGroup(c.group);
        MEMORYENTRY built;
        ASSERT_TRUE(builder.Build(built));
        TakeGroupName(built, *image, DATAKIND_ADDRESS, c.slot);
        EXPECT_EQ(GroupName(built), c.name) << "slot " << c.slot << ", group " << c.group;
        EXPECT_EQ(built.wGroup, c.group);
        EXPECT_EQ(GetFieldText(built, 1), test::Sj("大阪府"));
    }
}
