#pragma once

// The column of size thumbnails in the glyph editor: one item per offered glyph size, smallest area
// first, each showing its glyph at one screen pixel per dot above the text "16x16". The list only
// shows; the editor moves its selection ("戻る", "次へ") and scrolls it through its own scroll bar.
// Item text is the size text, so screen readers name every item.

#include <QListWidget>

#include <array>

#include "glyph/CGlyph.h"

namespace nubo {

class CGlyphListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1022;

    explicit CGlyphListBox(QWidget *parent = nullptr);

    // The glyphs the items show (the editor's seven standard sizes; not owned).
    void SetGlyphs(const std::array<CGlyph, kGlyphSizeCount> *glyphs) { m_pGlyphs = glyphs; }

    // Adds an item for glyph number index, kept in order of glyph area.
    void AddGlyph(int index);
    // The glyph number of a row, or −1.
    int GlyphIndexAt(int row) const;
    // The glyph of a row, or null.
    const CGlyph *GlyphAt(int row) const;

    int ItemHeight() const;
    int ItemWidth() const;
    // The first visible row, and scrolling to make a row the first.
    int TopIndex() const;
    void SetTopIndex(int row);
    // The height available to the items.
    int ClientHeight() const;

private:
    const std::array<CGlyph, kGlyphSizeCount> *m_pGlyphs = nullptr;
};

} // namespace nubo
