#pragma once

// The player's data part of the effects (UserEffectData, key "ef" of the player's data): the next
// effect id and the effects in the order they were added. Its timed events are the effects'
// ticks and expiries.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/effects/shared_user_effect_data.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;
struct StaticData;

struct UserEffectData final : SharedUserEffectData, INormalizable<IGameplayModel> {
  // Takes the server's next id and its whole list, and queues the effects' change event.
  void Update(SpUserWrapper& user, UserEffectData& other);
  // NextId, then the effects in list order.
  int32_t CalcHash() const;
  // The next effect event at or before `time`: the earliest expiry (an NEventEffectExpired at the
  // finish time) lowers `time`, then the earliest tick not after it (an NEventEffectTick at
  // the last tick time, or the start, plus the type's period) wins; on equal times the earlier
  // effect in the list. So a tick due with an expiry comes first. Effects whose type has no
  // static row or a period below a millisecond never tick. Null when nothing is due.
  // InvalidOperationException when the player's model has no effects module.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_BASE_DECL(UserEffectData, SharedUserEffectData);

 private:
  // A ticking record's next tick as GetNextEvent last worked it out, by list position, with what
  // it was worked out from: the same type, last tick (or start) and static data give the same
  // time, so the search adds a period again only for a record that ticked, was replaced or moved.
  // Nothing here is state of the effects; a record at another position is simply worked out anew.
  struct KnownTick {
    bool Known = false;
    EffectTypeId Type{};
    base::DateTime From;
    std::optional<base::DateTime> Time;  // none: the type does not tick
  };

  std::vector<KnownTick> _knownTicks;
  // The static data the known ticks' periods were read from; held weakly, so that its identity
  // cannot pass to data published later at the same address.
  std::weak_ptr<const StaticData> _knownTicksData;
};

}  // namespace game
