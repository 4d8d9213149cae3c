// Sign-in end to end against the loopback servers, as sign_in_cmd_test.cc: a cached set of
// tables that is missing or unreadable, and the agreement's acceptance without authentication.
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/login/sign_in_cmd_fixture.h"
#include "game/models/login/sign_in_credentials.h"

namespace game {
namespace {

using test::ScopedService;
using test::SignInCmdTest;

// The tables the local server serves, as the sign-in caches them.
const std::string kCachedTablesHash = test_support::LoopbackGameServer::ServedStaticDataHash();

TEST_F(SignInCmdTest, ACachedSetThatIsMissingOrUnreadableIsFetchedAgain) {
  auth.SetAgreementRequired(false);
  ASSERT_TRUE(RunLoading()->SignedIn());  // the served tables are cached
  const auto eachCachedFile = [&](const std::function<void(const std::filesystem::path&)>& act) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("static-") && name.ends_with(".dat")) act(entry.path());
    }
  };
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"a cut file",
       [&] {
         eachCachedFile([](const std::filesystem::path& path) {
           std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         });
       }},
      {"a removed file",
       [&] {
         eachCachedFile([](const std::filesystem::path& path) { std::filesystem::remove(path); });
       }},
      {"a set the cache never held",
       [&] {
         game.ScriptReply("SignIn", R"({"l":{"k":"s","s":"unknown","u":{"i":1,"g":{"r":1}}}})");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    c.damage();
    const size_t before = game.Requests("SignIn").size();
    const int starts = userThread->Starts();

    auto driver = RunLoading();

    ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
    auto signIns = game.Requests("SignIn");
    ASSERT_EQ(signIns.size(), before + 2);
    EXPECT_NE(signIns[before].body.find(R"("h":[")" + kCachedTablesHash + R"("])"),
              std::string::npos);
    EXPECT_EQ(signIns[before + 1].body.find(kCachedTablesHash), std::string::npos)
        << signIns[before + 1].body;
    ASSERT_TRUE(driver->Reply());
    EXPECT_TRUE(driver->Reply()->StaticData);  // the tables came again
    ASSERT_TRUE(staticData->Data());
    EXPECT_EQ(cache->GetKnownHashes(), std::vector<std::string>{kCachedTablesHash});
    EXPECT_TRUE(HasUser());
    EXPECT_EQ(userThread->Starts(), starts + 1) << "the refused reply started nothing";
  }
}

// The acceptance's reply applied directly, as the transport would apply it.
class ExposedAcceptUserAgreementCmd final : public AcceptUserAgreementCmd {
 public:
  using AcceptUserAgreementCmd::AcceptUserAgreementCmd;
  using AcceptUserAgreementCmd::OnOk;
};

TEST_F(SignInCmdTest, AcceptanceWithoutAuthenticationFailsAndStoresNoToken) {
  // The device knows its cluster, but the authentication's credentials are gone.
  ASSERT_TRUE(Execute(std::make_shared<AuthenticateCmd>()));
  DrainMainThread();
  serverSettings->Clear();
  auto fresh = ServerSettingsService::Create();
  ScopedService<ServerSettingsService> freshSlot{fresh};
  auto cmd = std::make_shared<ExposedAcceptUserAgreementCmd>(std::vector<int32_t>{1});
  AcceptUserAgreementCmdOut out;
  out.Token = "tok-x";
  try {
    cmd->OnOk(out);
    ADD_FAILURE() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
  }
  EXPECT_FALSE(userAgreement->GetInfo());
  fresh->Clear();
}

}  // namespace
}  // namespace game
