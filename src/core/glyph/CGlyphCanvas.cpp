/*
 * Runs an editing session on one glyph. Mouse events go to the drawing state of the current tool,
 * and changes arrive as commands through ExecuteCommand, which applies them to the glyph and its
 * content glyph, takes over the selection they leave and keeps them for undo. Selections are held
 * in half dots, while clipboard blocks and paste areas use whole dots. The capture flag ties a
 * gesture together: a tool sets it on the press, and moves and releases are ignored without it.
 */
#include "CGlyphCanvas.h"

#include <algorithm>
#include <cstring>

#include "MonoStretch.h"
#include "glyph/commands/CCharacterCommand.h"
#include "glyph/commands/CDeleteCommand.h"
#include "glyph/commands/CInvertCommand.h"
#include "glyph/commands/CPasteCommand.h"
#include "glyph/commands/CRotateLeftCommand.h"
#include "glyph/commands/CRotateRightCommand.h"
#include "glyph/tools/CBrushState.h"
#include "glyph/tools/CDrawEllipseState.h"
#include "glyph/tools/CDrawRectState.h"
#include "glyph/tools/CEraserState.h"
#include "glyph/tools/CFillEllipseState.h"
#include "glyph/tools/CFillRectState.h"
#include "glyph/tools/CLineState.h"
#include "glyph/tools/CPenState.h"
#include "glyph/tools/CSelectRectState.h"

namespace nubo {

namespace {

void PutInt32(std::vector<uint8_t> &out, size_t pos, int32_t value)
{
    // Going through unsigned makes the shifts well defined for negative values: 300 is stored as
    // the bytes 2C 01 00 00 and -1 as four FF bytes. The caller guarantees four bytes from pos on.
    const auto v = uint32_t(value);
    for (size_t i = 0; i < 4; ++i)
        out[pos + i] = uint8_t(v >> (8 * i));
}

int32_t GetInt32(std::span<const uint8_t> in, size_t pos)
{
    uint32_t v = 0;
    // Each byte is widened before the shift, so a top byte of 0x80 or more does not overflow a
    // signed int.
    for (size_t i = 0; i < 4; ++i)
        v |= uint32_t(in[pos + i]) << (8 * i);
    return int32_t(v);
}

// a × b / c rounded to the nearest integer, for positive numbers.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c)
{
    // Adding half the divisor before a truncating division rounds halves up, and doubling both
    // sides keeps that half a whole number when c is odd. 5 × 24 / 16 is 7.5, computed as (240 +
    // 16) / 32 = 8.
    return (2 * a * b + c) / (2 * c);
}

// A selection in a clipboard block lies near its glyph: a moved selection stays within one glyph
// size of it. Anything else is not a block this program wrote.
bool PlausibleCoordinate(int32_t v)
{
    return v >= -kMaxGlyphDots && v <= 2 * kMaxGlyphDots;
}

} // namespace

CGlyphCanvas::CGlyphCanvas(IGlyphCanvasHost &host) : m_host(host)
{
    // The index is the tool number, and every slot is filled because events go to the current slot
    // without a null check. The states work on m_glyph itself, so a new glyph is assigned into it.
    m_states[kToolNone] = std::make_unique<CDrawState>(*this, m_glyph);
    m_states[kToolPencil] = std::make_unique<CPenState>(*this, m_glyph);
    m_states[kToolBrush] = std::make_unique<CBrushState>(*this, m_glyph);
    m_states[kToolLine] = std::make_unique<CLineState>(*this, m_glyph);
    m_states[kToolRect] = std::make_unique<CDrawRectState>(*this, m_glyph);
    m_states[kToolFillRect] = std::make_unique<CFillRectState>(*this, m_glyph);
    m_states[kToolEllipse] = std::make_unique<CDrawEllipseState>(*this, m_glyph);
    m_states[kToolFillEllipse] = std::make_unique<CFillEllipseState>(*this, m_glyph);
    m_states[kToolSelect] = std::make_unique<CSelectRectState>(*this, m_glyph, m_content);
    m_states[kToolEraser] = std::make_unique<CEraserState>(*this, m_glyph);
    RecalcLayout();
}

CGlyphCanvas::~CGlyphCanvas()
{
    m_undo.clear();
    for (auto &state : m_states)
        state.reset();
}

void CGlyphCanvas::Notify()
{
    if (m_onChange)
        m_onChange();
}

void CGlyphCanvas::RecalcLayout()
{
    m_layout.RecalcLayout(m_nClientWidth, m_nClientHeight, m_glyph.Width(), m_glyph.Height());
}

void CGlyphCanvas::SetClientSize(int width, int height)
{
    m_nClientWidth = width;
    m_nClientHeight = height;
    RecalcLayout();
    m_host.InvalidateCanvas();
}

void CGlyphCanvas::SetGlyph(const CGlyph &glyph)
{
    // The gesture has to end while the old glyph is still in place, since a tool's cancel may
    // compare its preview with it, as the line tool does.
    CancelMode();
    m_glyph = glyph;
    RecalcLayout();
    m_rcSelection = {};
    // The stored commands belong to the old glyph. Dropping them does not run the change callback.
    ClearUndo();
    m_host.InvalidateCanvas();
}

const CGlyph &CGlyphCanvas::DisplayGlyph() const
{
    const CGlyph *shown = m_states[size_t(m_nTool)]->GetDisplayGlyph();
    return shown ? *shown : m_glyph;
}

void CGlyphCanvas::SetTool(int tool)
{
    // Ignoring numbers out of range keeps m_nTool a valid index into m_states.
    if (tool < 0 || tool >= kToolCount)
        return;
    // Must come before m_nTool changes, because the cancel goes to whichever tool is current.
    CancelMode();
    // Only the tool being left is looked at, so choosing the selection tool again also drops the
    // selection.
    if (m_nTool == kToolSelect)
        SetSelection({});
    m_nTool = tool;
}

GlyphRect CGlyphCanvas::SelectionClientRect() const
{
    if (m_rcSelection.IsEmpty())
        return {};
    GlyphRect r = SelectionToDots(m_rcSelection);
    m_layout.DotsToClient(r);
    return r;
}

std::optional<TrackerOutline> CGlyphCanvas::TrackerOutlineShown() const
{
    return m_states[size_t(m_nTool)]->GetTrackerOutline();
}

void CGlyphCanvas::ExecuteCommand(std::unique_ptr<CDrawCommand> command)
{
    if (!command)
        return;
    // The command is stored before it runs, and its RectAfter is read only once Execute has
    // returned. The callback comes last, so it sees the new glyph, selection and history together.
    m_undo.push_back(std::move(command));
    CDrawCommand &cmd = *m_undo.back();
    cmd.Execute(m_glyph, m_content);
    SetSelection(cmd.RectAfter());
    Notify();
}

void CGlyphCanvas::Undo()
{
    if (m_undo.empty())
        return;
    // The command leaves the stack before it is reversed and is destroyed before the callback, so
    // CanUndo already answers for the shorter history there.
    std::unique_ptr<CDrawCommand> command = std::move(m_undo.back());
    m_undo.pop_back();
    command->Undo(m_glyph, m_content);
    SetSelection(command->RectBefore());
    command.reset();
    Notify();
}

void CGlyphCanvas::ClearUndo()
{
    m_undo.clear();
}

void CGlyphCanvas::RepaintIfChanged(const CGlyph &shown, const CGlyph &preview)
{
    // Only the rows in use are compared, so differences in the rest of the store cause no repaint.
    // The clamp keeps the count within the store.
    const size_t count = size_t(std::clamp(m_glyph.Height() * m_glyph.Stride(), 0, kGlyphStoreBytes));
    if (std::memcmp(shown.Store().data(), preview.Store().data(), count) != 0)
        m_host.InvalidateCanvas();
}

void CGlyphCanvas::SetSelection(const GlyphRect &rect)
{
    // The repaint is requested even when the rectangle stays the same, which ExecuteCommand and
    // Undo rely on to show changed dots.
    m_rcSelection = rect.Normalized();
    m_host.InvalidateCanvas();
}

void CGlyphCanvas::SelectAll()
{
    // No command is made, so selecting everything cannot be undone and does not run the callback.
    // The factor 2 turns dots into half dots: a 16 by 16 glyph gives 0, 0, 32, 32.
    m_content = m_glyph;
    SetSelection({0, 0, 2 * m_glyph.Width(), 2 * m_glyph.Height()});
}

void CGlyphCanvas::DeleteSelection()
{
    if (HasSelection())
        ExecuteCommand(std::make_unique<CDeleteCommand>(m_rcSelection));
}

void CGlyphCanvas::InvertSelection()
{
    // Unlike a delete, this makes a command even for an empty selection, so the history grows and
    // the callback runs either way. The two rotations do the same.
    ExecuteCommand(std::make_unique<CInvertCommand>(m_rcSelection));
}

void CGlyphCanvas::RotateSelectionRight()
{
    ExecuteCommand(std::make_unique<CRotateRightCommand>(m_rcSelection));
}

void CGlyphCanvas::RotateSelectionLeft()
{
    ExecuteCommand(std::make_unique<CRotateLeftCommand>(m_rcSelection));
}

GlyphRect CGlyphCanvas::CharacterArea() const
{
    // Worked out from the same selection that DrawCharacter hands to its command, so the selection
    // should not change between the two calls.
    return CCharacterCommand::TargetArea(m_rcSelection, m_glyph.Width(), m_glyph.Height());
}

void CGlyphCanvas::DrawCharacter(const CGlyph &drawn)
{
    ExecuteCommand(std::make_unique<CCharacterCommand>(m_rcSelection, drawn));
}

std::optional<std::vector<uint8_t>> CGlyphCanvas::CopySelectionBlock() const
{
    if (!HasSelection())
        return std::nullopt;
    std::vector<uint8_t> block(kGlyphClipBlockSize, 0);
    // Integer division turns half dots into dots, so an odd value loses its half: 7 becomes 3.
    PutInt32(block, 0, m_rcSelection.left / 2);
    PutInt32(block, 4, m_rcSelection.top / 2);
    PutInt32(block, 8, m_rcSelection.right / 2);
    PutInt32(block, 12, m_rcSelection.bottom / 2);
    PutInt32(block, 16, m_glyph.Width());
    PutInt32(block, 20, m_glyph.Height());
    // The six 4-byte numbers end at offset 24, and the store fills the rest of the block.
    // PasteGlyphBlock reads the same offsets, so both must change together.
    const auto store = m_glyph.Store();
    std::copy(store.begin(), store.end(), block.begin() + 24);
    return block;
}

bool CGlyphCanvas::PasteGlyphBlock(std::span<const uint8_t> block, bool scale)
{
    // A longer block is accepted, and its extra bytes are ignored.
    if (block.size() < kGlyphClipBlockSize)
        return false;
    const GlyphRect sel{GetInt32(block, 0), GetInt32(block, 4), GetInt32(block, 8), GetInt32(block, 12)};
    CGlyph source;
    if (!source.LoadStore(GetInt32(block, 16), GetInt32(block, 20), block.subspan(24, kGlyphStoreBytes)))
        return false;
    // The range tests come before the widths are taken, so the subtractions cannot overflow. A
    // selection may lie partly outside its glyph but must not be larger than it.
    if (!PlausibleCoordinate(sel.left) || !PlausibleCoordinate(sel.top) || !PlausibleCoordinate(sel.right) ||
        !PlausibleCoordinate(sel.bottom) || sel.IsEmpty() || sel.Width() > source.Width() ||
        sel.Height() > source.Height())
        return false;

    const int sw = sel.Width();
    const int sh = sel.Height();
    const int W = m_glyph.Width();
    const int H = m_glyph.Height();
    int w = 0;
    int h = 0;
    MonoArea from{sel.left, sel.top, 0, 0};
    if (scale) {
        // Scaling by the ratio of the two glyph sizes lets the selection keep its share of the
        // glyph: 8 dots of 16 become 12 of 24.
        w = int(MulDivRound(sw, W, source.Width()));
        h = int(MulDivRound(sh, H, source.Height()));
        from.width = sw;
        from.height = sh;
    } else {
        // Unscaled, whatever is too wide or too high is cut off at the right and bottom.
        w = std::min(sw, W);
        h = std::min(sh, H);
        from.width = w;
        from.height = h;
    }
    MonoBitmap result = MonoBitmap::FromGlyph(m_glyph);
    StretchMono(MonoBitmap::FromGlyph(source), from, result, {0, 0, w, h}, StretchMode::Or);
    PasteResult(result, w, h);
    return true;
}

bool CGlyphCanvas::PasteBitmap(const MonoBitmap &bitmap, bool scale)
{
    if (bitmap.IsEmpty())
        return false;
    const int W = m_glyph.Width();
    const int H = m_glyph.Height();
    MonoBitmap result = MonoBitmap::FromGlyph(m_glyph);
    int w = W;
    int h = H;
    if (scale) {
        // Shrinking keeps every inked pixel, as the platform's default stretching of a picture onto
        // a monochrome bitmap keeps the dark ones.
        StretchMono(bitmap, {0, 0, bitmap.Width(), bitmap.Height()}, result, {0, 0, W, H}, StretchMode::Or);
    } else {
        w = std::min(bitmap.Width(), W);
        h = std::min(bitmap.Height(), H);
        StretchMono(bitmap, {0, 0, w, h}, result, {0, 0, w, h}, StretchMode::Copy);
    }
    PasteResult(result, w, h);
    return true;
}

void CGlyphCanvas::PasteResult(const MonoBitmap &result, int w, int h)
{
    // Taken before the command runs, because ExecuteCommand replaces m_rcSelection.
    const GlyphRect before = m_rcSelection;
    const GlyphRect after{0, 0, 2 * w, 2 * h};
    ExecuteCommand(std::make_unique<CPasteCommand>(before, after, result));
    // Has to follow the command, since only then does m_glyph hold the pasted dots. This rectangle
    // is in dots, unlike before and after.
    m_glyph.CopyArea(m_content, GlyphRect{0, 0, w, h});
}

void CGlyphCanvas::OnLButtonDown(int x, int y)
{
    // A press while a gesture still holds the mouse means its release was lost: drop that gesture
    // rather than joining the two.
    CancelMode();
    // Comparing the outline around the tool's call catches a tracker change that alters neither
    // the glyph nor the selection.
    const auto outline = TrackerOutlineShown();
    m_states[size_t(m_nTool)]->OnLButtonDown(x, y);
    if (TrackerOutlineShown() != outline)
        m_host.InvalidateCanvas();
}

void CGlyphCanvas::OnMouseMove(int x, int y)
{
    if (!m_bCapture)
        return;
    const auto outline = TrackerOutlineShown();
    m_states[size_t(m_nTool)]->OnMouseMove(x, y);
    if (TrackerOutlineShown() != outline)
        m_host.InvalidateCanvas();
}

void CGlyphCanvas::OnLButtonUp(int x, int y)
{
    if (!m_bCapture)
        return;
    const auto outline = TrackerOutlineShown();
    m_states[size_t(m_nTool)]->OnLButtonUp(x, y);
    m_bCapture = false;
    if (TrackerOutlineShown() != outline)
        m_host.InvalidateCanvas();
}

void CGlyphCanvas::CancelMode()
{
    if (!m_bCapture)
        return;
    // Cleared first, so a cancel that arrives from inside the tool's handler returns at once.
    m_bCapture = false;
    const auto outline = TrackerOutlineShown();
    m_states[size_t(m_nTool)]->OnCancelMode();
    if (TrackerOutlineShown() != outline)
        m_host.InvalidateCanvas();
}

CanvasCursor CGlyphCanvas::CursorAt(int x, int y) const
{
    const CanvasCursor cursor = m_states[size_t(m_nTool)]->OnSetCursor(x, y);
    if (cursor != CanvasCursor::None)
        return cursor;
    return m_layout.GridRect().Contains({x, y}) ? CanvasCursor::Cross : CanvasCursor::Arrow;
}

} // namespace nubo
