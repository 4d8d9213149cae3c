#pragma once

// The signed-in player's model: it owns the player's data record, fills the user envelope of a
// request and merges the reply. Called under the gameplay model's edit guard.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

class DailyQuestsWrapper;
class IGameplayModel;
class ReportsWrapper;
class SpTransactionsWrapper;

class ISpUserWrapperReadonly : public virtual IUserWrapperReadonly {
 public:
  // The revision of the player's data.
  virtual int64_t Revision() const = 0;
  // The corrected time at construction.
  virtual base::DateTime SessionStartTime() const = 0;
};

class SpUserWrapper : public UserWrapper, public virtual ISpUserWrapperReadonly {
 public:
  int64_t Revision() const override;
  base::DateTime SessionStartTime() const override { return _sessionStartTime; }
  // The player's data record; absent for a stand-in built without one.
  const std::shared_ptr<UserGameData>& Data() const noexcept { return _data; }
  // The record's hash; 0 without a record.
  int32_t CalcHash() const;

  // Fills the envelope: the revision held, the normalization time as KnownServerTime, the play
  // session's start and in-game milliseconds, and UserChanges = UserChangesDto::Merge of the
  // model's pending changes and commandChanges.Get() (none when both are none).
  // FullRefreshRequired is left as it is.
  virtual void SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges) = 0;
  // Hands the sent changes and the server's answers to the parts that drop what the server took.
  virtual void ChangesSent(const UserChangesDto& request,
                           const std::optional<UserChangesResponseDto>& response) = 0;
  // Sets the corrected clock to the reply's ServerTime, then applies a full update (the reply's
  // UserGameData replaces the data: Full), a partial one, or nothing (both Partial).
  virtual ResponseKind ProcessResponse(UserResponseDto<>& dto) = 0;
  // Puts the adviser counts and read news ids of the failed request's UserChanges back among the
  // unsent ones; nothing when it carried none.
  virtual void ProcessError(const UserRequestDto<>& dto, const std::exception_ptr& e) = 0;
  // The player's last activity time becomes the data's normalization time (nothing without a
  // record or its common part).
  virtual void UpdateLastActivityTime();

  // Called by the composite model right after it stores this wrapper as its User; module work
  // that needs the model's User runs here, not in the module constructors.
  virtual void OnCreated() {}

  // The module wrappers, children of this one; nullptr in a stand-in built without modules.
  SpTransactionsWrapper* Transactions() const noexcept { return _transactions.get(); }
  DailyQuestsWrapper* DailyQuests() const noexcept { return _dailyQuests.get(); }
  ReportsWrapper* Reports() const noexcept { return _reports.get(); }

 protected:
  // A player's model over `data` (may be absent) without the services of the signed-in player.
  // Without `buildModules` it has no module wrappers either: the stand-in form that tests of the
  // commands derive from.
  SpUserWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                bool buildModules = false, base::DateTime sessionStartTime = base::DateTime());

 private:
  const std::shared_ptr<UserGameData> _data;
  const base::DateTime _sessionStartTime;
  std::shared_ptr<SpTransactionsWrapper> _transactions;
  std::shared_ptr<DailyQuestsWrapper> _dailyQuests;
  std::shared_ptr<ReportsWrapper> _reports;
};

}  // namespace game
