#pragma once

// One faction's achievements: the points tracker that game events raise their counters and
// levels through, and the claim of the levels reached.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

struct StaticData;

class ISpFactionAchievementsWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpFactionAchievementsWrapper.OnChanged"};

  // The faction's achievements in list order; empty without a list.
  std::vector<std::shared_ptr<FactionAchievement>> All() const;
  // The first with the type id, or null.
  std::shared_ptr<FactionAchievement> One(FactionAchievementTypeId typeId) const;
  // As One; LogicException 0 "Couldn't find [ {0} ] faction achievement. There are only [ ids ]."
  std::shared_ptr<FactionAchievement> Required(FactionAchievementTypeId typeId) const;
  // Required, then the achievement's claim rule; LogicException 0 with its message.
  void EnsureCanClaimReward(FactionAchievementTypeId typeId) const;

 protected:
  ISpFactionAchievementsWrapperReadonly(IGameplayModel& model, std::shared_ptr<UserFaction> faction)
      : GameplayWrapper(model), _faction(std::move(faction)) {}

  // The static data; InvalidOperationException without one.
  std::shared_ptr<const StaticData> RequiredStatic() const;

  std::shared_ptr<UserFaction> _faction;
};

// What the raises of one tracking call change, over every faction it reaches, recorded for one
// undo state: each raise's counter and level with their old values and the OnChanged raisings to
// queue again, and the other states the call saved among them. Same threads as the edits.
class FactionRaiseSteps final {
 public:
  using ChangedCore = core::IEventNoExcept<core::GuardRef<IGameplayModelReadonly>>;

  struct Raise {
    std::shared_ptr<int32_t> counter;
    std::shared_ptr<int32_t> level;  // null when no level was passed
    std::shared_ptr<const ChangedCore> changed;
    int32_t oldCount = 0;
    int32_t oldLevel = 0;
    int32_t passed = 0;
  };

  FactionRaiseSteps() = default;
  FactionRaiseSteps(const FactionRaiseSteps&) = delete;
  FactionRaiseSteps& operator=(const FactionRaiseSteps&) = delete;

  void Add(Raise raise);
  // A state to undo after the raises recorded so far (an empty one is not kept).
  void Save(UndoStatePtr<IGameplayModel> state);
  // The undo of everything recorded, the latest first; the empty state when nothing was.
  UndoStatePtr<IGameplayModel> Take();
  // The static data of `service`, read once for every raise of the call.
  const StaticData* Static(const IStaticDataService* service);

 private:
  // The first raises in place: a call reaches a few achievements.
  static constexpr std::size_t kInPlace = 4;
  std::array<Raise, kInPlace> _first;
  std::size_t _count = 0;
  std::vector<Raise> _rest;
  std::vector<std::pair<std::size_t, UndoStatePtr<IGameplayModel>>> _others;
  const IStaticDataService* _staticOf = nullptr;  // the service _static was read from
  std::shared_ptr<const StaticData> _static;
};

class SpFactionAchievementsWrapper final : public ISpFactionAchievementsWrapperReadonly {
 public:
  SpFactionAchievementsWrapper(IGameplayModel& model, std::shared_ptr<UserFaction> faction)
      : ISpFactionAchievementsWrapperReadonly(model, std::move(faction)) {}

  // Raises the counters of the achievements not at their max level whose type has the call's
  // kind and whose current level names the object or item; a counter that reaches its level's
  // count moves the level on (OnChanged queued per level passed), and the last level's count caps
  // the counter. An achievement without a static row or without the counter of its kind is
  // skipped with a warning. Answers the undo state of the changes.
  class PointsTrack {
   public:
    // `steps`: where the raises are recorded (their undo then in its state, the answers empty);
    // null to answer each call's own state.
    explicit PointsTrack(SpFactionAchievementsWrapper& wrapper, FactionRaiseSteps* steps = nullptr)
        : _wrapper(wrapper), _steps(steps) {}

    // Kills of a mob of the scene object type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Kill(SceneObjectTypeId typeId, int32_t count);
    // Uses of reputation medals of the item type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> MedalUse(InventoryItemTypeId typeId, int32_t count);
    // Reads of faction notes of the item type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> NoteRead(InventoryItemTypeId typeId, int32_t count);

   private:
    SpFactionAchievementsWrapper& _wrapper;
    FactionRaiseSteps* _steps;
  };
  using TrackAction = std::function<UndoStatePtr<IGameplayModel>(PointsTrack&)>;

  // Runs the action on a tracker over this faction's achievements.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Track(const TrackAction& action);
  // The same, the raises recorded into `steps`; answers what the action answers.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Track(const TrackAction& action,
                                                   FactionRaiseSteps& steps);
  // Required, then every reached level claimed (ClaimedLevel = Level). Not undoable.
  void ClaimReward(FactionAchievementTypeId typeId);

 private:
  friend class PointsTrack;
  enum class Kind { CollectNotes, UseMedals, KillEnemies };
  // The tracking walk of one kind for an object or item type id.
  UndoStatePtr<IGameplayModel> Raise(Kind kind, int32_t typeId, int32_t count,
                                     FactionRaiseSteps* steps);
};

}  // namespace game
