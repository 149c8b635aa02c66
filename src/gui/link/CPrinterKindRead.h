#pragma once

// Reads what the printer holds of the current kind in a session of its own, on a worker thread
// (link/CBatchWorker.h) behind a modal progress window: the window keeps answering, and nothing behind
// the progress window takes input meanwhile.

#include "link/LinkErrorText.h"

namespace nubo {

class CPrinterLink;
struct MEMORYIMAGE;

class CPrinterKindRead {
public:
    struct Result {
        LinkCode code = LINK_FAILED;
        bool bOpened = false; // the session could be opened (code is then the read's)
        bool bEmpty = false;  // the printer holds nothing of the kind
    };

    // Opens the link, reads the entries of the kind into image (which only the worker touches until
    // this returns) and closes the link again.
    static Result Run(CPrinterLink &link, MEMORYIMAGE &image);
};

} // namespace nubo
