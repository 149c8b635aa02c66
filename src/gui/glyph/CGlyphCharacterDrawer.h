#pragma once

// The glyph editor's characters ("文字から作成" and "下絵"): a character drawn into the size on the
// canvas (its selection, else the whole glyph) as one command, and when asked into every other size
// offered too, each undoable once its size is shown; and the last character shown behind the dots of
// the size on the canvas.

#include <optional>
#include <string>
#include <vector>

#include "CCharacterDialog.h"
#include "CPendingCharacters.h"

namespace nubo {

class CGlyph;
class CGlyphEditCtrl;
class CGlyphEditState;
class CGlyphListBox;

class CGlyphCharacterDrawer {
public:
    CGlyphCharacterDrawer(CGlyphEditCtrl &canvas, const CGlyphListBox &sizes, CGlyphEditState &state);

    // Draws a character as the character dialog's OK does. The program's message, and nothing
    // changed, when it cannot be drawn.
    std::optional<std::string> Draw(const CharacterRequest &request);
    // Shows glyph, the standard size index, on the canvas: characters drawn into it while another size
    // was shown become its history again.
    void ShowSize(int index, const CGlyph &glyph);
    // Another entry was loaded: nothing waits for its size any more.
    void Forget() { m_pending.Clear(); }

    const std::optional<CharacterRequest> &LastCharacter() const { return m_lastCharacter; }
    bool IsTraceShown() const { return m_bTrace; }
    void SetTraceShown(bool shown);
    // Renders the trace picture for the size on the canvas, or takes it away.
    void UpdateTrace();

private:
    // The standard size indexes (0 … 6) that the size list offers.
    std::vector<int> OfferedSizes() const;

    CGlyphEditCtrl &m_canvas;
    const CGlyphListBox &m_sizes;
    CGlyphEditState &m_state;
    CPendingCharacters m_pending;
    std::optional<CharacterRequest> m_lastCharacter;
    bool m_bTrace = false;
};

} // namespace nubo
