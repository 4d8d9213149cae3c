#pragma once

// The alliance creation form, shown while the player has no alliance: full and short names,
// description, language, open or closed entry, the level required of new members and the emblem.
// The create command checks the input in order (emptiness, length, profanity, level), stopping at
// the first failing check with a hint under each failing field, then sends the creation; the
// server's refusals become the same hints, the minibank for a missing price, or the error
// service's popup. A press while a creation runs does nothing. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_logo_creation_view_model.h"
#include "game/view_models/modules/settings/language_item_view_model.h"

namespace game {

class ILoginModelReadonly;

class AllianceCreateViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr const char* AttentionTitleNameAlreadyTakenKey =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/title-exists#label";
  static constexpr const char* AttentionTitleShortKey =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/short#label";
  static constexpr const char* AttentionTitleShortIsShortKey =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/title-short#label";
  // The letter before "ontent" is the Cyrillic U+0441, as the text tables hold it.
  // clang-format off
  static constexpr const char* AttentionTitleInappropriateContentKey =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/inappropriate-сontent#label";
  // clang-format on
  static constexpr const char* AttentionFieldIsEmptyKey =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/field-empty#label";
  // {0} the lowest allowed level.
  static constexpr const char* AttentionMinLevelKey =
      "l10n:alliance-form/create-tab/body/left/input-field/min-level-low#label";
  // clang-format off
  static constexpr const char* AttentionTitleWrongContentKey =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/title-short/wrong-content#label";
  // clang-format on
  // Lengths count UTF-16 units, as the input field does, after trimming white space.
  static constexpr int32_t AbbreviationLength = 3;
  static constexpr int32_t TitleMinLength = 3;

  std::shared_ptr<AllianceLogoCreationViewModel> ClanLogoConstructor =
      std::make_shared<AllianceLogoCreationViewModel>();
  std::shared_ptr<LanguageItemViewModel> SelectedLanguage =
      std::make_shared<LanguageItemViewModel>();
  core::StringProperty Title;
  core::StringProperty AttentionTextTitle;
  core::StringProperty TitleShort;
  core::StringProperty AttentionTextTitleShort;
  core::StringProperty Description;
  core::StringProperty AttentionTextDescription;
  core::StringProperty AttentionTextMinLevel;
  // In crystals.
  core::DoubleProperty Price;
  core::BoolProperty IsOpen{true};
  core::IntProperty MinLevel;

  VIEW_MODEL(AllianceCreateViewModel, GameplayRefreshableViewModel, VM_FIELD(ClanLogoConstructor),
             VM_FIELD(SelectedLanguage), VM_FIELD(Title), VM_FIELD(AttentionTextTitle),
             VM_FIELD(TitleShort), VM_FIELD(AttentionTextTitleShort), VM_FIELD(Description),
             VM_FIELD(AttentionTextDescription), VM_FIELD(AttentionTextMinLevel), VM_FIELD(Price),
             VM_FIELD(IsOpen), VM_FIELD(MinLevel), VM_COMMAND(OnStatusOpen),
             VM_COMMAND(OnStatusClose), VM_COMMAND(OnAllianceCreate), VM_COMMAND(OnLanguageChange),
             VM_COMMAND(OnAttentionReset))

  void OnStatusOpen() { IsOpen.Set(true); }
  void OnStatusClose() { IsOpen.Set(false); }
  void OnAllianceCreate();
  // The language popup over the shown language; a pick shows the picked one.
  void OnLanguageChange();
  // Empties the four hints.
  void OnAttentionReset();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // False, with the hints written, when a check fails.
  bool PassesChecks();
  void OnCreateFailed(const std::exception_ptr& e);
  void ShowLanguage(Language language);

  Resources _creationPrice;
  // The alliance section's minimum; none without the section (the server judges).
  std::optional<int32_t> _minLevel;
  // Counts enablings, so that a reply acts only on the enabling that sent its command.
  int64_t _enabling = 0;
  bool _creating = false;
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<IProfanityFilterService> _profanityFilter =
      core::PullRequired<IProfanityFilterService>();
  core::Dep<core::ILogicCmdErrorService> _errorService =
      core::PullRequired<core::ILogicCmdErrorService>();
};

}  // namespace game
