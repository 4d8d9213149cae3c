#pragma once

// The player's data record as logic shared with the server's rules sees it. An adapter over the
// record (owned by the user's wrapper), not a base of it: the record's parts are data members.

#include <memory>

#include "base/date_time.h"

namespace game {

class StatefulRandom;
struct SharedUserEffectData;
struct SharedUserHeroData;
struct SharedUserInventoryData;
struct UserGameData;

class ISharedGameData {
 public:
  virtual ~ISharedGameData() = default;

  // The time up to which the player's state has been normalized.
  virtual base::DateTime NormalizationTime() const = 0;
  virtual void SetNormalizationTime(base::DateTime value) = 0;
  // The player's random generator; absent when the record carries none. A full merge replaces
  // the object, so readers ask again rather than keep it.
  virtual std::shared_ptr<StatefulRandom> Random() const = 0;
  // The parts that shared logic reads, as their shared records; null where the record has none.
  // A full merge may replace a part, so readers ask again rather than keep it.
  virtual std::shared_ptr<SharedUserHeroData> HeroData() const = 0;
  // The hero part without a share of it, for a read that does not keep it past the call.
  virtual SharedUserHeroData* HeroRecord() const = 0;
  virtual std::shared_ptr<SharedUserInventoryData> InventoryData() const = 0;
  virtual std::shared_ptr<SharedUserEffectData> EffectData() const = 0;
};

// The shared view of the player's record; null for a missing record.
std::shared_ptr<ISharedGameData> SharedGameDataOf(std::shared_ptr<UserGameData> data);

}  // namespace game
