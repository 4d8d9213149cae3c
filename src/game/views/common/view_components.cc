#include "game/views/common/view_components.h"

#include "game/views/common/add_intend_from_safe_area.h"
#include "game/views/common/animation/animated_layout.h"
#include "game/views/common/animation/animator_switches.h"
#include "game/views/common/animation/scene_object_disappearer.h"
#include "game/views/common/back_button_service.h"
#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/bindings/click_bindings.h"
#include "game/views/common/bindings/color_picker.h"
#include "game/views/common/bindings/dictionary_bindings.h"
#include "game/views/common/bindings/drag_drop_bindings.h"
#include "game/views/common/bindings/input_bindings.h"
#include "game/views/common/bindings/multi_value_bindings.h"
#include "game/views/common/bindings/progress_bar_pro.h"
#include "game/views/common/bindings/remote_collection_bindings.h"
#include "game/views/common/bindings/slider_bindings.h"
#include "game/views/common/bindings/text_bindings.h"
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
#include "game/views/common/scroll/scroll_components.h"
#include "game/views/common/slides/slide_show.h"
#include "game/views/common/sound/audio_components.h"
#include "game/views/common/tooltips/tooltip_bindings.h"
#include "game/views/common/tooltips/tooltip_window.h"
#include "game/views/common/tweens/bool_rotation_binding.h"
#include "game/views/common/tweens/material_tween_bindings.h"
#include "game/views/common/tweens/notification_tween.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/tween_color_binding.h"
#include "game/views/common/tweens/tween_size_binding.h"
#include "game/views/common/tweens/value_tweens.h"
#include "game/views/common/widgets/bool_material_binding.h"
#include "game/views/common/widgets/camera_follow_ui.h"
#include "game/views/common/widgets/layout_widgets.h"
#include "game/views/common/widgets/mesh_widgets.h"
#include "game/views/common/widgets/small_widgets.h"

namespace game {

void RegisterViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<ActivityProgressVisualizer>();
  registry.Register<AddIntendFromSafeArea>();
  registry.Register<AlphaCameraFollowUi>();
  registry.Register<AnimatedLayoutBinding>();
  registry.Register<AnimatedLayoutController>();
  registry.Register<AnimatedLayoutItem>();
  registry.Register<AnimateOnDisable>();
  registry.Register<AnimationEventBinding>();
  registry.Register<AudioOnAnimation>();
  registry.Register<AudioOnClick>();
  registry.Register<BackButtonService>();
  registry.Register<BarMaxValueBinding>();
  registry.Register<BarViewSizeImageFill>();
  registry.Register<BarViewValueText>();
  registry.Register<BitFlagPropertyMaterialTweenBinding>();
  registry.Register<BoolActivityBinding>();
  registry.Register<BoolActivityCanvasGroupBinding>();
  registry.Register<BoolActivityComponentBinding>();
  registry.Register<BoolActivityHslBinding>();
  registry.Register<BoolActivityOnConditionBinding>();
  registry.Register<BoolColorBinding>();
  registry.Register<BoolHslBinding>();
  registry.Register<BoolMaterialBinding>();
  registry.Register<BoolRotationBinding>();
  registry.Register<BoolScrollToItemBinding>();
  registry.Register<BoolSpriteBinding>();
  registry.Register<BoolTransparencyBinding>();
  registry.Register<ButtonActivityBinding>();
  registry.Register<ButtonImageActivityBinding>();
  registry.Register<ButtonPressHsv>();
  registry.Register<ButtonRendererHighlight>();
  registry.Register<CarouselScrollSelectorBinding>();
  registry.Register<ChatInputBinding>();
  registry.Register<CircleSliderBinding>();
  registry.Register<CollectionElementViewBinding>();
  registry.Register<ColorPicker>();
  registry.Register<DelayedActivator>();
  registry.Register<DescriptionTooltip>();
  registry.Register<DescriptionTooltipBinding>();
  registry.Register<DescriptionTooltipBoolAcitivityBinding>();
  registry.Register<DictionarySpriteBinding>();
  registry.Register<DictionarySpriteRemoteBinding>();
  registry.Register<DisableAnimator>();
  registry.Register<DoubleActivityBinding>();
  registry.Register<DoubleToTextBinding>();
  registry.Register<DragBinding>();
  registry.Register<DragHigligthBinding>();
  registry.Register<DropBinding>();
  registry.Register<EnableAsLastSibling>();
  registry.Register<EnableSetter>();
  registry.Register<EventCameraRayTracer>();
  registry.Register<EventsProvider>();
  registry.Register<FloatToTextBinding>();
  registry.Register<ForceUpdateClickProvider>();
  registry.Register<Frame>();
  registry.Register<GridElementsHorizontalExpand>();
  registry.Register<HiglightOnDrag>();
  registry.Register<HslController>();
  registry.Register<ImageFlip>();
  registry.Register<ImageWithHsl>();
  registry.Register<IntActivityBinding>();
  registry.Register<IntActivityComponentBinding>();
  registry.Register<InteractableWidget>();
  registry.Register<IntHslBinding>();
  registry.Register<IntInputBinding>();
  registry.Register<IntNullableActivityBinding>();
  registry.Register<IntPropertyCompareActivityBinding>();
  registry.Register<IntPropertyCompareColorBinding>();
  registry.Register<IntPropertyOnClickBinding>();
  registry.Register<IntSliderBinding>();
  registry.Register<IntToColorBinding>();
  registry.Register<IntToTextBinding>();
  registry.Register<IntTransparencyBinding>();
  registry.Register<ListItemVisibilityBinding>();
  registry.Register<ModuleLoader>();
  registry.Register<ModuleLoaderBinding>();
  registry.Register<ModuleLoaderByPath>();
  registry.Register<MultiActivityBinding>();
  registry.Register<MultiColorBinding>();
  registry.Register<MultiMeshBinding>();
  registry.Register<MultiSpriteImageBinding>();
  registry.Register<MultiSpriteRendererBinding>();
  registry.Register<MultiTextLocalizerBinding>();
  registry.Register<NotificationBaseTween>();
  registry.Register<NotificationTween>();
  registry.Register<NullableIntMultiActivityBinding>();
  registry.Register<NullableTransparencyBinding>();
  registry.Register<ObstacleSceneObjectDisappearer>();
  registry.Register<OnClickBinding>();
  registry.Register<OnColorChangeCommandBinding>();
  registry.Register<OnDoubleClickBinding>();
  registry.Register<OnDragImageSwapper>();
  registry.Register<OnInputFocusBinding>();
  registry.Register<OnLongTouchBinding>();
  registry.Register<OnScreenInteractionBinding>();
  registry.Register<PrefabBundleLoader>();
  registry.Register<ProgressBarBinding>();
  registry.Register<ProgressBarPro>();
  registry.Register<RemapUITexcoord>();
  registry.Register<RemotePrefabCollectionBinding>();
  registry.Register<RemoteSpriteCollectionBinding>();
  registry.Register<RendererHsvControl>();
  registry.Register<ResetAnchor>();
  registry.Register<ResetScrollPosition>();
  registry.Register<RewardChestTooltip>();
  registry.Register<RewardChestTooltipBinding>();
  registry.Register<RotateCameraFollowUi>();
  registry.Register<SceneObjectDisappearer>();
  registry.Register<ScrollActivitySetter>();
  registry.Register<ScrollSmoothly>();
  registry.Register<ScrollToPosition>();
  registry.Register<SetScrollPositionOnClick>();
  registry.Register<ShaderTime>();
  registry.Register<ShaderTimeGlobal>();
  registry.Register<SiblingActivator>();
  registry.Register<SiblingIndexToText>();
  registry.Register<SingleAnimationController>();
  registry.Register<SliderBinding>();
  registry.Register<SlidesBinding>();
  registry.Register<SlideShow>();
  registry.Register<SlideShowPins>();
  registry.Register<SnapToElement>();
  registry.Register<SpiningProgressVisualizer>();
  registry.Register<SpriteBundleBinding>();
  registry.Register<SpriteBundleLoader>();
  registry.Register<SpriteLoader>();
  registry.Register<StringActivityBinding>();
  registry.Register<StringInputBinding>();
  registry.Register<StringToTextBinding>();
  registry.Register<StringToTextEllipsisBinding>();
  registry.Register<SwipeController>();
  registry.Register<TextEllipsisBinding>();
  registry.Register<TextExtended>();
  registry.Register<TextLocalizer>();
  registry.Register<TextSettingsApplier>();
  registry.Register<TextureBundleBinding>();
  registry.Register<TextureBundleLoader>();
  registry.Register<TextureLoader>();
  registry.Register<TimerBinding>();
  registry.Register<TooltipBody>();
  registry.Register<TriggerCommandBinding>();
  registry.Register<TriggerScrollToItemBinding>();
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
