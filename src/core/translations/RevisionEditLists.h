#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquist {

// How a translation of an earlier program revision is brought to the literal numbering of
// this one. Each earlier revision has an edit list (or none, when its numbering did not
// change) that turns its numbering into that of the next revision.
class RevisionEditLists {
public:
    // The earlier revisions: 0.0 .. 10.0, then 10.01 .. 10.25 (indexes 0..35).
    static constexpr int kRevisions = 36;

    // The index of a file's revision (exact match), or nothing for a revision not in the list.
    static std::optional<int> RevisionIndex(float revision);
    // The edit list of revision index `index`; empty for a revision without one.
    static std::span<const std::int32_t> List(int index);

    // One revision's step: a positive word N inserts an empty text in front of the text that
    // had number N before the step (N repeated inserts as many), -N removes that text, and 0
    // with the word after it changes nothing. The words stand in ascending order of N.
    static void ApplyStep(std::vector<std::string>& texts, std::span<const std::int32_t> list);
    // The steps of revision `fromIndex` and every later one, in order.
    static void Upgrade(std::vector<std::string>& texts, int fromIndex);
};

} // namespace velquist
