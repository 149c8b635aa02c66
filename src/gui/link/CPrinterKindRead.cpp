/*
 * Reads the printer's entries in one session on a worker while the calling thread keeps the
 * progress window up. The session goes through open, directory, entries and close, and the first
 * failing step decides the code.
 */
#include "CPrinterKindRead.h"

#include <cstdint>
#include <vector>

#include "link/CBatchWorker.h"
#include "link/CComMsg.h"
#include "link/CPrinterLink.h"
#include "link/CWaitCursor.h"

namespace nubo {

CPrinterKindRead::Result CPrinterKindRead::Run(CPrinterLink &link, MEMORYIMAGE &image)
{
    Result result;
    CComMsg progress;
    progress.ShowNow();
    CWaitCursor wait;
    // The worker writes only image and result, which the caller reads after the join.
    CBatchWorker::Run([&]() {
        result.code = link.Open();
        result.bOpened = result.code == LINK_OK;
        // A session that did not open is not closed; the progress window is still hidden below.
        if (!result.bOpened)
            return;
        std::vector<uint32_t> directory;
        result.code = link.ReadDirectory(directory);
        if (result.code == LINK_OK) {
            progress.SetRange(static_cast<int>(directory.size()));
            // An empty directory is a success: the code stays LINK_OK and image is not touched.
            result.bEmpty = directory.empty();
            if (!directory.empty())
                result.code = link.ReadEntries(directory, image, &progress);
        }
        link.Close();
    });
    progress.hide();
    return result;
}

} // namespace nubo
