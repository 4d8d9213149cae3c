#include "apps/local_server/hero_rules.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/scene_rules.h"
#include "base/exceptions.h"
#include "json/json_main.h"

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

constexpr int32_t kHeroUnknownCode = 0;
constexpr int32_t kInvalidName = 353;

struct ChangeNameInput {
  std::string Name;
  JSON_RECORD(ChangeNameInput, JF(Name, "n"));
};

struct ChangeAppearanceInput {
  int32_t Gender = 0;
  int32_t Avatar = 0;
  int32_t Skin = 0;
  int32_t Haircut = 0;
  int32_t HaircutColor = 0;
  int32_t Tattoo = 0;
  int32_t TattooColor = 0;
  JSON_RECORD(ChangeAppearanceInput, JF(Gender, "g"), JF(Avatar, "a"), JF(Skin, "s"),
              JF(Haircut, "h"), JF(HaircutColor, "c"), JF(Tattoo, "t"), JF(TattooColor, "o"));
};

struct SetParametersInput {
  double Health = 0;
  double Hunger = 0;
  double Thirst = 0;
  double Energy = 0;
  double Curse = 0;
  JSON_RECORD(SetParametersInput, JF(Health, "h"), JF(Hunger, "u"), JF(Thirst, "t"),
              JF(Energy, "e"), JF(Curse, "c"));
};

std::string GenderName(int32_t gender) {
  return gender == 0 ? "Male" : gender == 1 ? "Female" : std::to_string(gender);
}

void EnsureListed(const std::vector<int32_t>& values, int32_t value, int32_t gender) {
  if (std::find(values.begin(), values.end(), value) == values.end()) {
    throw RuleFault(kHeroUnknownCode, "Cannot change appearance of '" + GenderName(gender) +
                                          "' with '" + std::to_string(value) + "'.");
  }
}

void ChangeAppearance(HeroSection& hero, const ChangeAppearanceInput& input) {
  const auto& byGender = Rows().Hero.Appearances.ByGender;
  auto entry = byGender.find(input.Gender);
  if (entry == byGender.end()) {
    throw RuleFault(kHeroUnknownCode,
                    "Appearances for '" + GenderName(input.Gender) + "' were not found.");
  }
  const AppearanceRow& row = entry->second;
  EnsureListed(row.Avatars, input.Avatar, input.Gender);
  EnsureListed(row.Skins, input.Skin, input.Gender);
  EnsureListed(row.Haircuts, input.Haircut, input.Gender);
  EnsureListed(row.HaircutColors, input.HaircutColor, input.Gender);
  EnsureListed(row.Tattoos, input.Tattoo, input.Gender);
  EnsureListed(row.TattooColors, input.TattooColor, input.Gender);
  hero.Gender = input.Gender;
  hero.Avatar = input.Avatar;
  hero.Skin = input.Skin;
  hero.Haircut = input.Haircut;
  hero.HaircutColor = input.HaircutColor;
  hero.Tattoo = input.Tattoo;
  hero.TattooColor = input.TattooColor;
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

bool IsHeroCommand(std::string_view serverMethod) {
  return serverMethod == "Hero.ChangeName" || serverMethod == "Hero.ChangeAppearance" ||
         serverMethod == "Hero.Admin.SetParameters";
}

CommandAnswer ApplyHeroCommand(HeroSection& hero, double& mapEnergy, std::string_view serverMethod,
                               const RawJson& input) {
  if (serverMethod == "Hero.ChangeName") {
    const ChangeNameInput name = ReadRuleInput<ChangeNameInput>(input);
    if (IsBlank(name.Name)) throw RuleFault(kInvalidName, "Name cannot be empty.");
    hero.Name = name.Name;
    return {};
  }
  if (serverMethod == "Hero.ChangeAppearance") {
    ChangeAppearance(hero, ReadRuleInput<ChangeAppearanceInput>(input));
    return {};
  }
  if (serverMethod == "Hero.Admin.SetParameters") {
    // The developers' values are taken as given; the whole state goes back to the client.
    const SetParametersInput values = ReadRuleInput<SetParametersInput>(input);
    hero.BattleParameters.Health = values.Health;
    hero.Hunger = values.Hunger;
    hero.Thirst = values.Thirst;
    hero.Curse = values.Curse;
    mapEnergy = values.Energy;
    return {std::nullopt, true};
  }
  throw RuleFault(kHeroUnknownCode, "Unknown method " + std::string(serverMethod));
}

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
