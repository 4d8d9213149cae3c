#pragma once

// The developers' scene fill panel, embedded in the admin form: an object of the typed type at
// the typed cell of the current scene, asked of the server as typed. A failure opens an alert
// with its full text; a success shows nothing (the reply brings the object). Main thread.

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"

namespace game {

class SceneFillViewModel final : public core::SimpleViewModel {
 public:
  core::IntProperty TypeId;
  core::IntProperty XPos;
  core::IntProperty YPos;

  VIEW_MODEL(SceneFillViewModel, core::SimpleViewModel, VM_FIELD(TypeId), VM_FIELD(XPos),
             VM_FIELD(YPos), VM_COMMAND(AddSceneObject))

  void AddSceneObject();
};

}  // namespace game
