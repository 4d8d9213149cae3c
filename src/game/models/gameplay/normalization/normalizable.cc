#include "game/models/gameplay/normalization/normalizable.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

std::unique_ptr<INEvent<IGameplayModel>> SelectNextEvent(
    IGameplayModel& model, std::span<const LazyNormalizable> normalizables, base::DateTime time) {
  std::unique_ptr<INEvent<IGameplayModel>> candidate;
  base::DateTime bound = time;
  for (const LazyNormalizable& lazy : normalizables) {
    INormalizable<IGameplayModel>* part = nullptr;
    if (!lazy.TryGet(model, part)) continue;
    auto event = part->GetNextEvent(model, bound);
    if (!event) continue;
    if (const base::DateTime due = event->Time(); due <= bound) {
      bound = due;
      candidate = std::move(event);
    }
  }
  return candidate;
}

}  // namespace game
