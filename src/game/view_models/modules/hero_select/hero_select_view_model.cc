/*
 * Carries the hero's name, gender and look from the model to the popup and sends the choices back
 * as commands. Enabling reads the hero under a guard and gives both gender cells one callback, so
 * a click returns to OnGenderSelected. The confirm executes the name command before the appearance
 * command, and OnAppearanceEnded is the shared end of that path. Two flags hold the state between
 * calls: _pausedAi says that this popup still owes the AI a resume, and _confirming turns further
 * presses away.
 */
#include "game/view_models/modules/hero_select/hero_select_view_model.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/hero_select/hero_name_rule.h"
#include "logging/log_manager.h"
#include "plugins/analytics/firebase_event_type.h"

namespace game {
namespace {

logging::ILog& HeroSelectLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HeroSelectViewModel");
  return log;
}

const IUserHeroWrapperReadonly* SelectingHeroOf(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Hero() : nullptr;
}

}  // namespace

bool HeroSelectViewModel::IsNameValid(const std::optional<std::string>& name) {
  return PassesHeroNameRule(name, ShortestName, LongestName);
}

void HeroSelectViewModel::OnEnabled() {
  // The AI service is optional. The flag goes up only when there was a service to pause, so a
  // close resumes only what this popup paused.
  if (auto ai = _ai.Get()) {
    ai->SetIsPaused(true);
    _pausedAi = true;
  }
  // The cells belong to this view model and keep the callback, so a strong capture would make an
  // ownership cycle. The Enabled check drops a click that arrives while the popup is disabled.
  const auto onGender = [weak = WeakFrom(this)](UserHeroGender gender) {
    if (const auto self = weak.lock(); self && self->Enabled()) self->OnGenderSelected(gender);
  };
  // Male stands when there is no user or no hero; Name then keeps its value.
  UserHeroGender gender = UserHeroGender::Male;
  {
    const auto guard = _guards->ReadOrUseCurrent();
    if (const IUserHeroWrapperReadonly* hero = SelectingHeroOf(*guard.Model())) {
      Name.Set(hero->Name());
      gender = hero->Gender();
    }
    GenderId.Set(static_cast<int32_t>(gender));
    Male->Set({PlayerSkinType::Male, onGender});
    Female->Set({PlayerSkinType::Female, onGender});
    Male->UpdateSelected(gender);
    Female->UpdateSelected(gender);
  }
  Equipment->Set(static_cast<int32_t>(gender), true);
}

void HeroSelectViewModel::OnDisabled() {
  // OnAppearanceEnded lowers the same flag, so whichever of the two runs first resumes the AI and
  // the other does nothing.
  if (_pausedAi) {
    _pausedAi = false;
    if (auto ai = _ai.Get()) ai->SetIsPaused(false);
  }
}

void HeroSelectViewModel::OnGenderSelected(UserHeroGender gender) {
  // A click on the gender already chosen ends here, so Equipment is not set again.
  if (static_cast<int32_t>(gender) == GenderId.Value()) return;
  GenderId.Set(static_cast<int32_t>(gender));
  Equipment->Set(static_cast<int32_t>(gender), true);
  Male->UpdateSelected(gender);
  Female->UpdateSelected(gender);
}

void HeroSelectViewModel::OnNameChanged() {
  // An unset text is checked as an empty one and so gets the short-name warning. A name that
  // passes leaves the old Warning text in place and only raises NameValid.
  const auto warning = TypedHeroNameWarning(Name.Value().value_or(""), ShortestName, *_profanity);
  if (warning) Warning.SetLocalizedValue(std::string(*warning));
  NameValid.Set(!warning);
}

std::optional<int32_t> HeroSelectViewModel::AvatarOf(UserHeroGender gender) const {
  const auto data = _static->Data();
  std::shared_ptr<UserHeroAppearances::Entry> entry;
  if (data && data->UserHero && data->UserHero->Appearances &&
      data->UserHero->Appearances->ByGender.TryGetValue(static_cast<int32_t>(gender), entry) &&
      entry && !entry->Avatars.empty()) {
    return entry->Avatars.front();
  }
  HeroSelectLog().Warn(base::Format("No avatar for gender {0}: the appearance is not sent",
                                    static_cast<int32_t>(gender)));
  return std::nullopt;
}

void HeroSelectViewModel::SetHeroSettings() {
  if (_confirming) return;
  std::shared_ptr<ChangeNameCmd> nameCmd;
  {
    const auto guard = _guards->ReadOrUseCurrent();
    const IUserHeroWrapperReadonly* hero = SelectingHeroOf(*guard.Model());
    const std::string name = Name.Value().value_or("");
    // Both checks are needed: the live one covers profanity, the rule covers blanks, the longest
    // length and the barred signs. "Ab#cd" has five units and is long enough for the live check,
    // yet the rule stops it. A refused name does not hold back the look.
    if (hero && name != hero->Name() && IsNameValid(Name.Value()) && NameValid.Value()) {
      nameCmd = std::make_shared<ChangeNameCmd>(name);
    }
  }
  const auto gender = static_cast<UserHeroGender>(GenderId.Value());
  const auto avatar = AvatarOf(gender);
  _confirming = true;
  if (nameCmd) nameCmd->Execute();
  // With no appearance command there is no callback to end the confirm, so the end is run
  // directly; otherwise the popup would stay open with _confirming up.
  if (!avatar) {
    OnAppearanceEnded();
    return;
  }
  ChangeAppearanceIn appearance;
  appearance.Gender = gender;
  appearance.Avatar = static_cast<UserHeroAvatarTypeId>(*avatar);
  appearance.Skin = static_cast<UserHeroSkin>(Equipment->SkinColor->Selected.Value());
  appearance.Haircut = static_cast<UserHeroHaircut>(Equipment->Hairstyle->Selected.Value());
  appearance.HaircutColor =
      static_cast<UserHeroHaircutColor>(Equipment->HairColor->Selected.Value());
  appearance.Tattoo = static_cast<UserHeroTattoo>(Equipment->Tattoo->Selected.Value());
  appearance.TattooColor =
      static_cast<UserHeroTattooColor>(Equipment->TattooColor->Selected.Value());
  auto cmd = std::make_shared<ChangeAppearanceCmd>();
  cmd->With([&appearance](ChangeAppearanceIn& in) { in = appearance; });
  // The callbacks hold the view model weakly, so a command still running does not keep it alive.
  const auto weak = WeakFrom(this);
  cmd->IfStarting([weak] {
    if (const auto self = weak.lock())
      self->LogEvent(plugins::ToEventName(plugins::FirebaseEventType::SetGenderStart));
  });
  // Only logs; lowering the flag and closing are left to the finished and cancelled callbacks.
  cmd->IfError([weak](auto& failed) {
    if (const auto self = weak.lock()) {
      self->LogEvent(plugins::ToEventName(plugins::FirebaseEventType::SetGenderError),
                     {{"Error", base::ExceptionMessage(failed.Exception())}});
    }
  });
  cmd->IfFinished([weak] {
    if (const auto self = weak.lock()) self->OnAppearanceEnded();
  });
  cmd->IfCancelled([weak] {
    if (const auto self = weak.lock()) self->OnAppearanceEnded();
  });
  try {
    cmd->Execute();
  } catch (...) {
    // A command that throws here may never reach its callbacks, so the flag is lowered by hand to
    // let a later press through.
    _confirming = false;
    throw;
  }
}

void HeroSelectViewModel::OnAppearanceEnded() {
  _confirming = false;
  // Also logged after a cancel or when no look was sent: it marks the end of the confirm, not a
  // success.
  LogEvent(plugins::ToEventName(plugins::FirebaseEventType::SetGenderComplete));
  if (const auto& navigation = Navigation(); navigation && navigation->IsOpened()) {
    navigation->Close();
  }
  // If the close has already run OnDisabled, the flag is down by now and this step is skipped.
  if (_pausedAi) {
    _pausedAi = false;
    if (auto ai = _ai.Get()) ai->SetIsPaused(false);
  }
}

void HeroSelectViewModel::LogEvent(std::string_view name,
                                   const core::IFirebaseService::Parameters& parameters) {
  if (auto analytics = _analytics.Get()) analytics->LogEvent(name, parameters);
}

}  // namespace game
