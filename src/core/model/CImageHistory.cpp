/*
 * Records changes to a memory image as steps of altered slots and replays them in either
 * direction. BeginChange copies the tables, EndChange has MakeStep compare them and Push store the
 * result, and Undo and Redo go through Apply. m_nPosition divides the steps: those before it are
 * done, those from it on can be redone. The saved position is counted on the same scale, so
 * whatever moves or drops steps must keep both in line. When a copy or a check fails, the history
 * is cleared rather than left partly valid.
 */
#include "CImageHistory.h"

#include <algorithm>
#include <new>
#include <utility>

namespace nubo {

namespace {

bool SameEntry(const MEMORYENTRY &a, const MEMORYENTRY &b)
{
    return a.bPresent == b.bPresent && a.wGroup == b.wGroup && a.nLength == b.nLength &&
           std::ranges::equal(a.Payload(), b.Payload());
}

} // namespace

// A depth of at least 1 lets the step just pushed survive the trimming in Push.
CImageHistory::CImageHistory(size_t depth, size_t maxBytes)
    : m_nDepth(std::max<size_t>(depth, 1)), m_nMaxBytes(maxBytes)
{
}

CImageHistory::~CImageHistory() = default;

bool CImageHistory::Knows(const MEMORYIMAGE &image) const
{
    return m_bKnown && image.nGeneration == m_nGeneration;
}

void CImageHistory::Clear()
{
    m_steps.clear();
    m_nBytes = 0;
    m_nPosition = 0;
    m_savedPosition.reset();
    m_bKnown = false;
}

// Inside an open bracket nothing is forgotten, because EndChange takes over a new generation as
// part of the change.
void CImageHistory::Forget(const MEMORYIMAGE &image)
{
    if (m_nDepthOpen == 0 && !Knows(image))
        Clear();
}

void CImageHistory::NoteSavedState(const MEMORYIMAGE &image)
{
    // A clear flag means the state at the current position is the one in the file (just loaded, or
    // saved since); a set flag at the position taken for saved means a change the history did not see.
    if (!image.bModified)
        m_savedPosition = m_nPosition;
    else if (m_savedPosition == m_nPosition)
        m_savedPosition.reset();
}

void CImageHistory::BeginChange(const MEMORYIMAGE &image)
{
    // Inner brackets only raise the count, so the copy taken by the outermost one stays the state
    // to compare with.
    if (m_nDepthOpen++ > 0)
        return;
    if (!Knows(image)) {
        Clear();
        m_nGeneration = image.nGeneration;
        m_bKnown = true;
    }
    // This follows Clear, which resets both positions, and precedes the code in the bracket, which
    // may set the modified flag.
    NoteSavedState(image);
    m_nModifiedBefore = image.bModified;
    // Running out of memory here does not stop the change itself; m_bBeforeComplete stays false
    // and EndChange then ends the history.
    m_pBefore.reset(new (std::nothrow) MEMORYIMAGE);
    m_bBeforeComplete = m_pBefore && CopyImage(*m_pBefore, image);
}

bool CImageHistory::EndChange(MEMORYIMAGE &image)
{
    if (m_nDepthOpen == 0 || --m_nDepthOpen > 0)
        return false;
    // Moved into a local so that the copied tables are freed on every way out.
    const std::unique_ptr<MEMORYIMAGE> before = std::move(m_pBefore);
    Step step;
    // A change that could not be kept cannot be undone, and undoing the steps before it would mix its
    // slots with older ones: the history ends there.
    if (!m_bBeforeComplete || !MakeStep(*before, image, step)) {
        Clear();
        return false;
    }
    // A list import gives the image a new generation; the contents are still the ones of this history.
    m_nGeneration = image.nGeneration;
    m_bKnown = true;
    if (step.empty()) {
        image.bModified = m_nModifiedBefore;
        return false;
    }
    Push(std::move(step));
    return true;
}

// Moves the old entries out of `before`, which is therefore used up afterwards. On false the step
// may be half filled and must be discarded, as EndChange does.
bool CImageHistory::MakeStep(MEMORYIMAGE &before, const MEMORYIMAGE &after, Step &step)
{
    for (DATAKIND kind : kImageTableOrder) {
        const auto was = Table(before, kind);
        const auto now = Table(after, kind);
        for (size_t i = 0; i < was.size(); ++i) {
            if (SameEntry(was[i], now[i]))
                continue;
            SlotChange change;
            change.kind = kind;
            change.index = static_cast<int>(i);
            change.before = std::move(was[i]);
            if (!CopyEntry(change.after, now[i]))
                return false;
            step.push_back(std::move(change));
        }
    }
    return true;
}

size_t CImageHistory::BytesOf(const Step &step)
{
    size_t bytes = sizeof(Step);
    for (const SlotChange &change : step)
        bytes += sizeof(SlotChange) + change.before.Payload().size() + change.after.Payload().size();
    return bytes;
}

size_t CImageHistory::DroppedSteps()
{
    return std::exchange(m_nDropped, 0);
}

// A new step replaces whatever could be redone. With five steps and position 3, the steps at index
// 3 and 4 go, the new one takes index 3 and the position becomes 4. A saved position of 4 or 5 can
// no longer be reached, while 3 still can.
void CImageHistory::Push(Step step)
{
    // The bytes are subtracted while the steps still exist to be measured.
    for (size_t i = m_nPosition; i < m_steps.size(); ++i)
        m_nBytes -= BytesOf(m_steps[i]);
    m_steps.erase(m_steps.begin() + static_cast<long>(m_nPosition), m_steps.end());
    if (m_savedPosition && *m_savedPosition > m_nPosition)
        m_savedPosition.reset(); // the saved state was among the undone steps, which are gone now
    m_nBytes += BytesOf(step);
    m_steps.push_back(std::move(step));
    ++m_nPosition;
    // The size test in the second condition keeps a single step that alone exceeds m_nMaxBytes.
    while (m_steps.size() > m_nDepth || (m_nBytes > m_nMaxBytes && m_steps.size() > 1))
        DropOldest();
}

// Positions count from the front, so both move down by one: position 5 with saved position 2
// becomes 4 and 1. A saved position of 0 is the state before the dropped step, which undo can no
// longer reach. Push has just raised the position, so it is at least 1 here.
void CImageHistory::DropOldest()
{
    m_nBytes -= BytesOf(m_steps.front());
    m_steps.pop_front();
    --m_nPosition;
    ++m_nDropped;
    if (m_savedPosition && *m_savedPosition == 0)
        m_savedPosition.reset();
    else if (m_savedPosition)
        --*m_savedPosition;
}

bool CImageHistory::CanUndo(const MEMORYIMAGE &image) const
{
    return m_nDepthOpen == 0 && Knows(image) && m_nPosition > 0;
}

std::optional<int> CImageHistory::UndoKind() const
{
    // The step before the position is the next to undo, the one at the position the next to redo;
    // with position 2 these are index 1 and index 2.
    if (m_nPosition == 0 || m_steps[m_nPosition - 1].empty())
        return std::nullopt;
    return m_steps[m_nPosition - 1].front().kind;
}

std::optional<int> CImageHistory::RedoKind() const
{
    if (m_nPosition >= m_steps.size() || m_steps[m_nPosition].empty())
        return std::nullopt;
    return m_steps[m_nPosition].front().kind;
}

bool CImageHistory::CanRedo(const MEMORYIMAGE &image) const
{
    return m_nDepthOpen == 0 && Knows(image) && m_nPosition < m_steps.size();
}

std::vector<std::pair<int, int>> CImageHistory::UndoSlots() const
{
    return m_nPosition > 0 ? SlotsOf(m_steps[m_nPosition - 1]) : std::vector<std::pair<int, int>>();
}

std::vector<std::pair<int, int>> CImageHistory::RedoSlots() const
{
    return m_nPosition < m_steps.size() ? SlotsOf(m_steps[m_nPosition]) : std::vector<std::pair<int, int>>();
}

std::vector<std::pair<int, int>> CImageHistory::SlotsOf(const Step &step)
{
    std::vector<std::pair<int, int>> slots;
    for (const SlotChange &change : step)
        slots.emplace_back(change.kind, change.index);
    return slots;
}

bool CImageHistory::Undo(MEMORYIMAGE &image)
{
    if (!CanUndo(image))
        return false;
    // The flag is read before it is overwritten below, since a save made after the last step shows
    // only there.
    NoteSavedState(image);
    if (!Apply(image, m_steps[m_nPosition - 1], true)) {
        Clear();
        return false;
    }
    --m_nPosition;
    // An unknown saved position is an empty optional and differs from any number, so the image
    // then counts as modified.
    image.bModified = m_savedPosition != m_nPosition ? 1 : 0;
    return true;
}

bool CImageHistory::Redo(MEMORYIMAGE &image)
{
    if (!CanRedo(image))
        return false;
    NoteSavedState(image);
    if (!Apply(image, m_steps[m_nPosition], false)) {
        Clear();
        return false;
    }
    ++m_nPosition;
    image.bModified = m_savedPosition != m_nPosition ? 1 : 0;
    return true;
}

bool CImageHistory::Apply(MEMORYIMAGE &image, const Step &step, bool undo)
{
    // Everything is checked and copied first, so the image changes either in every slot of the step or
    // in none.
    std::vector<MEMORYENTRY> fresh(step.size());
    for (size_t i = 0; i < step.size(); ++i) {
        const SlotChange &change = step[i];
        const MEMORYENTRY *entry = GetEntry(image, change.kind, change.index);
        // Undo expects to find the `after` side in the image and redo the `before` side; anything
        // else means that the slot was changed outside the history.
        if (!entry || !SameEntry(*entry, undo ? change.after : change.before))
            return false;
        if (!CopyEntry(fresh[i], undo ? change.before : change.after))
            return false;
    }
    // Nothing can fail from here on: each slot was found in the first loop, and the prepared
    // copies are only moved in.
    for (size_t i = 0; i < step.size(); ++i)
        *GetEntry(image, step[i].kind, step[i].index) = std::move(fresh[i]);
    return true;
}

} // namespace nubo
