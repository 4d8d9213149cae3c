// The popup after leaving a location for the map: an active map event first, then the starter
// pack after an ambushed caravan whose treasure was left behind, then the rate-us prompt.

#include "game/view_models/modules/loading/move_to_map_trigger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/app_rate/app_rate_settings.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_opener_settings.h"
#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"
#include "json/json_main.h"
#include "support/offer_and_loyalty_records.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

// Puts a player on the map just after leaving scene 50 and checks which popup MoveToMapTrigger
// opens and what it answers. A LeftWorld describes the case, SetUpWorld turns it into static data,
// settings and a signed-in player, and Leave runs a new trigger and collects the popups opened
// since. SetUpWorld has to come first each time, as it also closes the popups of the case before,
// and an open popup holds the rate-us prompt back. The default world leads to the starter pack, so
// a case names only what it changes.
constexpr int32_t kLeftSceneId = 50;

// The defaults describe a treasure that was rolled and fully emptied, which does not count as left
// behind. It counts when it was never rolled, or when its own storage still holds an item.
struct LeftTreasure {
  bool generated = true;
  bool holdsItem = false;
  bool ownStorage = true;
};

// By default a caravan of type 900 is left with one treasure that was never rolled, while both the
// starter pack and the rate-us prompt are ready. Taking away a condition of the offer therefore
// shows the prompt as the next choice.
struct LeftWorld {
  int32_t sceneType = 900;
  std::vector<LeftTreasure> treasures{LeftTreasure{.generated = false}};
  bool starterPack = true;
  // Decides the popup of the offer: 0 opens GuaranteedOfferPopup, 1 opens GachaOfferPopup, and 4
  // has no popup.
  int32_t rewardType = 1;
  bool rateReady = true;
  bool mapEvent = false;
};

class MoveToMapTriggerTest : public test::SceneSwitchFixture {
 protected:
  void SetUpWorld(const LeftWorld& world) {
    for (const auto& request : popups->Chain()) popups->Close(request);
    Frame();
    // The caravan is an event itself, which the hero stands outside of: each case's opener stores
    // its showing, so each starts without one.
    core::PullRequired<IDynamicLocalSettingsService>()->Save(
        std::shared_ptr<const MapEventPopupOpenerSettings>());
    // The data served at first is kept and copied afresh for each case. Copying the current data
    // instead would add another scene type 990 with every call.
    if (!_served) _served = statics->Data();
    auto data = test::CopyStaticData(*_served);
    if (!data->Offers) data->Offers.emplace();
    // Replaces any list already there, so offer type 40 is the only one defined.
    data->Offers->All.emplace();
    data->Offers->All->push_back(
        test::ReadOfferType(R"({"i":40,"t":)" + std::to_string(world.rewardType) + "}"));
    // The type of the map event scene 60, which is added to the player further down when the case
    // asks for it.
    data->UserScene->Scenes->push_back(
        json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":990,"p":{"h":24,"v":{}}})"));
    statics->Set(data);
    auto rate = std::make_shared<AppRateSettings>();
    rate->Enabled = world.rateReady;
    serverSettings->Put(rate);
    // Two hours ahead of the fixture's clock, so the event is still active when Leave asks.
    const base::DateTime endsAt = clock->UtcNow() + base::TimeSpan::FromHours(2);
    SignInWorld([&](UserGameData& player) {
      std::string storages;
      std::string objects;
      // Objects are numbered from 5 and their storages from 25, as each storage is 20 plus the
      // object's number. A second treasure becomes object 6 with storage 26.
      int32_t id = 5;
      for (const auto& treasure : world.treasures) {
        const std::string storage = std::to_string(20 + id);
        if (treasure.ownStorage) {
          // The comma goes before every entry but the first, which keeps the joined text valid
          // JSON. The first plain treasure adds "25":{"i":25,"y":30,"x":2}, and a held item adds
          // an "s" part inside it.
          storages += (storages.empty() ? "\"" : ",\"") + storage + R"(":{"i":)" + storage +
                      R"(,"y":30,"x":2)" +
                      (treasure.holdsItem ? R"(,"s":{"1":{"i":1,"t":11}})" : "") + "}";
        }
        // The object refers to its storage under "st" only when that storage was written above, so
        // the reference never points to a missing entry. The flag for a rolled treasure goes into
        // "tr" as "b".
        objects += (objects.empty() ? "\"" : ",\"") + std::to_string(id) + R"(":{"i":)" +
                   std::to_string(id) + R"(,"t":100007,"p":{"p":{"x":2,"y":2},"a":0},)" +
                   (treasure.ownStorage ? R"("st":{"i":)" + storage + "}," : "") + R"("tr":{"b":)" +
                   (treasure.generated ? "true" : "false") + "}}";
        ++id;
      }
      auto left = json::FromJsonStr<std::shared_ptr<Scene>>(
          R"({"i":50,"t":)" + std::to_string(world.sceneType) +
          R"(,"sx":10,"sy":10,"n":20,"ic":{"i":3,"g":{)" + storages + R"(}},"so":{)" + objects +
          "}}");
      // Created only when absent, so scenes the player already has are kept.
      if (!player.SceneData->PveScenes) player.SceneData->PveScenes.emplace();
      if (world.mapEvent) {
        auto event =
            json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":60,"t":990,"sx":10,"sy":10})");
        event->ActiveUntil = endsAt;
        player.SceneData->PveScenes->Add(event);
      }
      player.SceneData->PveScenes->Add(left);
      // The two states are changed together: no scene is entered any more, and the outside state
      // names the scene that was left.
      player.MapData->InSceneState = nullptr;
      player.MapData->OutSceneState =
          std::make_shared<UserMapStateOutScene>(EntityId::User(7), kLeftSceneId);
      // New offers data replaces the player's own, so the starter pack is the only offer that can
      // be found, or there is none.
      player.OffersData = std::make_shared<UserOffersData>();
      player.OffersData->Offers.emplace();
      if (world.starterPack) {
        auto offer = std::make_shared<Offer>();
        offer->TypeId = OfferTypeId(40);
        player.OffersData->Offers->push_back(offer);
      }
    });
  }

  // The answer of a new trigger for leaving `fromSceneId`, and the popups it opened.
  std::pair<bool, std::vector<std::string>> Leave(int32_t fromSceneId = kLeftSceneId) {
    // Records pile up over the cases, and SetUpWorld adds closings of its own, so only what comes
    // after this count belongs to the trigger.
    const size_t before = popups->Records().size();
    bool opened = false;
    {
      // The guard is released at the end of this block, before Frame runs queued work that may
      // need the model itself.
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      opened = MoveToMapTrigger().TryShowPopup(guard, fromSceneId);
    }
    Frame();
    std::vector<std::string> names;
    const auto records = popups->Records();
    for (size_t i = before; i < records.size(); ++i) {
      // One popup leaves several records, such as Open and Show; counting Open alone lists it
      // once.
      if (records[i].op == "Open") names.push_back(records[i].name);
    }
    return {opened, names};
  }

 private:
  std::shared_ptr<const StaticData> _served;  // before the cases' rows
};

using Opened = std::pair<bool, std::vector<std::string>>;

TEST_F(MoveToMapTriggerTest, TheStarterPackFollowsACaravanWhoseTreasureWasLeftBehind) {
  struct LeaveCase {
    const char* name;
    LeftWorld world;
    Opened opened;
  };
  const Opened offer{true, {"GachaOfferPopup"}};
  const Opened rateUs{true, {"RateusPopup"}};
  // One treasure left behind is enough: in the second case the first is emptied and only the other
  // holds an item. A reward type without a popup still answers true and opens nothing, so the
  // rate-us prompt does not step in for it.
  const LeaveCase cases[] = {
      {"the loot was never rolled", {}, offer},
      {"the second caravan, its treasure still holding an item",
       {.sceneType = 901, .treasures = {{}, {.holdsItem = true}}},
       offer},
      {"every treasure emptied", {.treasures = {{}, {}}}, rateUs},
      {"a rolled treasure without a storage of its own",
       {.treasures = {{.ownStorage = false}}},
       rateUs},
      {"a caravan without treasures", {.treasures = {}}, rateUs},
      {"another scene", {.sceneType = 1}, rateUs},
      {"no starter pack", {.starterPack = false}, rateUs},
      {"a starter pack without a popup of its reward type", {.rewardType = 4}, {true, {}}},
      {"an active map event wins", {.mapEvent = true}, {true, {"MapEventPopup"}}},
      {"nothing due", {.starterPack = false, .rateReady = false}, {false, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpWorld(c.world);
    EXPECT_EQ(Leave(), c.opened);
  }
  // The default world would bring the offer, but scene 51 is not among the player's scenes. The
  // trigger passes over it and goes on to the prompt.
  SetUpWorld({});
  EXPECT_EQ(Leave(kLeftSceneId + 1), rateUs) << "an unknown scene offers nothing";
}

TEST_F(MoveToMapTriggerTest, TheOfferPopupCarriesTheStarterPackFromTheGlobalMap) {
  SetUpWorld({.rewardType = 0});
  ASSERT_EQ(Leave(), Opened(true, {"GuaranteedOfferPopup"}));
  // The cast gives null for any other kind of popup, and the assertion after it stops the test
  // before the pointer is used.
  const auto shown = std::dynamic_pointer_cast<GuaranteedOfferPopupNavigation>(
      popups->Chain().at(0)->Navigation());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Tab, std::nullopt);
  EXPECT_EQ(shown->Reason.BankClick, BankButtonClickFrom::GlobalMap);
  EXPECT_EQ(shown->Reason.WindowId, PurchaseWindowId::Bank);
  // The popup's offer is looked up through a guard, and the one used inside Leave is already gone.
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  EXPECT_EQ(shown->Offer.Get(guard)->TypeId, OfferTypeId::StarterPack1);
}

TEST_F(MoveToMapTriggerTest, TheRateUsPromptWaitsWhileAnotherPopupIsOnScreen) {
  SetUpWorld({.starterPack = false});
  // Without the starter pack the prompt would be next, so this popup is all that holds it back. It
  // opens before Leave starts counting and does not appear in the result, and the trigger answers
  // false.
  std::make_shared<RaidReportPopupNavigation>()->Open();
  Frame();
  EXPECT_EQ(Leave(), Opened(false, {}));
}

}  // namespace
}  // namespace game
