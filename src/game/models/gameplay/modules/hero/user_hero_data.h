#pragma once

// The player's data part of the hero (UserHeroData, a part of UserGameData, key "ac"): the shared
// hero with the paid-revival counters and the automatic-battle switch. Its timed state adds the
// paid-revival refresh.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/modules/hero/shared_user_hero_data.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserHeroData final : SharedUserHeroData {
  int32_t PaidRevivalsCount = 0;  // since the last refresh; raises the next paid revival's price
  std::optional<base::DateTime> PaidRevivalsRefreshTime;  // when the count returns to zero
  bool IsAutoBattleEnabled = false;

  // Takes the server's values in place: a PlayerDieNotification first when the server's hero is
  // dead and the held one is not; then everything but the looks (the gender is taken) and the
  // automatic-battle switch; then the hero's OnChanged is queued. The notification and the event
  // need the player's notifications and hero modules: a user without them gets neither.
  void Update(SpUserWrapper& user, UserHeroData& other);
  // Name, Gender, Experience, Level, Thirst, Hunger, Curse, BattleParameters, IsSneaking,
  // WatchedBySceneObjects, PaidRevivalsCount, PaidRevivalsRefreshTime, IsDying.
  int32_t CalcHash() const;
  // The shared record's health-zero boundary, or a NEventRefreshPaidRevival at the refresh time
  // when that is not after `time` and strictly earlier than the boundary.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_BASE_DECL(UserHeroData, SharedUserHeroData, JF(PaidRevivalsCount, "rt"),
                        JF(PaidRevivalsRefreshTime, "rd"), JF(IsAutoBattleEnabled, "ab"));
};

}  // namespace game
