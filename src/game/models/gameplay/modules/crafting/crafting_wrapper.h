#pragma once

// The player's crafting: the read-only face answers every question about recipes, orders and
// benches; the writable one adds and removes orders, starts and finishes iterations with their
// item moves, opens recipes and learns blueprints. Every edit returns its undo state. Read and
// edited under the model's guards; the part is read through the player's record at every use.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_index.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class InventoryStorageWrapper;
class MovementSimulation;
class SpInventoryWrapper;
class SpSceneWrapper;
class SpScenesWrapper;
struct Blueprint;
struct IngredientTypeInfo;
struct InventoryItem;
struct InventoryItemType;
struct InventoryStorage;
struct InventoryStorageType;
struct ItemRecipe;
struct OrderReservation;
struct SceneObject;
struct StaticCraftingData;
struct StaticData;
template <class TModel>
class UndoSink;

class CraftingWrapperReadonly : public UserGameplayWrapper {
 public:
  using Simulations = std::vector<std::shared_ptr<MovementSimulation>>;

  // What the seconds found for one order, kept by the caller for the next order at its place:
  // the bench order's bench type, trusted only within the normalization pass it was found in
  // (CurrentNormalizationPass, never outside one), for the scene the benches were found in, and
  // while SceneObjectsRevision() is what it was; and the seconds themselves, for the recipe and
  // bench they were found for, while the context's stamp they were found under holds (see
  // SecondsContext::Stamps). What the step reads at every order comes first, in one 32-byte
  // block.
  struct alignas(32) KeptBenchType {
    // The longest step and iteration that EndsInside's one compare answers (2^20 s).
    static constexpr double kInsideSpan = 1048576;

    uint64_t Stamp = 0;  // 0: no seconds kept
    // The bits of Seconds - 0.002, which order as unsigned integers as nonnegative doubles do,
    // for Seconds from 0.002 up to kInsideSpan; else 0, which no sum's bits lie below.
    uint64_t InsideBelow = 0;
    int32_t RecipeId = 0;
    std::optional<int32_t> ForBenchId;  // always present under a bench stamp
    double Seconds = 0;
    uint64_t Pass = 0;
    uint64_t Revision = 0;
    const SpSceneWrapper* Scene = nullptr;
    int32_t BenchId = 0;
    int32_t TypeId = 0;

    // InsideBelow for the seconds.
    static uint64_t InsideBelowOf(double seconds) noexcept {
      constexpr double kMargin = 2 * kDoubleTolerance;
      return seconds >= kMargin && seconds <= kInsideSpan
                 ? std::bit_cast<uint64_t>(seconds - kMargin)
                 : 0;
    }
    // A step of `passed` seconds added to a running iteration of `seconds` that it ends inside:
    // `processed` grows by the whole step. False, changing nothing, when the iteration ends
    // within the step: the sum reaches `seconds` within the tolerance, or the step goes on past
    // it by more.
    static bool EndsInside(double& processed, double seconds, double passed) noexcept {
      const double left = seconds - processed;
      // std::min(left, passed) is the whole step, and nothing of it is left over.
      if (passed < left) [[likely]] {
        const double sum = processed + passed;
        if (IsEqualTo(sum, seconds)) return false;
        processed = sum;
        return true;
      }
      const double sum = processed + left;
      if (IsEqualTo(sum, seconds) || IsGreaterThanZero(passed - left)) return false;
      processed = sum;
      return true;
    }
    // The same for the kept seconds, for a step of more than the tolerance and at most
    // kInsideSpan. A sum from +0 up to below Seconds - 0.002 answers it at once: the step is
    // then shorter than what is left (all three values lie within +-2^21, so each rounding is
    // below 2^-32) and the sum more than the tolerance short of the end. Anything else (a sum
    // near the end or past it, negative, NaN) takes the full test.
    bool EndsInside(double& processed, double passed) const noexcept {
      const double sum = processed + passed;
      if (std::bit_cast<uint64_t>(sum) < InsideBelow) [[likely]] {
        processed = sum;
        return true;
      }
      return EndsInside(processed, Seconds, passed);
    }
  };

  // What CraftingSeconds reads beside the order and its recipe: the static data, taken when the
  // context is made, and the scene the benches are found in, looked up at the first bench order
  // that needs it. Valid while neither changes, as over one normalization step's orders. The
  // rows found last (a recipe by its id, a bench type's acceleration by the type id) answer the
  // next order of the same ids: the static data's rows do not change. Turnover also keeps the
  // container a bench recipe's delivery found, by its id, for the next bench turnover: those
  // change items only. The context's hero finishes and starts forget it (their tracking may
  // change the inventories); any other edit of the containers needs a new context.
  class SecondsContext {
   public:
    // No stamp holds: no kept seconds are answered.
    static constexpr uint64_t kNoStamp = ~uint64_t{0};
    // The stamps under which kept seconds answer: `Common` for seconds that need no scene, held
    // while the pass and SceneObjectsRevision() are those it was drawn in; `Bench` for seconds
    // found on a bench, held while the scene the context found is also the one it was drawn
    // for (none before the context found one). Every stamp is drawn once in the process, so
    // another context's never holds.
    struct Stamps {
      uint64_t Common = kNoStamp;
      uint64_t Bench = kNoStamp;
    };

    const std::shared_ptr<const StaticData>& Data() const noexcept { return _data; }
    // The order's recipe in the context's static data, or null (looked up again at every call
    // while not found).
    const ItemRecipe* Recipe(const CraftingOrder& order) const {
      if (_recipe && _recipeId == static_cast<int32_t>(order.RecipeId)) [[likely]] {
        return _recipe.get();
      }
      return FindRecipe(order);
    }
    // The stamps as they hold now. They change only when the pass, the revision or the
    // context's scene does, or when seconds are kept under a stamp not drawn yet.
    Stamps CurrentStamps() const noexcept;
    // The order's seconds from `kept`, when they were found for its recipe and bench under a
    // stamp that holds. False: CraftingSeconds' full road, which also gives the failures.
    static bool Answered(const Stamps& stamps, const CraftingOrder& order,
                         const KeptBenchType& kept, double& seconds) noexcept;
    // Whether Answered answers, with kept.Seconds.
    static bool Holds(const Stamps& stamps, const CraftingOrder& order,
                      const KeptBenchType& kept) noexcept;
    bool Answered(const CraftingOrder& order, const KeptBenchType& kept,
                  double& seconds) const noexcept {
      return Answered(CurrentStamps(), order, kept, seconds);
    }

   private:
    friend class CraftingWrapperReadonly;
    friend class CraftingWrapper;
    // Recipe when the row found last is another recipe's.
    const ItemRecipe* FindRecipe(const CraftingOrder& order) const;
    // Keeps the seconds found for the order in `kept`, under the stamp that holds now (drawn
    // when none does); nothing outside a pass.
    void Keep(const CraftingOrder& order, bool usesScene, double seconds,
              KeptBenchType& kept) const noexcept;
    // The item row of the id in the context's data, kept for the next call with the same id;
    // null when the data has none (looked up again at every call while not found).
    const InventoryItemType* ItemRow(InventoryItemTypeId id) const;
    // The service the data was taken from, for the turnovers' item rows.
    std::shared_ptr<IStaticDataService> _service;
    std::shared_ptr<const StaticData> _data;
    SpScenesWrapper* _scenes = nullptr;
    mutable bool _sceneFound = false;
    mutable SpSceneWrapper* _benchScene = nullptr;
    // The scene found while the scenes held no wizard scene is the home sector whatever the map's
    // state: a step context keeps it for the pass's next steps while the scenes are these and
    // SceneObjectsRevision() is this (no fixed scene's wrapper made or dropped); 0: not kept.
    mutable uint64_t _sceneRevision = 0;
    mutable const SpScenesWrapper* _sceneOf = nullptr;
    mutable std::shared_ptr<const ItemRecipe> _recipe;
    mutable int32_t _recipeId = 0;
    mutable bool _benchTypeFound = false;
    mutable int32_t _benchTypeId = 0;
    mutable double _benchAcceleration = 0;
    // A stamp drawn last and what it was drawn for (the scene: the bench stamp's only).
    struct DrawnStamp {
      uint64_t stamp = 0;  // 0: none drawn yet
      uint64_t pass = 0;
      uint64_t revision = 0;
      const SpSceneWrapper* scene = nullptr;

      bool Holds(uint64_t inPass, uint64_t inRevision,
                 const SpSceneWrapper* forScene) const noexcept {
        return stamp != 0 && pass == inPass && revision == inRevision && scene == forScene;
      }
      // The stamp that holds for these, drawn anew when this one does not.
      uint64_t Draw(uint64_t inPass, uint64_t inRevision, const SpSceneWrapper* forScene) noexcept;
    };
    mutable DrawnStamp _commonStamp;
    mutable DrawnStamp _benchStamp;
    // CurrentStamps' answer, for the pass and revision it was worked out in (pass 0: none). A
    // stamp drawn and the scene found or dropped forget it.
    mutable Stamps _stamps;
    mutable uint64_t _stampsPass = 0;
    mutable uint64_t _stampsRevision = 0;
    mutable const SpInventoryWrapper* _container = nullptr;
    mutable int32_t _containerId = 0;
    mutable std::shared_ptr<const InventoryItemType> _itemRow;
    mutable InventoryItemTypeId _itemRowId{};
  };

  // The orders, recipes or blueprints changed. Handlers subscribe through the read-only face.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"CraftingWrapper.OnChanged"};

  // The three lists of the player's part; empty while the record has none.
  const std::vector<std::shared_ptr<CraftingOrder>>& Orders() const;
  const std::vector<int32_t>& Recipes() const;
  const std::vector<int32_t>& Blueprints() const;

  // The first order with the id, or null (also for no id).
  std::shared_ptr<CraftingOrder> Order(int32_t id) const;
  std::shared_ptr<CraftingOrder> Order(std::optional<int32_t> id) const;
  // The order the bench names; null without a bench part or an order id.
  std::shared_ptr<CraftingOrder> Order(const SceneObject& bench) const;

  // The bench has a selected recipe, no order, and PendingIterationsCount(bench) > 0.
  bool CanStart(const SceneObject& bench) const;
  // Seconds one iteration takes: the recipe's ConstructionSeconds, for a bench recipe on a bench
  // divided by (the bench type's CraftingTimeAcceleration + 1); the bench is found by id in the
  // wizard scene when it is current, else in the home sector. ArgumentException when the static
  // data lacks the order's recipe, LogicException (171) when the bench is missing,
  // InvalidOperationException "Invalid crafting time of recipe '{0}': {1} s." when the result is
  // not a finite number of at least 0.
  double CraftingSeconds(const CraftingOrder& order) const;
  double CraftingSeconds(const ItemRecipe& recipe, std::optional<int32_t> benchId) const;
  // The same, with what does not depend on the order looked up once for many orders.
  SecondsContext CraftingSecondsContext() const;
  // For a normalization step: the wrapper's own context, valid until the next call. Its static
  // data and the rows it found are kept for the current pass's steps (the static data does not
  // change within a pass), the container looked up afresh at every call, and the scene too unless
  // the one found before holds (see SecondsContext); outside a pass, a new context.
  const SecondsContext& StepSecondsContext() const;
  double CraftingSeconds(const CraftingOrder& order, const SecondsContext& context) const;
  double CraftingSeconds(const ItemRecipe& recipe, std::optional<int32_t> benchId,
                         const SecondsContext& context) const;
  // The same, the bench's type taken from `kept` when it holds it and kept there when found.
  double CraftingSeconds(const CraftingOrder& order, const SecondsContext& context,
                         KeptBenchType& kept) const {
    if (double seconds = 0; context.Answered(order, kept, seconds)) return seconds;
    return FindCraftingSeconds(order, context, kept);
  }
  // The iterations the bench's storage still holds ingredients and room for, beyond a running
  // one; 0 without a storage, a recipe or valid recipe counts.
  int32_t PendingIterationsCount(const SceneObject& bench) const;

  // Crystals: max(BoostCrystalsPerSecond × seconds, MinBoostCrystals) rounded up; LogicException
  // "Static data section 'cr' is not available." without the section.
  Resources BoostPrice(double seconds) const;
  Resources BoostPrice(base::TimeSpan span) const { return BoostPrice(span.TotalSeconds()); }
  // The rest of the order's running iteration plus `count` whole ones.
  Resources BoostPrice(const CraftingOrder& order, int32_t count) const;
  // The bench's order, with its pending iterations when `all`. LogicException "Bench crafting is
  // not in progress." without an order.
  Resources BoostPrice(const SceneObject& bench, bool all) const;

  // Throws unless the order is Waiting (103 "Invalid order state: must be 'Waiting'.") and its
  // items can be processed (TryProcessItems' failure).
  void EnsureCanStartIteration(const CraftingOrder& order) const;
  // Plans the iteration's item moves: the ingredients' withdrawals from the source storages, in
  // order, adding up over one simulation per storage; the product's reservation over the target
  // storages (a target that is also a source shares its simulation). On success the planned
  // simulations are appended to `simulations` when given and none is answered; else the reason:
  // 103 for invalid recipe counts, 104 "Cannot craft: not enough ingredients.", 109 "Cannot
  // craft: not enough space for product.". Nothing is changed.
  std::optional<core::LogicException> TryProcessItems(const CraftingOrder& order,
                                                      Simulations* simulations) const;
  // The same over the context's static data.
  std::optional<core::LogicException> TryProcessItems(const CraftingOrder& order,
                                                      Simulations* simulations,
                                                      const SecondsContext& context) const;
  // Every ingredient of the order's recipe can be withdrawn in full over the simulations.
  bool TryWithdraw(const CraftingOrder& order, Simulations& simulations) const;
  bool TryWithdraw(const IngredientTypeInfo& ingredient, Simulations& simulations) const;
  // The reservation of the order's product reserves the recipe's whole count.
  bool TryReserve(const CraftingOrder& order, Simulations& simulations) const;
  // For each storage, the simulation of `with` over the storage with the same id, else a new one.
  static Simulations Intersect(
      const std::vector<std::shared_ptr<InventoryStorageWrapper>>& storages,
      const Simulations& with);

  // The open rule: a required level is set and reached, and the recipe is the first of its
  // chain or opened by an upgrade. False for an unknown id.
  bool IsOpen(ItemRecipeId recipeId) const;
  bool IsOpen(const ItemRecipe& recipe) const;
  bool CanUpgrade(ItemRecipeId recipeId) const;
  bool CanUpgrade(const ItemRecipe& recipe) const { return !ValidateUpgrade(recipe); }
  // Why the recipe's next recipe cannot be opened (code 0), or none.
  std::optional<core::LogicException> ValidateUpgrade(const ItemRecipe& recipe) const;
  // The player has learnt the blueprint.
  bool IsLearnt(BlueprintId blueprint) const;
  bool IsLearnt(const Blueprint& blueprint) const;
  // How many of the recipe's upgrade blueprints are learnt; none without an upgrade part.
  std::optional<int32_t> LearntBlueprintsCount(const ItemRecipe& recipe) const;

 protected:
  CraftingWrapperReadonly(IGameplayModel& model, int64_t userId,
                          std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  const StaticCraftingData* StaticCrafting() const;
  // The bench's storage in the current scene's container, or null.
  std::shared_ptr<InventoryStorageWrapper> BenchStorage(const SceneObject& bench) const;
  std::shared_ptr<UserCraftingData> Part() const;
  // The seconds, the bench's type taken from and kept in `kept` when given.
  double CraftingSeconds(const ItemRecipe& recipe, std::optional<int32_t> benchId,
                         const SecondsContext& context, KeptBenchType* kept) const;
  // CraftingSeconds with `kept` when the context's rows could not answer it.
  double FindCraftingSeconds(const CraftingOrder& order, const SecondsContext& context,
                             KeptBenchType& kept) const;
  // The target container and storages a delivery found, for the start that follows it at once.
  // A container given before the delivery is the one of the order's target container id.
  //
  //
  // With `deferred` (a turnover into a sink that records nothing, of an order with one target
  // storage), the delivery leaves that storage's OnChanged to the start, as `unqueued`: the
  // model's queue delivers an event once, at its latest raising, and a one-storage start raises
  // its storage's event after crafting's. Wherever no such raising follows, the start queues it
  // and crafting's OnChanged again, so the events still come in the order of the delivery's.
  struct Delivered {
    const SpInventoryWrapper* container = nullptr;
    // The first target storages found, as their container wrapper keeps them (a start looks any
    // other up).
    std::array<InventoryStorageWrapper*, 4> storages;
    size_t storageCount = 0;
    bool deferred = false;
    InventoryStorageWrapper* unqueued = nullptr;
    // The turnover's context: its static data, service and kept item rows serve the start;
    // null: the service's current data.
    const SecondsContext* context = nullptr;
    // A reservation the delivery took off (into a sink that records nothing), for the start's.
    std::shared_ptr<OrderReservation> spare;
    // The index's listing of the last storage record the delivery walked through it, for the
    // start's plan on that record: a delivery changes counts and reservations, never the slots,
    // the item map or the items' types, and nothing in between does.
    const InventoryStorage* listed = nullptr;
    InventoryStorageIndex::Listing listing;

    // The kept target storage of the id, or null.
    InventoryStorageWrapper* Storage(int32_t id) const;
  };
  // TryProcessItems over the recipe found for the order (null: not found), its simulations made
  // in place: `planned` holds them on success, in the order TryProcessItems lists them, and is
  // left empty on failure. With `delivered`, an order whose source container is its target
  // container takes the container and those of its source storages from there: the caller holds
  // that nothing changed the container since.
  std::optional<core::LogicException> ProcessItemsWith(const CraftingOrder& order,
                                                       const ItemRecipe* recipe,
                                                       std::vector<MovementSimulation>& planned,
                                                       const Delivered* delivered = nullptr) const;
  // Moves the planned simulations into shared ones appended to `simulations`, when given.
  static void AppendShared(std::vector<MovementSimulation>& planned, Simulations* simulations);

 private:
  // StepSecondsContext's context, and the pass it was made in (0: outside one).
  mutable SecondsContext _stepContext;
  mutable uint64_t _stepContextPass = 0;
};

inline CraftingWrapperReadonly::SecondsContext::Stamps
CraftingWrapperReadonly::SecondsContext::CurrentStamps() const noexcept {
  const uint64_t pass = CurrentNormalizationPass();
  if (pass == 0) return Stamps{};
  const uint64_t revision = SceneObjectsRevision();
  if (_stampsPass != pass || _stampsRevision != revision) [[unlikely]] {
    Stamps stamps;
    if (_commonStamp.Holds(pass, revision, nullptr)) stamps.Common = _commonStamp.stamp;
    if (_sceneFound && _benchStamp.Holds(pass, revision, _benchScene)) {
      stamps.Bench = _benchStamp.stamp;
    }
    _stamps = stamps;
    _stampsPass = pass;
    _stampsRevision = revision;
  }
  return _stamps;
}

inline bool CraftingWrapperReadonly::SecondsContext::Holds(const Stamps& stamps,
                                                           const CraftingOrder& order,
                                                           const KeptBenchType& kept) noexcept {
  // Never kNoStamp nor 0, and drawn once as a common or a bench stamp: the kept stamp tells which.
  // Seconds found without a bench are the recipe's time whatever a present bench id is.
  if (kept.RecipeId != static_cast<int32_t>(order.RecipeId)) [[unlikely]] {
    return false;
  }
  if (kept.Stamp == stamps.Bench) [[likely]] {
    return order.BenchId.has_value() && *order.BenchId == *kept.ForBenchId;
  }
  return kept.Stamp == stamps.Common && order.BenchId.has_value() == kept.ForBenchId.has_value();
}

inline bool CraftingWrapperReadonly::SecondsContext::Answered(const Stamps& stamps,
                                                              const CraftingOrder& order,
                                                              const KeptBenchType& kept,
                                                              double& seconds) noexcept {
  if (!Holds(stamps, order, kept)) [[unlikely]] {
    return false;
  }
  seconds = kept.Seconds;
  return true;
}

class CraftingWrapper : public CraftingWrapperReadonly {
 public:
  using UndoPtr = UndoStatePtr<IGameplayModel>;

  CraftingWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : CraftingWrapperReadonly(model, userId, std::move(gameData)) {}

  // The order edits take an order of Orders(); their undo holds it, not a place in the list. The
  // forms that take an UndoSink put their states there instead of answering them; an empty sink
  // makes the same change recording nothing (the normalization's turnovers).
  //
  // Gives the order the next order id and appends it; OnChanged queued (and again when undone).
  [[nodiscard]] UndoPtr Add(const std::shared_ptr<CraftingOrder>& order);
  // Drops the order's reservations and removes it, when an order of its id is listed; no event.
  [[nodiscard]] UndoPtr Remove(const std::shared_ptr<CraftingOrder>& order);
  // Clears the bench's order id, then removes its order.
  [[nodiscard]] UndoPtr RemoveFrom(const std::shared_ptr<SceneObject>& bench);
  // Removes the orders the predicate holds for, asking it once per order in list order with the
  // order's place in the list (it may edit the order it is given); queues OnChanged when any was
  // removed. Each order is first offered to `usual`, which keeps it (true) or leaves it to the
  // predicate having changed nothing (false); while none was removed, the orders `usual` keeps
  // are run through in a loop of their own, which calls nothing out of line. Not undoable (the
  // time normalization uses it, asking for every order at every step: the functions are called
  // directly, not through a std::function).
  template <class Usual, class Predicate>
  void RemoveWhere(Usual&& usual, Predicate&& predicate) {
    // The part as the record holds it, without a share: only a full update replaces it, and none
    // runs inside a normalization step.
    const std::shared_ptr<UserGameData>& record = GameData();
    UserCraftingData* part = record ? record->CraftingData.get() : nullptr;
    if (!part) return;
    auto& orders = part->Orders;
    // std::remove_if's compaction. After a removal, the record of an order a few places on is
    // fetched while this one is asked: the records are apart on the heap, and each is read at
    // once. The loop of the usual road fetches nothing ahead: there it cost more than it saved.
    const size_t count = orders.size();
    size_t kept = 0;
    for (size_t i = 0; i < count;) {
      if (kept == i) {
        // Nothing moves while nothing was removed.
        const std::shared_ptr<CraftingOrder>* listed = orders.data() + i;
        for (; i < count; ++i, ++listed) {
          CraftingOrder* const order = listed->get();
          if (!order || !usual(*order, i)) break;
        }
        kept = i;
        if (i == count) break;
      } else {
        if (i + 3 < count) __builtin_prefetch(orders[i + 3].get());
        if (orders[i] && usual(*orders[i], i)) {
          orders[kept++] = std::move(orders[i++]);
          continue;
        }
      }
      // An order the usual road left.
      if (orders[i] && predicate(orders[i], i)) {
        ++i;
        continue;
      }
      if (kept != i) orders[kept] = std::move(orders[i]);
      ++kept;
      ++i;
    }
    if (kept == count) return;
    orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(kept), orders.end());
    OnChanged.Enqueue();
  }
  // Starts the next iteration of a Waiting order whose items can be processed: a present
  // PendingCount goes down by 1, the state becomes Active and the planned moves are applied (the
  // ingredients leave, the product is reserved). Empty undo, nothing changed, otherwise.
  [[nodiscard]] UndoPtr TryStartIteration(const std::shared_ptr<CraftingOrder>& order);
  void TryStartIteration(const std::shared_ptr<CraftingOrder>& order,
                         UndoSink<IGameplayModel>& undo);
  // The same over the context's static data, as over one normalization step's turnovers.
  void TryStartIteration(const std::shared_ptr<CraftingOrder>& order,
                         UndoSink<IGameplayModel>& undo, const SecondsContext& context);
  // Finishes the running iteration: ProcessedSeconds 0, CraftedCount + 1, Waiting, the reserved
  // product delivered; a hero recipe's product is tracked for the quests, challenges and
  // alliance missions. OnChanged queued (and again when undone).
  [[nodiscard]] UndoPtr FinishIteration(const std::shared_ptr<CraftingOrder>& order);
  void FinishIteration(const std::shared_ptr<CraftingOrder>& order, UndoSink<IGameplayModel>& undo);
  // The same over the context's static data.
  void FinishIteration(const std::shared_ptr<CraftingOrder>& order, UndoSink<IGameplayModel>& undo,
                       const SecondsContext& context);
  // FinishIteration, then TryStartIteration while the order has iterations left (no pending
  // count, or one above 0), over the context's static data. A bench recipe's start takes the
  // target container and storages the delivery found: nothing changes them in between.
  void Turnover(const std::shared_ptr<CraftingOrder>& order, UndoSink<IGameplayModel>& undo,
                const SecondsContext& context);
  // FinishIteration, then TryStartIteration.
  [[nodiscard]] UndoPtr Boost(const std::shared_ptr<CraftingOrder>& order);
  // Delivers the order's reservations on the items of its target storages' target slots.
  [[nodiscard]] UndoPtr ApplyReservations(const CraftingOrder& order);
  void ApplyReservations(const CraftingOrder& order, UndoSink<IGameplayModel>& undo);
  // Delivers the item's reservations of the order: each removed, the stack grown by its count,
  // the item marked freshly crafted.
  [[nodiscard]] UndoPtr ApplyReservation(const std::shared_ptr<InventoryItem>& item,
                                         const CraftingOrder& order);
  void ApplyReservation(const std::shared_ptr<InventoryItem>& item, const CraftingOrder& order,
                        UndoSink<IGameplayModel>& undo);
  // Drops the order's reservations from its target storages' items, then removes the items left
  // with count 0 and no reservation.
  [[nodiscard]] UndoPtr RemoveReservations(const CraftingOrder& order);
  // Appends the recipe id to the opened recipes; OnChanged queued (and again when undone).
  [[nodiscard]] UndoPtr Open(ItemRecipeId recipeId);
  [[nodiscard]] UndoPtr Open(const ItemRecipe& recipe);
  // Marks the blueprint learnt: its id joins the learnt list and OnChanged is queued; nothing,
  // with the empty undo, when it is learnt already. The undo takes the id out again and queues
  // OnChanged. InvalidOperationException without a crafting part.
  [[nodiscard]] UndoPtr Learn(BlueprintId blueprint);
  [[nodiscard]] UndoPtr Learn(const Blueprint& blueprint);

 private:
  // TryStartIteration and FinishIteration over the recipe found for the order (null: not found).
  // The start may take its container and storages from `delivered` (ProcessItemsWith); the
  // finish fills `delivered`, when given, with what its delivery found.
  void StartIterationWith(const std::shared_ptr<CraftingOrder>& order, const ItemRecipe* recipe,
                          UndoSink<IGameplayModel>& undo, Delivered* delivered = nullptr);
  void FinishIterationWith(const std::shared_ptr<CraftingOrder>& order, const ItemRecipe* recipe,
                           UndoSink<IGameplayModel>& undo, Delivered* delivered = nullptr);
  // A start into a sink that records nothing, of an order whose one storage is both its source
  // and its target, into other slots than the withdrawals': planned straight on the storage and
  // applied with the storage's subtractions and the reservation's action, every change, event
  // and refusal as the simulations give them. False, with nothing done, for any other order or
  // plan. The withdrawals that leave their stacks subtract in place, their events left to the
  // start's own at its end (or to the undone steps' when a later step fails).
  bool StartOnOneStorage(const std::shared_ptr<CraftingOrder>& order, const ItemRecipe* recipe,
                         Delivered* delivered);
  // Queues the event a deferred delivery left unqueued, then crafting's OnChanged.
  void QueueUnqueued(Delivered& delivered);
  void ApplyReservations(const CraftingOrder& order, UndoSink<IGameplayModel>& undo,
                         Delivered* delivered);
  // ApplyReservation on the item `holder` holds (needed by a recording sink only); into a sink
  // that records nothing, the first reservation taken off goes to `spare`, when given. Whether
  // the item was being crafted.
  bool DeliverReservations(InventoryItem& item, const std::shared_ptr<InventoryItem>* holder,
                           const CraftingOrder& order, UndoSink<IGameplayModel>& undo,
                           std::shared_ptr<OrderReservation>* spare);
  // The deliveries' steps (their rules beside their definitions, in
  // crafting_wrapper_usual_roads.cc): the stack's growth, and the roads into a sink that records
  // nothing (DeliverListed walks one target storage's index tables, and is false, with nothing
  // done, where an index is listed twice).
  static void GrowDelivered(InventoryItem& item, int64_t delivered);
  static void DeliverUnrecorded(InventoryItem& item,
                                std::vector<std::shared_ptr<OrderReservation>>& reservations,
                                int32_t orderId, std::shared_ptr<OrderReservation>* spare);
  static void DeliverUnrecordedUsually(InventoryItem& item,
                                       std::vector<std::shared_ptr<OrderReservation>>& reservations,
                                       int32_t orderId, std::shared_ptr<OrderReservation>* spare);
  static bool DeliverListed(const CraftingOrder& order, const InventoryStorageType& type,
                            const InventoryStorage& record, Delivered* delivered, bool& any);
  // A storage of the container by id, for the reservation walks; null when either is gone.
  std::shared_ptr<InventoryStorageWrapper> TargetStorage(const CraftingOrder& order,
                                                         int32_t storageId) const;
};

}  // namespace game
