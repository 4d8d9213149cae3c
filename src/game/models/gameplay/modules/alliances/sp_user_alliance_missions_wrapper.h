#pragma once

// The player's side of the alliance missions: the player's own progress in each mission, the
// rewards the player missed and the closing scenes seen; read through the player's data at every
// call, so it follows merges. Read under the model's read guard, changed under its edit guard.
// None of the operations queues OnChanged: the mission commands do.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

struct AllianceMissionType;
struct StaticAllianceMissionsData;
struct StaticData;

class ISpUserAllianceMissionsWrapperReadonly {
 public:
  virtual ~ISpUserAllianceMissionsWrapperReadonly() = default;

  // Subscribed through the read-only face: mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"UserAllianceMissionsWrapper.OnChanged"};

  // The player's missions in list order; none without the player's alliance record.
  virtual std::vector<std::shared_ptr<const UserAllianceMission>> All() const = 0;
  virtual bool HasMissedRewards() const = 0;
  virtual bool Has(int32_t id) const = 0;
  virtual std::shared_ptr<const UserAllianceMission> One(int32_t id) const = 0;
  // LogicException "Couldn't find alliance mission type with [ {0} ] id. There are only [ ... ]."
  // listing each mission as "TypeId: {0} | Id: {1}".
  virtual std::shared_ptr<const UserAllianceMission> Required(int32_t id) const = 0;
  // Required, then the claim rule's message as a LogicException.
  virtual void EnsureCanClaimReward(int32_t id) const = 0;
  // Required; "Couldn't watch outro of [ {0} ] mission: outro was already shown." or "...: it is
  // not finished yet.".
  virtual void EnsureCanWatchOutro(int32_t id) const = 0;
  // "Couldn't claim missed rewards: they're empty." without missed rewards.
  virtual void EnsureCanClaimMissedRewards() const = 0;
  // The one edit of the read view: OutroShown set; the undo clears it again.
  [[nodiscard]] virtual UndoStatePtr<IGameplayModel> WatchOutro(int32_t id) const = 0;
};

class SpUserAllianceMissionsWrapper final : public UserGameplayWrapper,
                                            public ISpUserAllianceMissionsWrapperReadonly {
 public:
  // Built for one tracking call: it adds the points of the game event to the player's running
  // missions of the matching kind and answers the undo, which selects the running missions again
  // (a mission finished meanwhile keeps its points). A mission whose static type or points row is
  // missing gains nothing (one warning per type or category and run).
  class PointsTrack {
   public:
    PointsTrack(SpUserAllianceMissionsWrapper& missions,
                std::shared_ptr<const StaticData> staticData);

    // Experience missions gain XpMultiplier × xp, truncated (a NaN or infinite product gives 0).
    [[nodiscard]] UndoStatePtr<IGameplayModel> Experience(int32_t xp);
    // Kill missions gain the PvE table's points of the killed object's type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Kill(SceneObjectTypeId typeId);
    // Mining missions gain the points of the mined-out or collected object's type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> MineOrCollect(SceneObjectTypeId typeId);
    // Crafting missions gain the points of the item type times the units made.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Craft(int32_t itemTypeId, int32_t count);

   private:
    using Select = std::function<bool(const AllianceMissionType&)>;
    using Amount = std::function<int64_t(const AllianceMissionType&)>;
    UndoStatePtr<IGameplayModel> Add(const Select& select, const Amount& amount);

    SpUserAllianceMissionsWrapper& _missions;
    std::shared_ptr<const StaticData> _static;
  };
  using TrackAction = std::function<UndoStatePtr<IGameplayModel>(PointsTrack&)>;

  SpUserAllianceMissionsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  // The player's missions part; none without the player's alliance record.
  UserAllianceMissionsData* Missions() const;

  std::vector<std::shared_ptr<const UserAllianceMission>> All() const override;
  bool HasMissedRewards() const override;
  bool Has(int32_t id) const override { return One(id) != nullptr; }
  std::shared_ptr<const UserAllianceMission> One(int32_t id) const override;
  std::shared_ptr<const UserAllianceMission> Required(int32_t id) const override;
  void EnsureCanClaimReward(int32_t id) const override;
  void EnsureCanWatchOutro(int32_t id) const override;
  void EnsureCanClaimMissedRewards() const override;
  [[nodiscard]] UndoStatePtr<IGameplayModel> WatchOutro(int32_t id) const override;

  // RewardClaimed set, from the server's reply: no undo.
  void ClaimReward(int32_t id);
  // Every missed prize into the bank with a claim report, in list order, then the list cleared.
  // The prizes are checked together first: a refused one gives none, keeps the list and asks for
  // the whole state.
  void ClaimMissedRewards();

  // Runs the action on a tracker over this wrapper and the current static data.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Track(const TrackAction& action);

 private:
  std::shared_ptr<UserAllianceMission> Find(int32_t id) const;
  std::shared_ptr<UserAllianceMission> FindRequired(int32_t id) const;
  const StaticAllianceMissionsData* StaticMissions(
      const std::shared_ptr<const StaticData>& data) const;
};

}  // namespace game
