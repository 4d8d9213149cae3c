#pragma once

// The static-data section of the hero (key "h"): one row of limits and rates per level, the
// allowed appearances per gender, the paid-revival prices and the constants other modules read.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "json/record.h"

namespace game {

class ISceneWrapperReadonly;

// The hero's limits and rates at one level.
struct UserHeroLevelInfo final {
  double RequiredTotalExperience = 0;  // total experience at which the level is complete
  // The hero's base battle figures at this level; health fills to MaxHealth on reaching it.
  std::shared_ptr<BattleTypeParameters> BattleParameters;
  double MaxHunger = 0;
  double MaxThirst = 0;
  double MaxEnergy = 0;  // the map energy's cap
  double MaxCurse = 0;
  double HealthDecreasePerMinute = 0;  // health lost per minute while dying
  double EnergyRestorePerMinute = 0;   // map energy regained per minute
  double CollectSeconds = 0;           // of one collecting or mining action

  JSON_RECORD(UserHeroLevelInfo, JF(RequiredTotalExperience, "e"), JF(BattleParameters, "p"),
              JF(MaxHunger, "u"), JF(MaxThirst, "t"), JF(MaxEnergy, "m"), JF(MaxCurse, "r"),
              JF(HealthDecreasePerMinute, "d"), JF(EnergyRestorePerMinute, "y"),
              JF(CollectSeconds, "c"));
};

// A paid revival's price in crystals: Base, plus Increase per paid revival since the last
// refresh, the increase at most MaxIncrease.
struct UserHeroRevivalPrice final {
  double Base = 0;
  double Increase = 0;
  double MaxIncrease = 0;

  JSON_RECORD(UserHeroRevivalPrice, JF(Base, "b"), JF(Increase, "i"), JF(MaxIncrease, "m"));
};

// The appearance values a hero of each gender may take.
struct UserHeroAppearances final {
  struct Entry final {
    UserHeroGender Gender{};
    std::vector<int32_t> Avatars;
    std::vector<int32_t> Skins;
    std::vector<int32_t> Haircuts;
    std::vector<int32_t> HaircutColors;
    std::vector<int32_t> Tattoos;
    std::vector<int32_t> TattooColors;

    // Whether the matching list holds the value.
    bool Defined(UserHeroAvatarTypeId value) const { return Holds(Avatars, value); }
    bool Defined(UserHeroSkin value) const { return Holds(Skins, value); }
    bool Defined(UserHeroHaircut value) const { return Holds(Haircuts, value); }
    bool Defined(UserHeroHaircutColor value) const { return Holds(HaircutColors, value); }
    bool Defined(UserHeroTattoo value) const { return Holds(Tattoos, value); }
    bool Defined(UserHeroTattooColor value) const { return Holds(TattooColors, value); }

    JSON_RECORD(Entry, JF(Gender, "g"), JF(Avatars, "a"), JF(Skins, "s"), JF(Haircuts, "h"),
                JF(HaircutColors, "c"), JF(Tattoos, "t"), JF(TattooColors, "o"));

   private:
    template <class E>
    static bool Holds(const std::vector<int32_t>& list, E value) {
      for (int32_t allowed : list) {
        if (allowed == static_cast<int32_t>(value)) return true;
      }
      return false;
    }
  };

  base::Dictionary<int32_t, std::shared_ptr<Entry>> ByGender;  // by gender

  // The entry of the gender; LogicException (code 0) "Appearances for '{0}' were not found."
  // with the gender's name when there is none.
  const Entry& Of(UserHeroGender gender) const;

  JSON_RECORD(UserHeroAppearances, JF(ByGender, "d"));
};

struct StaticUserHeroData final {
  // Row i is level i + 1.
  std::vector<std::shared_ptr<UserHeroLevelInfo>> LevelInfos;
  std::shared_ptr<UserHeroAppearances> Appearances;
  double Visibility = 0;        // base radius at which the hero is seen
  double AttackVisibility = 0;  // the visibility figure shown with weapons
  double VisibleAngle = 0;      // the view angle of the hero's target search
  // How long the hero's scene object stays in its dying state.
  double TimeDyingSeconds = 0;
  // By the type id of the scene the corpse lies in.
  base::Dictionary<int32_t, std::shared_ptr<UserHeroRevivalPrice>> RevivalPrices;
  std::shared_ptr<UserHeroRevivalPrice> PvpSceneRevivalPrice;
  double ResourcesGatheringHungerCost = 0;  // hunger spent per gathering action
  int32_t BaseThirstCost = 0;               // thirst spent per attack without a weapon

  // The row of a 1-based level; null for a level without a row.
  std::shared_ptr<const UserHeroLevelInfo> GetLevel(int32_t level) const {
    const int64_t index = static_cast<int64_t>(level) - 1;
    if (index < 0 || index >= static_cast<int64_t>(LevelInfos.size())) return nullptr;
    return LevelInfos[static_cast<size_t>(index)];
  }

  // The price row of a paid revival with the corpse in `scene`: the PvP price in a PvP scene,
  // else the row of the scene's type. LogicException (code 0) when that row is missing.
  const UserHeroRevivalPrice& RevivalPrice(const ISceneWrapperReadonly& scene) const;

  JSON_RECORD_DECL(StaticUserHeroData, JF(LevelInfos, "li"), JF(Appearances, "ap"),
                   JF(Visibility, "v"), JF(AttackVisibility, "b"), JF(VisibleAngle, "a"),
                   JF(TimeDyingSeconds, "i"), JF(RevivalPrices, "rl"),
                   JF(PvpSceneRevivalPrice, "rp"), JF(ResourcesGatheringHungerCost, "h"),
                   JF(BaseThirstCost, "p"));
};

}  // namespace game
