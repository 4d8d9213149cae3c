#include "apps/headless_client/crafting_scenario.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/crafting_scenario_steps.h"
#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/ads/ads_type.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/inventory/main_chest_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_tabs.h"
#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/crafting/upgrade_row.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using CraftingRule = std::optional<std::string>;

constexpr const char* kCraftingBenchForm = "WorkbenchForm";
constexpr const char* kCraftingBenchPanel = "BenchCrafting.Bench.";
// Where the player stands beside the carpenter's bench.
constexpr double kCraftingBesideBenchX = 16;
constexpr double kCraftingBesideBenchY = 10;
constexpr const char* kCraftingTraderForm = "TraderForm";
// Where the player stands beside the peddler's wagon.
constexpr double kCraftingBesideTraderX = 39;
constexpr double kCraftingBesideTraderY = 19;
// The bench recipe's ingredient, which the player carries in its pockets.
constexpr auto kCraftingIngredient = game::InventoryItemTypeId::PineLog;
constexpr const char* kCraftingRecyclerForm = "RecycleWorkbenchForm";
// Where the player stands beside the smelting kiln.
constexpr double kCraftingBesideKilnX = 15;
constexpr double kCraftingBesideKilnY = 29;
// What the kiln recycles: the stones the player carries, whose boost of all stays within a new
// player's crystals over both runs.
constexpr auto kCraftingRecycled = game::InventoryItemTypeId::Stone;
// How many frames a panel takes at most to show what a tap that sends nothing changed.
constexpr int32_t kCraftingPanelFrames = 90;
// The recycler form's tabs: upgrade, recycler and equipment.
constexpr int32_t kCraftingRecyclerTabs = 3;

std::string BenchMember(const std::string& path) { return kCraftingBenchPanel + path; }

std::shared_ptr<game::SceneObjectPlace> CraftingBesideBench() {
  return game::SceneObjectPlace::Create(kCraftingBesideBenchX, kCraftingBesideBenchY);
}

std::shared_ptr<game::SceneObject> CraftingObject(const SpUserWrapper& user,
                                                  game::SceneObjectTypeId typeId) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Object(typeId) : nullptr;
}

// The carpenter's bench at either level.
std::shared_ptr<game::SceneObject> CraftingBench(const SpUserWrapper& user) {
  if (auto first = CraftingObject(user, game::SceneObjectTypeId::CarpentersBench)) return first;
  return CraftingObject(user, game::SceneObjectTypeId::CarpentersBench2);
}

// Why the bench has no upgrade: none without a bench or at its line's last level.
std::optional<std::string> BenchAtLastLevel(const SpUserWrapper& user) {
  const auto bench = CraftingBench(user);
  auto statics = core::App::Get<game::IStaticDataService>();
  if (!bench || !statics) return "no bench in the scene";
  const auto type = game::AsType(bench->TypeId, *statics);
  if (!type || !type->NextType(*statics)) return "the bench is at its last level";
  return std::nullopt;
}

// Units in the bench's slot of that index: 0 when it is empty, -1 without a bench.
int32_t BenchSlotUnits(const SpUserWrapper& user, int32_t index) {
  const auto bench = CraftingBench(user);
  const game::ISpSceneWrapperReadonly* scene = user.Scenes() ? user.Scenes()->Current() : nullptr;
  const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
  const auto storage = bench && sector ? sector->Storage(bench.get()) : nullptr;
  if (!storage) return -1;
  for (const auto& slot : storage->Storage()->Slots) {
    if (!slot || slot->Index != index) continue;
    const auto item = storage->Storage()->Items.find(slot->ItemId);
    return item == storage->Storage()->Items.end() || !item->second ? 0 : item->second->Count();
  }
  return 0;
}

// The inventory cell of the first carried stack of the type ("Inventory.PocketItems[2]").
std::optional<std::string> CarriedStack(const SpUserWrapper& user,
                                        game::InventoryItemTypeId typeId) {
  return CarriedStackCell(user, typeId, "Inventory");
}

std::shared_ptr<game::CraftingOrder> CraftingBenchOrder(const SpUserWrapper& user) {
  const auto bench = CraftingBench(user);
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (!bench || !crafting) return nullptr;
  for (const auto& order : crafting->Orders()) {
    if (order && order->BenchId == bench->Id) return order;
  }
  return nullptr;
}

// Units of every item type in one storage; 0 without it.
int32_t StorageUnits(const game::IInventoryWrapperReadonly::ReadonlyStoragePtr& storage) {
  int32_t units = 0;
  if (!storage) return units;
  for (const auto& [id, item] : storage->Storage()->Items) {
    if (item) units += item->Count();
  }
  return units;
}

// Units of every item type in the player's pockets and backpack.
int32_t UnitsInPockets(const SpUserWrapper& user) {
  const game::IInventoryWrapperReadonly* inventory = user.Inventory();
  if (!inventory) return 0;
  return StorageUnits(inventory->Pockets()) + StorageUnits(inventory->Backpack());
}

// A member's value, or the rule's answer when it shows none: wait while it may come later.
std::optional<CraftingRule> Unshown(const ShownMember& shown) {
  if (shown.value) return std::nullopt;
  return shown.later ? CraftingRule() : CraftingRule(shown.problem);
}

// The bench slot the first ingredient cell shows; none while the cell shows none.
std::optional<int32_t> IngredientSlot() {
  const ShownMember index = ReadMember(kCraftingBenchForm, BenchMember("RequiredItems[0].Index"));
  if (!index.value) return std::nullopt;
  return std::stoi(*index.value);
}

// Whether the first ingredient cell shows the units of its bench slot.
CraftingRule IngredientCellAgrees(const SpUserWrapper& user) {
  const ShownMember count = ReadMember(kCraftingBenchForm, BenchMember("RequiredItems[0].Count"));
  if (std::optional<CraftingRule> unshown = Unshown(count)) return *unshown;
  const std::optional<int32_t> slot = IngredientSlot();
  if (!slot) return std::nullopt;
  return *count.value == std::to_string(BenchSlotUnits(user, *slot)) ? CraftingRule("")
                                                                     : std::nullopt;
}

// A press that spends crystals, as the screens do it: the price the panel shows is compared with
// the balance first, and the balance before is kept for the check.
Gesture PaidPress(const std::string& window, const std::string& price, const std::string& command,
                  game::Resources& before) {
  const ShownMember shown = ReadMember(window, price);
  if (!shown.value) return {shown.problem, shown.later};
  std::optional<game::Resources> balance = ReadPlayer(PlayerBalance);
  if (!balance) return {"the model is busy", true};
  if (std::stoi(*shown.value) <= 0) return {window + " " + price + " shows no price yet", true};
  if (balance->Crystals + 0.001 < std::stod(*shown.value)) {
    return {"the balance of " + std::to_string(std::llround(balance->Crystals)) +
            " crystals is below the price of " + *shown.value};
  }
  before = *balance;
  return PressMember(window, command);
}

// A press whose effect the balance shows: the balance before it is kept for the check.
Gesture BalancedPress(const std::string& window, const std::string& command,
                      game::Resources& before) {
  std::optional<game::Resources> balance = ReadPlayer(PlayerBalance);
  if (!balance) return {"the model is busy", true};
  before = *balance;
  return PressMember(window, command);
}

// The trader of the current scene and its id; null and 0 without one.
std::pair<const game::SceneObject*, int32_t> CraftingTrader(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return {nullptr, 0};
  for (const auto& [id, object] : *objects) {
    if (object && object->TraderInfo) return {object.get(), static_cast<int32_t>(id)};
  }
  return {nullptr, 0};
}

std::shared_ptr<game::SceneObjectPlace> CraftingBesideTrader() {
  return game::SceneObjectPlace::Create(kCraftingBesideTraderX, kCraftingBesideTraderY);
}

std::string TraderMember(const std::string& path) {
  return std::string("Trader.PersonalTrader.") + path;
}

// The model's price of `count` packs at the trader's position; none without that pack or its
// price row.
std::optional<int32_t> TraderPackPrice(const SpUserWrapper& user, int32_t position, int32_t count) {
  const game::SceneObject* trader = CraftingTrader(user).first;
  auto statics = core::App::Get<game::IStaticDataService>();
  if (!trader || !trader->TraderInfo->Packs || !statics) return std::nullopt;
  std::shared_ptr<game::ProductPackObject> pack;
  if (!trader->TraderInfo->Packs->TryGetValue(position, pack) || !pack) return std::nullopt;
  const auto type = game::AsType(trader->TypeId, *statics);
  if (!type) return std::nullopt;
  try {
    return pack->Price(*type, count);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The balance, the trader's products and whether preliminary actions wait to be sent.
struct TraderSnapshot {
  game::Resources balance;
  int32_t products = 0;
  bool unsent = false;
};

TraderSnapshot TraderSnapshotOf(const SpUserWrapper& user) {
  const game::SceneObject* trader = CraftingTrader(user).first;
  return {PlayerBalance(user), trader ? trader->TraderInfo->CalcHash() : 0,
          PlayerActionsOf(user).unsent};
}

// The first backpack cell whose stack's type the pockets hold too, so that a put into the pockets
// tops it up ("Inventory.BackpackItems[3]"); none without one.
std::optional<std::string> BackpackStackForThePockets(const SpUserWrapper& user) {
  const game::IInventoryWrapperReadonly* inventory = user.Inventory();
  const auto pockets = inventory ? inventory->Pockets() : nullptr;
  const auto backpack = inventory ? inventory->Backpack() : nullptr;
  if (!pockets || !backpack) return std::nullopt;
  for (const auto& slot : backpack->Storage()->Slots) {
    std::shared_ptr<game::InventoryItem> item;
    if (!slot || !backpack->Storage()->Items.TryGetValue(slot->ItemId, item) || !item) continue;
    if (SlotHolding(*pockets, item->TypeId, 1)) {
      return "Inventory.BackpackItems[" + std::to_string(slot->Index) + "]";
    }
  }
  return std::nullopt;
}

// The trader form's gestures once a count is chosen: the buy button, which sends nothing (the
// server has no purchase method) and leaves the count and price shown; a double tap on a backpack
// stack, which the form puts into the pockets (then the backpack) from the player's place.
void AddTraderGestureSteps(std::vector<ScriptedPlayer::Step>& steps,
                           const std::shared_ptr<int32_t>& single) {
  auto buyBefore = std::make_shared<TraderSnapshot>();
  auto bought = std::make_shared<std::string>();
  ScriptedPlayer::Step buy = GestureStep(
      "press buy",
      [buyBefore]() -> Gesture {
        std::optional<TraderSnapshot> snapshot = ReadPlayer(TraderSnapshotOf);
        if (!snapshot) return {"the model is busy", true};
        *buyBefore = *snapshot;
        return PressMember(kCraftingTraderForm, TraderMember("OnBuyClick"));
      },
      [buyBefore, bought, single](const SpUserWrapper& user) -> CraftingRule {
        const ShownMember price = ReadMember(kCraftingTraderForm, TraderMember("ItemsPrice"));
        const ShownMember count =
            ReadMember(kCraftingTraderForm, TraderMember("CurrentItemsCount"));
        if (auto unshown = UnshownMember({&price, &count})) return *unshown;
        const TraderSnapshot after = TraderSnapshotOf(user);
        if (after.unsent) return "the buy button queued a move";
        if (after.products != buyBefore->products) return "the buy button changed the products";
        const std::string change = BalanceChange(buyBefore->balance, after.balance);
        if (change != "no change") return "the buy button changed the balance: " + change;
        if (*count.value != "2" || std::stoi(*price.value) != 2 * *single) {
          return "the buy button left " + *count.value + " for " + *price.value + " tokens";
        }
        *bought = "press buy: nothing sent, 2 for " + *price.value + " tokens shown";
        return "";
      });
  buy.detail = bought;
  steps.push_back(std::move(buy));

  // The reveal's answer may have come while a poll was held: the moves of the double tap go out
  // once the model stands at the server's time, or the server refuses them as stale.
  steps.push_back(TakeWholeStateStep());
  auto carried = std::make_shared<std::pair<int32_t, int32_t>>();
  auto moved = std::make_shared<std::string>();
  ScriptedPlayer::Step toPockets = AnsweredGestureStep(
      "double-tap a backpack stack",
      [carried]() -> Gesture {
        std::optional<std::optional<std::string>> cell = ReadPlayer([carried](
                                                                        const SpUserWrapper& user) {
          const game::IInventoryWrapperReadonly* inventory = user.Inventory();
          if (inventory) {
            *carried = {StorageUnits(inventory->Pockets()), StorageUnits(inventory->Backpack())};
          }
          return BackpackStackForThePockets(user);
        });
        if (!cell) return {"the model is busy", true};
        if (!*cell) return {"no backpack stack of a type the pockets hold"};
        return DoubleTapCell(kCraftingTraderForm, **cell);
      },
      [carried, moved](const SpUserWrapper& user) -> CraftingRule {
        const game::IInventoryWrapperReadonly* inventory = user.Inventory();
        if (!inventory) return std::nullopt;
        const int32_t pockets = StorageUnits(inventory->Pockets());
        const int32_t backpack = StorageUnits(inventory->Backpack());
        if (backpack >= carried->second || pockets <= carried->first) return std::nullopt;
        if (pockets + backpack != carried->first + carried->second) {
          return "the double tap lost units: " + std::to_string(pockets + backpack) + " of " +
                 std::to_string(carried->first + carried->second);
        }
        *moved = "double-tap a backpack stack: " + std::to_string(pockets - carried->first) +
                 " units to the pockets";
        return "";
      });
  toPockets.skip = [](const SpUserWrapper& user) -> std::optional<std::string> {
    if (!BackpackStackForThePockets(user)) return "no backpack stack of a type the pockets hold";
    return std::nullopt;
  };
  toPockets.detail = moved;
  steps.push_back(std::move(toPockets));
}

// The trader's steps: walked to, its form opened (the first look reveals its products), a product
// tapped and two of it chosen, the buy button and a backpack stack's double tap, the form closed.
void AddTraderSteps(std::vector<ScriptedPlayer::Step>& steps) {
  steps.push_back(WalkStep("walk beside the trader", CraftingBesideTrader));
  auto traderId = std::make_shared<int32_t>(0);
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the trader form", kCraftingTraderForm,
      [traderId] {
        std::make_shared<game::TraderFormNavigation>(*traderId, CraftingBesideTrader())->Open();
      },
      [opened](const SpUserWrapper& user) -> CraftingRule {
        const game::SceneObject* trader = CraftingTrader(user).first;
        if (!trader || !trader->TraderInfo->WereProductsSeen) return std::nullopt;
        const ShownMember seen = ReadMember(kCraftingTraderForm, TraderMember("WasSeen"));
        const ShownMember timer = ReadMember(kCraftingTraderForm, TraderMember("TimerText"));
        if (auto unshown = UnshownMember({&seen, &timer})) return *unshown;
        const game::TraderObjectInfo& info = *trader->TraderInfo;
        const int32_t packs = info.Packs ? static_cast<int32_t>(info.Packs->size()) : 0;
        const int32_t products = ShownRows(kCraftingTraderForm, TraderMember("Items"));
        if (*seen.value != "true" || products != packs || products < 1) return std::nullopt;
        // A mocked position shows the mock and is sold out; the rest are for sale.
        int32_t forSale = 0;
        int32_t row = 0;
        for (const auto& [position, pack] : *info.Packs) {
          const ShownMember soldOut = ReadMember(
              kCraftingTraderForm, TraderMember("Items[" + std::to_string(row++) + "].IsSoldOut"));
          if (std::optional<CraftingRule> unshown = Unshown(soldOut)) return *unshown;
          const bool mocked = info.Mocks && info.Mocks->ContainsKey(position);
          if ((*soldOut.value == "true") != mocked) {
            return "the product at " + std::to_string(position) + " shows sold out " +
                   *soldOut.value + " while it is " + (mocked ? "mocked" : "for sale");
          }
          if (!mocked) ++forSale;
        }
        // The packs end: the panel counts down to the latest end of a product for sale.
        if (forSale < 1 || timer.value->size() <= 2) return std::nullopt;
        *opened = "open the trader form: " + std::to_string(products) + " products, " +
                  std::to_string(forSale) + " for sale, ending in " + *timer.value;
        return "";
      });
  open.skip = [traderId](const SpUserWrapper& user) -> std::optional<std::string> {
    *traderId = CraftingTrader(user).second;
    if (*traderId == 0) return "no trader in the scene";
    return std::nullopt;
  };
  open.detail = opened;
  steps.push_back(std::move(open));
  // The first position is for sale: its selection stays once the panel refreshes.
  steps.push_back(PressStep(
      "tap the first product", kCraftingTraderForm, TraderMember("Items[0].OnClick"),
      [](const SpUserWrapper& user) -> CraftingRule {
        const ShownMember soldOut =
            ReadMember(kCraftingTraderForm, TraderMember("Items[0].IsSoldOut"));
        if (std::optional<CraftingRule> unshown = Unshown(soldOut)) return *unshown;
        if (*soldOut.value != "false") return "the first product is sold out";
        return MemberShows(kCraftingTraderForm, TraderMember("Items[0].IsSelected"), "true")(user);
      }));
  // The price follows the count: twice the price of one.
  auto single = std::make_shared<int32_t>(0);
  auto chosen = std::make_shared<std::string>();
  // The panel prices one pack as the model does before the count is written, and two after it,
  // with the balance compared.
  ScriptedPlayer::Step count = GestureStep(
      "choose 2 of it",
      [single]() -> Gesture {
        const ShownMember price = ReadMember(kCraftingTraderForm, TraderMember("ItemsPrice"));
        if (!price.value) return {price.problem, price.later};
        std::optional<std::optional<int32_t>> one =
            ReadPlayer([](const SpUserWrapper& user) { return TraderPackPrice(user, 0, 1); });
        if (!one) return {"the model is busy", true};
        if (!*one || **one <= 0) return {"the first pack has no price in the served data"};
        // The panel shows the selection's price at its next refresh.
        if (std::stoi(*price.value) != **one) {
          return {"the panel prices one pack at " + *price.value + " tokens, the model at " +
                      std::to_string(**one),
                  true};
        }
        *single = **one;
        return WriteMember(kCraftingTraderForm, TraderMember("CurrentItemsCount"), int32_t{2});
      },
      [single, chosen](const SpUserWrapper& user) -> CraftingRule {
        const ShownMember price = ReadMember(kCraftingTraderForm, TraderMember("ItemsPrice"));
        const ShownMember enough = ReadMember(kCraftingTraderForm, TraderMember("IsTokensEnough"));
        if (auto unshown = UnshownMember({&price, &enough})) return *unshown;
        const std::optional<int32_t> two = TraderPackPrice(user, 0, 2);
        if (!two || std::stoi(*price.value) != *two) return std::nullopt;
        if (*two != 2 * *single) {
          return "two packs cost " + std::to_string(*two) + " tokens, one " +
                 std::to_string(*single);
        }
        const bool covered = PlayerBalance(user).SoftCurrency + 0.001 >= *two;
        if (*enough.value != (covered ? "true" : "false")) {
          return "the panel shows enough " + *enough.value + " for " + *price.value +
                 " tokens of " + std::to_string(std::llround(PlayerBalance(user).SoftCurrency));
        }
        *chosen = "choose 2 of it: " + *price.value + " tokens, enough " + *enough.value;
        return "";
      });
  count.detail = chosen;
  steps.push_back(std::move(count));
  AddTraderGestureSteps(steps, single);
  steps.push_back(PressStep("close the trader form", kCraftingTraderForm, "Close",
                            WindowClosed(kCraftingTraderForm)));
}

constexpr const char* kCraftingWorkstationForm = "IterativeCraftForm";
// Where the player stands beside the runesmith's table frame.
constexpr double kCraftingBesideWorkstationX = 30;
constexpr double kCraftingBesideWorkstationY = 40;

std::shared_ptr<game::SceneObjectPlace> CraftingBesideWorkstation() {
  return game::SceneObjectPlace::Create(kCraftingBesideWorkstationX, kCraftingBesideWorkstationY);
}

std::string AssemblyMember(const std::string& path) {
  return std::string("IterativeCraft.AssembleItem.") + path;
}

// The current scene's first iterative workstation; null without one.
std::shared_ptr<game::SceneObject> CraftingWorkstation(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return nullptr;
  for (const auto& [id, object] : *objects) {
    if (object && object->IsIterativeWorkstation()) return object;
  }
  return nullptr;
}

std::optional<std::string> NoWorkstation(const SpUserWrapper& user) {
  if (!CraftingWorkstation(user)) return "no workstation in the sector";
  return std::nullopt;
}

// The workstation's parts: each ingredient's type with the units its storage holds and the units
// its upgrade requires, in the row's order; empty without a workstation or its upgrade row.
struct AssemblyPart {
  game::InventoryItemTypeId typeId{};
  int32_t placed = 0;
  int32_t required = 0;
};

std::vector<AssemblyPart> AssemblyParts(const SpUserWrapper& user) {
  std::vector<AssemblyPart> parts;
  const auto workstation = CraftingWorkstation(user);
  auto statics = core::App::Get<game::IStaticDataService>();
  const auto type = workstation && statics ? game::AsType(workstation->TypeId, *statics) : nullptr;
  const auto* ingredients = type ? game::UpgradeIngredients(*type) : nullptr;
  if (!ingredients) return parts;
  const game::ISpSceneWrapperReadonly* scene = user.Scenes() ? user.Scenes()->Current() : nullptr;
  const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
  const auto storage = sector ? sector->Storage(workstation.get()) : nullptr;
  for (const game::IngredientTypeInfo& ingredient : *ingredients) {
    AssemblyPart part{static_cast<game::InventoryItemTypeId>(ingredient.ItemTypeId), 0,
                      ingredient.Count};
    if (storage) {
      for (const auto& [id, item] : storage->Storage()->Items) {
        if (item && item->TypeId == part.typeId) part.placed += item->Count();
      }
    }
    parts.push_back(part);
  }
  return parts;
}

// Whether every ingredient cell shows its part's placed and required units.
CraftingRule AssemblyCellsAgree(const std::vector<AssemblyPart>& parts) {
  if (ShownRows(kCraftingWorkstationForm, AssemblyMember("RequiredItems")) !=
      static_cast<int32_t>(parts.size())) {
    return std::nullopt;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string cell = "RequiredItems[" + std::to_string(i) + "].";
    const ShownMember count = ReadMember(kCraftingWorkstationForm, AssemblyMember(cell + "Count"));
    const ShownMember required =
        ReadMember(kCraftingWorkstationForm, AssemblyMember(cell + "RequiredCount"));
    if (auto unshown = UnshownMember({&count, &required})) return *unshown;
    if (*count.value != std::to_string(parts[i].placed) ||
        *required.value != "\"" + std::to_string(parts[i].required) + "\"") {
      return std::nullopt;
    }
  }
  return "";
}

// What the workstation's upgrade began with: its id and place, and the type it becomes.
struct AssemblyStart {
  int32_t workstationId = 0;
  double x = 0;
  double y = 0;
  std::optional<game::SceneObjectTypeId> nextTypeId;
};

// The iterative workstation's steps: walked to, its form opened with the assembly's parts and
// the difficulty bonus, a carried stack dropped onto the first part's cell and add-all pressed;
// the panel then upgrades the workstation by itself, the form closes once the server has taken
// the upgrade, and once its time has passed the bench the workstation became stands in its
// place. A sector without a workstation skips them all.
void AddWorkstationSteps(std::vector<ScriptedPlayer::Step>& steps) {
  ScriptedPlayer::Step walk = WalkStep("walk beside the workstation", CraftingBesideWorkstation);
  walk.skip = NoWorkstation;
  steps.push_back(std::move(walk));

  auto workstationId = std::make_shared<int32_t>(0);
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the workstation form", kCraftingWorkstationForm,
      [workstationId] {
        std::make_shared<game::IterativeCraftFormNavigation>(CraftingBesideWorkstation(),
                                                             *workstationId)
            ->Open();
      },
      [opened](const SpUserWrapper& user) -> CraftingRule {
        const std::vector<AssemblyPart> parts = AssemblyParts(user);
        if (parts.empty()) return "the workstation has no parts to assemble";
        CraftingRule agrees = AssemblyCellsAgree(parts);
        if (!agrees || !agrees->empty()) return agrees;
        const ShownMember header = ReadMember(kCraftingWorkstationForm, AssemblyMember("Header"));
        const ShownMember bonus =
            ReadMember(kCraftingWorkstationForm, "IterativeCraft.CurrentDifficultyBonus");
        const ShownMember after =
            ReadMember(kCraftingWorkstationForm, "IterativeCraft.DifficultyBonusAfterUpgrade");
        const ShownMember has =
            ReadMember(kCraftingWorkstationForm, "IterativeCraft.HasDifficultyBonus");
        if (auto unshown = UnshownMember({&header, &bonus, &after, &has})) return *unshown;
        // The ruins ask for the workstation itself: its bonus is their difficulty.
        if (*has.value != "true" || std::stoi(*bonus.value) <= 0 || header.value->size() <= 2) {
          return std::nullopt;
        }
        std::string placed;
        for (const AssemblyPart& part : parts) {
          placed += (placed.empty() ? "" : " and ") + std::to_string(part.placed) + " of " +
                    std::to_string(part.required);
        }
        *opened = "open the workstation form: " + *header.value + ", " +
                  std::to_string(parts.size()) + " parts, " + placed +
                  " placed, difficulty bonus " + *bonus.value + " now and " + *after.value +
                  " after";
        return "";
      });
  open.skip = [workstationId](const SpUserWrapper& user) -> std::optional<std::string> {
    const auto workstation = CraftingWorkstation(user);
    if (!workstation) return "no workstation in the sector";
    *workstationId = workstation->Id;
    return std::nullopt;
  };
  open.detail = opened;
  steps.push_back(std::move(open));

  // A carried stack of the first part dropped onto its cell: the workstation takes what it
  // still lacks of it.
  auto dropped = std::make_shared<std::string>();
  ScriptedPlayer::Step drop = AnsweredGestureStep(
      "drop a carried stack onto a part's cell",
      []() -> Gesture {
        std::optional<std::optional<std::string>> pocket =
            ReadPlayer([](const SpUserWrapper& user) -> std::optional<std::string> {
              const std::vector<AssemblyPart> parts = AssemblyParts(user);
              if (parts.empty()) return std::nullopt;
              return CarriedStack(user, parts.front().typeId);
            });
        if (!pocket) return {"the model is busy", true};
        if (!*pocket) return {"no carried stack of the first part"};
        return DropCell(kCraftingWorkstationForm, **pocket, AssemblyMember("RequiredItems[0]"));
      },
      [dropped](const SpUserWrapper& user) -> CraftingRule {
        const std::vector<AssemblyPart> parts = AssemblyParts(user);
        if (parts.size() < 2 || parts.front().placed < parts.front().required) {
          return std::nullopt;
        }
        if (parts.front().placed > parts.front().required) {
          return "the workstation took " + std::to_string(parts.front().placed) + " of " +
                 std::to_string(parts.front().required);
        }
        CraftingRule agrees = AssemblyCellsAgree(parts);
        if (agrees && agrees->empty()) {
          *dropped =
              "drop a carried stack onto a part's cell: " + std::to_string(parts.front().placed) +
              " placed";
        }
        return agrees;
      });
  drop.skip = NoWorkstation;
  drop.detail = dropped;
  steps.push_back(std::move(drop));

  // Add-all places the rest; the panel then sends the upgrade by itself and shows it running,
  // and the form closes once the server has taken it.
  auto start = std::make_shared<AssemblyStart>();
  ScriptedPlayer::Step addAll = AnsweredGestureStep(
      "add all",
      [start]() -> Gesture {
        std::optional<AssemblyStart> read = ReadPlayer([](const SpUserWrapper& user) {
          const auto workstation = CraftingWorkstation(user);
          auto statics = core::App::Get<game::IStaticDataService>();
          const auto type =
              workstation && statics ? game::AsType(workstation->TypeId, *statics) : nullptr;
          AssemblyStart read;
          if (workstation && workstation->Place) {
            read = {workstation->Id, workstation->Place->X(), workstation->Place->Y(),
                    type ? type->NextTypeId : std::nullopt};
          }
          return read;
        });
        if (!read) return {"the model is busy", true};
        if (read->workstationId == 0) return {"no workstation in the sector"};
        *start = *read;
        return PressMember(kCraftingWorkstationForm, "IterativeCraft.OnAddAllClick");
      },
      [start](const SpUserWrapper& user) -> CraftingRule {
        const auto workstation = CraftingWorkstation(user);
        if (!workstation || workstation->Id != start->workstationId) {
          return std::nullopt;
        }
        if (!workstation->SaleableInfo || !workstation->SaleableInfo->UpgradeInfo) {
          return std::nullopt;
        }
        // The upgrade took the parts out of the workstation.
        for (const AssemblyPart& part : AssemblyParts(user)) {
          if (part.placed != 0) return "the upgrade left its parts in the workstation";
        }
        return WindowClosed(kCraftingWorkstationForm)(user);
      });
  addAll.skip = NoWorkstation;
  steps.push_back(std::move(addAll));

  auto assembled = std::make_shared<std::string>();
  ScriptedPlayer::Step complete = GestureStep(
      "the assembly completes", [] { return Gesture{}; },
      [start, assembled](const SpUserWrapper& user) -> CraftingRule {
        if (CraftingWorkstation(user)) return std::nullopt;
        if (!start->nextTypeId) return "the workstation has no next level";
        const auto bench = CraftingObject(user, *start->nextTypeId);
        if (!bench || !bench->Place) return "the workstation left no next level in its place";
        if (std::abs(bench->Place->X() - start->x) > 0.001 ||
            std::abs(bench->Place->Y() - start->y) > 0.001) {
          return "the workstation's next level stands elsewhere";
        }
        if (!bench->IsBench()) return "the workstation became no bench";
        *assembled = "the assembly completes: the bench " + std::to_string(bench->Id) +
                     " stands in the workstation's place";
        return "";
      });
  complete.skip = NoWorkstation;
  complete.detail = assembled;
  steps.push_back(std::move(complete));
}

std::shared_ptr<game::SceneObjectPlace> CraftingBesideKiln() {
  return game::SceneObjectPlace::Create(kCraftingBesideKilnX, kCraftingBesideKilnY);
}

std::string RecyclerMember(const std::string& path) { return std::string("Recycler.") + path; }

// The kiln's recycler part; null without a kiln.
const game::RecyclerObjectInfo* KilnRecycler(const SpUserWrapper& user) {
  const auto kiln = CraftingObject(user, game::SceneObjectTypeId::SmeltingKiln);
  return kiln && kiln->BuildingInfo ? kiln->BuildingInfo->RecyclerInfo.get() : nullptr;
}

// Units of every stack in the kiln; -1 without a kiln.
int32_t KilnUnits(const SpUserWrapper& user) {
  const auto kiln = CraftingObject(user, game::SceneObjectTypeId::SmeltingKiln);
  const game::ISpSceneWrapperReadonly* scene = user.Scenes() ? user.Scenes()->Current() : nullptr;
  const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
  const auto storage = kiln && sector ? sector->Storage(kiln.get()) : nullptr;
  if (!storage) return -1;
  int32_t units = 0;
  for (const auto& [id, item] : storage->Storage()->Items) {
    if (item) units += item->Count();
  }
  return units;
}

// The recycler's steps at the kiln: walked to, its form opened at the recycler tab, a carried
// stack dropped into it, started, boosted with all for crystals, its tokens taken and its offers
// rolled anew, the form closed. Each press the server answers waits for the answer and the whole
// state after it, so that the next gesture is stamped after the server's time.
void AddRecyclerSteps(std::vector<ScriptedPlayer::Step>& steps) {
  steps.push_back(WalkStep("walk beside the kiln", CraftingBesideKiln));
  auto kilnId = std::make_shared<int32_t>(0);
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the recycler form", kCraftingRecyclerForm,
      [kilnId] {
        std::make_shared<game::RecycleWorkbenchFormNavigation>(*kilnId, CraftingBesideKiln(),
                                                               game::RecycleWorkbenchTabs::Recycler)
            ->Open();
      },
      [opened](const SpUserWrapper&) -> CraftingRule {
        const ShownMember tab = ReadMember(kCraftingRecyclerForm, "SelectedTabIndex");
        const ShownMember reroll = ReadMember(kCraftingRecyclerForm, RecyclerMember("RerollPrice"));
        const ShownMember tokens =
            ReadMember(kCraftingRecyclerForm, RecyclerMember("TokenItem.CurrentTokens"));
        if (auto unshown = UnshownMember({&tab, &reroll, &tokens})) return *unshown;
        if (*tab.value !=
            std::to_string(static_cast<int32_t>(game::RecycleWorkbenchTabs::Recycler))) {
          return std::nullopt;
        }
        const int32_t tabs = ShownRows(kCraftingRecyclerForm, "Tabs");
        const int32_t offers = ShownRows(kCraftingRecyclerForm, RecyclerMember("PromoItems"));
        if (tabs != kCraftingRecyclerTabs || offers < 1) return std::nullopt;
        *opened = "open the recycler form: " + std::to_string(offers) + " offers, reroll " +
                  *reroll.value + ", " + *tokens.value + " tokens";
        return "";
      });
  open.skip = [kilnId](const SpUserWrapper& user) -> std::optional<std::string> {
    const auto kiln = CraftingObject(user, game::SceneObjectTypeId::SmeltingKiln);
    if (!kiln || !KilnRecycler(user)) return "no recycler in the scene";
    *kilnId = kiln->Id;
    return std::nullopt;
  };
  open.detail = opened;
  steps.push_back(std::move(open));

  // The recycler takes as much of the dropped stack as its own stack has room for.
  auto before = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step drop = AnsweredGestureStep(
      "drop a carried stack onto the recycler",
      [before]() -> Gesture {
        std::optional<std::pair<int32_t, std::optional<std::string>>> read =
            ReadPlayer([](const SpUserWrapper& user) {
              return std::make_pair(KilnUnits(user), CarriedStack(user, kCraftingRecycled));
            });
        if (!read) return {"the model is busy", true};
        if (!read->second) return {"no carried stack to recycle"};
        *before = read->first;
        return DropCell(kCraftingRecyclerForm, *read->second, RecyclerMember("ItemToRecycle"));
      },
      [before](const SpUserWrapper& user) -> CraftingRule {
        if (KilnUnits(user) <= *before) return std::nullopt;
        return MemberShows(kCraftingRecyclerForm, RecyclerMember("CanStartRecycle"), "true")(user);
      });
  drop.skip = [](const SpUserWrapper& user) -> std::optional<std::string> {
    if (!CarriedStack(user, kCraftingRecycled)) return "no carried stack to recycle";
    return std::nullopt;
  };
  steps.push_back(std::move(drop));
  steps.push_back(AnsweredPressStep(
      "start recycling", kCraftingRecyclerForm, RecyclerMember("OnStartRecycle"),
      [](const SpUserWrapper& user) -> CraftingRule {
        const game::RecyclerObjectInfo* recycler = KilnRecycler(user);
        if (!recycler || !recycler->IsInProgress()) return std::nullopt;
        return MemberShows(kCraftingRecyclerForm, RecyclerMember("InProgress"), "true")(user);
      }));
  // The boost of every waiting item, once the balance covers the price the panel shows: the
  // recycler ends idle with the tokens of the whole stack waiting.
  auto boostBefore = std::make_shared<game::Resources>();
  auto boosted = std::make_shared<std::string>();
  ScriptedPlayer::Step boost = AnsweredGestureStep(
      "boost all",
      [boostBefore] {
        return PaidPress(kCraftingRecyclerForm, RecyclerMember("BoostAllPrice"),
                         RecyclerMember("OnBoostAllClick"), *boostBefore);
      },
      [boostBefore, boosted](const SpUserWrapper& user) -> CraftingRule {
        const game::RecyclerObjectInfo* recycler = KilnRecycler(user);
        if (!recycler || recycler->IsInProgress() || recycler->SoftCurrency < 1) {
          return std::nullopt;
        }
        if (PlayerBalance(user).Crystals >= boostBefore->Crystals) return std::nullopt;
        const ShownMember take =
            ReadMember(kCraftingRecyclerForm, RecyclerMember("TokenItem.CanTakeTokens"));
        if (std::optional<CraftingRule> unshown = Unshown(take)) return *unshown;
        if (*take.value != "true") return std::nullopt;
        *boosted = "boost all: " + BalanceChange(*boostBefore, PlayerBalance(user));
        return "";
      });
  boost.detail = boosted;
  steps.push_back(std::move(boost));
  auto takeBefore = std::make_shared<game::Resources>();
  auto taken = std::make_shared<std::string>();
  ScriptedPlayer::Step take = AnsweredGestureStep(
      "take the tokens",
      [takeBefore] {
        return BalancedPress(kCraftingRecyclerForm, RecyclerMember("TokenItem.TakeTokens"),
                             *takeBefore);
      },
      [takeBefore, taken](const SpUserWrapper& user) -> CraftingRule {
        const game::RecyclerObjectInfo* recycler = KilnRecycler(user);
        if (!recycler || recycler->SoftCurrency != 0) return std::nullopt;
        if (PlayerBalance(user).SoftCurrency <= takeBefore->SoftCurrency) return std::nullopt;
        const ShownMember tokens =
            ReadMember(kCraftingRecyclerForm, RecyclerMember("TokenItem.CurrentTokens"));
        if (std::optional<CraftingRule> unshown = Unshown(tokens)) return *unshown;
        if (*tokens.value != "0") return std::nullopt;
        *taken = "take the tokens: " + BalanceChange(*takeBefore, PlayerBalance(user));
        return "";
      });
  take.detail = taken;
  steps.push_back(std::move(take));
  // A roll of the offers is paid in crystals. The panel shows its price once the recycler holds
  // offers (a new one holds none until its first roll): then the price is compared with the
  // balance first, as the screen does. With only as many recycled types as the recycler has slots,
  // the new list may equal the old one, so the check reads the balance, and the price the panel
  // shows after the roll is what it cost.
  auto rollBefore = std::make_shared<game::Resources>();
  auto rolled = std::make_shared<std::string>();
  ScriptedPlayer::Step reroll = AnsweredGestureStep(
      "reroll the offers",
      [rollBefore]() -> Gesture {
        const ShownMember priced = ReadMember(kCraftingRecyclerForm, RecyclerMember("ShowTimer"));
        if (!priced.value) return {priced.problem, priced.later};
        if (*priced.value == "true") {
          return PaidPress(kCraftingRecyclerForm, RecyclerMember("RerollPrice"),
                           RecyclerMember("Reroll"), *rollBefore);
        }
        return BalancedPress(kCraftingRecyclerForm, RecyclerMember("Reroll"), *rollBefore);
      },
      [rollBefore, rolled](const SpUserWrapper& user) -> CraftingRule {
        const game::RecyclerObjectInfo* recycler = KilnRecycler(user);
        const game::Resources after = PlayerBalance(user);
        if (!recycler || !recycler->Offers || recycler->Offers->empty()) return std::nullopt;
        if (after.Crystals >= rollBefore->Crystals) return std::nullopt;
        const ShownMember price = ReadMember(kCraftingRecyclerForm, RecyclerMember("RerollPrice"));
        if (std::optional<CraftingRule> unshown = Unshown(price)) return *unshown;
        if (std::stoi(*price.value) <= 0) return std::nullopt;
        const std::string change = BalanceChange(*rollBefore, after);
        if (change != "-" + *price.value + " crystals") {
          return "the roll cost " + change + " while the panel prices it at " + *price.value;
        }
        *rolled = "reroll the offers: " + change;
        return "";
      });
  reroll.detail = rolled;
  steps.push_back(std::move(reroll));
  steps.push_back(PressStep("close the recycler form", kCraftingRecyclerForm, "Close",
                            WindowClosed(kCraftingRecyclerForm)));
}

// The rows list the recipes of the bench's level line in its order, lowest level first: on a
// bench below the line's last level, the first row is one of its own and the last one of a higher
// level's. None while the rows are not shown, -1 when there are fewer than two.
std::optional<int32_t> RecipeRowOf(bool own) {
  const int32_t rows = ShownRows(kCraftingBenchForm, BenchMember("RecipeItems"));
  if (rows < 0) return std::nullopt;
  if (rows < 2) return -1;
  return own ? 0 : rows - 1;
}

// What the panel shows of a recipe row's selection and of the selected recipe's lock.
struct RecipeLockShown {
  ShownMember selected;
  ShownMember locked;
  ShownMember byLevel;
  ShownMember text;

  std::optional<CraftingRule> Unshown() const {
    return UnshownMember({&selected, &locked, &byLevel, &text});
  }
};

RecipeLockShown ReadRecipeLock(int32_t row) {
  return {ReadMember(kCraftingBenchForm,
                     BenchMember("RecipeItems[" + std::to_string(row) + "].IsSelected")),
          ReadMember(kCraftingBenchForm, BenchMember("IsLocked")),
          ReadMember(kCraftingBenchForm, BenchMember("IsLockedByLevel")),
          ReadMember(kCraftingBenchForm, BenchMember("LockedLevelText"))};
}

// The bench's recipe in the model and whether preliminary actions wait to be sent.
std::pair<int32_t, bool> BenchChoiceOf(const SpUserWrapper& user) {
  const auto bench = CraftingBench(user);
  const std::shared_ptr<game::BenchObjectInfo> info =
      bench && bench->BuildingInfo ? bench->BuildingInfo->BenchInfo : nullptr;
  const int32_t recipe = info && info->RecipeId ? static_cast<int32_t>(*info->RecipeId) : 0;
  return {recipe, PlayerActionsOf(user).unsent};
}

// A tap on a recipe of the bench's next level: the panel shows it locked by the level and sends
// nothing; a tap on the bench's own recipe then selects it again, with nothing sent either (the
// bench holds that recipe).
void AddRecipeLockSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto choice = std::make_shared<std::pair<int32_t, bool>>();
  auto lockedRow = std::make_shared<int32_t>(-1);
  auto locked = std::make_shared<std::string>();
  const auto tapRow = [choice](bool own, const std::shared_ptr<int32_t>& row) {
    return [choice, own, row]() -> Gesture {
      const std::optional<int32_t> found = RecipeRowOf(own);
      if (!found) return {"the recipe rows are not shown yet", true};
      if (*found < 0) {
        return {own ? "no recipe of the bench's own level" : "no recipe of a higher bench level"};
      }
      std::optional<std::pair<int32_t, bool>> read = ReadPlayer(BenchChoiceOf);
      if (!read) return {"the model is busy", true};
      *choice = *read;
      *row = *found;
      return PressMember(kCraftingBenchForm,
                         BenchMember("RecipeItems[" + std::to_string(*found) + "].OnSelect"));
    };
  };
  // The bench's recipe stays and no move waits: the tap sent nothing.
  const auto sentNothing = [choice](const SpUserWrapper& user) -> CraftingRule {
    const std::pair<int32_t, bool> now = BenchChoiceOf(user);
    if (now.second) return "the tap queued a move";
    if (now.first != choice->first) return "the tap changed the bench's recipe";
    return std::nullopt;
  };
  auto asked = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step lock = GestureStep(
      "tap a recipe of a higher bench level", tapRow(false, lockedRow),
      [lockedRow, locked, sentNothing, asked](const SpUserWrapper& user) -> CraftingRule {
        if (CraftingRule sent = sentNothing(user)) return sent;
        const RecipeLockShown shown = ReadRecipeLock(*lockedRow);
        if (auto unshown = shown.Unshown()) return *unshown;
        if (*shown.selected.value != "true" || *shown.locked.value != "true" ||
            *shown.byLevel.value != "true" || shown.text.value->size() <= 2) {
          // The panel answers within a few frames of the tap, or not at all.
          if (++*asked < kCraftingPanelFrames) return std::nullopt;
          return "the row " + std::to_string(*lockedRow) + " shows selected " +
                 *shown.selected.value + ", the panel locked " + *shown.locked.value +
                 ", by the level " + *shown.byLevel.value + ", " + *shown.text.value;
        }
        *locked = "tap a recipe of a higher bench level: " + *shown.text.value;
        return "";
      });
  lock.detail = locked;
  lock.skip = BenchAtLastLevel;
  steps.push_back(std::move(lock));
  auto ownRow = std::make_shared<int32_t>(-1);
  steps.push_back(GestureStep("tap the bench's own recipe", tapRow(true, ownRow),
                              [ownRow, sentNothing](const SpUserWrapper& user) -> CraftingRule {
                                if (CraftingRule sent = sentNothing(user)) return sent;
                                const RecipeLockShown shown = ReadRecipeLock(*ownRow);
                                if (auto unshown = shown.Unshown()) return *unshown;
                                if (*shown.selected.value != "true" ||
                                    *shown.byLevel.value != "false" ||
                                    *shown.text.value != "\"\"") {
                                  return std::nullopt;
                                }
                                return IngredientCellAgrees(user);
                              }));
}

std::string UpgradeMember(const std::string& path) {
  return std::string("BenchUpgrade.BenchUpgrade.") + path;
}

// Units in the bench's upgrade slots; -1 without a bench or its storage.
int32_t BenchUpgradeUnits(const SpUserWrapper& user) {
  const auto bench = CraftingBench(user);
  const game::ISpSceneWrapperReadonly* scene = user.Scenes() ? user.Scenes()->Current() : nullptr;
  const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
  const auto storage = bench && sector ? sector->Storage(bench.get()) : nullptr;
  if (!storage) return -1;
  int32_t units = 0;
  for (const auto& slot : storage->Slots().Of(game::SlotTypeId::Upgrade)) {
    if (const auto item = storage->Items().OneAt(slot.get())) units += item->Count();
  }
  return units;
}

// What the bench's upgrade started with: the bench and its order, which the next level takes
// over.
struct BenchUpgradeStart {
  int32_t benchId = 0;
  int32_t orderId = 0;
  std::optional<game::SceneObjectTypeId> nextTypeId;
};

// The upgrade tab of the bench below its last level: the tab's button shows the next level's
// recipe, the upgrade's ingredients and the crystal price of what is missing; put-all supplies
// them from the pockets and backpack; the upgrade button starts it, and once its time has passed
// the bench's next level stands in its place with the bench's order and the form has closed
// itself. A bench at its last level skips them all.
// Why the bench's order cannot be boosted by a video now; none when it can.
std::optional<std::string> CraftingVideoBoostBlocked(const SpUserWrapper& user) {
  if (!CraftingBenchOrder(user)) return "the bench has no order";
  const auto* ads = user.Ads();
  const auto* normalization = user.Normalization();
  if (!ads || !normalization ||
      !ads->CanWatch(game::AdsType::CraftingBoost, normalization->Time())) {
    return "the crafting boost video's pause has not passed";
  }
  return std::nullopt;
}

// The bench's running order boosted by a rewarded video through the panel's own video button,
// active once the ads service has a video loaded: the server finishes the running iteration, whose
// product then waits in its cell (a later run's take collects it, after the craft tab's steps have
// read what the player carries).
void AddBenchVideoSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto craftedBefore = std::make_shared<int32_t>(0);
  auto watched = std::make_shared<std::string>();
  ScriptedPlayer::Step watch = AnsweredGestureStep(
      "boost the order by video",
      [craftedBefore]() -> Gesture {
        const ShownMember active =
            ReadMember(kCraftingBenchForm, BenchMember("Ads.IsAdButtonActive"));
        if (!active.value) return {active.problem, active.later};
        if (*active.value != "true") return {"no video loaded yet", true};
        std::optional<int32_t> crafted = ReadPlayer([](const SpUserWrapper& user) {
          const auto order = CraftingBenchOrder(user);
          return order ? order->CraftedCount : -1;
        });
        if (!crafted) return {"the model is busy", true};
        if (*crafted < 0) return {"the bench has no order"};
        *craftedBefore = *crafted;
        return PressMember(kCraftingBenchForm, BenchMember("Ads.OnWatchClick"));
      },
      [craftedBefore, watched](const SpUserWrapper& user) -> CraftingRule {
        const auto order = CraftingBenchOrder(user);
        if (order && order->CraftedCount <= *craftedBefore) return std::nullopt;
        const ShownMember take = ReadMember(kCraftingBenchForm, BenchMember("ResultItem.CanTake"));
        if (std::optional<CraftingRule> unshown = Unshown(take)) return *unshown;
        if (*take.value != "true") return std::nullopt;
        *watched = "boost the order by video: " +
                   std::to_string((order ? order->CraftedCount : 0) - *craftedBefore) +
                   " iteration finished";
        return "";
      });
  watch.skip = CraftingVideoBoostBlocked;
  watch.detail = watched;
  steps.push_back(std::move(watch));
}

void AddBenchUpgradeSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step tab = GestureStep(
      "open the upgrade tab",
      [] {
        return PressMember(
            kCraftingBenchForm,
            "Tabs[" + std::to_string(static_cast<int32_t>(game::WorkbenchTabs::BenchUpdate)) +
                "].OnTabClick");
      },
      [opened](const SpUserWrapper&) -> CraftingRule {
        const ShownMember index = ReadMember(kCraftingBenchForm, "SelectedTabIndex");
        const ShownMember caption = ReadMember(
            kCraftingBenchForm,
            "Tabs[" + std::to_string(static_cast<int32_t>(game::WorkbenchTabs::BenchUpdate)) +
                "].TabName");
        const ShownMember recipe = ReadMember(kCraftingBenchForm, UpgradeMember("NewRecipeName"));
        const ShownMember price =
            ReadMember(kCraftingBenchForm, UpgradeMember("CrystalUpgradePrice"));
        const ShownMember last = ReadMember(kCraftingBenchForm, UpgradeMember("IsMaxLevel"));
        if (auto unshown = UnshownMember({&index, &caption, &recipe, &price, &last})) {
          return *unshown;
        }
        if (*index.value !=
            std::to_string(static_cast<int32_t>(game::WorkbenchTabs::BenchUpdate))) {
          return std::nullopt;
        }
        const int32_t ingredients = ShownRows(kCraftingBenchForm, UpgradeMember("IngredientItems"));
        if (*last.value != "false" || recipe.value->size() <= 2 || ingredients < 1 ||
            std::stoi(*price.value) <= 0) {
          return std::nullopt;
        }
        *opened = "open the upgrade tab: " + *caption.value + ", unlocks " + *recipe.value + ", " +
                  std::to_string(ingredients) + " ingredients, " + *price.value + " crystals";
        return "";
      });
  tab.skip = BenchAtLastLevel;
  tab.detail = opened;
  steps.push_back(std::move(tab));

  // The ingredients go into the upgrade slots: the button may start the upgrade, and nothing is
  // left to pay in crystals.
  auto supplied = std::make_shared<std::string>();
  ScriptedPlayer::Step supply = AnsweredPressStep(
      "put all for the upgrade", kCraftingBenchForm, "Inventory.OnPutAllClick",
      [supplied](const SpUserWrapper& user) -> CraftingRule {
        const int32_t units = BenchUpgradeUnits(user);
        if (units < 1) return std::nullopt;
        const ShownMember can = ReadMember(kCraftingBenchForm, UpgradeMember("CanUpdate"));
        const ShownMember price =
            ReadMember(kCraftingBenchForm, UpgradeMember("CrystalUpgradePrice"));
        if (auto unshown = UnshownMember({&can, &price})) return *unshown;
        if (*can.value != "true" || *price.value != "0") return std::nullopt;
        *supplied = "put all for the upgrade: " + std::to_string(units) + " units supplied";
        return "";
      });
  supply.skip = BenchAtLastLevel;
  supply.detail = supplied;
  steps.push_back(std::move(supply));

  auto start = std::make_shared<BenchUpgradeStart>();
  ScriptedPlayer::Step upgrade = AnsweredGestureStep(
      "upgrade the bench",
      [start]() -> Gesture {
        std::optional<BenchUpgradeStart> read = ReadPlayer([](const SpUserWrapper& user) {
          const auto bench = CraftingBench(user);
          const auto order = CraftingBenchOrder(user);
          auto statics = core::App::Get<game::IStaticDataService>();
          const auto type = bench && statics ? game::AsType(bench->TypeId, *statics) : nullptr;
          return BenchUpgradeStart{bench ? bench->Id : 0, order ? order->Id : 0,
                                   type ? type->NextTypeId : std::nullopt};
        });
        if (!read) return {"the model is busy", true};
        *start = *read;
        return PressMember(kCraftingBenchForm, UpgradeMember("OnUpdateClick"));
      },
      [](const SpUserWrapper& user) -> CraftingRule {
        const auto bench = CraftingBench(user);
        if (!bench || !bench->SaleableInfo || !bench->SaleableInfo->UpgradeInfo) {
          return std::nullopt;
        }
        if (BenchUpgradeUnits(user) != 0) return "the upgrade left its ingredients in the bench";
        return MemberShows(kCraftingBenchForm, UpgradeMember("IsUpdating"), "true")(user);
      });
  upgrade.skip = BenchAtLastLevel;
  steps.push_back(std::move(upgrade));

  auto completed = std::make_shared<std::string>();
  ScriptedPlayer::Step complete = GestureStep(
      "the upgrade completes", [] { return Gesture{}; },
      [start, completed](const SpUserWrapper& user) -> CraftingRule {
        const auto bench = CraftingBench(user);
        if (!bench || bench->Id == start->benchId || !WindowClosed(kCraftingBenchForm)(user)) {
          return std::nullopt;
        }
        if (bench->TypeId != start->nextTypeId) {
          return "the bench became " + std::to_string(static_cast<int32_t>(bench->TypeId)) +
                 ", not its next level";
        }
        const auto order = CraftingBenchOrder(user);
        if (start->orderId != 0 && (!order || order->Id != start->orderId)) {
          return "the bench's order " + std::to_string(start->orderId) +
                 " did not move to the upgraded bench";
        }
        *completed = std::string("the upgrade completes: the next level stands") +
                     (order ? " with the bench's order" : "") + ", the form closed";
        return "";
      });
  complete.skip = BenchAtLastLevel;
  complete.detail = completed;
  steps.push_back(std::move(complete));
}

constexpr const char* kCraftingChestForm = "ChestForm";

// The camp chest at either level.
std::shared_ptr<game::SceneObject> CraftingCampChest(const SpUserWrapper& user) {
  if (auto first = CraftingObject(user, game::SceneObjectTypeId::SmallChest)) return first;
  return CraftingObject(user, game::SceneObjectTypeId::SmallChest2);
}

// Why the camp chest cannot start an upgrade: none without one, while its upgrade runs, or at its
// line's last level.
std::optional<std::string> CampChestNotUpgradeable(const SpUserWrapper& user) {
  const auto chest = CraftingCampChest(user);
  auto statics = core::App::Get<game::IStaticDataService>();
  if (!chest || !statics) return "no camp chest in the scene";
  if (chest->SaleableInfo && chest->SaleableInfo->UpgradeInfo) return "the camp chest is upgrading";
  const auto type = game::AsType(chest->TypeId, *statics);
  if (!type || !type->NextType(*statics)) return "the camp chest is at its last level";
  return std::nullopt;
}

std::string ChestUpgradeMember(const std::string& path) {
  return std::string("Upgrade.BenchUpgrade.") + path;
}

// The camp chest beside the bench opened at its upgrade tab, the next level's ingredients put in
// from the pockets and backpack, and its upgrade started by the same panel the bench's upgrade
// tab shows; then the form closed. Its upgrade outlasts the run: a later run finds it upgrading.
void AddCampChestUpgradeSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto chestId = std::make_shared<int32_t>(0);
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the camp chest's upgrade tab", kCraftingChestForm,
      [chestId] {
        std::make_shared<game::MainChestFormNavigation>(*chestId, CraftingBesideBench(),
                                                        game::ChestTabs::Upgrade)
            ->Open();
      },
      [opened](const SpUserWrapper&) -> CraftingRule {
        const ShownMember last = ReadMember(kCraftingChestForm, ChestUpgradeMember("IsMaxLevel"));
        const ShownMember price =
            ReadMember(kCraftingChestForm, ChestUpgradeMember("CrystalUpgradePrice"));
        if (auto unshown = UnshownMember({&last, &price})) return *unshown;
        const int32_t ingredients =
            ShownRows(kCraftingChestForm, ChestUpgradeMember("IngredientItems"));
        if (*last.value != "false" || ingredients < 1 || std::stoi(*price.value) <= 0) {
          return std::nullopt;
        }
        *opened = "open the camp chest's upgrade tab: " + std::to_string(ingredients) +
                  " ingredients, " + *price.value + " crystals";
        return "";
      });
  open.skip = [chestId](const SpUserWrapper& user) -> std::optional<std::string> {
    if (std::optional<std::string> why = CampChestNotUpgradeable(user)) return why;
    *chestId = CraftingCampChest(user)->Id;
    return std::nullopt;
  };
  open.detail = opened;
  steps.push_back(std::move(open));

  ScriptedPlayer::Step supply = AnsweredPressStep(
      "put all for the chest's upgrade", kCraftingChestForm, "Inventory.OnPutAllClick",
      [](const SpUserWrapper&) -> CraftingRule {
        const ShownMember can = ReadMember(kCraftingChestForm, ChestUpgradeMember("CanUpdate"));
        const ShownMember price =
            ReadMember(kCraftingChestForm, ChestUpgradeMember("CrystalUpgradePrice"));
        if (auto unshown = UnshownMember({&can, &price})) return *unshown;
        if (*can.value != "true" || *price.value != "0") return std::nullopt;
        return "";
      });
  supply.skip = CampChestNotUpgradeable;
  steps.push_back(std::move(supply));

  ScriptedPlayer::Step upgrade = AnsweredPressStep(
      "upgrade the camp chest", kCraftingChestForm, ChestUpgradeMember("OnUpdateClick"),
      [](const SpUserWrapper& user) -> CraftingRule {
        const auto chest = CraftingCampChest(user);
        if (!chest || !chest->SaleableInfo || !chest->SaleableInfo->UpgradeInfo) {
          return std::nullopt;
        }
        return MemberShows(kCraftingChestForm, ChestUpgradeMember("IsUpdating"), "true")(user);
      });
  upgrade.skip = CampChestNotUpgradeable;
  steps.push_back(std::move(upgrade));

  // Closed by its button when a step above opened it.
  ScriptedPlayer::Step close = GestureStep(
      "close the chest form",
      []() -> Gesture {
        if (!WindowViewModel(kCraftingChestForm)) return {};
        return PressMember(kCraftingChestForm, "Close");
      },
      WindowClosed(kCraftingChestForm));
  steps.push_back(std::move(close));
}

constexpr const char* kCraftTabForm = "MainActivityForm";
// The hero crafting tab's shown recipe and its list of recipe rows.
constexpr const char* kCraftTabRecipe = "Craft.SelectedRecipes.CurrentRecipe.";
constexpr const char* kCraftTabLevels = "Craft.Recipes.CraftingLeveltems";
// The hand recipe the hero crafts: the stone axe, of two pine logs and a stone.
constexpr auto kCraftTabProduct = static_cast<game::InventoryItemTypeId>(11);
constexpr int32_t kCraftTabLogs = 2;
constexpr int32_t kCraftTabStones = 1;

std::string CraftTabRecipe(const std::string& member) { return kCraftTabRecipe + member; }

// The hero's own order (one without a bench); none while the hero crafts nothing.
std::shared_ptr<game::CraftingOrder> CraftTabHeroOrder(const SpUserWrapper& user) {
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (!crafting) return nullptr;
  for (const auto& order : crafting->Orders()) {
    if (order && !order->BenchId) return order;
  }
  return nullptr;
}

// Why the hero cannot craft the stone axe from what it carries; none when it can.
std::optional<std::string> CraftTabLacking(const SpUserWrapper& user) {
  if (CraftTabHeroOrder(user)) return "the hero is crafting";
  const int32_t logs = UnitsCarried(user, kCraftingIngredient);
  const int32_t stones = UnitsCarried(user, kCraftingRecycled);
  if (logs < kCraftTabLogs || stones < kCraftTabStones) {
    return "the stone axe needs " + std::to_string(kCraftTabLogs) + " pine logs and " +
           std::to_string(kCraftTabStones) + " stone, the player carries " + std::to_string(logs) +
           " and " + std::to_string(stones);
  }
  return std::nullopt;
}

// The recipe cells, shown as the tab's list shows them: each cell is read by its path, which
// enables it, and the cell of the item the tab was opened at selects itself when it refreshes.
// Answers the path of the selected cell; none while no cell shows itself selected.
std::optional<std::string> CraftTabShowCells() {
  std::optional<std::string> selected;
  const int32_t rows = ShownRows(kCraftTabForm, kCraftTabLevels);
  for (int32_t row = 0; row < rows; ++row) {
    const std::string cells =
        std::string(kCraftTabLevels) + "[" + std::to_string(row) + "].CraftingItems";
    const int32_t count = ShownRows(kCraftTabForm, cells);
    for (int32_t cell = 0; cell < count; ++cell) {
      const std::string path = cells + "[" + std::to_string(cell) + "]";
      const ShownMember shown = ReadMember(kCraftTabForm, path + ".IsSelected");
      if (!selected && shown.value && *shown.value == "true") selected = path;
    }
  }
  return selected;
}

// The stone axe's chain: the next level its recipe upgrades to, and the two blueprints the
// upgrade asks for, each learnt from its item in the bag.
constexpr auto kCraftTabSharperAxeRecipe = static_cast<game::ItemRecipeId>(902);
struct CraftTabBlueprint {
  game::InventoryItemTypeId item;
  game::BlueprintId blueprint;
  const char* name;
};
constexpr CraftTabBlueprint kCraftTabBlueprints[] = {
    {static_cast<game::InventoryItemTypeId>(450001), static_cast<game::BlueprintId>(1), "first"},
    {static_cast<game::InventoryItemTypeId>(450003), static_cast<game::BlueprintId>(2), "second"},
};

// Why the recipe upgrade does not run: the next level open already, else why the form was not
// opened; none when it runs.
std::optional<std::string> RecipeUpgradeSkip(const SpUserWrapper& user,
                                             const std::optional<std::string>& unopened) {
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (crafting && crafting->IsOpen(kCraftTabSharperAxeRecipe)) {
    return "the recipe's next level is open";
  }
  return unopened;
}

// The row of the form's selected tab button; none while none shows itself selected.
std::optional<int32_t> SelectedTabRow() {
  const int32_t tabs = ShownRows(kCraftTabForm, "Tabs");
  for (int32_t row = 0; row < tabs; ++row) {
    const ShownMember selected =
        ReadMember(kCraftTabForm, "Tabs[" + std::to_string(row) + "].TabSelected");
    if (selected.value && *selected.value == "true") return row;
  }
  return std::nullopt;
}

// The tab button of that row pressed; the step holds once the form shows the tab.
ScriptedPlayer::Step CraftTabSwitch(std::string name, const std::shared_ptr<int32_t>& row,
                                    game::MainActivityFormTabs tab) {
  return GestureStep(
      std::move(name),
      [row]() -> Gesture {
        return PressMember(kCraftTabForm, "Tabs[" + std::to_string(*row) + "].OnTabClick");
      },
      MemberShows(kCraftTabForm, "SelectedTabIndex", std::to_string(static_cast<int32_t>(tab))));
}

// The steps of the chain's upgrade on the open form: the inventory tab opened, the two blueprints
// selected in the bag and learnt by the use button, the craft tab shown again, the next level's tab
// tapped, which is ready for the upgrade, and the upgrade pressed.
void AddRecipeUpgradeSteps(std::vector<ScriptedPlayer::Step>& steps,
                           const std::shared_ptr<std::optional<std::string>>& unopened) {
  const auto skipped = [unopened](const SpUserWrapper& user) {
    return RecipeUpgradeSkip(user, *unopened);
  };
  // The inventory tab is the row's first; the craft tab's row is kept for the way back.
  auto inventoryRow = std::make_shared<int32_t>(0);
  auto craftRow = std::make_shared<int32_t>(-1);
  ScriptedPlayer::Step inventory = GestureStep(
      "open the inventory tab",
      [inventoryRow, craftRow]() -> Gesture {
        const std::optional<int32_t> selected = SelectedTabRow();
        if (!selected) return {"no tab shows itself selected", true};
        *craftRow = *selected;
        return PressMember(kCraftTabForm, "Tabs[" + std::to_string(*inventoryRow) + "].OnTabClick");
      },
      MemberShows(kCraftTabForm, "SelectedTabIndex",
                  std::to_string(static_cast<int32_t>(game::MainActivityFormTabs::InventoryTab))));
  inventory.skip = skipped;
  steps.push_back(std::move(inventory));

  for (const CraftTabBlueprint& blueprint : kCraftTabBlueprints) {
    const std::string what = std::string(blueprint.name) + " blueprint";
    ScriptedPlayer::Step select = GestureStep(
        "select the " + what,
        [blueprint]() -> Gesture {
          std::optional<std::optional<std::string>> cell =
              ReadPlayer([blueprint](const SpUserWrapper& user) {
                return CarriedStackCell(user, blueprint.item, "Inventory");
              });
          if (!cell) return {"the model is busy", true};
          if (!*cell)
            return {"the player carries no " + std::string(blueprint.name) + " blueprint"};
          return TapCell(kCraftTabForm, **cell);
        },
        MemberShows(kCraftTabForm, "Inventory.CanApplyItem", "true"));
    select.skip = skipped;
    steps.push_back(std::move(select));
    ScriptedPlayer::Step learn =
        AnsweredPressStep("learn the " + what, kCraftTabForm, "Inventory.OnApplyClick",
                          [blueprint](const SpUserWrapper& user) -> CraftingRule {
                            const game::CraftingWrapperReadonly* crafting = user.Crafting();
                            if (!crafting || !crafting->IsLearnt(blueprint.blueprint))
                              return std::nullopt;
                            if (UnitsCarried(user, blueprint.item) != 0) return std::nullopt;
                            return "";
                          });
    learn.skip = skipped;
    steps.push_back(std::move(learn));
  }

  ScriptedPlayer::Step back =
      CraftTabSwitch("come back to the craft tab", craftRow, game::MainActivityFormTabs::CraftTab);
  back.skip = skipped;
  steps.push_back(std::move(back));

  // The chain's second level tab: its recipe shows the upgrade ready, and so does the status.
  auto readied = std::make_shared<std::string>();
  ScriptedPlayer::Step tab = GestureStep(
      "tap the chain's second level tab",
      []() -> Gesture {
        if (ShownRows(kCraftTabForm, "Craft.SelectedRecipes.Tabs") < 2) {
          return {"the recipe shows no second level tab", true};
        }
        return PressMember(kCraftTabForm, "Craft.SelectedRecipes.OnTabClick",
                           static_cast<int32_t>(kCraftTabSharperAxeRecipe));
      },
      [readied](const SpUserWrapper&) -> CraftingRule {
        const ShownMember selected =
            ReadMember(kCraftTabForm, "Craft.SelectedRecipes.SelectedRecipe");
        const ShownMember ready =
            ReadMember(kCraftTabForm, CraftTabRecipe("UpgradeButtonIsActive"));
        const ShownMember status = ReadMember(kHudWindow, "RecipeStatus.IsReadyForUpgrade");
        const ShownMember name = ReadMember(kCraftTabForm, CraftTabRecipe("Name"));
        if (auto unshown = UnshownMember({&selected, &ready, &status, &name})) return *unshown;
        if (*selected.value != std::to_string(static_cast<int32_t>(kCraftTabSharperAxeRecipe)) ||
            *ready.value != "true" || *status.value != "true") {
          return std::nullopt;
        }
        *readied = "tap the chain's second level tab: " + *name.value + " ready for the upgrade";
        return "";
      });
  tab.skip = skipped;
  tab.detail = readied;
  steps.push_back(std::move(tab));

  ScriptedPlayer::Step upgrade = AnsweredPressStep(
      "upgrade the recipe", kCraftTabForm, CraftTabRecipe("OnUpgradeClick"),
      [](const SpUserWrapper& user) -> CraftingRule {
        const game::CraftingWrapperReadonly* crafting = user.Crafting();
        if (!crafting || !crafting->IsOpen(kCraftTabSharperAxeRecipe)) return std::nullopt;
        return MemberShows(kHudWindow, "RecipeStatus.IsReadyForUpgrade", "false")(user);
      });
  upgrade.skip = skipped;
  steps.push_back(std::move(upgrade));
}

// The craft tab's steps: the main activity form opened at the stone axe's recipe, the tab shown
// with the axe's cell selected and its recipe as the current one, the craft button pressed until
// the hero's order has brought the axe, and the form closed.
void AddCraftTabSteps(std::vector<ScriptedPlayer::Step>& steps) {
  // Why the form was not opened, which every later step of the tab gives as its skip.
  auto unopened = std::make_shared<std::optional<std::string>>();
  const auto skipped = [unopened](const SpUserWrapper&) { return *unopened; };
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the main activity form at its craft tab", kCraftTabForm,
      [] {
        std::make_shared<game::MainActivityFormNavigation>(game::MainActivityFormTabs::CraftTab,
                                                           static_cast<int32_t>(kCraftTabProduct))
            ->Open();
      },
      MemberShows(kCraftTabForm, "SelectedTabIndex",
                  std::to_string(static_cast<int32_t>(game::MainActivityFormTabs::CraftTab))));
  open.skip = [unopened](const SpUserWrapper& user) {
    *unopened = CraftTabLacking(user);
    return *unopened;
  };
  steps.push_back(std::move(open));

  auto shownAs = std::make_shared<std::string>();
  ScriptedPlayer::Step show = GestureStep(
      "show the craft tab",
      []() -> Gesture {
        if (!WindowViewModel(kCraftTabForm)) return {"the main activity form is not open", true};
        return ShowPart(kCraftTabForm, "Craft");
      },
      [shownAs](const SpUserWrapper&) -> CraftingRule {
        const std::optional<std::string> cell = CraftTabShowCells();
        if (!cell) return std::nullopt;
        const ShownMember cellName = ReadMember(kCraftTabForm, *cell + ".Name");
        const ShownMember cellItem = ReadMember(kCraftTabForm, *cell + ".ItemTypeId.TypeId");
        const ShownMember item = ReadMember(kCraftTabForm, CraftTabRecipe("ItemTypeId.TypeId"));
        const ShownMember name = ReadMember(kCraftTabForm, CraftTabRecipe("Name"));
        const ShownMember active = ReadMember(kCraftTabForm, CraftTabRecipe("CraftButtonIsActive"));
        const int32_t ingredients = ShownRows(kCraftTabForm, CraftTabRecipe("RequiredItems"));
        if (auto unshown = UnshownMember({&cellName, &cellItem, &item, &name, &active})) {
          return *unshown;
        }
        const std::string product = std::to_string(static_cast<int32_t>(kCraftTabProduct));
        if (*cellItem.value != product || *item.value != product || *active.value != "true" ||
            ingredients < 1 || name.value->size() <= 2) {
          return std::nullopt;
        }
        if (*cellName.value != *name.value) {
          return "the selected cell shows " + *cellName.value + ", the current recipe " +
                 *name.value;
        }
        *shownAs = "show the craft tab: " + *name.value + " selected, " +
                   std::to_string(ingredients) + " ingredient cells, its craft button active";
        return "";
      });
  show.skip = skipped;
  show.detail = shownAs;
  steps.push_back(std::move(show));

  auto carried = std::make_shared<int32_t>(0);
  auto crafted = std::make_shared<std::string>();
  ScriptedPlayer::Step craft = AnsweredGestureStep(
      "craft the stone axe",
      [carried]() -> Gesture {
        const std::optional<int32_t> units = ReadPlayer(
            [](const SpUserWrapper& user) { return UnitsCarried(user, kCraftTabProduct); });
        if (!units) return {"the model is busy", true};
        *carried = *units;
        return PressMember(kCraftTabForm, CraftTabRecipe("OnCraftClick"));
      },
      [carried, crafted](const SpUserWrapper& user) -> CraftingRule {
        if (CraftTabHeroOrder(user)) return std::nullopt;
        const int32_t made = UnitsCarried(user, kCraftTabProduct) - *carried;
        if (made < 1) return std::nullopt;
        if (made != 1) return "the hero got " + std::to_string(made) + " stone axes";
        *crafted = "craft the stone axe: 1 crafted";
        return "";
      });
  craft.skip = skipped;
  craft.detail = crafted;
  steps.push_back(std::move(craft));

  AddRecipeUpgradeSteps(steps, unopened);

  ScriptedPlayer::Step close = PressStep("close the main activity form", kCraftTabForm, "Close",
                                         WindowClosed(kCraftTabForm));
  close.skip = skipped;
  steps.push_back(std::move(close));
}

// How long before a bench iteration's end the whole state is not asked for: the refresh's poll is
// held up to two seconds on the way, and an iteration ending between the model's digest and the
// server's answer would show as a difference.
constexpr double kCraftingClearSeconds = 6;

// Holds once no bench iteration of the crafting ends within kCraftingClearSeconds.
CraftingRule ClearOfIterationEnds(const SpUserWrapper& user) {
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (!crafting) return std::nullopt;
  for (const auto& order : crafting->Orders()) {
    if (!order || !order->BenchId || order->State != game::OrderState::Active) continue;
    double left = 0;
    try {
      left = crafting->CraftingSeconds(*order) - order->ProcessedSeconds;
    } catch (const std::exception& e) {
      return std::string("the bench order's time is unknown: ") + e.what();
    }
    if (left > 0 && left < kCraftingClearSeconds) return std::nullopt;
  }
  return "";
}

}  // namespace

ScriptedPlayer MakeCraftingScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(CloseStartPopupsStep());
  steps.push_back(TakeWholeStateStep());
  // Build mode first: the floor's price comes out of the pine logs the player carries before the
  // stone axe and the bench take theirs.
  AddBuildModeSteps(steps);
  AddCraftTabSteps(steps);

  auto benchId = std::make_shared<int32_t>(0);
  steps.push_back(WalkStep("walk beside the bench", CraftingBesideBench));
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the workbench form", kCraftingBenchForm,
      [benchId] {
        std::make_shared<game::WorkbenchFormNavigation>(*benchId, CraftingBesideBench(),
                                                        game::WorkbenchTabs::BenchCraft)
            ->Open();
      },
      [opened](const SpUserWrapper& user) -> CraftingRule {
        const ShownMember tab = ReadMember(kCraftingBenchForm, "SelectedTabIndex");
        if (std::optional<CraftingRule> unshown = Unshown(tab)) return *unshown;
        if (*tab.value != std::to_string(static_cast<int32_t>(game::WorkbenchTabs::BenchCraft))) {
          return std::nullopt;
        }
        const ShownMember name = ReadMember(kCraftingBenchForm, BenchMember("WorkbenchName"));
        if (std::optional<CraftingRule> unshown = Unshown(name)) return *unshown;
        const int32_t tabs = ShownRows(kCraftingBenchForm, "Tabs");
        const int32_t recipes = ShownRows(kCraftingBenchForm, BenchMember("RecipeItems"));
        const int32_t ingredients = ShownRows(kCraftingBenchForm, BenchMember("RequiredItems"));
        if (tabs != 2 || recipes < 1 || ingredients < 1) return std::nullopt;
        const ShownMember recipe =
            ReadMember(kCraftingBenchForm, BenchMember("RecipeItems[0].Name"));
        if (std::optional<CraftingRule> unshown = Unshown(recipe)) return *unshown;
        if (recipe.value->size() <= 2) return std::nullopt;
        CraftingRule agrees = IngredientCellAgrees(user);
        if (!agrees || !agrees->empty()) return agrees;
        *opened = "open the workbench form: " + *name.value + ", " + std::to_string(recipes) +
                  " recipes, " + std::to_string(ingredients) + " ingredients";
        return "";
      });
  open.skip = [benchId](const SpUserWrapper& user) -> std::optional<std::string> {
    const auto bench = CraftingBench(user);
    if (!bench) return "no bench in the scene";
    *benchId = bench->Id;
    return std::nullopt;
  };
  open.detail = opened;
  steps.push_back(std::move(open));
  AddRecipeLockSteps(steps);

  // A carried stack of the ingredient dropped onto its cell: the bench takes what its stack has
  // room for.
  auto before = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step drop = AnsweredGestureStep(
      "drop a carried stack onto the ingredient cell",
      [before]() -> Gesture {
        const std::optional<int32_t> slot = IngredientSlot();
        if (!slot) return {"the ingredient cell shows no slot", true};
        std::optional<std::optional<std::string>> pocket =
            ReadPlayer([before, slot](const SpUserWrapper& user) {
              *before = BenchSlotUnits(user, *slot);
              return CarriedStack(user, kCraftingIngredient);
            });
        if (!pocket) return {"the model is busy", true};
        if (!*pocket) return {"no carried stack of the ingredient"};
        return DropCell(kCraftingBenchForm, **pocket, BenchMember("RequiredItems[0]"));
      },
      [before](const SpUserWrapper& user) -> CraftingRule {
        const std::optional<int32_t> slot = IngredientSlot();
        if (!slot || BenchSlotUnits(user, *slot) <= *before) return std::nullopt;
        return IngredientCellAgrees(user);
      });
  drop.skip = [](const SpUserWrapper& user) -> std::optional<std::string> {
    if (!CarriedStack(user, kCraftingIngredient)) return "no carried stack of the ingredient";
    return std::nullopt;
  };
  steps.push_back(std::move(drop));
  steps.push_back(PressStep("put all", kCraftingBenchForm, "Inventory.OnPutAllClick",
                            [](const SpUserWrapper& user) -> CraftingRule {
                              const ShownMember can =
                                  ReadMember(kCraftingBenchForm, "Inventory.CanPutAll");
                              if (std::optional<CraftingRule> unshown = Unshown(can)) {
                                return *unshown;
                              }
                              if (*can.value != "false") return std::nullopt;
                              return IngredientCellAgrees(user);
                            }));

  // A bench order runs as many iterations as the bench's ingredients allow: a later run finds the
  // order of the one before still running.
  ScriptedPlayer::Step craft = AnsweredPressStep(
      "craft", kCraftingBenchForm, BenchMember("OnCraftClick"),
      [](const SpUserWrapper& user) -> CraftingRule {
        if (!CraftingBenchOrder(user)) return std::nullopt;
        return MemberShows(kCraftingBenchForm, BenchMember("CraftInProgress"), "true")(user);
      });
  craft.skip = [](const SpUserWrapper& user) -> std::optional<std::string> {
    if (CraftingBenchOrder(user)) return "the bench is crafting";
    return std::nullopt;
  };
  steps.push_back(std::move(craft));
  // The boost of the running iteration, pressed once the balance covers the price the panel
  // shows; the product waits in its cell.
  auto boostBefore = std::make_shared<game::Resources>();
  auto boosted = std::make_shared<std::string>();
  ScriptedPlayer::Step boost = AnsweredGestureStep(
      "boost the running iteration",
      [boostBefore] {
        return PaidPress(kCraftingBenchForm, BenchMember("BoostPrice"), BenchMember("OnBoostClick"),
                         *boostBefore);
      },
      [boostBefore, boosted](const SpUserWrapper& user) -> CraftingRule {
        if (PlayerBalance(user).Crystals >= boostBefore->Crystals) return std::nullopt;
        const ShownMember take = ReadMember(kCraftingBenchForm, BenchMember("ResultItem.CanTake"));
        if (std::optional<CraftingRule> unshown = Unshown(take)) return *unshown;
        if (*take.value != "true") return std::nullopt;
        *boosted =
            "boost the running iteration: " + BalanceChange(*boostBefore, PlayerBalance(user));
        return "";
      });
  boost.detail = boosted;
  steps.push_back(std::move(boost));
  // The product taken into the pockets and backpack: they carry more units than before.
  auto carried = std::make_shared<int32_t>(0);
  steps.push_back(AnsweredGestureStep(
      "take the product by a double tap",
      [carried]() -> Gesture {
        std::optional<int32_t> units = ReadPlayer(UnitsInPockets);
        if (!units) return {"the model is busy", true};
        *carried = *units;
        return DoubleTapCell(kCraftingBenchForm, BenchMember("ResultItem"));
      },
      [carried](const SpUserWrapper& user) -> CraftingRule {
        if (UnitsInPockets(user) <= *carried) return std::nullopt;
        const ShownMember empty = ReadMember(kCraftingBenchForm, BenchMember("ResultItem.IsEmpty"));
        if (std::optional<CraftingRule> unshown = Unshown(empty)) return *unshown;
        return *empty.value == "true" ? CraftingRule("") : std::nullopt;
      }));
  AddBenchVideoSteps(steps);
  AddBenchUpgradeSteps(steps);
  // The upgrade closes the form itself; a bench without one is closed by its button.
  steps.push_back(GestureStep(
      "close the workbench form",
      []() -> Gesture {
        if (!WindowViewModel(kCraftingBenchForm)) return {};
        return PressMember(kCraftingBenchForm, "Close");
      },
      WindowClosed(kCraftingBenchForm)));
  AddCampChestUpgradeSteps(steps);
  AddRecyclerSteps(steps);
  AddWorkstationSteps(steps);
  AddTraderSteps(steps);
  steps.push_back(GestureStep(
      "wait clear of a bench iteration's end", [] { return Gesture{}; }, ClearOfIterationEnds));

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "crafting asks for the whole state";
  check.reached = "crafting reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "crafting", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
