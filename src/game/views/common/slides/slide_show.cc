/*
 * Shows a list of pictures one at a time and moves between them by swipes, page pins or direct
 * calls. _currentSlideIndex and _isPlayAnim carry the state: a switch first moves the index, then
 * runs the tween, and the finish handler settles the holders, clears the flag and reports which
 * directions remain open. Init connects swipes and pins and Uninitalize disconnects them; a new
 * list goes through both. Pins report clicks by index and are told the selected index in return.
 * The binding looks up a list by id, hands it over and then asks for the first slide.
 */
#include "game/views/common/slides/slide_show.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "platform/engine/game_object.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/transform.h"

namespace game {

using platform::engine::Button;
using platform::engine::ObjectRef;
using platform::engine::Vector2;
using platform::engine::Vector3;

const std::vector<std::string>* SlidesMap::GetSlideSpriteNames(int32_t id) const {
  for (const SlidesHolder& holder : SlideHolderSpritesMap) {
    // The pointer leads into this map's own storage, so it holds only while SlideHolderSpritesMap
    // is unchanged.
    if (holder.Id == id) return &holder.SlideSpriteNames;
  }
  return nullptr;
}

void SlideShowPins::SetSelectedIndex(int32_t value) {
  if (value < 0 || value >= PinsCount()) return;
  // The old index may lie beyond the row after SetPinsCount has shrunk it, hence the range check.
  // Freeing the old pin before blocking the new one also keeps a repeated selection of the same
  // index right: the pin ends not interactable.
  if (_selectedIndex >= 0 && _selectedIndex < PinsCount()) {
    if (auto previous = _pins[static_cast<std::size_t>(_selectedIndex)].Get()) {
      previous->Interactable = true;
    }
  }
  _selectedIndex = value;
  if (auto selected = _pins[static_cast<std::size_t>(value)].Get()) selected->Interactable = false;
}

void SlideShowPins::SetPinsCount(int32_t count) {
  if (count < 0) return;
  const auto wanted = static_cast<std::size_t>(count);
  while (_pins.size() > wanted) {
    auto pin = _pins.back().Get();
    _pins.pop_back();
    if (!pin) continue;
    // Listen subscribes again when the pin is reused; without this clearing one click would be
    // reported twice.
    pin->Clicked.Clear();
    pin->Owner().SetActive(false);
    // The pin may have been the selected one, and it must be clickable when it comes back from the
    // cache.
    pin->Interactable = true;
    _pinsCache.emplace_back(pin);
  }
  while (_pins.size() < wanted) {
    std::shared_ptr<Button> pin;
    // Cached pins whose object is gone are dropped until a live one turns up; a null pin after the
    // loop means a new copy is needed.
    while (!pin && !_pinsCache.empty()) {
      pin = _pinsCache.back().Get();
      _pinsCache.pop_back();
    }
    if (pin) {
      pin->Owner().SetActive(true);
      Listen(*pin);
      // Row order must follow index order, so a reused pin goes directly behind the last shown
      // one: if that one has sibling index 3, this one gets 4.
      if (!_pins.empty()) {
        if (auto last = _pins.back().Get()) {
          pin->GetTransform().SetSiblingIndex(last->GetTransform().GetSiblingIndex() + 1);
        }
      }
    } else {
      auto pinTemplate = PinTemplate.Get();
      if (!pinTemplate) throw base::NullReferenceException("PinTemplate");
      auto copy = platform::engine::Instantiate(pinTemplate->Owner(), &GetTransform());
      pin = copy->GetComponent<Button>();
      if (!pin) throw base::NullReferenceException("PinTemplate");
      copy->SetActive(true);
      Listen(*pin);
    }
    _pins.emplace_back(pin);
  }
}

void SlideShowPins::Listen(Button& pin) {
  const ObjectRef<SlideShowPins> self(std::static_pointer_cast<SlideShowPins>(shared_from_this()));
  // The pointer serves only as an identity to compare with; OnPinClicked finds the index at the
  // moment of the click.
  const Button* key = &pin;
  pin.Clicked.Subscribe([self, key] {
    if (auto pins = self.Get()) pins->OnPinClicked(key);
  });
}

void SlideShowPins::OnPinClicked(const Button* pin) {
  for (std::size_t i = 0; i < _pins.size(); ++i) {
    if (_pins[i].Get().get() == pin) {
      OnPinClick.Raise(static_cast<int32_t>(i));
      return;
    }
  }
}

void SlideShow::SetSlideSpriteNames(std::vector<std::string> names) {
  _slideSpriteNames = std::move(names);
  const auto count = static_cast<int32_t>(_slideSpriteNames.size());
  // Clamps before the index is used with the new list: index 4 with 3 names becomes 2.
  if (_currentSlideIndex >= count) _currentSlideIndex = count > 0 ? count - 1 : 0;
  // Runs after the names are replaced, so the ShowAround inside it already loads pictures of the
  // new list.
  if (_isPlayAnim) StopSwitchAnim();
  Uninitalize();
  Init();
}

void SlideShow::SetCurrentSlideIndex(int32_t value) {
  if (value < 0 || value == _currentSlideIndex ||
      value >= static_cast<int32_t>(_slideSpriteNames.size())) {
    return;
  }
  _currentSlideIndex = value;
  ShowAround(value);
  UpdateEvents();
  // The stop also drops the pending finish handler; otherwise a running switch or chain could
  // replace the picture chosen here.
  if (_isPlayAnim) StopSwitchAnim();
  SelectPin();
}

bool SlideShow::CanSwitchNext() const {
  // The size is cast before the subtraction, so an empty list gives -1 and the answer false
  // instead of an unsigned wrap.
  return _currentSlideIndex < static_cast<int32_t>(_slideSpriteNames.size()) - 1;
}

void SlideShow::SwitchToNext() {
  if (!CanSwitchNext() || _isPlayAnim) return;
  // The index moves before the tween starts, so during the slide it already names the coming
  // picture.
  ++_currentSlideIndex;
  SwitchSlide(_slideSpriteNames[static_cast<std::size_t>(_currentSlideIndex)], NextSlide,
              Vector2{-1, 0}, SwitchTime, nullptr);
}

void SlideShow::SwitchToPrevious() {
  if (_currentSlideIndex <= 0 || _isPlayAnim) return;
  --_currentSlideIndex;
  SwitchSlide(_slideSpriteNames[static_cast<std::size_t>(_currentSlideIndex)], PrevSlide,
              Vector2{1, 0}, SwitchTime, nullptr);
}

void SlideShow::SwitchToSlide(int32_t slideIndex) {
  if (_isPlayAnim || slideIndex < 0 ||
      slideIndex >= static_cast<int32_t>(_slideSpriteNames.size()) ||
      slideIndex == _currentSlideIndex) {
    return;
  }
  // Going from 1 to 4 gives direction 1, the NextSlide holder and side -1, as the content moves
  // left. Since 4 is not the neighbour 2, ChainStep visits 2, 3 and 4, each in SwitchFastTime.
  const int32_t direction = slideIndex > _currentSlideIndex ? 1 : -1;
  const auto& holder = direction > 0 ? NextSlide : PrevSlide;
  const Vector2 side{direction > 0 ? -1.0f : 1.0f, 0};
  if (slideIndex == _currentSlideIndex + direction) {
    _currentSlideIndex = slideIndex;
    SwitchSlide(_slideSpriteNames[static_cast<std::size_t>(slideIndex)], holder, side, SwitchTime,
                nullptr);
    return;
  }
  ChainStep(direction, slideIndex, side, holder);
}

void SlideShow::ChainStep(int32_t direction, int32_t target, Vector2 side,
                          const ObjectRef<SpriteBundleLoader>& holder) {
  // The target must lie in the given direction, or the index would run off the list. Each further
  // step starts from the finish handler of the one before, so a stop that clears the handlers ends
  // the whole chain at the current step.
  _currentSlideIndex += direction;
  const auto& name = _slideSpriteNames[static_cast<std::size_t>(_currentSlideIndex)];
  if (_currentSlideIndex == target) {
    SwitchSlide(name, holder, side, SwitchFastTime, nullptr);
    return;
  }
  const ObjectRef<SlideShow> self(std::static_pointer_cast<SlideShow>(shared_from_this()));
  SwitchSlide(name, holder, side, SwitchFastTime, [self, direction, target, side, holder] {
    if (auto show = self.Get()) show->ChainStep(direction, target, side, holder);
  });
}

void SlideShow::SwitchSlide(const std::string& name, const ObjectRef<SpriteBundleLoader>& holder,
                            Vector2 side, float time, std::function<void()> finished) {
  auto loader = holder.Get();
  if (!loader) throw base::NullReferenceException("holder");
  auto tween = HolderTweener.Get();
  if (!tween) throw base::NullReferenceException("HolderTweener");
  loader->SetSpriteUrl(name);
  loader->Owner().SetActive(true);
  Vector2 size{0, 0};
  if (auto rect = loader->Owner().GetComponent<platform::engine::RectTransform>()) {
    const auto bounds = rect->GetRect();
    size = Vector2{bounds.width, bounds.height};
  }
  // With a width of 800, a Space of 20 and side (-1, 0) the shift is (-820, 0), which brings the
  // next holder, placed at 820 by Init, to the middle.
  const Vector2 shift{size.x * side.x + Space * side.x, size.y * side.y + Space * side.y};
  tween->Stop();
  const ObjectRef<SlideShow> self(std::static_pointer_cast<SlideShow>(shared_from_this()));
  // The name is captured by copy, because the reference points into the slide list, which may be
  // replaced before the tween ends.
  tween->AddOnFinished(
      [self, name, holder, finished = std::move(finished)] {
        if (auto show = self.Get()) show->OnSwitchFinished(name, holder, finished);
      },
      true);
  // Set before Play, so that a finish reported from within Play would not have its cleared flag
  // overwritten.
  _isPlayAnim = true;
  tween->Play(time, Vector3{0, 0, 0}, Vector3{shift.x, shift.y, 0}, false);
  SelectPin();
}

void SlideShow::OnSwitchFinished(const std::string& name,
                                 const ObjectRef<SpriteBundleLoader>& holder,
                                 const std::function<void()>& finished) {
  // The moving holder jumps back and the current holder takes the new picture in the same call, so
  // the picture stays in the middle while the neighbour is hidden.
  if (auto* moving = MovingHolder()) moving->SetLocalPosition(Vector3{0, 0, 0});
  if (auto current = CurSlide.Get()) current->SetSpriteUrl(name);
  _isPlayAnim = false;
  if (auto loader = holder.Get()) loader->Owner().SetActive(false);
  UpdateEvents();
  // Comes last, since a chain starts its next SwitchSlide here: that sets the flag and shows the
  // neighbour again, which the lines above would undo.
  if (finished) finished();
}

void SlideShow::StopSwitchAnim() {
  if (auto tween = HolderTweener.Get()) {
    // Subscribers go first, so that resetting the tween cannot run the finish handler and continue
    // a chain.
    tween->ClearSubscribers();
    tween->Reset();
  }
  if (auto* moving = MovingHolder()) moving->SetLocalPosition(Vector3{0, 0, 0});
  _isPlayAnim = false;
  ShowAround(_currentSlideIndex);
}

platform::engine::Transform* SlideShow::MovingHolder() const {
  auto tween = HolderTweener.Get();
  if (!tween) return nullptr;
  auto target = tween->TweenTarget.Get();
  return target ? target.get() : &tween->GetTransform();
}

void SlideShow::ShowAround(int32_t index) {
  const auto count = static_cast<int32_t>(_slideSpriteNames.size());
  auto show = [this, count](const ObjectRef<SpriteBundleLoader>& holder, int32_t at) {
    // Past either end the holder keeps its old picture: at index 0 PrevSlide is left alone.
    if (at < 0 || at >= count) return;
    if (auto loader = holder.Get())
      loader->SetSpriteUrl(_slideSpriteNames[static_cast<std::size_t>(at)]);
  };
  show(CurSlide, index);
  show(NextSlide, index + 1);
  show(PrevSlide, index - 1);
}

void SlideShow::SelectPin() {
  if (auto pins = Pins.Get()) pins->SetSelectedIndex(_currentSlideIndex);
}

void SlideShow::OnEnable() { Init(); }

void SlideShow::OnDisable() { Uninitalize(); }

void SlideShow::Init() {
  if (_slideSpriteNames.empty()) return;
  const auto count = static_cast<int32_t>(_slideSpriteNames.size());
  if (auto next = NextSlide.Get()) {
    float width = 0;
    if (auto rect = next->Owner().GetComponent<platform::engine::RectTransform>()) {
      width = rect->GetRect().width;
    }
    next->GetTransform().SetLocalPosition(Vector3{width + Space, 0, 0});
    if (auto previous = PrevSlide.Get()) {
      previous->GetTransform().SetLocalPosition(Vector3{-(width + Space), 0, 0});
    }
  }
  ShowAround(_currentSlideIndex);
  const ObjectRef<SlideShow> self(std::static_pointer_cast<SlideShow>(shared_from_this()));
  // The handler check keeps a repeated Init from subscribing twice. The source is remembered so
  // that Uninitalize unsubscribes from the same object even if the field has changed.
  if (auto swipes = SwipeController.Get(); swipes && !_swipeHandler) {
    _swipeSource = swipes;
    _swipeHandler = swipes->Swiped.Subscribe([self](SwipeController::Directions direction) {
      if (auto show = self.Get()) show->OnSwiped(direction);
    });
  }
  if (auto pins = Pins.Get()) {
    // The count comes first, because SetSelectedIndex ignores an index outside the shown pins.
    pins->SetPinsCount(count);
    pins->SetSelectedIndex(_currentSlideIndex);
    if (!_pinsHandler) {
      _pinsSource = pins;
      _pinsHandler = pins->OnPinClick.Subscribe([self](int32_t index) {
        if (auto show = self.Get()) show->SwitchToSlide(index);
      });
    }
  }
  UpdateEvents();
}

void SlideShow::Uninitalize() {
  if (_swipeHandler) {
    if (auto swipes = _swipeSource.Get()) swipes->Swiped.Unsubscribe(*_swipeHandler);
    _swipeHandler.reset();
    _swipeSource = nullptr;
  }
  if (_pinsHandler) {
    if (auto pins = _pinsSource.Get()) pins->OnPinClick.Unsubscribe(*_pinsHandler);
    _pinsHandler.reset();
    _pinsSource = nullptr;
  }
}

void SlideShow::UpdateEvents() {
  // One event of each pair is raised on every call, even without a change; a list of one slide
  // raises both Cannot events.
  if (CanSwitchNext()) {
    CanSwitchNextEvent.Raise();
  } else {
    CannotSwitchNextEvent.Raise();
  }
  if (_currentSlideIndex < 1) {
    CannotSwitchPreviousEvent.Raise();
  } else {
    CanSwitchPreviousEvent.Raise();
  }
}

void SlideShow::OnSwiped(SwipeController::Directions direction) {
  if (direction == SwipeController::Directions::Left) {
    SwitchToNext();
  } else if (direction == SwipeController::Directions::Right) {
    SwitchToPrevious();
  }
}

void SlidesBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _property = pathwalker.FindProperty<int32_t>(&Path);
  subscriber.Subscribe(_property, [this] { OnChanged(); });
}

void SlidesBinding::OnChanged() {
  if (!_property) return;
  auto map = SlidesMap.Get();
  if (!map) throw base::NullReferenceException("SlidesMap");
  auto show = SlideShow.Get();
  if (!show) throw base::NullReferenceException("SlideShow");
  const int32_t value = _property->Value();
  const auto* names = map->GetSlideSpriteNames(value);
  if (!names) throw base::Exception(base::Format("No slide by id{0}", value));
  show->SetSlideSpriteNames(*names);
  // The call above keeps the old index where it fits, so this one moves to the start; at 0 already
  // it does nothing, as the new pictures are loaded.
  show->SetCurrentSlideIndex(0);
}

}  // namespace game
