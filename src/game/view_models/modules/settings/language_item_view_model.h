#pragma once

// A selectable language row: shows the language's localised name and tells its selection
// callback when it is picked (the Select command) or set up as selected. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/common/language.h"

namespace game {

struct LanguageItemParams {
  Language Index = Language::None;
  bool Selected = false;
  std::function<void(const std::shared_ptr<core::ISelectable>&)> OnSelect;
};

class LanguageItemViewModel final : public core::RootSimpleViewModel,
                                    public core::ISelectable,
                                    public core::ISettableViewModel<LanguageItemParams> {
 public:
  using Params = LanguageItemParams;
  // Filled with the lower-case locale code of the language.
  static constexpr std::string_view LanguageLocalizePattern =
      "l10n:settings-popup/settings/language?id={0}#label";

  core::BoolProperty IsSelected;
  // The Language value shown.
  core::IntProperty LanguageIndex;
  core::StringProperty LanguageName;

  VIEW_MODEL(LanguageItemViewModel, core::RootSimpleViewModel, VM_FIELD(IsSelected),
             VM_FIELD(LanguageIndex), VM_FIELD(LanguageName), VM_COMMAND(Select))

  // Takes the language and the callback, calls Select when the params say selected (a reused
  // row not selected forgets its earlier selection), then shows the language and its name.
  void Set(const Params& params) override;
  // The row's click: the selection callback with this row; nothing without one.
  void Select();
  // The language's name: empty for a language without a locale code, else the pattern's text
  // for the code in lower case (the pattern itself without a localization service).
  std::string GetLanguageName(Language language) const;

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  // The Language value last set.
  int32_t Id() const override { return _id; }

  // Called with the row when it is selected.
  std::function<void(const std::shared_ptr<core::ISelectable>&)> OnSelect;

 private:
  int32_t _id = static_cast<int32_t>(Language::None);
  core::Dep<core::ILocalization> _localization = core::Pull<core::ILocalization>();
};

}  // namespace game
