#pragma once

// Small helpers shared by the list tests: code-page-932 literals, entries, and running the Debian
// Python with its spreadsheet modules as an independent reader and writer.

#include "TempDir.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "model/MemoryImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace nubo::test {

// Code-page-932 bytes of a UTF-8 literal.
inline std::string Sj(const std::string &utf8)
{
    return Utf8ToCp932(utf8).bytes;
}

// A list of `count` address lines: postal code and "row1", "row2" … as the first address line.
inline std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "1000001,row" + std::to_string(i + 1) + "\r\n";
    return text;
}

// The UTF-8 text of field `index` of a slot, as export would read it.
inline std::string FieldOf(const MEMORYIMAGE &image, int kind, int slot, int index)
{
    const MEMORYENTRY *entry = GetEntry(image, kind, slot);
    return entry ? Cp932ToUtf8(GetFieldText(*entry, index)) : std::string();
}

// The raw code-page-932 bytes of field `index` of a slot.
inline std::string RawFieldOf(const MEMORYIMAGE &image, int kind, int slot, int index)
{
    const MEMORYENTRY *entry = GetEntry(image, kind, slot);
    if (!entry)
        return {};
    const PayloadView p = entry->Payload();
    // Fields as the builders write them: an 8-byte field record, the text, two zero bytes.
    PayloadPos record = GetFirstFieldRecord(p);
    while (record && *record + 8 < p.size() && p[*record] == kFieldRecordType) {
        const std::string text = StringAt(p, *record + 8);
        if (p[*record + 4] == index)
            return text;
        record = *record + 8 + text.size() + 2;
    }
    return {};
}

inline void PutAddress(MEMORYIMAGE &image, int slot, const std::vector<std::string> &utf8Fields)
{
    std::vector<std::string> fields;
    for (const auto &f : utf8Fields)
        fields.push_back(Sj(f));
    BuildAddressEntry(*GetEntry(image, DATAKIND_ADDRESS, slot), fields);
}

inline void PutName(MEMORYIMAGE &image, int slot, const std::vector<std::string> &utf8Fields)
{
    std::vector<std::string> fields;
    for (const auto &f : utf8Fields)
        fields.push_back(Sj(f));
    BuildNameEntry(*GetEntry(image, DATAKIND_NAME, slot), fields);
}

constexpr char kPython[] = "/usr/bin/python3";

// Whether /usr/bin/python3 can import the module.
inline bool PythonHas(const std::string &module)
{
    const std::string command = std::string(kPython) + " -c 'import " + module + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a Python script (written to a file in dir) with arguments; returns its standard output, and its
// exit status in `status`.
inline std::string RunPython(const TempDir &dir, const std::string &script,
                             const std::vector<std::string> &args, int &status)
{
    const std::string path = dir.File("script.py");
    WriteWholeFile(path, script);
    std::string command = std::string(kPython) + " '" + path + "'";
    for (const auto &a : args)
        command += " '" + a + "'";
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

} // namespace nubo::test
