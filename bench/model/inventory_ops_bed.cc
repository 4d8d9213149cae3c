#include "model/inventory_ops.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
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

namespace bench::inventory_ops {
namespace {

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

}  // namespace

struct OpsBed::Parts : game::test::NormalizerServices {
  Parts() {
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
  ~Parts() {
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

OpsBed::OpsBed() : _parts(std::make_unique<Parts>()) {}
OpsBed::~OpsBed() = default;

bool OpsBed::SignIn() { return _parts->SignIn(); }
bool OpsBed::HasStorage(int32_t storage) const { return _parts->Storage(storage) != nullptr; }
OpsPlain OpsBed::Plain() { return _parts->Plain(); }
int32_t OpsBed::Dense(int32_t typeId) { return _parts->Dense(typeId); }
bool OpsBed::Run(const OpsStep& step, base::DateTime now) { return _parts->Run(step, now); }
void OpsBed::DeliverEvents() { _parts->events->Deliver(); }
const std::string& OpsBed::Refusal() const { return _parts->refusal; }

}  // namespace bench::inventory_ops
