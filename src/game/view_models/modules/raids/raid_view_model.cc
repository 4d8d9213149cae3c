/*
 * Decides whether a target player can be raided, shows the reason or waiting time, and sends the
 * raid. Set chooses the target, Refresh derives the state from the cached note and the user's
 * raids, and RefreshOnNormalized updates only the time text until it runs out. A click goes
 * through OnRaid, ConfirmProtection and SendRaid, with up to two popups between them. Time passes
 * while a popup is open, so the later steps check their conditions again instead of relying on the
 * first check.
 */
#include "game/view_models/modules/raids/raid_view_model.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/raids/navigation/pvp_enable_popup_navigation.h"

namespace game {

// The hook may be empty; it is called when the raid command starts, not when the button is
// clicked.
RaidViewModel::RaidViewModel(std::function<void()> onRaid) : _onRaid(std::move(onRaid)) {}

void RaidViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard, const UserNote& value) {
  // Compared before _targetId is overwritten. On the first call _targetId is empty and differs
  // from any id, so that call resubscribes as well.
  const bool otherTarget = _targetId != value.Id;
  _targetId = value.Id;
  _targetUserNote = value;
  // The keyed note subscription follows the target.
  if (otherTarget) MarkAsDirtyAndResubscribe();
  Refresh(guard);
}

void RaidViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                              core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (_targetId) subscriber.EnableKeyed(model.UserNotes().NoteChanged, *_targetId);
  if (const SpRaidsWrapperReadonly* raids = model.User().Raids()) {
    subscriber.Enable(raids->OnChanged);
  }
}

// Covers the conditions that switch the whole block off. A target that merely cannot be raided now
// passes here and gets its reason from GetState.
bool RaidViewModel::CanAct(const IGameplayModelReadonly& model) const {
  const auto settings = _serverSettings->Get<RaidsSettings>();
  if (!settings || !settings->Enabled || !_targetUserNote) return false;
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  if (raids && raids->IsRaiding()) return false;
  const SpMapWrapperReadonly* map = model.User().Map();
  return !(map && map->IsMoving());
}

void RaidViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The cache wins over the note handed to Set. If it has no note for the target, _targetUserNote
  // becomes empty and CanAct below returns false.
  if (_targetId) {
    const auto note = model.UserNotes().Get(*_targetId);
    if (note) {
      _targetUserNote = *note;
    } else {
      _targetUserNote.reset();
    }
  }
  if (!CanAct(model)) {
    // The state and texts keep their last values here; OnRaid tests Enabled before State, so an
    // old CanRaid cannot start a raid.
    Enabled.Set(false);
    return;
  }
  const UserNote& note = *_targetUserNote;
  const RaidState state = GetState(model, note);
  const std::optional<base::DateTime> time = GetStateTime(model, note, state);
  // The tick runs only while there is time left to count.
  if (time && *time > _time->UtcNow()) Subscriber.EnableOnNormalized(guard);
  Enabled.Set(HomeHasThiefsTable(model, *_staticData));
  State.Set(static_cast<int32_t>(state));
  StateText.Set(StateTextOf(model, state));
  StateChangeTime.Set(TimeText(time));
}

// Runs on each tick and recomputes the state, because passing time alone can change it. Once the
// attack time is reached, GetState no longer gives RaidTimeout and the text may come out empty.
void RaidViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  std::string text;
  if (_targetUserNote) {
    const RaidState state = GetState(model, *_targetUserNote);
    text = TimeText(GetStateTime(model, *_targetUserNote, state));
  }
  // An empty text means nothing is left to count. The tick is switched off, and the full refresh
  // then brings State and StateText up to date, which this method does not touch.
  if (text.empty()) {
    Subscriber.DisableOnNormalized();
    MarkAsDirty();
  }
  StateChangeTime.Set(std::move(text));
}

// The first matching reason wins, so the order of the checks is the order of priority: a clanmate
// of a low level is shown as Clanmate, not as UnderProtect.
RaidViewModel::RaidState RaidViewModel::GetState(const IGameplayModelReadonly& model,
                                                 const UserNote& note) const {
  const ISpUserAllianceWrapperReadonly* alliance = model.User().Alliance();
  const std::optional<int64_t> allianceId = alliance ? alliance->Id() : std::nullopt;
  // The test for an own alliance id is needed because two empty optionals compare equal: without
  // it, two players outside any alliance would count as clanmates.
  if (allianceId && note.AllianceId == allianceId) return RaidState::Clanmate;
  const auto statics = _staticData->Data();
  // The level itself is outside the protection: with a protection level of 10, a player at 9 is
  // protected and one at 10 is not. Without static data this check is skipped.
  if (statics && statics->Raids && note.Level < statics->Raids->NoviceProtectionLevel) {
    return RaidState::UnderProtect;
  }
  if (!note.HasThiefsTable) return RaidState::UnderProtect;
  if (!note.IsPvpEnabled) return RaidState::PvpOff;
  const std::optional<base::DateTime> attackTime = AttackTime(model, note);
  if (attackTime && *attackTime > _time->UtcNow()) return RaidState::RaidTimeout;
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  // Without a raids record the result is RaidRestoreTimeout, for which GetStateTime then has no
  // time to give.
  return raids && raids->AttacksLeft() > 0 ? RaidState::CanRaid : RaidState::RaidRestoreTimeout;
}

std::optional<base::DateTime> RaidViewModel::AttackTime(const IGameplayModelReadonly& model,
                                                        const UserNote& note) {
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  if (raids) {
    // A cooldown in the user's own record replaces the note's time even if it is earlier: 10:00
    // here and 12:00 in the note gives 10:00.
    if (const auto cooldown = raids->CanAttackAt(note.Id)) return cooldown;
  }
  return note.CanBeAttackedAt;
}

std::optional<base::DateTime> RaidViewModel::GetStateTime(const IGameplayModelReadonly& model,
                                                          const UserNote& note,
                                                          RaidState state) const {
  // Must use the same source as GetState, so that the time shown is the one that caused the state.
  if (state == RaidState::RaidTimeout) return AttackTime(model, note);
  if (state == RaidState::RaidRestoreTimeout) {
    const SpRaidsWrapperReadonly* raids = model.User().Raids();
    return raids ? raids->AttacksLeftWillBeRestoredAt() : std::nullopt;
  }
  return std::nullopt;
}

std::string RaidViewModel::StateTextOf(const IGameplayModelReadonly& model, RaidState state) const {
  switch (state) {
    case RaidState::CanRaid: {
      const auto statics = _staticData->Data();
      const int32_t limit = statics && statics->Raids ? statics->Raids->AttacksLimit : 0;
      const SpRaidsWrapperReadonly* raids = model.User().Raids();
      const int32_t left = raids ? raids->AttacksLeft() : 0;
      // A server count above the limit shows no negative use.
      return _localization->LocalizeFormat(RaidKey, std::max(limit - left, 0), limit);
    }
    case RaidState::UnderProtect:
      return _localization->Localize(UnderProtectKey);
    case RaidState::RaidTimeout:
      return _localization->Localize(RaidTimeoutKey);
    case RaidState::PvpOff:
      return _localization->Localize(PvpOffKey);
    case RaidState::RaidRestoreTimeout:
      return _localization->Localize(RaidRestoreTimeoutKey);
    case RaidState::Clanmate:
      return _localization->Localize(ClanmateKey);
  }
  // Reached only by a number outside the six cases. With no default branch, the compiler can warn
  // when a new state is left out of the switch.
  throw base::ArgumentOutOfRangeException("state");
}

std::string RaidViewModel::TimeText(std::optional<base::DateTime> time) const {
  if (!time) return {};
  const double left = (*time - _time->UtcNow()).TotalSeconds();
  // A time that has been reached gives the same empty text as no time at all, and
  // RefreshOnNormalized relies on that to stop its tick.
  if (left <= 0) return {};
  return _localization->LocalizeTime(left, core::DateFormatSize::Two, true);
}

// Needs a model with a user. Missing scenes, sector, objects or static data all count as having no
// table.
bool RaidViewModel::HomeHasThiefsTable(const IGameplayModelReadonly& model,
                                       const IStaticDataService& staticData) {
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  const auto* objects = sector ? sector->Objects() : nullptr;
  const auto statics = staticData.Data();
  if (!objects || !statics) return false;
  return std::any_of(objects->begin(), objects->end(), [&statics](const auto& entry) {
    const std::shared_ptr<SceneObject>& object = entry.second;
    // Entries without an object or without a known type are passed over, and an empty sector gives
    // false.
    const auto type = object ? object->Type(*statics) : nullptr;
    return type && type->IsThiefsTable();
  });
}

void RaidViewModel::OnRaid() {
  // Relies on the values of the last refresh, so the click follows what the block currently shows.
  if (!Enabled.Value() || State.Value() != static_cast<int32_t>(RaidState::CanRaid)) return;
  if (_raidRunning || !_targetUserNote) return;
  // Stays empty without a raids record or while the user is under a raid, and ConfirmProtection
  // then sends without an alert.
  std::optional<base::DateTime> protectionEnd;
  bool pvpOn = false;
  {
    // What the popups need is copied out, so the guard ends with this block and is not held while
    // they are open.
    core::Guard<IGameplayModelReadonly> guard = _modelService->ReadOrUseCurrent();
    const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
    if (raids) {
      if (!raids->IsUnderRaid()) protectionEnd = raids->CanBeAttackedAt();
      pvpOn = raids->Enabled();
    }
  }
  if (pvpOn) {
    ConfirmProtection(protectionEnd);
    return;
  }
  auto prompt = std::make_shared<PvpEnablePopupNavigation>();
  // The end time is captured by value, as the guard it was read under is gone when the prompt is
  // answered.
  prompt->IfOk([weak = WeakFrom(this), protectionEnd](PvpEnablePopupNavigation&) {
    if (auto self = weak.lock()) self->ConfirmProtection(protectionEnd);
  });
  prompt->Open();
}

void RaidViewModel::ConfirmProtection(std::optional<base::DateTime> protectionEnd) {
  // Compared with the current time: a protection that ended while the first prompt was open needs
  // no alert.
  if (!protectionEnd || *protectionEnd <= _time->UtcNow()) {
    SendRaid();
    return;
  }
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _localization->Localize(ProtectionAlertTitleKey);
  alert->Description = _localization->Localize(ProtectionAlertDescriptionKey);
  alert->Buttons = DialogButton::Ok | DialogButton::Cancel;
  alert->When(DialogButton::Ok, [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->SendRaid();
  });
  alert->Open();
}

void RaidViewModel::SendRaid() {
  // Checked again because a refresh may have cleared the note, or another raid may have started,
  // while a popup was open.
  if (_raidRunning || !_targetUserNote) return;
  // Set before Execute so that another click is refused while the command waits or runs;
  // IfFinished clears it.
  _raidRunning = true;
  auto cmd = std::make_shared<RaidUserCmd>(_targetUserNote->Id);
  // The raid may wait its turn behind another user command: by then the card that owns this
  // block (and the hook's target) may be gone.
  cmd->IfStarting([weak = WeakFrom(this)] {
    if (auto self = weak.lock(); self && self->_onRaid) self->_onRaid();
  });
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_raidRunning = false;
  });
  cmd->Execute();
}

}  // namespace game
