#pragma once

// Result codes of the printer link and the message shown for each. Showing the message is the
// window's job; this gives its text (UTF-8).

#include <string>

namespace nubo {

enum [[nodiscard]] LinkCode : int {
    LINK_BUSY = -2,   // queued jobs, or the printer reports that it is printing
    LINK_FAILED = -1, // no library, spooler or library call failed, answer missing or short
    LINK_OK = 0,
    LINK_REQUEST_UNWRITABLE = 51, // the request of a write could not be written
    LINK_BAD_MARKER = 101,        // reply or data marker wrong, or read data shorter than announced
    LINK_BAD_CHECK = 102,         // check byte wrong
    LINK_STATUS_PROTOCOL = 104,   // answer status: the printer could not take the request
    LINK_MEMORY_FULL = 121,       // write answer A = 255
    LINK_NOT_DELETED = 125,       // delete answer A = 255
    LINK_NO_MEMORY = 201,         // no memory for received data
    LINK_UNSUPPORTED = 254,       // write or delete answer A = 254; an entry the link cannot send
    LINK_CUTTER_FAULT = 301,      // connection check status 16
    LINK_MOTOR_FAULT = 302,       // status 17
    LINK_HEAD_HOT = 303,          // status 18
    LINK_NO_FAMILY_PRINTER = 304, // discovery: no printer of the family installed
    LINK_SEVERAL_CONNECTED = 305, // discovery: more than one connected
};

// The message for a link code; empty for 0. Codes without a message of their own (51, unlisted answer
// statuses, and anything else) get the message of -1. File result codes below -2 are not link codes:
// the window shows those with the file messages.
std::string LinkErrorText(int code);

// The start-up message shown when the printer-utility library cannot be loaded.
std::string PrinterUtilityMissingText();

// The overwrite question for a used slot (formatted with the slot number), and the message for a used
// name slot (name data is never overwritten on the printer).
std::string OverwriteQuestionText(int number);
std::string NameSlotUsedText();

} // namespace nubo
