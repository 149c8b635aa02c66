#pragma once

// The undo and redo history of one pane's memory image. Every change to the image is one step; a step
// keeps, for each slot that the change altered, the entry as it was before and as it was after, so
// that undo and redo put back exactly those slots (payload, group number and presence).
//
// A change is recorded by bracketing it: BeginChange copies the image's four tables aside, EndChange
// compares them with the image and keeps only the slots that differ. Brackets may nest (a move within
// one pane removes and receives in the same image); only the outermost pair makes a step.
//
// The history ends by itself when the image gets other contents as a whole (new, open, a printer
// read): it remembers the image's generation and forgets its steps when the generation is no longer
// the one it left. It also forgets them when it finds a slot changed behind its back, since undoing
// past such a change would mix two states.
//
// The history is bounded: it keeps at most depth steps and at most maxBytes of kept entries (both sides
// of every step, payloads and bookkeeping), dropping the oldest steps first; the newest step is always
// kept. DroppedSteps tells the caller how many went, so that the user can be told.
//
// The modified mark follows the saved state. The image's own flag tells the history when the current
// state was saved (a save clears the flag and the history notices it at its next use), so saving does
// not clear the history; undo and redo set the flag to whether the state they reach is the saved one.
// A change that altered no slot puts the flag back as it was before the change, whatever the code in
// the bracket set it to: a command that ended up changing nothing leaves the pane as saved as it was.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/MemoryImage.h"

namespace nubo {

class CImageHistory {
public:
    static constexpr size_t kDefaultDepth = 100;
    static constexpr size_t kDefaultMaxBytes = size_t{64} * 1024 * 1024;

    explicit CImageHistory(size_t depth = kDefaultDepth, size_t maxBytes = kDefaultMaxBytes);
    ~CImageHistory();
    CImageHistory(const CImageHistory &) = delete;
    CImageHistory &operator=(const CImageHistory &) = delete;

    // Brackets one change of image. EndChange returns true when the change altered a slot and became a
    // step (the steps that could be redone are dropped then); when it altered none, it gives the image
    // back the modified flag it had at BeginChange.
    void BeginChange(const MEMORYIMAGE &image);
    bool EndChange(MEMORYIMAGE &image);

    bool CanUndo(const MEMORYIMAGE &image) const;
    bool CanRedo(const MEMORYIMAGE &image) const;
    // Takes the image one step back or forward; false (image untouched) when there is none or the image
    // no longer holds what the history left in it.
    bool Undo(MEMORYIMAGE &image);
    bool Redo(MEMORYIMAGE &image);

    // Forgets every step.
    void Clear();
    // Forgets every step when the image holds other contents than the ones the history knows.
    void Forget(const MEMORYIMAGE &image);

    // The data kind the next undo or redo changes (the kind of its first slot); none when there is none.
    std::optional<int> UndoKind() const;
    std::optional<int> RedoKind() const;
    // The slots, as (kind, index), that the next undo or redo changes; empty when there is none.
    std::vector<std::pair<int, int>> UndoSlots() const;
    std::vector<std::pair<int, int>> RedoSlots() const;

    size_t UndoCount() const { return m_nPosition; }
    // The bytes the steps keep.
    size_t KeptBytes() const { return m_nBytes; }
    // The steps dropped for the bounds since the last call; the count starts again at 0.
    size_t DroppedSteps();
    size_t RedoCount() const { return m_steps.size() - m_nPosition; }

private:
    struct SlotChange {
        int kind = 0;
        int index = 0;
        MEMORYENTRY before;
        MEMORYENTRY after;
    };
    using Step = std::vector<SlotChange>;

    bool Knows(const MEMORYIMAGE &image) const;
    void NoteSavedState(const MEMORYIMAGE &image);
    // The slots in which after differs from before, taking the old entries out of before.
    static bool MakeStep(MEMORYIMAGE &before, const MEMORYIMAGE &after, Step &step);
    void Push(Step step);
    static size_t BytesOf(const Step &step);
    static std::vector<std::pair<int, int>> SlotsOf(const Step &step);
    void DropOldest();
    // Puts the entries of one side of a step into the image, after checking that the image still holds
    // the other side.
    bool Apply(MEMORYIMAGE &image, const Step &step, bool undo);

    size_t m_nDepth;
    size_t m_nMaxBytes;
    std::deque<Step> m_steps;
    size_t m_nBytes = 0;                    // BytesOf every step kept
    size_t m_nDropped = 0;                  // steps dropped for the bounds, not yet told
    size_t m_nPosition = 0;                 // steps done; the ones after it can be redone
    std::optional<size_t> m_savedPosition;  // the position whose state is the saved file, if known
    uint64_t m_nGeneration = 0;             // the image contents the steps belong to
    bool m_bKnown = false;                  // m_nGeneration names an image (no step without it)
    int m_nDepthOpen = 0;                   // open BeginChange brackets
    std::unique_ptr<MEMORYIMAGE> m_pBefore; // the tables at the outermost BeginChange
    int32_t m_nModifiedBefore = 0;          // the image's modified flag then
    bool m_bBeforeComplete = false;
};

} // namespace nubo
