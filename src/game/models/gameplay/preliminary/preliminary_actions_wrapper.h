#pragma once

// The player's queue of preliminary actions: validated and applied locally, sent with every user
// request until a reply confirms them, replayed on (or dropped with) a full update, and saved
// locally at a pause and at release. Every operation runs under the composite model's edit
// guard; the save itself runs on the main thread, where the local store may be touched.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace core {
class ClientSettingsService;
class IMainThreadEvents;
}  // namespace core

namespace game {

class IAutoRefresh;
class IDynamicLocalSettingsService;
class INormalizer;
class IPreliminaryAction;
class UserChanges;
struct PreliminaryActionDto;
struct PreliminaryActionsSettings;
struct UserChangesDto;
struct UserChangesResponseDto;
struct UserPreliminaryData;
enum class FullRefreshReason : int32_t;

class PreliminaryActionsWrapperReadonly : public UserGameplayWrapper {
 protected:
  PreliminaryActionsWrapperReadonly(IGameplayModel& model, int64_t userId,
                                    std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class PreliminaryActionsWrapper final : public PreliminaryActionsWrapperReadonly {
 public:
  PreliminaryActionsWrapper(IGameplayModel& model, int64_t userId,
                            std::shared_ptr<UserGameData> gameData);

  // The queued actions, oldest first.
  const std::vector<std::shared_ptr<IPreliminaryAction>>& Actions() const noexcept {
    return _actions;
  }

  // Queues a validated and applied action: InvalidOperationException when it lies before the
  // last queued action or before the normalization time (equal times are accepted); otherwise
  // the data's LastAppliedId is raised by one and becomes the action's id.
  void Put(std::shared_ptr<IPreliminaryAction> action);
  // Puts every queued action's record, oldest first, into the request's changes; nothing when
  // the queue is empty.
  void PutChanges(UserChanges& changes) const;
  // After a good reply to a request that carried `request`: removes the actions it carried and
  // hands each its answer from `response`, if any. A failing answer is logged as a warning with
  // the action's kind and id; the other answers still apply.
  void ChangesSent(const UserChangesDto& request,
                   const std::optional<UserChangesResponseDto>& response);
  // After a full update: drops the queue when the server found the actions invalid or when any is
  // obsolete for the new data; otherwise replays them on it, oldest first. A replay stopped by an
  // error empties the queue on a core::LogicException, forces a full refresh either way, and
  // rethrows any other error.
  void ApplyChanges(FullRefreshReason reason);
  // After a failed request: the actions stay queued for the next one.
  void UndoPurgeChanges(const std::optional<UserChangesDto>& changes, const std::exception_ptr& e);

  // The queue as the local store keeps it.
  PreliminaryActionsSettings ToSettings() const;

 protected:
  void OnPause() override;
  void ReleaseManaged() override;

 private:
  PreliminaryActionDto ToDto(const IPreliminaryAction& action) const;
  UserGameData& Data() const;
  UserPreliminaryData& PreliminaryData() const;
  // Builds the record now and saves it on the main thread.
  void Save();

  // Pulled by the constructor.
  core::Dep<INormalizer> _normalizer;
  core::Dep<IAutoRefresh> _autoRefresh;
  core::Dep<IDynamicLocalSettingsService> _localSettings;
  core::Dep<core::ClientSettingsService> _clientSettings;
  core::Dep<core::IMainThreadEvents> _mainThread;

  std::vector<std::shared_ptr<IPreliminaryAction>> _actions;  // oldest first
};

}  // namespace game
