/*
 * Edits a working copy of the hero's profile and sends the differences on Apply. Refresh loads the
 * stored values into the properties, the portrait cells and the equipment preview; clicks and
 * typing then change only these. The Is...Change checks compare them with the model, and OnApply
 * turns the result into at most two commands. Those commands share a success flag, a notice object
 * and the _running count, which blocks another Apply until they have ended.
 */
#include "game/view_models/modules/settings_form/hero_tab_view_model.h"

#include <string>
#include <utility>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/hero_select/hero_name_rule.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& HeroTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HeroTabViewModel");
  return log;
}

// The gender the tab shows for a stored one: anything but Male is Female.
UserHeroGender ShownGender(UserHeroGender stored) {
  return stored == UserHeroGender::Male ? UserHeroGender::Male : UserHeroGender::Female;
}

// Null without a user as well as without a hero, so callers need just one test.
const IUserHeroWrapperReadonly* HeroOf(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Hero() : nullptr;
}

}  // namespace

// LongestName is an exclusive bound, so the longest accepted length is 15 - 1 = 14, while
// ShortestName is passed on as it is.
bool HeroTabViewModel::IsNameValid(const std::optional<std::string>& name) {
  return PassesHeroNameRule(name, ShortestName, LongestName - 1);
}

void HeroTabViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  // The tab owns both gender cells, and they are handed this callback. A strong pointer in it
  // would form an ownership cycle; the weak one also makes a click after the tab is gone harmless.
  const auto onGender = [weak = WeakFrom(this)](UserHeroGender gender) {
    if (const auto self = weak.lock(); self && self->Enabled()) self->OnSelectedChanged(gender);
  };
  Male->Set({PlayerSkinType::Male, onGender});
  Female->Set({PlayerSkinType::Female, onGender});
}

void HeroTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IUserHeroWrapperReadonly* hero = HeroOf(*guard.Model());
  if (!hero) return;
  const UserHeroGender gender = ShownGender(hero->Gender());
  // Switches the lists when the stored gender differs from the shown one. It returns early for an
  // equal gender or one without avatars, which is why the steps below write the gender, portraits
  // and preview regardless.
  OnSelectedChanged(gender);
  // A stored avatar missing from the list leaves no cell selected, not the one picked before.
  if (_selectedAvatar) {
    // Cleared before the portraits are rebuilt, so that a selection reported by a new cell is not
    // wiped afterwards.
    _selectedAvatar->SetSelected(false);
    _selectedAvatar.reset();
  }
  // Passing no id makes AvatarsOf mark the hero's stored avatar, so a refresh drops a portrait
  // that was picked but not applied.
  core::CollectionSetterExtensions::Set(Avatars, AvatarsOf(gender, std::nullopt));
  GenderId.Set(static_cast<int32_t>(gender));
  UpdateGenders(gender);
  Equipment->Set(static_cast<int32_t>(gender), true);
  Name.Set(hero->Name());
}

void HeroTabViewModel::OnSelectedChanged(UserHeroGender gender) {
  // Clicking the gender already shown keeps the picked portrait and look instead of jumping back
  // to the first portrait.
  if (static_cast<int32_t>(gender) == GenderId.Value()) return;
  const auto ids = AvatarIdsOf(gender);
  // Tested before anything is written, so a gender without avatars leaves the tab as it was. A
  // returned list is not empty, which the front() call below relies on.
  if (!ids) return;
  GenderId.Set(static_cast<int32_t>(gender));
  Equipment->Set(static_cast<int32_t>(gender), true);
  core::CollectionSetterExtensions::Set(Avatars, AvatarsOf(gender, ids->front()));
  UpdateGenders(gender);
}

std::optional<std::vector<int32_t>> HeroTabViewModel::AvatarIdsOf(UserHeroGender gender) const {
  const auto data = _static->Data();
  std::shared_ptr<UserHeroAppearances::Entry> entry;
  if (data && data->UserHero && data->UserHero->Appearances &&
      data->UserHero->Appearances->ByGender.TryGetValue(static_cast<int32_t>(gender), entry) &&
      entry && !entry->Avatars.empty()) {
    return entry->Avatars;
  }
  HeroTabLog().Warn(
      base::Format("No avatars for gender {0}: the gender stays", static_cast<int32_t>(gender)));
  return std::nullopt;
}

std::vector<AvatarItemViewModel::Params> HeroTabViewModel::AvatarsOf(
    UserHeroGender gender, std::optional<int32_t> selected) {
  std::vector<AvatarItemViewModel::Params> avatars;
  const auto data = _static->Data();
  std::shared_ptr<UserHeroAppearances::Entry> entry;
  if (!data || !data->UserHero || !data->UserHero->Appearances ||
      !data->UserHero->Appearances->ByGender.TryGetValue(static_cast<int32_t>(gender), entry) ||
      !entry) {
    return avatars;
  }
  // Refresh calls this while holding a guard, a gender click without passing one, so the method
  // obtains its own.
  const auto guard = _guards->ReadOrUseCurrent();
  const IUserHeroWrapperReadonly* hero = HeroOf(*guard.Model());
  // An explicit id wins over the stored avatar, and 0 stands in without a hero. With ids 4, 5, 6
  // and chosen 5, only the second cell is marked; with chosen 9, none is.
  const int32_t chosen =
      selected ? *selected : (hero ? static_cast<int32_t>(hero->Avatar()) : int32_t{0});
  const auto onSelect = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& cell) {
    if (const auto self = weak.lock()) self->OnNewAvatarSelect(cell);
  };
  for (const int32_t id : entry->Avatars) avatars.push_back({id, id == chosen, onSelect});
  return avatars;
}

// Keeps at most one portrait selected. Ids are compared rather than pointers: going from 4 to 7
// deselects 4, while another cell with id 4 simply replaces the remembered one.
void HeroTabViewModel::OnNewAvatarSelect(const std::shared_ptr<core::ISelectable>& avatar) {
  if (!avatar) return;
  if (_selectedAvatar && _selectedAvatar->Id() != avatar->Id()) {
    _selectedAvatar->SetSelected(false);
  }
  _selectedAvatar = avatar;
  avatar->SetSelected(true);
}

void HeroTabViewModel::UpdateGenders(UserHeroGender gender) {
  Male->UpdateSelected(gender);
  Female->UpdateSelected(gender);
}

// A missing name is checked as an empty one. When the name passes, the old warning text stays in
// place and NameValid alone tells that it no longer applies.
void HeroTabViewModel::OnNameChanged() {
  const auto warning = TypedHeroNameWarning(Name.Value().value_or(""), ShortestName, *_profanity);
  if (warning) Warning.SetLocalizedValue(std::string(*warning));
  NameValid.Set(!warning);
}

int32_t HeroTabViewModel::SelectedAvatarId(const IGameplayModelReadonly& model) const {
  if (_selectedAvatar) return _selectedAvatar->Id();
  const IUserHeroWrapperReadonly* hero = HeroOf(model);
  return hero ? static_cast<int32_t>(hero->Avatar()) : 0;
}

// A missing name equals an empty one here, so clearing the field counts as a change whenever the
// stored name is not empty.
bool HeroTabViewModel::IsNameChange(core::GuardRef<IGameplayModelReadonly> guard) const {
  const IUserHeroWrapperReadonly* hero = HeroOf(*guard.Model());
  return hero && Name.Value().value_or("") != hero->Name();
}

// One differing part is enough, since the command carries the whole look. With no portrait
// selected, SelectedAvatarId returns the stored avatar, so that part then reports no change.
bool HeroTabViewModel::IsAppearanceChange(core::GuardRef<IGameplayModelReadonly> guard) const {
  const IUserHeroWrapperReadonly* hero = HeroOf(*guard.Model());
  if (!hero) return false;
  return Equipment->SkinColor->Selected.Value() != static_cast<int32_t>(hero->SkinColor()) ||
         Equipment->Hairstyle->Selected.Value() != static_cast<int32_t>(hero->Haircut()) ||
         Equipment->HairColor->Selected.Value() != static_cast<int32_t>(hero->HaircutColor()) ||
         Equipment->Tattoo->Selected.Value() != static_cast<int32_t>(hero->Tattoo()) ||
         Equipment->TattooColor->Selected.Value() != static_cast<int32_t>(hero->TattooColor()) ||
         SelectedAvatarId(*guard.Model()) != static_cast<int32_t>(hero->Avatar()) ||
         GenderId.Value() != static_cast<int32_t>(hero->Gender());
}

bool HeroTabViewModel::HasChanges(core::GuardRef<IGameplayModelReadonly> guard) const {
  return IsNameChange(guard) || IsAppearanceChange(guard);
}

void HeroTabViewModel::ResetAppearance() {
  const auto guard = _guards->ReadOrUseCurrent();
  const IUserHeroWrapperReadonly* hero = HeroOf(*guard.Model());
  if (!hero) return;
  const auto gender = static_cast<int32_t>(ShownGender(hero->Gender()));
  // Read before Set is given the stored gender; afterwards the comparison could not tell which
  // gender the preview came from.
  const bool otherGender = Equipment->Gender.Value() != gender;
  Equipment->Set(gender, true);
  // From another gender the preview only switches lists: the stored look comes back too.
  if (otherGender) Equipment->ResetAppearance();
}

// Takes a snapshot of the edits first, then sends the rename and the appearance independently: a
// refused or invalid name does not hold back the new look.
void HeroTabViewModel::OnApply() {
  if (_running > 0) return;
  bool nameChange = false;
  bool appearanceChange = false;
  std::string previousName;
  ChangeAppearanceIn appearance;
  {
    // The guard lives only in this block. What the commands and their callbacks need later is
    // copied out, so nothing reads the model after the guard is released.
    const auto guard = _guards->ReadOrUseCurrent();
    const IUserHeroWrapperReadonly* hero = HeroOf(*guard.Model());
    if (!hero) return;
    nameChange = IsNameChange(guard);
    appearanceChange = IsAppearanceChange(guard);
    previousName = hero->Name();
    appearance.Gender = static_cast<UserHeroGender>(GenderId.Value());
    appearance.Avatar = static_cast<UserHeroAvatarTypeId>(SelectedAvatarId(*guard.Model()));
    appearance.Skin = static_cast<UserHeroSkin>(Equipment->SkinColor->Selected.Value());
    appearance.Haircut = static_cast<UserHeroHaircut>(Equipment->Hairstyle->Selected.Value());
    appearance.HaircutColor =
        static_cast<UserHeroHaircutColor>(Equipment->HairColor->Selected.Value());
    appearance.Tattoo = static_cast<UserHeroTattoo>(Equipment->Tattoo->Selected.Value());
    appearance.TattooColor =
        static_cast<UserHeroTattooColor>(Equipment->TattooColor->Selected.Value());
  }

  // Each Apply has its own success flag: a counter of an earlier one never reads this one's.
  const auto success = std::make_shared<bool>(false);
  // Captured by the end callbacks as a shared pointer, so it outlives the tab or its replacement
  // by a later Apply while a command is still running.
  const auto notifire = std::make_shared<DelayedNotifire>(
      [weak = WeakFrom(this), success] {
        if (const auto self = weak.lock(); self && self->Enabled()) {
          self->ShowNotificationAllSaved(*success);
        }
      },
      std::initializer_list<bool>{nameChange || appearanceChange});
  _delayedShowNotification = notifire;
  // Finished either way, or cancelled by the queue after an earlier refusal: both end the press.
  const auto ended = [weak = WeakFrom(this), notifire] {
    notifire->OnConditionComplited();
    if (const auto self = weak.lock()) self->OnCommandEnded();
  };

  if (nameChange) {
    if (IsNameValid(Name.Value())) {
      auto cmd = std::make_shared<ChangeNameCmd>(Name.Value().value_or(""));
      cmd->IfOk([success](auto&) { *success = true; });
      // Puts the old name back in the field on a refusal, but only while the tab is alive and
      // enabled.
      cmd->IfError([weak = WeakFrom(this), previousName](auto&) {
        if (const auto self = weak.lock(); self && self->Enabled()) self->Name.Set(previousName);
      });
      cmd->IfFinished([ended](auto&) { ended(); });
      cmd->IfCancelled([ended](auto&) { ended(); });
      // Counted before Execute, because a command that ended inside the call would find the count
      // at 0, and a later increment would then block Apply for good.
      ++_running;
      try {
        cmd->Execute();
      } catch (...) {
        --_running;  // nothing was sent
        throw;
      }
    } else {
      // Nothing is sent for an invalid name such as the two-letter "ab", so _running is untouched;
      // the old name returns once Ok is pressed.
      auto alert = std::make_shared<AlertPopupNavigation>();
      alert->Buttons = DialogButton::Ok;
      alert->Description = _localization->Localize(InvalidNameKey);
      alert->When(DialogButton::Ok, [weak = WeakFrom(this), previousName] {
        if (const auto self = weak.lock(); self && self->Enabled()) self->Name.Set(previousName);
      });
      alert->Open();
    }
  }

  if (appearanceChange) {
    auto cmd = std::make_shared<ChangeAppearanceCmd>();
    cmd->With([&appearance](ChangeAppearanceIn& in) { in = appearance; });
    cmd->IfOk([success](auto&) { *success = true; });
    cmd->IfFinished([ended](auto&) { ended(); });
    cmd->IfCancelled([ended](auto&) { ended(); });
    ++_running;
    try {
      cmd->Execute();
    } catch (...) {
      // Takes back this command's count only. A rename sent above may still be running and keeps
      // its own.
      --_running;
      throw;
    }
  }
}

void HeroTabViewModel::OnCommandEnded() {
  // With both commands sent the count goes 2, 1, 0, and Apply works again at 0. The test keeps it
  // from going negative.
  if (_running > 0) --_running;
}

void HeroTabViewModel::ShowNotificationAllSaved(bool success) {
  if (!success) return;
  _gameNotifications->Enqueue(
      std::make_shared<TopGameNotification>(_localization->Localize(NotificationKey)));
}

}  // namespace game
