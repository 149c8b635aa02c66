// A document file of any bytes: loaded, every entry shown as the windows show it, and a file that
// loads must save and load back to the same entries.

#include "FuzzSupport.h"

#include "link/DocumentSave.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

#include <memory>

using namespace nubo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("in.zvd", {data, size});
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    image->bModified = 1;
    const int r = LoadImageFile(*image, path);
    FUZZ_CHECK(r <= 0);
    FUZZ_CHECK(image->bModified == 0);
    if (r != FILE_OK) {
        // A file that does not load leaves nothing behind in the image.
        for (int kind = 0; kind < kKindCount; ++kind)
            FUZZ_CHECK(!AnyPresent(*image, kind));
        return 0;
    }
    fuzz::ShowEveryEntry(*image);

    const std::string again = fuzz::ScratchFolder() + "/again.zvd";
    FUZZ_CHECK(SaveImageFile(*image, again) == FILE_OK);
    auto reloaded = std::make_unique<MEMORYIMAGE>();
    InitImage(*reloaded);
    FUZZ_CHECK(LoadImageFile(*reloaded, again) == FILE_OK);
    FUZZ_CHECK(fuzz::SameEntries(*image, *reloaded));
    return 0;
}
