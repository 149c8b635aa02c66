#pragma once

// The single document: it owns the left image (the PC side) and the right image (the printer's
// memory or a second file) that the main view shows side by side, and turns the program's new, open
// and close events into operations on them. Opening and saving from the menus is the view's work;
// the document only covers program start, a file named on the command line or sent by the desktop,
// the framework's own "new" command and program exit.

#include <functional>
#include <string>

#include "model/MemoryImage.h"

namespace nubo {

class CDocumentView;

class CNUBODocument {
public:
    // Shows a message (UTF-8) with only an OK button.
    using MessageSink = std::function<void(const std::string &message)>;
    // Switches the splash window off.
    using SplashOff = std::function<void()>;

    CNUBODocument();
    ~CNUBODocument();
    CNUBODocument(const CNUBODocument &) = delete;
    CNUBODocument &operator=(const CNUBODocument &) = delete;

    // The two images live exactly as long as the document and are never replaced.
    MEMORYIMAGE m_imageLeft;
    MEMORYIMAGE m_imageRight;

    void SetView(CDocumentView *view) { m_pView = view; }
    CDocumentView *GetView() const { return m_pView; }
    void SetMessageSink(MessageSink sink) { m_showMessage = std::move(sink); }
    void SetSplashOff(SplashOff hook) { m_splashOff = std::move(hook); }

    // The document's own modified flag. The program never sets it: the images' bModified flags carry
    // the unsaved state, so the document itself never asks to be saved.
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified) { m_bModified = modified; }

    // A new document. At start-up (no view yet, or the view not yet initialised) nothing changes;
    // later it empties the four tables of the left image (its flags and path stay) and has the view
    // rebuild its active pane. The right image is not touched. Always true.
    bool OnNewDocument();

    // Opens the document named by path into the left image. When the file cannot be opened at all
    // the message is shown and the result is false. Otherwise the file is loaded; a load failure
    // shows its message, switches the splash off and leaves the left image empty, and the result is
    // still true.
    bool OnOpenDocument(const std::string &path);

    // Lets the view offer to save the modified images, then lets go of the view, which the window
    // destroys next.
    void OnCloseDocument();

private:
    void ShowMessage(const std::string &message) const;

    CDocumentView *m_pView = nullptr;
    MessageSink m_showMessage;
    SplashOff m_splashOff;
    bool m_bModified = false;
};

} // namespace nubo
