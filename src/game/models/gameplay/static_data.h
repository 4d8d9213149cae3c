#pragma once

// The game-design tables the game server sends at sign-in, one section per module. Read-only once
// published by the static data service; the sections' lookup caches are built before that.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/effects/static_effect_data.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "json/record.h"

namespace game {

struct StaticData {
  // The server-settings walk of a sign-in reply never enters the tables.
  static constexpr bool kSettingSkip = true;

  // The client's text table delivered with the static data.
  std::optional<base::Dictionary<std::string, std::string>> ClientLocalization;
  std::shared_ptr<StaticUserSceneData> UserScene;
  std::shared_ptr<StaticUserHeroData> UserHero;
  std::shared_ptr<StaticInventoryData> Inventory;
  std::shared_ptr<StaticMapData> Map;
  std::shared_ptr<StaticEffectData> Effects;
  std::shared_ptr<StaticTransportData> Transport;
  std::shared_ptr<StaticSkillsData> Skills;

  // Builds the lookup caches of the sections that have them, each only when present, in the
  // order UserScene, Inventory, Bank, DailyQuests, UserRewardChests, Challenges, Crafting,
  // Transport. The sections join this record with their modules.
  void BuildCaches() {
    if (Inventory) Inventory->Cache();
    if (Transport) Transport->Cache();
  }

  JSON_RECORD(StaticData, JF(ClientLocalization, "client_localization"), JF(UserScene, "s"),
              JF(UserHero, "h"), JF(Inventory, "i"), JF(Map, "m"), JF(Effects, "ef"),
              JF(Transport, "tr"), JF(Skills, "sk"));
};

}  // namespace game
