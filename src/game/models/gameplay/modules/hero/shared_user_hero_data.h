#pragma once

// The hero as the rules shared with the server read it: appearance, name, experience and level,
// the live battle parameters, hunger, thirst, curse, sneaking, the mobs fighting it and the dying
// flag. The player's data holds the derived UserHeroData. Its timed state is the moment a dying
// hero's health reaches zero.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

struct SharedUserHeroData : INormalizable<IGameplayModel> {
  UserHeroGender Gender{};
  UserHeroAvatarTypeId Avatar{};
  UserHeroSkin Skin{};
  UserHeroHaircut Haircut{};
  UserHeroHaircutColor HaircutColor{};
  UserHeroTattoo Tattoo{};
  UserHeroTattooColor TattooColor{};
  std::string Name;
  double Experience = 0;  // total experience gathered
  int32_t Level = 1;      // 1-based
  bool IsSneaking = false;
  // The mobs in battle with the hero; absent until one enters.
  std::optional<std::vector<int32_t>> WatchedBySceneObjects;
  // The live health and dead flag; a merge takes the server's object.
  std::shared_ptr<BattleObjectParameters> BattleParameters =
      std::make_shared<BattleObjectParameters>();
  double Thirst = 0;     // 0 (parched) up to the level's MaxThirst
  double Hunger = 0;     // 0 (starving) up to the level's MaxHunger
  double Curse = 0;      // 0 up to the level's MaxCurse
  bool IsDying = false;  // hunger or thirst reached zero: health drains

  // The moment a dying hero's health reaches zero, as an empty event, when the hero is alive and
  // dying, the normalization time is before `time` and the moment is not after it; otherwise
  // null. Nothing is due while health does not drain (HealthDecreasePerMinute not above zero) or
  // when the moment is not after the normalization time (no health left).
  // InvalidOperationException when the player's model lacks its normalization or hero module,
  // or the hero's level has no row.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(SharedUserHeroData, JF(Gender, "g"), JF(Avatar, "a"), JF(Skin, "k"),
                   JF(Haircut, "h"), JF(HaircutColor, "o"), JF(Tattoo, "t"), JF(TattooColor, "q"),
                   JF(Name, "n"), JF(Experience, "xp"), JF(Level, "lv"), JF(IsSneaking, "s"),
                   JF(WatchedBySceneObjects, "w"), JF(BattleParameters, "b"), JF(Thirst, "th"),
                   JF(Hunger, "sa"), JF(Curse, "cu"), JF(IsDying, "dy"));
};

}  // namespace game
