/*
 * Shows an alliance's information in two modes, chosen by IsVisit(): a visited alliance is drawn
 * from the data given to Set, the player's own from the model. Subscribe and Refresh both branch
 * on that mode, so a change of data must redo both. For the own alliance Refresh also sets the
 * rights to edit and leave and starts the deletion countdown, which RefreshOnNormalized keeps
 * current. The On... methods open popups or send commands; their callbacks hold weak pointers, and
 * flags keep cancelling and leaving from running twice.
 */
#include "game/view_models/modules/alliances/alliance_info_view_model.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/language.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_deletion_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/alliances/block_ui_while_running.h"
#include "game/view_models/modules/popups/navigation/alliance_info_edit_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AllianceInfoLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceInfoViewModel");
  return log;
}

}  // namespace

void AllianceInfoViewModel::OnEnabled() {
  ++_enabling;
  auto weak = WeakFrom(this);
  // Subscribe can attach to the alliance's own events only once it is loaded, so its arrival calls
  // for new subscriptions as well as a refresh.
  WaitForLoadedAlliance(*Initialization, [weak] {
    if (auto self = weak.lock()) self->MarkAsDirtyAndResubscribe();
  });
}

void AllianceInfoViewModel::Set(const SettableData& data) {
  _data = data;
  // Marking dirty alone would not do: new data can switch between visit and own alliance, which
  // need different subscriptions.
  MarkAsDirtyAndResubscribe();
}

void AllianceInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  // A visited alliance is drawn from fixed data, so changes in the model do not concern it.
  if (IsVisit()) return;
  const IGameplayModelReadonly& model = *guard.Model();
  subscriber.Enable(model.AllianceWrapperChanged);
  if (const ISpAllianceWrapperReadonly* alliance = model.Alliance()) {
    subscriber.Enable(alliance->OnChanged);
    subscriber.Enable(alliance->Membership().OnChanged);
  }
}

void AllianceInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (_data) IsShowMembersButton.Set(_data->NeedShowMemberButton);
  // This branch dereferences _data, so IsVisit() may be true only while _data is set.
  if (IsVisit()) {
    CommonInfo->Set(*_data);
    CanEdit.Set(false);
    CanLeave.Set(false);
    // Clears what the own alliance may have left behind, the countdown and its updates included,
    // as the same view model serves both modes.
    DeletionTime.Set(std::string());
    Subscriber.DisableOnNormalized();
    return;
  }
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  // Until the alliance is loaded the properties stay as they were; the callback from OnEnabled
  // brings the next refresh.
  if (!alliance) return;
  CommonInfo->Set(model, alliance->Id());
  const ISpUserAllianceWrapperReadonly* own = model.User().Alliance();
  const bool leads = own && own->RankId() == AllianceMemberRankId::Leader;
  // Exactly one of the two is true: the leader may edit but not leave, and any other rank the
  // reverse.
  CanEdit.Set(leads);
  CanLeave.Set(!leads);
  if (alliance->DeletionInProgress() && alliance->DeletionTime()) {
    // Must come before UpdateCountdown, which switches these updates off again when the time is
    // already past. The reverse order would switch them back on for an expired deletion.
    Subscriber.EnableOnNormalized(guard);
  }
  UpdateCountdown(guard);
}

void AllianceInfoViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  // The countdown reads the model's alliance, which is not the one shown during a visit.
  if (IsVisit()) return;
  UpdateCountdown(guard);
}

void AllianceInfoViewModel::UpdateCountdown(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpAllianceWrapperReadonly* alliance = guard.Model()->Alliance();
  const auto deletion =
      alliance && alliance->DeletionInProgress() ? alliance->DeletionTime() : std::nullopt;
  // No pending deletion counts as 0 seconds left, so it takes the same path as an expired one. A
  // deletion 90 seconds ahead gives 90 and is shown; at 0 or below the text is emptied and the
  // updates stop.
  const double left = deletion ? (*deletion - _time->UtcNow()).TotalSeconds() : 0;
  if (left > 0) {
    DeletionTime.Set(_localization->LocalizeTime(left, core::DateFormatSize::Two, true));
    return;
  }
  DeletionTime.Set(std::string());
  Subscriber.DisableOnNormalized();
}

void AllianceInfoViewModel::OnEdit() {
  // The popup starts from the values now on screen, not from a fresh read of the model.
  auto navigation = std::make_shared<AllianceInfoEditPopupNavigation>(
      CommonInfo->Description.Value().value_or(std::string()), CommonInfo->Status.Value(),
      CommonInfo->MinLevel.Value());
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  navigation->IfApply([weak, enabling] {
    auto self = weak.lock();
    // Applying only marks this view dirty; the new values come from the model at the next Refresh.
    if (self && self->StillShown(enabling)) self->MarkAsDirty();
  });
  navigation->Open();
}

void AllianceInfoViewModel::OnShowMembers() {
  // Both the data and its handler may be missing, and then the press does nothing.
  if (!_data || !_data->AllianceMembersInfoHandler) return;
  if (IsVisit()) {
    _data->AllianceMembersInfoHandler->ShowAllianceMembers();
  } else {
    _data->AllianceMembersInfoHandler->ShowUserAllianceMembers();
  }
}

void AllianceInfoViewModel::OnRemoveCancel() {
  if (_cancelling) return;
  auto cmd = std::make_shared<CancelAllianceDeletionCmd>();
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  cmd->IfOk([weak, enabling] {
       auto self = weak.lock();
       if (self && self->StillShown(enabling)) self->MarkAsDirty();
     })
      .IfFinished([weak] {
        // Clears the flag on success and failure alike, whether or not the view is still shown, so
        // that cancelling can be tried again.
        if (auto self = weak.lock()) self->_cancelling = false;
      });
  _cancelling = true;
  cmd->Execute();
}

// Only asks the question; the command is built in Leave after a Yes, so it reflects the state at
// that moment.
void AllianceInfoViewModel::OnLeave() {
  auto navigation = std::make_shared<AlertPopupNavigation>();
  navigation->Buttons = DialogButton::Yes | DialogButton::Cancel;
  navigation->Title = _localization->Localize(AllianceLeavePopupHeaderKey);
  navigation->Description = _localization->Localize(AllianceLeavePopupDescriptionKey);
  navigation->IsCancellable = true;
  auto weak = WeakFrom(this);
  navigation->When(DialogButton::Yes, [weak] {
    if (auto self = weak.lock()) self->Leave();
  });
  navigation->Open();
}

void AllianceInfoViewModel::Leave() {
  if (_leaving) return;
  std::shared_ptr<LeaveAllianceCmd> cmd;
  try {
    // Built before _leaving is raised, so an exception here leaves the flag down and a later
    // attempt possible.
    cmd = std::make_shared<LeaveAllianceCmd>();
  } catch (const base::Exception& e) {
    // The alliance or its note went away while the question was open.
    AllianceInfoLog().Warn(std::string("Leave not sent: ") + e.what());
    return;
  }
  // The callback that lowers _leaving is in place before the flag goes up and the command starts,
  // so even an immediate finish resets it.
  BlockUiWhileRunning(*cmd, _blockUi.Get(), [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_leaving = false;
  });
  _leaving = true;
  cmd->Execute();
}

void AllianceInfoViewModel::OnLanguageChange() {
  if (!CanEdit.Value()) return;
  const int32_t shown = CommonInfo->SelectedLanguage->Id();
  auto navigation = std::make_shared<LanguagePopupNavigation>(
      LanguageExtensions::ToLocale(shown).value_or(std::string()));
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  navigation->IfApply([weak, enabling](LanguagePopupNavigation&, int32_t index) {
    auto self = weak.lock();
    if (!self || !self->StillShown(enabling)) return;
    // Picking the language already shown sends no command.
    if (index == self->CommonInfo->SelectedLanguage->Id()) return;
    LanguageItemViewModel::Params params;
    params.Index = static_cast<Language>(index);
    // The pick is shown at once, without waiting for the command; a later Refresh sets the
    // language again from the model.
    self->CommonInfo->SelectedLanguage->Set(params);
    auto cmd = std::make_shared<SetAllianceConfigsCmd>();
    cmd->SetLanguage(LanguageExtensions::ToLocale(index).value_or(std::string()));
    cmd->Execute();
  });
  navigation->Open();
}

}  // namespace game
