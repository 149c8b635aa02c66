/*
 * Ties two images to one object and drives them from the program's document events. A path goes
 * through a trial open, then LoadImageFile into the left image, and each result text ends in
 * ShowMessage. The view and both callbacks are optional, so each is tested before use.
 */
#include "CNUBODocument.h"

#include "CDocumentView.h"
#include "FileErrors.h"
#include "ZvdFile.h"
#include "app/CGxFile.h"
#include "app/PathParts.h"

namespace nubo {

CNUBODocument::CNUBODocument()
{
    InitImage(m_imageLeft);
    InitImage(m_imageRight);
}

CNUBODocument::~CNUBODocument()
{
    FreeImage(m_imageRight);
    FreeImage(m_imageLeft);
}

bool CNUBODocument::OnNewDocument()
{
    if (m_pView && m_pView->HasInitialUpdate()) {
        ClearImage(m_imageLeft);
        m_pView->RefreshActivePane();
    }
    return true;
}

bool CNUBODocument::OnOpenDocument(const std::string &path)
{
    // The file must open for reading at all; otherwise the open ends here and nothing changes.
    {
        CGxFile probe;
        if (!probe.OpenFile(path, CGxFile::modeRead)) {
            ShowMessage(ReportFileError(FILE_OPEN_FAILED, false, FileNameOf(path)));
            return false;
        }
    }
    const FileResult r = LoadImageFile(m_imageLeft, path);
    // Runs on success too; ShowMessage drops an empty text.
    ShowMessage(ReportFileError(r, false));
    if (r != FILE_OK && m_splashOff)
        m_splashOff();
    return true;
}

void CNUBODocument::OnCloseDocument()
{
    if (m_pView)
        m_pView->PromptSaveAll();
    // Cleared only after the prompt, which still needs the view.
    m_pView = nullptr;
}

void CNUBODocument::ShowMessage(const std::string &message) const
{
    if (!message.empty() && m_showMessage)
        m_showMessage(message);
}

} // namespace nubo
