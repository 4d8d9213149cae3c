// The location popup: the trip's times and price, the requirement chain against the model's
// distance and PvE rules, and its walk and requirement commands.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/scenes/pve_scene_requirements.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "game/view_models/modules/map/popups/location_popup_view_model.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using Popup = LocationPopupViewModel;

// The new player's map: the home sector 1 at (100, 100), the cleared forest scene 3 at
// (104, 100); forest tiles (type 1) every 16 cells from (4, 4), so at (102, 100), (132, 100) and
// (164, 100); the horse (60 energy at most) active at the sector. The hero (50 energy at most)
// runs for 2 energy a cell.
const Vec2Int kHome{100, 100};
const Vec2Int kForestScene{104, 100};
const Vec2Int kNearTile{102, 100};
const Vec2Int kMiddleTile{132, 100};  // 64 energy: beyond the hero, within hero and horse
const Vec2Int kFarTile{164, 100};     // 128 energy: beyond every row of the stand-in's table
// Serves in two roles: as standingAt it places the hero outside that scene, and as the second
// argument of Open it names the tapped scene.
constexpr int32_t kForestSceneId = 3;
constexpr int32_t kOwnedItem = 3;          // the logs the new player carries
constexpr int32_t kMissingItem = 77;       // no item of the type anywhere
constexpr int32_t kStoneWalls = 200007;    // the sector holds only its lower level
constexpr int32_t kStable = 50026;         // a stable of the horse's type, not in the sector
constexpr int32_t kLowerCampfire = 49999;  // a level below the sector's campfire

// What a test may change about the served world. The defaults leave a short trip from home
// unobstructed, so a test names only what it alters. The tests use designated initializers, which
// must follow declaration order, so reordering these fields breaks their compilation.
struct PopupWorld {
  int32_t standingAt = 1;  // the scene the hero stands outside; 0: inside the sector
  bool horseActive = true;
  // Object type ids required by scene type 1, the type of the forest tiles. An empty list leaves
  // the optional requirement unset instead of setting an empty one.
  std::vector<int32_t> pveObjects{};
  std::vector<int32_t> pveItems{};
  // Replaces that row's object list even when empty, so by default the first row asks for no
  // building.
  std::vector<int32_t> distanceObjects{};  // on the first row of the distance table
  // Gives the 64 energy trip to kMiddleTile a row to fall under, since 64 is below 100. The 128
  // energy trip to kFarTile stays beyond the table even then.
  bool longRow = false;                    // a row for 100 energy between the stand-in's two
  // Unset leaves the scene's end untouched, while 0 sets it to the current time. The value is cast
  // to whole seconds, so -0.5 also becomes 0.
  std::optional<double> forestEndsIn{};    // seconds from now; the scene 3's end
};

// Builds a world with SetUpPopupWorld, then shows the popup over it with Open, in that order, as
// the popup reads the static data and player installed by the first. A test that does this
// repeatedly disables the popup, closes the navigation and runs a frame before it builds the next
// world.
class LocationPopupTest : public test::MapEventPopupTest {
 protected:
  // Edits a copy of the static data, installs it, and only then signs the player in, with the
  // player's state adjusted in the callback.
  void SetUpPopupWorld(const PopupWorld& world) {
    // Remembers the data from before the first edit. Set below replaces what statics holds, so
    // without this a second call in the same test would start from an edited copy: the campfire
    // and stable would be appended twice and an inserted long row would carry over into later
    // cases.
    if (!_served) _served = statics->Data();
    auto data = test::CopyStaticData(*_served);
    for (auto& type : *data->UserScene->Scenes) {
      if (static_cast<int32_t>(type->Id) != 1) continue;
      // Assigned below even when both lists are empty, so requirements already present in the
      // served data never leak into a case.
      auto requirements = std::make_shared<PveSceneRequirements>();
      // The optional has to be engaged before the loop pushes through it; dereferencing an empty
      // one is undefined behaviour.
      if (!world.pveObjects.empty()) requirements->SceneObjects.emplace();
      for (const int32_t id : world.pveObjects) {
        requirements->SceneObjects->push_back({static_cast<SceneObjectTypeId>(id)});
      }
      if (!world.pveItems.empty()) requirements->InventoryItems.emplace();
      for (const int32_t id : world.pveItems) {
        requirements->InventoryItems->push_back({static_cast<InventoryItemTypeId>(id), false});
      }
      type->PveInfo->Requirements = requirements;
    }
    auto& rows = data->Map->DistanceRequirements;
    rows.front().SceneObjects = world.distanceObjects;
    // Inserted second rather than appended, which keeps the rows in order of energy and the first
    // row, with its building requirement, in front.
    if (world.longRow) rows.insert(rows.begin() + 1, MapDistanceRequirement{100, 163, {}});
    // A level below the sector's campfire, so that the sector holds it only at a higher level.
    auto& objects = *data->UserScene->Objects;
    objects.push_back(json::FromJsonStr<std::shared_ptr<SceneObjectType>>(
        R"({"i":49999,"nl":50027,"de":{"n":{"c":"object.campfire.name"}}})"));
    objects.push_back(json::FromJsonStr<std::shared_ptr<SceneObjectType>>(
        R"({"i":50026,"b":{"t":5,"n":0,"s":{"i":1}}})"));
    // Points the sector's campfire back at the new lower level, whose JSON already refers to
    // 50027, so the two levels are linked in both directions.
    for (auto& object : objects) {
      if (static_cast<int32_t>(object->Id) == 50027) {
        object->PreviousTypeId = static_cast<SceneObjectTypeId>(kLowerCampfire);
      }
    }
    // Comes after the last edit, so that whatever is derived from the lists takes in the added
    // objects and row, and before the data is handed to statics.
    data->BuildCaches();
    statics->Set(data);
    SignInWorld([&](UserGameData& player) {
      // Cleared in either case. A nonzero standingAt then supplies the outside state, while 0
      // leaves OutSceneState as the player data has it.
      player.MapData->InSceneState = nullptr;
      if (world.standingAt != 0) {
        player.MapData->OutSceneState = std::make_shared<UserMapStateOutScene>(
            EntityId::User(test::kMapEventUserId), world.standingAt);
      }
      for (auto& transport : *player.TransportData->Transports) {
        // The player still owns the transport; it merely stops being active. The chain cases rely
        // on this difference between an idle horse and none.
        if (!world.horseActive) transport->ActivityInfo.reset();
      }
      if (world.forestEndsIn) {
        for (auto& scene : *player.SceneData->PveScenes) {
          if (scene->Id == kForestSceneId) {
            // Counted from the fixture's clock, so -1 gives a scene that ended one second before
            // the popup opens.
            scene->ActiveUntil = clock->UtcNow() + base::TimeSpan::FromSeconds(
                                                       static_cast<int64_t>(*world.forestEndsIn));
          }
        }
      }
    });
  }

  // Opens the navigation, then binds and enables a fresh view model on it, with a frame after each
  // stage so that values are settled before a test reads them. The caller owns the popup; the
  // navigation stays in the fixture so that tests can check whether it closed. Without a sceneId
  // the popup gets the cell alone.
  std::shared_ptr<Popup> Open(Vec2Int cell, std::optional<int32_t> sceneId = std::nullopt) {
    navigation = std::make_shared<LocationPopupNavigation>(cell, sceneId);
    navigation->Open();
    Frame();
    auto popup = std::make_shared<Popup>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
    return popup;
  }

  // The text the tests expect for a localization key: the key itself in square brackets, so "a.b"
  // becomes "[a.b]".
  static std::string Key(std::string_view key) { return "[" + std::string(key) + "]"; }

  // Overwritten by each Open, so it belongs to the latest popup only.
  std::shared_ptr<LocationPopupNavigation> navigation;

 private:
  std::shared_ptr<const StaticData> _served;
};

// One world, one destination and the popup values expected there. The rows are initialized by
// position, so a new field must be added to every row at the same place.
struct ChainCase {
  const char* name;
  PopupWorld world;
  Vec2Int to;
  bool canMove;
  // Differs from canMove in one row only: when the horse needs a refill the requirement counts as
  // fitted, yet the hero can't leave.
  bool fit;
  // Unset for a missing item whose type is unknown, such as 77; itemTypeId alone then tells what
  // is lacking.
  std::optional<std::string> itemName;
  // Set only for the horse notices, where it equals itemName.
  std::optional<std::string> warning;
  // Holds a scene object's type id as well as an item's; 0 means that no particular object or item
  // is asked for.
  int32_t itemTypeId;
  // Set only for a cleared or too distant location, where itemName repeats the same text.
  std::optional<std::string> unavailable;
};

TEST_F(LocationPopupTest, TheFirstStepOfTheChainThatFindsARequirementDecides) {
  const std::string walls = "[object.stone_walls.name]";
  const std::string campfire = "[object.campfire.name]";
  const std::string tooFar = Key(Popup::IsTooFarKey);
  const std::string cleared = Key(Popup::ClearedKey);
  // The later rows fix the order of the chain by combining obstacles. kFarTile alone is too far,
  // but with a missing item the item is reported, and with an idle horse the refill notice wins
  // and the move is even allowed. In the last row the hero stands at (104, 100), so kNearTile is
  // still two cells away and only the horse's absence differs.
  const ChainCase cases[] = {
      {"nothing in the way",
       {},
       kNearTile,
       true,
       true,
       std::nullopt,
       std::nullopt,
       0,
       std::nullopt},
      {"a PvE building the sector lacks",
       {.pveObjects = {kStoneWalls}},
       kNearTile,
       false,
       false,
       walls,
       std::nullopt,
       kStoneWalls,
       std::nullopt},
      {"a PvE building held at a higher level is met",
       {.pveObjects = {kLowerCampfire}},
       kNearTile,
       true,
       true,
       std::nullopt,
       std::nullopt,
       0,
       std::nullopt},
      {"a distance building held only at a higher level is not",
       {.distanceObjects = {kLowerCampfire}},
       kNearTile,
       false,
       false,
       campfire,
       std::nullopt,
       kLowerCampfire,
       std::nullopt},
      {"a stable whose horse goes along is met",
       {.distanceObjects = {kStable}},
       kNearTile,
       true,
       true,
       std::nullopt,
       std::nullopt,
       0,
       std::nullopt},
      {"a stable without an active horse names the horse",
       {.horseActive = false, .distanceObjects = {kStable}},
       kNearTile,
       false,
       false,
       Key(Popup::HorseNameKey),
       std::nullopt,
       kStable,
       std::nullopt},
      {"an item the player holds is met",
       {.pveItems = {kOwnedItem}},
       kNearTile,
       true,
       true,
       std::nullopt,
       std::nullopt,
       0,
       std::nullopt},
      {"an item nowhere in the inventory",
       {.pveItems = {kOwnedItem, kMissingItem}},
       kNearTile,
       false,
       false,
       std::nullopt,
       std::nullopt,
       kMissingItem,
       std::nullopt},
      {"the refill of a horse that would make the trip possible",
       {.horseActive = false, .longRow = true},
       kMiddleTile,
       false,
       true,
       Key(Popup::RequiredRefillHorseKey),
       Key(Popup::RequiredRefillHorseKey),
       0,
       std::nullopt},
      {"an active horse makes the long trip",
       {.longRow = true},
       kMiddleTile,
       true,
       true,
       std::nullopt,
       std::nullopt,
       0,
       std::nullopt},
      {"the refill notice of an idle horse at home",
       {.horseActive = false},
       kNearTile,
       true,
       true,
       Key(Popup::NoticeRefillHorseKey),
       Key(Popup::NoticeRefillHorseKey),
       0,
       std::nullopt},
      {"a cleared location", {}, kForestScene, false, false, cleared, std::nullopt, 0, cleared},
      {"too far", {}, kFarTile, false, false, tooFar, std::nullopt, 0, tooFar},
      {"a missing item before too far",
       {.pveItems = {kMissingItem}},
       kFarTile,
       false,
       false,
       std::nullopt,
       std::nullopt,
       kMissingItem,
       std::nullopt},
      {"the refill notice before too far",
       {.horseActive = false},
       kFarTile,
       true,
       true,
       Key(Popup::NoticeRefillHorseKey),
       Key(Popup::NoticeRefillHorseKey),
       0,
       std::nullopt},
      {"the horse left behind at home",
       {.standingAt = kForestSceneId},
       kNearTile,
       true,
       true,
       Key(Popup::NoticeLocationHorseKey),
       Key(Popup::NoticeLocationHorseKey),
       0,
       std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    SetUpPopupWorld(row.world);
    auto popup = Open(row.to);
    EXPECT_EQ(popup->CanMove.Value(), row.canMove);
    EXPECT_EQ(popup->FitRequirement.Value(), row.fit);
    // Compares optionals, so an expected nullopt means no text at all; an empty string would fail.
    EXPECT_EQ(popup->ItemName.Value(), row.itemName);
    EXPECT_EQ(popup->WarningText.Value(), row.warning);
    EXPECT_EQ(popup->ItemTypeId->TypeId.Value(), row.itemTypeId);
    EXPECT_EQ(popup->UnavailableDescription.Value(), row.unavailable);
    // Takes the popup down before the next row replaces the static data and the player beneath it.
    popup->Disable();
    navigation->Close();
    Frame();
  }
}

TEST_F(LocationPopupTest, TheTripIsTimedFromWhereTheHeroStands) {
  SetUpPopupWorld({.horseActive = false});
  auto popup = Open(kNearTile);
  // Two cells: 1 s a cell at run pace, 5 s a cell on foot, 2 energy a cell.
  EXPECT_EQ(popup->TimeRun.Value(), "2s");
  EXPECT_EQ(popup->TimeWalk.Value(), "10s");
  EXPECT_EQ(popup->RunEnergyCost.Value(), 4);
  EXPECT_EQ(popup->TargetKind.Value(), 1);
  EXPECT_EQ(popup->TargetType.Value(), 1);
  EXPECT_FALSE(popup->HideParams.Value());
  EXPECT_FALSE(popup->ShowAdRewardAvailable.Value());
  // The bare key without brackets: unlike ItemName, this value is not yet translated.
  EXPECT_EQ(popup->LocationInfo->Name.Value(), "scene.pine_forest_f1.name");
}

TEST_F(LocationPopupTest, WhereTheHeroStandsOrWhileInsideNothingIsOfferedAndThePveStepsStillApply) {
  for (const bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "inside the sector" : "outside the forest, tapping it");
    // The missing item makes the PvE step observable: it is reported although there is no trip to
    // make, and ahead of the cleared check for the same scene.
    SetUpPopupWorld({.standingAt = inside ? 0 : kForestSceneId, .pveItems = {kMissingItem}});
    auto popup = Open(kForestScene);
    EXPECT_FALSE(popup->CanMove.Value());
    EXPECT_EQ(popup->TimeRun.Value(), "0s");
    EXPECT_EQ(popup->TimeWalk.Value(), "0s");
    EXPECT_EQ(popup->RunEnergyCost.Value(), 0);
    EXPECT_EQ(popup->ItemTypeId->TypeId.Value(), kMissingItem);
    popup->Disable();
    navigation->Close();
    Frame();
  }
  // The same spot without the missing item, so the chain gets as far as the cleared check.
  SetUpPopupWorld({.standingAt = kForestSceneId});
  auto popup = Open(kForestScene);
  EXPECT_EQ(popup->UnavailableDescription.Value(), Key(Popup::ClearedKey))
      << "the cleared check runs where the hero stands";
}

TEST_F(LocationPopupTest, TheHomeCellShowsNoRequirement) {
  // Both conditions produce a result for kNearTile in the chain test: the missing item blocks the
  // move and the horse left at home raises a notice. For the home cell neither may show.
  SetUpPopupWorld({.standingAt = kForestSceneId, .pveItems = {kMissingItem}});
  auto popup = Open(kHome);
  EXPECT_TRUE(popup->CanMove.Value());
  EXPECT_TRUE(popup->FitRequirement.Value());
  EXPECT_EQ(popup->ItemName.Value(), std::nullopt);
  EXPECT_EQ(popup->WarningText.Value(), std::nullopt);
}

TEST_F(LocationPopupTest, TheRequirementOpensCraftingAtThePreviousLevelsItem) {
  // The second campfire's previous level is the campfire, whose item is 200001.
  SetUpPopupWorld({.distanceObjects = {50031}});
  auto popup = Open(kNearTile);
  EXPECT_FALSE(popup->CanMove.Value());
  popup->OnRequirementClick();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  const auto crafting = OpenOf<MainActivityFormNavigation>(*forms);
  ASSERT_TRUE(crafting);
  EXPECT_EQ(crafting->TabToOpen, MainActivityFormTabs::CraftTab);
  // Despite its name, the index carries the item's type id, not a position in a list.
  EXPECT_EQ(crafting->IndexToOpen, 200001);
}

TEST_F(LocationPopupTest, TheWalkSetsOutOnceAndClosesThePopup) {
  SetUpPopupWorld({});
  // Set up before the click so that the move command lands in moves, where the test can inspect it
  // and answer it itself.
  CaptureMoves();
  auto popup = Open(kNearTile);
  popup->OnWalkClick();
  // The second click comes before any frame has run, so the guard against a double send has to
  // work at once, not after the popup has closed.
  popup->OnWalkClick();
  Frame();
  ASSERT_EQ(moves.size(), 1u);
  ASSERT_TRUE(moves[0]->input);
  EXPECT_EQ(moves[0]->input->ServerMethod, "MapManager.MoveToScene");
  const auto& sent = moves[0]->input->Value.Value;
  EXPECT_FALSE(sent.Fast);
  EXPECT_FALSE(sent.RestoreEnergy);
  ASSERT_TRUE(sent.TargetPosition);
  EXPECT_EQ(*sent.TargetPosition, Vec2IntRef(102, 100));
  // Checked while the command is still unanswered: closing doesn't wait for the server's reply.
  EXPECT_TRUE(navigation->IsClosed());
  // Answers the captured command, so the test doesn't end with a move still pending.
  Reject(*moves[0]);
  Frame();
}

TEST_F(LocationPopupTest, AnExpiredEventWarnsAndStaysOpen) {
  SetUpPopupWorld({.forestEndsIn = -1});
  CaptureMoves();
  auto popup = Open(kForestScene, kForestSceneId);
  // Asserted first because the rest of the test means nothing unless the popup already sees the
  // scene as expired.
  ASSERT_TRUE(popup->SceneInfo->IsTimerExpired.Value());
  popup->OnWalkClick();
  Frame();
  EXPECT_TRUE(moves.empty());
  EXPECT_FALSE(navigation->IsClosed());
  const auto alert = OpenOf<AlertPopupNavigation>(*popups);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Description, Key(Popup::LocationExpiredKey));
  EXPECT_EQ(alert->Buttons, DialogButton::Ok);
}

}  // namespace
}  // namespace game
