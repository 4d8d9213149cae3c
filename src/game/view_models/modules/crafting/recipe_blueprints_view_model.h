#pragma once

// The blueprint progress of a recipe's upgrade (which of its previous level's blueprints the
// player has learnt, as a bit flag and a "learnt of total" text) and the cell of a special recipe
// in a level row of the hero crafting tab, with its title and feature lines.
//
// Threads: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/crafting/recipe_view_model.h"

namespace game {

class RecipeBlueprintsViewModel : public core::SimpleViewModel {
 public:
  static constexpr std::string_view ProgressFormatLocalizeKey =
      "l10n:base-crafting/upgrade/progres#label";

  core::IntProperty RecipeId;
  core::IntProperty BlueprintsFlag;
  core::StringProperty Progress;

  VIEW_MODEL(RecipeBlueprintsViewModel, core::SimpleViewModel, VM_FIELD(RecipeId),
             VM_FIELD(BlueprintsFlag), VM_FIELD(Progress))

  void Set(core::GuardRef<IGameplayModelReadonly> guard, int32_t recipeId);

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class RecipeDescriptionItemViewModel : public core::RootSimpleViewModel,
                                       public core::ISettableViewModel<std::string> {
 public:
  core::StringProperty Description;

  VIEW_MODEL(RecipeDescriptionItemViewModel, core::RootSimpleViewModel, VM_FIELD(Description))

  void Set(const std::string& value) override { Description.Set(value); }
};

class SpecialCraftingItemViewModel : public core::RootSimpleViewModel,
                                     public core::ISettableViewModel<RecipeParams> {
 public:
  std::shared_ptr<RecipeViewModel> Item = std::make_shared<RecipeViewModel>();
  core::StringProperty Title;
  core::Collection<RecipeDescriptionItemViewModel> Descriptions;

  VIEW_MODEL(SpecialCraftingItemViewModel, core::RootSimpleViewModel, VM_FIELD(Item),
             VM_FIELD(Title), VM_FIELD(Descriptions))

  void Set(const RecipeParams& value) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
