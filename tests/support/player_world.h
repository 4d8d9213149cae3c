#pragma once

// A signed-in player in its home sector, for the model tests: the player's model with its module
// wrappers over a world, that is the static data and the player's data it is built from. The
// default world is the one the local server keeps for a new player (the sector with its objects,
// storages and timed states, two forest locations, the map standing in the sector, a hero that is
// alive and not dying) with the static data set the local server serves. The data is as kept, an
// hour before the sign-in: a test brings it forward with the normalizer it runs. A fixture of a
// world of its own (inventory_scene_bed.h) passes its static data and fills `data` before it
// calls Rebuild. Model events go to `events`. A test fixture's base beside ::testing::Test.
// Its social parts are the new player's too: the raids ("ra": the unread report, the stolen logs,
// the targets), the chat rooms ("z") and the ratings ("rd"), and no alliance ("ld") until
// JoinNeighboursAlliance puts the player into the world's alliance 77 and loads it.
// Its quests parts are the new player's as well: the challenges, daily quests, factions, adventure
// quests and adviser counts ("ch", "dq", "fc", "aq", "wz").
//
//   class SectorTest : public ::testing::Test, protected game::test::PlayerWorld {};
//   TEST_F(SectorTest, X) { EXPECT_EQ(Sector().Data()->SceneObjects->size(), 20u); }

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/modules_user.h"
#include "support/player_world_data.h"

namespace game::test {

struct PlayerWorld : ModulesUserBed {
  // The local server's world of a new player signing in at `signInMs`.
  explicit PlayerWorld(int64_t signInMs = kPlayerWorldSignIn);
  ~PlayerWorld();
  PlayerWorld(const PlayerWorld&) = delete;
  PlayerWorld& operator=(const PlayerWorld&) = delete;

  // The player's model anew over `data`.
  void Rebuild();

  SpScenesWrapper& Scenes() const { return *player->Scenes(); }
  SpSceneWrapper& Sector() const { return *player->Scenes()->Sector(); }
  std::shared_ptr<SceneObject> SectorObject(int32_t id) const { return Sector().Object(id); }
  // The sector's storage with the id; null when it is gone.
  std::shared_ptr<InventoryStorageWrapper> SectorStorage(int32_t id) const {
    return Sector().Inventory()->Storage(id);
  }
  // The player's own container.
  SpInventoryWrapper& Inventory() const { return *player->Inventory(); }
  SpUserAllianceWrapper& Alliance() const { return *player->Alliance(); }
  SpRaidsWrapper& Raids() const { return *player->Raids(); }
  UserChatWrapper& Chat() const { return *player->Chat(); }

  // The quests parts of the new player: the challenges ("ch") with their chest and daily cards,
  // the daily quests ("dq"), the three factions ("fc"), the adventure quests ("aq", none yet) and
  // the adviser's counts ("wz", none yet).
  SpChallengesWrapper& Challenges() const { return *player->Challenges(); }
  DailyQuestsWrapper& DailyQuests() const { return *player->DailyQuests(); }
  SpFactionsWrapper& Factions() const { return *player->Factions(); }
  SpAdventureQuestsWrapper& AdventureQuests() const { return *player->AdventureQuests(); }
  WizardWrapper& Wizard() const { return *player->Wizard(); }

  // The player joins the world's alliance 77 as a new world holds it (Birch its leader, Ash a
  // member) at `rank`, Invited being an invitation of Birch's: the alliance's record and the
  // player's "ld" as the local server settles them, the player's model rebuilt, and, but for
  // Invited, the alliance loaded into `model` with its public record cached and its chat room
  // among the player's rooms.
  void JoinNeighboursAlliance(AllianceMemberRankId rank = AllianceMemberRankId::Member);

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ModulesUser> player;

 protected:
  // A world of the subclass's: the static data read from the JSON; no player until Rebuild.
  explicit PlayerWorld(std::string_view staticsJson);
};

}  // namespace game::test
