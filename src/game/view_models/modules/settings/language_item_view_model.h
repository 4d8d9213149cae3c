#pragma once

// A selectable language row: shows the language's localised name and tells its select handler
// when it is picked (the Select command) or set as selected.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/common/language.h"

namespace game {

class LanguageItemViewModel;

struct LanguageItemParams {
  Language Index = Language::None;
  bool Selected = false;
  std::function<void(const std::shared_ptr<LanguageItemViewModel>&)> OnSelect;
};

class LanguageItemViewModel final : public core::RootSimpleViewModel,
                                    public core::ISelectable,
                                    public core::ISettableViewModel<LanguageItemParams> {
 public:
  using Params = LanguageItemParams;
  // Filled with the lower-case locale code of the language.
  static constexpr std::string_view NameKey = "l10n:settings-popup/settings/language?id={0}#label";

  core::StringProperty Name;
  core::BoolProperty IsSelected;

  VIEW_MODEL(LanguageItemViewModel, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(IsSelected),
             VM_COMMAND(Select))

  // Shows the language's name (NameKey) and, when the params say selected, calls their OnSelect
  // at once.
  void Set(const Params& params) override;
  // The row's click: its select handler with this row.
  void Select();

  Language Index() const noexcept { return _index; }
  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int32_t Id() const override { return static_cast<int32_t>(_index); }

 private:
  Language _index = Language::None;
  std::function<void(const std::shared_ptr<LanguageItemViewModel>&)> _onSelect;
};

}  // namespace game
