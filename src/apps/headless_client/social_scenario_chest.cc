/*
 * Brings a raided camp's PvP chest home and opens it there, as scripted steps: a rule may skip a
 * step, its start mostly sends one command, and a further rule watches the model for the result.
 * Small finders look up the chest, the table and its open slot anew from the player's model, so no
 * step hands a position to the next. The home steps depend on their order: the chest lies on the
 * table before opening starts, and an order exists before it is boosted. The wait also needs a
 * flag it shares with the boost.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/social_scenario_steps.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/collect_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/pvp_chest_cmds.h"
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"

namespace apps {

namespace {

using game::SpUserWrapper;
using SocialRule = std::optional<std::string>;

// The cell beside the home sector's thief's table (8, 22), from which the chest is put on it.
constexpr double kSocialBesideTableX = 8;
constexpr double kSocialBesideTableY = 21;
// The thief's table's slot of the chest being opened.
constexpr int32_t kSocialTableOpenSlot = 8;

// The walk ends on this cell and the move command names it as the hero's place, so both take it
// from here and cannot drift apart.
std::shared_ptr<game::SceneObjectPlace> BesideTable() {
  return game::SceneObjectPlace::Create(kSocialBesideTableX, kSocialBesideTableY);
}

// The item in slot `index` of `storage`; none when the slot is empty.
std::shared_ptr<game::InventoryItem> ItemIn(const game::InventoryStorage& storage, int32_t index) {
  // A slot holds only an item id, so the item itself is looked up in the storage's Items. The
  // index is compared with the slot's own Index, not with its position in the list: for 8, the
  // slot whose Index is 8 matches wherever it stands.
  for (const auto& slot : storage.Slots) {
    std::shared_ptr<game::InventoryItem> item;
    if (slot && slot->Index == index && storage.Items.TryGetValue(slot->ItemId, item)) return item;
  }
  return nullptr;
}

// Where the hero carries a PvP chest; none without one.
struct CarriedChest {
  // These three numbers are what the move command's From takes: the hero's inventory, the storage
  // within it and the slot's own index.
  int32_t containerId = 0;
  int32_t storageId = 0;
  int32_t index = 0;
  std::shared_ptr<const game::InventoryItem> item;
};
std::optional<CarriedChest> CarriedChestOf(const SpUserWrapper& user) {
  const game::IInventoryWrapperReadonly* own = user.Inventory();
  if (!own) return std::nullopt;
  // Every storage of the hero is searched, so pockets and backpack need no cases of their own. The
  // first PvP chest ends the search; with two, the one in the earlier storage is taken.
  for (const auto& storage : own->Storages()) {
    for (const auto& slot : storage->Storage()->Slots) {
      std::shared_ptr<game::InventoryItem> item;
      if (!slot || !storage->Storage()->Items.TryGetValue(slot->ItemId, item)) continue;
      if (item && item->IsPvpChest()) {
        return CarriedChest{own->Id(), storage->Id(), slot->Index, item};
      }
    }
  }
  return std::nullopt;
}

// The home sector's thief's table and its storage, while the hero stands in the sector.
struct HomeTable {
  // The scene object's id, which the opening command takes. Moving a chest here uses containerId
  // and the storage's id instead.
  int32_t id = 0;
  int32_t containerId = 0;
  std::shared_ptr<const game::InventoryStorageWrapperReadonly> storage;
};
std::optional<HomeTable> HomeTableOf(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
  const game::ISpSceneWrapperReadonly* sector = user.Scenes()->Sector();
  // Having a sector does not tell that the hero is in it; only equal ids do. The scene's inventory
  // is checked here because the storage and the container id below are both read from it.
  if (!scene || !sector || scene->Id() != sector->Id() || !scene->Inventory()) {
    return std::nullopt;
  }
  const auto table = scene->Object(game::SceneObjectTypeId::ThiefsTable);
  const auto storage = table ? scene->Inventory()->Storage(table.get()) : nullptr;
  // A sector without the table and a table without a storage both end as none, so whoever holds a
  // HomeTable may use its storage without another check.
  if (!storage) return std::nullopt;
  return HomeTable{table->Id, scene->Inventory()->Id(), storage};
}

// The chest waiting in the table's open slot.
bool ChestOnTable(const SpUserWrapper& user) {
  // False has two meanings: the slot holds no PvP chest, or the hero is not at home. A caller that
  // takes false for "the chest is gone" must ask HomeTableOf as well, as the waiting step does.
  const std::optional<HomeTable> table = HomeTableOf(user);
  const auto chest = table ? ItemIn(*table->storage->Storage(), kSocialTableOpenSlot) : nullptr;
  return chest && chest->IsPvpChest();
}

SocialRule WithoutCarriedChest(const SpUserWrapper& user) {
  if (!CarriedChestOf(user)) return "the hero carries no PvP chest";
  return std::nullopt;
}

}  // namespace

bool InCamp(const SpUserWrapper& user) {
  // Equal ids are not enough: the hero's own object must be in the scene too, because collecting
  // the chest reads the hero's place from it.
  const game::ISpSceneWrapperReadonly* camp = user.Scenes()->PvpScene();
  const game::ISpSceneWrapperReadonly* current = user.Scenes()->Current();
  return camp && current && current->Id() == camp->Id() && current->Player();
}

ScriptedPlayer::Step TakeCampChestStep() {
  // Shared with the step's last rule, which fills it once the chest is found on the hero. Three
  // goods taken from user 12 read "take its PvP chest: 3 goods of 12"; a chest without its data
  // reads 0 goods of 0.
  auto label = std::make_shared<std::string>();
  return {"take its PvP chest",
          [](const SpUserWrapper& user) -> SocialRule {
            if (!InCamp(user)) return "the hero is in no camp";
            if (!user.Scenes()->Current()->Object(game::SceneObjectTypeId::SmallChestPvPLootbox)) {
              return "the camp holds no PvP chest";
            }
            return std::nullopt;
          },
          []() -> std::shared_ptr<ScriptedPlayer::Pending> {
            // There are two levels of none: the outer when the model could not be read, the inner
            // when the chest or the hero's place is not there at this read. Neither sends a
            // command.
            std::optional<std::shared_ptr<game::CollectItemCmd>> collect =
                ReadPlayer([](const SpUserWrapper& user) -> std::shared_ptr<game::CollectItemCmd> {
                  const game::ISpSceneWrapperReadonly* camp = user.Scenes()->Current();
                  const auto chest =
                      camp ? camp->Object(game::SceneObjectTypeId::SmallChestPvPLootbox) : nullptr;
                  const auto player = camp ? camp->Player() : nullptr;
                  if (!chest || !player || !player->Place) return nullptr;
                  // The place is cloned so that the command keeps the cell of this moment and
                  // shares no object with the model.
                  return std::make_shared<game::CollectItemCmd>(chest->Id, player->Place->Clone());
                });
            if (!collect || !*collect) return nullptr;
            return StartedCommand(*collect);
          },
          [label](const SpUserWrapper& user) -> SocialRule {
            // The result is looked for in the hero's storages, not by the chest's absence from the
            // camp.
            const std::optional<CarriedChest> carried = CarriedChestOf(user);
            if (!carried) return std::nullopt;
            const auto& chest = carried->item->PvpChest;
            const size_t goods = chest && chest->Items ? chest->Items->size() : 0;
            *label = "take its PvP chest: " + std::to_string(goods) + " goods of " +
                     std::to_string(chest ? chest->StolenFromUserId : 0);
            return "";
          },
          label};
}

void AddHomeChestSteps(std::vector<ScriptedPlayer::Step>& steps) {
  ScriptedPlayer::Step walk = WalkStep("walk to the thief's table", BesideTable);
  walk.skip = WithoutCarriedChest;
  steps.push_back(std::move(walk));

  steps.push_back({"put the chest on the thief's table",
                   [](const SpUserWrapper& user) -> SocialRule {
                     if (SocialRule without = WithoutCarriedChest(user)) return without;
                     if (!HomeTableOf(user)) return "the hero stands at no thief's table";
                     // The slot must be free beforehand: the step's last rule asks only for a PvP
                     // chest in it, so one already there would pass for the chest being moved.
                     if (ChestOnTable(user)) return "a chest waits on the table";
                     return std::nullopt;
                   },
                   []() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     std::optional<std::shared_ptr<game::MoveItemCmd>> move = ReadPlayer(
                         [](const SpUserWrapper& user) -> std::shared_ptr<game::MoveItemCmd> {
                           const std::optional<CarriedChest> carried = CarriedChestOf(user);
                           const std::optional<HomeTable> table = HomeTableOf(user);
                           if (!carried || !table) return nullptr;
                           auto cmd = std::make_shared<game::MoveItemCmd>();
                           // The target container is the scene's inventory, in which the table's
                           // storage lies; the table's object id plays no part in the move.
                           cmd->From(carried->containerId, carried->storageId, carried->index)
                               .To(table->containerId, table->storage->Id(), kSocialTableOpenSlot)
                               .Count(1)
                               .SetPlayerPlace(BesideTable());
                           return cmd;
                         });
                     if (!move || !*move) return nullptr;
                     return StartedCommand(*move);
                   },
                   [](const SpUserWrapper& user) -> SocialRule {
                     return ChestOnTable(user) ? SocialRule("") : std::nullopt;
                   },
                   nullptr});

  steps.push_back({"start opening it",
                   [](const SpUserWrapper& user) -> SocialRule {
                     if (!ChestOnTable(user)) return "no chest waits on the thief's table";
                     // The last rule takes any order as the sign that opening has begun, so an
                     // order from before would satisfy it at once.
                     if (!user.Raids()->Orders().All().empty()) return "a chest opens already";
                     return std::nullopt;
                   },
                   []() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     // ReadPlayer wraps the finder's own optional, hence the two checks: that the
                     // model was read, then that the hero is at the table.
                     std::optional<std::optional<HomeTable>> table = ReadPlayer(HomeTableOf);
                     if (!table || !*table) return nullptr;
                     return StartedCommand(
                         std::make_shared<game::StartOpeningPvpChestCmd>((*table)->id));
                   },
                   [](const SpUserWrapper& user) -> SocialRule {
                     return user.Raids()->Orders().All().empty() ? std::nullopt : SocialRule("");
                   },
                   nullptr});

  // Set where the boost is sent and read by the wait's skip rule. A skipped boost leaves it false,
  // and the wait is then skipped too.
  auto boosted = std::make_shared<bool>(false);
  steps.push_back({"boost it",
                   [](const SpUserWrapper& user) -> SocialRule {
                     if (user.Raids()->Orders().All().empty()) return "no chest opens";
                     return std::nullopt;
                   },
                   [boosted]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     std::optional<int32_t> order = ReadPlayer([](const SpUserWrapper& user) {
                       const auto& orders = user.Raids()->Orders().All();
                       // 0 marks that there is no order to boost, and the check below then sends
                       // nothing. With several orders the first is taken.
                       return orders.empty() || !orders.front() ? 0 : orders.front()->Id;
                     });
                     if (!order || *order == 0) return nullptr;
                     *boosted = true;
                     return StartedCommand(std::make_shared<game::BoostPvpChestOpenCmd>(*order));
                   },
                   nullptr, nullptr});

  auto openedLabel = std::make_shared<std::string>();
  // Nothing is sent here: the start is finished from the outset, and the last rule does the
  // waiting.
  steps.push_back({"wait until it is opened",
                   [boosted](const SpUserWrapper&) -> SocialRule {
                     if (!*boosted) return "no chest was boosted";
                     return std::nullopt;
                   },
                   [] { return FinishedPending(true); },
                   [openedLabel](const SpUserWrapper& user) -> SocialRule {
                     const std::optional<HomeTable> table = HomeTableOf(user);
                     // The table comes first because away from home ChestOnTable is false as well,
                     // which would look like an opened chest. At home, the order must be gone and
                     // the chest must have left the open slot.
                     if (!table || !user.Raids()->Orders().All().empty() || ChestOnTable(user)) {
                       return std::nullopt;
                     }
                     *openedLabel = "wait until it is opened: " +
                                    std::to_string(table->storage->Storage()->Items.size()) +
                                    " stacks on the table";
                     return "";
                   },
                   openedLabel});
}

}  // namespace apps
