/*
 * Shows queued items one at a time on a single display. A new item, a newly set display and a
 * finished item all lead to ProcessNotifications, which starts the next item only when the slot
 * _onDisplay is free, a display is set and the stop predicate does not object. The display
 * receives a finish callback with each item; calling it frees the slot and pulls the next one.
 */
#include "game/view_models/modules/notifications/game/notification_queue.h"

#include <typeinfo>
#include <utility>

#include "base/exceptions.h"

namespace game {

NotificationQueueItem::NotificationQueueItem(std::shared_ptr<const NotificationData> data)
    : _data(std::move(data)) {
  if (!_data) throw base::ArgumentNullException("data");
}

NotificationQueueItem::NotificationQueueItem(std::string_view localizationKey)
    : _data(std::make_shared<const NotificationData>(localizationKey)) {}

void NotificationQueueItem::GetView(INotificationInfo& viewModel,
                                    INotificationInfo::Action callback) const {
  if (!_data) throw base::InvalidOperationException("Data is not set.");
  viewModel.SetData(_data, std::move(callback));
}

bool NotificationQueueItem::Equals(const INotificationQueueItem& other) const {
  // Equal runtime classes are what make the static_cast below valid.
  if (typeid(*this) != typeid(other)) return false;
  const auto& item = static_cast<const NotificationQueueItem&>(other);
  if (!_data || !item._data) return _data == item._data;
  return _data->Equals(*item._data);
}

uint32_t NotificationQueueItem::Hash() const { return _data ? _data->Hash() : 0u; }

void NotificationQueue::Enqueue(std::shared_ptr<const INotificationQueueItem> queueItem) {
  if (!queueItem) throw base::ArgumentNullException("queueItem");
  // Compares with the item on display only; duplicates among the waiting items are left to the
  // distinct queue.
  if (_onDisplay && _onDisplay->Equals(*queueItem)) return;
  _waiting.Enqueue(std::move(queueItem));
  ProcessNotifications();
}

void NotificationQueue::Set(std::shared_ptr<INotificationInfo> display) {
  _display = std::move(display);
  ProcessNotifications();
}

void NotificationQueue::FinishDisplay() {
  _onDisplay = nullptr;
  ProcessNotifications();
}

void NotificationQueue::ProcessNotifications() {
  if (_onDisplay || !_display || (_stopped && _stopped())) return;
  auto next = _waiting.TryDequeue();
  if (!next) return;
  // The slot is filled before the display is called, so an Enqueue made from inside GetView finds
  // it busy and only adds to the waiting items.
  _onDisplay = std::move(*next);
  const uint64_t shown = ++_shown;
  // Weak, because the queue owns the display and the display may keep the callback: a shared
  // pointer would close an ownership cycle.
  std::weak_ptr<NotificationQueue> weak = weak_from_this();
  // Finishes only the item it was handed with, once.
  auto finish = [weak, shown] {
    auto self = weak.lock();
    // If item 1 finishes late, while item 2 is showing, _shown is 2 against the captured 1 and
    // nothing happens. A second call with no successor still matches the number, but finds the
    // slot empty.
    if (!self || self->_shown != shown || !self->_onDisplay) return;
    self->FinishDisplay();
  };
  // Held across the call: the display may finish it at once.
  const auto item = _onDisplay;
  item->GetView(*_display, std::move(finish));
}

}  // namespace game
