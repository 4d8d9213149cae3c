/*
 * Starts and ends a client model around each test and runs authentication commands against it. The
 * constructor body runs once the header's members have registered their services, so the
 * coordinator and the model can start there. Run waits through RunToEnd, and Authenticate judges
 * the result by the model's current record.
 */
#include "support/auth_cmd_fixture.h"

#include "game/models/login/login_wrapper.h"

namespace game::test {

AuthCmdFixture::AuthCmdFixture() {
  ForgetSavedRecords();
  coordinator->Initialize().Wait();
  models->Initialize();
}

AuthCmdFixture::~AuthCmdFixture() {
  // The scoped services are members, so they are still registered while the model ends here.
  if (models->Model()) models->Uninitialize();
  clientSettings->Clear();
  ForgetSavedRecords();
}

void AuthCmdFixture::StartModel() {
  if (models->Model()) models->Uninitialize();
  models->Initialize();
}

bool AuthCmdFixture::Authenticate() {
  Outcome outcome = Run(std::make_shared<AuthenticateCmd>());
  // Exactly one ok callback is not enough: the model must also hold a current record.
  return outcome.ok == 1 && Auth().GetCurrent() != nullptr;
}

bool AuthCmdFixture::RunToEnd(const std::function<bool()>& done) {
  return RunUntil([&] {
    // Leaves the loop only after two drains in a row ran nothing.
    while (DrainMainThread() > 0 || DrainMainThread() > 0) {
    }
    return done();
  });
}

AuthWrapper& AuthCmdFixture::Auth() { return models->Model()->Login().Auth(); }

int32_t AuthCmdFixture::CodeOf(const std::exception_ptr& e) {
  try {
    // `e` must hold an exception; rethrowing a null pointer is undefined.
    std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    return logic.Code();
  } catch (...) {
    return -1;
  }
}

std::shared_ptr<core::ClientSettingsService> AuthCmdFixture::MakeSettings(const std::string& url) {
  core::BuildSettings build;
  build.AppId = core::AppId::Velmora;
  build.ClientType = core::ClientType::Mobile;
  build.ClientVersion = 1023;
  build.AuthUrl = url;
  auto seeds = test_support::LoopbackGameServer::ClientSeedSettings();
  auto connection = std::make_shared<GameServerConnectionSettings>();
  connection->AllowInsecureGameServers = true;
  return core::ClientSettingsService::Create(std::make_shared<const core::BuildSettings>(build),
                                             seeds, connection);
}

void AuthCmdFixture::ForgetSavedRecords() {
  DynamicLocalSettingsService local(std::make_shared<core::test::RecordingSettingsStorage>());
  DynamicCloudSettingsService cloud(std::make_shared<core::test::RecordingSettingsStorage>());
  // The typed null pointers pick the overload, and so which record is emptied.
  local.Save(std::shared_ptr<const DeviceAuthState>());
  local.Save(std::shared_ptr<const ClientData>());
  cloud.Save(std::shared_ptr<const DeviceAuthState>());
  cloud.Save(std::shared_ptr<const ClientData>());
  local.Save(std::shared_ptr<const LocalGameSettings>());
}

}  // namespace game::test
