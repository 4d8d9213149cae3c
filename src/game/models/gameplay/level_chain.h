#pragma once

// The walk along a static row's level links (its previous or next level), shared by the row
// types that chain their levels.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {

struct LevelChainWalk {
  bool found = false;  // `stop` answered true for a link
  int32_t steps = 0;   // rows reached
};

// Follows `link` from `start` through `section`'s rows (`lookup(section, id)`), asking `stop`
// about each link before its row is looked up. Ends at an unset link, at a link to a missing row
// and at a link back to a row already passed (both given to the section's ReportBrokenChain).
// Without a section the first link to follow ends the walk.
template <class TRow, class TId, class TSection, class TLookup, class TStop>
LevelChainWalk WalkLevelChain(const TSection* section, const TRow& start,
                              std::optional<TId> TRow::*link, TLookup lookup, TStop stop) {
  LevelChainWalk walked;
  std::vector<TId> passed{start.Id};
  std::shared_ptr<const TRow> held;  // the current row, when not `start`
  const TRow* row = &start;
  while (const std::optional<TId>& next = row->*link) {
    if (stop(*next)) {
      walked.found = true;
      return walked;
    }
    if (std::find(passed.begin(), passed.end(), *next) != passed.end()) {
      if (section) section->ReportBrokenChain(start.Id, *next, /*missing=*/false);
      return walked;
    }
    held = section ? lookup(*section, *next) : nullptr;
    if (!held) {
      if (section) section->ReportBrokenChain(start.Id, *next, /*missing=*/true);
      return walked;
    }
    passed.push_back(*next);
    row = held.get();
    ++walked.steps;
  }
  return walked;
}

}  // namespace game
