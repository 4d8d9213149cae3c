#pragma once

// The loaded alliance's missions with each member's points: the Missions child of
// SpAllianceWrapper, over the same AllianceGameData. Read under the model's read guard; the
// alliance's merges change it. OnCreated plans the missions' pushes when the alliance is loaded.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"

namespace logging {
class ILog;
}  // namespace logging

namespace game {

struct AllianceGameData;

class ISpAllianceMissionsWrapperReadonly {
 public:
  virtual ~ISpAllianceMissionsWrapperReadonly() = default;

  // Named as the alliance's own event; nothing in the model queues it. Subscribed through the
  // read-only face: mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpAllianceWrapper.OnChanged"};

  // The alliance's missions, running and finished, in list order; none without the part.
  virtual std::vector<std::shared_ptr<const AllianceMission>> All() const = 0;
  // None without the missions part.
  virtual std::optional<base::DateTime> NextWillBeAvailableAt() const = 0;
  virtual std::shared_ptr<const AllianceMission> One(int32_t id) const = 0;
  // LogicException "Couldn't find alliance mission type with [ {0} ] id. There are only [ ... ]."
  // listing each mission as "TypeId: {0} | Id: {1}".
  virtual std::shared_ptr<const AllianceMission> Required(int32_t id) const = 0;
};

class SpAllianceMissionsWrapper final : public GameplayWrapper<IGameplayModel>,
                                        public ISpAllianceMissionsWrapperReadonly {
 public:
  SpAllianceMissionsWrapper(IGameplayModel& model, std::shared_ptr<AllianceGameData> data);

  // The alliance's missions part; none when the record has none.
  AllianceMissionsData* Missions() const;

  std::vector<std::shared_ptr<const AllianceMission>> All() const override;
  std::optional<base::DateTime> NextWillBeAvailableAt() const override;
  std::shared_ptr<const AllianceMission> One(int32_t id) const override;
  std::shared_ptr<const AllianceMission> Required(int32_t id) const override;

  // Once the alliance is the model's loaded one, at the player's normalization time: the expiry
  // push of the first running mission the player takes part in is planned while more than
  // TimeToScheduleLocal is left and the player or the alliance is short of a reward, else
  // cancelled; the new-mission push is planned with the delay to the schedule's nearest mission
  // while the player is in an alliance. A static gap (the mission's type, the schedule, a moment
  // before its start) cancels that push with one warning instead; nothing is planned without a
  // signed-in player. Never throws.
  void OnCreated();

 private:
  static logging::ILog& Log();
  void PlanExpiryPush(base::DateTime now);
  void PlanNewMissionPush(base::DateTime now);

  const std::shared_ptr<AllianceGameData> _data;
};

}  // namespace game
