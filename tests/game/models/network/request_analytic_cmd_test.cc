// The analytics of a failed request, with the connectivity probe against the loopback server.
#include "game/models/network/request_analytic_cmd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/models/network/http_web_request_extensions.h"
#include "platform/http/web_exception.h"
#include "support/error_text.h"
#include "support/fake_http_requests_fallback.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using platform::http::WebException;
using platform::http::WebExceptionStatus;
using test_support::Reply;

// Runs the command against a loopback server that answers the probe, and reads the result from the
// recorded analytics events. Client settings, the requests fallback and the error service are
// registered for the length of one test.
class RequestAnalyticCmdTest : public core::test::TransportFixture {
 protected:
  RequestAnalyticCmdTest() {
    // Carries the same name as the method in the probe url built below; the two have to agree for
    // this reply to be given.
    server.On("Ncsi", [](const test_support::ReceivedRequest&) { return Reply::Json("ok"); });
    settings->Initialize();
  }
  // Settings records are cached per service class until the service is uninitialised.
  ~RequestAnalyticCmdTest() override { settings->Uninitialize(); }

  // Runs the command, with frames, until its event is sent and it has finished.
  core::IFirebaseService::Parameters Run(const core::ErrorSource& source, bool unknown,
                                         const std::exception_ptr& cause) {
    // The callbacks capture the local flag by reference, which is why the function waits for the
    // finish before it returns. Steps and events pile up over the whole test and exactly one of
    // each is expected, so call this once per test.
    auto cmd = std::make_shared<RequestAnalyticCmd>(source, unknown, cause);
    bool finished = false;
    cmd->IfOk([&] { steps.Add("Ok"); }).IfFinished([&](core::WrapperLogicCmd<>&) {
      finished = true;
    });
    cmd->Execute();
    EXPECT_TRUE(RunWithFramesUntil([&] { return finished; }));
    EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok"}));
    const auto events = firebase->Events();
    EXPECT_EQ(events.size(), 1u);
    // A fatal assertion cannot be used in a function that returns a value, so the empty list is
    // handled by hand before its first element is read.
    if (events.empty()) return {};
    EXPECT_EQ(events[0].name, "RequestAnalytic");
    return events[0].parameters;
  }

  // Picks the parameters whose key starts with the prefix and keeps their full names: "Ncsi_"
  // selects "Ncsi_Result". Being sorted, the result can be compared with a literal map regardless
  // of the order of sending.
  static std::map<std::string, std::string> Keys(const core::IFirebaseService::Parameters& p,
                                                 const std::string& prefix) {
    std::map<std::string, std::string> found;
    for (const auto& [key, value] : p) {
      // A search limited to position 0 succeeds just when the key begins with the prefix.
      if (key.rfind(prefix, 0) == 0) found[key] = value;
    }
    return found;
  }

  // Declared first because the probe url below is built from the server's base url while the
  // members are being constructed.
  test_support::LoopbackServer server{{}};
  std::shared_ptr<ConnectivityCheckSettings> check = [this] {
    // This local hides the member of the same name, which is not constructed yet at this point.
    auto settings = std::make_shared<ConnectivityCheckSettings>();
    settings->Url = server.BaseUrl() + "/ncsi.txt?method=Ncsi";
    return settings;
  }();
  std::shared_ptr<test_support::FakeHttpRequestsFallback> fallback =
      std::make_shared<test_support::FakeHttpRequestsFallback>();
  core::test::StepLog steps;
  // Holds the same check object as the member above, so a test can still alter the probe's address
  // through that member.
  std::shared_ptr<core::ClientSettingsService> settings =
      core::ClientSettingsService::Create(std::make_shared<const core::BuildSettings>(), check);

 private:
  core::test::ScopedService<core::ClientSettingsService> _settings{settings};
  core::test::ScopedService<IHttpRequestsFallback> _fallback{fallback};
  core::test::ScopedService<core::ILogicCmdErrorService> _errors{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

TEST_F(RequestAnalyticCmdTest, ReachableProbeSendsTheCauseAndOk) {
  auto cause = std::make_exception_ptr(
      WebException("Unable to connect", WebExceptionStatus::ConnectFailure));
  // Both numbers travel with the exception object itself, and the command reads them back from
  // there. A cause without them gets no such keys, as the failing-probe test shows.
  core::HttpWebRequestExtensions::WriteRetryNumber(2, cause);
  core::HttpWebRequestExtensions::WriteElapsedMilliseconds(1234, cause);
  const auto payload = Run(core::ErrorSource::Game("Scene.UseBed"), false, cause);
  // The whole payload is compared, so an additional key fails the test too. Flags and numbers are
  // sent as text, such as "True" and "1234".
  EXPECT_EQ(payload, (core::IFirebaseService::Parameters{
                         {"Command", "Scene.UseBed"},
                         {"ErrorSource", "Game"},
                         {"Fallback", "False"},
                         {"Unknown", "False"},
                         {"Cause_ExcType", "WebException"},
                         {"Cause_ExcMsg", "Unable to connect"},
                         {"Cause_Connection", "True"},
                         {"Cause_NetworkUnreachable", "False"},
                         {"Cause_RetryNumber", "2"},
                         {"Cause_ElapsedMilliseconds", "1234"},
                         {"Ncsi_Result", "Ok"},
                     }));
  // A request that was not sent makes at throw, which also fails the test.
  EXPECT_EQ(server.Requests().at(0).method, "GET");
}

TEST_F(RequestAnalyticCmdTest, FailingProbeSendsItsFailure) {
  fallback->enabled = true;
  // The scripted status takes the place of the "ok" reply for the probe.
  server.Script({.status = 500});
  const auto payload = Run(core::ErrorSource::Auth("Auth.SignIn"), true,
                           std::make_exception_ptr(base::InvalidOperationException("boom")));
  const auto cause = Keys(payload, "Cause_");
  // InvalidOperationException is no web failure, so both connection flags read "False", and no
  // retry number or elapsed time was attached to it.
  EXPECT_EQ(cause,
            (std::map<std::string, std::string>{{"Cause_ExcType", "InvalidOperationException"},
                                                {"Cause_ExcMsg", "boom"},
                                                {"Cause_Connection", "False"},
                                                {"Cause_NetworkUnreachable", "False"}}));
  const auto ncsi = Keys(payload, "Ncsi_");
  EXPECT_EQ(ncsi.at("Ncsi_Result"), "Error");
  EXPECT_EQ(ncsi.at("Ncsi_ExcType"), "WebException");
  // The server did answer, though with status 500, so this counts as a failed request and not as a
  // failed connection. ConnectFailure gives "True" in the test above.
  EXPECT_EQ(ncsi.at("Ncsi_Connection"), "False");
  // These two are checked for presence alone and their values are left open.
  EXPECT_TRUE(ncsi.contains("Ncsi_ExcMsg"));
  EXPECT_TRUE(ncsi.contains("Ncsi_NetworkUnreachable"));
  EXPECT_EQ(Keys(payload, "ErrorSource").at("ErrorSource"), "Auth");
  EXPECT_EQ(Keys(payload, "Fallback").at("Fallback"), "True");
  EXPECT_EQ(Keys(payload, "Unknown").at("Unknown"), "True");
}

// No address is built in: without one nothing is asked, and the event says the probe was skipped.
TEST_F(RequestAnalyticCmdTest, WithoutAProbeAddressTheProbeIsSkippedAndTheEventSaysSo) {
  EXPECT_EQ(ConnectivityCheckSettings().Url, "");
  // The settings service was initialised with this very object, so the change reaches the command
  // although it comes later.
  check->Url.clear();
  const auto payload = Run(core::ErrorSource::Game("Scene.UseBed"), false, nullptr);
  EXPECT_EQ(Keys(payload, "Ncsi_"),
            (std::map<std::string, std::string>{{"Ncsi_Result", "Skipped"}}));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RequestAnalyticCmdTest, NoCauseGivesNoCauseKeys) {
  const auto payload = Run(core::ErrorSource::Billing("Buy"), false, nullptr);
  // A null cause leaves the whole group out instead of sending empty values.
  EXPECT_TRUE(Keys(payload, "Cause_").empty());
  EXPECT_EQ(payload.size(), 5u);  // the four fields and the probe's result
}

TEST_F(RequestAnalyticCmdTest, WithoutTheClientSettingsNoCommandIsMade) {
  // Covers the fixture's registration for the rest of this test. The exception is expected from
  // the constructor, so the command fails before it could be executed.
  core::test::ScopedService<core::ClientSettingsService> none{nullptr};
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([] {
              (void)std::make_shared<RequestAnalyticCmd>(core::ErrorSource::Billing("Buy"), false,
                                                         nullptr);
            }),
            "Couldn't find ClientSettingsService service.");
}

}  // namespace
}  // namespace game
