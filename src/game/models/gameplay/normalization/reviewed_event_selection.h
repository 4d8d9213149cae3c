#pragma once

// The next-event selection of normalizable.h with a say for its caller, who may leave out what a
// part offers: the normalizer passes over an event that failed.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/normalizable.h"

namespace game {

// `review(part, offered, bound)` is called for every present part with its index in the list,
// what it offered up to `bound` (null for nothing) and that bound; true leaves the offered event
// out. Otherwise as SelectNextEvent; `selectedPart` is the index of the winner's part.
using ReviewOfferedEvent =
    std::function<bool(size_t part, const INEvent<IGameplayModel>* offered, base::DateTime bound)>;
std::unique_ptr<INEvent<IGameplayModel>> SelectReviewedNextEvent(
    IGameplayModel& model, std::span<const LazyNormalizable> normalizables, base::DateTime time,
    const ReviewOfferedEvent& review, size_t& selectedPart);

}  // namespace game
