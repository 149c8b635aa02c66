/*
 * Drives the new, open and close handlers of CNUBODocument and checks what reaches the two images,
 * the view, the message list and the splash switch. All but the first case build a Fixture, act
 * through a handler, then read the public images and the recorded counters. New empties tables
 * only after the view reports its initial update, and then only those of the left image. Opening
 * tells two failures apart: a damaged file still counts as opened and leaves the left tables
 * empty, while a missing file fails and leaves them as they were.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "EntryFixtures.h"
#include "TempDir.h"
#include "link/DocumentSave.h"
#include "model/CDocumentView.h"
#include "model/CNUBODocument.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

namespace nubo {
namespace {

using test::TempDir;

class RecordingView : public CDocumentView {
public:
    bool initialised = false;
    int refreshes = 0;
    int prompts = 0;

    bool HasInitialUpdate() const override { return initialised; }
    void RefreshActivePane() override { ++refreshes; }
    void PromptSaveAll() override { ++prompts; }
};

// A document wired to a recording view, message list and splash switch.
struct Fixture {
    CNUBODocument doc;
    RecordingView view;
    std::vector<std::string> messages;
    int splashOffs = 0;

    // Both callbacks capture this and the document holds the address of view, so a Fixture has to
    // stay where it was built; a copy would go on reporting into the original.
    Fixture()
    {
        doc.SetView(&view);
        doc.SetMessageSink([this](const std::string &m) { messages.push_back(m); });
        doc.SetSplashOff([this] { ++splashOffs; });
    }
};

TEST(Document, StartsWithTwoEmptyImagesAndNeverMarksItself)
{
    CNUBODocument doc;
    for (const MEMORYIMAGE *image : {&doc.m_imageLeft, &doc.m_imageRight}) {
        for (DATAKIND kind : kImageTableOrder)
            EXPECT_FALSE(AnyPresent(*image, kind));
        EXPECT_EQ(image->bModified, 0);
        EXPECT_EQ(image->bUntitled, 0);
        EXPECT_TRUE(image->strPath.empty());
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.OnNewDocument()); // at start-up, without a view
}

TEST(Document, NewEmptiesOnlyTheLeftTablesOnceTheViewIsUp)
{
    Fixture f;
    test::FillSampleImage(f.doc.m_imageLeft);
    test::FillSampleImage(f.doc.m_imageRight);
    f.doc.m_imageLeft.strPath = "/left.zvd";
    f.doc.m_imageLeft.bModified = 1;
    f.doc.m_imageRight.strPath = "/right.zvd";

    // Before the view's initial update nothing changes.
    EXPECT_TRUE(f.doc.OnNewDocument());
    EXPECT_TRUE(AnyPresent(f.doc.m_imageLeft, DATAKIND_FILE));
    EXPECT_EQ(f.view.refreshes, 0);

    f.view.initialised = true;
    EXPECT_TRUE(f.doc.OnNewDocument());
    for (DATAKIND kind : kImageTableOrder) {
        EXPECT_FALSE(AnyPresent(f.doc.m_imageLeft, kind));
        EXPECT_TRUE(AnyPresent(f.doc.m_imageRight, kind));
    }
    // Only the table contents go. The path and the modified mark keep their values, so the left
    // image is still tied to its file after New.
    EXPECT_EQ(f.doc.m_imageLeft.strPath, "/left.zvd");
    EXPECT_EQ(f.doc.m_imageLeft.bModified, 1);
    EXPECT_EQ(f.doc.m_imageRight.strPath, "/right.zvd");
    EXPECT_EQ(f.view.refreshes, 1);
    EXPECT_TRUE(f.messages.empty());
}

TEST(Document, OpenLoadsTheLeftImage)
{
    TempDir dir;
    auto source = std::make_unique<MEMORYIMAGE>();
    test::FillSampleImage(*source);
    ASSERT_EQ(SaveImageFile(*source, dir.File("a.zvd")), FILE_OK);

    Fixture f;
    EXPECT_TRUE(f.doc.OnOpenDocument(dir.File("a.zvd")));
    EXPECT_TRUE(AnyPresent(f.doc.m_imageLeft, DATAKIND_NAME));
    EXPECT_EQ(f.doc.m_imageLeft.strPath, dir.File("a.zvd"));
    EXPECT_FALSE(AnyPresent(f.doc.m_imageRight, DATAKIND_NAME));
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(f.splashOffs, 0);
}

TEST(Document, ADamagedFileShowsItsMessageSwitchesTheSplashOffAndStillOpens)
{
    TempDir dir;
    // Forty x bytes can be opened and read but are no image, so the failure comes from the
    // contents and not from a missing file.
    test::WriteWholeFile(dir.File("bad.zvd"), std::string(40, 'x'));
    Fixture f;
    test::FillSampleImage(f.doc.m_imageLeft);
    EXPECT_TRUE(f.doc.OnOpenDocument(dir.File("bad.zvd")));
    for (DATAKIND kind : kImageTableOrder)
        EXPECT_FALSE(AnyPresent(f.doc.m_imageLeft, kind));
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0],
              "ＮＵＢＯのファイルでは、ありません。\nまたは、ファイルが壊れている可能性があります。");
    EXPECT_EQ(f.splashOffs, 1);
}

TEST(Document, AFileThatCannotBeOpenedEndsTheOpen)
{
    TempDir dir;
    Fixture f;
    test::FillSampleImage(f.doc.m_imageLeft);
    EXPECT_FALSE(f.doc.OnOpenDocument(dir.File("gone.zvd")));
    ASSERT_EQ(f.messages.size(), 1u);
    // The message names the file alone, without the directory that was passed in.
    EXPECT_EQ(f.messages[0], "gone.zvdがみつかりませんでした。");
    EXPECT_TRUE(AnyPresent(f.doc.m_imageLeft, DATAKIND_GLYPH)); // untouched
}

TEST(Document, CloseAsksTheViewOnceAndLetsItGo)
{
    Fixture f;
    f.doc.OnCloseDocument();
    EXPECT_EQ(f.view.prompts, 1);
    EXPECT_EQ(f.doc.GetView(), nullptr);
    // The first close dropped the view pointer, so a second one has nobody to ask and the count
    // stays at 1.
    f.doc.OnCloseDocument();
    EXPECT_EQ(f.view.prompts, 1);
}

} // namespace
} // namespace nubo
