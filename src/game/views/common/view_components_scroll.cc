/*
 * Adds the scroll, slide, sound and tooltip components to the registry passed in, in order of type
 * name and independently of each other.
 */
#include "game/views/common/view_components.h"

#include "game/views/common/scroll/scroll_components.h"
#include "game/views/common/slides/slide_show.h"
#include "game/views/common/sound/audio_components.h"
#include "game/views/common/tooltips/tooltip_bindings.h"
#include "game/views/common/tooltips/tooltip_window.h"

namespace game {

void RegisterScrollViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AudioOnAnimation>();
  registry.Register<AudioOnClick>();
  registry.Register<BoolScrollToItemBinding>();
  registry.Register<CarouselScrollSelectorBinding>();
  // Four tooltips come as pairs, the tooltip and the binding named after it, and this one has a
  // bool activity binding as well. Each is a component of its own, so a new tooltip of this kind
  // needs a line for both halves.
  registry.Register<DescriptionTooltip>();
  registry.Register<DescriptionTooltipBinding>();
  registry.Register<DescriptionTooltipBoolAcitivityBinding>();
  registry.Register<FactionAchievementTooltip>();
  registry.Register<FactionAchievementTooltipBinding>();
  registry.Register<FactionTypeInfoTooltip>();
  registry.Register<FactionTypeInfoTooltipBinding>();
  registry.Register<ResetScrollPosition>();
  registry.Register<RewardChestTooltip>();
  registry.Register<RewardChestTooltipBinding>();
  registry.Register<ScrollSmoothly>();
  registry.Register<ScrollToPosition>();
  registry.Register<SetScrollPositionOnClick>();
  registry.Register<SlidesBinding>();
  registry.Register<SlideShow>();
  registry.Register<SlideShowPins>();
  registry.Register<SnapToElement>();
  registry.Register<TooltipBody>();
  registry.Register<TriggerScrollToItemBinding>();
}

}  // namespace game
