#pragma once

// A row of bundle pictures paged by swipes, buttons or page dots. Three picture holders
// (previous, current, next) sit on a moving holder: a switch loads the coming picture into the
// neighbour holder, slides the holder by one slide width plus Space, and when the slide ends puts
// the holder back and shows the new picture in the current holder. A jump over several slides is
// a chain of fast single steps. No automatic advance, no wrap-around. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "core/view_models/property.h"
#include "core/views/single_binding.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/object.h"
#include "platform/engine/selectable.h"
#include "platform/engine/vector.h"

namespace game {

// One slide set: its id and the sprite names in showing order.
struct SlidesHolder {
  int32_t Id = 0;
  std::vector<std::string> SlideSpriteNames;
};

// The slide sets of a screen, by id.
class SlidesMap final : public platform::engine::DataAsset {
 public:
  std::vector<SlidesHolder> SlideHolderSpritesMap;

  // The names of the first set with that id; none when there is none.
  const std::vector<std::string>* GetSlideSpriteNames(int32_t id) const;
};

// The page dots: shown pins are copies of PinTemplate under this object, surplus ones are hidden
// and cached for reuse (the last cached first). The selected pin is the one not interactable.
class SlideShowPins final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::Button> PinTemplate;
  // Raised with the clicked pin's index among the shown ones.
  base::MulticastEvent<int32_t> OnPinClick;

  int32_t SelectedIndex() const { return _selectedIndex; }
  // Ignored outside the shown pins.
  void SetSelectedIndex(int32_t value);
  int32_t PinsCount() const { return static_cast<int32_t>(_pins.size()); }
  // A negative count changes nothing.
  void SetPinsCount(int32_t count);

  ENGINE_COMPONENT(SlideShowPins, Component, EF(PinTemplate));

 private:
  void Listen(platform::engine::Button& pin);
  void OnPinClicked(const platform::engine::Button* pin);

  int32_t _selectedIndex = 0;
  std::vector<platform::engine::ObjectRef<platform::engine::Button>> _pins;
  std::vector<platform::engine::ObjectRef<platform::engine::Button>> _pinsCache;
};

class SlideShow final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<SpriteBundleLoader> PrevSlide;
  platform::engine::ObjectRef<SpriteBundleLoader> CurSlide;
  platform::engine::ObjectRef<SpriteBundleLoader> NextSlide;
  platform::engine::ObjectRef<TweenPosition> HolderTweener;
  platform::engine::ObjectRef<game::SwipeController> SwipeController;  // may be empty
  platform::engine::ObjectRef<SlideShowPins> Pins;                     // may be empty
  base::MulticastEvent<> CanSwitchNextEvent;
  base::MulticastEvent<> CannotSwitchNextEvent;
  base::MulticastEvent<> CanSwitchPreviousEvent;
  base::MulticastEvent<> CannotSwitchPreviousEvent;
  float SwitchTime = 1.0f;
  float SwitchFastTime = 0.1f;
  float Space = 0.0f;

  const std::vector<std::string>& SlideSpriteNames() const { return _slideSpriteNames; }
  // Stops a running switch and shows the new list at once; an index beyond it moves to its last
  // slide (0 for an empty list).
  void SetSlideSpriteNames(std::vector<std::string> names);
  int32_t CurrentSlideIndex() const { return _currentSlideIndex; }
  // Shows the slide at once, stopping a running switch; ignored outside the list or when current.
  void SetCurrentSlideIndex(int32_t value);
  bool CanSwitchNext() const;
  bool CanSwitchPrevious() const { return _currentSlideIndex > 0; }
  bool IsSwitching() const { return _isPlayAnim; }

  // Each ignored while a switch runs or at the end of the list.
  void SwitchToNext();
  void SwitchToPrevious();
  // A neighbour in one step of SwitchTime, a farther slide by fast steps of SwitchFastTime.
  void SwitchToSlide(int32_t slideIndex);
  void OnSlideSwitched() { UpdateEvents(); }

  ENGINE_COMPONENT(SlideShow, Component, EF(PrevSlide), EF(CurSlide), EF(NextSlide),
                   EF(HolderTweener), EF(SwipeController), EF(Pins), EF(SwitchTime),
                   EF(SwitchFastTime), EF(Space), EF(_slideSpriteNames), EF(_currentSlideIndex));

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Init();
  void Uninitalize();
  void UpdateEvents();
  void OnSwiped(SwipeController::Directions direction);
  void ShowAround(int32_t index);
  void SelectPin();
  void ChainStep(int32_t direction, int32_t target, platform::engine::Vector2 side,
                 const platform::engine::ObjectRef<SpriteBundleLoader>& holder);
  void SwitchSlide(const std::string& name,
                   const platform::engine::ObjectRef<SpriteBundleLoader>& holder,
                   platform::engine::Vector2 side, float time, std::function<void()> finished);
  void OnSwitchFinished(const std::string& name,
                        const platform::engine::ObjectRef<SpriteBundleLoader>& holder,
                        const std::function<void()>& finished);
  void StopSwitchAnim();
  platform::engine::Transform* MovingHolder() const;

  std::vector<std::string> _slideSpriteNames;
  int32_t _currentSlideIndex = 0;
  bool _isPlayAnim = false;
  // The subscriptions made by Init, undone by Uninitalize.
  platform::engine::ObjectRef<game::SwipeController> _swipeSource;
  std::optional<base::HandlerId> _swipeHandler;
  platform::engine::ObjectRef<SlideShowPins> _pinsSource;
  std::optional<base::HandlerId> _pinsHandler;
};

// Fills SlideShow with the set of SlidesMap whose id is the integer at Path, from its first slide.
class SlidesBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<game::SlideShow> SlideShow;
  platform::engine::ObjectRef<game::SlidesMap> SlidesMap;

  ENGINE_COMPONENT(SlidesBinding, core::SingleBinding, EF(SlideShow), EF(SlidesMap));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _property = nullptr; }

 private:
  void OnChanged();

  std::shared_ptr<core::ViewProperty<int32_t>> _property;
};

}  // namespace game
