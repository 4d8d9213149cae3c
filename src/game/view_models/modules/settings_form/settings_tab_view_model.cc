/*
 * Loads the settings into editable properties, remembers a baseline to detect edits, and saves the
 * edits in two ways. Notification groups and quality go to local services at once, while the
 * switches travel in a command whose success renews their baseline. The language has its own path
 * from popup to alert to command, apart from Apply. Callbacks that touch the tab hold it weakly,
 * because replies and popups can outlast it.
 */
#include "game/view_models/modules/settings_form/settings_tab_view_model.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/game_settings/commands/set_locale_cmd.h"
#include "game/models/gameplay/modules/game_settings/commands/set_settings_cmd.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SettingsTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SettingsTabViewModel");
  return log;
}

}  // namespace

void SettingsTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // The local settings are a reference into the login model, so this guard has to stay held until
  // the last read from them.
  const auto login = _login->ReadOrUseCurrent();
  const LocalGameSettingsWrapperReadonly& local = login.Model()->LocalGameSettings();
  _languageStr = local.Locale().value_or("");
  _selected = LanguageExtensions::ToLanguage(_languageStr);
  SelectedLanguage->Set({_selected, false, nullptr});

  const GameSettingsWrapper* settings = guard.Model()->User().Settings();
  Music->Set(local.MusicEnabled());
  Sounds->Set(local.SoundEnabled());
  // Without a settings part the switch shows off, and the baseline below is false as well, so the
  // missing part does not count as an edit.
  Blood->Set(settings && settings->BloodEnabled());

  const auto quality = static_cast<int32_t>(_quality->CurrentQualityLevel());
  // Levels are counted from 0, so the three entries of QualityLevels give a maximum of 2.
  // OnQualityPushed checks against this bound, which is why it is filled before the level.
  QualityMaxLevel.Set(static_cast<int32_t>(QualityLevels.size()) - 1);
  CurrentQualityLevel.Set(quality);
  CurrentActiveLevel.Set(quality);
  ShowNotificationTab.Set(false);
  core::CollectionSetterExtensions::Set(NotificationGroupItems, GetNotificationGroups());

  _prevMusic = settings && settings->RawMusicEnabled();
  _prevSounds = settings && settings->RawSoundEnabled();
  _prevBlood = settings && settings->BloodEnabled();
  _prevGraphics = quality;
  _prevNotificationGroupItems.clear();
  // The baseline is read back from the rows, so this must come after the collection has been
  // filled. Rows on, off, on give true, false, true.
  for (int32_t i = 0; i < NotificationGroupItems.Count(); ++i) {
    _prevNotificationGroupItems.push_back(NotificationGroupItems.At(i)->Active.Value());
  }
}

bool SettingsTabViewModel::HasChanging() const {
  if (Music->IsOn.Value() != _prevMusic || Sounds->IsOn.Value() != _prevSounds ||
      Blood->IsOn.Value() != _prevBlood || CurrentQualityLevel.Value() != _prevGraphics) {
    return true;
  }
  const auto rows = static_cast<std::size_t>(NotificationGroupItems.Count());
  // The size check also protects the loop below, which indexes the baseline by row number.
  if (rows != _prevNotificationGroupItems.size()) return true;
  for (std::size_t i = 0; i < rows; ++i) {
    if (NotificationGroupItems.At(static_cast<int32_t>(i))->Active.Value() !=
        _prevNotificationGroupItems[i]) {
      return true;
    }
  }
  return false;
}

// The order matters: groups and quality are stored first and stay stored even if the command then
// fails. In that case HasChanging still reports edited switches, but no longer the groups, whose
// baseline SaveNotifications has already renewed.
void SettingsTabViewModel::OnApply() {
  if (_applying) return;
  SaveNotifications();
  {
    const auto guard = _gameplay->ReadOrUseCurrent();
    // This compares the push setting still in the model with the edited rows, so it has to run
    // before the command that sends the new value.
    if (NeedClearLocalNotification(*guard.Model())) {
      _localNotifications->CancelAll();
      _localNotifications->ScheduleRegular();
    }
  }
  _quality->Apply(static_cast<QualityLevel>(CurrentQualityLevel.Value()));

  auto cmd = std::make_shared<SetSettingsCmd>();
  // Push as a whole counts as on when at least one group is on.
  cmd->PushNotifications(ExistsEnabled())
      .Sound(Sounds->IsOn.Value(), Music->IsOn.Value())
      .Blood(Blood->IsOn.Value());
  cmd->IfOk([weak = WeakFrom(this)](auto&) {
    const auto self = weak.lock();
    // A reply that arrives after the tab was disabled shows no notice and changes no baseline;
    // enabling the tab refreshes them anyway.
    if (!self || !self->Enabled()) return;
    self->_gameNotifications->Enqueue(
        std::make_shared<TopGameNotification>(self->_localization->Localize(NotificationKey)));
    self->CurrentActiveLevel.Set(static_cast<int32_t>(self->_quality->CurrentQualityLevel()));
    self->_prevMusic = self->Music->IsOn.Value();
    self->_prevSounds = self->Sounds->IsOn.Value();
    self->_prevBlood = self->Blood->IsOn.Value();
    self->_prevGraphics = self->CurrentQualityLevel.Value();
  });
  // Unlike the success callback, this one does not ask whether the tab is enabled: the flag must
  // fall in any case, or Apply would stay dead when the tab is shown again.
  cmd->IfFinished([weak = WeakFrom(this)](auto&) {
    if (const auto self = weak.lock()) self->_applying = false;
  });
  // Raised before Execute, so that a command finishing inside the call can lower it again. Raised
  // afterwards, it would stay up and block later presses.
  _applying = true;
  try {
    cmd->Execute();
  } catch (...) {
    _applying = false;  // nothing was sent
    throw;
  }
}

void SettingsTabViewModel::OnChangeLanguageButtonClick() {
  auto popup = std::make_shared<LanguagePopupNavigation>(_languageStr);
  // The popup can be answered after the tab has been closed; the pick is then ignored.
  popup->IfApply([weak = WeakFrom(this)](LanguagePopupNavigation&, int32_t language) {
    if (const auto self = weak.lock(); self && self->Enabled()) self->OnLanguagePicked(language);
  });
  popup->Open();
}

void SettingsTabViewModel::OnLanguagePicked(int32_t language) {
  // Picking the current language again must not lead to a relogin alert, so it ends here.
  if (language == static_cast<int32_t>(_selected)) return;
  const std::optional<std::string> locale = LanguageExtensions::ToLocale(language);
  if (!locale || locale->empty()) {
    SettingsTabLog().Warn(base::Format("Language {0} has no locale code: nothing sent", language));
    return;
  }
  auto cmd = std::make_shared<SetLocaleCmd>(*locale);
  // The block and the restart the player confirmed hold whether or not the tab is still shown.
  cmd->IfStarting([blockUi = _blockUi.Get()](auto&) { blockUi->BlockUi(); });
  cmd->IfOk(
      [restart = _restart.Get()](auto&) { restart->RequestRestart(RestartParameters::Default()); });
  cmd->IfFinished([blockUi = _blockUi.Get()](auto&) { blockUi->UnblockUi(); });

  // So far the command is only prepared. The click handler holds a shared pointer to it, which
  // keeps it alive after this method returns, and pressing Ok sends it.
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Buttons = DialogButton::Ok | DialogButton::Cancel;
  alert->Description = _localization->Localize(ReloginAlertMessageKey);
  alert->FirstButtonText = _localization->Localize(ReloginButtonKey);
  alert->IfClick([cmd](AlertPopupNavigation&, DialogButton pressed) {
    // Any other button only closes: the language popup closes after its apply in any case.
    if (pressed == DialogButton::Ok) cmd->Execute();
  });
  alert->Open();
}

std::vector<NotificationGroupItemViewModel::Params> SettingsTabViewModel::GetNotificationGroups()
    const {
  std::vector<NotificationGroupItemViewModel::Params> groups;
  int32_t index = 0;
  // The index is the row's position, counted from 0: groups 7 and 9 become {7, 0} and {9, 1}.
  for (const int32_t groupId : _localNotifications->Groups()) groups.push_back({groupId, index++});
  return groups;
}

// Returns false for an empty list too, so a tab without notification groups counts as having them
// all off.
bool SettingsTabViewModel::ExistsEnabled() const {
  for (int32_t i = 0; i < NotificationGroupItems.Count(); ++i) {
    if (NotificationGroupItems.At(i)->Active.Value()) return true;
  }
  return false;
}

// True just for the step from on to off: the model still has push enabled while no row is active.
// If push was already off, there is nothing to clear.
bool SettingsTabViewModel::NeedClearLocalNotification(
    const IGameplayModelReadonly& gameplay) const {
  const GameSettingsWrapper* settings = gameplay.User().Settings();
  return settings && settings->PushNotificationsEnabled() && !ExistsEnabled();
}

// Saves the groups that are off, not those that are on. With groups 7, 8 and 9 and only 8 switched
// off, it saves {8} and the new baseline is true, false, true. The baseline is renewed in the same
// pass, so it matches what was saved.
void SettingsTabViewModel::SaveNotifications() {
  _pushNotifications->RegisterForNotifications();
  std::vector<int32_t> disabled;
  _prevNotificationGroupItems.clear();
  for (int32_t i = 0; i < NotificationGroupItems.Count(); ++i) {
    const auto& row = NotificationGroupItems.At(i);
    if (!row->Active.Value()) disabled.push_back(row->GroupId());
    _prevNotificationGroupItems.push_back(row->Active.Value());
  }
  _localNotifications->Save(disabled);
}

// Runs after the property has taken the new value, so refusing means writing the old one back.
// With a maximum of 2, a push of 3 over 1 is logged and the level returns to 1.
void SettingsTabViewModel::OnQualityPushed(int32_t oldValue, int32_t newValue) {
  if (newValue >= 0 && newValue <= QualityMaxLevel.Value()) return;
  SettingsTabLog().Warn(base::Format("Quality level {0} refused: the levels are 0 to {1}", newValue,
                                     QualityMaxLevel.Value()));
  CurrentQualityLevel.Set(oldValue);
}

}  // namespace game
