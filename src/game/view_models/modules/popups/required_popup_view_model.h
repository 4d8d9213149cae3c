#pragma once

// The requirement popups: the localised title and text, the picture and one row per required
// item. Derived popups give their own text (GetDescription) and rows (GetParams).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "game/view_models/modules/popups/requirement_view_model.h"

namespace game {

template <class T, class TElement>
class RequiredPopupBaseViewModel : public core::WindowSimpleViewModel<T> {
  static_assert(std::is_base_of_v<RequiredPopupNavigation, T>, "T is a RequiredPopupNavigation");
  static_assert(std::is_base_of_v<RequirementViewModel, TElement>,
                "TElement is a RequirementViewModel");

 public:
  core::StringProperty Title;
  core::IntProperty Icon;
  core::StringProperty Description;
  core::Collection<TElement> Requirements;

  VIEW_MODEL(RequiredPopupBaseViewModel, core::WindowSimpleViewModel<T>, VM_FIELD(Title),
             VM_FIELD(Icon), VM_FIELD(Description), VM_FIELD(Requirements),
             VM_COMMAND(OnCloseButtonClick))

  // The close button: closes the popup's navigation.
  void OnCloseButtonClick() {
    if (const auto& navigation = this->Navigation()) navigation->Close();
  }

 protected:
  void OnEnabled() override {
    core::WindowSimpleViewModel<T>::OnEnabled();
    const auto& navigation = this->Navigation();
    if (!navigation) return;  // enabled before any opening: nothing to show
    Title.SetLocalizedValue(navigation->Title);
    Description.Set(GetDescription());
    Icon.Set(navigation->Icon);
    const std::vector<RequirementParams> params = GetParams();
    core::CollectionSetterExtensions::Set(Requirements, params);
  }

  // The navigation's text key, localised.
  virtual std::string GetDescription() {
    return Localization->Localize(this->Navigation()->Description);
  }

  // One row per required item type, in order; a row's click closes the popup.
  virtual std::vector<RequirementParams> GetParams() {
    std::vector<RequirementParams> params;
    for (const InventoryItemTypeId id : this->Navigation()->InventoryItemTypeIds) {
      params.push_back({id,
                        [weak = this->WeakFrom(this)] {
                          if (auto self = weak.lock()) self->OnCloseButtonClick();
                        },
                        {}});
    }
    return params;
  }

  core::Dep<core::ILocalization> Localization = core::PullRequired<core::ILocalization>();
};

using PlainRequiredPopupBase =
    RequiredPopupBaseViewModel<RequiredPopupNavigation, RequirementViewModel>;

// The window "RequiredPopup".
class RequiredPopupViewModel final : public PlainRequiredPopupBase {
 public:
  VIEW_MODEL(RequiredPopupViewModel, PlainRequiredPopupBase)
};

}  // namespace game
