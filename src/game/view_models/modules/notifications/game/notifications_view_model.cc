/*
 * Moves in-game notifications from the player's model queue and from the notification service to
 * the toast and banner displays. Refresh drains the model queue under the caller's guard and the
 * service callback brings in the rest; both paths end in the distributor, which fills the two
 * queues. Each queue then calls SetData on its display view model and waits for the finish
 * callback before it shows the next item.
 */
#include "game/view_models/modules/notifications/game/notifications_view_model.h"

#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/top_notification_popup_navigation.h"

namespace game {

void NotificationInfoViewModel::SetData(std::shared_ptr<const NotificationData> data,
                                        Action onFinishCallback) {
  auto params = std::make_shared<NotificationParams>();
  params->Messege = data->Messege;
  params->Target = data->Target;
  params->Type = data->Type;
  // Stored before the property changes, so a view that finishes the toast from within that change
  // finds this toast's callback.
  _onFinishCallBack = std::move(onFinishCallback);
  NotificationInfo.Set(std::move(params));
}

void NotificationInfoViewModel::OnFinish() {
  // Taken out first: the callback shows the next toast, which sets a callback of its own.
  Action finish = std::move(_onFinishCallBack);
  // A moved-from std::function has an unspecified value; the explicit null makes a second OnFinish
  // do nothing.
  _onFinishCallBack = nullptr;
  if (finish) finish();
}

void NotificationInfoViewModel::OnDisable() {  // NOLINT(bugprone-virtual-near-miss)
  // Cleared before OnFinish, which may set the next toast synchronously; in the other order the
  // clearing would wipe that new toast.
  NotificationInfo.Set(nullptr);
  OnFinish();
}

// Uses only the message; the target and type of the data play no part in a banner. The finish
// callback becomes the popup's close callback, so closing the popup is what advances the queue.
void TopNotificationInfoViewModel::SetData(std::shared_ptr<const NotificationData> data,
                                           Action onFinishCallback) {
  auto navigation = std::make_shared<TopNotificationPopupNavigation>();
  navigation->Messege = data->Messege;
  navigation->OnCloseCallBack = std::move(onFinishCallback);
  navigation->Open();
}

NotificationsViewModel::NotificationsViewModel()
    : SipmleNotification(std::make_shared<NotificationInfoViewModel>()),
      TopNotification(std::make_shared<TopNotificationInfoViewModel>()) {
  // A banner closed by a stop (at quit or for a restart) opens no next one: the window services
  // are going away.
  _topNotificationQueue->StopWhen(
      [backendState = std::weak_ptr<core::IBackendStateService>(_backendState.Get())] {
        // A backend state service that is already gone counts as stopping. The weak pointer keeps
        // the queue from prolonging the service's life.
        const auto state = backendState.lock();
        return !state || state->Stopping();
      });
  _topNotificationQueue->Set(TopNotification);
  _notificationQueue->Set(SipmleNotification);
  _distributor =
      std::make_unique<GameNotificationDistributor>(_notificationQueue, _topNotificationQueue);
}

// The service keeps the callback, so it captures a weak pointer and does not keep this view model
// alive. OnDisabled undoes the steps in reverse: it unregisters first, then disables the base.
void NotificationsViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  std::weak_ptr<NotificationsViewModel> weak =
      std::static_pointer_cast<NotificationsViewModel>(shared_from_this());
  _gameNotificationService->RegisterEnqueueCallback(
      [weak](const std::shared_ptr<const IGameNotification>& notification) {
        if (auto self = weak.lock()) self->Enqueue(notification);
      });
}

void NotificationsViewModel::OnDisabled() {
  _gameNotificationService->UnregisterCallback();
  GameplayRefreshableViewModel::OnDisabled();
}

void NotificationsViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       Guard guard) {
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  if (const GameNotificationWrapperReadonly* notifications = model->User().Notifications()) {
    subscriber.Enable(notifications->OnChanged);
  }
}

// A notification leaves the queue before it is handled, so an exception from one leaves those
// behind it queued. The loop ends when Dequeue returns null.
void NotificationsViewModel::Refresh(Guard guard) {
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const GameNotificationWrapperReadonly* notifications = model->User().Notifications();
  if (!notifications) return;
  while (auto notification = notifications->Dequeue()) Enqueue(guard, notification);
}

void NotificationsViewModel::Enqueue(Guard guard,
                                     const std::shared_ptr<const IGameNotification>& notification) {
  // A true status diverts the notification to the service. The overload the service calls back
  // does not test the status, so a delivery cannot loop back into the service.
  if (_gameNotificationService->GetStatus()) {
    _gameNotificationService->Enqueue(notification);
    return;
  }
  _distributor->Distribute(guard, notification);
}

void NotificationsViewModel::Enqueue(const std::shared_ptr<const IGameNotification>& notification) {
  // The guard is a local, so it covers the whole Distribute call.
  const auto guard = _model->ReadOrUseCurrent();
  _distributor->Distribute(guard, notification);
}

}  // namespace game
