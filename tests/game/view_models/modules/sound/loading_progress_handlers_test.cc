// The download progress handlers: the plain one runs the caller's actions once per loading and
// goes inert at its end; the sound one adds the loading time, the analytics and the error report.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "bundles/bundle_manifest.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/error_source.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "game/view_models/modules/sound/bundles_loading_progress_handler.h"
#include "game/view_models/modules/sound/sound_loading_progress_log_handler.h"
#include "support/error_text.h"
#include "support/recording_firebase_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using Steps = std::vector<std::string>;

// The three fields come back in different places: the path in the plain handler's error step, the
// text in the analytics event, and all three in the message given to the error service.
const bundles::LoadingFailedError kSoundPackFailure{"sounds/Linux/music_3.pck", 404, "Not Found"};

// Every action of `handler` noting its kind into `steps`.
template <class THandler>
THandler& NoteAll(THandler& handler, Steps& steps) {
  // The chain works because the setters return the handler by reference. The actions capture
  // `steps` by reference, so the list must outlive the last call on the handler.
  return handler.OnStart([&steps] { steps.push_back("start"); })
      .OnProgress([&steps](int32_t done, int32_t total) {
        steps.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
      })
      .OnLoadingProgress([&steps](float p) { steps.push_back("loading " + std::to_string(p)); })
      .OnOk([&steps] { steps.push_back("ok"); })
      .OnError(
          [&steps](const bundles::LoadingFailedError& e) { steps.push_back("error " + e.Path); })
      .OnComplete([&steps] { steps.push_back("complete"); });
}

TEST(BundlesLoadingProgressHandlerTest, RunsEachActionInOrderAndGoesInertAtTheEnd) {
  struct EndCase {
    const char* name;
    bool fails;
    Steps expected;
  };
  // std::to_string writes a float with six decimals, so 0.5f is noted as "loading 0.500000". The
  // expected steps differ only in the fourth: completion follows a failure as well as a success.
  const EndCase cases[] = {
      {"ok", false, {"start", "progress 1/2", "loading 0.500000", "ok", "complete"}},
      {"error",
       true,
       {"start", "progress 1/2", "loading 0.500000", "error sounds/Linux/music_3.pck", "complete"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Steps steps;
    BundlesLoadingProgressHandler handler;
    NoteAll(handler, steps);
    // Called without an argument, OnStart and OnOk run the stored action; called with one, they
    // store it. OnError is told apart by whether it gets a failure or an action.
    handler.OnStart();
    handler.OnProgressChanged(1, 2);
    handler.OnLoadingProgressChanged(0.5f);
    if (c.fails) {
      handler.OnError(kSoundPackFailure);
    } else {
      handler.OnOk();
    }
    EXPECT_EQ(steps, c.expected);
    EXPECT_EQ(handler.HasError(), c.fails);

    // Whatever comes after the end reaches nobody.
    handler.OnStart();
    handler.OnProgressChanged(2, 2);
    handler.OnOk();
    handler.OnError(kSoundPackFailure);
    handler.Complete();
    EXPECT_EQ(steps, c.expected);
  }
}

// With neither an error nor a completion action set, the failure must still be remembered and
// still end the handler. The later OnOk therefore meets a finished handler and `oks` stays 0.
TEST(BundlesLoadingProgressHandlerTest, AFailureWithOnlyASuccessActionRunsNothing) {
  int oks = 0;
  BundlesLoadingProgressHandler handler;
  handler.OnOk([&oks] { ++oks; });
  handler.OnError(kSoundPackFailure);
  EXPECT_TRUE(handler.HasError());
  handler.OnOk();
  EXPECT_EQ(oks, 0);
}

// Complete needs no start and no result before it: it runs the completion action alone and leaves
// the handler ended, so the OnOk and the second Complete add no step.
TEST(BundlesLoadingProgressHandlerTest, CompleteRunsTheCompletionActionOnceAndForgetsTheRest) {
  Steps steps;
  BundlesLoadingProgressHandler handler;
  NoteAll(handler, steps);
  handler.Complete();
  handler.OnOk();
  handler.Complete();
  EXPECT_EQ(steps, Steps{"complete"});
}

TEST(BundlesLoadingProgressHandlerTest, EachSetterTakesOneActionOnce) {
  using Setter = std::function<void(BundlesLoadingProgressHandler&, bool empty)>;
  const std::pair<const char*, Setter> setters[] = {
      {"OnStart",
       [](auto& h, bool empty) {
         // Both branches of the conditional have the Action type, so nullptr reaches the setter as
         // an empty action.
         h.OnStart(empty ? nullptr : BundlesLoadingProgressHandler::Action([] {}));
       }},
      {"OnOk",
       [](auto& h, bool empty) {
         h.OnOk(empty ? nullptr : BundlesLoadingProgressHandler::Action([] {}));
       }},
      {"OnComplete",
       [](auto& h, bool empty) {
         h.OnComplete(empty ? nullptr : BundlesLoadingProgressHandler::Action([] {}));
       }},
      {"OnProgress",
       [](auto& h, bool empty) {
         h.OnProgress(empty
                          ? nullptr
                          : BundlesLoadingProgressHandler::ProgressAction([](int32_t, int32_t) {}));
       }},
      {"OnLoadingProgress",
       [](auto& h, bool empty) {
         h.OnLoadingProgress(
             empty ? nullptr : BundlesLoadingProgressHandler::LoadingProgressAction([](float) {}));
       }},
      {"OnError",
       [](auto& h, bool empty) {
         h.OnError(empty ? nullptr
                         : BundlesLoadingProgressHandler::ErrorAction(
                               [](const bundles::LoadingFailedError&) {}));
       }},
  };
  for (const auto& setter : setters) {
    SCOPED_TRACE(setter.first);
    const Setter& set = setter.second;
    BundlesLoadingProgressHandler handler;
    try {
      set(handler, true);
      ADD_FAILURE() << "an empty action was taken";
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "handler");
    }
    set(handler, false);
    // The refused empty action has not used up the slot: the first real one above is accepted, and
    // the second is what throws.
    EXPECT_EQ(
        test_support::ErrorText<base::InvalidOperationException>([&] { set(handler, false); }),
        "handler already set");
  }
}

// The success action releases the handler while the handler is still running it. OnOk must
// nevertheless return from the action and go on to the completion, which is why "complete" is
// expected after "ok".
TEST(BundlesLoadingProgressHandlerTest, AnActionMayDropTheLastReferenceToItsHandler) {
  Steps steps;
  auto handler = std::make_shared<BundlesLoadingProgressHandler>();
  handler->OnOk([&handler, &steps] {
    // `steps` is reached through the lambda's capture after the reset, so the lambda too must stay
    // alive until it returns.
    handler.reset();
    steps.push_back("ok");
  });
  handler->OnComplete([&steps] { steps.push_back("complete"); });
  auto* raw = handler.get();
  raw->OnOk();
  EXPECT_EQ(steps, (Steps{"ok", "complete"}));
}

// The sound handler takes no services as arguments; it finds them through the slots filled here.
// The recorders are declared before their slots, so the slots are destroyed first and the
// recorders outlive them.
class SoundLoadingProgressLogHandlerTest : public ::testing::Test {
 protected:
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  std::shared_ptr<test_support::RecordingFirebaseService> analytics =
      std::make_shared<test_support::RecordingFirebaseService>();
  core::test::ScopedService<core::ILogicCmdErrorService> errorSlot{errors};
  core::test::ScopedService<core::IFirebaseService> analyticsSlot{analytics};
  base::ScopedClockOverride clock;

  // The analytics events as "name key=value ...".
  Steps Events() const {
    Steps names;
    for (const auto& event : analytics->Events()) {
      std::string line = event.name;
      for (const auto& [key, value] : event.parameters) line += " " + key + "=" + value;
      names.push_back(line);
    }
    return names;
  }
};

// An exception_ptr can be looked into only by rethrowing it, and rethrow_exception must not be
// given a null one. Another exception type becomes a placeholder, so the caller's comparison fails
// with a readable text.
std::string SoundFailureText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const DownloadBundleException& failure) {
    return failure.Message();
  } catch (...) {
    return "<another failure>";
  }
}

TEST_F(SoundLoadingProgressLogHandlerTest, SendsTheTotalLoadingTimeOnceBeforeTheCompletion) {
  Steps steps;
  SoundLoadingProgressLogHandler handler;
  // The step holds the number of events at the moment of completion: 1 shows that the time was
  // already sent.
  handler.OnOk([&steps] { steps.push_back("ok"); }).OnComplete([this, &steps] {
    steps.push_back("complete after " + std::to_string(analytics->Events().size()) + " events");
  });
  clock.Advance(std::chrono::seconds(30));  // before the start: not counted
  handler.OnStart();
  // The 125'400 ms from start to success become "125.4" seconds. Counting the 30 seconds before
  // the start would have given 155.4.
  clock.Advance(std::chrono::milliseconds(125'400));
  handler.OnOk();
  handler.OnOk();
  EXPECT_EQ(steps, (Steps{"ok", "complete after 1 events"}));
  EXPECT_EQ(Events(), Steps{"BudnlesLoadingTime Time=125.4"});
  EXPECT_TRUE(errors->Reports().empty());
}

TEST_F(SoundLoadingProgressLogHandlerTest, ReportsEveryFailedPackageBeforeTheCallersErrorAction) {
  Steps steps;
  SoundLoadingProgressLogHandler handler;
  // The report count is read inside the action, so "error after 1 reports" proves that the error
  // service was told first.
  handler.OnError([this, &steps](const bundles::LoadingFailedError&) {
    steps.push_back("error after " + std::to_string(errors->Reports().size()) + " reports");
  });
  handler.OnOk([&steps] { steps.push_back("ok"); });
  handler.OnStart();
  clock.Advance(std::chrono::milliseconds(2'000));
  handler.OnError(kSoundPackFailure);
  handler.OnError(kSoundPackFailure);
  handler.OnOk();  // the package service ends with a success report after failures

  EXPECT_EQ(steps, Steps{"error after 1 reports"});
  // The first failure sends its error event and then the loading time, 2'000 ms as "2.0". The
  // second arrives after the end: it sends its own error event, but neither a second time nor a
  // second call of the caller's action.
  EXPECT_EQ(Events(), (Steps{"SoundLoadError Error=Not Found", "BudnlesLoadingTime Time=2.0",
                             "SoundLoadError Error=Not Found"}));
  const auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& report : reports) {
    EXPECT_EQ(report.source, core::ErrorSource::Auth("DownloadSoundBundle"));
    EXPECT_EQ(SoundFailureText(report.exception),
              "Sound [sounds/Linux/music_3.pck] (404): Not Found");
    EXPECT_EQ(report.policy.Type(), core::ErrorPolicyType::Default);
    EXPECT_FALSE(report.policy.ReloginRequired());
  }
}

TEST_F(SoundLoadingProgressLogHandlerTest, WithoutAnalyticsOnlyTheErrorServiceHears) {
  // The inner slot replaces the fixture's recorder with no service until the test ends. The
  // handler must then skip the events and still make its error report.
  core::test::ScopedService<core::IFirebaseService> noAnalytics{nullptr};
  SoundLoadingProgressLogHandler handler;
  handler.OnStart();
  handler.OnError(kSoundPackFailure);
  EXPECT_TRUE(analytics->Events().empty());
  EXPECT_EQ(errors->Reports().size(), 1u);
}

TEST_F(SoundLoadingProgressLogHandlerTest, ItsSettersFailAsThePlainHandlersDo) {
  SoundLoadingProgressLogHandler handler;
  handler.OnProgress([](int32_t, int32_t) {});
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { handler.OnProgress([](int32_t, int32_t) {}); }),
            "handler already set");
  try {
    handler.OnComplete(nullptr);
    ADD_FAILURE() << "an empty action was taken";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "handler");
  }
}

}  // namespace
}  // namespace game
