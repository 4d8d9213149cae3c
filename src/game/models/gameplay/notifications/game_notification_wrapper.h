#pragma once

// The player's queue of in-game notifications. Model code enqueues under the composite model's
// edit guard; the notification screens dequeue under its read guard. The guard is exclusive, so
// the queue has no lock of its own.

#include <cstdint>
#include <deque>
#include <memory>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/notifications/game_notification.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

// What the normalizer and model code see of the queue.
class IGameNotificationWrapper {
 public:
  virtual ~IGameNotificationWrapper() = default;

  // The player's normalization time as of the end of the last normalization; the smallest
  // date-time until the normalizer first sets it.
  virtual base::DateTime Time() const = 0;
  virtual void SetTime(base::DateTime time) = 0;
  // Appends and raises OnChanged while the player's in-game notifications are on; otherwise
  // drops. ArgumentNullException for no notification.
  virtual void Enqueue(std::shared_ptr<const IGameNotification> notification) = 0;
  // As Enqueue(notification) when `time` is not earlier than Time(); otherwise drops. For timed
  // events replayed by the normalizer, with the event's own time.
  virtual void Enqueue(std::shared_ptr<const IGameNotification> notification,
                       base::DateTime time) = 0;
};

class GameNotificationWrapperReadonly : public UserGameplayWrapper {
 public:
  // The queue changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"GameNotificationWrapper.OnChanged"};

  // The player's in-game notification setting ("i" of the game settings part); false while the
  // data record or its game settings part is absent.
  bool Enabled() const;
  // The oldest notification, taken out of the queue; nullptr when the queue is empty. The
  // screens take the notifications out under the read guard, hence const.
  std::shared_ptr<const IGameNotification> Dequeue() const;

 protected:
  GameNotificationWrapperReadonly(IGameplayModel& model, int64_t userId,
                                  std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // Oldest first.
  mutable std::deque<std::shared_ptr<const IGameNotification>> _notifications;
};

class GameNotificationWrapper final : public GameNotificationWrapperReadonly,
                                      public IGameNotificationWrapper {
 public:
  GameNotificationWrapper(IGameplayModel& model, int64_t userId,
                          std::shared_ptr<UserGameData> gameData)
      : GameNotificationWrapperReadonly(model, userId, std::move(gameData)) {}

  // Hides the time service field of the base; reach that as GameplayWrapper::Time.
  base::DateTime Time() const override { return _time; }
  void SetTime(base::DateTime time) override { _time = time; }
  void Enqueue(std::shared_ptr<const IGameNotification> notification) override;
  void Enqueue(std::shared_ptr<const IGameNotification> notification, base::DateTime time) override;

 private:
  base::DateTime _time = base::DateTime::MinValue();
};

}  // namespace game
