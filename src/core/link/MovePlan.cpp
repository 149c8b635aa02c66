/*
 * Turns a block of records into an ordered list of writes and the slots to empty afterwards,
 * without touching a slot itself. PlanMove picks one of two planners by MoveOverlaps, then derives
 * the cleared and emptied slots from the writes that were chosen. The overlapping planner first
 * settles which records stay, spreads that to the records behind them, and only then orders the
 * rest, since the ordering relies on the finished stay flags.
 */
#include "MovePlan.h"

#include <algorithm>
#include <map>
#include <set>

namespace nubo {

namespace {

using Action = COverwriteAnswers::Action;

// The record moved out of each source slot.
std::map<int, size_t> RecordsBySource(const MoveRequest &request)
{
    std::map<int, size_t> bySource;
    // emplace keeps the first record when two name the same source; a source of -1 gets no key, so
    // copied records never count as leaving a slot.
    for (size_t i = 0; i < request.records.size(); ++i)
        if (request.records[i].source >= 0)
            bySource.emplace(request.records[i].source, i);
    return bySource;
}

// Records that stay: the declined ones, then every record aimed at the slot of one that stays.
void SpreadStays(const MoveRequest &request, std::vector<bool> &stays)
{
    std::map<int, size_t> byTarget;
    for (size_t i = 0; i < request.records.size(); ++i)
        if (request.records[i].target >= 0)
            byTarget.emplace(request.records[i].target, i);
    for (size_t i = 0; i < stays.size(); ++i) {
        if (!stays[i])
            continue;
        // A chain: the source slot of a record that stays is the target of at most one other record.
        size_t k = i;
        // With moves 3→4, 4→5, 5→6 and slot 6 declined, the third record stays in 5, so the second
        // stays in 4 and the first in 3. Stopping at a record that already stays also ends the
        // walk when the moves form a ring.
        while (request.records[k].source >= 0) {
            const auto it = byTarget.find(request.records[k].source);
            if (it == byTarget.end() || stays[it->second])
                break;
            k = it->second;
            stays[k] = true;
        }
    }
}

// The records that do not stay, each after the moved record whose source slot it is written to.
std::vector<size_t> WriteOrder(const MoveRequest &request, const std::vector<bool> &stays)
{
    const std::map<int, size_t> bySource = RecordsBySource(request);
    std::vector<bool> placed(stays.size(), false);
    std::vector<size_t> order;
    for (size_t i = 0; i < stays.size(); ++i) {
        std::vector<size_t> chain;
        // The placed flags keep a record from being listed twice and end the walk on a ring such
        // as 3→4, 4→3, where no order has each slot vacated first.
        for (size_t k = i; !stays[k] && !placed[k];) {
            placed[k] = true;
            chain.push_back(k);
            const auto it = bySource.find(request.records[k].target);
            if (it == bySource.end() || it->second == k)
                break;
            k = it->second;
        }
        // The walk runs from a record to the one occupying its target, so it is appended
        // backwards: 3→4, 4→5, 5→6 is written as 6, 5, 4.
        order.insert(order.end(), chain.rbegin(), chain.rend());
    }
    return order;
}

MovePlan PlanInTurn(const MoveRequest &request, COverwriteAnswers &answers)
{
    MovePlan plan;
    for (size_t i = 0; i < request.records.size(); ++i) {
        const int target = request.records[i].target;
        if (target < 0)
            continue;
        if (request.occupied(target)) {
            // Slots count from 0 here, while the question gets a number counting from 1.
            const Action action = answers.ForUsedSlot(target + 1);
            if (action == Action::Stop)
                break;
            if (action == Action::Skip)
                continue;
        }
        plan.writes.push_back(i);
    }
    return plan;
}

MovePlan PlanLifted(const MoveRequest &request, COverwriteAnswers &answers)
{
    MovePlan plan;
    plan.overlapping = true;
    const std::map<int, size_t> bySource = RecordsBySource(request);
    std::vector<bool> stays(request.records.size(), false);
    for (size_t i = 0; i < request.records.size(); ++i) {
        const int target = request.records[i].target;
        stays[i] = target < 0;
        if (target < 0 || bySource.contains(target) || !request.occupied(target))
            continue;
        const Action action = answers.ForUsedSlot(target + 1);
        // The writes are still empty here, so PlanMove derives no cleared or emptied slots either.
        if (action == Action::Stop)
            return plan;
        stays[i] = action == Action::Skip;
    }
    SpreadStays(request, stays);
    plan.writes = WriteOrder(request, stays);
    return plan;
}

} // namespace

bool MoveOverlaps(const MoveRequest &request)
{
    // Equal slot numbers in different panes are different slots.
    if (!request.samePane)
        return false;
    const std::map<int, size_t> bySource = RecordsBySource(request);
    return std::ranges::any_of(
        request.records, [&bySource](const MoveRecord &record) { return bySource.contains(record.target); });
}

MovePlan PlanMove(const MoveRequest &request, COverwriteAnswers &answers)
{
    MovePlan plan = MoveOverlaps(request) ? PlanLifted(request, answers) : PlanInTurn(request, answers);
    std::vector<int> written;
    for (size_t i : plan.writes) {
        const MoveRecord &record = request.records[i];
        written.push_back(record.target);
        if (record.empty && request.occupied(record.target))
            plan.cleared.push_back(record.target);
    }
    std::ranges::sort(plan.cleared);
    plan.emptied = LeftSources(request, written);
    return plan;
}

std::vector<int> LeftSources(const MoveRequest &request, const std::vector<int> &written)
{
    const std::set<int> writtenSet(written.begin(), written.end());
    std::set<int> left;
    for (const MoveRecord &record : request.records)
        if (record.source >= 0 && writtenSet.contains(record.target))
            left.insert(record.source);
    // After 3→4, 4→5, 5→6 the sources 4 and 5 hold new records, so only 3 is left. If just 6 and 5
    // were written, the result is 4.
    if (request.samePane)
        for (int slot : written)
            left.erase(slot);
    return {left.begin(), left.end()};
}

} // namespace nubo
