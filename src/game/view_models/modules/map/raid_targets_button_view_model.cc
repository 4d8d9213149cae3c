/*
 * Turns the raids setting into the button's Active flag, toggles the Targets panel and fills gaps
 * in the model's notes. OnReady starts a chain of two requests: GetNotesCmd for unknown users and,
 * once it succeeds, RefreshAlliances with the same ids. Both steps collect ids inside a short
 * guard scope and execute their command after it ends.
 */
#include "game/view_models/modules/map/raid_targets_button_view_model.h"

#include <algorithm>
#include <optional>

#include "core/models/commands/error_handle_policy.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

bool RaidTargetsButtonViewModel::RaidsEnabled() const {
  const auto raids = _serverSettings->Get<RaidsSettings>();
  // Settings that are absent count as raids switched off.
  return raids && raids->Enabled;
}

void RaidTargetsButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids()) {
    subscriber.Enable(raids->OnChanged);
  }
}

void RaidTargetsButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!RaidsEnabled()) {
    Active.Set(false);
    return;
  }
  Active.Set(true);
  const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
  // Raid changes lead here through the subscription above, so a panel left open is closed once
  // IsRaiding turns true.
  if (Targets->Enabled() && raids && raids->IsRaiding()) Targets->Disable();
}

void RaidTargetsButtonViewModel::OnReady() {
  GameplayRefreshableViewModel::OnReady();
  // Comes before the raids check, so the panel is hidden even when the method returns early.
  Targets->Disable();
  if (!RaidsEnabled()) return;
  std::vector<int64_t> unknownUserIds;
  {
    // The guard lives only for this block. The ids are copied out, so the command below is built
    // and run without holding it.
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    std::vector<int64_t> ids;
    if (const SpRaidsWrapperReadonly* raids = model.User().Raids()) {
      ids = raids->Targets();
      // An attacker who is also a target is listed twice: targets 5 and 7 with attacker 7 give 5,
      // 7, 7. RefreshAlliances still collects their alliance once.
      if (const auto attacker = raids->LastAttackerId()) ids.push_back(*attacker);
    }
    for (const int64_t id : ids) {
      if (!model.UserNotes().Contains(id)) unknownUserIds.push_back(id);
    }
  }
  if (unknownUserIds.empty()) return;
  auto cmd = std::make_shared<GetNotesCmd>();
  cmd->AddUserIds(unknownUserIds);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  // The weak pointer keeps a pending request from prolonging this object's life, and a late answer
  // is then ignored. The ids are captured by value because the local vector is gone once OnReady
  // returns.
  cmd->IfOk([weak = WeakFrom(this), unknownUserIds](auto&) {
    if (auto self = weak.lock()) self->RefreshAlliances(unknownUserIds);
  });
  cmd->Execute();
}

void RaidTargetsButtonViewModel::RefreshAlliances(const std::vector<int64_t>& userIds) {
  std::vector<int64_t> allianceIds;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    for (const int64_t id : userIds) {
      const std::shared_ptr<const UserNote> note = model.UserNotes().Get(id);
      // A successful request does not guarantee a note for each id, and a player may have no
      // alliance; both are skipped.
      if (!note || !note->AllianceId) continue;
      const int64_t alliance = *note->AllianceId;
      if (model.AllianceNotes().Contains(alliance)) continue;
      // Keeps each alliance once, in order of first appearance: players in alliances 3, 3 and 8
      // give 3, 8.
      if (std::find(allianceIds.begin(), allianceIds.end(), alliance) == allianceIds.end()) {
        allianceIds.push_back(alliance);
      }
    }
  }
  if (allianceIds.empty()) return;
  auto cmd = std::make_shared<GetAllianceNotesCmd>();
  cmd->AddAllianceIds(allianceIds);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->Execute();
}

void RaidTargetsButtonViewModel::OnClick() {
  if (Targets->Enabled()) {
    Targets->Disable();
  } else {
    Targets->Enable();
  }
}

}  // namespace game
