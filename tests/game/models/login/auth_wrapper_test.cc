#include "game/models/login/auth_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

TEST(AuthWrapperTest, SocialIdsRoundTripAndOnlyWholeNumbersParse) {
  EXPECT_EQ(AuthWrapper::CreateSocialId(123), "um123");
  const struct {
    const char* text;
    std::optional<int64_t> id;
  } cases[] = {
      {"um123", 123},
      {"xx123", 123},
      {"um-5", -5},
      {"um", std::nullopt},
      {"u", std::nullopt},
      {"umab", std::nullopt},
      {"um12a", std::nullopt},
      {"um99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AuthWrapper::TryGetSocialId(c.text), c.id) << c.text;
  }
}

class AuthWrapperFixture : public ::testing::Test {
 protected:
  static DeviceUser User(int64_t id) {
    DeviceUser user;
    user.Credentials = PrimaryCredentials{id, "key" + std::to_string(id)};
    return user;
  }

  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  core::test::ScopedService<core::IMainThread> service{mainThread};
  std::shared_ptr<AuthWrapper> auth = std::make_shared<AuthWrapper>();
};

TEST_F(AuthWrapperFixture, NewDeviceHasNoStateAndAFreshInstallationId) {
  EXPECT_FALSE(auth->HasState());
  EXPECT_EQ(auth->GetCurrent(), nullptr);
  EXPECT_EQ(auth->GetUsersCount(), 0);
  EXPECT_FALSE(auth->GetUserIdsByClusters());
  ASSERT_TRUE(auth->ClientData().ClientGuid);
  EXPECT_EQ(auth->ClientData().ClientGuid->size(), 36u);
}

TEST_F(AuthWrapperFixture, DeviceUserFillsItsSlotAndTheNonGuestWins) {
  auth->SetDeviceUser(3, User(1));
  DeviceUser linked = User(2);
  linked.AppleCredentials = AppleCredentials{"p", "t"};
  auth->SetDeviceUser(3, linked);
  EXPECT_EQ(auth->GetCurrentClusterId(), 3);
  ASSERT_TRUE(auth->GetGuest(3));
  EXPECT_EQ(auth->GetGuest(3)->Credentials->Id, 1);
  EXPECT_EQ(auth->GetCurrent()->Credentials->Id, 2);
  auto ids = auth->GetUserIdsByClusters();
  ASSERT_TRUE(ids);
  EXPECT_EQ((*ids)[3], (std::vector<std::string>{"um1", "um2"}));
}

TEST_F(AuthWrapperFixture, RecentLoginsKeepTheNewestTenWithoutRepeats) {
  for (int64_t id = 1; id <= 12; ++id) {
    auth->SetDeviceUser(1, User(id));
    auth->AddSuccessfulLogin();
  }
  auth->SetDeviceUser(1, User(5));
  auth->AddSuccessfulLogin();
  const auto& logins = auth->ClientData().LastSuccessfulLogins;
  ASSERT_EQ(logins.size(), 10u);
  EXPECT_EQ(logins[0].Credentials->Id, 5);
  EXPECT_EQ(logins[1].Credentials->Id, 12);
  EXPECT_EQ(logins[9].Credentials->Id, 3);
}

TEST_F(AuthWrapperFixture, SavingWithoutAStateWarnsAndStoresNothing) {
  test_support::LogCapture logs;
  auth->SaveState();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Auth state not saved, it's null"));
  auth->AddSuccessfulLogin();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Can't add successful login, current user is null!"));
  EXPECT_TRUE(auth->ClientData().LastSuccessfulLogins.empty());
}

TEST_F(AuthWrapperFixture, StoreOperationsRefuseOtherThreads) {
  std::exception_ptr failure;
  std::thread([&] {
    try {
      auth->SaveState();
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(base::ExceptionMessage(failure).starts_with("Method must be called on Main Thread"));
}

}  // namespace
}  // namespace game
