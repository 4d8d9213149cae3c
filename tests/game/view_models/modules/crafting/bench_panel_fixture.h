#pragma once

// The bench panels' fixture: the bench cells' world (bench_cell_fixture.h) signed in with a
// current cluster, so that the panels' commands run: each applies its local change when sent and
// is recorded by its form (`starts`, `boosts`, ...); no reply comes unless the test gives one.
// Helpers change the world before the sign-in (the bench's storage, recipe, order, crystals).

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench_cell_fixture.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/commands/select_recipe_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_with_crystals_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/inventory/item_location.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_user_id_services.h"

extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::StartBenchCraftingIn, void);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::BoostBenchCraftingIn,
                             ::game::BoostBenchCraftingOut);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::SelectRecipeIn, void);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ProcessRewardedVideoIn,
                             ::game::ProcessRewardedVideoOut);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UpgradeObjectIn, ::game::UpgradeObjectOut);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UpgradeObjectWithCrystalsIn,
                             ::game::UpgradeObjectWithCrystalsOut);

namespace game::test {

// An item type no bench recipe of the served data uses.
inline constexpr auto kStoneAxe = static_cast<InventoryItemTypeId>(11);

// The message of a reported error; empty without one.
inline std::string What(const std::exception_ptr& error) {
  if (!error) return "";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "?";
  }
}

// A moving behaviour that does nothing.
class PanelBehaviour final : public IInventoryBehaviour {
 public:
  std::shared_ptr<const InventoryItemType> GetBetterItem(
      const std::shared_ptr<const InventoryItemType>& itemA,
      const std::shared_ptr<const InventoryItemType>&) override {
    return itemA;
  }
  void MoveItem(const std::shared_ptr<IItemLocation>&) override {}
  void OnItemSelected(const std::shared_ptr<IInventoryItem>&) override {}
  void MoveItemTo(const std::shared_ptr<IItemLocation>&,
                  const std::shared_ptr<IItemLocation>&) override {}
  void HighlightItem(const std::shared_ptr<IInventoryItem>&) override {}
  void OnApplyClick() override {}
  void OnDivideClick() override {}
  void OnDeleteClick() override {}
  void OnPutAllClick() override {}
};

class BenchPanelFixture : public BenchCellFixture {
 protected:
  using Adjust = std::function<void(UserGameData&)>;
  // A stack put into a slot of the bench's storage.
  struct Stack {
    int32_t index;
    InventoryItemTypeId type;
    int32_t count;
  };

  template <class TIn, class TOut>
  using Network = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, TIn>,
                                             FamilyCmdOutput<UserCmdFamily, TOut>>;

  void SetUp() override {
    BenchCellFixture::SetUp();
    // The panel's commands apply their local change when sent; the replies never come.
    network->answerWith = [this](const NetworkCmdOrder& order) {
      std::shared_ptr<core::INetworkCmd> made;
      if (!made) made = RecordGameCmd(order, starts);
      if (!made) made = RecordGameCmd(order, boosts);
      if (!made) made = RecordGameCmd(order, selections);
      if (!made) made = RecordGameCmd(order, videos);
      if (!made) made = RecordGameCmd(order, upgrades);
      if (!made) made = RecordGameCmd(order, crystalUpgrades);
      return made;
    };
  }

  // The server refuses the recorded request; a request refused already, or whose building failed,
  // is left alone.
  template <class TNetwork>
  void Refuse(const std::shared_ptr<TNetwork>& request) {
    if (!request->input || !_refused.insert(request.get()).second) return;
    request->Error(std::make_exception_ptr(core::LogicException(3, "Rejected")));
    request->Finished();
  }

  // Refuses every request still waiting for its reply, so that no command outlives the test.
  void TearDown() override {
    const auto refuseAll = [this](const auto& requests) {
      for (const auto& request : requests) Refuse(request);
    };
    refuseAll(starts);
    refuseAll(boosts);
    refuseAll(selections);
    refuseAll(videos);
    refuseAll(upgrades);
    refuseAll(crystalUpgrades);
    Frame();
    BenchCellFixture::TearDown();
  }

  // `own` (a copy of the sector bench's row) upgraded into a copy named `next` for 5 logs and 3
  // stones (40 crystals, 10 s); returns the copy.
  static std::shared_ptr<SceneObjectType> UpgradesInto(SceneObjectType& own,
                                                       SceneObjectTypeId next) {
    auto copy = std::make_shared<SceneObjectType>(own);
    own.NextTypeId = next;
    own.SaleableInfo = std::make_shared<SaleableTypeInfo>(*own.SaleableInfo);
    own.SaleableInfo->UpgradeInfo = std::make_shared<UpgradeTypeInfo>(
        *json::FromJsonStr<UpgradeTypeInfo>(R"({"u":{"x":[{"i":3,"c":5},{"i":6,"c":3}]},"r":40})"));
    own.SaleableInfo->UpgradeInfo->Duration = base::TimeSpan::FromSeconds(10);
    copy->Id = next;
    copy->PreviousTypeId = own.Id;
    return copy;
  }

  // The served row of the scene-object type `type` changed by `edit`.
  void ChangeObjectType(int32_t type, const std::function<void(SceneObjectType&)>& edit) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    for (auto& row : objects) {
      if (static_cast<int32_t>(row->Id) != type) continue;
      row = std::make_shared<SceneObjectType>(*row);
      edit(*row);
    }
    scenes.Objects = objects;
    scenes.Cache();
    statics->Set(data);
  }

  // The bench storage type's slot ranges replaced.
  void BenchStorageSlots(const std::vector<SlotRange>& ranges) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& inventory = *data->Inventory;
    auto storages = inventory.Storages;
    for (auto& type : storages) {
      if (static_cast<int32_t>(type->Id) != 250001) continue;
      type = std::make_shared<InventoryStorageType>(*type);
      type->Slots = ranges;
    }
    inventory.Storages = storages;
    inventory.Cache();
    statics->Set(data);
  }

  // The bench storage holding exactly `stacks`.
  static Adjust BenchHolds(const std::vector<Stack>& stacks) {
    return [stacks](UserGameData& game) {
      auto& sector = *game.SceneData->SectorScene;
      const auto& bench = (*sector.SceneObjects)[BenchIdIn(game)];
      auto& storage = *sector.Inventory->Storages[bench->StorageInfo->StorageId];
      storage.Slots.clear();
      storage.Items.Clear();
      int32_t id = 1;
      for (const Stack& stack : stacks) {
        auto item = std::make_shared<InventoryItem>();
        item->Id = id;
        item->TypeId = stack.type;
        item->StorableInfo = std::make_shared<StorableObjectInfo>();
        item->StorableInfo->Count = stack.count;
        storage.Items.Add(id, item);
        auto slot = std::make_shared<InventorySlot>();
        slot->Index = stack.index;
        slot->ItemId = id;
        storage.Slots.push_back(slot);
        ++id;
      }
      storage.NextItemId = id;
      game = *json::FromJsonStr<UserGameData>(json::ToJsonStr(game));
    };
  }

  // The bench's recipe set to `recipe`, or cleared.
  static Adjust BenchRecipe(std::optional<ItemRecipeId> recipe) {
    return [recipe](UserGameData& game) {
      (*game.SceneData->SectorScene->SceneObjects)[BenchIdIn(game)]
          ->BuildingInfo->BenchInfo->RecipeId = recipe;
    };
  }

  // An order of `recipe` on the bench, in `state`.
  static Adjust OrderOnTheBench(OrderState state, ItemRecipeId recipe = kBenchRecipe,
                                std::optional<int32_t> pending = std::nullopt) {
    return [=](UserGameData& game) {
      const int32_t bench = BenchIdIn(game);
      auto order = std::make_shared<CraftingOrder>(recipe, pending);
      order->Id = 1;
      order->State = state;
      order->ProcessedSeconds = 10;
      order->OnBench(bench);
      game.CraftingData->Orders.push_back(order);
      (*game.SceneData->SectorScene->SceneObjects)[bench]->BuildingInfo->BenchInfo->OrderId = 1;
    };
  }

  static Adjust Crystals(double crystals) {
    return [crystals](UserGameData& game) {
      game.AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(crystals));
    };
  }

  static Adjust All(const std::vector<Adjust>& adjusts) {
    return [adjusts](UserGameData& game) {
      for (const auto& adjust : adjusts) adjust(game);
    };
  }

  // Signs the world in (changed by `adjust` first) with a current cluster for the commands, and
  // finds the bench.
  void SignIn(const Adjust& adjust = {}) {
    SignInWorld(adjust);
    ConnectSegment();
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (object->TypeId == kBenchType) benchId = id;
      if (object->IsPlayer() && object->Place) playerPlace = *object->Place;
    }
  }

  // Enough frames for a refresh, the command it sends and the refresh its events bring.
  void Frames() {
    for (int i = 0; i < 4; ++i) Frame();
  }

  std::vector<std::string> Sent() const {
    std::vector<std::string> tags;
    for (const auto& order : network->Orders()) tags.push_back(order.tag);
    return tags;
  }

  std::shared_ptr<PanelBehaviour> behaviour = std::make_shared<PanelBehaviour>();
  SceneObjectPlace playerPlace;
  std::vector<std::shared_ptr<Network<StartBenchCraftingIn, void>>> starts;
  std::vector<std::shared_ptr<Network<BoostBenchCraftingIn, BoostBenchCraftingOut>>> boosts;
  std::vector<std::shared_ptr<Network<SelectRecipeIn, void>>> selections;
  std::vector<std::shared_ptr<Network<ProcessRewardedVideoIn, ProcessRewardedVideoOut>>> videos;
  std::vector<std::shared_ptr<Network<UpgradeObjectIn, UpgradeObjectOut>>> upgrades;
  std::vector<std::shared_ptr<Network<UpgradeObjectWithCrystalsIn, UpgradeObjectWithCrystalsOut>>>
      crystalUpgrades;
  // The videos the panels' watch buttons show.
  std::shared_ptr<test_support::RecordingAdsService> ads =
      std::make_shared<test_support::RecordingAdsService>();

 private:
  Slot<plugins::IAdsService> _adsSlot{ads};
  std::set<const void*> _refused;
  Slot<ILocalNotificationService> _pushesSlot{
      std::make_shared<RecordingLocalNotificationService>()};
  Slot<IUserLogicCmdQueue> _cmdQueueSlot{
      std::make_shared<UserLogicCmdQueue>(std::make_shared<FakeAutoRefresh>())};
};

}  // namespace game::test
