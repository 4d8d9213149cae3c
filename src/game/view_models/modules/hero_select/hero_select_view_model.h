#pragma once

// The hero selection popup: the new hero's gender, look and name. Opening pauses the actors' AI;
// the confirm sends the name (when changed and valid) and the whole look, then closes the popup
// and resumes the AI. Any other close resumes the AI too when this popup paused it. A press while
// the confirm's commands run does nothing. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/ai_service.h"
#include "game/view_models/modules/actor/actor_equipment_view_model.h"
#include "game/view_models/modules/hero_select/gender_view_model.h"
#include "game/view_models/modules/hero_select/hero_name_rule.h"
#include "game/view_models/modules/hero_select/hero_select_popup_navigation.h"

namespace game {

class HeroSelectViewModel final : public core::WindowSimpleViewModel<HeroSelectPopupNavigation> {
 public:
  static constexpr int32_t ShortestName = 3;
  static constexpr int32_t LongestName = 15;
  static constexpr std::string_view ShortNameKey = HeroNameShortKey;
  static constexpr std::string_view ContainsProfanityKey = HeroNameProfanityKey;

  std::shared_ptr<ActorEquipmentViewModel> Equipment = std::make_shared<ActorEquipmentViewModel>();
  std::shared_ptr<GenderViewModel> Male = std::make_shared<GenderViewModel>();
  std::shared_ptr<GenderViewModel> Female = std::make_shared<GenderViewModel>();
  core::BoolProperty NameValid{true};
  core::IntProperty GenderId;  // a UserHeroGender
  // Each edit from the view runs the live check.
  core::StringProperty Name{[this](const core::StringProperty::Text&,
                                   const core::StringProperty::Text&) { OnNameChanged(); }};
  core::StringProperty Warning;

  VIEW_MODEL(HeroSelectViewModel, core::WindowSimpleViewModel<HeroSelectPopupNavigation>,
             VM_FIELD(Equipment), VM_FIELD(Male), VM_FIELD(Female), VM_FIELD(NameValid),
             VM_FIELD(GenderId), VM_FIELD(Name), VM_FIELD(Warning), VM_COMMAND(SetHeroSettings))

  // Sends the name when it changed and is valid, then the look; closes when the look's command
  // ends, either way.
  void SetHeroSettings();

  // Not blank after trimming, 3 to 15 UTF-16 units, no "#" and no U+2116.
  static bool IsNameValid(const std::optional<std::string>& name);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnGenderSelected(UserHeroGender gender);
  void OnNameChanged();
  // The first avatar of the gender's entry; none, with a warning, without one.
  std::optional<int32_t> AvatarOf(UserHeroGender gender) const;
  // The look's command ended (or none was sent): the analytics, the close and the AI.
  void OnAppearanceEnded();
  void LogEvent(std::string_view name, const core::IFirebaseService::Parameters& parameters = {});

  bool _pausedAi = false;
  bool _confirming = false;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<IAiService> _ai = core::Pull<IAiService>();
  core::Dep<core::IFirebaseService> _analytics = core::Pull<core::IFirebaseService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IProfanityFilterService> _profanity = core::PullRequired<IProfanityFilterService>();
};

}  // namespace game
