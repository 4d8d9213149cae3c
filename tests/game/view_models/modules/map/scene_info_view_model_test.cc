// The map's scene block: its three Set forms and their name rules, the countdown of a scene's
// active time on the test clock, and the forms that show no scene stopping it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/scene_info_view_model.h"
#include "logging/log.h"
#include "support/view_models/map_blocks_fixture.h"

namespace game {
namespace {

// The new player's world: the sector (scene 1) at cell (100, 100) over a forest tile, the
// forest scene 3 at (104, 100), the forest scene 2 without a cell.
constexpr int32_t kInfoSector = 1;
// Also serves as the source of the copied Wizard scene, which has no cell either.
constexpr int32_t kInfoForestOffMap = 2;
constexpr int32_t kInfoForest = 3;
// Expected both for scene 3 at (104, 100) and for the bare cell (100, 100), so this name alone
// does not tell the two cells apart.
constexpr const char* kInfoForestName = "scene.pine_forest_f1.name";
// A cell of the 16 × 16 tiled map whose tile the tests make a Homebase one.
const Vec2IntRef kInfoHomebaseTile{1, 1};
// The one user id that has a note here; 99 in the cases below stands for a player without one.
constexpr int64_t kInfoNeighbour = 42;

// Multiplies before the cast to whole ticks, so a fraction such as the .4 of 59.4 seconds is kept;
// only what is smaller than a tick is cut off.
base::TimeSpan InfoSeconds(double seconds) {
  return base::TimeSpan(static_cast<int64_t>(seconds * base::TimeSpan::TicksPerSecond));
}

// One view model serves a whole test, so whatever a call to Set leaves untouched is still there at
// the next call. The tests use this: they plant a value first and then check whether it was
// cleared or kept.
class SceneInfoTest : public test::MapBlocksFixture {
 protected:
  void SetUp() override {
    MapBlocksFixture::SetUp();
    localization->texts[std::string(SceneInfoViewModel::RefreshTimerKey)] = "resets in {0}";
    info = std::make_shared<SceneInfoViewModel>();
  }

  // The world with a Homebase tile at kInfoHomebaseTile, the forest scene 3 changed by `forest`,
  // and a neighbour's camp on that tile.
  void SignIn(const std::function<void(Scene&)>& forest = {}) {
    // Two callbacks: the first changes the static data, the second the player's. The second holds
    // `forest` by reference, so it must not be run after SignIn has returned.
    SignInWorld(
        [](StaticData& data) {
          auto tile = std::make_shared<PveTile>();
          tile->StaticTile = std::make_shared<StaticPveTile>();
          tile->StaticTile->SceneTypeId = SceneTypeId::Homebase;
          // The tiles lie row by row, 16 to a row, so cell (1, 1) is entry 1 + 1 * 16 = 17.
          data.PveScene->TiledMap->Tiles[kInfoHomebaseTile.X + kInfoHomebaseTile.Y * 16] = tile;
        },
        [&forest](UserGameData& data) {
          // The result of Get is dereferenced at once, so scene 3 must exist in the world whenever
          // a change is passed.
          if (forest) forest(*data.SceneData->PveScenes->Get(kInfoForest));
        });
    // The note ties the id 42 to a name and to the Homebase tile, so "Neighbour" can be found by
    // the player's id as well as by the cell. Clone gives the note a position object of its own
    // instead of the shared constant.
    Edit([](CompositeModel& model) {
      auto note = std::make_shared<UserNote>();
      note->Id = kInfoNeighbour;
      note->Name = "Neighbour";
      note->SectorPosition = kInfoHomebaseTile.Clone();
      model.UserNotes().Update(std::vector<std::shared_ptr<UserNote>>{note});
    });
    Frame();
  }
  // Returned by value, so the text outlives the temporary guard it was read under.
  std::string HeroName() { return Read().Model()->User().Hero()->Name(); }
  // Inside the tests the plain name Scene means this method, which is why they write game::Scene
  // for the type.
  const ISpSceneWrapperReadonly* Scene(int32_t id) {
    return Read().Model()->User().Scenes()->One(EntityId::User(kUserId), id);
  }
  // The scene is looked up and handed over under the same guard. It is looked up among the
  // signed-in player's scenes, whatever `targetId` says, so a case can pair the player's own
  // sector with another player's id.
  void SetScene(int32_t id, std::optional<int64_t> targetId) {
    auto guard = Read();
    info->Set(guard, guard.Model()->User().Scenes()->One(EntityId::User(kUserId), id), targetId);
  }
  // Both texts must be absent, which is not the same as empty.
  void ExpectNoTimer() {
    EXPECT_EQ(info->Timer.Value(), std::nullopt);
    EXPECT_EQ(info->TimerShort.Value(), std::nullopt);
  }

  std::shared_ptr<SceneInfoViewModel> info;
};

TEST_F(SceneInfoTest, TheSceneFormNamesASceneByItsKind) {
  // Type 901 turns the forest scene into an event; the assertion after it makes sure that the last
  // case really takes the event's naming.
  SignIn([](game::Scene& forest) { forest.TypeId = static_cast<SceneTypeId>(901); });
  ASSERT_TRUE(Scene(kInfoForest)->IsEvent());
  struct Case {
    const char* name;
    int32_t sceneId;
    std::optional<int64_t> targetId;
    std::optional<std::string> shown;
    int32_t typeId;
  };
  // The same sector is shown for three targets: the player's own id gives the hero's name, 42 the
  // name in the note, and 99 has no note and gives no name. The type stays 700 throughout, as it
  // comes from the scene and not from the target.
  const Case cases[] = {
      {"own sector: the hero", kInfoSector, kUserId, HeroName(), 700},
      {"sector of a known player: the note", kInfoSector, kInfoNeighbour, "Neighbour", 700},
      {"sector of an unknown player: none", kInfoSector, 99, std::nullopt, 700},
      {"an event: its type's name", kInfoForest, kUserId, "scene.treasure_event.name", 901},
  };
  // The cases run in order on one view model, so the unknown player must also clear the
  // "Neighbour" left by the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetScene(c.sceneId, c.targetId);
    EXPECT_EQ(info->Name.Value(), c.shown);
    EXPECT_EQ(info->TypeId.Value(), c.typeId);
  }
  // The levels are the scene's own.
  SetScene(kInfoSector, kUserId);
  const auto* sector = Scene(kInfoSector);
  // The type ids are checked beside the levels, since equal levels would hide a swap of the two
  // blocks.
  EXPECT_EQ(info->Development->DevelopmentTypeId.Value(),
            static_cast<int32_t>(SceneDevelopmentTypeId::Technology));
  EXPECT_EQ(info->Development->Level.Value(),
            sector->DevelopmentLevel(SceneDevelopmentTypeId::Technology));
  EXPECT_EQ(info->Defense->DevelopmentTypeId.Value(),
            static_cast<int32_t>(SceneDevelopmentTypeId::Protection));
  EXPECT_EQ(info->Defense->Level.Value(),
            sector->DevelopmentLevel(SceneDevelopmentTypeId::Protection));
  // Nothing without a scene.
  SetScene(999, kUserId);
  // The sector was shown just before, so these values prove a clearing and not merely an untouched
  // start.
  EXPECT_EQ(info->Name.Value(), std::nullopt);
  EXPECT_EQ(info->TypeId.Value(), 0);
  EXPECT_EQ(info->Development->Level.Value(), 0);
  EXPECT_EQ(info->Defense->Level.Value(), 0);
}

TEST_F(SceneInfoTest, APveSceneIsNamedByTheFixedLocationAtItsCellWhichItMustHave) {
  SignIn();
  // The player's own id is passed, yet the location's name is expected and not the hero's: the
  // target matters for a sector, not for this scene.
  SetScene(kInfoForest, kUserId);
  EXPECT_EQ(info->Name.Value(), kInfoForestName);
  EXPECT_EQ(info->TypeId.Value(), 1);
  // A location without a map cell fails the owner's refresh.
  EXPECT_THROW(SetScene(kInfoForestOffMap, kUserId), core::LogicException);
}

TEST_F(SceneInfoTest, TheOnboardingSceneShowsNoNameAndAWarning) {
  SignInWorld({}, [](UserGameData& data) {
    // A copy of scene 2 under its own id 50, so changing the id leaves the original alone. The
    // copy keeps the type, hence the type id 1 expected below.
    data.SceneData->WizardScene =
        std::make_shared<game::Scene>(*data.SceneData->PveScenes->Get(kInfoForestOffMap));
    data.SceneData->WizardScene->Id = 50;
  });
  const auto* wizard = Read().Model()->User().Scenes()->Wizard();
  ASSERT_NE(wizard, nullptr);
  // Planted so that the missing name afterwards shows that Set cleared it. Unlike the PvE scene
  // without a cell, this one logs a warning and does not throw.
  info->Name.Set("before");
  {
    auto guard = Read();
    info->Set(guard, guard.Model()->User().Scenes()->Wizard(), std::optional<int64_t>(kUserId));
  }
  EXPECT_EQ(info->Name.Value(), std::nullopt);
  EXPECT_EQ(info->TypeId.Value(), 1);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Cannot get name for kind:Wizard"));
}

TEST_F(SceneInfoTest, ThePositionFormNamesACellWithoutTheOwnersScene) {
  SignIn();
  struct Case {
    const char* name;
    std::optional<Vec2IntRef> cell;
    std::optional<int64_t> ownerId;
    std::optional<std::string> shown;
    int32_t typeId;  // 55: kept from before
  };
  // Only the first case finds a scene of the owner, so only there does the type change from 55 to
  // 1. At (100, 100) the player's sector stands, but without an owner id the cell's fixed location
  // gives the name.
  const Case cases[] = {
      {"the owner's scene there: the scene form", Vec2IntRef(104, 100), kUserId, kInfoForestName,
       1},
      {"a fixed location there names itself", Vec2IntRef(100, 100), std::nullopt, kInfoForestName,
       55},
      {"another owner: the cell's location", Vec2IntRef(104, 100), kInfoNeighbour, kInfoForestName,
       55},
      {"a Homebase tile: the owner's camp name", kInfoHomebaseTile, kUserId, HeroName(), 55},
      {"a Homebase tile, no owner: the camp there", kInfoHomebaseTile, std::nullopt, "Neighbour",
       55},
      {"no cell, an owner: the owner's camp name", std::nullopt, kInfoNeighbour, "Neighbour", 55},
      {"no cell, no owner: none", std::nullopt, std::nullopt, std::nullopt, 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, because the first one overwrites the type. The level 9 is planted
    // for the same reason: the 0 expected below must come from this call to Set.
    info->TypeId.Set(55);
    info->Development->Set(1, 9);
    {
      auto guard = Read();
      // This form takes a pointer, where null means no cell; otherwise it points into the case
      // table, which outlives the call.
      info->Set(guard, c.cell ? &*c.cell : nullptr, c.ownerId);
    }
    EXPECT_EQ(info->Name.Value(), c.shown);
    EXPECT_EQ(info->TypeId.Value(), c.typeId);
    EXPECT_EQ(info->Development->Level.Value(), 0);
    EXPECT_FALSE(info->IsTimerExpired.Value());
  }
}

TEST_F(SceneInfoTest, TheTargetFormShowsTheTargetsSceneOrNothing) {
  SignIn();
  {
    auto guard = Read();
    info->Set(guard, std::optional<EntityId>(EntityId::User(kUserId)),
              std::optional<int32_t>(kInfoSector));
  }
  EXPECT_EQ(info->Name.Value(), HeroName());
  EXPECT_EQ(info->TypeId.Value(), 700);
  // Read in pairs with `ids`: round 0 has a scene id but no target, round 1 a target but no scene
  // id. Either gap must show nothing.
  const std::optional<EntityId> targets[] = {std::nullopt, EntityId::User(kUserId)};
  const std::optional<int32_t> ids[] = {kInfoSector, std::nullopt};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto guard = Read();
    // Shows the sector first, so that the second Set has something to clear.
    info->Set(guard, std::optional<EntityId>(EntityId::User(kUserId)),
              std::optional<int32_t>(kInfoSector));
    info->Set(guard, targets[i], ids[i]);
    EXPECT_EQ(info->Name.Value(), std::nullopt);
    EXPECT_EQ(info->TypeId.Value(), 0);
    EXPECT_EQ(info->Development->Level.Value(), 0);
  }
  auto guard = Read();
  // With both parts given, an id that the player has no scene for is an error here, while the
  // scene form above shows nothing for the same 999.
  EXPECT_THROW(info->Set(guard, std::optional<EntityId>(EntityId::User(kUserId)),
                         std::optional<int32_t>(999)),
               core::LogicException);
}

TEST_F(SceneInfoTest, TheCountdownAddsASecondAndTurnsExpiredWhenTheTickReachesTheEnd) {
  // Whole seconds plus one are shown: 59.4 left gives 59 + 1 = 60, and after 50 seconds 9.4 left
  // gives 10. Ten more seconds pass the end by 0.6, so the scene turns expired.
  const base::DateTime end = clock->UtcNow() + InfoSeconds(59.4);
  SignIn([end](game::Scene& forest) { forest.ActiveUntil = end; });
  info->Enable();
  Frame();
  SetScene(kInfoForest, kUserId);
  // The text is there right after Set, before any tick.
  EXPECT_EQ(info->Timer.Value(), "resets in 60s");
  EXPECT_EQ(info->TimerShort.Value(), "resets in 60s");
  EXPECT_FALSE(info->IsTimerExpired.Value());

  TickAfter(50);
  EXPECT_EQ(info->Timer.Value(), "resets in 10s");
  TickAfter(10);
  EXPECT_TRUE(info->IsTimerExpired.Value());
  ExpectNoTimer();
}

TEST_F(SceneInfoTest, AnEndedActiveTimeShowsExpiredAndKeepsTheTexts) {
  const base::DateTime end = clock->UtcNow() - InfoSeconds(1);
  SignIn([end](game::Scene& forest) { forest.ActiveUntil = end; });
  // An end already past when Set is called leaves the texts alone, whereas an end reached by a
  // tick clears them, as the test above shows. The view model is not enabled here, so Set alone
  // decides.
  info->Timer.Set("kept");
  SetScene(kInfoForest, kUserId);
  EXPECT_TRUE(info->IsTimerExpired.Value());
  EXPECT_EQ(info->Timer.Value(), "kept");
  // A scene without an end clears both.
  SetScene(kInfoSector, kUserId);
  EXPECT_FALSE(info->IsTimerExpired.Value());
  ExpectNoTimer();
}

TEST_F(SceneInfoTest, AFormShowingNoSceneStopsTheCountdownOfTheSceneBefore) {
  const base::DateTime end = clock->UtcNow() + InfoSeconds(30);
  SignIn([end](game::Scene& forest) { forest.ActiveUntil = end; });
  info->Enable();
  Frame();
  const Vec2IntRef cell(100, 100);
  for (int form = 0; form < 2; ++form) {
    SCOPED_TRACE(form == 0 ? "position form" : "target form");
    // Starts the countdown afresh in each round, since the form tested in the round before has
    // stopped it.
    SetScene(kInfoForest, kUserId);
    ASSERT_TRUE(info->Timer.Value().has_value());
    {
      auto guard = Read();
      if (form == 0) {
        // The empty optionals are typed, and their types choose which Set is called.
        info->Set(guard, &cell, std::optional<int64_t>());
      } else {
        info->Set(guard, std::optional<EntityId>(), std::optional<int32_t>());
      }
    }
    // The tick is the point of the test: a countdown still running has about 29 seconds left and
    // would write its texts again.
    TickAfter(1);
    ExpectNoTimer();
    EXPECT_FALSE(info->IsTimerExpired.Value());
  }
}

}  // namespace
}  // namespace game
