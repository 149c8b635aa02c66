#pragma once

// The preview under an entry list: a few lines of text and, for glyph entries, a picture with the
// glyph drawn 32 and 96 dots high side by side. It scrolls sideways; the thumb of its scroll bar
// moves the content only when it is released.

#include <QAbstractScrollArea>
#include <QImage>
#include <QStringList>

#include "glyph/MonoBitmap.h"

namespace nubo {

class CStaticContainer;

class CStaticPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The picture: 144 × 96 dots; the first glyph goes into the 32-dot square at the bottom left,
    // the second into the 96-dot square at x 48.
    static constexpr int kPictureWidth = 144;
    static constexpr int kPictureHeight = 96;

    explicit CStaticPreview(QWidget *parent = nullptr);

    void SetContainer(CStaticContainer *container) { m_pContainer = container; }
    CStaticContainer *Container() const { return m_pContainer; }

    // Stores the lines, composes the picture and repaints; returns the content width in pixels.
    int SetContent(const QStringList &lines, const MonoBitmap *first, const MonoBitmap *second);
    // Composes the picture from the two bitmaps (either may be missing or empty); 144, or 0 without
    // a picture.
    int SetGlyphImages(const MonoBitmap *first, const MonoBitmap *second);
    // Fills the preview and sets its scroll range (what the container's SetPreview does).
    void SetPreview(const QStringList &lines, const MonoBitmap *first, const MonoBitmap *second);
    // Empties the lines, drops the picture and resets the scroll bar.
    void ClearPreview();

    // Character height of the form's font.
    int GetLineHeight() const;

    const QStringList &Lines() const { return m_lines; }
    // The composed picture, 1 bit per dot (1 = ink); a null image when there is none.
    const MonoBitmap &Picture() const { return m_bitmap; }
    bool HasPicture() const { return !m_bitmap.IsEmpty(); }

    // The scroll range as the preview keeps it: maximum content extent and page.
    int ScrollExtent() const { return m_nExtent; }
    int ScrollPage() const { return m_nPage; }
    int ScrollPosition() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetScrollRange(int extent);
    int TextLineHeight() const;

    CStaticContainer *m_pContainer = nullptr;
    QStringList m_lines;
    MonoBitmap m_bitmap;
    int m_nExtent = 2;
    int m_nPage = 0;
};

} // namespace nubo
