/*
 * Adds the components that show or edit values to the registry passed in, one call per concrete
 * type. The calls are independent of each other and kept in order of type name.
 */
#include "game/views/common/view_components.h"

#include "game/views/common/bindings/input_bindings.h"
#include "game/views/common/bindings/multi_value_bindings.h"
#include "game/views/common/bindings/progress_bar_pro.h"
#include "game/views/common/bindings/remote_collection_bindings.h"
#include "game/views/common/bindings/slider_bindings.h"
#include "game/views/common/bindings/text_bindings.h"

namespace game {

void RegisterValueBindingViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AnimationEventBinding>();
  registry.Register<BarMaxValueBinding>();
  registry.Register<BarViewSizeImageFill>();
  registry.Register<BarViewValueText>();
  registry.Register<BoolColorBinding>();
  registry.Register<BoolSpriteBinding>();
  registry.Register<BoolTransparencyBinding>();
  registry.Register<ChatInputBinding>();
  registry.Register<CircleSliderBinding>();
  // Text output has one class per source type: double, float, int and string. A template must name
  // the one that fits its view model member.
  registry.Register<DoubleToTextBinding>();
  registry.Register<FloatToTextBinding>();
  registry.Register<IntInputBinding>();
  registry.Register<IntSliderBinding>();
  registry.Register<IntToTextBinding>();
  registry.Register<IntTransparencyBinding>();
  // The shared base MultiValueBinding is a class template, so it has no line itself; only concrete
  // classes made from it can be registered. BoolMaterialBinding is built on that base too, but it
  // is registered with the widgets.
  registry.Register<MultiActivityBinding>();
  registry.Register<MultiColorBinding>();
  registry.Register<MultiMeshBinding>();
  registry.Register<MultiSpriteImageBinding>();
  registry.Register<MultiSpriteRendererBinding>();
  registry.Register<MultiTextLocalizerBinding>();
  registry.Register<NullableTransparencyBinding>();
  registry.Register<OnScreenInteractionBinding>();
  registry.Register<ProgressBarBinding>();
  registry.Register<ProgressBarPro>();
  registry.Register<RemotePrefabCollectionBinding>();
  registry.Register<RemoteSpriteCollectionBinding>();
  registry.Register<SliderBinding>();
  registry.Register<StringInputBinding>();
  registry.Register<StringToTextBinding>();
  registry.Register<StringToTextEllipsisBinding>();
  registry.Register<TextEllipsisBinding>();
  registry.Register<TimerBinding>();
}

}  // namespace game
