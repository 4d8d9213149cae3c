// Crafting's usual start, step and delivery, making what the rule in crafting_wrapper.cc makes.
// crafting_wrapper_test.cc holds each of them to the rule (its differential tests).

#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_index.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/undo_sink.h"

namespace game {
namespace {

// The seconds contexts' stamps, each drawn once in the process.
std::atomic<uint64_t> gSecondsStamps{1};

// A start's moves on one storage, in the order the storage's simulation would apply them: the
// withdrawals, then the reservations.
struct OneStoragePlan {
  // Written whole when planned: the entries past the counts are never read, so none is
  // initialised.
  struct Withdrawal {
    int32_t index;
    int32_t count;
    int32_t itemId;  // the slot's
    // The stack when the withdrawal leaves units in it (the item stays); null: it empties it.
    StorableObjectInfo* leftStack;
  };
  struct Reservation {
    int32_t index;
    int32_t count;
    // The item its index's slot names; null: a placeholder's slot.
    const InventoryItem* holder;
  };
  static constexpr size_t kMaxSteps = 16;
  std::array<Withdrawal, kMaxSteps> withdrawals;
  std::array<Reservation, kMaxSteps> reservations;
  size_t withdrawalCount = 0;
  size_t reservationCount = 0;
  size_t emptying = 0;  // withdrawals that empty their stacks

  bool Withdraw(int32_t index, int32_t count, int32_t itemId, StorableObjectInfo* leftStack) {
    if (withdrawalCount == kMaxSteps) return false;
    withdrawals[withdrawalCount++] = Withdrawal{index, count, itemId, leftStack};
    emptying += leftStack ? 0 : 1;
    return true;
  }
  bool Reserve(int32_t index, int32_t count, const InventoryItem* holder = nullptr) {
    if (reservationCount == kMaxSteps) return false;
    reservations[reservationCount++] = Reservation{index, count, holder};
    return true;
  }
  bool Reserves(int32_t index) const {
    return std::any_of(reservations.begin(),
                       reservations.begin() + static_cast<std::ptrdiff_t>(reservationCount),
                       [index](const Reservation& each) { return each.index == index; });
  }
};

// The first range of a storage type's ranges holding each slot's index, as SlotTypeAt finds it,
// for slots taken in list order. When the ranges lie in index order and apart (none inverted,
// whose neighbours could overlap), each index lies in one range at most, so a slot's range is
// sought from the last slot's on.
class SlotRangeSeeker {
 public:
  explicit SlotRangeSeeker(const std::vector<SlotRange>& ranges) : _ranges(ranges) {
    bool apart = true;
    for (auto r = ranges.begin(); apart && r != ranges.end(); ++r) {
      apart = r->Start <= r->End && (r + 1 == ranges.end() || r->End <= r[1].Start);
    }
    _apart = apart;
  }
  bool Apart() const noexcept { return _apart; }
  // Null: outside every range.
  const SlotRange* Find(int32_t index) noexcept {
    // In the kept range: the offset from its start, which wraps past its size below it.
    if (static_cast<uint32_t>(index) - _start < _size) return _last;
    const auto in = std::find_if(_ranges.begin(), _ranges.end(),
                                 [index](const SlotRange& r) { return r.Contains(index); });
    _last = in == _ranges.end() ? nullptr : &*in;
    // Kept only when the ranges lie apart; a range found holds an index, so it is not empty.
    _start = _last ? static_cast<uint32_t>(_last->Start) : 0;
    _size = _apart && _last ? static_cast<uint32_t>(_last->End) - _start : 0;
    return _last;
  }

 private:
  const std::vector<SlotRange>& _ranges;
  bool _apart = true;
  const SlotRange* _last = nullptr;
  // The kept range's start and size as offsets; size 0: none kept.
  uint32_t _start = 0;
  uint32_t _size = 0;
};

// The slots of one type among a storage type's ranges, for a walk of indexes in any order, when
// the ranges follow each other in index order without a gap and none is inverted: an index then
// lies in exactly one range inside their span and in none outside it, so one compare tells a slot
// outside every range and one more a slot of the type (whose non-empty range is at most one).
class TypedSlotSpan {
 public:
  // False, with nothing set, where the ranges do not lie so.
  bool Of(const std::vector<SlotRange>& ranges, SlotTypeId type) noexcept {
    if (ranges.empty() || ranges.front().Start == InventoryStorageIndex::kNoSlot) return false;
    const SlotRange* typed = nullptr;
    for (size_t r = 0; r < ranges.size(); ++r) {
      const SlotRange& range = ranges[r];
      if (range.End < range.Start || (r > 0 && ranges[r - 1].End != range.Start)) return false;
      if (range.Type != type || range.Start == range.End) continue;
      if (typed) return false;
      typed = &range;
    }
    _first = static_cast<uint32_t>(ranges.front().Start);
    _span = static_cast<uint32_t>(ranges.back().End) - _first;
    _typeOffset = typed ? static_cast<uint32_t>(typed->Start) - _first : 0;
    _typeSize = typed ? static_cast<uint32_t>(typed->Size()) : 0;
    return true;
  }
  // The index's place in the span, modulo 2^32: at or past Span() outside every range (the
  // span starts above kNoSlot, which is outside too).
  uint32_t Offset(int32_t index) const noexcept { return static_cast<uint32_t>(index) - _first; }
  uint32_t Span() const noexcept { return _span; }
  bool OfType(uint32_t offset) const noexcept { return offset - _typeOffset < _typeSize; }

 private:
  uint32_t _first = 0;
  uint32_t _span = 0;
  uint32_t _typeOffset = 0;
  uint32_t _typeSize = 0;
};

ItemMock ContentOf(const InventoryItem* item) {
  return item ? ItemMock{item->TypeId, item->Count(), item->ReservedCount()} : ItemMock::Empty;
}

// Plans the withdrawal of `count` units of the type from the stacks of the Regular slots, the
// lightest first (equal ones in list order), as the withdrawal distribution takes them; false
// where the plan does not follow it (many stacks or steps) or fails.
bool PlanLightestFirst(const InventoryStorageType& type,
                       const InventoryStorageIndex::Listing& listing, InventoryItemTypeId itemType,
                       int32_t count, OneStoragePlan& plan) {
  struct Stack {
    int32_t count;
    int32_t index;
    int32_t itemId;  // the slot's
    StorableObjectInfo* units;
  };
  // Written whole when counted in: nothing is initialised beforehand.
  std::array<Stack, OneStoragePlan::kMaxSteps> stacks;
  size_t size = 0;
  SlotRangeSeeker seeker(type.Slots);
  for (size_t position = 0; position < listing.indexes.size(); ++position) {
    const int32_t index = listing.indexes[position];
    const InventoryItem* item = listing.items[position];
    if (index == InventoryStorageIndex::kNoSlot || !item || item->TypeId != itemType) continue;
    const SlotRange* range = seeker.Find(index);
    if (!range) return false;
    if (range->Type != SlotTypeId::Regular) continue;
    if (size == stacks.size()) return false;
    stacks[size++] =
        Stack{item->Count(), index, listing.itemIds[position], item->StorableInfo.get()};
  }
  for (size_t i = 1; i < size; ++i) {
    const Stack moved = stacks[i];
    size_t j = i;
    for (; j > 0 && moved.count < stacks[j - 1].count; --j) stacks[j] = stacks[j - 1];
    stacks[j] = moved;
  }
  int32_t remains = count;
  for (size_t i = 0; i < size && remains > 0; ++i) {
    const Stack& stack = stacks[i];
    const int32_t taken = std::min(remains, stack.count);
    if (taken < 1) continue;  // reservations hold the stack's slot, it has no units
    StorableObjectInfo* const left =
        stack.units && stack.units->Count - taken >= 1 ? stack.units : nullptr;
    if (!plan.Withdraw(stack.index, taken, stack.itemId, left)) return false;
    remains -= taken;
  }
  return remains <= 0;
}

// Plans a start of the recipe on one storage that is both its only source and its only target,
// into slots of `target`, as the withdrawal and reservation distributions plan it on the
// storage's simulation. False, with nothing decided, wherever the two plans could meet or the
// distributions' walks take a road this plan does not follow (a slot outside every range, an
// index listed twice, an ingredient type twice, many ingredients, stacks or steps) and wherever
// the plan fails: the caller then runs the distributions themselves, which also give the failure.
bool PlanOnOneStorage(const InventoryStorageWrapper& storage, const ItemRecipe& recipe,
                      SlotTypeId target, const IStaticDataService* service, const StaticData* data,
                      const InventoryItemType* productRow,
                      const InventoryStorageIndex::Listing* listed, OneStoragePlan& plan) {
  // The withdrawals' slots; a recipe of invalid counts (the ingredients' below).
  if (target == SlotTypeId::Regular || recipe.Count < 1) return false;
  const auto productId = static_cast<InventoryItemTypeId>(recipe.ProductId);
  if (productId == ItemMock::Empty.TypeId) return false;
  constexpr size_t kMaxIngredients = 4;
  constexpr size_t kMaxSlots = OneStoragePlan::kMaxSteps;
  const std::vector<IngredientTypeInfo>* ingredients =
      recipe.Price.Ingredients ? &*recipe.Price.Ingredients : nullptr;
  const size_t ingredientCount = ingredients ? ingredients->size() : 0;
  if (ingredientCount > kMaxIngredients) return false;
  // Past the ingredients, the empty type: no ingredient's, so the walk's matches there are never
  // read.
  std::array<InventoryItemTypeId, kMaxIngredients> wanted;
  wanted.fill(ItemMock::Empty.TypeId);
  std::array<int32_t, kMaxIngredients> needed;  // the ingredients' counts
  for (size_t k = 0; k < ingredientCount; ++k) {
    const IngredientTypeInfo& ingredient = (*ingredients)[k];
    wanted[k] = static_cast<InventoryItemTypeId>(ingredient.ItemTypeId);
    needed[k] = ingredient.Count;
    if (wanted[k] == ItemMock::Empty.TypeId || needed[k] < 1) return false;
    for (size_t before = 0; before < k; ++before) {
      if (wanted[before] == wanted[k]) return false;
    }
  }
  const InventoryStorageType& type = storage.Type();
  const InventoryStorage& record = storage.Data();
  // Ranges in index order and apart: no Regular slot lies in a target range.
  const std::vector<SlotRange>& ranges = type.Slots;
  SlotRangeSeeker seeker(ranges);

  // One walk of the slots in list order, over the index's tables rather than the slots: each
  // ingredient's lightest stack among the Regular slots (the first of equal ones), and the
  // product's stacks in the target slots.
  const InventoryStorageIndex::Listing listing = listed ? *listed : record.Lookup.List(record);
  if (listing.repeated) return false;  // an index listed twice
  struct Lightest {
    int64_t count;  // kNone: no stack found
    int32_t index;
    int32_t itemId;  // the slot's
    StorableObjectInfo* units;
  };
  // Above every stack's count. Written whole when found: only the counts are set beforehand.
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  std::array<Lightest, kMaxIngredients> lightest;
  for (Lightest& each : lightest) each.count = kNone;
  std::array<const InventoryItem*, kMaxSlots> held;
  std::array<int32_t, kMaxSlots> heldIndexes;
  size_t heldCount = 0;
  for (size_t position = 0; position < listing.indexes.size(); ++position) {
    const int32_t index = listing.indexes[position];
    if (index == InventoryStorageIndex::kNoSlot) continue;
    const SlotRange* range = seeker.Find(index);
    if (!range) return false;
    const SlotTypeId slotType = range->Type;
    const InventoryItem* item = listing.items[position];
    if (!item) continue;
    const InventoryItemTypeId itemType = item->TypeId;
    if (slotType == SlotTypeId::Regular) {
      for (size_t k = 0; k < kMaxIngredients; ++k) {
        if (itemType != wanted[k]) continue;
        StorableObjectInfo* const units = item->StorableInfo.get();
        const int32_t count = units ? units->Count : 1;
        if (count < lightest[k].count) {
          lightest[k] = Lightest{count, index, listing.itemIds[position], units};
        }
        break;
      }
    } else if (slotType == target) {
      if (itemType != productId) {
        // Another type's stack has no room for the product; an item of the empty type is
        // empty only without units and reservations.
        if (itemType != ItemMock::Empty.TypeId || ContentOf(item).IsEmpty()) continue;
        return false;
      }
      if (heldCount == held.size()) return false;
      held[heldCount] = item;
      heldIndexes[heldCount++] = index;
    }
  }

  // Each ingredient from its lightest stack when that holds the count, else from the lightest
  // stacks on.
  for (size_t k = 0; k < ingredientCount; ++k) {
    if (lightest[k].count == kNone) return false;
    const int32_t count = needed[k];
    const Lightest& stack = lightest[k];
    if (stack.count < count) {
      if (!PlanLightestFirst(type, listing, wanted[k], count, plan)) return false;
      continue;
    }
    StorableObjectInfo* const left =
        stack.units && stack.count - count >= 1 ? stack.units : nullptr;
    if (!plan.Withdraw(stack.index, count, stack.itemId, left)) return false;
  }
  // The withdrawals took Regular slots; a target range holding one of them would see it.
  if (!seeker.Apart()) {
    for (size_t i = 0; i < plan.withdrawalCount; ++i) {
      if (std::any_of(ranges.begin(), ranges.end(), [&](const SlotRange& r) {
            return r.Type == target && r.Contains(plan.withdrawals[i].index);
          })) {
        return false;
      }
    }
  }

  const InventoryItemType* product = productRow;
  std::shared_ptr<const InventoryItemType> row;
  if (!product) {
    row = data ? RequiredType(productId, *data) : RequiredType(productId, *service);
    product = row.get();
  }
  const int32_t limit = product->StorableInfo ? product->StorableInfo->MaxStackSizeIn(&type) : 1;
  int32_t remains = recipe.Count;
  // The product's stacks in the target slots, in slot order, where they have room.
  for (size_t i = 0; i < heldCount && remains > 0; ++i) {
    const InventoryItem& item = *held[i];
    const int64_t count = std::min<int64_t>(
        remains, static_cast<int64_t>(limit) - item.Count() - item.ReservedCount());
    if (count < 1) continue;
    if (!plan.Reserve(heldIndexes[i], static_cast<int32_t>(count), &item)) return false;
    remains -= static_cast<int32_t>(count);
  }
  if (remains <= 0) return true;
  // Then the empty target slots, range by range, each from its start up.
  for (const SlotRange& each : ranges) {
    if (each.Type != target) continue;
    for (int64_t next = each.Start; next < each.End && remains > 0; ++next) {
      const auto index = static_cast<int32_t>(next);
      if (plan.Reserves(index)) continue;  // reserved above: no longer empty
      const int32_t position = record.Lookup.PositionOf(record, index);
      if (position >= 0) {
        const InventoryItem* item = listing.items[static_cast<size_t>(position)];
        if (item && item->TypeId != ItemMock::Empty.TypeId) continue;
        if (!ContentOf(item).IsEmpty()) continue;
      }
      const int32_t count = std::min(remains, limit);
      if (count < 1) continue;
      if (!plan.Reserve(index, count)) return false;
      remains -= count;
    }
  }
  return remains <= 0;
}

}  // namespace

const CraftingWrapperReadonly::SecondsContext& CraftingWrapperReadonly::StepSecondsContext() const {
  const uint64_t pass = CurrentNormalizationPass();
  SecondsContext& context = _stepContext;
  if (pass == 0 || _stepContextPass != pass) {
    context = CraftingSecondsContext();
    _stepContextPass = pass;
    return context;
  }
  context._scenes = User().Scenes();
  if (context._sceneRevision == 0 || context._sceneOf != context._scenes ||
      context._sceneRevision != SceneObjectsRevision()) {
    context._sceneFound = false;
    context._benchScene = nullptr;
    context._stampsPass = 0;
  }
  context._container = nullptr;
  context._containerId = 0;
  return context;
}

const ItemRecipe* CraftingWrapperReadonly::SecondsContext::FindRecipe(
    const CraftingOrder& order) const {
  const auto recipeId = static_cast<int32_t>(order.RecipeId);
  if (!_recipe || _recipeId != recipeId) {
    if (auto found = _data ? order.Recipe(*_data) : nullptr) {
      _recipe = std::move(found);
      _recipeId = recipeId;
    }
  }
  return _recipe && _recipeId == recipeId ? _recipe.get() : nullptr;
}

void CraftingWrapperReadonly::SecondsContext::Keep(const CraftingOrder& order, bool usesScene,
                                                   double seconds,
                                                   KeptBenchType& kept) const noexcept {
  const uint64_t pass = CurrentNormalizationPass();
  if (pass == 0) return;
  const uint64_t revision = SceneObjectsRevision();
  kept.Stamp = usesScene ? _benchStamp.Draw(pass, revision, _benchScene)
                         : _commonStamp.Draw(pass, revision, nullptr);
  _stampsPass = 0;
  kept.Seconds = seconds;
  kept.InsideBelow = KeptBenchType::InsideBelowOf(seconds);
  kept.RecipeId = static_cast<int32_t>(order.RecipeId);
  kept.ForBenchId = order.BenchId;
}

uint64_t CraftingWrapperReadonly::SecondsContext::DrawnStamp::Draw(
    uint64_t inPass, uint64_t inRevision, const SpSceneWrapper* forScene) noexcept {
  if (!Holds(inPass, inRevision, forScene)) {
    stamp = gSecondsStamps.fetch_add(1, std::memory_order_relaxed);
    pass = inPass;
    revision = inRevision;
    scene = forScene;
  }
  return stamp;
}

const InventoryItemType* CraftingWrapperReadonly::SecondsContext::ItemRow(
    InventoryItemTypeId id) const {
  if (!_itemRow || _itemRowId != id) {
    if (auto found = _data ? AsType(id, *_data) : nullptr) {
      _itemRow = std::move(found);
      _itemRowId = id;
    }
  }
  return _itemRow && _itemRowId == id ? _itemRow.get() : nullptr;
}

double CraftingWrapperReadonly::FindCraftingSeconds(const CraftingOrder& order,
                                                    const SecondsContext& context,
                                                    KeptBenchType& kept) const {
  const ItemRecipe* recipe = context.Recipe(order);
  if (!recipe) {
    throw base::ArgumentException(
        base::Format("Couldn't find recipe {0} of crafting order {1}.", order.RecipeId, order.Id));
  }
  const double seconds = CraftingSeconds(*recipe, order.BenchId, context, &kept);
  // Found on a bench when the recipe is a bench recipe with a bench (CraftingSeconds' road).
  context.Keep(order, recipe->Bench && order.BenchId, seconds, kept);
  return seconds;
}

InventoryStorageWrapper* CraftingWrapperReadonly::Delivered::Storage(int32_t id) const {
  for (size_t i = 0; i < storageCount; ++i) {
    if (storages[i]->Id() == id) return storages[i];
  }
  return nullptr;
}

void CraftingWrapper::QueueUnqueued(Delivered& delivered) {
  if (!delivered.unqueued) return;
  std::exchange(delivered.unqueued, nullptr)->OnChanged.Enqueue();
  OnChanged.Enqueue();
}

bool CraftingWrapper::StartOnOneStorage(const std::shared_ptr<CraftingOrder>& order,
                                        const ItemRecipe* recipe, Delivered* delivered) {
  if (!recipe) return false;  // the plan refuses invalid counts
  // The service once for the whole start (each reading of the field takes its lock), or the
  // turnover's context's.
  const SecondsContext* context = delivered ? delivered->context : nullptr;
  std::shared_ptr<IStaticDataService> held;
  const IStaticDataService* service = context ? context->_service.get() : nullptr;
  if (!service) {
    held = Static.Get();
    service = held.get();
  }
  if (!service) return false;
  // A deferred delivery's turnover found the order's one storage its only source and target.
  if ((!delivered || !delivered->deferred) &&
      (order->SourceStorageIds.size() != 1 || order->TargetStorageIds != order->SourceStorageIds ||
       order->TargetContainerId != order->SourceContainerId)) {
    return false;
  }
  // The storage as ProcessItemsWith finds it. A delivered container came from the inventories.
  const int32_t id = order->SourceStorageIds.front();
  const bool known = delivered && delivered->container;
  // As the container wrapper keeps it: a start changes items only.
  InventoryStorageWrapper* storage = known ? delivered->Storage(id) : nullptr;
  if (!storage) {
    const SpInventoryWrapper* source = nullptr;
    if (known) {
      source = delivered->container;
    } else if (SpInventoriesWrapper* inventories = User().Inventories()) {
      source = inventories->One(order->SourceContainerId);
    } else {
      return false;
    }
    if (source) storage = source->HeldStorage(id);
  }
  if (!storage) return false;
  OneStoragePlan plan;
  // The product's row as the turnover's context keeps it (of the same data); else the plan finds
  // it, or its failure, in the data or the service.
  const InventoryItemType* productRow =
      context ? context->ItemRow(static_cast<InventoryItemTypeId>(recipe->ProductId)) : nullptr;
  // The delivery's listing when it walked this record.
  const InventoryStorageIndex::Listing* listed =
      delivered && delivered->listed == &storage->Data() ? &delivered->listing : nullptr;
  if (!PlanOnOneStorage(*storage, *recipe, order->TargetSlotTypeId, service,
                        context ? context->_data.get() : nullptr, productRow, listed, plan)) {
    return false;
  }
  // The delivery's event of another storage keeps its place before crafting's.
  const bool deliveredHere = delivered && delivered->unqueued == storage;
  if (deliveredHere) {
    delivered->unqueued = nullptr;
  } else if (delivered) {
    QueueUnqueued(*delivered);
  }

  const std::optional<int32_t> formerPendingCount = order->PendingCount;
  const OrderState formerState = order->State;
  if (order->PendingCount) *order->PendingCount -= 1;
  order->State = OrderState::Active;
  // As the storage's simulation applies its plan into a sink that records nothing: each step
  // but the last into a rollback, taken back when a later one fails. When every withdrawal leaves
  // its item and one reservation follows, the rollback is kept by hand: each withdrawal's event
  // queued and its units given back, latest first, as its undo state does.
  const bool byHand = plan.emptying == 0 && plan.reservationCount == 1;
  if (byHand) {
    // What the subtraction does to a stack it leaves, into a sink that records nothing, but its
    // event: the planned units are there.
    for (size_t i = 0; i < plan.withdrawalCount; ++i) {
      plan.withdrawals[i].leftStack->Count -= plan.withdrawals[i].count;
    }
  }
  // Whether a step done queued the storage's event (or, in place, left it to the end's).
  bool queued = byHand && plan.withdrawalCount != 0;
  const auto productId = static_cast<InventoryItemTypeId>(recipe->ProductId);
  try {
    if (byHand && plan.reservations[0].holder) {
      // The item the index's slot names, as the action finds it, and the reservation the
      // delivery took off it when nothing else holds that.
      const ReserveMovementAction reservation(productId, order->Id, plan.reservations[0].count,
                                              *service);
      reservation.ApplyOn(const_cast<InventoryItem&>(*plan.reservations[0].holder),
                          delivered ? std::move(delivered->spare) : nullptr);
    } else {
      // The sinks only where a step needs one: the rollback where steps are not taken back by
      // hand.
      std::optional<UndoSink<ISharedModel>> rollback;
      if (!byHand) rollback.emplace(UndoSink<ISharedModel>::Rollback());
      std::optional<UndoSink<ISharedModel>> none;
      const auto sinkFor = [&](bool plain) -> UndoSink<ISharedModel>& {
        if (!plain) return *rollback;
        if (!none) none.emplace(UndoSink<ISharedModel>::Empty());
        return *none;
      };
      // A failing step takes back what the rollback holds.
      std::optional<UndoOnFailure<ISharedModel>> takeBack;
      if (rollback) takeBack.emplace(*rollback, storage->Model());
      for (size_t i = 0; !byHand && i < plan.withdrawalCount; ++i) {
        const OneStoragePlan::Withdrawal& step = plan.withdrawals[i];
        // The item the slot holds, as the subtraction's action finds it; a copy, for the
        // subtraction may drop the record's.
        const std::shared_ptr<InventoryItem> item = storage->Data().Items.find(step.itemId)->second;
        storage->Subtract(item, step.count, *rollback);
        queued = true;
      }
      for (size_t i = 0; i < plan.reservationCount; ++i) {
        const OneStoragePlan::Reservation& step = plan.reservations[i];
        const bool plain = i + 1 == plan.reservationCount;  // into a sink that records nothing
        const ReserveMovementAction reservation(productId, order->Id, step.count, *service);
        if (step.holder && plain) {
          reservation.ApplyOn(const_cast<InventoryItem&>(*step.holder),
                              delivered ? std::move(delivered->spare) : nullptr);
          continue;
        }
        const size_t slots = storage->Data().Slots.size();
        reservation.Apply(*storage, step.index, sinkFor(plain));
        // Only a placeholder's addition, which appends its slot, queues the event.
        queued = queued || storage->Data().Slots.size() != slots;
      }
    }
  } catch (...) {
    for (size_t i = byHand ? plan.withdrawalCount : 0; i-- > 0;) {
      storage->OnChanged.Enqueue();
      plan.withdrawals[i].leftStack->Count += plan.withdrawals[i].count;
    }
    order->PendingCount = formerPendingCount;
    order->State = formerState;
    // No step queued the storage's event after crafting's: the delivery's keeps its place.
    if (deliveredHere && !queued) {
      delivered->unqueued = storage;
      QueueUnqueued(*delivered);
    }
    throw;
  }
  storage->OnChanged.Enqueue();
  return true;
}

// The stack grown by the delivered units and marked freshly crafted. Here, beside the usual
// deliveries that call it on every turnover, so that they take it in line.
void CraftingWrapper::GrowDelivered(InventoryItem& item, int64_t delivered) {
  if (StorableObjectInfo* const stack = item.StorableInfo.get()) {
    stack->Count = static_cast<int32_t>(
        std::clamp<int64_t>(stack->Count + delivered, 0, std::numeric_limits<int32_t>::max()));
  }
  item.IsFreshlyCrafted = true;
}

// The order's reservations taken off a stack being crafted, into a sink that records nothing:
// the others keep their order, the stack grows by their count and is marked freshly crafted, and
// the first taken off goes to `spare` when given. None of the order's: nothing changes.
void CraftingWrapper::DeliverUnrecorded(
    InventoryItem& item, std::vector<std::shared_ptr<OrderReservation>>& reservations,
    int32_t orderId, std::shared_ptr<OrderReservation>* spare) {
  const auto isOrders = [orderId](const std::shared_ptr<OrderReservation>& reservation) {
    return reservation && reservation->OrderId == orderId;
  };
  const auto first = std::find_if(reservations.begin(), reservations.end(), isOrders);
  if (first == reservations.end()) return;
  int64_t delivered = (*first)->ReservedCount;
  // As remove_if, counting on the way.
  std::shared_ptr<OrderReservation> taken = std::move(*first);
  auto kept = first;
  for (auto it = first + 1; it != reservations.end(); ++it) {
    if (isOrders(*it)) {
      delivered += (*it)->ReservedCount;
    } else {
      *kept++ = std::move(*it);
    }
  }
  reservations.erase(kept, reservations.end());
  if (spare) *spare = std::move(taken);
  GrowDelivered(item, delivered);
}

// DeliverUnrecorded, the usual list (the order's one reservation) in line.
void CraftingWrapper::DeliverUnrecordedUsually(
    InventoryItem& item, std::vector<std::shared_ptr<OrderReservation>>& reservations,
    int32_t orderId, std::shared_ptr<OrderReservation>* spare) {
  if (reservations.size() != 1 || !reservations.front() ||
      reservations.front()->OrderId != orderId) {
    DeliverUnrecorded(item, reservations, orderId, spare);
    return;
  }
  const int64_t delivered = reservations.front()->ReservedCount;
  if (spare) *spare = std::move(reservations.front());
  reservations.pop_back();
  GrowDelivered(item, delivered);
}

bool CraftingWrapper::DeliverListed(const CraftingOrder& order, const InventoryStorageType& type,
                                    const InventoryStorage& record, Delivered* delivered,
                                    bool& any) {
  const InventoryStorageIndex::Listing listing = record.Lookup.List(record);
  if (listing.repeated) return false;
  if (delivered) {
    delivered->listed = &record;
    delivered->listing = listing;
  }
  std::shared_ptr<OrderReservation>* const spare = delivered ? &delivered->spare : nullptr;
  // Delivers on the slot's item when it is being crafted.
  const auto deliver = [&](size_t position) {
    auto* const item = const_cast<InventoryItem*>(listing.items[position]);
    CraftingObjectInfo* const info = item ? item->CraftingInfo.get() : nullptr;
    if (!info || !info->Reservations || info->Reservations->empty()) return;
    any = true;
    DeliverUnrecordedUsually(*item, *info->Reservations, order.Id, spare);
  };
  if (TypedSlotSpan slots; slots.Of(type.Slots, order.TargetSlotTypeId)) {
    for (size_t position = 0; position < listing.indexes.size(); ++position) {
      const int32_t index = listing.indexes[position];
      const uint32_t offset = slots.Offset(index);
      if (offset >= slots.Span()) [[unlikely]] {
        // A slot outside every range fails as SlotTypeAt does.
        if (index == InventoryStorageIndex::kNoSlot ||
            type.SlotTypeAt(index) != order.TargetSlotTypeId) {
          continue;
        }
      } else if (!slots.OfType(offset)) {
        continue;
      }
      deliver(position);
    }
  } else {
    SlotRangeSeeker seeker(type.Slots);
    for (size_t position = 0; position < listing.indexes.size(); ++position) {
      const int32_t index = listing.indexes[position];
      if (index == InventoryStorageIndex::kNoSlot) continue;
      const SlotRange* range = seeker.Find(index);
      // A slot outside every range fails as SlotTypeAt does.
      const SlotTypeId slotType = range ? range->Type : type.SlotTypeAt(index);
      if (slotType != order.TargetSlotTypeId) continue;
      deliver(position);
    }
  }
  return true;
}

}  // namespace game
