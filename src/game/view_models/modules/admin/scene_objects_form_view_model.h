#pragma once

// The developers' scene-object browser: every scene object type id, one at a time, stepped
// through back and forth (wrapping at both ends) or found by its name, so that the view shows
// the type's graphics. The ids are in ascending order of their values read as unsigned numbers,
// so the negative placeholders come last. Enabling shows the first id again. Main thread.

#include <cstddef>
#include <vector>

#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/view_models/modules/admin/navigation/scene_objects_form_navigation.h"

namespace game {

class SceneObjectsFormViewModel final
    : public core::WindowSimpleViewModel<SceneObjectsFormNavigation> {
 public:
  // The shown type's name.
  core::StringProperty Name;
  // The name typed for a search.
  core::StringProperty InputTypeId;
  // The shown type id.
  core::IntProperty TypeId;

  VIEW_MODEL(SceneObjectsFormViewModel, core::WindowSimpleViewModel<SceneObjectsFormNavigation>,
             VM_FIELD(Name), VM_FIELD(InputTypeId), VM_FIELD(TypeId), VM_COMMAND(OnPreviousClick),
             VM_COMMAND(OnNextClick), VM_COMMAND(OnSearchClick))

  SceneObjectsFormViewModel();

  void OnPreviousClick();
  void OnNextClick();
  // The first id whose name is the typed one, ignoring letter case; without one, the Error line
  // "Couldn't find SceneObjectTypeId with {text} value." and an emptied field.
  void OnSearchClick();

 protected:
  void OnEnabled() override;

 private:
  void Show(std::size_t position);

  std::vector<SceneObjectTypeId> _typeIds;
  std::size_t _position = 0;
};

}  // namespace game
