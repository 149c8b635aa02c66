#pragma once

// Two small rules of the program's file dialogs: the "内容" field of the open dialog, which names the
// kinds of data a document file holds, and the extension switch of the list-save dialog.

#include <cstdint>
#include <span>
#include <string>

namespace nubo {

// The contents text of the first 28 bytes of a document file: the names of the kinds whose bit is set
// in byte 20, in the order ファイル, あて名, 名前, 外字, joined with "／" (UTF-8). Empty when the
// bytes are fewer than 28 or do not start with the text "ORBEL PRO V3".
std::string ContentsTextFromHeader(std::span<const uint8_t> header);

// The contents text of the file at path; empty when it cannot be opened or read or is no document.
std::string GetDocumentContentsText(const std::string &path);

// The file name typed in the list-save dialog after the user picked filter entry `filterIndex`
// (1 ".xls", 2 ".xlsx", 3 ".txt", 4 ".csv", 5 ".csv" in UTF-8): the name is cut before its first "." and the
// entry's extension appended; another entry appends nothing. A folder part typed before the name is kept.
std::string SwitchListExtension(const std::string &typedName, int filterIndex);

} // namespace nubo
