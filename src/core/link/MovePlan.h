#pragma once

// The plan of a paste or a move of records into consecutive slots of one pane: which records are
// written, in which order, and which source slots the moved records leave empty. The overwrite
// questions are asked while planning, so nothing is written before every answer is known.
//
// A paste, or a move whose targets are not among its own sources, asks for every used target slot in
// turn; いいえ skips that record and ｷｬﾝｾﾙ keeps the records planned before it.
//
// A move within one pane whose targets are among its own sources takes the moved records out of their
// slots first: a slot that holds a record being moved is free for the records that arrive, so it is
// asked for only when it holds a record that is not moved. A record whose target is declined stays in
// its own slot, and so does every moved record whose target is a slot that stays taken that way; a
// moved record for which the pane has no slot left stays too.
// ｷｬﾝｾﾙ leaves everything as it was. Every record is then present exactly once, but for the ones in
// slots the user agreed to overwrite.

#include "COverwriteAnswers.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace nubo {

struct MoveRecord {
    int target = 0;     // the slot of the receiving pane it goes to; -1 when the block runs past the
                        // last slot before it: a moved record without a target stays where it is
    int source = -1;    // the slot it is moved out of; -1 when it is copied (or carries no entry)
    bool empty = false; // it carries no entry: written, it empties its target
};

struct MoveRequest {
    std::vector<MoveRecord> records;        // in the order of the block, targets ascending
    bool samePane = false;                  // the sources are slots of the receiving pane
    std::function<bool(int slot)> occupied; // whether a slot of the receiving pane holds an entry
};

struct MovePlan {
    // The records to write (indexes into the request), each after the moved record whose slot it
    // takes: a batch that stops part way leaves every moved record in one slot at least.
    std::vector<size_t> writes;
    std::vector<int> emptied; // the source slots to empty after the writes, ascending
    std::vector<int> cleared; // the used targets that written empty records empty, ascending
    bool overlapping = false; // the move took its records out of their slots first
};

// Whether the request moves records within one pane onto slots that some of them leave.
bool MoveOverlaps(const MoveRequest &request);

// Plans the request, asking answers for the used slots as described above.
MovePlan PlanMove(const MoveRequest &request, COverwriteAnswers &answers);

// The source slots a move leaves empty once the records aimed at the slots in written have arrived:
// their sources, but for slots of the receiving pane that were written themselves. Ascending.
std::vector<int> LeftSources(const MoveRequest &request, const std::vector<int> &written);

} // namespace nubo
