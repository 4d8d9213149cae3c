#pragma once

// The block of an alliance's public facts (names, description, language, members, entry level,
// open or closed, state), filled from the loaded alliance, a visited one or a search result.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/view_models/modules/alliances/alliance_info_settable_data.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "game/view_models/modules/settings/language_item_view_model.h"

namespace game {

class IGameplayModelReadonly;

enum class AllianceInfoState : int32_t {
  Mine = 0,
  Alien = 1,
  Deleted = 2,
};

enum class AllianceStatus : int32_t {
  Close = 0,
  Open = 1,
};

class AllianceCommonInfoViewModel final : public core::RootSimpleViewModel {
 public:
  // A row of a search result.
  struct SimpleSettableData {
    ::game::AllianceNote AllianceNote;
    // A locale code; empty keeps the language shown before.
    std::string Language;
    int32_t MinLevelRequired = 0;
  };

  std::shared_ptr<LanguageItemViewModel> SelectedLanguage =
      std::make_shared<LanguageItemViewModel>();
  std::shared_ptr<AllianceLogoViewModel> Logo = std::make_shared<AllianceLogoViewModel>();
  // An AllianceInfoState.
  core::IntProperty State;
  core::StringProperty Title;
  core::StringProperty TitleShort;
  core::StringProperty Description;
  core::IntProperty MinLevel;
  // An AllianceStatus.
  core::IntProperty Status;
  core::IntProperty Members;

  VIEW_MODEL(AllianceCommonInfoViewModel, core::RootSimpleViewModel, VM_FIELD(SelectedLanguage),
             VM_FIELD(Logo), VM_FIELD(State), VM_FIELD(Title), VM_FIELD(TitleShort),
             VM_FIELD(Description), VM_FIELD(MinLevel), VM_FIELD(Status), VM_FIELD(Members))

  // From the model's loaded alliance, under the caller's read guard; nothing without one. The
  // state is Mine when the player's alliance is `allianceId`, Deleted while a deletion with a
  // known time is pending; players of rank Invited are not counted.
  void Set(const IGameplayModelReadonly& guard, int64_t allianceId);
  // From a visited alliance: names and count from its record, the rest from its data (a part
  // the data lacks leaves its fields as they were); always Alien.
  void Set(const AllianceInfoSettableData& data);
  // From a search result: names, count, emblem and level; the language only when given.
  // Description, status and state are not touched.
  void Set(const SimpleSettableData& data);

 private:
  void SetLanguage(const std::string& locale);
};

}  // namespace game
