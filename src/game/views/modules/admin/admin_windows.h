/*
 * Ties each developer screen to its view model through the template argument of core::Window,
 * which leaves the class bodies with nothing but the component declaration. The class name given
 * to ENGINE_COMPONENT is the type name templates use, and it can differ from the name a window is
 * opened by, as two classes below show.
 */
#pragma once

// The windows of the developers' tools: each binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/admin/admin_advertisement_view_model.h"
#include "game/view_models/modules/admin/admin_ai_logs_view_model.h"
#include "game/view_models/modules/admin/admin_form_view_model.h"
#include "game/view_models/modules/admin/admin_inventory_view_model.h"
#include "game/view_models/modules/admin/admin_scenes_view_model.h"
#include "game/view_models/modules/admin/force_login_view_model.h"
#include "game/view_models/modules/admin/inventory_items_preview_view_model.h"
#include "game/view_models/modules/admin/scene_objects_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AdminForm final : public core::Window<AdminFormViewModel> {
 public:
  // The second argument is Component rather than the core::Window base, here and in the classes
  // below. No EF entries follow, because these windows declare no fields.
  ENGINE_COMPONENT(AdminForm, Component);
};

class AdminForceLoginForm final : public core::Window<ForceLoginViewModel> {
 public:
  ENGINE_COMPONENT(AdminForceLoginForm, Component);
};

// Opened as "AdminInvenoryForm".
class AdminInventoryForm final : public core::Window<AdminInventoryViewModel> {
 public:
  // Takes the spelling of the class; the name the window is opened by lacks the "t", so one can't
  // stand in for the other.
  ENGINE_COMPONENT(AdminInventoryForm, Component);
};

class AdminScenesForm final : public core::Window<AdminScenesViewModel> {
 public:
  ENGINE_COMPONENT(AdminScenesForm, Component);
};

class AdminAiLogsForm final : public core::Window<AdminAiLogsViewModel> {
 public:
  ENGINE_COMPONENT(AdminAiLogsForm, Component);
};

// Opened as "AdminAdvertisementPopup".
class AdTrackerPopup final : public core::Window<AdminAdvertisementViewModel> {
 public:
  ENGINE_COMPONENT(AdTrackerPopup, Component);
};

class InventoryItemsPreviewForm final : public core::Window<InventoryItemsPreviewFormViewModel> {
 public:
  ENGINE_COMPONENT(InventoryItemsPreviewForm, Component);
};

class SceneObjectsForm final : public core::Window<SceneObjectsFormViewModel> {
 public:
  ENGINE_COMPONENT(SceneObjectsForm, Component);
};

}  // namespace game
