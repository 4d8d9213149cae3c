#include "apps/local_server/hero_rules.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"

namespace local_server {

namespace {

// Moves `value` by `delta` within [0, cap]; false when the hero is dead or nothing changed.
bool ClampedChange(const HeroSection& hero, double& value, double delta, double cap) {
  if (hero.BattleParameters.IsDead) return false;
  const double next = std::clamp(value + delta, 0.0, std::max(cap, 0.0));
  if (next == value) return false;
  value = next;
  return true;
}

}  // namespace

const HeroLevelRow& LevelRowOf(const HeroSection& hero) {
  const std::vector<HeroLevelRow>& levels = Rows().Hero.Levels;
  if (levels.empty()) throw base::InvalidOperationException("The hero has no level rows");
  const size_t index = static_cast<size_t>(std::max(hero.Level, 1) - 1);
  return levels[std::min(index, levels.size() - 1)];
}

void ChangeHealth(HeroSection& hero, double delta) {
  ClampedChange(hero, hero.BattleParameters.Health, delta, LevelRowOf(hero).Battle.MaxHealth);
}

void ReduceHunger(HeroSection& hero, double delta) {
  if (ClampedChange(hero, hero.Hunger, -delta, LevelRowOf(hero).MaxHunger) && hero.Hunger == 0 &&
      hero.Thirst != 0) {
    hero.IsDying = true;
  }
}

void ReduceThirst(HeroSection& hero, double delta) {
  if (ClampedChange(hero, hero.Thirst, -delta, LevelRowOf(hero).MaxThirst) && hero.Thirst == 0 &&
      hero.Hunger != 0) {
    hero.IsDying = true;
  }
}

void RestoreHunger(HeroSection& hero, double delta, bool hungerFix) {
  if (!ClampedChange(hero, hero.Hunger, delta, LevelRowOf(hero).MaxHunger)) return;
  if (hero.Thirst > 0 || (hungerFix && hero.Hunger > 0)) hero.IsDying = false;
}

void RestoreThirst(HeroSection& hero, double delta) {
  if (ClampedChange(hero, hero.Thirst, delta, LevelRowOf(hero).MaxThirst) && hero.Hunger > 0) {
    hero.IsDying = false;
  }
}

void ChangeCurse(HeroSection& hero, double delta) {
  ClampedChange(hero, hero.Curse, delta, LevelRowOf(hero).MaxCurse);
}

double GainExperience(HeroSection& hero, double experience) {
  if (experience < 0) throw base::InvalidOperationException("'experience' must be non-negative.");
  const std::vector<HeroLevelRow>& levels = Rows().Hero.Levels;
  double remaining = experience;
  while (remaining > 0) {
    const HeroLevelRow& row = LevelRowOf(hero);
    const double step = std::min(row.RequiredTotalExperience - hero.Experience, remaining);
    if (step <= 0) break;
    hero.Experience += step;
    remaining -= step;
    if (hero.Experience >= row.RequiredTotalExperience &&
        static_cast<size_t>(hero.Level) < levels.size()) {
      hero.BattleParameters.Health = levels[static_cast<size_t>(hero.Level)].Battle.MaxHealth;
      ++hero.Level;
    }
  }
  return experience - remaining;
}

double RevivalPrice(const HeroSection& hero, int32_t sceneTypeId, bool pvp) {
  const HeroSectionRows& rows = Rows().Hero;
  const RevivalPriceRow* price = nullptr;
  if (pvp) {
    if (rows.PvpSceneRevivalPrice) price = &*rows.PvpSceneRevivalPrice;
  } else if (auto found = rows.RevivalPrices.find(sceneTypeId); found != rows.RevivalPrices.end()) {
    price = &found->second;
  }
  if (!price) {
    throw base::InvalidOperationException("No revival price for scene type " +
                                          std::to_string(sceneTypeId));
  }
  return price->Base + std::min(price->Increase * hero.PaidRevivalsCount, price->MaxIncrease);
}

HeroSection NewHero(int64_t accountId) {
  HeroSection hero;
  hero.Gender = 0;
  hero.Avatar = 1;
  hero.Haircut = 1;
  hero.Name = "Guest" + std::to_string(accountId);
  hero.Level = 2;
  hero.Experience = 140;
  hero.BattleParameters.Health = 90;
  hero.Hunger = 60;
  hero.Thirst = 45;
  hero.Curse = 5;
  return hero;
}

}  // namespace local_server
