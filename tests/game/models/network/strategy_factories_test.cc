// The strategy factories and the secure-channel fallback: which strategy new commands get, the
// one-way switch to the engine's web request, and the single restart after the switch.
#include "game/models/network/strategy_factories.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/engine_web_exception.h"
#include "core/models/network/http_get_cmd.h"
#include "core/models/network/http_request.h"
#include "core/models/network/web_request_strategy.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "game/models/network/engine_web_request_strategy.h"
#include "platform/http/web_exception.h"
#include "support/app_fixture.h"
#include "support/error_text.h"
#include "support/fake_device_service.h"
#include "support/handler_chain_error_service.h"
#include "support/loopback_server.h"
#include "support/recording_restart_service.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using core::ErrorHandlePolicy;
using core::ErrorSource;
using core::HttpCmdStrategy;
using core::test::ScopedService;
using platform::http::WebException;
using platform::http::WebExceptionStatus;
using test::HandlerChainErrorService;

// Wraps the status in an exception pointer, the form in which the error service receives causes.
std::exception_ptr WebFailure(WebExceptionStatus status) {
  return std::make_exception_ptr(WebException("failed", status));
}

// Stands for the handlers behind the secure-channel one: takes everything, so "shown".
class PopupHandler final : public core::ErrorHandler {
 public:
  bool Open(const ErrorSource&, const ErrorHandlePolicy&, const std::exception_ptr&) override {
    return true;
  }
};

// Joins a real fallback factory to a recording error service, restart service and analytics. A
// test reports a failure to the error service and then looks at three results: the strategy new
// commands get, the events sent and the restarts requested.
class StrategyFactoriesTest : public core::test::TransportFixture {
 protected:
  // Positions in the list that StartErrorHandlers passes to SetHandlers. LastTakenBy is compared
  // with them, so they must follow any change of that order.
  static constexpr size_t kSecureChannelHandler = 0;
  static constexpr size_t kPopup = 1;

  // The body runs once the members are constructed, slots included, so Initialize finds the
  // services registered.
  StrategyFactoriesTest() { factory->Initialize(); }
  // Some tests have already uninitialised the factory themselves, so a second Uninitialize must be
  // harmless.
  ~StrategyFactoriesTest() override { factory->Uninitialize(); }

  // Without callbacks the strategy serves for looking at its type and identity. The one test that
  // executes a strategy passes its own callbacks.
  static std::shared_ptr<HttpCmdStrategy> NewStrategy(core::IHttpCmdStrategyFactory& from,
                                                      core::HttpCmdCallbacks callbacks = {}) {
    return from.Create("Probe", std::move(callbacks),
                       [] { return std::make_shared<core::HttpCmdGetResponse>(); });
  }
  template <class TStrategy>
  static bool Is(const std::shared_ptr<HttpCmdStrategy>& strategy) {
    return dynamic_cast<TStrategy*>(strategy.get()) != nullptr;
  }

  // A handler chain as the error service builds it after a start: the provider's handler first.
  void StartErrorHandlers() {
    // A new handler on each call is what makes a second call stand for a restart: the handler's
    // own state starts afresh, while the factory's flag stays.
    auto handler = std::make_shared<SecureChannelFailureErrorHandleProvider>()->GetHandler();
    handler->Initialize();
    errorService->SetHandlers({handler, std::make_shared<PopupHandler>()});
  }
  void Report(WebExceptionStatus status, const ErrorHandlePolicy& policy = {}) {
    errorService->Handle(ErrorSource::Game("User.Execute"), WebFailure(status), policy);
  }
  // Needs at least one reported error before it. An empty value means that no handler took the
  // error.
  std::optional<size_t> LastTakenBy() const { return errorService->Outcomes().back().takenBy; }
  size_t FallbackEvents() const {
    size_t count = 0;
    for (const auto& event : firebase->Events()) {
      if (event.name == "fallbackToEngineWebRequest") {
        // The event carries no parameters, which is checked here for every test that counts it.
        EXPECT_TRUE(event.parameters.empty());
        ++count;
      }
    }
    return count;
  }

  // This test's own fallback switch, shared by the factories of its application runs.
  std::atomic<bool> fallbackFlag{false};
  std::shared_ptr<HandlerChainErrorService> errorService =
      std::make_shared<HandlerChainErrorService>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  // Shares the flag declared above, which outlives the factory because members are destroyed in
  // reverse order.
  std::shared_ptr<HttpCmdWebRequestStrategyFactoryWithEngineFallback> factory =
      std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(client, fallbackFlag);

 private:
  // These slots follow the services they register, so each service exists before it is registered
  // and is still there when its slot is emptied.
  ScopedService<core::ILogicCmdErrorService> _errorService{errorService};
  ScopedService<IRestartService> _restarts{restarts};
  ScopedService<ServerSettingsService> _serverSettings{serverSettings};
  ScopedService<IHttpRequestsFallback> _fallback{factory};
};

TEST_F(StrategyFactoriesTest, SecureChannelFailureSwitchesNewCommandsToTheEngineForGood) {
  auto first = NewStrategy(*factory);
  auto second = NewStrategy(*factory);
  EXPECT_TRUE(Is<core::HttpCmdWebRequestStrategy>(first));
  // Two calls give two objects, so commands do not share a strategy.
  EXPECT_NE(first, second);
  EXPECT_FALSE(factory->IsEnabled());

  // No handler chain has been set up in this test, so the switch comes from the factory listening
  // to the error service and not from a handler.
  Report(WebExceptionStatus::SecureChannelFailure);
  EXPECT_TRUE(factory->IsEnabled());
  EXPECT_EQ(FallbackEvents(), 1u);
  auto after = NewStrategy(*factory);
  EXPECT_TRUE(Is<HttpCmdEngineWebRequestStrategy>(after));
  EXPECT_NE(after, NewStrategy(*factory));

  // A second failure sends nothing; a factory of the next application run keeps the flag.
  Report(WebExceptionStatus::SecureChannelFailure);
  EXPECT_EQ(FallbackEvents(), 1u);
  // One factory ends and another starts with the same flag, which is what an application restart
  // amounts to here. The new one is enabled without having seen a failure.
  factory->Uninitialize();
  auto restarted =
      std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(client, fallbackFlag);
  restarted->Initialize();
  EXPECT_TRUE(restarted->IsEnabled());
  EXPECT_TRUE(Is<HttpCmdEngineWebRequestStrategy>(NewStrategy(*restarted)));
  restarted->Uninitialize();
}

TEST_F(StrategyFactoriesTest, WithoutAnalyticsTheFactoryDoesNotStart) {
  factory->Uninitialize();
  ScopedService<core::IFirebaseService> noFirebase{nullptr};
  // Shows that Initialize insists on analytics from the start, not first when the fallback event
  // is due.
  auto alone =
      std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(client, fallbackFlag);
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { alone->Initialize(); }),
            "Couldn't find IFirebaseService service.");
}

TEST_F(StrategyFactoriesTest, OtherFailuresChangeNothing) {
  StartErrorHandlers();
  // TrustFailure is in the list on purpose: it concerns certificates as well, but does not cause
  // the switch.
  for (auto status : {WebExceptionStatus::NameResolutionFailure, WebExceptionStatus::TrustFailure,
                      WebExceptionStatus::Timeout, WebExceptionStatus::ProtocolError}) {
    SCOPED_TRACE(std::string(platform::http::ToString(status)));
    Report(status);
    EXPECT_EQ(LastTakenBy(), kPopup);
  }
  // Neither an exception of another kind nor a null cause may be taken for a secure-channel
  // failure.
  errorService->Handle(ErrorSource::Game("User.Execute"),
                       std::make_exception_ptr(base::InvalidOperationException("boom")), {});
  errorService->Handle(ErrorSource::Game("User.Execute"), nullptr, {});

  EXPECT_FALSE(factory->IsEnabled());
  EXPECT_TRUE(Is<core::HttpCmdWebRequestStrategy>(NewStrategy(*factory)));
  EXPECT_EQ(FallbackEvents(), 0u);
  EXPECT_TRUE(restarts->Requests().empty());
}

TEST_F(StrategyFactoriesTest, FirstSecureChannelFailureRestartsOnceWithoutShowingIt) {
  StartErrorHandlers();
  Report(WebExceptionStatus::SecureChannelFailure);
  // The secure-channel handler takes the error, so the popup behind it is not asked and the user
  // sees nothing.
  EXPECT_EQ(LastTakenBy(), kSecureChannelHandler);
  // Fatal, because the next line reads the first request.
  ASSERT_EQ(restarts->Requests().size(), 1u);
  EXPECT_EQ(restarts->Requests()[0].ExplicitLogin, nullptr);

  // The same run: shown, no second restart.
  Report(WebExceptionStatus::SecureChannelFailure);
  // The handler now declines, and the error moves on to the popup, the next in the chain.
  EXPECT_EQ(LastTakenBy(), kPopup);
  EXPECT_EQ(restarts->Requests().size(), 1u);

  // After the restart the new handler starts from IsEnabled and restarts nothing.
  StartErrorHandlers();
  Report(WebExceptionStatus::SecureChannelFailure);
  EXPECT_EQ(LastTakenBy(), kPopup);
  EXPECT_EQ(restarts->Requests().size(), 1u);
  EXPECT_EQ(FallbackEvents(), 1u);
}

// The switch and the restart must each be decided by one thread, even if several failures arrive
// together. With four reports, one event and one restart are expected.
TEST_F(StrategyFactoriesTest, RacingSecureChannelFailuresSwitchAndRestartOnce) {
  StartErrorHandlers();
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([this] { Report(WebExceptionStatus::SecureChannelFailure); });
  }
  // The results are read after the joins, when no thread reports any longer.
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(FallbackEvents(), 1u);
  EXPECT_EQ(restarts->Requests().size(), 1u);
  size_t restarting = 0;
  for (const auto& outcome : errorService->Outcomes()) {
    // Which thread wins is not known, so the outcomes are counted instead of looked up by
    // position. An outcome that no handler took compares unequal to index 0 and adds nothing.
    restarting += outcome.takenBy == kSecureChannelHandler ? 1 : 0;
  }
  EXPECT_EQ(restarting, 1u);
}

TEST_F(StrategyFactoriesTest, SilentFailureSwitchesWithoutRestart) {
  StartErrorHandlers();
  Report(WebExceptionStatus::SecureChannelFailure, ErrorHandlePolicy::Silent);
  // A silent error is not offered to the handlers at all, so none can ask for a restart. The
  // factory still hears of it and switches.
  EXPECT_FALSE(errorService->Outcomes().back().offered);
  EXPECT_TRUE(factory->IsEnabled());
  EXPECT_EQ(FallbackEvents(), 1u);
  EXPECT_TRUE(restarts->Requests().empty());
  EXPECT_TRUE(Is<HttpCmdEngineWebRequestStrategy>(NewStrategy(*factory)));
}

TEST_F(StrategyFactoriesTest, EngineFactoryAlwaysGivesTheEngineStrategy) {
  auto engine = std::make_shared<HttpCmdEngineWebRequestStrategyFactory>();
  // Replaces the fixture's fallback registration, so the handler started below consults the engine
  // factory.
  ScopedService<IHttpRequestsFallback> fallback{engine};
  factory->Uninitialize();  // the device chose the engine factory: no fallback listens
  StartErrorHandlers();

  auto first = NewStrategy(*engine);
  EXPECT_TRUE(Is<HttpCmdEngineWebRequestStrategy>(first));
  EXPECT_NE(first, NewStrategy(*engine));
  // The engine request's own handshake failure.
  errorService->Handle(
      ErrorSource::Game("User.Execute"),
      std::make_exception_ptr(core::EngineWebException("SSL connect error", true, false, 0, false)),
      {});
  EXPECT_EQ(LastTakenBy(), kPopup);
  // IsEnabled tells of a switch that took place, not of the strategy in use: this factory gives
  // the engine strategy throughout and still answers false.
  EXPECT_FALSE(engine->IsEnabled());
  EXPECT_EQ(FallbackEvents(), 0u);
  EXPECT_TRUE(restarts->Requests().empty());
}

// The system strategies send their timer events only when the server's auto-refresh settings
// switch them on: a stalled request times out, and the timeout is reported or not.
TEST_F(StrategyFactoriesTest, SystemStrategiesTakeTheFirebaseLogsSwitch) {
  // One server serves the five cases, and each case ends by releasing the request it stalled.
  test_support::LoopbackServer server{{}};
  struct Case {
    std::optional<bool> firebaseLogsEnabled;  // none: no record
    bool withFallback;                        // else the plain system factory
    bool sent;
  };
  const Case cases[] = {{std::nullopt, true, false},
                        {false, true, false},
                        {true, true, true},
                        {std::nullopt, false, false},
                        {true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fallback factory " << c.withFallback << ", record "
                                    << c.firebaseLogsEnabled.has_value() << " "
                                    << c.firebaseLogsEnabled.value_or(false));
    // A service of its own for each case, registered before the factory is initialised, so a
    // record put in one case does not decide another.
    auto settings = ServerSettingsService::Create();
    ScopedService<ServerSettingsService> scopedSettings{settings};
    if (c.firebaseLogsEnabled) {
      settings->Put(std::make_shared<AutoRefreshSettings>(
          AutoRefreshSettings{.FirebaseLogsEnabled = *c.firebaseLogsEnabled}));
    }
    // Held by the common base class so that both kinds of factory share the code below.
    std::shared_ptr<core::Service> caseFactory;
    if (c.withFallback) {
      caseFactory = std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(
          client, fallbackFlag);
    } else {
      caseFactory = std::make_shared<HttpCmdWebRequestStrategyFactory>(client);
    }
    caseFactory->Initialize();

    // The recorder collects events over all cases, so just those added from this index on belong
    // to the present one.
    const auto eventsBefore = firebase->Events().size();
    core::test::StepLog steps;
    // Casts across from the service base to the factory interface. The reference form throws if
    // the object does not implement it.
    auto strategy = NewStrategy(dynamic_cast<core::IHttpCmdStrategyFactory&>(*caseFactory),
                                {.OnHttpStarting = [] { return core::CmdStartingStatus::Default; },
                                 .OnHttpOk = [] {},
                                 .OnHttpError = [](const std::exception_ptr&) {},
                                 .OnHttpFinished = [&steps] { steps.Add("Finished"); }});
    strategy->SetRequest(std::make_shared<core::HttpRequest>(server.BaseUrl() + "/ping", "GET"));
    strategy->SetTimeout(1000);
    // Scripted before Execute, so the request already finds the stalling reply.
    server.Script({.stall = true});
    strategy->Execute(std::make_shared<int>(0));
    RunUntilIdle();
    // The clock may move once the server holds the request, so the timeout falls on a request in
    // flight and not on one still being sent.
    ASSERT_TRUE(server.WaitForHeld(1));
    // Exactly the timeout set above, which is enough to end the request.
    AdvanceBy(1000);
    ASSERT_TRUE(RunUntilStep(steps, "Finished"));
    // Frees the held connection, so that the next case again waits for a single one.
    server.Release();
    caseFactory->Uninitialize();
    settings->Clear();  // the record cache is shared by every ServerSettingsService

    bool sent = false;
    const auto events = firebase->Events();
    for (size_t i = eventsBefore; i < events.size(); ++i) {
      // The test asks whether the event was sent at all, not how many times.
      sent = sent || events[i].name == "HttpCmdWebRequestTimer";
    }
    EXPECT_EQ(sent, c.sent);
  }
}

// The level counts when the whole text, apart from surrounding blanks and one sign, is a number in
// the 32-bit range. It selects the engine when below 21. Text that cannot be read so, or a missing
// device service, leaves the fallback factory in place.
TEST(HttpCmdStrategyFactoryChoiceTest, ApiLevelBelow21AloneSelectsTheEngine) {
  struct Case {
    std::optional<std::string> apiLevel;  // none: no device service
    bool engineOnly;
  };
  // 2147483648 and -2147483649 lie one step outside the 32-bit range and count as unreadable,
  // while -2147483648 is the smallest that fits and is below 21. "0x13" is not taken as
  // hexadecimal 19.
  const Case cases[] = {
      {"19", true},          {"20", true},           {" 20\n", true}, {"+20", true},
      {"-1", true},          {"21", false},          {"28", false},   {std::nullopt, false},
      {"", false},           {"  ", false},          {"abc", false},  {"19.0", false},
      {"19a", false},        {"+-19", false},        {"++19", false}, {"- 19", false},
      {"2147483648", false}, {"-2147483649", false}, {"0x13", false}, {"-2147483648", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apiLevel.value_or("<no device service>"));
    if (c.apiLevel) {
      test_support::FakeDeviceService device(*c.apiLevel);
      EXPECT_EQ(UsesEngineWebRequestOnly(&device), c.engineOnly);
    } else {
      // Null is a valid argument and means that there is no device to ask.
      EXPECT_EQ(UsesEngineWebRequestOnly(nullptr), c.engineOnly);
    }
  }
}

// Runs the registration inside a real application start and provides the services that the
// factories look for when they are initialised.
class RegisterHttpCmdStrategyFactoryTest : public core::test::AppFixture {
 protected:
  // Registers through the application and then checks that the concrete class and both interfaces
  // lead to one object. With two objects, the fallback state could differ from the factory that
  // creates the strategies.
  template <class TFactory>
  void ExpectRegistered(const plugins::IDeviceService* device) {
    Track<TFactory>();
    Track<core::IHttpCmdStrategyFactory>();
    Track<IHttpRequestsFallback>();
    // The callback keeps the raw device pointer until Initialize runs it, so the caller's device
    // has to live that long.
    OnRegister([device](core::App& a) { RegisterHttpCmdStrategyFactory(a, device); });
    app.Initialize();
    const auto registered = core::ServiceCache<TFactory>::Service.load();
    // Must not be null, since empty slots would compare equal in the two checks below.
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(core::ServiceCache<core::IHttpCmdStrategyFactory>::Service.load(), registered);
    EXPECT_EQ(core::ServiceCache<IHttpRequestsFallback>::Service.load(), registered);
  }

  std::shared_ptr<HandlerChainErrorService> errorService =
      std::make_shared<HandlerChainErrorService>();
  ScopedService<core::ILogicCmdErrorService> _errorService{errorService};
  // The fallback factory refuses to initialise without analytics, so this slot has to be filled
  // before the application starts.
  ScopedService<core::IFirebaseService> _firebase{
      std::make_shared<test_support::RecordingFirebaseService>()};
  ScopedService<ServerSettingsService> _serverSettings{ServerSettingsService::Create()};
};

TEST_F(RegisterHttpCmdStrategyFactoryTest, Level19RegistersTheEngineFactory) {
  // 19 is below the limit of 21, so the factory without a switch is chosen.
  test_support::FakeDeviceService device("19");
  ExpectRegistered<HttpCmdEngineWebRequestStrategyFactory>(&device);
}

TEST_F(RegisterHttpCmdStrategyFactoryTest, Level28RegistersTheFallbackFactory) {
  // At 21 or above the system request is tried first, with the engine held ready behind it.
  test_support::FakeDeviceService device("28");
  ExpectRegistered<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(&device);
}

TEST_F(RegisterHttpCmdStrategyFactoryTest, NoDeviceServiceRegistersTheFallbackFactory) {
  // A missing device service is treated like a recent device.
  ExpectRegistered<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(nullptr);
}

}  // namespace
}  // namespace game
