/*
 * Checks how the user agreement info moves between memory and the local settings. SetInfo changes
 * the value in memory at once, while the write is queued on the fake main thread and reaches the
 * recording storage only when the events are drained. A restarted service reads the value back
 * from that storage. The main thread, its events and the settings are registered in service slots,
 * which must be filled before the service is initialised.
 */
#include "game/models/login/commands/user_agreement_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "json/json_main.h"
#include "support/fake_main_thread.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using core::test::RecordingSettingsStorage;
using core::test::ScopedService;

class UserAgreementServiceTest : public ::testing::Test {
 protected:
  // Runs while the members are still alive, so the service can stop with its slots filled. The
  // empty pointer then clears the saved record.
  ~UserAgreementServiceTest() override {
    service->Uninitialize().Wait();
    local->Save(std::shared_ptr<const UserAgreementInfo>());
  }

  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  std::shared_ptr<RecordingSettingsStorage> store = std::make_shared<RecordingSettingsStorage>();
  std::shared_ptr<DynamicLocalSettingsService> local =
      std::make_shared<DynamicLocalSettingsService>(store);
  ScopedService<core::IMainThread> mainThreadSlot{mainThread};
  ScopedService<core::IMainThreadEvents> eventsSlot{events};
  ScopedService<IDynamicLocalSettingsService> localSlot{local};
  // Declared after the slots, so it is destroyed before they are emptied.
  std::shared_ptr<UserAgreementService> service = std::make_shared<UserAgreementService>();
};

TEST_F(UserAgreementServiceTest, InfoIsSetAtOnceSavedOnTheMainThreadAndLoadedAtTheNextStart) {
  service->Initialize().Wait();
  EXPECT_FALSE(service->GetInfo());
  service->SetInfo(UserAgreementInfo{"um1", "tok-1"});
  ASSERT_TRUE(service->GetInfo());
  EXPECT_EQ(service->GetInfo()->Token, "tok-1");
  EXPECT_TRUE(store->Saves().empty());  // not before the main thread runs
  events->Drain();
  ASSERT_EQ(store->Saves().size(), 1u);
  EXPECT_EQ(store->Saves()[0].TypeName, UserAgreementInfo::kSettingName);
  EXPECT_EQ(json::ToJsonStr(*store->Read<UserAgreementInfo>()), R"({"i":"um1","t":"tok-1"})");

  // A restart without a new SetInfo: the info can come only from the storage.
  service->Uninitialize().Wait();
  service->Initialize().Wait();
  ASSERT_TRUE(service->GetInfo());
  EXPECT_EQ(service->GetInfo()->UserSocialId, "um1");

  // None clears the info and its stored copy.
  service->SetInfo(std::nullopt);
  // Cleared in memory before the drain; the stored copy goes with it.
  EXPECT_FALSE(service->GetInfo());
  events->Drain();
  EXPECT_FALSE(store->Read<UserAgreementInfo>());
}

}  // namespace
}  // namespace game
