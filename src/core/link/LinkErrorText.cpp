#include "LinkErrorText.h"

#include "app/StringIds.h"
#include "app/StringTable.h"

namespace nubo {

namespace {

bool IsCommunicationError(int code)
{
    // Codes 1 to 14 have no enumerator and are told apart only by the number in the message: 7 and
    // 101 give the same sentence.
    return (code >= 1 && code <= 14) || code == LINK_BAD_MARKER || code == LINK_BAD_CHECK ||
           code == LINK_STATUS_PROTOCOL;
}

int MessageId(int code)
{
    switch (code) {
    case LINK_BUSY:
        return IDS_LINK_BUSY;
    case LINK_MEMORY_FULL:
        return IDS_LINK_MEMORY_FULL;
    case LINK_NOT_DELETED:
        return IDS_LINK_NOT_DELETED;
    case LINK_NO_MEMORY:
        return IDS_LINK_NO_MEMORY;
    case LINK_UNSUPPORTED:
        return IDS_LINK_UNSUPPORTED;
    case LINK_CUTTER_FAULT:
        return IDS_LINK_CUTTER_FAULT;
    case LINK_MOTOR_FAULT:
        return IDS_LINK_MOTOR_FAULT;
    case LINK_HEAD_HOT:
        return IDS_LINK_HEAD_HOT;
    case LINK_NO_FAMILY_PRINTER:
        return IDS_NO_FAMILY_DRIVER; // shared with the start-up
    case LINK_SEVERAL_CONNECTED:
        return IDS_SEVERAL_PRINTERS;
    default:
        return IDS_LINK_FAILED;
    }
}

} // namespace

std::string LinkErrorText(int code)
{
    if (code == LINK_OK)
        return {};
    // Must come before MessageId, which has no case for these codes and would lose the number.
    if (IsCommunicationError(code))
        return FormatString(IDS_LINK_COMM_ERROR, {std::to_string(code)});
    return LoadString(MessageId(code));
}

std::string PrinterUtilityMissingText()
{
    return LoadString(IDS_PRINTER_UTILITY_MISSING);
}

std::string OverwriteQuestionText(int number)
{
    // The number is shown as given, so a caller holding a 0-based index has to add 1 itself.
    return FormatString(IDS_LINK_OVERWRITE, {std::to_string(number)});
}

std::string NameSlotUsedText()
{
    return LoadString(IDS_LINK_NAME_SLOT_USED);
}

} // namespace nubo
