/*
 * Drives the Firebase service against a wrapper that writes down what reaches it. Calls made off
 * the main thread are queued until the main thread is pumped, while calls made on it go through at
 * once. HTTP failures are sorted by the injected error classifier into logic errors, connection
 * errors or silence, and carry flags for the current network. A final test covers the editor's
 * engine, which writes to the log instead of calling an SDK.
 */
#include "plugins/analytics/firebase_service.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "platform/engine/application.h"
#include "platform/http/web_exception.h"
#include "support/fake_error_classifier.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/scoped_service.h"

namespace plugins {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A wrapper that notes each call as one line, with the parameters as the service left them.
class NotingFirebase final : public IFirebase {
 public:
  void SetUserId(std::string_view id) override { Note("user " + std::string(id)); }
  void SetSessionId(std::string_view id) override { Note("session " + std::string(id)); }
  void SetSessionTimeout(int64_t seconds) override { Note("timeout " + std::to_string(seconds)); }
  void LogEvent(std::string_view name, const FirebaseWrapper::FirebaseParams& params) override {
    std::string line = "event " + std::string(name);
    // Appends the pairs in their stored order, so an expected line fixes both the order and the
    // filtered form of the parameters.
    for (const auto& [key, value] : params.StringParams) line += " " + key + "=" + value;
    Note(line);
  }
  // The one-parameter overloads leave no trace, so a service call routed through them would show
  // up as a missing line.
  void LogEvent(std::string_view, std::string_view, std::string_view) override {}
  void LogEvent(std::string_view, std::string_view, int32_t) override {}
  void LogEvent(std::string_view, std::string_view, double) override {}
  void LogEvent(std::string_view, std::string_view, std::nullptr_t) override {}
  void LogScreen(std::string_view screenName, std::string_view screenClass) override {
    Note("screen " + std::string(screenName) + "|" + std::string(screenClass));
  }

  // Returns a copy taken under the lock, so the caller can compare or slice it without holding
  // anything.
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

 private:
  void Note(std::string line) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(line));
  }
  // Mutable so that the const Calls() can lock it.
  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
};

// Runs the service inside an app with a main-thread queue that the test pumps by hand. The
// classifier is a fake whose answers come from the two functions set in the constructor.
class FirebaseServiceTest : public core::test::MainThreadFixture {
 protected:
  FirebaseServiceTest() {
    Add<FirebaseService, core::IFirebaseService>(service);
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    // Only a socket exception with the NetworkUnreachable code counts; for other exceptions the
    // cast gives null and the check stops before reading a code.
    classifier->isNetworkUnreachableError = [](const std::exception_ptr& e) {
      const auto* socket = base::ExceptionAs<platform::http::SocketException>(e);
      return socket && socket->SocketErrorCode() == platform::http::SocketError::NetworkUnreachable;
    };
  }
  void SetUp() override { StartApp(); }
  // Reachability is process-wide state that the classification test changes, so it goes back to 2
  // here for whatever test runs next.
  void TearDown() override {
    MainThreadFixture::TearDown();
    platform::engine::Application::SetInternetReachability(2);
  }

  // The wrapper is declared before the service because the service's initializer uses it, and
  // members are initialized in declaration order.
  std::shared_ptr<NotingFirebase> firebase = std::make_shared<NotingFirebase>();
  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  std::shared_ptr<FirebaseService> service = std::make_shared<FirebaseService>(firebase);

 private:
  // Declared after the classifier it is built from, so it is also destroyed before that member.
  core::test::ScopedService<core::IErrorClassifier> _classifierSlot{classifier};
};

// The parameters also show the filtering on the way: the key "Error Code" arrives as "Error_Code",
// and the empty value arrives as "empty".
TEST_F(FirebaseServiceTest, CallsFromAnotherThreadReachTheWrapperOnTheMainThread) {
  core::IFirebaseService::Parameters parameters{{"Error Code", "7"}, {"empty", ""}};
  // Joining first makes the next check meaningful: all three calls have returned, yet the wrapper
  // has seen none of them. After the pump they appear in the order they were made.
  std::thread([&] {
    service->LogEvent("AutoRefresh", parameters);
    parameters.clear();  // the service copied them
    service->SetUserId("42");
    service->LogScreen("BankForm");
  }).join();
  EXPECT_TRUE(firebase->Calls().empty());
  PumpMainThread();
  EXPECT_EQ(firebase->Calls(),
            (std::vector<std::string>{"event AutoRefresh Error_Code=7 empty=empty", "user 42",
                                      "screen BankForm|"}));
}

// The exception's message becomes the single ErrorMessage parameter of a fixed event name.
TEST_F(FirebaseServiceTest, ABundleManifestFailureIsLoggedWithItsMessage) {
  service->LogBundleManifestCmd(std::make_exception_ptr(base::IOException("no manifest")));
  PumpMainThread();
  EXPECT_EQ(firebase->Calls(),
            std::vector<std::string>{"event BundleManifestError ErrorMessage=no manifest"});
}

// Each case sets the reachability, tracks one exception and compares just the lines that this call
// added. The Engine flags follow the reachability: 2 sets wifi, 1 sets cell and 0 sets neither.
// The Native flags stay False in every reported case.
TEST_F(FirebaseServiceTest, FailedRequestsAreClassifiedWithTheNetworkFlags) {
  using platform::http::SocketError;
  using platform::http::SocketException;
  using platform::http::WebException;
  using platform::http::WebExceptionStatus;
  const auto socket = [](SocketError code) {
    return std::make_exception_ptr(SocketException(code));
  };
  // An empty `calls` means that the failure must not be logged at all.
  struct Case {
    const char* name;
    const char* tag;
    std::exception_ptr e;
    int reachability;
    std::vector<std::string> calls;
  };
  // Shared by the cases with reachability 2; the leading blank lets it follow the tag directly.
  const std::string flags =
      " EngineIsWifi=True EngineIsCell=False NativeIsWifi=False "
      "NativeIsCell=False";
  // The socket error is found even when it lies two levels down, but ExceptionStatus appears only
  // when the outermost exception is the web failure itself. That is why the "Auth" case has
  // ConnectionReset and no Timeout. An empty tag is sent as "noTag", and a socket code without a
  // name as its number.
  const Case cases[] = {
      {"a rule failure without a tag",
       "",
       std::make_exception_ptr(core::LogicException(7, "No")),
       2,
       {"event LogicError Tag=noTag" + flags + " ErrorCode=7 ErrorMessage=No"}},
      {"a web failure over a refused socket",
       "SignIn",
       std::make_exception_ptr(WebException("refused", WebExceptionStatus::ConnectFailure,
                                            socket(SocketError::ConnectionRefused))),
       2,
       {"event ConnectionError Tag=SignIn" + flags +
        " SocketError=ConnectionRefused ExceptionStatus=ConnectFailure"}},
      {"a web failure inside another: the socket found, no status",
       "Auth",
       std::make_exception_ptr(base::InvalidOperationException(
           "wrapped", std::make_exception_ptr(WebException("reset", WebExceptionStatus::Timeout,
                                                           socket(SocketError::ConnectionReset))))),
       1,
       {"event ConnectionError Tag=Auth EngineIsWifi=False EngineIsCell=True NativeIsWifi=False "
        "NativeIsCell=False SocketError=ConnectionReset"}},
      {"a socket code without a name",
       "T",
       socket(static_cast<SocketError>(10035)),
       0,
       {"event ConnectionError Tag=T EngineIsWifi=False EngineIsCell=False NativeIsWifi=False "
        "NativeIsCell=False SocketError=10035"}},
      {"an unreachable network is not reported",
       "T",
       socket(SocketError::NetworkUnreachable),
       2,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wrapper keeps the lines of earlier cases, so the count taken here marks where this
    // case's lines begin.
    const size_t before = firebase->Calls().size();
    platform::engine::Application::SetInternetReachability(c.reachability);
    service->TrackHttpError(c.tag, c.e);  // on the main thread: at once
    const auto calls = firebase->Calls();
    EXPECT_EQ(
        std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
        c.calls);
  }
}

// The event name is written unfiltered, while parameter keys are filtered as they are added.
TEST(FirebaseEngineEditorTest, WritesWhatAnSdkWouldBeTold) {
  test_support::LogCapture logs;
  FirebaseEngineEditor editor;
  FirebaseWrapper::FirebaseParams params;
  // "s t" becomes "s_t", so the last add meets a taken key and its value is dropped without an
  // exception. The integer is added first but printed last, because strings come before doubles
  // and doubles before integers.
  params.Add("i", int32_t{3}).Add("s t", "v").Add("d", 2.5).Add("s_t", "kept first");
  editor.LogEvent("Some Event", params);
  editor.SetUserId("42");
  editor.SetSessionTimeout(300000);
  // With an empty screen class the line ends after the screen name.
  editor.LogScreen("BankForm", "");
  editor.LogEvent("One", "key", "value");
  std::vector<std::string> lines;
  for (const auto& log : logs.Logs()) {
    // Only Info lines are compared, so messages at other levels do not affect the result.
    if (log.Level == logging::LoggingLevel::Info) lines.push_back(log.Message);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Event logged: Some Event, ([s_t|v][d|2.5][i|3])",
                                             "User id event: 42", "Set Session Timeout: 300000",
                                             "Screen event: BankForm",
                                             "Event logged: One, [key : value]"}));
}

}  // namespace
}  // namespace plugins
