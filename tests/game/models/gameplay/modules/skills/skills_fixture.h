#pragma once

// The hero's fixture with the skills' static rows, the player's workshop and repair skills: a
// cap 9001 (armour 2, durability 10 of 30, level 0 of a chain with the cap 9002), an axe 9003
// (attack 5, weapon category), a ring 9004 without a category, an axe 9005 of attack 0, a piece
// 9006 that is neither armour nor weapon and a repair set 9010 (toolbox). The armour chain 1 -> 2
// -> 3 completes at 100, 200 and 300 with the multipliers 1, 1.5 and 2 and the toolbox bonuses 2
// (level 0) and 3 (level 1); the weapon chain 101 -> 102. The section: 2 experience and 0.5
// crystals a unit of power, a price of at least 3. The workshop (storage 1 of container 1, type 8):
// the cap in Regular 0, the repair set of power 3 in Toolbox 1, Repair slots 2 and 3. 100 crystals;
// skills 1 (armour 1) and 2 (weapon 101); skills enabled with the toolbox fix off.

#include <memory>
#include <string>

#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"

namespace game::test {

inline constexpr const char* kSkillsStaticItems =
    R"("i":{"i":[)"
    R"({"i":9001,"c":1,"x":9002,"t":{"m":1},"q":{"p":[102],"m":30,"d":1,"b":{"r":2}}},)"
    R"({"i":9002,"c":1,"p":9001,"t":{"m":1},"q":{"p":[102],"m":40,"d":1,"b":{"r":3}}},)"
    R"({"i":9003,"c":2,"t":{"m":1},"q":{"p":[106],"m":40,"d":1,"b":{"a":5},"w":{}}},)"
    R"({"i":9004,"t":{"m":1},"q":{"m":10,"b":{"a":1},"w":{}}},)"
    R"({"i":9005,"c":2,"t":{"m":1},"q":{"p":[106],"m":10,"d":1,"b":{"a":0},"w":{}}},)"
    R"({"i":9006,"c":1,"t":{"m":1},"q":{"m":10,"b":{"a":1}}},)"
    R"({"i":9010,"t":{"m":1},"o":{"p":20}}],)"
    R"("s":[{"i":8,"r":[{"i":0,"s":0,"e":1},{"i":6,"s":1,"e":2},{"i":7,"s":2,"e":4}]}]})";

inline constexpr const char* kSkillsStaticSection =
    R"("sk":{"m":2,"c":0.5,"p":3,"s":[)"
    R"({"i":1,"n":2,"e":100,"r":{"c":1,"m":1,"b":{"0":2,"1":3}}},)"
    R"({"i":2,"p":1,"n":3,"e":200,"r":{"c":1,"m":1.5,"b":{"0":2,"1":3}}},)"
    R"({"i":3,"p":2,"e":300,"r":{"c":1,"m":2,"b":{"0":2,"1":3}}},)"
    R"({"i":101,"n":102,"e":100,"r":{"c":2,"m":1,"b":{"0":1}}},)"
    R"({"i":102,"p":101,"e":100,"r":{"c":2,"m":1,"b":{"0":1}}}]})";

inline constexpr const char* kSkillsWorkshop =
    R"({"p":{"i":1,"n":2,"g":{"1":{"i":1,"y":8,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
    R"("s":{"1":{"i":1,"t":9001,"s":{"c":1},"e":{"s":10}},"2":{"i":2,"t":9010,"s":{"c":1},)"
    R"("x":{"p":3}}}}}}})";

class SkillsFixture : public HeroFixture {
 protected:
  SkillsFixture() {
    SetSkillsStatic("");
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(kSkillsWorkshop);
    data->SkillsData = json::FromJsonStr<std::shared_ptr<UserSkillsData>>(
        R"({"n":3,"s":[{"i":1,"t":1,"e":0},{"i":2,"t":101,"e":0}]})");
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":100}})");
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":1,"e":[]})");
    SetSkillsSettings(true, false);
  }

 public:  // the case tables' preparations call them
  // The static data with `extra` (a member list, with its leading comma) inside the skills
  // section.
  void SetSkillsStatic(const std::string& extra) {
    std::string section = kSkillsStaticSection;
    section.insert(section.size() - 1, extra);
    SetStatic(std::string(R"({"h":)") + kHeroLevels + "," + kSkillsStaticItems + "," + section +
              "}");
  }
  void SetSkillsSettings(bool enabled, bool toolboxFix) {
    auto skills = std::make_shared<SkillsSettings>();
    skills->Enabled = enabled;
    skills->ToolboxDurabilityFixEnabled = toolboxFix;
    settings->Put(skills);
  }
  // A repair effect of the multiplier, as the player's only effect.
  void SetRepairEffect(double multiplier) {
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
        R"({"n":2,"e":[{"i":1,"p":5,"s":0,"y":{"v":)" + std::to_string(multiplier) + "}}]}");
  }

 protected:
  std::string Skills() const { return json::ToJsonStr(data->SkillsData->Skills); }
  std::string Workshop() const {
    return json::ToJsonStr(data->InventoryData->Inventory->Storages[1]);
  }
};

}  // namespace game::test
