#pragma once

// The one-at-a-time display path of in-game texts: a queue feeds one display view model, which
// hands back a finish callback when the item on display has been shown. Waiting items are
// distinct (an equal item moves to the back; one equal to the item on display is dropped).
// Main thread, except Enqueue's waiting queue, which is locked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "core/models/collections/distinct_queue.h"
#include "game/view_models/modules/notifications/game/notification_data.h"

namespace game {

// A display of one queue's items.
class INotificationInfo {
 public:
  using Action = std::function<void()>;

  virtual ~INotificationInfo() = default;

  // Shows `data`; `onFinishCallback` is called once the display of it has ended.
  virtual void SetData(std::shared_ptr<const NotificationData> data, Action onFinishCallback) = 0;
};

class INotificationQueueItem {
 public:
  virtual ~INotificationQueueItem() = default;

  virtual void GetView(INotificationInfo& viewModel, INotificationInfo::Action callback) const = 0;
  // The same runtime class and equal contents.
  virtual bool Equals(const INotificationQueueItem& other) const = 0;
  virtual uint32_t Hash() const = 0;
};

class INotificationQueue {
 public:
  virtual ~INotificationQueue() = default;

  virtual void Enqueue(std::shared_ptr<const INotificationQueueItem> queueItem) = 0;
};

class NotificationQueueItem final : public INotificationQueueItem {
 public:
  // Empty data is ArgumentNullException "data".
  explicit NotificationQueueItem(std::shared_ptr<const NotificationData> data);
  // The data is NotificationData(localizationKey).
  explicit NotificationQueueItem(std::string_view localizationKey);

  const std::shared_ptr<const NotificationData>& Data() const noexcept { return _data; }

  // SetData(data, callback); without data InvalidOperationException "Data is not set.".
  void GetView(INotificationInfo& viewModel, INotificationInfo::Action callback) const override;
  bool Equals(const INotificationQueueItem& other) const override;
  uint32_t Hash() const override;

 private:
  std::shared_ptr<const NotificationData> _data;
};

class NotificationQueue final : public INotificationQueue,
                                public std::enable_shared_from_this<NotificationQueue> {
 public:
  // Shows the item at once when nothing is on display; an item equal to the one on display is
  // dropped.
  void Enqueue(std::shared_ptr<const INotificationQueueItem> queueItem) override;
  // The display view model, given once by the owner.
  void Set(std::shared_ptr<INotificationInfo> display);
  // The display of the current item has ended: the next waiting item is shown at once.
  void FinishDisplay();
  // Once `stopped` answers true (the application is stopping), no further item is shown; the
  // waiting ones stay where they are.
  void StopWhen(std::function<bool()> stopped) { _stopped = std::move(stopped); }

  bool IsShowing() const noexcept { return _onDisplay != nullptr; }
  int32_t WaitingCount() const { return _waiting.Count(); }

 private:
  struct ItemHash {
    size_t operator()(const std::shared_ptr<const INotificationQueueItem>& item) const {
      return item ? item->Hash() : 0u;
    }
  };
  struct ItemEquals {
    bool operator()(const std::shared_ptr<const INotificationQueueItem>& a,
                    const std::shared_ptr<const INotificationQueueItem>& b) const {
      if (!a || !b) return a == b;
      return a->Equals(*b);
    }
  };

  void ProcessNotifications();

  core::DistinctQueue<std::shared_ptr<const INotificationQueueItem>, ItemHash, ItemEquals> _waiting;
  std::shared_ptr<const INotificationQueueItem> _onDisplay;
  // Counts the items shown, so a finish callback of an earlier item finishes nothing.
  uint64_t _shown = 0;
  std::shared_ptr<INotificationInfo> _display;
  std::function<bool()> _stopped;
};

}  // namespace game
