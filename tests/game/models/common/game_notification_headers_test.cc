// The notification marker's header and the notification service's header in one translation
// unit: both name the one marker type.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {
namespace {

struct ProbeNotification final : IGameNotification {};

class CollectingService final : public IGameNotificationService {
 public:
  void Enqueue(std::shared_ptr<const IGameNotification> notification) override {
    queued.push_back(std::move(notification));
  }
  void RegisterEnqueueCallback(EnqueueCallback /*callback*/) override {}
  void UnregisterCallback() override {}
  void PauseEnqueue() override {}
  void ResumeEnqueue() override {}
  bool GetStatus() const override { return false; }
  std::vector<std::shared_ptr<const IGameNotification>> queued;
};

TEST(GameNotificationHeadersTest, ARecordOfTheMarkerHeaderIsWhatTheServiceQueues) {
  CollectingService service;
  auto probe = std::make_shared<const ProbeNotification>();
  service.Enqueue(probe);
  ASSERT_EQ(service.queued.size(), 1u);
  EXPECT_EQ(service.queued[0], probe);
}

}  // namespace
}  // namespace game
