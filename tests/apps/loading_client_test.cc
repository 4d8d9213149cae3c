// The built headless client against the tests' servers in this process (127.0.0.1 only): its
// loading road's lines, dialog lines and exit code, with a temporary data folder and a bounded
// run time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/loopback_auth_server.h"
#include "support/process_run.h"
#include "support/temp_folder.h"

namespace apps {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using LoadingClientRun = test_support::ProcessRun;

// The built client with `args`, bounded in time.
LoadingClientRun RunLoadingClient(const std::vector<std::string>& args) {
  std::vector<std::string> command{HEADLESS_CLIENT_PATH};
  command.insert(command.end(), args.begin(), args.end());
  return test_support::RunProcess(command, 60);
}

class LoadingClientTest : public ::testing::Test {
 protected:
  std::vector<std::string> ArgsWith(std::vector<std::string> more) {
    std::vector<std::string> args{"--auth-url",   auth.Url(),   "--data-dir", data.Path().string(),
                                  "--fixed-step", "--run-time", "50"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  test_support::TempFolder data;
  test_support::LoopbackAuthServer auth;
};

// A version text the servers cannot read stops the client at its alert before any request: the
// fail policy ends the run with the dialog printed, the first button quits the game.
TEST_F(LoadingClientTest, AnInvalidApplicationVersionShowsItsAlertAndNeverAuthenticates) {
  const std::string alert =
      "client: dialog AlertPopup \"Invalid application version\" / \"Version should match "
      "pattern: d.dd(.d) where d is digit and value in brackets is optional. Example: 1.89, "
      "1.89.2.\" [OK] -> ";
  const LoadingClientRun failed = RunLoadingClient(ArgsWith({"--app-version", "1.9"}));
  EXPECT_EQ(failed.code, 4) << failed.output;
  EXPECT_THAT(failed.output, HasSubstr(alert + "unanswered (no rule answers it)"));
  EXPECT_THAT(failed.output, HasSubstr("headless-client: --dialog fail: the dialog AlertPopup "
                                       "\"Invalid application version\" is unanswered"));

  const LoadingClientRun quit =
      RunLoadingClient(ArgsWith({"--app-version", "1.9", "--dialog", "first"}));
  EXPECT_EQ(quit.code, 0) << quit.output;
  EXPECT_THAT(quit.output, HasSubstr(alert + "OK"));
  EXPECT_THAT(quit.output, Not(HasSubstr("client: loading")));
  EXPECT_TRUE(auth.Requests().empty());
}

// Under a version the servers read, the loading form opens and its bar starts; a road that
// cannot reach its target by the run's limit says why.
TEST_F(LoadingClientTest, AValidVersionOpensTheLoadingFormWhoseBarStartsAtItsFirstPart) {
  const LoadingClientRun run = RunLoadingClient(ArgsWith({"--until", "loaded", "--frames", "3"}));
  EXPECT_EQ(run.code, 4) << run.output;
  EXPECT_THAT(run.output, HasSubstr("client: loading   5.6%  Loading"));
  EXPECT_THAT(run.output,
              HasSubstr("headless-client: --until loaded: the run ended before the first scene "
                        "was requested"));
}

}  // namespace
}  // namespace apps
