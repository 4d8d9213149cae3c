#include "game/view_models/common/bad_connection_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/view_models/navigation/layer_id.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/settings/bad_connection_settings.h"
#include "json/record.h"
#include "support/fake_time_service.h"
#include "support/scoped_service.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

// A settings reply carrying only the bad-connection record.
struct BadConnectionReply {
  std::optional<BadConnectionSettings> BadConnection;
  JSON_RECORD(BadConnectionReply, JF(BadConnection, "bc"));
};

class BadConnectionServiceTest : public core::test::NavigationFixture {
 protected:
  void SetUp() override {
    Add<ServerSettingsService>(settings);
    Add<BadConnectionService, IBadConnectionService>(service);
    StartApp();
  }

  void Limit(int32_t limit) {
    auto reply = std::make_shared<BadConnectionReply>();
    reply->BadConnection = BadConnectionSettings{limit};
    settings->Put(reply);
  }

  // One failure at `seconds` after the start of the clock; the main thread then runs once.
  void FailAt(int seconds) {
    clock->Set(kStart + base::TimeSpan::FromSeconds(seconds));
    service->OnError();
    PumpMainThread();
  }

  int Notices() const {
    int count = 0;
    for (const auto& record : notifications->Records()) {
      if (record.op == "Open") {
        EXPECT_EQ(record.name, "BadConnectionPopup");
        EXPECT_EQ(record.layer, static_cast<int32_t>(core::LayerId::Tooltips));
        ++count;
      }
    }
    return count;
  }

  const base::DateTime kStart = base::DateTime(2026, 1, 1);
  std::shared_ptr<test::FakeTimeService> clock = std::make_shared<test::FakeTimeService>();
  core::test::ScopedService<ITimeService> clockSlot{clock};
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<BadConnectionService> service = std::make_shared<BadConnectionService>();
};

TEST_F(BadConnectionServiceTest, TheNoticeOpensWhenTheLimitIsReachedWithinAMinute) {
  Limit(3);
  FailAt(0);
  FailAt(20);
  EXPECT_EQ(Notices(), 0);
  FailAt(40);
  EXPECT_EQ(Notices(), 1);
  // The list was emptied: one more failure starts counting afresh.
  FailAt(50);
  FailAt(55);
  EXPECT_EQ(Notices(), 1);
}

TEST_F(BadConnectionServiceTest, FailuresOlderThanAMinuteAreDroppedAndNotCounted) {
  Limit(3);
  FailAt(0);
  FailAt(5);
  FailAt(70);
  EXPECT_EQ(Notices(), 0);
  // Only 70 s is left: two more within its minute are needed.
  FailAt(80);
  EXPECT_EQ(Notices(), 0);
  FailAt(90);
  EXPECT_EQ(Notices(), 1);
}

TEST_F(BadConnectionServiceTest, AFailureExactlyAMinuteOldIsNeitherCountedNorDropped) {
  Limit(2);
  FailAt(0);
  FailAt(60);  // 0 s is at the window's start: not counted, kept
  EXPECT_EQ(Notices(), 0);
  FailAt(61);  // 0 s is dropped now; 60 s and 61 s count
  EXPECT_EQ(Notices(), 1);
}

TEST_F(BadConnectionServiceTest, ALimitOfOneOpensANoticeForEveryFailure) {
  Limit(1);
  FailAt(0);
  FailAt(1);
  FailAt(2);
  EXPECT_EQ(Notices(), 3);
}

TEST_F(BadConnectionServiceTest, WithoutALimitFailuresAreNotEvenRecorded) {
  EXPECT_FALSE(service->Enabled());
  FailAt(0);
  FailAt(1);
  // Switched on later: the two earlier failures were never kept.
  Limit(3);
  EXPECT_TRUE(service->Enabled());
  FailAt(2);
  FailAt(3);
  EXPECT_EQ(Notices(), 0);
  FailAt(4);
  EXPECT_EQ(Notices(), 1);

  Limit(0);
  FailAt(5);
  FailAt(6);
  FailAt(7);
  EXPECT_EQ(Notices(), 1);
}

}  // namespace
}  // namespace game
