/*
 * Adds the tween components to the registry passed in, in order of type name and independently of
 * each other.
 */
#include "game/views/common/view_components.h"

#include "game/views/common/tweens/bool_rotation_binding.h"
#include "game/views/common/tweens/material_tween_bindings.h"
#include "game/views/common/tweens/notification_tween.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/tween_color_binding.h"
#include "game/views/common/tweens/tween_size_binding.h"
#include "game/views/common/tweens/value_tweens.h"

namespace game {

void RegisterTweenViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<BitFlagPropertyMaterialTweenBinding>();
  registry.Register<BoolRotationBinding>();
  // NotificationBaseTween and NotificationTween are both listed because each can be named by a
  // template, and registering one does not provide a factory for the other. The same holds for
  // TweenColor and TweenColorBinding below.
  registry.Register<NotificationBaseTween>();
  registry.Register<NotificationTween>();
  registry.Register<SwipeController>();
  registry.Register<TweenAnchoredPosition>();
  registry.Register<TweenCanvasGroupAlpha>();
  registry.Register<TweenColor>();
  registry.Register<TweenColorBinding>();
  registry.Register<TweenHsv>();
  registry.Register<TweenMaterialFloatParameter>();
  registry.Register<TweenPosition>();
  registry.Register<TweenProgress>();
  registry.Register<TweenRotation>();
  registry.Register<TweenSizeBinding>();
  registry.Register<TweenSizeDelta>();
  registry.Register<TweenSizeOnPress>();
}

}  // namespace game
