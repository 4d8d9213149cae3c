// The developers' static-data command end to end over the loopback server: the tables it
// fetches become the current static data.
#include "game/models/gameplay/modules/scenes/commands/get_static_data_dev_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/recording_app_backend.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/served_static_data.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using test_support::Reply;

// Sends the command over a real HTTP exchange with a loopback server and checks what becomes of
// the tables held by the static data service. The fixture first installs its services and sets
// nearly empty tables; Run then registers a reply, executes the command and waits for its last
// step. A reply with tables must replace the current data, and one without must leave it in place.
constexpr const char* kTables =
    R"({"client_localization":{},"s":{"s":[],"v":[],"b":[],"t":[{"i":902,"p":{"h":2}}]}})";

class GetStaticDataDevCmdTest : public core::test::TransportFixture {
 protected:
  // The members, including the service slots declared last, are set up before this body runs, so
  // the coordinator starts with the services already installed.
  GetStaticDataDevCmdTest() {
    coordinator->Initialize().Wait();  // the abort's executor and timer
    statics->Set(test::ReadStaticData(R"({"client_localization":{}})"));
  }

  // Runs the command against `reply` until it ends; its steps in order.
  std::vector<std::string> Run(const Reply& reply) {
    // The reply is captured by value because the handler stays in the server after Run returns,
    // when a temporary passed by the caller is gone.
    server.On("GetStaticDataDev", [reply](const test_support::ReceivedRequest&) { return reply; });
    auto cmd = std::make_shared<GetStaticDataDevCmd>(&backend, server.BaseUrl() + "/dev/static");
    cmd->SwitchNotifierToSyncMode();
    cmd->IfStarting([this] { steps.Add("Starting"); })
        .IfOk([this] { steps.Add("Ok"); })
        .IfError([this] { steps.Add("Error"); })
        .IfFinished([this] { steps.Add("Finished"); });
    cmd->Execute();
    // Execute only starts the exchange, so the test has to keep running until the answer has been
    // handled. EXPECT_TRUE is used since ASSERT_TRUE cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(RunUntilStep(steps, "Finished"));
    return steps.Steps();
  }

  LoopbackServer server{{}};
  core::test::RecordingAppBackend backend;
  core::test::StepLog steps;
  game::test::GameServerServices services;
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();

 private:
  // The slots are declared after the services they install, so they are destroyed first and no
  // slot outlives its service pointer here.
  core::test::ScopedService<IStaticDataService> _staticsSlot{statics};
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinatorSlot{coordinator};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorsSlot{errors};
};

TEST_F(GetStaticDataDevCmdTest, TheFetchedTablesBecomeTheCurrentDataWithTheirLookups) {
  EXPECT_EQ(Run(Reply::Json(kTables)), (std::vector<std::string>{"Starting", "Ok", "Finished"}));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/dev/static");
  EXPECT_EQ(requests[0].Header("server-method"), "GetStaticDataDev");

  const auto data = statics->Data();
  ASSERT_TRUE(data && data->UserScene);
  const auto type = data->UserScene->Scene(static_cast<SceneTypeId>(902));
  ASSERT_NE(type, nullptr) << "the section's lookups are built";
  // Comes from the "h":2 inside the entry of type 902 in kTables.
  EXPECT_EQ(type->PveInfo->ActiveHours, 2);
}

TEST_F(GetStaticDataDevCmdTest, AReplyWithoutTablesFailsAndKeepsTheCurrentData) {
  const auto before = statics->Data();
  // The body is valid JSON and the exchange itself succeeds, so the error comes from the missing
  // tables and not from the transport.
  EXPECT_EQ(Run(Reply::Json("null")), (std::vector<std::string>{"Starting", "Error", "Finished"}));
  EXPECT_EQ(statics->Data(), before);
}

TEST_F(GetStaticDataDevCmdTest, ABackendIsRequired) {
  try {
    // The constructor throws, so nothing is executed and the address is never contacted.
    std::make_shared<GetStaticDataDevCmd>(nullptr, "https://dev.test/static");
    ADD_FAILURE() << "no failure";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "backend");
    EXPECT_STREQ(e.what(), "backend required");
  }
}

}  // namespace
}  // namespace game
