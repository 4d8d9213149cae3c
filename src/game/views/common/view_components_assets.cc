/*
 * Fills the registry with the asset group: one Register call per concrete type, all on the
 * registry passed in, with nothing kept between calls. Register needs the full definition of each
 * type to compile its factory and field copies, which is why every component's header is included
 * here. A new component of this group needs both its include and its line in the function.
 */
#include "game/views/common/view_components.h"

#include "game/views/common/add_intend_from_safe_area.h"
#include "game/views/common/admin_service.h"
#include "game/views/common/animation/animated_layout.h"
#include "game/views/common/animation/animator_switches.h"
#include "game/views/common/animation/scene_object_disappearer.h"
#include "game/views/common/back_button_service.h"
#include "game/views/common/bundles/bundle_bindings.h"
#include "game/views/common/bundles/prefab_bundle_loader.h"
#include "game/views/common/bundles/progress_visualizer.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "game/views/common/bundles/texture_bundle_loader.h"
#include "game/views/common/colors/button_renderer_highlight.h"
#include "game/views/common/colors/hsl_bindings.h"
#include "game/views/common/colors/hsl_controller.h"
#include "game/views/common/colors/image_flip.h"
#include "game/views/common/colors/renderer_hsv_control.h"
#include "game/views/common/localization/text_localizer.h"
#include "game/views/common/modules/module_loader.h"
#include "game/views/common/modules/module_loader_by_path.h"
#include "game/views/common/modules/resource_bindings.h"
#include "game/views/common/view_components.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/native_dialogs/native_dialogs_receiver.h"
#include "plugins/notifications/push_notifications_receiver.h"
#include "plugins/screen/safe_area_fitter.h"

namespace game {

void RegisterAssetViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<ActivityProgressVisualizer>();
  registry.Register<AddIntendFromSafeArea>();
  // AdminService and BackButtonService are registered because they are components that templates
  // can place on objects. UrlService and ViralityService derive from core::Service without being
  // components, so they have no line in these lists.
  registry.Register<AdminService>();
  registry.Register<AnimatedLayoutBinding>();
  registry.Register<AnimatedLayoutController>();
  registry.Register<AnimatedLayoutItem>();
  registry.Register<AnimateOnDisable>();
  registry.Register<BackButtonService>();
  registry.Register<BoolActivityHslBinding>();
  registry.Register<BoolHslBinding>();
  registry.Register<ButtonPressHsv>();
  registry.Register<ButtonRendererHighlight>();
  registry.Register<DisableAnimator>();
  registry.Register<HslController>();
  registry.Register<ImageFlip>();
  registry.Register<ImageWithHsl>();
  // The five plugins:: types are registered beside the game's own so that templates can use them
  // in the same way. They need the qualifier because this function is in namespace game.
  registry.Register<plugins::IgnoreSafeAreaFitter>();
  registry.Register<IntHslBinding>();
  // A Register call covers exactly the type it names. The module loader, its binding and the
  // by-path loader are therefore three lines, and removing one leaves that type without a factory
  // even though its relatives stay registered.
  registry.Register<ModuleLoader>();
  registry.Register<ModuleLoaderBinding>();
  registry.Register<ModuleLoaderByPath>();
  registry.Register<plugins::NativeDialogsReceiver>();
  registry.Register<ObstacleSceneObjectDisappearer>();
  registry.Register<PrefabBundleLoader>();
  registry.Register<plugins::PushNotificationsReceiver>();
  registry.Register<RendererHsvControl>();
  registry.Register<plugins::SafeAreaFitter>();
  registry.Register<SceneObjectDisappearer>();
  registry.Register<ShaderTime>();
  registry.Register<ShaderTimeGlobal>();
  registry.Register<SingleAnimationController>();
  // The type name is what templates refer to, so renaming a class in this list also changes the
  // name that existing templates have to use.
  registry.Register<SpiningProgressVisualizer>();
  registry.Register<SpriteBundleBinding>();
  registry.Register<SpriteBundleLoader>();
  registry.Register<SpriteLoader>();
  registry.Register<TextLocalizer>();
  registry.Register<TextureBundleBinding>();
  registry.Register<TextureBundleLoader>();
  registry.Register<TextureLoader>();
  registry.Register<plugins::ZendeskBehaviour>();
}

}  // namespace game
