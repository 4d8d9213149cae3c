#pragma once

// The player's map events: the list shown by the events panel (one item per listed event, with
// its title, description, picture and countdown) and the map HUD's button that recentres the map
// on the active event and shows the time it has left. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/map/buttons/positioning_button_view_model.h"

namespace game {

class MapEventItem final : public RootGameplayRefreshableViewModel,
                           public core::ISettableViewModel<int32_t> {
 public:
  core::StringProperty Title;
  core::StringProperty Description;
  core::StringProperty IconBundlePath;
  core::StringProperty TimerText;

  VIEW_MODEL(MapEventItem, RootGameplayRefreshableViewModel, VM_FIELD(Title), VM_FIELD(Description),
             VM_FIELD(IconBundlePath), VM_FIELD(TimerText))

  // The event's scene id.
  void Set(const int32_t& id) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // A scene gone from the model changes nothing.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // The time left while it lies ahead; then an empty text and no more ticks.
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  int32_t _eventId = 0;
  std::optional<base::DateTime> _eventExpireTime;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
};

class MapEventsViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<MapEventItem> Events;
  core::BoolProperty HasAvaliableEvents;

  VIEW_MODEL(MapEventsViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Events),
             VM_FIELD(HasAvaliableEvents))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class MapEventButtonViewModel final : public PositioningButtonViewModel {
 public:
  core::StringProperty TimerText;

  VIEW_MODEL(MapEventButtonViewModel, PositioningButtonViewModel, VM_FIELD(TimerText))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Looks the active event up first, so that the visibility and the target agree at once.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  bool GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) override;
  std::shared_ptr<Vec2IntRef> GetTargetPosition(
      core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool IsRunning() const;

  std::optional<int32_t> _eventSceneId;
  bool _isActive = false;
  std::optional<base::DateTime> _activeTime;
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
