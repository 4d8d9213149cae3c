/*
 * Registers the view component types with the engine's component registry in a single call. It
 * keeps no state of its own and works only on the registry it is given.
 */
#include "core/views/view_components.h"

#include "core/views/binding_master_path.h"
#include "core/views/collection_binding.h"
#include "core/views/ignore_master_path.h"
#include "core/views/map_binding.h"
#include "core/views/member_printer.h"
#include "core/views/services/layers_root.h"
#include "core/views/view.h"
#include "core/views/wide_screen_fit.h"
#include "platform/engine/component_registry.h"

namespace core {

void RegisterViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<BindingMasterPath>();
  registry.Register<IgnoreMasterPath>();
  // This covers View with its default template arguments only; a View with other arguments is a
  // distinct type that this line does not register.
  registry.Register<View<>>();
  registry.Register<CollectionBinding>();
  registry.Register<IntMapBinding>();
  registry.Register<LongMapBinding>();
  registry.Register<MemberPrinter>();
  registry.Register<ScreenAspectController>();
  registry.Register<LayersRoot>();
  registry.Register<CanvasLayerSetup>();
  registry.Register<CanvasSortingLayerSetter>();
  registry.Register<CustomLayerSetter>();
  registry.Register<DynamicRootLayerCamera>();
  registry.Register<SceneLayersSetup>();
}

}  // namespace core
