/*
 * Keeps optimistic actions in a queue ordered by time and numbers them from the counter in the
 * player's data. Put appends, PutChanges copies the queue into a request without removing
 * anything, and ChangesSent removes what that request carried once a reply has come. After a full
 * update, ApplyChanges either drops the queue or replays it on the new data, raising the same
 * counter again. A pause or a release turns the queue into a settings record and passes it to the
 * main thread for saving.
 */
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/client_settings_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/models/gameplay/preliminary/preliminary_actions_settings.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/protocol/user_envelope.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// The logger is looked up on the first call and the reference is kept for later ones.
logging::ILog& PreliminaryActionsWrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PreliminaryActionsWrapper");
  return log;
}

// typeid on a reference to a polymorphic type yields the dynamic type, so the log names the
// concrete action class and not the interface.
std::string KindName(const IPreliminaryAction& action) {
  return base::TypeName(typeid(action), false);
}

}  // namespace

PreliminaryActionsWrapper::PreliminaryActionsWrapper(IGameplayModel& model, int64_t userId,
                                                     std::shared_ptr<UserGameData> gameData)
    : PreliminaryActionsWrapperReadonly(model, userId, std::move(gameData)),
      _normalizer(ServiceHandle(), /*required=*/true),
      _autoRefresh(ServiceHandle(), /*required=*/true),
      _localSettings(ServiceHandle(), /*required=*/true),
      _clientSettings(ServiceHandle(), /*required=*/true),
      _mainThread(ServiceHandle(), /*required=*/true) {}

// Both time checks come before any change, so a rejected action leaves the counter and the queue
// as they were. With LastAppliedId at 7, an accepted action gets id 8 and the counter stays at 8.
void PreliminaryActionsWrapper::Put(std::shared_ptr<IPreliminaryAction> action) {
  if (!action) throw base::ArgumentNullException("action");
  const base::DateTime time = action->Time();
  // Comparing with the last action alone is enough, because this same check has kept the queue in
  // time order.
  if (!_actions.empty() && _actions.back()->Time() > time) {
    throw base::InvalidOperationException(base::Format(
        "Trying to put action in the past! Last action time: {0:HH:mm:ss fff}, action time: "
        "{1:HH:mm:ss fff}",
        _actions.back()->Time(), time));
  }
  const base::DateTime normalizationTime = Data().NormalizationTime;
  if (normalizationTime > time) {
    throw base::InvalidOperationException(base::Format(
        "Trying to put action in the past! Normalization time: {0:HH:mm:ss fff}, action time: "
        "{1:HH:mm:ss fff}",
        normalizationTime, time));
  }
  UserPreliminaryData& data = PreliminaryData();
  _actions.reserve(_actions.size() + 1);  // nothing below fails once the id is raised
  action->SetId(++data.LastAppliedId);
  _actions.push_back(std::move(action));
}

void PreliminaryActionsWrapper::PutChanges(UserChanges& changes) const {
  if (_actions.empty()) return;
  std::vector<PreliminaryActionDto> dtos;
  dtos.reserve(_actions.size());
  // The records are copies and the queue stays whole, so a failed request can be repeated with the
  // same actions.
  for (const auto& action : _actions) dtos.push_back(ToDto(*action));
  changes.Put(dtos);
}

void PreliminaryActionsWrapper::ChangesSent(const UserChangesDto& request,
                                            const std::optional<UserChangesResponseDto>& response) {
  if (!request.PreliminaryActions) return;
  const auto& sent = *request.PreliminaryActions;
  // Matches by id and not by position, because actions may be queued while the request is on its
  // way. If the queue holds 5, 6 and 7 and the request carried 5 and 6, then 7 stays for the next
  // request.
  const auto wasSent = [&sent](const std::shared_ptr<IPreliminaryAction>& action) {
    return std::any_of(
        sent.begin(), sent.end(),
        [id = action->Id()](const PreliminaryActionDto& dto) { return dto.Id == id; });
  };
  std::vector<std::shared_ptr<IPreliminaryAction>> removed;
  std::vector<std::shared_ptr<IPreliminaryAction>> kept;
  // Both lists keep the queue's order. The loop leaves null pointers in _actions, so the queue
  // must be replaced before an action's code can run below.
  for (auto& action : _actions) (wasSent(action) ? removed : kept).push_back(std::move(action));
  _actions = std::move(kept);

  // The sent actions are already out of the queue here, so a reply without answers still confirms
  // them.
  if (!response || !response->PreliminaryActionResponses) return;
  const auto& answers = *response->PreliminaryActionResponses;
  for (const auto& action : removed) {
    const auto answer = std::find_if(
        answers.begin(), answers.end(),
        [id = action->Id()](const PreliminaryActionResponseDto& dto) { return dto.Id == id; });
    // An action without an answer of its own is simply removed.
    if (answer == answers.end()) continue;
    // One answer that cannot be applied must not fail the handling of the whole reply.
    try {
      action->ApplyResponse(Model(), *answer);
    } catch (...) {
      PreliminaryActionsWrapperLog().WarnFormat(
          std::current_exception(),
          "Error on applying the response of preliminary action {0} (id {1})", KindName(*action),
          action->Id());
    }
  }
}

void PreliminaryActionsWrapper::ApplyChanges(FullRefreshReason reason) {
  if (reason == FullRefreshReason::InvalidPreliminaryActions) {
    PreliminaryActionsWrapperLog().Warn("Invalid preliminary actions, rolling back all changes.");
    _actions.clear();
    return;
  }
  // Must come before Data(), which throws when the player's data is absent; an empty queue needs
  // no data.
  if (_actions.empty()) return;
  UserGameData& data = Data();
  UserPreliminaryData& preliminary = PreliminaryData();
  // One obsolete action condemns the whole queue. If the new data has LastAppliedId 10 and the
  // queue holds 10 and 11, then 10 <= 10 is a hit and 11 goes too. A time equal to
  // NormalizationTime is not obsolete.
  const bool obsolete = std::any_of(_actions.begin(), _actions.end(), [&](const auto& action) {
    return action->Time() < data.NormalizationTime || action->Id() <= preliminary.LastAppliedId;
  });
  if (obsolete) {
    PreliminaryActionsWrapperLog().Warn("Obsolete actions found, rolling back all changes.");
    _actions.clear();
    return;
  }
  IGameplayModel& model = Model();
  try {
    for (const auto& action : _actions) {
      // Brings the model up to the action's own time first, so that Validate and Apply see the
      // state of that moment. The counter is raised between them: an action that fails validation
      // is not counted, one that fails in Apply is.
      _normalizer->Normalize(model, action->Time(), /*lite=*/false);
      action->Validate(model);
      ++preliminary.LastAppliedId;
      action->Apply(model);
    }
  } catch (const core::LogicException&) {
    // The actions replayed before the failure stay applied and are never sent: only the
    // server's whole state brings the two sides together again.
    _actions.clear();
    _autoRefresh->SetForceRefreshRequired(true);
    PreliminaryActionsWrapperLog().Warn(
        "Logic error on apply preliminary action after full refresh, all not applied actions was "
        "removed.",
        std::current_exception());
  } catch (...) {
    // Unlike the branch above, the queue is kept here. The flag has to be set before the rethrow,
    // which leaves the method.
    _autoRefresh->SetForceRefreshRequired(true);
    throw;
  }
}

// Nothing to restore: PutChanges only copied the records, so the queue never lost the actions of
// the failed request.
void PreliminaryActionsWrapper::UndoPurgeChanges(const std::optional<UserChangesDto>& /*changes*/,
                                                 const std::exception_ptr& /*e*/) {}

PreliminaryActionsSettings PreliminaryActionsWrapper::ToSettings() const {
  PreliminaryActionsSettings settings;
  const auto build = _clientSettings->Get<core::BuildSettings>();
  // Without build settings the record carries version 0.
  settings.ClientVersion = build ? build->ClientVersion : 0;
  settings.NotSentActions.reserve(_actions.size());
  for (const auto& action : _actions) settings.NotSentActions.push_back(ToDto(*action));
  return settings;
}

void PreliminaryActionsWrapper::OnPause() {
  PreliminaryActionsWrapperReadonly::OnPause();
  Save();
}

// Saves before the base class releases, since Save still reads the queue and uses the injected
// services.
void PreliminaryActionsWrapper::ReleaseManaged() {
  Save();
  PreliminaryActionsWrapperReadonly::ReleaseManaged();
}

// Requests and the local save both build their records here, so both carry the state check that
// the action's own ToDto leaves out.
PreliminaryActionDto PreliminaryActionsWrapper::ToDto(const IPreliminaryAction& action) const {
  PreliminaryActionDto dto = action.ToDto();
  dto.DebugDto = action.DebugInfo();
  return dto;
}

UserGameData& PreliminaryActionsWrapper::Data() const {
  if (!GameData()) throw base::InvalidOperationException("The player's data is absent");
  return *GameData();
}

// The reference to the part matters: a part created here is stored in the player's data and not in
// a local copy. The first Put after that gives id 1.
UserPreliminaryData& PreliminaryActionsWrapper::PreliminaryData() const {
  // A record without the part has applied no action yet.
  auto& part = Data().PreliminaryData;
  if (!part) part = std::make_shared<UserPreliminaryData>();
  return *part;
}

void PreliminaryActionsWrapper::Save() {
  // The record is the queue of this moment, built under the guard; the local store is touched
  // only on the main thread.
  auto settings = std::make_shared<const PreliminaryActionsSettings>(ToSettings());
  // The task captures the store and the finished record by value and does not touch this wrapper,
  // which may be gone when the task runs.
  std::shared_ptr<IDynamicLocalSettingsService> store = _localSettings.Get();
  _mainThread->DispatchOrEnqueue(
      "PreliminaryActionsWrapper.Save",
      [store = std::move(store), settings = std::move(settings)] { store->Save(settings); });
}

}  // namespace game
