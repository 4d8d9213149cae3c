/*
 * Runs window navigations of the form, single form, popup and notification kinds against recording
 * window services, through opening, closing and cancelling. Open() only queues a request; a pump
 * of the main thread shows the window, moves the navigation to opened and runs its handler and
 * hook. Close() changes the state at once, but the window leaves the service's chain, and the
 * close handler runs, in a later step. Closing before the opened step cancels instead, and then no
 * handler or hook runs. Several tests close from a worker thread to hit the gaps between these
 * steps.
 */
#include "core/view_models/navigation/window_navigation.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "core/view_models/navigation/single_form_navigation.h"
#include "core/view_models/navigation/view_manager_extensions.h"
#include "support/error_text.h"
#include "support/view_models/navigation_fixture.h"

namespace core {
namespace {

using test::RecordingWindowService;
using WindowRecord = RecordingWindowService::Record;
using Records = std::vector<WindowRecord>;
using Strings = std::vector<std::string>;

// Records its handlers and hooks in order, into a list the test reads.
template <class TBase>
class Recorded : public TBase {
 public:
  using TBase::TBase;
  Strings calls;

 protected:
  // Handler and hook write to the same list, so a test sees their order as well as whether they
  // ran.
  void OpenImpl() override { calls.emplace_back("OpenImpl"); }
  void CloseImpl() override { calls.emplace_back("CloseImpl"); }
};

class TestFormNavigation final : public Recorded<FormNavigation<TestFormNavigation>> {
 public:
  explicit TestFormNavigation(std::string name = "TestForm") : Recorded(std::move(name)) {}
  // Replaces the default layer of the form base; the constructor above leaves it in place.
  TestFormNavigation(std::string name, LayerId layerId) : Recorded(std::move(name), layerId) {}
};

class TestSingleFormNavigation final
    : public Recorded<SingleFormNavigation<TestSingleFormNavigation>> {
 public:
  TestSingleFormNavigation() : Recorded("TestSingleForm") {}
};

class TestPopupNavigation final : public Recorded<PopupNavigation<TestPopupNavigation>> {
 public:
  TestPopupNavigation() : Recorded("TestPopup") {}
  TestPopupNavigation(std::string name, LayerId layerId) : Recorded(std::move(name), layerId) {}
};

// A navigation that brings its own service, as windows on the HUD and Tooltips layers do.
class TestNotificationNavigation final : public WindowNavigation<TestNotificationNavigation> {
 public:
  TestNotificationNavigation() : WindowNavigation("TestNotification", LayerId::HUD) {}

 protected:
  // Overrides the service that the navigation opens on and closes through.
  std::shared_ptr<IWindowService> WindowService() const override { return _service.Get(); }

 private:
  // Pulled while the object is being constructed, so a missing service would show up then and not
  // at Open().
  Dep<INotificationWindowService> _service = PullRequired<INotificationWindowService>();
};

template <class TNavigation>
std::shared_ptr<TNavigation> Recording(std::shared_ptr<TNavigation> navigation) {
  // The handlers get the navigation as an argument and capture nothing. Capturing the shared
  // pointer would make the navigation own itself and never be freed.
  navigation->IfOpen([](TNavigation& n) { n.calls.emplace_back("onOpen"); })
      .IfClose([](TNavigation& n) { n.calls.emplace_back("onClose"); });
  return navigation;
}

std::shared_ptr<TestFormNavigation> NewForm(std::string name = "TestForm") {
  return Recording(std::make_shared<TestFormNavigation>(std::move(name)));
}

class WindowNavigationTest : public test::NavigationFixture {};

TEST_F(WindowNavigationTest, OpensAtTheServicesNextStepThenRunsTheHandlerAndTheHook) {
  auto navigation = NewForm();
  navigation->Open();

  EXPECT_EQ(forms->Records(), (Records{{"Open", "TestForm", 2}}));
  // The service has the request, but the navigation is neither opened nor closed until the
  // service's step has run.
  EXPECT_FALSE(navigation->IsOpened());
  EXPECT_TRUE(navigation->calls.empty());

  PumpMainThread();
  EXPECT_EQ(forms->Records(), (Records{{"Open", "TestForm", 2}, {"Show", "TestForm", 2}}));
  EXPECT_TRUE(navigation->IsOpened());
  EXPECT_FALSE(navigation->IsClosed());
  // The handler runs before the hook, and the same order holds for closing.
  EXPECT_EQ(navigation->calls, (Strings{"onOpen", "OpenImpl"}));
  auto current = forms->Current();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Id(), 1);
  EXPECT_EQ(current->Navigation(), navigation);
}

TEST_F(WindowNavigationTest, CloseAfterShownIsClosedAtOnceAndRunsTheHandlerOnceHidden) {
  auto navigation = NewForm();
  navigation->Open();
  PumpMainThread();

  navigation->Close();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_FALSE(navigation->IsOpened());
  // The state is closed but the window is still in the chain; the close handler and hook wait for
  // the step that hides it.
  EXPECT_EQ(navigation->calls, (Strings{"onOpen", "OpenImpl"}));
  EXPECT_EQ(forms->Chain().size(), 1u);

  PumpMainThread();
  EXPECT_EQ(navigation->calls, (Strings{"onOpen", "OpenImpl", "onClose", "CloseImpl"}));
  EXPECT_TRUE(forms->Chain().empty());
  EXPECT_EQ(forms->Records(), (Records{{"Open", "TestForm", 2},
                                       {"Show", "TestForm", 2},
                                       {"Close", "TestForm", 2},
                                       {"Hide", "TestForm", 2}}));
}

TEST_F(WindowNavigationTest, CloseWhileOpeningCancelsWithoutWindowOrHandler) {
  auto navigation = NewForm();
  navigation->Open();
  navigation->Close();

  EXPECT_TRUE(navigation->IsCancelled());
  // The queued request is still there after the cancel. The service finds it cancelled at its step
  // and records Skip in place of Show; the second pump shows that nothing follows later.
  PumpMainThread();
  PumpMainThread();
  EXPECT_TRUE(navigation->IsCancelled());
  EXPECT_FALSE(navigation->IsOpened());
  EXPECT_FALSE(navigation->IsClosed());
  EXPECT_TRUE(navigation->calls.empty());
  EXPECT_TRUE(forms->Chain().empty());
  EXPECT_EQ(forms->Records(), (Records{{"Open", "TestForm", 2}, {"Skip", "TestForm", 2}}));
}

TEST_F(WindowNavigationTest, WrongStateCallsFailAndLeaveTheStateAsItWas) {
  // A row of the table: reach brings a new navigation into the named state, and the flags tell
  // which calls must then fail. The pump is passed in because the lambdas capture nothing and
  // cannot call the fixture.
  struct Case {
    const char* name;
    std::function<void(TestFormNavigation&, std::function<void()> pump)> reach;
    bool openFails;
    bool closeFails;
  };
  const Case cases[] = {
      {"New", [](auto&, auto) {}, false, true},
      {"Opening", [](auto& n, auto) { n.Open(); }, true, false},
      {"Opened",
       [](auto& n, auto pump) {
         n.Open();
         pump();
       },
       true, false},
      {"Cancelled",
       [](auto& n, auto) {
         n.Open();
         n.Close();
       },
       true, true},
      {"Closed",
       [](auto& n, auto pump) {
         n.Open();
         pump();
         n.Close();
       },
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto navigation = std::make_shared<TestFormNavigation>();
    c.reach(*navigation, [this] { PumpMainThread(); });
    // The state before the failing calls is kept, since a refused call must leave all three flags
    // as they were. This also lets the Close() check follow the Open() check on the same
    // navigation.
    const bool opened = navigation->IsOpened();
    const bool closed = navigation->IsClosed();
    const bool cancelled = navigation->IsCancelled();
    if (c.openFails) {
      EXPECT_EQ(
          test_support::ErrorText<base::InvalidOperationException>([&] { navigation->Open(); }),
          "Invalid state");
      EXPECT_EQ(navigation->IsOpened(), opened);
      EXPECT_EQ(navigation->IsClosed(), closed);
      EXPECT_EQ(navigation->IsCancelled(), cancelled);
    }
    if (c.closeFails) {
      EXPECT_EQ(
          test_support::ErrorText<base::InvalidOperationException>([&] { navigation->Close(); }),
          "Invalid state");
      EXPECT_EQ(navigation->IsOpened(), opened);
      EXPECT_EQ(navigation->IsClosed(), closed);
      EXPECT_EQ(navigation->IsCancelled(), cancelled);
    }
    // Lets the steps still queued by this case run before the next case starts.
    PumpMainThread();
    PumpMainThread();
  }
}

TEST_F(WindowNavigationTest, HandlersAreSetOnceAndChainOnTheConcreteNavigation) {
  auto navigation = std::make_shared<TestFormNavigation>();
  // The reference has the concrete type, so the chain can go on with members of the derived class.
  TestFormNavigation& chained =
      navigation->IfOpen([](TestFormNavigation&) {}).IfClose([](TestFormNavigation&) {});
  EXPECT_EQ(&chained, navigation.get());

  auto setAgain = [&](auto set) {
    return test_support::ErrorText<base::InvalidOperationException>(
        [&] { ((*navigation).*set)([](TestFormNavigation&) {}); });
  };
  EXPECT_EQ(setAgain(&TestFormNavigation::IfOpen), "handler already set");
  EXPECT_EQ(setAgain(&TestFormNavigation::IfClose), "handler already set");
  auto fresh = std::make_shared<TestFormNavigation>();
  // An empty handler is refused with the parameter's name on a navigation that has none set, so
  // the error cannot come from the set-once rule.
  for (auto set : {&TestFormNavigation::IfOpen, &TestFormNavigation::IfClose}) {
    try {
      ((*fresh).*set)(nullptr);
      ADD_FAILURE() << "an empty handler was taken";
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "handler");
    }
  }
}

// The number in a record is the layer. The bases supply 2 for forms and single forms and 5 for
// popups; a layer passed in wins, as with AlertPopups, recorded as 8, and LoadingScreen, recorded
// as 10.
TEST_F(WindowNavigationTest, EachBaseOpensOnItsServiceAndDefaultLayer) {
  Recording(std::make_shared<TestSingleFormNavigation>())->Open();
  Recording(std::make_shared<TestPopupNavigation>())->Open();
  Recording(std::make_shared<TestPopupNavigation>("Alert", LayerId::AlertPopups))->Open();
  Recording(std::make_shared<TestFormNavigation>("Loading", LayerId::LoadingScreen))->Open();
  std::make_shared<TestNotificationNavigation>()->Open();
  PumpMainThread();

  EXPECT_EQ(singleForms->Records(),
            (Records{{"Open", "TestSingleForm", 2}, {"Show", "TestSingleForm", 2}}));
  // One pump handles both queued popups: the two Open records come first, then the windows are
  // shown in the order they were opened.
  EXPECT_EQ(popups->Records(), (Records{{"Open", "TestPopup", 5},
                                        {"Open", "Alert", 8},
                                        {"Show", "TestPopup", 5},
                                        {"Show", "Alert", 8}}));
  EXPECT_EQ(forms->Records(), (Records{{"Open", "Loading", 10}, {"Show", "Loading", 10}}));
  EXPECT_EQ(notifications->Records(),
            (Records{{"Open", "TestNotification", 4}, {"Show", "TestNotification", 4}}));
}

TEST_F(WindowNavigationTest, ScreenIsLoggedToEachOptionalServiceOnOpenAndEmptiedOnClose) {
  WithLoggingServices();
  auto navigation = NewForm("BankForm");
  navigation->Open();
  PumpMainThread();
  navigation->Close();

  using KeyValues = std::vector<test::RecordingCrashReport::KeyValue>;
  // No pump follows Close(), so the empty name is logged by the call itself and not by the later
  // step that hides the window.
  EXPECT_EQ(crashReport->KeyValues(),
            (KeyValues{{"CurrentWindow", "BankForm"}, {"CurrentWindow", ""}}));
  EXPECT_EQ(appsee->Screens(), (Strings{"BankForm", ""}));
  EXPECT_EQ(firebase->Screens(), (Strings{"BankForm", ""}));
}

TEST_F(WindowNavigationTest, MissingRequiredServiceFailsAtConstruction) {
  // Makes the form service unavailable while this object lives, so it has to be in place before
  // the navigation is constructed.
  test::ScopedService<IFormService> noForms{nullptr};
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [] { std::make_shared<TestFormNavigation>(); }),
            "Couldn't find IFormService service.");
}

TEST_F(WindowNavigationTest, TemporaryNavigationLivesWhileItsRequestIsHeld) {
  std::weak_ptr<TestFormNavigation> weak;
  int opened = 0;
  {
    auto navigation = std::make_shared<TestFormNavigation>();
    weak = navigation;
    // Captures only the counter, so the handler does not keep the navigation alive and the weak
    // pointer tells the truth about who does.
    navigation->IfOpen([&opened](TestFormNavigation&) { ++opened; }).Open();
  }
  EXPECT_FALSE(weak.expired());  // in the service's queue
  PumpMainThread();
  EXPECT_EQ(opened, 1);
  ASSERT_FALSE(weak.expired());  // in the chain
  // Nobody but the service holds the navigation now. Once its closing step has taken it out of the
  // chain, the last reference is gone.
  CloseCurrent(*forms);
  PumpMainThread();
  EXPECT_TRUE(weak.expired());
}

TEST_F(WindowNavigationTest, SingleFormDuplicateStaysOpeningAndALaterCloseCancelsIt) {
  auto first = Recording(std::make_shared<TestSingleFormNavigation>());
  first->Open();
  PumpMainThread();
  // A second navigation for a window that is already shown. The service ignores the request, so
  // the opened step never comes.
  auto duplicate = Recording(std::make_shared<TestSingleFormNavigation>());
  duplicate->Open();
  PumpMainThread();

  EXPECT_FALSE(duplicate->IsOpened());
  EXPECT_FALSE(duplicate->IsCancelled());
  // Since it is still opening, this Close() cancels it and does not fail. The first window stays
  // in the chain, and the last record is still Ignore, so the cancel left no trace in the service.
  duplicate->Close();
  EXPECT_TRUE(duplicate->IsCancelled());
  PumpMainThread();
  EXPECT_TRUE(duplicate->calls.empty());
  EXPECT_EQ(singleForms->Chain().size(), 1u);
  EXPECT_EQ(singleForms->Records().back(), (WindowRecord{"Ignore", "TestSingleForm", 2}));
}

TEST_F(WindowNavigationTest, ServiceShutdownRunsTheCloseStepWhileTheStateStaysOpened) {
  auto navigation = NewForm();
  navigation->Open();
  PumpMainThread();

  forms->Shutdown();
  EXPECT_EQ(navigation->calls, (Strings{"onOpen", "OpenImpl", "onClose", "CloseImpl"}));
  // The service ran the close step by itself and nobody called Close(), which is what changes the
  // state. Code that relies on IsOpened() after a shutdown still sees true.
  EXPECT_TRUE(navigation->IsOpened());
}

TEST_F(WindowNavigationTest, CloseFromAWorkerReachesTheServiceOnTheMainThread) {
  auto navigation = std::make_shared<TestFormNavigation>();
  // A default thread id equals that of no running thread, so the comparison at the end proves both
  // that the handler ran and that it ran on the main thread.
  std::thread::id handlerThread;
  navigation->IfClose([&](TestFormNavigation&) { handlerThread = std::this_thread::get_id(); });
  navigation->Open();
  PumpMainThread();

  std::thread worker([&] { navigation->Close(); });
  worker.join();
  EXPECT_TRUE(navigation->IsClosed());
  // The two records are Open and Show.
  EXPECT_EQ(forms->Records().size(), 2u);  // the close waits for the main thread

  PumpMainThread();  // the hand-off: the service queues its closing step
  PumpMainThread();  // the closing step
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  EXPECT_TRUE(forms->Chain().empty());
}

// The worker closes after the service's cancel check and before the navigation's opened step:
// the window was shown, so it is closed again at once, and neither handler runs.
TEST_F(WindowNavigationTest, CloseRacingTheOpeningStepClosesTheShownWindow) {
  auto navigation = NewForm();
  // The two latches fix the order of the threads. The main thread stops inside the pump just
  // before showing the window, the worker closes, and only then does the main thread go on.
  std::latch atRacePoint(1);
  std::latch closed(1);
  forms->SetBeforeShow([&] {
    atRacePoint.count_down();
    closed.wait();
  });
  std::thread worker([&] {
    atRacePoint.wait();
    navigation->Close();
    closed.count_down();
  });
  // Open() runs before the pump that triggers the hook, and the worker waits on its latch until
  // then, so its Close() always finds a navigation that is opening.
  navigation->Open();
  PumpMainThread();
  worker.join();

  EXPECT_TRUE(navigation->IsCancelled());
  EXPECT_EQ(forms->Chain().size(), 1u);  // shown; its close is queued
  PumpMainThread();
  EXPECT_TRUE(forms->Chain().empty());
  EXPECT_TRUE(navigation->calls.empty());
  EXPECT_TRUE(navigation->IsCancelled());
  // A cancel seen in time is recorded as Skip. Here the check had already passed, so the window
  // goes through Show, Close and Hide, while the navigation remains cancelled.
  EXPECT_EQ(forms->Records(), (Records{{"Open", "TestForm", 2},
                                       {"Show", "TestForm", 2},
                                       {"Close", "TestForm", 2},
                                       {"Hide", "TestForm", 2}}));
}

// Free races of a worker's Close with the main thread's opening: whoever wins, no window stays
// open, and the handlers ran (both) exactly when the navigation ended Closed.
TEST_F(WindowNavigationTest, CloseFromAWorkerAtAnyPointOfTheOpeningLeavesNoWindowOpen) {
  for (int i = 0; i < 200; ++i) {
    auto navigation = NewForm();
    navigation->Open();
    // Releases the worker right before the pump, so that over the 200 rounds its Close() may fall
    // before, during or after the opening step.
    std::latch start(1);
    std::thread worker([&] {
      start.wait();
      try {
        navigation->Close();
      } catch (const base::InvalidOperationException&) {
        // Close() is allowed both while opening and when opened, so it must not fail at any moment
        // of this race. The exception is caught here because one that leaves a thread's function
        // ends the program.
        ADD_FAILURE() << "Close lost to the opening";
      }
    });
    start.count_down();
    PumpMainThread();
    worker.join();
    // Closing from a worker takes up to two pumps, one for the hand-off and one for the closing
    // step; the third is a margin.
    for (int frame = 0; frame < 3; ++frame) PumpMainThread();

    // A failed ASSERT leaves the test at once, so the worker has to be joined before this;
    // destroying a thread that is still joinable ends the program.
    ASSERT_TRUE(forms->Chain().empty()) << i;
    // Closed means the opened step won and all four calls ran. Otherwise the close came first and
    // the navigation is cancelled with no calls, whether the window was skipped or shown and
    // hidden again.
    if (navigation->IsClosed()) {
      EXPECT_EQ(navigation->calls, (Strings{"onOpen", "OpenImpl", "onClose", "CloseImpl"})) << i;
    } else {
      EXPECT_TRUE(navigation->IsCancelled()) << i;
      EXPECT_TRUE(navigation->calls.empty()) << i;
    }
  }
}

TEST_F(WindowNavigationTest, CloseCurrentClosesTheTopWindow) {
  auto below = NewForm("Below");
  auto top = NewForm("Top");
  below->Open();
  top->Open();
  PumpMainThread();

  CloseCurrent(*forms);
  EXPECT_TRUE(top->IsClosed());
  EXPECT_TRUE(below->IsOpened());
  // The top window leaves the chain only in this pump; after it, the next CloseCurrent finds the
  // window below.
  PumpMainThread();
  CloseCurrent(*forms);
  EXPECT_TRUE(below->IsClosed());
  PumpMainThread();
  // With the chain empty there is no current window to close, and this is an error, not a call
  // without effect.
  EXPECT_THROW(CloseCurrent(*forms), base::NullReferenceException);
}

TEST_F(WindowNavigationTest, CloseAllClosesFromTheTopAndSkipsThoseClosedOrCancelledAlready) {
  auto a = NewForm("A");
  auto b = NewForm("B");
  auto c = NewForm("C");
  for (const auto& n : {a, b, c}) n->Open();
  PumpMainThread();
  // Cancelled between the cancel check and its opened step: shown, its close queued.
  auto d = NewForm("D");
  // The hook runs on the main thread inside the pump, so this reaches the same race point as the
  // latches do, without a second thread.
  forms->SetBeforeShow([&] { d->Close(); });
  d->Open();
  PumpMainThread();
  // Left in place, the hook would call Close() on the cancelled D at any later show, and that call
  // fails.
  forms->SetBeforeShow(nullptr);
  b->Close();  // still in the chain until the service's closing step
  // All four are still in the chain, but B is already closed and D cancelled. A further Close() on
  // either would throw, so CloseAll has to pass over them.
  ASSERT_EQ(forms->Chain().size(), 4u);

  CloseAll(*forms);
  for (const auto& n : {a, b, c}) EXPECT_TRUE(n->IsClosed());
  EXPECT_TRUE(d->IsCancelled());
  PumpMainThread();
  PumpMainThread();
  EXPECT_TRUE(forms->Chain().empty());
  Strings closes;
  for (const auto& r : forms->Records()) {
    if (r.op == "Close") closes.push_back(r.name);
  }
  // D was closed by its own opened step and B by the test, both before CloseAll. That leaves C and
  // A, closed from the top down, and no name appears twice.
  EXPECT_EQ(closes, (Strings{"D", "B", "C", "A"}));
}

}  // namespace
}  // namespace core
