#pragma once

// The parts of the player's model with timed state, and the selection of the next due event
// among them. The model and the events are only named here, so that the player's data records
// can be normalizable without including the model, which includes them.

#include <functional>
#include <memory>
#include <span>

#include "base/date_time.h"

namespace game {

class IGameplayModel;
template <class TModel>
class INEvent;

template <class TModel>
class INormalizable {
 public:
  virtual ~INormalizable() = default;

  // The part's next event due at or before `time`, or null (no allocation when nothing is due).
  virtual std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(TModel& model,
                                                                base::DateTime time) = 0;
};

// A getter of one data part of the player, read through the model at the moment of use.
class LazyNormalizable {
 public:
  using Getter = std::function<INormalizable<IGameplayModel>*(IGameplayModel&)>;

  explicit LazyNormalizable(Getter getter) : _getter(std::move(getter)) {}

  // True when the getter yields a part; an absent part is skipped.
  bool TryGet(IGameplayModel& model, INormalizable<IGameplayModel>*& normalizable) const {
    normalizable = _getter(model);
    return normalizable != nullptr;
  }

 private:
  Getter _getter;
};

// The next event up to `time`: the parts are asked in list order with a bound that starts at
// `time`; an event not after the bound becomes the candidate and its time the new bound. So the
// earliest event wins, and of events at one time the one of the later part. Null when none is due.
std::unique_ptr<INEvent<IGameplayModel>> SelectNextEvent(
    IGameplayModel& model, std::span<const LazyNormalizable> normalizables, base::DateTime time);

}  // namespace game
