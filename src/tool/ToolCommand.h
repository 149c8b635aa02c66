#pragma once

// The shape every nubo-tool command has: the arguments after the command word, standard output and
// standard error; the result is the process's exit status. Also what the commands share: the usage
// message, loading a document, and the names of the four kinds.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/MemoryImage.h"

namespace nubo {

using ToolCommandFn = int (*)(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// Exit statuses shared by the commands.
constexpr int kToolOk = 0;
constexpr int kToolFailed = 1;   // the command ran and failed (a damaged file, a missing slot …)
constexpr int kToolBadUsage = 2; // the command line itself was wrong

// Prints what is wrong with the command line and the usage of the command of that name (from the tool's
// help); answers kToolBadUsage.
int BadUsage(std::ostream &err, const std::string &problem, std::string_view command);

// The usage lines of the command of that name, each "usage: nubo-tool …".
void PrintCommandUsage(std::string_view command, std::ostream &out);

// Loads path into image; on failure prints the program's message on err and answers false.
bool LoadDocument(MEMORYIMAGE &image, const std::string &path, std::ostream &err);

// Whether a save makes the folder of a new document when only that one level is missing.
enum class MissingFolder {
    Made,    // as the commands that write new documents have always done, and scripts rely on
    Refused, // as the program's own saves do
};

// Saves image as path through the program's writer (an existing file is replaced only by a complete
// one); answers kToolOk, or prints the message the program's save shows on err and answers
// kToolFailed.
int SaveDocument(MEMORYIMAGE &image, const std::string &path, std::ostream &err,
                 MissingFolder folder = MissingFolder::Made);

// The kinds by the names the command line and the dump use: file, address, name, glyph.
std::optional<DATAKIND> ParseKind(std::string_view name);
std::string_view KindName(DATAKIND kind);

} // namespace nubo
