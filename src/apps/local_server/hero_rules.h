#pragma once

// The hero as the local server keeps it (the player's section "ac") and the rules over its
// values: level limits, clamped changes while alive, the dying state, experience over levels,
// the paid revival's price.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_records.h"
#include "apps/local_server/static_set.h"
#include "json/record.h"

namespace local_server {

struct HeroSection {
  int32_t Gender = 0;
  int32_t Avatar = 0;
  int32_t Skin = 0;
  int32_t Haircut = 0;
  int32_t HaircutColor = 0;
  int32_t Tattoo = 0;
  int32_t TattooColor = 0;
  std::string Name;
  double Experience = 0;
  int32_t Level = 1;
  bool IsSneaking = false;
  std::optional<std::vector<int32_t>> WatchedBySceneObjects;
  LiveBattleNumbers BattleParameters;
  double Thirst = 0;
  double Hunger = 0;
  double Curse = 0;
  bool IsDying = false;
  int32_t PaidRevivalsCount = 0;
  std::optional<int64_t> PaidRevivalsRefreshTime;
  bool IsAutoBattleEnabled = false;
  JSON_RECORD_DECL(HeroSection, JF(Gender, "g"), JF(Avatar, "a"), JF(Skin, "k"), JF(Haircut, "h"),
                   JF(HaircutColor, "o"), JF(Tattoo, "t"), JF(TattooColor, "q"), JF(Name, "n"),
                   JF(Experience, "xp"), JF(Level, "lv"), JF(IsSneaking, "s"),
                   JF(WatchedBySceneObjects, "w"), JF(BattleParameters, "b"), JF(Thirst, "th"),
                   JF(Hunger, "sa"), JF(Curse, "cu"), JF(IsDying, "dy"),
                   JF(PaidRevivalsCount, "rt"), JF(PaidRevivalsRefreshTime, "rd"),
                   JF(IsAutoBattleEnabled, "ab"));
};

// The row of the hero's current level; the last row past the table's end.
const HeroLevelRow& LevelRowOf(const HeroSection& hero);

// The hero's value changes; each is clamped to 0 and the level's cap and changes nothing while
// the hero is dead. Hunger or thirst reaching zero (the other still above it) starts the dying
// state; restoring one while the other is above zero ends it (`hungerFix`: restoring hunger
// also ends it when hunger itself is above zero).
void ChangeHealth(HeroSection& hero, double delta);
void ReduceHunger(HeroSection& hero, double delta);
void ReduceThirst(HeroSection& hero, double delta);
void RestoreHunger(HeroSection& hero, double delta, bool hungerFix);
void RestoreThirst(HeroSection& hero, double delta);
void ChangeCurse(HeroSection& hero, double delta);

// Adds experience level by level, each new level healing to its full health; stops at the last
// level's total. Returns what was taken. A negative amount is refused.
double GainExperience(HeroSection& hero, double experience);

struct PlayerState;

// The player's hero gains `experience` raised by the player's experience effect; the player's
// goals count the whole points of `experience` as gained.
double GainPlayerExperience(PlayerState& state, double experience);

// The crystals of a paid revival whose corpse lies in a scene of `sceneTypeId` (`pvp`: a PvP
// scene): the row's base and its increase per counted revival, the increase capped.
double RevivalPrice(const HeroSection& hero, int32_t sceneTypeId, bool pvp);

struct CommandAnswer;

bool IsHeroCommand(std::string_view serverMethod);
// Applies "Hero.ChangeName", "Hero.ChangeAppearance" or the developers' "Hero.Admin.SetParameters"
// with its input; a refusal is a RuleFault. `mapEnergy` is the hero's travel energy.
CommandAnswer ApplyHeroCommand(HeroSection& hero, double& mapEnergy, std::string_view serverMethod,
                               const RawJson& input);

// Applies "Hero.Revive" at `now`: a dead hero gets its full values back; a free revival leaves
// the player's items in its corpse and the hero on the map at the home sector, a paid one (its
// crystals charged) on the map at the current location's entrance, the corpse gone.
CommandAnswer ReviveHero(PlayerState& state, int64_t accountId, const RawJson& input, int64_t now);

// How long counted paid revivals raise the price: from the first one until its refresh.
constexpr int64_t kPaidRevivalsRefreshMs = 24 * 60 * 60 * 1000;

// The hero of a new player: a guest of level 2, wounded, hungry and thirsty, not dying.
HeroSection NewHero(int64_t accountId);

}  // namespace local_server
