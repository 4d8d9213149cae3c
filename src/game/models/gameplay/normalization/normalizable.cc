/*
 * Picks the earliest due event in one walk over the parts, narrowing the time bound with each
 * candidate it accepts.
 */
#include "game/models/gameplay/normalization/normalizable.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/reviewed_event_selection.h"

namespace game {

std::unique_ptr<INEvent<IGameplayModel>> SelectNextEvent(
    IGameplayModel& model, std::span<const LazyNormalizable> normalizables, base::DateTime time) {
  size_t selectedPart = 0;
  return SelectReviewedNextEvent(model, normalizables, time, {}, selectedPart);
}

std::unique_ptr<INEvent<IGameplayModel>> SelectReviewedNextEvent(
    IGameplayModel& model, std::span<const LazyNormalizable> normalizables, base::DateTime time,
    const ReviewOfferedEvent& review, size_t& selectedPart) {
  std::unique_ptr<INEvent<IGameplayModel>> candidate;
  base::DateTime bound = time;
  for (size_t index = 0; index < normalizables.size(); ++index) {
    INormalizable<IGameplayModel>* part = nullptr;
    if (!normalizables[index].TryGet(model, part)) continue;
    auto event = part->GetNextEvent(model, bound);
    // Runs before the null test, because the reviewer also learns from a part that offers nothing.
    if (review && review(index, event.get(), bound)) continue;
    if (!event) continue;
    // With `time` 20 and parts due at 15, 15 and 18, the second replaces the first, and the third
    // is asked only up to 15. `selectedPart` stays unchanged when nothing is due.
    if (const base::DateTime due = event->Time(); due <= bound) {
      bound = due;
      candidate = std::move(event);
      selectedPart = index;
    }
  }
  return candidate;
}

}  // namespace game
