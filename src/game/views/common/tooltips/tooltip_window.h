#pragma once

// Tooltip windows: a small window on the tooltips layer that explains an icon. Its body, with an
// arrow, hangs from the icon's edge that faces the middle of the screen, in the quarter the icon
// is in; the window closes the tooltip after its life time of frames, or as soon as the icon's
// object is inactive or gone. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/view_config.h"
#include "core/views/layer.h"
#include "core/views/tooltip_window_base.h"
#include "core/views/view_dependency_object.h"
#include "game/view_models/common/description_tooltip_view_model.h"
#include "game/view_models/common/reward_chest_tooltip_view_model.h"
#include "game/view_models/modules/factions/faction_achievement_tooltip_view_model.h"
#include "game/view_models/modules/factions/faction_type_info_tooltip_view_model.h"
#include "game/views/common/colors/image_flip.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/object.h"
#include "platform/engine/routines.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace game {

// The quarters of the screen, and their unions.
enum class TooltipScreenArea : int32_t {
  TopLeft = 1,
  TopRight = 2,
  BottomLeft = 4,
  BottomRight = 8,
  Top = 3,
  Right = 10,
  Bottom = 12,
  Left = 5,
};

// What a tooltip explains and how long it shows; LifeTime none: it does not close by itself.
class TooltipConfig final : public core::IViewConfig {
 public:
  TooltipConfig() = default;
  explicit TooltipConfig(platform::engine::ObjectRef<platform::engine::RectTransform> target)
      : Target(std::move(target)) {}

  platform::engine::ObjectRef<platform::engine::RectTransform> Target;
  std::optional<double> LifeTime;  // seconds
  bool UseTargetPoint = false;
};

// The tooltip's visible body: its background with the arrow is mirrored by quarter, and the arrow
// width is added to the content's padding on the arrow's side.
class TooltipBody final : public platform::engine::Component {
 public:
  struct BodyConfig {
    game::FlipType FlipType = game::FlipType::None;
    platform::engine::Vector2 BodyAnchor;
    platform::engine::Vector2 BodyAnchoredPosition;
    platform::engine::RectOffset LayoutPadding;
  };

  platform::engine::Vector2 ArrowSize;
  platform::engine::ObjectRef<ImageFlip> Background;
  platform::engine::ObjectRef<platform::engine::LayoutGroup> LayoutGroup;
  platform::engine::RectOffset DefaultPadding;
  platform::engine::ObjectRef<platform::engine::RectTransform> RectTransform;

  // The placement of a quarter; anything else is ArgumentOutOfRangeException "screenArea".
  BodyConfig GetBodyConfig(TooltipScreenArea screenArea) const;
  // Applies the quarter's placement to the background, the rectangle and the layout group.
  void Configure(TooltipScreenArea screenArea);

  ENGINE_COMPONENT(TooltipBody, Component, EF(ArrowSize), EF(Background), EF(LayoutGroup),
                   EF(DefaultPadding), EF(RectTransform));
};

// The quarter of the screen that holds the target's world position through `camera`; a point on
// a centre line counts as right or top. No camera: NullReferenceException.
TooltipScreenArea TooltipTargetScreenArea(const platform::engine::Camera* camera,
                                          platform::engine::Vector2 screenCenter,
                                          const platform::engine::RectTransform& target);
// Puts `targetPoint` at the target's edge that faces the middle of the screen (vertically only
// when it lies outside the camera's view) and activates it.
void ConfigureTooltipTargetPoint(platform::engine::RectTransform& targetPoint,
                                 const platform::engine::RectTransform& target,
                                 TooltipScreenArea screenArea,
                                 const platform::engine::Camera* camera);
// Waits for the end of the frame, then, when the target's object is active, runs `place`.
platform::engine::Routine ShowTooltipBodyAtEndOfFrame(
    platform::engine::ObjectRef<platform::engine::RectTransform> target,
    std::function<void()> place);

template <class TViewModel>
class TooltipWindow : public core::TooltipWindowBase<TViewModel, TooltipConfig> {
  using Base = core::TooltipWindowBase<TViewModel, TooltipConfig>;

 public:
  platform::engine::ObjectRef<platform::engine::RectTransform> TargetPoint;
  platform::engine::ObjectRef<game::TooltipBody> TooltipBody;

  ENGINE_COMPONENT(TooltipWindow, platform::engine::Component, EF(TargetPoint), EF(TooltipBody));

 protected:
  using Base::Config;

  virtual void GetServices(core::Services& services) {
    services.PullRequired(_layers);
    services.PullRequired(_tooltips);
  }
  // Runs first at each enabling.
  virtual void OnEnableImpl() {}

  void OnCreate() override {
    _dependencyObject = std::make_unique<core::ViewDependencyObject>(
        [this](core::Services& services) { GetServices(services); }, false);
    _dependencyObject->Initialize();
    const core::Layer layer =
        core::GetLayer(_layers.Get().get(), core::LayerMask{this->Owner().Layer()});
    _layerCamera = layer.DefaultCamera();
    _screenCenter = {static_cast<float>(platform::engine::Screen::Width()) * 0.5f,
                     static_cast<float>(platform::engine::Screen::Height()) * 0.5f};
  }

  void OnEnable() override {
    OnEnableImpl();
    _currentLifeTime = 0;
    auto target = Config ? Config->Target.Get() : nullptr;
    if (!target) return;
    _screenArea = TooltipTargetScreenArea(_layerCamera.Get().get(), _screenCenter, *target);
    if (auto body = TooltipBody.Get()) body->Configure(_screenArea);
    if (_firstEnable) {
      _firstEnable = false;
      auto body = TooltipBody.Get();
      if (body) body->Owner().SetActive(false);
      const platform::engine::ObjectRef<TooltipWindow> self(
          std::static_pointer_cast<TooltipWindow>(this->shared_from_this()));
      this->StartRoutine(ShowTooltipBodyAtEndOfFrame(Config->Target, [self] {
        auto window = self.Get();
        if (!window) return;
        window->PlaceTargetPoint();
        if (auto shownBody = window->TooltipBody.Get()) shownBody->Owner().SetActive(true);
      }));
      return;
    }
    PlaceTargetPoint();
    if (auto body = TooltipBody.Get()) body->Owner().SetActive(true);
  }

  void OnUpdate() override {
    auto current = _tooltips ? _tooltips->Current() : nullptr;
    if (!current || !Config) return;
    auto target = Config->Target.Get();
    auto navigation = current->Navigation();
    if ((!target || !target->Owner().ActiveInHierarchy()) && navigation && navigation->IsOpened()) {
      TryCloseCurrent();
      return;
    }
    if (!Config->LifeTime) return;
    _currentLifeTime += platform::engine::Time::DeltaTime();
    if (!(*Config->LifeTime > static_cast<double>(_currentLifeTime))) TryCloseCurrent();
  }

 private:
  void PlaceTargetPoint() {
    auto point = TargetPoint.Get();
    auto target = Config ? Config->Target.Get() : nullptr;
    if (!point || !target) return;
    ConfigureTooltipTargetPoint(*point, *target, _screenArea, _layerCamera.Get().get());
  }

  void TryCloseCurrent() {
    auto current = _tooltips->Current();
    auto navigation = current ? current->Navigation() : nullptr;
    if (!navigation) return;
    try {
      navigation->Close();
    } catch (const base::InvalidOperationException& e) {
      platform::engine::Console::Warning(e.what(), *this);
    }
  }

  platform::engine::ObjectRef<platform::engine::Camera> _layerCamera;
  platform::engine::Vector2 _screenCenter;
  TooltipScreenArea _screenArea = TooltipScreenArea::TopLeft;
  bool _firstEnable = true;
  float _currentLifeTime = 0;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  core::Dep<core::ILayerService> _layers;
  core::Dep<core::ITooltipService> _tooltips;
};

class DescriptionTooltip final : public TooltipWindow<DescriptionTooltipViewModel> {
 public:
  ENGINE_COMPONENT(DescriptionTooltip, TooltipWindow);
};

class RewardChestTooltip final : public TooltipWindow<RewardChestTooltipViewModel> {
 public:
  ENGINE_COMPONENT(RewardChestTooltip, TooltipWindow);
};

class FactionAchievementTooltip final : public TooltipWindow<FactionAchievementTooltipViewModel> {
 public:
  ENGINE_COMPONENT(FactionAchievementTooltip, TooltipWindow);
};

class FactionTypeInfoTooltip final : public TooltipWindow<FactionTypeInfoTooltipViewModel> {
 public:
  ENGINE_COMPONENT(FactionTypeInfoTooltip, TooltipWindow);
};

}  // namespace game
