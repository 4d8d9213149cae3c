/*
 * Plans puts and withdrawals across several storages on movement simulations, and applies the plan
 * when the call is a change rather than a check. Planning works on the simulations from
 * AsSimulations, one per storage, which the distributions fill with movements. Checks read the
 * planned amounts and let the simulations go; changes hand them to ApplyAll, which applies them in
 * list order and joins their undo states. The item and slot queries hold the same storage list, so
 * a storage added through With shows up in all of them.
 */
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/withdraw_distribution.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/undo_sink.h"

namespace game {
namespace {

// What the sink recorded, or the empty state the composite's state-returning forms answer.
UndoStatePtr<ISharedModel> TakeOrEmpty(UndoSink<ISharedModel>& undo) {
  // Take may give a null state when nothing was recorded; the shared empty state replaces it.
  UndoStatePtr<ISharedModel> state = undo.Take();
  return state ? state : UndoState::EmptyShared();
}

}  // namespace

// Members are initialised in declaration order, not in the order written here, so `_storages` must
// stay declared before `_items` and `_slots`, which both receive it.
CompositeStorageWrapper::CompositeStorageWrapper()
    : _storages(std::make_shared<StorageList>()), _items(_storages), _slots(_storages) {}

// Duplicates are not filtered: a storage added twice is listed twice, and each entry gets its own
// simulation.
CompositeStorageWrapper& CompositeStorageWrapper::With(StoragePtr storage) {
  if (storage) _storages->push_back(std::move(storage));
  return *this;
}

CompositeStorageWrapper::StoragePtr CompositeStorageWrapper::One(int32_t id) const {
  for (const StoragePtr& storage : *_storages) {
    if (storage->Id() == id) return storage;
  }
  return nullptr;
}

CompositeStorageWrapper::StoragePtr CompositeStorageWrapper::One(StorageTypeId id) const {
  for (const StoragePtr& storage : *_storages) {
    if (storage->Type().Id == id) return storage;
  }
  return nullptr;
}

std::vector<ICompositeStorageWrapperReadonly::ReadonlyStoragePtr> CompositeStorageWrapper::AllImpl()
    const {
  return std::vector<ReadonlyStoragePtr>(_storages->begin(), _storages->end());
}

ICompositeStorageWrapperReadonly::ReadonlyStoragePtr CompositeStorageWrapper::OneImpl(
    int32_t id) const {
  return One(id);
}

ICompositeStorageWrapperReadonly::ReadonlyStoragePtr CompositeStorageWrapper::OneImpl(
    StorageTypeId id) const {
  return One(id);
}

// A null view stays null through both casts and is then skipped by With, and so is a view that is
// not an InventoryStorageWrapper. The casts keep shared ownership with the pointer passed in.
ICompositeStorageWrapperReadonly& CompositeStorageWrapper::WithImpl(
    const ReadonlyStoragePtr& storage) {
  // Every storage read view is an InventoryStorageWrapper's; the composite plans on the wrapper.
  return With(std::dynamic_pointer_cast<InventoryStorageWrapper>(
      std::const_pointer_cast<InventoryStorageWrapperReadonly>(storage)));
}

// The first storage's service serves the whole composite. Since an empty composite throws, callers
// here test for storages before asking.
const IStaticDataService& CompositeStorageWrapper::StaticService() const {
  if (_storages->empty()) throw base::InvalidOperationException("The composite holds no storage.");
  return _storages->front()->StaticService();
}

// Simulation i belongs to storage i, so list priority carries over to the distributions.
std::vector<MovementSimulation> CompositeStorageWrapper::AsSimulations() const {
  std::vector<MovementSimulation> simulations;
  simulations.reserve(_storages->size());
  for (const StoragePtr& storage : *_storages) simulations.push_back(storage->AsSimulation());
  return simulations;
}

void CompositeStorageWrapper::ApplyAll(std::vector<MovementSimulation>& simulations,
                                       UndoSink<ISharedModel>& undo) const {
  // What taking back a failure needs: the states of the storages applied before the failing one.
  // Without a recording sink, the last storage with movements records nothing: nothing after it
  // can fail.
  size_t last = 0;
  // With movements in storages 0 and 1 of three, `last` is 1. With no movements at all it stays 0,
  // so without a recording sink every simulation goes to `none`.
  for (size_t i = 0; i < simulations.size(); ++i) {
    if (!simulations[i].Movements().empty()) last = i;
  }
  UndoSink<ISharedModel> applied;
  UndoSink<ISharedModel> none = UndoSink<ISharedModel>::Empty();
  for (size_t i = 0; i < simulations.size(); ++i) {
    MovementSimulation& simulation = simulations[i];
    // The storages applied before keep nothing of the failed plan.
    UndoOnFailure rollback(applied, simulation.Storage().Model());
    // The guard above exists before Apply runs, so a throw here finds it in place with the states
    // of the earlier storages. If `undo` records, every state goes to `applied`, because the
    // caller's joined state must cover the last storage too.
    simulation.Apply(i >= last && !undo.Records() ? none : applied);
  }
  // Reached only after every Apply has returned, so the caller's sink never receives part of a
  // plan.
  undo.Save(applied.Take());
}

bool CompositeStorageWrapper::CanPut(const InventoryItem& item) const {
  return CanPut(item.TypeId, item.Count());
}

bool CompositeStorageWrapper::CanPut(InventoryItemTypeId id, int32_t count) const {
  return CanPut(std::vector<std::pair<int32_t, int32_t>>{{static_cast<int32_t>(id), count}});
}

bool CompositeStorageWrapper::CanPut(const std::vector<std::pair<int32_t, int32_t>>& items) const {
  if (items.empty()) return true;
  if (_storages->empty()) {
    // Without storages only zero counts fit: a pair with count 0 passes, one with count 1 fails.
    // This also keeps StaticService from throwing.
    return std::all_of(items.begin(), items.end(), [](const auto& p) { return p.second == 0; });
  }
  std::vector<MovementSimulation> simulations = AsSimulations();
  const IStaticDataService& service = StaticService();
  // All pairs plan on the same simulations, so room taken by an earlier pair is gone for the later
  // ones. Fresh simulations per pair would accept a set that fits only one by one.
  for (const auto& [typeId, count] : items) {
    const PutResult result = PutDistribution(static_cast<InventoryItemTypeId>(typeId), count)
                                 .Simulate(simulations, service);
    // Partial room is a failure: 7 units placed out of 10 gives false.
    if (result.Distributed != count) return false;
  }
  return true;
}

bool CompositeStorageWrapper::CanPutAny(const InventoryItem& item) const {
  return CanPutAny(item.TypeId);
}

bool CompositeStorageWrapper::CanPutAny(InventoryItemTypeId id) const {
  if (_storages->empty()) return false;
  std::vector<MovementSimulation> simulations = AsSimulations();
  return PutDistribution(id, 1).Simulate(simulations, StaticService()).Distributed >= 1;
}

// Each item is probed on fresh simulations, so true does not mean that the items fit together.
// Null entries are skipped, and an empty list gives false.
bool CompositeStorageWrapper::CanPutAny(
    const std::vector<std::shared_ptr<InventoryItem>>& items) const {
  return std::any_of(items.begin(), items.end(),
                     [this](const auto& item) { return item && CanPutAny(*item); });
}

// Only the type keys are probed, never the amounts in the values; empty loot gives false.
bool CompositeStorageWrapper::CanPutAny(
    const base::Dictionary<int32_t, std::shared_ptr<ResourceLootInfo>>& loot) const {
  for (const auto& [typeId, info] : loot) {
    if (CanPutAny(static_cast<InventoryItemTypeId>(typeId))) return true;
  }
  return false;
}

bool CompositeStorageWrapper::CanWithdraw(const IngredientsTypeInfo& price, SlotTypeId from) const {
  // A price without ingredients can be met even by a composite without storages.
  if (!price.Ingredients || price.Ingredients->empty()) return true;
  std::vector<MovementSimulation> simulations = AsSimulations();
  for (const IngredientTypeInfo& ingredient : *price.Ingredients) {
    // Lines naming the same type draw on the same planned stock: with 5 units available, two lines
    // of 3 withdraw 3 and then 2, and the second fails the check.
    const WithdrawResult result =
        WithdrawDistribution(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId),
                             ingredient.Count)
            .Slots(from)
            .Simulate(simulations);
    if (result.Withdrawn != ingredient.Count) return false;
  }
  return true;
}

bool CompositeStorageWrapper::CanWithdraw(const IngredientTypeInfo& ingredient) const {
  IngredientsTypeInfo price;
  price.With(ingredient.ItemTypeId, ingredient.Count);
  return CanWithdraw(price, SlotTypeId::Regular);
}

CompositeStorageWrapper::UndoPtr CompositeStorageWrapper::Put(InventoryItemTypeId typeId,
                                                              int32_t count, SlotTypeId to,
                                                              PutResult& result) {
  UndoSink<ISharedModel> undo;
  Put(typeId, count, to, result, undo);
  return TakeOrEmpty(undo);
}

// Applies whatever part of the count could be planned: if 10 units are asked and 6 fit, 6 are
// placed and `result.Distributed` is 6.
void CompositeStorageWrapper::Put(InventoryItemTypeId typeId, int32_t count, SlotTypeId to,
                                  PutResult& result, UndoSink<ISharedModel>& undo) {
  // Reset first, so that a composite without storages does not leave an earlier call's result in
  // place.
  result = PutResult();
  if (_storages->empty()) return;
  const IStaticDataService& service = StaticService();
  const ItemTypesScope types(service);
  std::vector<MovementSimulation> simulations = AsSimulations();
  // `result` is filled from the plan, before anything is applied; if ApplyAll throws, it still
  // describes the planned put.
  result = PutDistribution(typeId, count).Slots(to).Simulate(simulations, service);
  ApplyAll(simulations, undo);
}

// A shortfall is not reported: with 3 units available of 5 asked, 3 are taken. All ingredients are
// planned before the first storage changes.
CompositeStorageWrapper::UndoPtr CompositeStorageWrapper::Withdraw(const IngredientsTypeInfo& price,
                                                                   SlotTypeId slotType) {
  if (_storages->empty()) return UndoState::EmptyShared();
  std::vector<MovementSimulation> simulations = AsSimulations();
  if (price.Ingredients) {
    for (const IngredientTypeInfo& ingredient : *price.Ingredients) {
      (void)WithdrawDistribution(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId),
                                 ingredient.Count)
          .Slots(slotType)
          .Simulate(simulations);
    }
  }
  UndoSink<ISharedModel> undo;
  ApplyAll(simulations, undo);
  return TakeOrEmpty(undo);
}

bool CompositeStorageWrapper::TryWithdraw(const base::Dictionary<int32_t, int32_t>& items,
                                          SlotTypeId from, UndoPtr& state) {
  UndoSink<ISharedModel> undo;
  const bool withdrawn = TryWithdraw(items, from, undo);
  // After a failed withdrawal the sink was never written to, so `state` becomes the empty state
  // rather than keeping its old value.
  state = TakeOrEmpty(undo);
  return withdrawn;
}

bool CompositeStorageWrapper::TryWithdraw(const base::Dictionary<int32_t, int32_t>& items,
                                          SlotTypeId from, UndoSink<ISharedModel>& undo) {
  std::vector<MovementSimulation> simulations = AsSimulations();
  for (const auto& [typeId, count] : items) {
    const WithdrawResult result =
        WithdrawDistribution(static_cast<InventoryItemTypeId>(typeId), count)
            .Slots(from)
            .Simulate(simulations);
    // Leaving here changes no storage, because the pairs planned so far exist only in the local
    // simulations. This is what makes the call all or nothing.
    if (result.Withdrawn < count) return false;
  }
  // Without storages this is reached when no pair fell short, for instance with empty `items`;
  // there is nothing to apply and `undo` stays untouched.
  if (simulations.empty()) return true;
  ApplyAll(simulations, undo);
  return true;
}

}  // namespace game
