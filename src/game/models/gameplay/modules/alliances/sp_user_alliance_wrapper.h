#pragma once

// The player's membership of an alliance, as the player's own record holds it. Read under the
// model's read guard, changed under its edit guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

// The player's membership as the screens read it, under the model's read guard. Without the
// player's alliance record the values are absent and the lists empty.
class ISpUserAllianceWrapperReadonly {
 public:
  virtual ~ISpUserAllianceWrapperReadonly() = default;

  // Queued on every change of the record. Subscribed through the read-only face: mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpUserAllianceWrapper.OnChanged"};

  virtual std::optional<int64_t> Id() const = 0;
  // The player's rank in the alliance; none outside an alliance.
  virtual std::optional<AllianceMemberRankId> RankId() const = 0;
  virtual std::optional<base::DateTime> JoinDate() const = 0;
  // The player belongs to an alliance: Id has a value.
  virtual bool InAlliance() const = 0;
  // The pending join requests and the invitations held, in list order.
  virtual const std::vector<std::shared_ptr<UserAllianceRequest>>& Requests() const = 0;
  virtual const std::vector<std::shared_ptr<UserAllianceInvitation>>& Invitations() const = 0;
  virtual const ISpUserAllianceMissionsWrapperReadonly& Missions() const = 0;
};

class SpUserAllianceWrapper : public UserGameplayWrapper, public ISpUserAllianceWrapperReadonly {
 public:
  SpUserAllianceWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  std::optional<int64_t> Id() const override;
  std::optional<AllianceMemberRankId> RankId() const override;
  std::optional<base::DateTime> JoinDate() const override;
  bool InAlliance() const override { return Id().has_value(); }
  const std::vector<std::shared_ptr<UserAllianceRequest>>& Requests() const override;
  const std::vector<std::shared_ptr<UserAllianceInvitation>>& Invitations() const override;
  const ISpUserAllianceMissionsWrapperReadonly& Missions() const override { return *_missions; }
  SpUserAllianceMissionsWrapper& Missions() noexcept { return *_missions; }

  // The player's record; none before the server sent one or a change made one.
  const std::shared_ptr<UserAllianceData>& Data() const;
  void SetData(std::shared_ptr<UserAllianceData> data);

  // Each change below first makes the record when there is none (empty lists, a new missions
  // part) and queues OnChanged when it changes anything. The time is the time service's UTC now
  // (InvalidOperationException without the service).

  // The leader of `allianceId` from now on; applied from a server reply, never undone.
  void SetAsLeader(int64_t allianceId);
  // The alliance id and join date set; the rank set when there is none and otherwise replaced
  // only by a higher one (a smaller number). The undo restores the three values as they were,
  // absent ones included, and queues OnChanged.
  [[nodiscard]] UndoStatePtr<IGameplayModel> SetAsMember(int64_t allianceId,
                                                         AllianceMemberRankId rankId);
  void AddRequest(std::shared_ptr<UserAllianceRequest> request);
  // The first request for the alliance removed; the undo appends the same object again. Nothing
  // held: the empty state and no event.
  [[nodiscard]] UndoStatePtr<IGameplayModel> RemoveRequest(int64_t allianceId);
  void AddInvitation(std::shared_ptr<UserAllianceInvitation> invitation);
  [[nodiscard]] UndoStatePtr<IGameplayModel> RemoveInvitation(int64_t allianceId);

 private:
  UserAllianceData& TryInitialize();
  base::DateTime UtcNow() const;

  std::shared_ptr<SpUserAllianceMissionsWrapper> _missions;
};

}  // namespace game
