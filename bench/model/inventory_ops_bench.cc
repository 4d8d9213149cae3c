// A stream of 10,000 inventory operations over the real player's model (the local server's new
// player in its home sector: pockets, a 200-slot backpack, the workshop, four 40-slot chests, the
// bench and the horse with its bag; 30 item kinds of stack limits 1, 5, 20 and 50): moves through
// ItemMover (Validate on the read view, then Apply, with every reactor) and composite puts and
// withdrawals over pockets and backpack through their plans, recording no undo. Beside it the same
// stream over a plain model: a flat array of {type, count, reserved} per storage making the same
// stack, swap and limit decisions, with no ids, slices, reactors, events or undo.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/item_mover.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/normalizer_services.h"

namespace {

constexpr int64_t kOpsAccount = 17;
constexpr int64_t kOpsSignIn = 1'800'000'000'000;
constexpr int32_t kOpsKinds = 30;
constexpr int32_t kOpsFirstKind = 90'001;
constexpr int32_t kOpsLimits[] = {1, 5, 20, 50};
constexpr int32_t kOpsStreamLength = 10'000;
constexpr uint32_t kOpsSeed = 20'261'231;
constexpr int32_t kOpsChestType = 400003;
constexpr int32_t kOpsStableType = 50025;
constexpr int32_t kOpsBenchType = 50001;
constexpr int32_t kOpsPlayerContainer = 1;
constexpr int32_t kOpsTransportContainer = 2;
constexpr int32_t kOpsSectorContainer = 3;

// The storages of the stream, by their place in the bed's table.
enum OpsStorage : int32_t {
  kOpsPockets = 0,
  kOpsBag = 1,
  kOpsFirstChest = 2,
  kOpsHorse = 6,
  kOpsHorseBag = 7,
  kOpsBench = 8,
  kOpsStorages = 9,
};
// The Regular slots the stream uses of each storage (the horse's first eight, the bench's three).
constexpr int32_t kOpsSizes[kOpsStorages] = {12, 200, 40, 40, 40, 40, 8, 12, 3};
// The slots filled at the start.
constexpr int32_t kOpsFilled[kOpsStorages] = {9, 150, 28, 28, 28, 28, 5, 8, 0};

base::DateTime OpsTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

int32_t OpsKindLimit(int32_t kind) { return kOpsLimits[kind % 4]; }

struct OpsSlot {
  int32_t Type = -1;  // a dense type index; -1 for a free slot
  int32_t Count = 0;
  int32_t Reserved = 0;
};

// A storage of the plain model: its slots by index and the occupied ones in the order the
// storage record lists them (the order the plans visit stacks in).
struct OpsPlainStorage {
  std::vector<OpsSlot> Slots;
  std::vector<int32_t> Order;

  void Fill(int32_t index, int32_t type, int32_t count) {
    if (Slots[index].Type < 0) Order.push_back(index);
    Slots[index].Type = type;
    Slots[index].Count = count;
  }
  void Empty(int32_t index) {
    Slots[index] = OpsSlot{};
    Order.erase(std::find(Order.begin(), Order.end(), index));
  }
};

enum class OpsKind { Move, Put, Withdraw };

struct OpsStep {
  OpsKind Kind = OpsKind::Move;
  int32_t From = 0;
  int32_t FromIndex = 0;
  int32_t To = 0;
  int32_t ToIndex = 0;
  std::optional<int32_t> Count;
  int32_t Type = 0;  // dense, for puts and withdrawals
  int32_t Units = 0;
};

// The plain model: the storages' flat arrays and the decisions of the moves and plans over them.
// Limits are per dense type and storage, taken from the static data before anything runs.
struct OpsPlain {
  std::vector<OpsPlainStorage> Storages;
  std::vector<std::vector<int32_t>> Limits;  // [type][storage]
  std::vector<bool> Ingredient;              // [type]: the bench's recipe takes it

  int32_t Limit(int32_t type, int32_t storage) const { return Limits[type][storage]; }

  bool Move(const OpsStep& step) {
    if (step.Count && *step.Count < 1) return false;
    if (step.FromIndex >= kOpsSizes[step.From] || step.ToIndex >= kOpsSizes[step.To]) return false;
    OpsPlainStorage& from = Storages[step.From];
    OpsPlainStorage& to = Storages[step.To];
    const OpsSlot source = from.Slots[step.FromIndex];
    if (source.Type < 0) return false;
    if (step.From == step.To && step.FromIndex == step.ToIndex) return false;
    const OpsSlot target = to.Slots[step.ToIndex];
    const int32_t limitTo = Limit(source.Type, step.To);
    const bool stack = target.Type < 0 || (target.Type == source.Type && target.Count < limitTo);
    bool swap = false;
    if (!stack) {
      swap = !(target.Type == source.Type && target.Count != limitTo) &&
             Limit(target.Type, step.From) >= target.Count && limitTo >= source.Count;
      if (!swap) return false;
    }
    int32_t count = std::min({step.Count.value_or(source.Count), source.Count, limitTo});
    if (target.Type >= 0) {
      count = std::max(0, std::min(count, limitTo - target.Count - target.Reserved));
    }
    if (stack && target.Type < 0 && count < 1) return false;
    if (step.To == kOpsBench) {
      if (!Ingredient[source.Type]) return false;
      for (int32_t index : to.Order) {
        if (to.Slots[index].Type == source.Type && index != step.ToIndex) return false;
      }
    }
    if (step.From == kOpsBench && target.Type >= 0 && target.Type != source.Type) return false;
    if (swap) {
      // Both items leave their slots, then each lands in the other's: the two slots go to the
      // end of their storages' lists.
      from.Empty(step.FromIndex);
      to.Empty(step.ToIndex);
      to.Fill(step.ToIndex, source.Type, source.Count);
      from.Fill(step.FromIndex, target.Type, target.Count);
      return true;
    }
    to.Fill(step.ToIndex, source.Type, target.Count + count);
    if (count == source.Count) {
      from.Empty(step.FromIndex);
    } else {
      from.Slots[step.FromIndex].Count -= count;
    }
    return true;
  }

  // Tops up the stacks of the type in pockets then backpack, then fills free slots in index order.
  int32_t Put(int32_t type, int32_t units) {
    int32_t remains = units;
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      OpsPlainStorage& storage = Storages[id];
      const int32_t limit = Limit(type, id);
      for (const int32_t index : storage.Order) {
        if (remains <= 0) return units;
        OpsSlot& slot = storage.Slots[index];
        if (slot.Type != type) continue;
        const int32_t count = std::min(remains, limit - slot.Count - slot.Reserved);
        if (count < 1) continue;
        slot.Count += count;
        remains -= count;
      }
    }
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      OpsPlainStorage& storage = Storages[id];
      const int32_t limit = Limit(type, id);
      for (int32_t index = 0; index < kOpsSizes[id] && remains > 0; ++index) {
        if (storage.Slots[index].Type >= 0) continue;
        const int32_t count = std::min(remains, limit);
        storage.Fill(index, type, count);
        remains -= count;
      }
    }
    return units - remains;
  }

  // Takes the units out of pockets then backpack, the smallest stacks first, or nothing.
  bool Withdraw(int32_t type, int32_t units) {
    int32_t held = 0;
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      for (const OpsSlot& slot : Storages[id].Slots) {
        if (slot.Type == type) held += slot.Count;
      }
    }
    if (held < units) return false;
    int32_t remains = units;
    for (const int32_t id : {kOpsPockets, kOpsBag}) {
      OpsPlainStorage& storage = Storages[id];
      std::vector<std::pair<int32_t, int32_t>> order;
      for (const int32_t index : storage.Order) {
        const OpsSlot& slot = storage.Slots[index];
        order.emplace_back(slot.Type == type ? slot.Count : INT32_MAX, index);
      }
      std::stable_sort(order.begin(), order.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [weight, index] : order) {
        if (remains <= 0) return true;
        OpsSlot& slot = storage.Slots[index];
        if (slot.Type != type) continue;
        const int32_t count = std::min(remains, slot.Count);
        remains -= count;
        if (count == slot.Count) {
          storage.Empty(index);
        } else {
          slot.Count -= count;
        }
      }
    }
    return true;
  }

  // True when the step was done, false when refused.
  bool Run(const OpsStep& step) {
    switch (step.Kind) {
      case OpsKind::Move:
        return Move(step);
      case OpsKind::Put:
        Put(step.Type, step.Units);
        return true;
      case OpsKind::Withdraw:
        return Withdraw(step.Type, step.Units);
    }
    return false;
  }
};

// Makes the stream over a copy of the plain model from a fixed seed: splits onto free slots,
// stacks onto the same type, swaps, whole stacks between storages, the bench's ingredients out
// and back, composite puts and withdrawals, and one in ten a move that is refused.
class OpsStreamMaker {
 public:
  explicit OpsStreamMaker(OpsPlain plain) : _plain(std::move(plain)) {}

  std::vector<OpsStep> Make() {
    std::vector<OpsStep> steps;
    steps.reserve(kOpsStreamLength);
    while (static_cast<int32_t>(steps.size()) < kOpsStreamLength) {
      bool refusal = false;
      OpsStep step = Next(refusal);
      // A step meant to pass that the rules refuse (a swap past a stack limit, an ingredient the
      // bench holds elsewhere) is drawn again, so that the refusals are the one in ten.
      if (!_plain.Run(step) && !refusal) continue;
      steps.push_back(step);
    }
    return steps;
  }

 private:
  int32_t Pick(int32_t n) { return static_cast<int32_t>(_random() % static_cast<uint32_t>(n)); }
  int32_t AnyStorage() { return Pick(kOpsBench); }
  const OpsSlot& At(int32_t storage, int32_t index) const {
    return _plain.Storages[storage].Slots[index];
  }
  // A random slot of the storage that is occupied (`occupied`) or free; -1 after a few misses.
  int32_t SlotOf(int32_t storage, bool occupied) {
    for (int32_t tries = 0; tries < 40; ++tries) {
      const int32_t index = Pick(kOpsSizes[storage]);
      if ((At(storage, index).Type >= 0) == occupied) return index;
    }
    return -1;
  }

  OpsStep Next(bool& refusal) {
    const int32_t roll = Pick(10);
    refusal = roll == 0;
    if (refusal) return Refused();
    if (roll <= 4) return MoveStep();
    if (roll == 5) return BenchStep();
    if (roll <= 7) return PutStep();
    return WithdrawStep();
  }

  OpsStep Refused() {
    OpsStep step;
    for (;;) {
      step.From = AnyStorage();
      step.To = AnyStorage();
      switch (Pick(3)) {
        case 0:  // from a free slot
          step.FromIndex = SlotOf(step.From, false);
          step.ToIndex = Pick(kOpsSizes[step.To]);
          break;
        case 1:  // onto the same slot
          step.To = step.From;
          step.FromIndex = SlotOf(step.From, true);
          step.ToIndex = step.FromIndex;
          break;
        default:  // a kind the bench's recipe does not take
          step.FromIndex = SlotOf(step.From, true);
          step.To = kOpsBench;
          step.ToIndex = Pick(kOpsSizes[kOpsBench]);
          if (step.FromIndex >= 0 && _plain.Ingredient[At(step.From, step.FromIndex).Type]) {
            step.FromIndex = -1;
          }
          break;
      }
      if (step.FromIndex >= 0) return step;
    }
  }

  OpsStep MoveStep() {
    OpsStep step;
    for (;;) {
      step.From = AnyStorage();
      step.FromIndex = SlotOf(step.From, true);
      if (step.FromIndex < 0) continue;
      const OpsSlot source = At(step.From, step.FromIndex);
      step.To = AnyStorage();
      switch (Pick(4)) {
        case 0:  // a split onto a free slot
          if (source.Count < 2) continue;
          step.ToIndex = SlotOf(step.To, false);
          step.Count = 1 + Pick(source.Count - 1);
          break;
        case 1:  // onto a stack of the same type
          step.ToIndex = -1;
          for (const int32_t index : _plain.Storages[step.To].Order) {
            if (At(step.To, index).Type == source.Type &&
                !(step.To == step.From && index == step.FromIndex)) {
              step.ToIndex = index;
              break;
            }
          }
          break;
        case 2:  // a swap with another type
          step.ToIndex = SlotOf(step.To, true);
          if (step.ToIndex >= 0 && At(step.To, step.ToIndex).Type == source.Type) continue;
          break;
        default:  // the whole stack into a free slot
          step.ToIndex = SlotOf(step.To, false);
          break;
      }
      if (step.ToIndex >= 0) return step;
    }
  }

  // An ingredient out of the bench into the pockets, or back into a free slot of the bench.
  OpsStep BenchStep() {
    const int32_t benchIndex = Pick(kOpsSizes[kOpsBench]);
    const OpsSlot& held = At(kOpsBench, benchIndex);
    OpsStep step;
    if (held.Type >= 0) {
      step.From = kOpsBench;
      step.FromIndex = benchIndex;
      step.To = kOpsPockets;
      step.ToIndex = SlotOf(kOpsPockets, false);
      if (step.ToIndex < 0) return MoveStep();
      step.Count = 1 + Pick(held.Count);
      return step;
    }
    for (const int32_t storage : {kOpsPockets, kOpsBag}) {
      for (const int32_t index : _plain.Storages[storage].Order) {
        if (!_plain.Ingredient[At(storage, index).Type]) continue;
        step.From = storage;
        step.FromIndex = index;
        step.To = kOpsBench;
        step.ToIndex = benchIndex;
        return step;
      }
    }
    return MoveStep();
  }

  OpsStep PutStep() {
    OpsStep step;
    step.Kind = OpsKind::Put;
    step.Type = Pick(kOpsKinds);
    step.Units = 1 + Pick(2 * OpsKindLimit(step.Type));
    return step;
  }

  OpsStep WithdrawStep() {
    OpsStep step;
    step.Kind = OpsKind::Withdraw;
    step.Type = Pick(kOpsKinds);
    int32_t held = 0;
    for (const int32_t storage : {kOpsPockets, kOpsBag}) {
      for (const OpsSlot& slot : _plain.Storages[storage].Slots) {
        if (slot.Type == step.Type) held += slot.Count;
      }
    }
    if (held == 0) return PutStep();
    step.Units = 1 + Pick(held);
    return step;
  }

  OpsPlain _plain;
  std::mt19937 _random{kOpsSeed};
};

class OpsModel final : public game::test::FakeGameplayModel {
 public:
  game::SpUserWrapper& User() override { return *player; }
  const game::ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<game::SpUserWrapper> player;
};

// The storage's slot `index` filled with `count` units of a fresh item of `typeId`.
void OpsPut(local_server::ItemStorage& storage, int32_t index, int32_t typeId, int32_t count) {
  local_server::Item item;
  item.TypeId = typeId;
  item.Stack = local_server::StackPart{count};
  storage.Add(index, std::move(item));
}

struct OpsBed : game::test::NormalizerServices {
  OpsBed() {
    auto statics = std::make_shared<game::StaticData>(
        *json::FromJsonStr<game::StaticData>(local_server::StaticDataText()));
    for (int32_t kind = 0; kind < kOpsKinds; ++kind) {
      statics->Inventory->Items.push_back(
          json::FromJsonStr<std::shared_ptr<game::InventoryItemType>>(
              R"({"i":)" + std::to_string(kOpsFirstKind + kind) + R"(,"t":{"m":)" +
              std::to_string(OpsKindLimit(kind)) + "}}"));
    }
    for (auto& type : statics->Inventory->Storages) {
      const auto id = static_cast<int32_t>(type->Id);
      if (id == local_server::storage_types::kBackpackBag) {
        type->Slots = {game::SlotRange{game::SlotTypeId::Regular, 0, kOpsSizes[kOpsBag]}};
      } else if (id == local_server::storage_types::kSmallChest) {
        type->Slots = {game::SlotRange{game::SlotTypeId::Regular, 0, kOpsSizes[kOpsFirstChest]}};
      }
    }
    staticData->Set(statics);
    reply = R"({"i":3,"u":{"i":)" + std::to_string(kOpsAccount) + R"(,"g":)" +
            json::ToJsonStr(Kept()) + "}}";
  }
  ~OpsBed() {
    Drop();
    settings->Uninitialize().Wait();
  }

  // The new player with three more chests, the chests, the bench and the stable gathered around
  // the player, and the storages the stream uses filled with the 30 kinds.
  local_server::PlayerState Kept() {
    local_server::PlayerState kept = local_server::NewPlayerState(kOpsAccount, kOpsSignIn);
    local_server::Scene& sector = kept.Scenes.Sector;
    for (int32_t added = 0; added < 3; ++added) {
      local_server::AddObject(sector, *local_server::Rows().Object(kOpsChestType),
                              local_server::Place{}, kOpsSignIn);
    }
    // Every storage's owner within reach of the player and of each other.
    const local_server::Position chestSpots[] = {{11, 10}, {10, 11}, {11, 11}, {9, 11}};
    for (auto& [id, object] : sector.Objects) {
      if (object.TypeId == kOpsStableType) object.At.At = local_server::Position{11, 8};
      if (object.TypeId == kOpsBenchType) object.At.At = local_server::Position{9, 9};
      if (!object.Storage) continue;
      if (object.TypeId == kOpsChestType) {
        object.At.At = chestSpots[chests];
        ids[kOpsFirstChest + chests++] = {kOpsSectorContainer, object.Storage->StorageId};
      } else if (object.TypeId == kOpsBenchType) {
        ids[kOpsBench] = {kOpsSectorContainer, object.Storage->StorageId};
      }
    }
    local_server::ItemContainer& own = kept.Inventory.Inventory;
    for (auto& [id, storage] : own.Storages) {
      if (storage.TypeId == local_server::storage_types::kPockets) {
        ids[kOpsPockets] = {kOpsPlayerContainer, id};
      } else if (storage.TypeId == local_server::storage_types::kBackpackBag) {
        ids[kOpsBag] = {kOpsPlayerContainer, id};
      }
    }
    local_server::TransportsSection& transports = kept.Transports;
    ids[kOpsHorse] = {kOpsTransportContainer, transports.Transports.front().StorageId};
    for (auto& [id, storage] : transports.Inventory.Storages) {
      if (storage.TypeId == local_server::storage_types::kHorseBag) {
        ids[kOpsHorseBag] = {kOpsTransportContainer, id};
      }
    }
    int32_t next = 0;
    for (int32_t storage = 0; storage < kOpsBench; ++storage) {
      const auto [containerId, storageId] = ids[storage];
      local_server::ItemContainer& container =
          containerId == kOpsPlayerContainer
              ? own
              : (containerId == kOpsTransportContainer ? transports.Inventory : sector.Inventory);
      local_server::ItemStorage& held = *container.Find(storageId);
      for (int32_t index = 0; index < kOpsSizes[storage]; ++index) (void)held.Take(index);
      for (int32_t index = 0; index < kOpsFilled[storage]; ++index) {
        const int32_t kind = next++ % kOpsKinds;
        const int32_t limit = OpsKindLimit(kind);
        OpsPut(held, (index * 7) % kOpsSizes[storage], kOpsFirstKind + kind,
               limit == 1 ? 1 : 1 + (index * 3) % limit);
      }
    }
    return kept;
  }

  bool SignIn() {
    Drop();
    std::optional<game::SignInResult> result = json::FromJsonStr<game::SignInResult>(reply);
    if (!result) return false;
    model.player = game::SpUserWrapper::Create(model, *result, {});
    time->Set(OpsTime(kOpsSignIn));
    return model.player != nullptr;
  }
  void Drop() {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    model.player.reset();
  }

  std::shared_ptr<game::InventoryStorageWrapper> Storage(int32_t storage) const {
    const auto [containerId, storageId] = ids[storage];
    game::SpUserWrapper& user = *model.player;
    game::SpInventoryWrapper* container = nullptr;
    if (containerId == kOpsPlayerContainer) {
      container = user.Inventory();
    } else if (containerId == kOpsTransportContainer) {
      container = user.Transports() ? user.Transports()->Inventory() : nullptr;
    } else {
      container = user.Inventories() ? user.Inventories()->One(containerId) : nullptr;
    }
    return container ? container->Storage(storageId) : nullptr;
  }

  // The real model's storages as the plain model's arrays; dense types by `dense`.
  OpsPlain Plain() {
    OpsPlain plain;
    plain.Storages.resize(kOpsStorages);
    for (int32_t storage = 0; storage < kOpsStorages; ++storage) {
      plain.Storages[storage].Slots.resize(kOpsSizes[storage]);
      const auto wrapper = Storage(storage);
      if (!wrapper) continue;
      for (const auto& slot : wrapper->Storage()->Slots) {
        if (!slot || slot->Index >= kOpsSizes[storage]) continue;
        const auto item = wrapper->Items().OneAt(slot->Index);
        if (item) {
          plain.Storages[storage].Fill(slot->Index, Dense(static_cast<int32_t>(item->TypeId)),
                                       item->Count());
        }
      }
    }
    const game::StaticData& data = *staticData->Data();
    plain.Limits.resize(types.size());
    plain.Ingredient.assign(types.size(), false);
    for (size_t dense = 0; dense < types.size(); ++dense) {
      const auto row = data.Inventory->Item(static_cast<game::InventoryItemTypeId>(types[dense]));
      for (int32_t storage = 0; storage < kOpsStorages; ++storage) {
        const auto wrapper = Storage(storage);
        plain.Limits[dense].push_back(row && row->StorableInfo && wrapper
                                          ? row->StorableInfo->MaxStackSizeIn(&wrapper->Type())
                                          : 1);
      }
      plain.Ingredient[dense] = types[dense] < kOpsFirstKind;
    }
    return plain;
  }

  int32_t Dense(int32_t typeId) {
    const auto found = std::find(types.begin(), types.end(), typeId);
    if (found != types.end()) return static_cast<int32_t>(found - types.begin());
    types.push_back(typeId);
    return static_cast<int32_t>(types.size() - 1);
  }

  // True when the step was done, false when refused.
  bool Run(const OpsStep& step, base::DateTime now) {
    game::SpUserWrapper& user = *model.player;
    switch (step.Kind) {
      case OpsKind::Move: {
        const game::MoveRoute route(ids[step.From].first, ids[step.From].second, step.FromIndex,
                                    ids[step.To].first, ids[step.To].second, step.ToIndex);
        const game::ItemMover mover(route, step.Count, nullptr);
        try {
          mover.Validate(static_cast<const game::ISharedModelReadonly&>(model), now);
        } catch (const core::LogicException& e) {
          refusal = e.what();
          return false;
        }
        mover.Apply(model, now);
        return true;
      }
      case OpsKind::Put: {
        const auto composite = user.Inventory()->PocketsWithBackpack();
        game::PutResult result;
        auto none = game::UndoSink<game::ISharedModel>::Empty();
        composite->Put(static_cast<game::InventoryItemTypeId>(types[step.Type]), step.Units,
                       game::SlotTypeId::Regular, result, none);
        return true;
      }
      case OpsKind::Withdraw: {
        const auto composite = user.Inventory()->PocketsWithBackpack();
        base::Dictionary<int32_t, int32_t> items;
        items.Add(types[step.Type], step.Units);
        auto none = game::UndoSink<game::ISharedModel>::Empty();
        return composite->TryWithdraw(items, game::SlotTypeId::Regular, none);
      }
    }
    return false;
  }

  std::string reply;
  std::string refusal;  // the last refused move's message
  OpsModel model;
  std::pair<int32_t, int32_t> ids[kOpsStorages];  // container and storage id of each storage
  int32_t chests = 0;
  std::vector<int32_t> types;  // the real type ids by dense index
};

// "move 1:146 -> 2:3 x4", "put 7 x12", "withdraw 7 x12": the step, for a failure's text.
std::string OpsText(const OpsStep& step) {
  switch (step.Kind) {
    case OpsKind::Move:
      return "move " + std::to_string(step.From) + ":" + std::to_string(step.FromIndex) + " -> " +
             std::to_string(step.To) + ":" + std::to_string(step.ToIndex) +
             (step.Count ? " x" + std::to_string(*step.Count) : std::string());
    case OpsKind::Put:
      return "put " + std::to_string(step.Type) + " x" + std::to_string(step.Units);
    case OpsKind::Withdraw:
      return "withdraw " + std::to_string(step.Type) + " x" + std::to_string(step.Units);
  }
  return {};
}

// Empty when the real storages hold what the plain ones do; else the first slot that differs.
std::string OpsDifference(OpsBed& bed, const OpsPlain& plain) {
  const OpsPlain real = bed.Plain();
  for (int32_t storage = 0; storage < kOpsStorages; ++storage) {
    for (int32_t index = 0; index < kOpsSizes[storage]; ++index) {
      const OpsSlot& a = real.Storages[storage].Slots[index];
      const OpsSlot& b = plain.Storages[storage].Slots[index];
      if (a.Type != b.Type || a.Count != b.Count) {
        return "storage " + std::to_string(storage) + " slot " + std::to_string(index) + ": real " +
               std::to_string(a.Type) + "x" + std::to_string(a.Count) + ", plain " +
               std::to_string(b.Type) + "x" + std::to_string(b.Count);
      }
    }
  }
  return {};
}

// The bed signed in, its plain twin and the stream made over it; an error text when the real
// model does not do what the plain one does.
struct OpsRun {
  OpsBed bed;
  OpsPlain initial;
  std::vector<OpsStep> steps;
  int32_t refused = 0;
  std::string fault;

  OpsRun() {
    if (!bed.SignIn()) {
      fault = "the player did not sign in";
      return;
    }
    for (int32_t storage = 0; storage < kOpsStorages; ++storage) {
      if (!bed.Storage(storage)) {
        fault = "storage " + std::to_string(storage) + " was not found";
        return;
      }
    }
    for (int32_t kind = 0; kind < kOpsKinds; ++kind) bed.Dense(kOpsFirstKind + kind);
    initial = bed.Plain();
    steps = OpsStreamMaker(initial).Make();
    OpsPlain plain = initial;
    const base::DateTime now = OpsTime(kOpsSignIn);
    for (size_t i = 0; i < steps.size(); ++i) {
      const bool done = plain.Run(steps[i]);
      refused += done ? 0 : 1;
      if (bed.Run(steps[i], now) != done) {
        fault = "step " + std::to_string(i) + " (" + OpsText(steps[i]) + ")" +
                (done ? " was refused" : " was done") + " by the real model only" +
                (done ? ": " + bed.refusal : std::string());
        return;
      }
      if (std::string difference = OpsDifference(bed, plain); !difference.empty()) {
        fault = "after step " + std::to_string(i) + " (" + OpsText(steps[i]) + "): " + difference;
        return;
      }
    }
  }
};

void BM_InventoryRandomOps10000(benchmark::State& state) {
  OpsRun run;
  if (!run.fault.empty()) {
    state.SkipWithError(run.fault.c_str());
    return;
  }
  const base::DateTime now = OpsTime(kOpsSignIn);
  int32_t refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool signedIn = run.bed.SignIn();
    run.bed.events->Deliver();
    state.ResumeTiming();
    if (!signedIn) break;
    refused = 0;
    for (const OpsStep& step : run.steps) refused += run.bed.Run(step, now) ? 0 : 1;
  }
  if (refused != run.refused) state.SkipWithError("a timed run refused other steps");
  state.counters["refused"] = static_cast<double>(run.refused);
  state.counters["per_op"] =
      benchmark::Counter(kOpsStreamLength, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventoryRandomOps10000)->Unit(benchmark::kMillisecond);

void BM_InventoryRandomOps10000Plain(benchmark::State& state) {
  OpsRun run;
  if (!run.fault.empty()) {
    state.SkipWithError(run.fault.c_str());
    return;
  }
  int32_t refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpsPlain plain = run.initial;
    state.ResumeTiming();
    refused = 0;
    for (const OpsStep& step : run.steps) refused += plain.Run(step) ? 0 : 1;
    benchmark::DoNotOptimize(plain.Storages.data());
  }
  if (refused != run.refused) state.SkipWithError("a timed run refused other steps");
  state.counters["per_op"] =
      benchmark::Counter(kOpsStreamLength, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventoryRandomOps10000Plain)->Unit(benchmark::kMillisecond);

}  // namespace
