#pragma once

// The state that the view, the printer link and the glyph editor share for the whole run: the model
// list read from printers.ini, the program, work and data folders, the current printer and its model,
// the kind of data the view shows and the usable slot counts. The application object owns one.
// The printer-utility library is bound elsewhere.

#include "app/DataKind.h"
#include "app/ORBELMODELINFO.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nubo {

class AppState {
public:
    static constexpr size_t kSectionNamesBudget =
        2048; // bytes for the section names, as the model list reads them
    static constexpr size_t kValueMaxChars = 1023; // longest "driver" or "filename" value kept

    AppState();

    // The folder of the running program (/proc/self/exe).
    void SetProgramFolder();
    // The folder of the given program file: everything before its last '/', or "/" for a file
    // directly in the root.
    void SetProgramFolder(const std::string &programFile);
    // Reads the model list from printers.ini in the program folder. A missing file, or one without
    // sections, leaves the list empty; nothing is reported.
    void ReadModelList();
    // Makes sure the work folder <data home>/ZENKOR/NUBO exists (created with mode 0700) and takes it
    // as m_strWorkDir; when a folder cannot be created the program folder is used instead.
    void SetUpWorkFolder();

    // m_strProgramDir with a '/' at the end (no second one for the root).
    std::string GetProgramFolder() const;
    // The folder the file dialogs start in: for documents <data root>/DATA; for list files
    // <data root>/Adrsdata with the address kind current, /Namedata with the name kind, /DATA otherwise.
    // The data root is $NUBO_DATA_DIR, else m_strDataRoot, else <documents folder>/NUBO. Nothing is
    // created here.
    std::string GetDataFolder(bool forLists) const;
    // The same folder, made (with the missing folders above it, mode 0700) when it does not exist
    // yet, for a file dialog that starts in it. A folder that cannot be made is still returned.
    std::string MakeDataFolder(bool forLists) const;

    // Usable counts back to 100, 100, 40, 20 (file, address, name, glyph).
    void ResetUsableCounts();
    // Lowers the usable count of the current kind to n when n is smaller.
    void LimitUsableCount(int n);

    std::string m_strProgramDir;  // folder of the program, no trailing '/' except for the root
    std::string m_strPrinterName; // the current printer (set by the printer check)
    std::string m_strModelFile;   // strFileName of the current printer's model (set by the printer check)
    std::string m_strTitle;       // the application title
    std::vector<ORBELMODELINFO> m_listModels;         // in printers.ini section order
    DATAKIND m_nKind = DATAKIND_FILE;                 // the kind the view shows
    std::array<int32_t, kKindCount> m_nUsableCount{}; // indexed by DATAKIND
    std::string m_strDriverName; // driver name of the current printer (set by the printer check)
    std::string m_strWorkDir;    // folder of the request and answer files, no trailing '/'
    std::string m_strDataRoot;   // the data root chosen in the settings; empty for the default
};

} // namespace nubo
