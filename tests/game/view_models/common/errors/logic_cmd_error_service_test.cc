/*
 * Checks how LogicCmdErrorService turns a failure into what the player sees: an error popup, an
 * alert, a banner, the network status popup or nothing. The failure goes along a chain of handlers
 * until one takes it, and the unknown handler gets what the others leave. The outcome depends on
 * the failure's type and code, its source, the policy and the failures in a row that the
 * statistics have counted. The main fixture registers the surrounding services and fills the code
 * tables before the app starts. The later fixtures replace some of those services or drive one
 * handler directly.
 */
#include "game/view_models/common/errors/logic_cmd_error_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "core/models/network/engine_web_exception.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/modules/transactions/billing_exception.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/login_model.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "game/view_models/common/error_popup_navigation.h"
#include "game/view_models/common/errors/billing_error_handler.h"
#include "game/view_models/common/errors/logic_cmd_error_statistics.h"
#include "game/view_models/common/errors/logic_error_handler.h"
#include "game/view_models/common/errors/specific_logic_error_handler.h"
#include "game/view_models/common/errors/unknown_error_handler.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/common/url_service.h"
#include "game/view_models/modules/support/support_form_service.h"
#include "support/fake_device_service.h"
#include "support/fake_error_classifier.h"
#include "support/fake_http_requests_fallback.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/recording_game_notifications.h"
#include "support/recording_restart_service.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_support_forms.h"
#include "support/recording_support_service.h"
#include "support/recording_text_resources_service.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

using core::ErrorHandlePolicy;
using core::ErrorSource;

// Takes connection failures without doing anything, so no separate bad-connection notice gets into
// the popups these tests look at.
class NullBadConnection : public IBadConnectionService {
 public:
  void OnError() override {}
};

// The login model is read only for the player's ids, which these tests leave out.
class NoLoginModel : public core::IGuardService<ILoginModelReadonly> {
 public:
  core::Guard<ILoginModelReadonly> Read() override { return Fail(); }
  core::Guard<ILoginModelReadonly> TryRead() override { return Fail(); }
  core::Guard<ILoginModelReadonly> ReadOrUseCurrent() override { return Fail(); }
  core::Guard<ILoginModelReadonly> Edit() override { return Fail(); }
  core::Guard<ILoginModelReadonly> TryEdit() override { return Fail(); }
  core::Guard<ILoginModelReadonly> EditOrUseCurrent() override { return Fail(); }

 private:
  static core::Guard<ILoginModelReadonly> Fail() {
    throw std::logic_error("the login model is not read here");
  }
};

// One call of the analytics callback given to the service. The exception itself is not kept.
struct Analytic {
  std::string source;
  bool unknown = false;
};

class RecordingUrls : public IUrlService {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class LogicCmdErrorServiceTest : public core::test::NavigationFixture {
 protected:
  void SetUp() override {
    WithLoggingServices();
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    // The fake recognises failures by their message. "offline" counts both as a connection error
    // and as an unreachable network, while "timeout" is only a connection error, so the two paths
    // can be told apart.
    classifier->isConnectionError = [](const std::exception_ptr& e) {
      return base::ExceptionMessage(e) == "timeout" || base::ExceptionMessage(e) == "offline";
    };
    classifier->isNetworkUnreachableError = [](const std::exception_ptr& e) {
      return base::ExceptionMessage(e) == "offline";
    };
    // Mode 0 opens a popup, mode 1 shows a banner and mode 2 shows nothing. The relogin flag puts
    // a Relogin button on the popup and takes its close button away.
    resources->Set("ErrorCodes", R"({"5":{"key":"wood","mode":0,"relogin":false},)"
                                 R"("6":{"key":"quiet","mode":2,"relogin":false},)"
                                 R"("7":{"key":"banner","mode":1,"relogin":false},)"
                                 R"("8":{"key":"stale","mode":0,"relogin":true},)"
                                 R"("-100":{"key":"session","mode":0,"relogin":false}})");
    // Here show decides whether a popup opens at all, while relogin and support each add their
    // button. Code 10 also exists as a logic code in the tests, which checks that the two tables
    // are not mixed up.
    resources->Set(
        "PaymentsErrorCodes",
        R"({"1":{"key":"cancel","show":false,"ok":true,"relogin":false,"support":false},)"
        R"("5":{"key":"card","show":true,"ok":true,"relogin":false,"support":true},)"
        R"("10":{"key":"blank","show":true,"ok":true,"relogin":true,"support":false},)"
        R"("-1009":{"key":"card","show":true,"ok":true,"relogin":true,"support":true}})");
    localization->texts["card"] = "Card declined";
    localization->texts["blank"] = "";
    localization->texts["wood"] = "Not enough wood";
    localization->texts["banner"] = "Crafted";

    // The same object is driven by FailInARow, so the tests can raise the count that the handlers
    // see.
    Add<LogicCmdErrorStatistics, core::ILogicCmdErrorStatistics>(statistics);
    Add<SecureChannelFailureErrorHandleProvider, ISecureChannelFailureErrorHandleProvider>(
        std::make_shared<SecureChannelFailureErrorHandleProvider>());
    auto build = std::make_shared<core::BuildSettings>();
    // The version appears as "v7" in the popup's user info, and the update address is what the
    // Download button opens.
    build->ClientVersion = 7;
    build->UpdateUrl = "https://store.example/velmora";
    Add<core::ClientSettingsService>(core::ClientSettingsService::Create(build));
    Add<ServerSettingsService>(ServerSettingsService::Create());
    Add<LogicCmdErrorService, core::ILogicCmdErrorService>(service);
    // The handlers require their services when they start, so everything above must be registered
    // by now.
    StartApp();
  }

  // Handles `e` and runs the main thread once; the error popup it opened, if any.
  std::shared_ptr<ErrorPopupNavigation> Handle(
      const std::exception_ptr& e, const ErrorSource& source = ErrorSource::Game("Craft"),
      const ErrorHandlePolicy& policy = ErrorHandlePolicy::Default) {
    service->Handle(source, e, policy);
    // Popups open on the main thread, so the chain is read only after it has run.
    PumpMainThread();
    std::shared_ptr<ErrorPopupNavigation> opened;
    for (const auto& request : popups->Chain()) {
      auto popup = std::dynamic_pointer_cast<ErrorPopupNavigation>(request->Navigation());
      // The chain can still hold popups from earlier calls. The set lets each one be returned
      // once, so a test that calls Handle in a loop does not mistake an old popup for a new one.
      // Popups of other kinds fail the cast, and for them the result stays null.
      if (popup && _seen.insert(popup.get()).second) opened = popup;
    }
    return opened;
  }

  void FailInARow(int count) {
    // Feeds the statistics directly, so the count rises without a popup or an analytics call.
    for (int i = 0; i < count; ++i) statistics->OnError(Timeout());
  }

  static std::exception_ptr Timeout() {
    return std::make_exception_ptr(std::runtime_error("timeout"));
  }
  static std::exception_ptr Logic(int32_t code) {
    return std::make_exception_ptr(core::LogicException(code, "rule broken"));
  }
  static std::exception_ptr Billing(int32_t code) {
    return std::make_exception_ptr(BillingException(code, "store said no"));
  }

  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  std::shared_ptr<LogicCmdErrorStatistics> statistics = std::make_shared<LogicCmdErrorStatistics>();
  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  std::shared_ptr<test::FakeTimeService> clock = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  std::shared_ptr<test::RecordingSupportForms> supportForms =
      std::make_shared<test::RecordingSupportForms>();
  std::shared_ptr<plugins::test::RecordingTextResourcesService> resources =
      std::make_shared<plugins::test::RecordingTextResourcesService>();
  std::shared_ptr<test::RecordingGameNotifications> gameNotifications =
      std::make_shared<test::RecordingGameNotifications>();
  // Declared before the service, whose callback writes to it, so it is destroyed after the
  // service.
  std::vector<Analytic> analytics;
  std::shared_ptr<LogicCmdErrorService> service = std::make_shared<LogicCmdErrorService>(
      [this](const ErrorSource& source, bool unknown, const std::exception_ptr&) {
        analytics.push_back({source.Source(), unknown});
      });

 private:
  std::set<const ErrorPopupNavigation*> _seen;  // popups already returned by Handle
  // The slots follow the fakes they register, so they are built from finished objects and are gone
  // before those objects are. They are built after the service, which therefore has to look its
  // services up later than its constructor.
  core::test::ScopedService<core::IErrorClassifier> _classifierSlot{classifier};
  core::test::ScopedService<IBadConnectionService> _badConnectionSlot{
      std::make_shared<NullBadConnection>()};
  core::test::ScopedService<IHttpRequestsFallback> _fallbackSlot{
      std::make_shared<test_support::FakeHttpRequestsFallback>()};
  core::test::ScopedService<core::ILocalization> _localizationSlot{localization};
  core::test::ScopedService<ICorrectableTimeService> _clockSlot{clock};
  core::test::ScopedService<core::IGuardService<ILoginModelReadonly>> _loginModelSlot{
      std::make_shared<NoLoginModel>()};
  core::test::ScopedService<plugins::IDeviceService> _deviceSlot{
      std::make_shared<test_support::FakeDeviceService>("30")};
  core::test::ScopedService<IRestartService> _restartSlot{restarts};
  core::test::ScopedService<ISupportFormService> _supportFormSlot{supportForms};
  core::test::ScopedService<plugins::ITextResourcesService> _resourcesSlot{resources};
  core::test::ScopedService<IGameNotificationService> _notificationSlot{gameNotifications};
  // The services the specific handler requires.
  core::test::ScopedService<IUrlService> _urlsSlot{std::make_shared<RecordingUrls>()};
  core::test::ScopedService<ISocialPlatformsService> _socialPlatformsSlot{
      std::make_shared<test::RecordingSocialPlatformsService>()};
};

// The plain number lets a test compare a popup with a sum of flags: 32 is Relogin, 128 is Support
// and 4096 is Report.
int Buttons(const ErrorPopupNavigation& popup) { return static_cast<int>(popup.Buttons); }

TEST_F(LogicCmdErrorServiceTest, EachFailureReachesItsHandlersPopup) {
  struct Case {
    const char* name;
    std::exception_ptr e;
    ErrorSource source;
    std::string title;
    int buttons;
    bool closeButton;
    size_t analytics;
  };
  // Code 8 is set up like code 5 except for its key and relogin flag, which adds 32 and removes
  // the close button. Code -100 has the same mode and flag as 5 yet also offers Support, and its
  // title names the game although the source is billing. Code 6 is quiet during the game but opens
  // a popup for an authentication source.
  const std::vector<Case> cases = {
      {"connection", Timeout(), ErrorSource::Auth("SignIn"),
       "[l10n:internal/error/connection/auth#title]", 32 | 4096, false, 1},
      // An engine HTTP error answers every status test, 403 too: it starts the analytics.
      {"engine http error",
       std::make_exception_ptr(core::EngineWebException("bad", false, true, 500, false)),
       ErrorSource::AutoRefresh("Refresh"), "[l10n:internal/error/server/autorefresh#title]",
       32 | 4096, false, 1},
      {"bundle", std::make_exception_ptr(DownloadBundleException("no bundle")),
       ErrorSource::Game("Load"), "[l10n:internal/error/bundle/download#title]", 32 | 128 | 4096,
       false, 0},
      {"logic alert", Logic(5), ErrorSource::Game("Craft"),
       "[l10n:internal/error/logic/game#title]", 4096, true, 0},
      {"logic relogin", Logic(8), ErrorSource::Game("Craft"),
       "[l10n:internal/error/logic/game#title]", 32 | 4096, false, 0},
      {"another session", Logic(-100), ErrorSource::Billing("Buy"),
       "[l10n:internal/error/logic/game#title]", 128 | 4096, true, 0},
      {"auth never hides", Logic(6), ErrorSource::Auth("SignIn"),
       "[l10n:internal/error/logic/auth#title]", 32 | 128 | 4096, false, 0},
      {"unknown", std::make_exception_ptr(std::runtime_error("boom")), ErrorSource::Game("Craft"),
       "[l10n:internal/error/unknown/game#title]", 32 | 128 | 4096, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts in the table are per case, so calls from the case before must not add up.
    analytics.clear();
    auto popup = Handle(c.e, c.source);
    // A fatal check, because the lines below dereference the popup.
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Title, c.title);
    EXPECT_EQ(Buttons(*popup), c.buttons);
    EXPECT_EQ(popup->HasCloseButton, c.closeButton);
    EXPECT_EQ(popup->ErrorSource, c.source.Source());
    EXPECT_EQ(popup->UserInfo, "2026-01-01 00:00:00 UTC (client)\n1v7");
    EXPECT_EQ(analytics.size(), c.analytics);
  }
}

TEST_F(LogicCmdErrorServiceTest, TheThirdFailureInARowShowsEvenWhenSilentAndOffersOnlyRelogin) {
  // Two counted failures are not enough, and the silent policy still hides the popup. One more
  // makes three, after which even a silent failure opens one.
  FailInARow(2);
  EXPECT_FALSE(Handle(Timeout(), ErrorSource::Game("Craft"), ErrorHandlePolicy::Silent));
  FailInARow(1);
  auto popup = Handle(std::make_exception_ptr(std::runtime_error("boom")),
                      ErrorSource::Game("Craft"), ErrorHandlePolicy::Silent);
  ASSERT_TRUE(popup);
  // An unknown failure in the game normally offers 32 | 128 | 4096. After three failures the 128
  // for Support is gone.
  EXPECT_EQ(Buttons(*popup), 32 | 4096);
  // Two failures were handled but only one call was made, so the hidden timeout was not sent to
  // the analytics.
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_TRUE(analytics[0].unknown);
}

TEST_F(LogicCmdErrorServiceTest, ASilentReloginCodeWithoutARecordReachesTheUnknownPopup) {
  // The logic table has no row for 10, so there is no record to show. The code itself demands a
  // new login, and that overrides the silent policy.
  auto popup = Handle(Logic(10), ErrorSource::Game("Craft"), ErrorHandlePolicy::Silent);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->Title, "[l10n:internal/error/unknown/game#title]");
  // The info gives the name of the logic code first and the exception's own message after it.
  EXPECT_EQ(popup->ErrorInfo, "LogicCode:Generic_InvalidSettingsReloginRequired rule broken");
}

TEST_F(LogicCmdErrorServiceTest, QuietAndBannerRecordsTakeTheFailureWithoutAPopup) {
  EXPECT_FALSE(Handle(Logic(6)));
  EXPECT_FALSE(Handle(Logic(7)));
  // The single entry belongs to code 7; code 6 must leave no trace here either.
  ASSERT_EQ(gameNotifications->Queued().size(), 1u);
  auto banner =
      std::dynamic_pointer_cast<const TopGameNotification>(gameNotifications->Queued()[0]);
  ASSERT_TRUE(banner);
  // The banner carries the localised text for the record's key, not the exception's "rule broken".
  EXPECT_EQ(banner->Message(), "Crafted");
  EXPECT_TRUE(analytics.empty());
}

TEST_F(LogicCmdErrorServiceTest, AnUnreachableNetworkOpensTheNetworkStatusPopupOnly) {
  // Null does not mean that nothing opened: Handle returns error popups only, and the network
  // status popup is of another kind. The chain is checked for it below.
  EXPECT_FALSE(Handle(std::make_exception_ptr(std::runtime_error("offline"))));
  ASSERT_FALSE(popups->Chain().empty());
  EXPECT_EQ(popups->Chain().back()->Name(), "NetworkStatusPopup");
}

TEST_F(LogicCmdErrorServiceTest, TheButtonsRestartOpenSupportAndReport) {
  auto popup = Handle(Logic(8));
  ASSERT_TRUE(popup);
  popup->Click(DialogButton::Relogin);
  EXPECT_EQ(restarts->Requests().size(), 1u);

  // Code 8 offers no Support button, so a second popup is needed for that click.
  popup = Handle(Logic(-100));
  ASSERT_TRUE(popup);
  popup->Click(DialogButton::Support);
  // A billing popup opens the form with the two values the other way round, so the recording tells
  // the two ways apart.
  EXPECT_EQ(supportForms->Openings(),
            (std::vector<test::RecordingSupportForms::Opening>{{false, true}}));
  // The same popup takes a second click, so asking for support does not rule out sending a report.
  popup->Click(DialogButton::Report);
  PumpMainThread();
  EXPECT_EQ(crashReport->Exceptions().size(), 1u);
}

TEST_F(LogicCmdErrorServiceTest, FailingListenersAndHandlersAreLoggedAndTheCallerGoesOn) {
  test_support::LogCapture logs;
  std::vector<std::string> heard;
  // The listeners after a failing one are not reached; the failure itself is contained.
  auto first =
      service->OnHandle.SubscribeScoped([&](const ErrorSource& source, const std::exception_ptr&) {
        heard.push_back(source.Source());
      });
  auto second = service->OnHandle.SubscribeScoped(
      [](const ErrorSource&, const std::exception_ptr&) { throw std::runtime_error("listener"); });
  // Makes the banner of code 7 fail as well, so a listener and a handler both throw in the same
  // call.
  gameNotifications->fail = true;
  EXPECT_NO_THROW(service->Handle(ErrorSource::Game("Craft"), Logic(7), ErrorHandlePolicy::Silent));
  EXPECT_NO_THROW(
      service->Handle(ErrorSource::Game("Craft"), Logic(7), ErrorHandlePolicy::Default));
  // The failing listener and the failing handler each need their own record; the handler's one is
  // found by the name of the source.
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Error, "Error on OnHandle event"));
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Error, "Craft"));
  // This listener subscribed before the failing one, so it is reached in both calls. The second
  // entry also shows that a failure does not end the subscription.
  EXPECT_EQ(heard, (std::vector<std::string>{"Craft", "Craft"}));
}

TEST_F(LogicCmdErrorServiceTest, ABillingCodeWithARecordShowsTheBillingPopupByItsFlags) {
  struct Case {
    int32_t code;
    std::string description;
    int buttons;
  };
  // Three failures in a row do not change the billing popup's buttons.
  FailInARow(3);
  // Report is present in each row. The payment record then adds 128 for support and 32 for
  // relogin, so -1009, with both flags set, gets all three. Code 10 is described by the
  // exception's own message, while the other two use the localised text for "card".
  const std::vector<Case> cases = {
      {5, "Card declined", 4096 | 128},
      {10, "store said no", 4096 | 32},
      {-1009, "Card declined", 4096 | 128 | 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto popup = Handle(Billing(c.code), ErrorSource::Billing("Buy"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Title, "[l10n:internal/error/billing/error#title]");
    EXPECT_EQ(popup->Description, c.description);
    // The store's message is kept here even when the player reads a localised description.
    EXPECT_EQ(popup->ErrorInfo, "store said no");
    EXPECT_EQ(Buttons(*popup), c.buttons);
    // Unlike a logic error with the relogin flag, a billing popup keeps its close button when it
    // offers Relogin.
    EXPECT_TRUE(popup->HasCloseButton);
    EXPECT_TRUE(analytics.empty());
  }
}

TEST_F(LogicCmdErrorServiceTest, TheBillingSupportButtonOpensThePlainSupportForm) {
  auto popup = Handle(Billing(5), ErrorSource::Billing("Buy"),
                      ErrorHandlePolicy(core::ErrorPolicyType::Default, true));
  ASSERT_TRUE(popup);
  popup->Click(DialogButton::Support);
  // Both values are the reverse of those recorded for a logic error.
  EXPECT_EQ(supportForms->Openings(),
            (std::vector<test::RecordingSupportForms::Opening>{{true, false}}));
}

TEST_F(LogicCmdErrorServiceTest, AHiddenBillingCodeIsTakenWithoutAnyPopup) {
  EXPECT_FALSE(Handle(Billing(1), ErrorSource::Billing("Buy")));
  // Handle reports error popups only, so the chain itself is checked to rule out other kinds. The
  // empty analytics show that the failure was taken and not passed on to the unknown handler.
  EXPECT_TRUE(popups->Chain().empty());
  EXPECT_TRUE(analytics.empty());
}

TEST_F(LogicCmdErrorServiceTest, OnlyABillingFailureWithARecordReachesTheBillingPopup) {
  // A billing code without a record, a billing failure made without a code, and a rule violation
  // whose code the billing records hold all fall through to the unknown handler.
  const std::vector<std::exception_ptr> failures = {
      Billing(7), std::make_exception_ptr(BillingException("no code {0}", 1)), Logic(10)};
  for (const auto& e : failures) {
    SCOPED_TRACE(base::ExceptionMessage(e));
    analytics.clear();
    auto popup = Handle(e, ErrorSource::Billing("Buy"));
    ASSERT_TRUE(popup);
    // The title is the one for the game although the source is billing, just as for another
    // session's logic code.
    EXPECT_EQ(popup->Title, "[l10n:internal/error/unknown/game#title]");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_TRUE(analytics[0].unknown);
  }
}

// The support forms as the application registers them: the popup's Support button opens the
// help-desk form, with the preparation for a logic error and at once for a billing one.
class LogicCmdErrorServiceWithTheSupportFormTest : public LogicCmdErrorServiceTest {
 protected:
  // Lets a test finish the preparation by hand and so look at the time before and after it.
  std::shared_ptr<test::RecordingSupportService> support =
      std::make_shared<test::RecordingSupportService>();

 private:
  // Built after the base fixture's slot for the same interface, so it takes over from the
  // recording forms before SetUp starts the service.
  core::test::ScopedService<ISupportFormService> _formsSlot{std::make_shared<SupportFormService>()};
  core::test::ScopedService<ISupportService> _supportSlot{support};
};

TEST_F(LogicCmdErrorServiceWithTheSupportFormTest, TheSupportButtonOpensTheHelpDeskForm) {
  auto popup = Handle(Logic(-100));
  ASSERT_TRUE(popup);
  popup->Click(DialogButton::Support);
  PumpMainThread();
  // The click has only asked for the preparation so far. The form opens once that is finished and
  // the main thread has run again.
  EXPECT_EQ(support->Calls(), std::vector<std::string>{"PrepareSupportAndThen"});
  ASSERT_TRUE(support->FinishPreparation(true));
  PumpMainThread();
  ASSERT_TRUE(forms->Current());
  EXPECT_EQ(forms->Current()->Name(), "SupportForm");

  auto billing = Handle(Billing(5), ErrorSource::Billing("Buy"),
                        ErrorHandlePolicy(core::ErrorPolicyType::Default, true));
  ASSERT_TRUE(billing);
  billing->Click(DialogButton::Support);
  PumpMainThread();
  EXPECT_EQ(support->Calls().size(), 1u);  // no preparation
  // The second form joins the first one in the chain, so two entries mean that the billing click
  // opened its form without a further call to the support service.
  EXPECT_EQ(forms->Chain().size(), 2u);
}

// The application registers the service before the support forms exist.
class LogicCmdErrorServiceWithoutSupportFormsTest : public LogicCmdErrorServiceTest {
 private:
  // Registering null hides the recording forms of the base fixture, so a lookup finds no support
  // forms.
  core::test::ScopedService<ISupportFormService> _noSupportForms{nullptr};
};

TEST_F(LogicCmdErrorServiceWithoutSupportFormsTest, StartsAndShowsThePopups) {
  auto popup = Handle(Logic(5));
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->Description, "Not enough wood");
  // Neither failure offers a Support button, so these popups can be built and shown without the
  // forms.
  EXPECT_TRUE(Handle(Timeout(), ErrorSource::Auth("SignIn")));
}

// The texts, the code tables and the game notifications are required: a handler without them
// does not start.
TEST_F(LogicCmdErrorServiceTest, AHandlerWithoutItsTextsOrCodeTablesDoesNotStart) {
  enum class Without { Localization, Resources, Notifications };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<core::IService>()> make;
    Without without;
    const char* missing;
  };
  for (const Case& c : {
           Case{"unknown", [] { return std::make_shared<UnknownErrorHandler>(); },
                Without::Localization, "ILocalization"},
           Case{"logic", [] { return std::make_shared<LogicErrorHandler>(); }, Without::Resources,
                "ITextResourcesService"},
           Case{"logic without notifications", [] { return std::make_shared<LogicErrorHandler>(); },
                Without::Notifications, "IGameNotificationService"},
           Case{"billing", [] { return std::make_shared<BillingErrorHandler>(); },
                Without::Resources, "ITextResourcesService"},
       }) {
    SCOPED_TRACE(c.name);
    // Only the slot chosen by the case is filled. It registers null over the fixture's service and
    // ends with the pass through the loop, so the next case starts with all the services again.
    std::optional<core::test::ScopedService<core::ILocalization>> noLocalization;
    std::optional<core::test::ScopedService<plugins::ITextResourcesService>> noResources;
    std::optional<core::test::ScopedService<IGameNotificationService>> noNotifications;
    switch (c.without) {
      case Without::Localization:
        noLocalization.emplace(nullptr);
        break;
      case Without::Resources:
        noResources.emplace(nullptr);
        break;
      case Without::Notifications:
        noNotifications.emplace(nullptr);
        break;
    }
    // The handler is made outside the try block: construction has to succeed without the service,
    // and the exception must come from Initialize.
    auto handler = c.make();
    try {
      handler->Initialize();
      ADD_FAILURE() << "started";
    } catch (const base::InvalidOperationException& e) {
      // The message has to name the interface that this case took away, so a handler that failed
      // over some other service would not pass.
      EXPECT_THAT(e.Message(), ::testing::HasSubstr(c.missing));
      EXPECT_THAT(e.Message(), ::testing::StartsWith("Couldn't find "));
    }
  }
}

// The handler on its own, with a logoff the test completes by hand.
class SpecificLogicErrorHandlerTest : public LogicCmdErrorServiceTest {
 protected:
  void SetUp() override {
    // The handler needs the registered services, so the base comes up first. TearDown stops the
    // handler while those services are still there.
    LogicCmdErrorServiceTest::SetUp();
    handler->Initialize();
  }
  void TearDown() override {
    handler->Uninitialize();
    LogicCmdErrorServiceTest::TearDown();
  }

  // Offers `e` to the handler; the alert it opened, if any.
  std::shared_ptr<AlertPopupNavigation> Offer(const std::exception_ptr& e, bool taken = true) {
    // The result is checked for refusals as well: false leaves the failure to the next handler in
    // the chain.
    EXPECT_EQ(handler->Open(ErrorSource::Auth("Authenticate"), ErrorHandlePolicy::Default, e),
              taken);
    PumpMainThread();
    std::shared_ptr<AlertPopupNavigation> opened;
    // Alerts from earlier offers can still be in the chain. The loop does not stop at the first
    // match, so the last alert in the chain is returned.
    for (const auto& request : popups->Chain()) {
      if (auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(request->Navigation())) {
        opened = alert;
      }
    }
    return opened;
  }

  static std::shared_ptr<const SocialPlatformsCredentials> Google() {
    auto credentials = std::make_shared<SocialPlatformsCredentials>();
    // The code is a marker text that the test below searches for in the log.
    credentials->GooglePlayGamesCredentials = GooglePlayGamesCredentials{"g-17", "secret-code"};
    return credentials;
  }

  std::shared_ptr<RecordingUrls> urls = std::make_shared<RecordingUrls>();
  std::shared_ptr<test::RecordingSocialPlatformsService> platforms =
      std::make_shared<test::RecordingSocialPlatformsService>();
  std::vector<std::function<void()>> logoffs;  // the success callback of each logoff run
  // The given logoff only stores its success callback, so nothing that waits for it happens until
  // a test calls the stored function.
  std::shared_ptr<SpecificLogicErrorHandler> handler = std::make_shared<SpecificLogicErrorHandler>(
      [this](std::function<void()> ifOk) { logoffs.push_back(std::move(ifOk)); });

 private:
  // These two take the place of the base fixture's slots, whose objects have no name a test could
  // use to look at the opened pages or the logouts.
  core::test::ScopedService<IUrlService> _urlSlot{urls};
  core::test::ScopedService<ISocialPlatformsService> _platformSlot{platforms};
};

TEST_F(SpecificLogicErrorHandlerTest, AnOutdatedClientIsOfferedTheStorePageAndTheAlertStays) {
  auto alert = Offer(Logic(99));
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Title, "[l10n:internal/error/specific-logic/invalid-client-version#title]");
  EXPECT_EQ(alert->Description,
            "[l10n:internal/error/specific-logic/invalid-client-version#description]");
  EXPECT_EQ(alert->Buttons, DialogButton::Download);
  // A click on a button listed here leaves the alert open. Since it is the only button and the
  // alert cannot be cancelled, the player has no way past it with the old client.
  EXPECT_EQ(alert->IgnoreCloseOnClickDialogButton, DialogButton::Download);
  EXPECT_FALSE(alert->IsCancellable);
  alert->Click(DialogButton::Download);
  // The second click shows that the alert is still usable after the first, so the page opens
  // twice.
  alert->Click(DialogButton::Download);
  EXPECT_EQ(urls->opened, (std::vector<std::string>{"https://store.example/velmora",
                                                    "https://store.example/velmora"}));
  EXPECT_TRUE(restarts->Requests().empty());
}

TEST_F(SpecificLogicErrorHandlerTest, YesLogsOffAndRestartsWithThePlatformLoginNeverLogged) {
  test_support::LogCapture logs;
  platforms->credentials = Google();
  platforms->loggedIn = true;
  auto alert = Offer(Logic(-270));
  ASSERT_TRUE(alert);
  EXPECT_FALSE(alert->Title);
  EXPECT_EQ(alert->Description,
            "[l10n:alert-popup/error/specific-logic/playerid-bound-to-another-user#message]");
  EXPECT_EQ(alert->Buttons, DialogButton::Yes | DialogButton::No);
  EXPECT_FALSE(alert->IsCancellable);

  alert->Click(DialogButton::Yes);
  ASSERT_EQ(logoffs.size(), 1u);
  EXPECT_TRUE(restarts->Requests().empty()) << "the restart waits for the logoff";
  // Stands for a logoff that succeeded; the restart request must follow from this call.
  logoffs[0]();
  auto requests = restarts->Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The restart carries the platform login, so the next sign-in uses these credentials explicitly.
  ASSERT_TRUE(requests[0].ExplicitLogin);
  const auto& forced = requests[0].ExplicitLogin->SocialPlatformsCredentials;
  ASSERT_TRUE(forced && forced->GooglePlayGamesCredentials);
  EXPECT_EQ(forced->GooglePlayGamesCredentials->PlayerId, "g-17");
  EXPECT_EQ(forced->GooglePlayGamesCredentials->AuthCode, "secret-code");
  // Yes keeps the platform account signed in, because the restart is to log in with it; only No
  // signs it out.
  EXPECT_EQ(platforms->logouts, 0);
  // The code passes through the click and the restart request, so each record is searched, both in
  // its message and in its full entry.
  for (const auto& log : logs.Logs()) {
    EXPECT_EQ(log.Message.find("secret-code"), std::string::npos) << log.Message;
    EXPECT_EQ(log.Entry.find("secret-code"), std::string::npos) << log.Entry;
  }
}

TEST_F(SpecificLogicErrorHandlerTest, YesWithoutPlatformCredentialsStopsBeforeTheLogoff) {
  test_support::LogCapture logs;
  // Signed in but with no credentials set: being signed in is not enough for the Yes path.
  platforms->loggedIn = true;
  auto alert = Offer(Logic(-270));
  ASSERT_TRUE(alert);
  // The failure must not escape from the click. It is logged, and neither the logoff nor the
  // restart begins, so the player keeps the current session.
  EXPECT_NO_THROW(alert->Click(DialogButton::Yes));
  EXPECT_TRUE(logoffs.empty());
  EXPECT_TRUE(restarts->Requests().empty());
  auto logged = logs.Find(logging::LoggingLevel::Error, "No platform credentials");
  ASSERT_TRUE(logged);
  try {
    // The logged exception is rethrown to check its type and the parameter it names; the catch-all
    // turns another type into a failed test.
    std::rethrow_exception(logged->Exception);
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "credentials");
  } catch (...) {
    ADD_FAILURE() << "another failure";
  }
}

TEST_F(SpecificLogicErrorHandlerTest, NoLogsThePlatformOutOnlyWhenSignedIn) {
  for (const bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn);
    platforms->credentials = Google();
    platforms->loggedIn = signedIn;
    // Both passes share one platform fake, whose counter keeps growing, so only the difference
    // belongs to this click.
    const int before = platforms->logouts;
    auto alert = Offer(Logic(-270));
    ASSERT_TRUE(alert);
    alert->Click(DialogButton::No);
    EXPECT_EQ(platforms->logouts - before, signedIn ? 1 : 0);
  }
  // No leaves the game session alone: at most the platform account is signed out.
  EXPECT_TRUE(logoffs.empty());
  EXPECT_TRUE(restarts->Requests().empty());
}

TEST_F(SpecificLogicErrorHandlerTest, OtherFailuresAreNotTaken) {
  // These include near misses: -99 and 270 are the two known codes with the sign turned round, and
  // the billing failure has the right number but the wrong type.
  const std::vector<std::exception_ptr> failures = {
      Logic(5), Logic(-99), Logic(270), Timeout(),
      std::make_exception_ptr(BillingException(99, "store said no"))};
  for (const auto& e : failures) {
    SCOPED_TRACE(base::ExceptionMessage(e));
    EXPECT_FALSE(Offer(e, false));
  }
}

// In the service's chain the two codes reach this handler, ahead of the unknown popup.
TEST_F(SpecificLogicErrorHandlerTest, TheServiceHandsBothCodesToTheAlert) {
  for (const int32_t code : {99, -270}) {
    SCOPED_TRACE(code);
    // The first alert is still in the chain when the second code is handled, so growth by one is
    // checked and not a fixed size.
    const size_t before = popups->Chain().size();
    // Null is right here although something opens, because Handle returns error popups only and
    // the two codes open an alert.
    EXPECT_FALSE(Handle(Logic(code), ErrorSource::Auth("Authenticate")));
    ASSERT_EQ(popups->Chain().size(), before + 1);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<AlertPopupNavigation>(popups->Chain().back()->Navigation()));
  }
  // The unknown handler reports to the analytics, so an empty list confirms that neither code got
  // that far.
  EXPECT_TRUE(analytics.empty());
}

}  // namespace
}  // namespace game
