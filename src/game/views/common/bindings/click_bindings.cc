/*
 * Pointer, trigger and colour-picker events enter through the handlers, pass a filter such as an
 * interval, a hold time or a component type, and end in a command call. The click handlers first
 * check that the binding is active and enabled. IntToColorBinding works the other way, from
 * property to graphic, and reads the same byte layout that PackColor writes.
 */
#include "game/views/common/bindings/click_bindings.h"

#include <cmath>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "base/clock.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "platform/engine/game_object.h"

namespace game {

using platform::engine::PointerEventData;

void OnClickBinding::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled()) return;
  // The flag is cleared before the routine starts and set again only when it resumes, so clicks in
  // between are dropped, not queued. Enabling the binding also reopens it.
  if (LimitClickFrequency) {
    if (!_clickAllowed) return;
    _clickAllowed = false;
    StartRoutine(AllowClickAfterInterval());
  }
  InvokeCommand();
}

platform::engine::Routine OnClickBinding::AllowClickAfterInterval() {
  co_yield std::make_shared<platform::engine::WaitSeconds>(MinClickInterval);
  _clickAllowed = true;
}

void OnDoubleClickBinding::OnPointerClick(const PointerEventData& eventData) {
  if (!IsActiveAndEnabled()) return;
  const float t = eventData.clickTime;
  // Each click becomes the previous one for the next, even after a call. With the default 0.3
  // seconds, clicks at 1.0, 1.2 and 1.4 call the command twice.
  if (_hadClick && t < _doubleTapTimeD + DurationBetweenClicks) InvokeCommand();
  _doubleTapTimeD = t;
  _hadClick = true;
}

void OnInputFocusBinding::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled()) return;
  InvokeCommand();
  if (auto field = Input.Get()) field->ActivateInputField();
}

void OnLongTouchBinding::GetServices(core::Services& services) {
  CommandBinding::GetServices(services);
  services.PullRequired(_timerFactory);
}

void OnLongTouchBinding::OnPointerDown(const PointerEventData& /*eventData*/) {
  // Disposing first keeps a second press without a release from leaving an earlier timer that
  // nothing refers to.
  DisposeTimer();
  auto factory = _timerFactory.Get();
  if (!factory) return;
  // The command is taken here, on the main thread, so the callback never touches the binding or
  // its members.
  std::shared_ptr<core::ViewCommand<>> command = Command();
  const auto due = std::chrono::duration_cast<base::Ticks>(
      std::chrono::duration<double>(static_cast<double>(LongPressDuration)));
  _timer = factory->Create(
      [command](core::ITimer& /*self*/) {
        if (command) command->Push();
      },
      due, base::Ticks(-std::chrono::milliseconds(1)));
}

void OnLongTouchBinding::OnPointerUp(const PointerEventData& /*eventData*/) { DisposeTimer(); }

void OnLongTouchBinding::DisposeTimer() {
  if (_timer) {
    _timer->Dispose();
    _timer = nullptr;
  }
}

bool TriggerCommandBinding::IsTriggeredBy(const platform::engine::Collider& other) const {
  if (!other.HasOwner()) return false;
  const auto components = other.Owner().Components();
  const auto& registry = platform::engine::ComponentRegistry::Shared();
  for (const auto& component : components) {
    // typeid yields the dynamic type only through a reference to the object, so the component is
    // dereferenced first. The match is on the exact registered name: a component derived from the
    // wanted type does not count, and unregistered types are passed over.
    const platform::engine::Component& value = *component;
    auto type = registry.Find(std::type_index(typeid(value)));
    if (type && type->name == TriggeredType) return true;
  }
  return false;
}

void TriggerCommandBinding::OnTriggerEnter(platform::engine::Collider& other) {
  if (OnEnter && IsTriggeredBy(other)) InvokeCommand();
}

void TriggerCommandBinding::OnTriggerExit(platform::engine::Collider& other) {
  if (OnExit && IsTriggeredBy(other)) InvokeCommand();
}

namespace {

uint32_t ColorChannelByte(float value) {
  double channel = value;
  // Values of 1 or less are fractions; larger ones are taken as bytes already.
  if (channel <= 1.0) channel = std::nearbyint(channel * 255.0);  // half to even
  // The mask keeps a channel within its own eight bits, so it cannot spill into its neighbours in
  // the packed value. For example, 1.0 gives 255, 0.5 gives 127.5 and rounds to 128, and 2.0 stays
  // 2.
  return static_cast<uint32_t>(TruncateToInt32(channel)) & 0xFFu;
}

}  // namespace

// Opaque (1, 0.5, 0) packs to 0xFFFF8000, which is -32768 as a signed integer; an alpha of 128 or
// more makes the result negative.
int32_t OnColorChangeCommandBinding::PackColor(float red, float green, float blue, float alpha) {
  const uint32_t packed = ColorChannelByte(alpha) << 24 | ColorChannelByte(red) << 16 |
                          ColorChannelByte(green) << 8 | ColorChannelByte(blue);
  return static_cast<int32_t>(packed);
}

void OnColorChangeCommandBinding::OnEnabled() {
  auto picker = Picker.Get();
  if (!picker) return;
  std::weak_ptr<Component> self = weak_from_this();
  _pickerListener = picker->ColorChanged.Subscribe([self](float r, float g, float b, float a) {
    if (auto binding = std::static_pointer_cast<OnColorChangeCommandBinding>(self.lock())) {
      binding->InvokeCommand(PackColor(r, g, b, a));
    }
  });
  // Remembered separately from Picker, so that OnDisabled unsubscribes from the picker actually
  // listened to even if Picker is reassigned meanwhile.
  _listenedPicker = picker;
}

void OnColorChangeCommandBinding::OnDisabled() {
  if (auto picker = _listenedPicker.Get()) picker->ColorChanged.Unsubscribe(_pickerListener);
  _listenedPicker.Reset();
}

void IntPropertyOnClickBinding::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled()) return;
  InvokeCommand();
}

platform::engine::Color IntToColorBinding::UnpackColor(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  const auto channel = [bits](int shift) {
    return static_cast<float>((bits >> shift) & 0xFFu) / 255.0f;
  };
  // Red, green, blue, alpha is the order of Color, while alpha sits in the top byte. A value of -1
  // has all bits set and gives opaque white.
  return {channel(16), channel(8), channel(0), channel(24)};
}

void IntToColorBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  Property = pathwalker.FindProperty<int32_t>(&Path);
  subscriber.Subscribe(Property, [this] { OnChange(); });
}

void IntToColorBinding::OnChange() {
  auto graphic = ColorReciever.Get();
  // Without a property or a graphic there is nothing to colour, and the graphic keeps its last
  // colour.
  if (!Property || !graphic) return;
  graphic->GraphicColor = UnpackColor(Property->Value());
}

}  // namespace game
