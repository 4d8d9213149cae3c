#pragma once

// The HUD's in-game notifications (its member "Notifications"): drains the player's notification
// queue of the model whenever it changes, is the display callback of the game notification
// service while enabled, and hands every notification to its distributor, which fills the toast
// and the top banner queues. Each queue has one display view model: SipmleNotification shows
// toasts through NotificationInfo, TopNotification opens one top notification popup at a time.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/backend_state_service.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "game/models/common/game_notification_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/notifications/game/game_notification_distributor.h"
#include "game/view_models/modules/notifications/game/notification_queue.h"

namespace game {

// The toast a view shows. Values compare by identity: every toast is a new value to the view,
// also one with the text of the last.
struct NotificationParams {
  std::string Messege;
  std::string Damage;  // never filled here
  int32_t Target = 0;  // the scene object drawn over
  MessegeType Type = MessegeType::Common;
};

// The display of the toast queue. The view calls OnFinish when it has shown the toast and
// OnDisable when it goes away; either ends the toast on display, once, so the queue moves on.
class NotificationInfoViewModel final : public core::SimpleViewModel, public INotificationInfo {
 public:
  // The toast on display; null for none.
  core::Property<std::shared_ptr<const NotificationParams>> NotificationInfo;

  VIEW_MODEL(NotificationInfoViewModel, core::SimpleViewModel, VM_FIELD(NotificationInfo),
             VM_COMMAND(OnFinish), VM_COMMAND(OnDisable))

  void SetData(std::shared_ptr<const NotificationData> data, Action onFinishCallback) override;
  // Runs the finish callback of the toast on display, if it has not run.
  void OnFinish();
  // Shows none and ends the toast on display; a toast waiting behind it is set at once. The view
  // binds this command by its name, which is not the framework's OnDisabled hook.
  void OnDisable();  // NOLINT(bugprone-virtual-near-miss)

 private:
  Action _onFinishCallBack;
};

// The display of the top banner queue: each banner opens a top notification popup, whose
// closing shows the next.
class TopNotificationInfoViewModel final : public core::SimpleViewModel, public INotificationInfo {
 public:
  VIEW_MODEL(TopNotificationInfoViewModel, core::SimpleViewModel)

  void SetData(std::shared_ptr<const NotificationData> data, Action onFinishCallback) override;
};

class NotificationsViewModel final : public GameplayRefreshableViewModel {
 public:
  using Guard = core::GuardRef<IGameplayModelReadonly>;

  NotificationsViewModel();

  std::shared_ptr<NotificationInfoViewModel> SipmleNotification;
  std::shared_ptr<TopNotificationInfoViewModel> TopNotification;

  VIEW_MODEL(NotificationsViewModel, GameplayRefreshableViewModel, VM_FIELD(SipmleNotification),
             VM_FIELD(TopNotification))

  // Held by the service while delivery is paused, else distributed at once.
  void Enqueue(Guard guard, const std::shared_ptr<const IGameNotification>& notification);
  // The service's display callback: distributes under a read guard of its own (or the one this
  // thread holds); a failure propagates after the guard is released.
  void Enqueue(const std::shared_ptr<const IGameNotification>& notification);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  // Only the change of the player's notification queue refreshes this view model.
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber, Guard guard) override;
  // Distributes the player's queued notifications in order until the queue is empty.
  void Refresh(Guard guard) override;

 private:
  std::shared_ptr<NotificationQueue> _notificationQueue = std::make_shared<NotificationQueue>();
  std::shared_ptr<NotificationQueue> _topNotificationQueue = std::make_shared<NotificationQueue>();
  std::unique_ptr<GameNotificationDistributor> _distributor;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IGameNotificationService> _gameNotificationService =
      core::PullRequired<IGameNotificationService>();
  core::Dep<core::IBackendStateService> _backendState =
      core::PullRequired<core::IBackendStateService>();
};

}  // namespace game
