#pragma once

// The server's switches and parameters for all modules, delivered with the sign-in reply. Nobody
// holds it as one object: the server settings service files it and each of its sections by type,
// and a module reads its own section (which may be absent). The sections of the other modules
// join with them, under their keys.
//
// A folder of its own: the sections come from the transport's folders, which include the
// gameplay headers.

#include <optional>
#include <string>
#include <string_view>

#include "game/models/commands/bad_connection_settings.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/inventory/inventory_settings.h"
#include "game/models/gameplay/modules/map/map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/sound_package_settings.h"
#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/network/game_server_failover.h"
#include "json/record.h"

namespace game {

struct GameCommonSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "GameCommonSettings";

  // A developers' server: the developers' add-item command runs only there.
  bool IsDevServer = false;
  // The application key of payment requests to the billing server.
  std::string AppKey;

  JSON_RECORD(GameCommonSettings, JF(IsDevServer, "t"), JF(AppKey, "a"));
};

struct GameSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "GameSettings";

  std::optional<GameCommonSettings> Common;
  std::optional<NormalizationSettings> Normalization;
  std::optional<NetworkFailoverSettings> NetworkFailover;
  std::optional<TrackedMapSettings> TrackedMap;
  std::optional<MapSettings> Map;
  std::optional<SoundPackageSettings> SoundPackages;
  std::optional<BattleSettings> Battle;
  std::optional<LootSettings> Loot;
  std::optional<SceneSettings> Scene;
  std::optional<AutoRefreshSettings> AutoRefresh;
  std::optional<HeroSettings> Hero;
  std::optional<InventorySettings> Inventory;
  std::optional<SkillsSettings> Skills;
  std::optional<BadConnectionSettings> BadConnection;

  JSON_RECORD(GameSettings, JF(Common, "c"), JF(Normalization, "n"), JF(NetworkFailover, "f"),
              JF(TrackedMap, "t"), JF(Map, "m"), JF(SoundPackages, "s"), JF(Battle, "a"),
              JF(Loot, "j"), JF(Scene, "e"), JF(AutoRefresh, "p"), JF(Hero, "o"),
              JF(Inventory, "i"), JF(Skills, "x"), JF(BadConnection, "bc"));
};

}  // namespace game
