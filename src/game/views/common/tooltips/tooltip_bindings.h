/*
 * Builds tooltip bindings in three layers: a base that caches the data and makes the config,
 * templates that decide when to open, and final classes that choose the navigation. A delivery at
 * Path fills the cache, and a trigger calls OpenTooltip, which hands the cached value to the
 * virtual OpenTooltipImpl. Triggers do not look at the property itself, so one that comes before
 * the first delivery opens with a default value.
 */
#pragma once

// Bindings that open a tooltip for an icon: on a click or a long touch of their object, or when a
// flag of the view model is delivered as not Invert. Each keeps the last tooltip data delivered
// at Path and opens the tooltip navigation with it and a TooltipConfig naming TooltipTarget.
// Main thread only; the long touch's timer fires on a pool thread and only queues a main-thread
// step that holds the binding weakly.

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/reward_chest_tooltip_data.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_data.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_data.h"
#include "game/views/common/tooltips/tooltip_window.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/transform.h"

namespace game {

// TTooltipData must be default constructible and copy assignable, since the base holds one by
// value and overwrites it on delivery.
template <class TTooltipData>
class TooltipBindingBase : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  core::BindingPath Path;
  platform::engine::ObjectRef<platform::engine::RectTransform> TooltipTarget;
  double TooltipLifeTime = 5.0;

  // Opens the tooltip with the last delivered data; a life time of 0 or less: none.
  void OpenTooltip() {
    auto config = std::make_shared<TooltipConfig>(TooltipTarget);
    // Otherwise config->LifeTime keeps the value TooltipConfig starts with.
    if (TooltipLifeTime > 0) config->LifeTime = TooltipLifeTime;
    OpenTooltipImpl(_tooltipData, std::move(config));
  }

  ENGINE_COMPONENT(TooltipBindingBase, platform::engine::Component, EF(Path), EF(TooltipTarget),
                   EF(TooltipLifeTime));

 protected:
  // A derived class with a further path must call this version too, or Path is no longer
  // registered.
  void RegisterPaths(core::IPathRegistrator& registrator) override { registrator.Register(&Path); }
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    _property = pathwalker.FindProperty<TTooltipData>(&Path);
    // The property is tested on delivery because FindProperty may find nothing and UnbindMembers
    // clears the member.
    subscriber.Subscribe(_property, [this] {
      if (_property) _tooltipData = _property->Value();
    });
  }
  // The stored data stays.
  void UnbindMembers() override { _property = nullptr; }
  // The reference points to the cached member, which the next delivery overwrites, so an
  // implementation must copy what it keeps after the call.
  virtual void OpenTooltipImpl(const TTooltipData& data, std::shared_ptr<TooltipConfig> config) = 0;

 private:
  std::shared_ptr<core::ViewProperty<TTooltipData>> _property;
  TTooltipData _tooltipData{};
};

enum class PointerAction : int32_t { Click = 0, LongTouch = 1 };

// Opens on a click, or on a touch held LongTouchDelay; a release or a drag start before then
// cancels the touch.
template <class TTooltipData>
class ClickTooltipBinding : public TooltipBindingBase<TTooltipData>,
                            public platform::engine::IPointerClickHandler,
                            public platform::engine::IPointerDownHandler,
                            public platform::engine::IPointerUpHandler,
                            public platform::engine::IBeginDragHandler {
 public:
  static constexpr std::chrono::milliseconds LongTouchDelay{400};

  // Selects the one active trigger: with LongTouch a click does nothing, and with Click no timer
  // is started.
  PointerAction Action = PointerAction::Click;

  void OnPointerClick(const platform::engine::PointerEventData& /*eventData*/) override {
    // The explicit this-> is needed because OpenTooltip belongs to a base that depends on the
    // template parameter.
    if (Action == PointerAction::Click) this->OpenTooltip();
  }
  void OnPointerDown(const platform::engine::PointerEventData& /*eventData*/) override {
    if (Action != PointerAction::LongTouch) return;
    // A second press without a release in between replaces the pending timer, so at most one touch
    // is counted.
    DisposeTimer();
    auto factory = _timerFactory.Get();
    auto events = _mainThreadEvents.Get();
    if (!factory || !events) return;
    // Weak references keep a pending timer from prolonging the life of the component or the event
    // queue.
    std::weak_ptr<platform::engine::Component> weak = this->shared_from_this();
    std::weak_ptr<core::IMainThreadEvents> weakEvents = events;
    _timer = factory->Create(
        [weak, weakEvents](core::ITimer& /*self*/) {
          auto mainThread = weakEvents.lock();
          if (!mainThread) return;
          mainThread->Enqueue("ClickTooltipBinding.LongTouch", [weak] {
            auto component = weak.lock();
            // A component can still be referenced elsewhere after it has lost its owner, so being
            // alive is not enough to open a tooltip.
            if (!component || !component->HasOwner()) return;
            // The step only knows the Component base; inside the template the class name means
            // this very instantiation, so the cast finds the right type.
            if (auto* binding = dynamic_cast<ClickTooltipBinding*>(component.get())) {
              binding->OpenTooltip();
            }
          });
        },
        std::chrono::duration_cast<base::Ticks>(LongTouchDelay),
        base::Ticks(-std::chrono::milliseconds(1)));
  }
  // A release after 250 ms disposes the timer before it is due, and nothing opens. After 600 ms
  // the timer has already fired, and this merely cleans it up.
  void OnPointerUp(const platform::engine::PointerEventData& /*eventData*/) override {
    if (Action == PointerAction::LongTouch) DisposeTimer();
  }
  void OnBeginDrag(const platform::engine::PointerEventData& /*eventData*/) override {
    if (Action == PointerAction::LongTouch) DisposeTimer();
  }

  ENGINE_COMPONENT(ClickTooltipBinding, TooltipBindingBase<TTooltipData>, EF(Action));

 protected:
  void GetServices(core::Services& services) override {
    TooltipBindingBase<TTooltipData>::GetServices(services);
    services.PullRequired(_timerFactory);
    services.PullRequired(_mainThreadEvents);
  }
  // Stops a touch that is still being timed when the component goes away.
  void OnDestroyed() override { DisposeTimer(); }

 private:
  // Clearing the pointer makes repeated calls harmless, as when a drag start is followed by the
  // release and then by destruction.
  void DisposeTimer() {
    if (_timer) {
      _timer->Dispose();
      _timer = nullptr;
    }
  }

  // Null until a long touch begins; after firing it stays set until the next press, release, drag
  // start or destruction.
  std::shared_ptr<core::ITimer> _timer;
  core::Dep<core::ITimerFactory> _timerFactory;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
};

// The final classes fix the data type, which gives the engine a concrete component to register and
// lets OpenTooltipImpl be defined outside the header.
class DescriptionTooltipBinding final : public ClickTooltipBinding<DescriptionTooltipData> {
 public:
  ENGINE_COMPONENT(DescriptionTooltipBinding, ClickTooltipBinding);

 protected:
  void OpenTooltipImpl(const DescriptionTooltipData& data,
                       std::shared_ptr<TooltipConfig> config) override;
};

class RewardChestTooltipBinding final : public ClickTooltipBinding<RewardChestTooltipData> {
 public:
  ENGINE_COMPONENT(RewardChestTooltipBinding, ClickTooltipBinding);

 protected:
  void OpenTooltipImpl(const RewardChestTooltipData& data,
                       std::shared_ptr<TooltipConfig> config) override;
};

class FactionAchievementTooltipBinding final
    : public ClickTooltipBinding<FactionAchievementTooltipData> {
 public:
  ENGINE_COMPONENT(FactionAchievementTooltipBinding, ClickTooltipBinding);

 protected:
  void OpenTooltipImpl(const FactionAchievementTooltipData& data,
                       std::shared_ptr<TooltipConfig> config) override;
};

class FactionTypeInfoTooltipBinding final : public ClickTooltipBinding<FactionTypeInfoTooltipData> {
 public:
  ENGINE_COMPONENT(FactionTypeInfoTooltipBinding, ClickTooltipBinding);

 protected:
  void OpenTooltipImpl(const FactionTypeInfoTooltipData& data,
                       std::shared_ptr<TooltipConfig> config) override;
};

// Opens the description tooltip each time the flag at ActivityPath is delivered as not Invert.
template <class T>
class DescriptionTooltipBooleanBinding : public TooltipBindingBase<DescriptionTooltipData> {
 public:
  // Separate from Path: the flag decides when to open, the data at Path what is shown.
  core::BindingPath ActivityPath;
  bool Invert = false;

  ENGINE_COMPONENT(DescriptionTooltipBooleanBinding, TooltipBindingBase<DescriptionTooltipData>,
                   EF(ActivityPath), EF(Invert));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override {
    TooltipBindingBase::RegisterPaths(registrator);
    registrator.Register(&ActivityPath);
  }
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    // The base subscribes first. If deliveries follow the order of subscription, the data is
    // cached before the flag can open the tooltip.
    TooltipBindingBase::Bind(pathwalker, subscriber);
    ActivityProperty = pathwalker.FindProperty<T>(&ActivityPath);
    subscriber.Subscribe(ActivityProperty, [this] { OnChange(); });
  }
  void UnbindMembers() override {
    TooltipBindingBase::UnbindMembers();
    ActivityProperty = nullptr;
  }
  // Turning a T into a bool is left to the derived class, which is expected to pass the result to
  // SetValue.
  virtual void OnChange() = 0;
  void SetValue(bool value) {
    // With Invert false a delivered true opens; with Invert true a delivered false does. The
    // previous value is not remembered, so two opening deliveries in a row open twice, and the
    // opposite value closes nothing.
    if (value != Invert) OpenTooltip();
  }

  std::shared_ptr<core::ViewProperty<T>> ActivityProperty;
};

class DescriptionTooltipBoolAcitivityBinding final : public DescriptionTooltipBooleanBinding<bool> {
 public:
  ENGINE_COMPONENT(DescriptionTooltipBoolAcitivityBinding, DescriptionTooltipBooleanBinding);

 protected:
  void OnChange() override {
    // The property is null if the path was not found or the binding has been unbound; the flag
    // then counts as not delivered.
    if (ActivityProperty) SetValue(ActivityProperty->Value());
  }
  void OpenTooltipImpl(const DescriptionTooltipData& data,
                       std::shared_ptr<TooltipConfig> config) override;
};

}  // namespace game
