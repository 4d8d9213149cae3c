/*
 * Turns the stream's steps into calls on the real game model and reads its storages back as plain
 * arrays, so that the two models can be compared slot by slot. Steps name storages by table place
 * and item types by dense index; the shared ids and types tables turn these into the model's own
 * ids. SignIn must succeed first, since Storage, Plain and Run dereference the current player. The
 * OpsBed methods at the end forward to Parts.
 */
#include "model/inventory_ops.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
#include "model/inventory_ops_parts.h"

namespace bench::inventory_ops {

bool OpsBed::Parts::SignIn() {
  // The old player is dropped before the reply is parsed, so a false return leaves no player
  // rather than the previous one. Parsing the same text anew discards what earlier steps changed,
  // and the ids table still fits.
  Drop();
  std::optional<game::SignInResult> result = json::FromJsonStr<game::SignInResult>(reply);
  if (!result) return false;
  model.player = game::SpUserWrapper::Create(model, *result, {});
  time->Set(OpsTime(kOpsSignIn));
  return model.player != nullptr;
}
void OpsBed::Parts::Drop() {
  if (model.player && !model.player->IsDisposed()) model.player->Dispose();
  model.player.reset();
}

// Null when the transports, the inventories or the container are missing. Place 6, the horse,
// leads to the transport container; an id that is neither the player's nor the transport's is
// looked up among the user's inventories.
std::shared_ptr<game::InventoryStorageWrapper> OpsBed::Parts::Storage(int32_t storage) const {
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
OpsPlain OpsBed::Parts::Plain() {
  OpsPlain plain;
  plain.Storages.resize(kOpsStorages);
  for (int32_t storage = 0; storage < kOpsStorages; ++storage) {
    plain.Storages[storage].Slots.resize(kOpsSizes[storage]);
    const auto wrapper = Storage(storage);
    if (!wrapper) continue;
    // Fill appends to Order, so walking the record's own list keeps the visiting order that the
    // plain plans depend on. Indexes past kOpsSizes, such as 8 for the horse, are left out.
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
  // The loop above may have added types through Dense, so the tables are sized only now; a type
  // first seen later has no row in this result.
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
    // The added kinds start at kOpsFirstKind, so a lower id marks an item of the game's own data.
    // KeptPlayerJson refills the other storages with added kinds, which leaves the bench as the
    // source of such items.
    plain.Ingredient[dense] = types[dense] < kOpsFirstKind;
  }
  return plain;
}

// Entries are only appended, so an index stays fixed. OpsRun registers the thirty kinds first,
// which makes 90004 dense 3, as the stream's puts and withdrawals assume.
int32_t OpsBed::Parts::Dense(int32_t typeId) {
  const auto found = std::find(types.begin(), types.end(), typeId);
  if (found != types.end()) return static_cast<int32_t>(found - types.begin());
  types.push_back(typeId);
  return static_cast<int32_t>(types.size() - 1);
}

// True when the step was done, false when refused.
bool OpsBed::Parts::Run(const OpsStep& step, base::DateTime now) {
  game::SpUserWrapper& user = *model.player;
  switch (step.Kind) {
    case OpsKind::Move: {
      const game::MoveRoute route(ids[step.From].first, ids[step.From].second, step.FromIndex,
                                  ids[step.To].first, ids[step.To].second, step.ToIndex);
      const game::ItemMover mover(route, step.Count, nullptr);
      try {
        // Validate reports a refusal by throwing, before Apply has run. Apply stays outside the
        // try, so an exception from it escapes instead of counting as a refused step.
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
      // The result is not read: as in the plain model, a put counts as done even if some units did
      // not fit, and the slot comparison shows a disagreement.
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

OpsBed::OpsBed() : _parts(std::make_unique<Parts>()) {}
// Defined here because unique_ptr needs the complete Parts to delete it, and the header only
// declares that type.
OpsBed::~OpsBed() = default;

bool OpsBed::SignIn() { return _parts->SignIn(); }
bool OpsBed::HasStorage(int32_t storage) const { return _parts->Storage(storage) != nullptr; }
OpsPlain OpsBed::Plain() { return _parts->Plain(); }
int32_t OpsBed::Dense(int32_t typeId) { return _parts->Dense(typeId); }
bool OpsBed::Run(const OpsStep& step, base::DateTime now) { return _parts->Run(step, now); }
// The benchmark calls this with timing paused, right after SignIn, so the handlers run here stay
// out of the measured time.
void OpsBed::DeliverEvents() {
  _parts->events->Deliver();
  (void)_parts->appEvents->TryDispatch();
}
const std::string& OpsBed::Refusal() const { return _parts->refusal; }

}  // namespace bench::inventory_ops
