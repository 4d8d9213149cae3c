/*
 * Adds the remaining small components to the registry passed in, one call per concrete type. One
 * of them is nested in a view model, which is why a view model header is included among the widget
 * headers.
 */
#include "game/views/common/view_components.h"

#include "game/view_models/modules/admin/crash_debug_view_model.h"
#include "game/views/common/widgets/bool_material_binding.h"
#include "game/views/common/widgets/camera_follow_ui.h"
#include "game/views/common/widgets/layout_widgets.h"
#include "game/views/common/widgets/mesh_widgets.h"
#include "game/views/common/widgets/small_widgets.h"

namespace game {

void RegisterWidgetViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AlphaCameraFollowUi>();
  // The crash tests' launcher, found by its object's name in a developer's scene.
  registry.Register<CrashDebugViewModel::RoutineLauncherComponent>();
  registry.Register<BoolMaterialBinding>();
  registry.Register<DelayedActivator>();
  registry.Register<EnableAsLastSibling>();
  registry.Register<EnableSetter>();
  registry.Register<EventCameraRayTracer>();
  registry.Register<EventsProvider>();
  registry.Register<ForceUpdateClickProvider>();
  registry.Register<Frame>();
  registry.Register<GridElementsHorizontalExpand>();
  registry.Register<HiglightOnDrag>();
  registry.Register<InteractableWidget>();
  registry.Register<ListItemVisibilityBinding>();
  registry.Register<OnDragImageSwapper>();
  registry.Register<RemapUITexcoord>();
  registry.Register<ResetAnchor>();
  // RotateCameraFollowUi is open to derivation through its virtual OnAwake,
  // GetCameraRotateTransform and UpdateRotationImpl. A derived component needs a Register line of
  // its own, since this one creates only the base type.
  registry.Register<RotateCameraFollowUi>();
  registry.Register<ScrollActivitySetter>();
  registry.Register<SiblingActivator>();
  registry.Register<SiblingIndexToText>();
  registry.Register<TextExtended>();
  registry.Register<TextSettingsApplier>();
}

}  // namespace game
