#pragma once

// What the document needs from the view that shows its two images. The window's view implements
// it; tests use a recording stand-in.

namespace nubo {

class CDocumentView {
public:
    virtual ~CDocumentView() = default;

    // True once the view has completed its initial update and keeps pointers to the images.
    virtual bool HasInitialUpdate() const = 0;
    // Rebuilds the active side's list and address box after the left image was emptied.
    virtual void RefreshActivePane() = 0;
    // Offers to save each modified image (the right one, then the left one) before the document
    // closes.
    virtual void PromptSaveAll() = 0;
};

} // namespace nubo
