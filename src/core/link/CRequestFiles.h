#pragma once

// The request file REQORBELDATA.DAT and the answer file ANSORBELDATA.DAT in the work folder. Both are
// created with mode 0600, opened without sharing, and never through a symbolic link.

#include "LinkErrorText.h"
#include "model/MemoryImage.h"

#include <string>

namespace nubo {

class CGxFile;
class CPrinterCommand;

class CRequestFiles {
public:
    static constexpr const char *kRequestFileName = "REQORBELDATA.DAT";
    static constexpr const char *kAnswerFileName = "ANSORBELDATA.DAT";

    explicit CRequestFiles(std::string workDir = {});

    void SetWorkDir(std::string workDir) { m_strWorkDir = std::move(workDir); }
    const std::string &WorkDir() const { return m_strWorkDir; }
    std::string RequestPath() const;
    std::string AnswerPath() const;

    // Header and command record → 0, or -1 (a partly written file is removed).
    LinkCode WriteCommandRequest(const CPrinterCommand &command) const;

    // The request for writing the entry into slot index + 1 of the kind → 0, 51 when the file cannot be
    // written, or 254 when the entry cannot be sent: longer than 65 535 bytes once glyph sizes are cut to
    // glyphMask, or a glyph entry that cannot be walked. Nothing is written for 254.
    LinkCode WriteDataRequest(int index, int kind, const MEMORYENTRY &entry, int32_t glyphMask) const;

    // The whole answer file, which is then deleted → 0, or -1 (the file is deleted if it could be opened).
    LinkCode ReadAnswerFile(Bytes &answer) const;

    // The whole request file; empty when it cannot be read in full.
    Bytes ReadRequestFile() const;

    // Creates the answer file empty for writing; false when it cannot be created.
    bool CreateAnswerFile(CGxFile &file) const;

    void DeleteRequestFile() const;
    void DeleteAnswerFile() const;

private:
    bool OpenForWriting(CGxFile &file, const std::string &path) const;
    static bool ReadWhole(CGxFile &file, Bytes &out);

    std::string m_strWorkDir;
};

} // namespace nubo
