/*
 * Checks the window services for forms, popups, single forms and notifications. Opening or closing
 * queues a step, and the next frame runs it: an open creates or reuses the window instance, gives
 * the request its id and updates the chain of open requests. The services differ in what happens
 * to other windows: a form hides the one below, a popup takes input from the one below on its
 * layer, and notifications leave each other alone. Tests read the outcome from the layer roots,
 * the recorded window calls, the requests and a counter of chain changes.
 */
#include "core/views/services/window_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "support/error_text.h"
#include "support/views/recording_window.h"
#include "support/views/window_services_fixture.h"

namespace core {
namespace {

using platform::engine::GameObject;
using test::RecordedWindowCalls;
using test::RecordingWindowRequest;

using Calls = std::vector<std::string>;

// The request takes its layer as a plain int32_t, hence the cast.
std::shared_ptr<RecordingWindowRequest> WindowRequestOf(const std::string& name, LayerId layer,
                                                        const std::string& label) {
  return std::make_shared<RecordingWindowRequest>(name, static_cast<int32_t>(layer), label);
}

class WindowServiceTest : public test::WindowServicesFixture {
 protected:
  void SetUp() override {
    WindowServicesFixture::SetUp();
    for (const char* name : {"Inventory", "Bank", "SwitchSceneForm"}) {
      RegisterWindowTemplate(std::string("Prefabs/Forms/") + name);
    }
    for (const char* name : {"Reward", "Quest", "AlertPopup", "LevelUp"}) {
      RegisterWindowTemplate(std::string("Prefabs/Popups/") + name);
    }
    // Two templates that cannot be opened: Bare has no window component, and Broken throws while
    // it is being created.
    RegisterWindowTemplate("Prefabs/Forms/Bare", {.window = false});
    RegisterWindowTemplate("Prefabs/Forms/Broken", {.failCreate = true});
    forms = Started(std::make_shared<FormService>(Folder("Prefabs/Forms/")));
    popups = Started(std::make_shared<PopupService>(Folder("Prefabs/Popups/")));
  }

  static std::shared_ptr<IPathBuilder> Folder(const char* folder) {
    return std::make_shared<WindowsPathBuilder>(folder);
  }
  template <class T>
  std::shared_ptr<T> Started(std::shared_ptr<T> service) {
    service->Initialize();
    // Each service started here adds to the same counter, so chainChanges is a total over forms,
    // popups and any service a test starts itself.
    service->ChainChanged().Subscribe([this] { ++chainChanges; });
    return service;
  }
  // The instance of `name` on the root of `layer`; none when there is none.
  std::shared_ptr<GameObject> Instance(LayerId layer, const std::string& name) {
    for (const auto& child : testLayers.roots.at(layer)->Children()) {
      if (child->Name() == name && !child->IsDestroyed()) return child;
    }
    return nullptr;
  }
  // Needs a live window whose template has an input receiver, because both lookups are used
  // directly.
  bool InputOn(LayerId layer, const std::string& name) {
    return Instance(layer, name)
        ->GetComponentInChildren<platform::engine::UiInputReceiver>(true)
        ->Enabled();
  }
  // Needs a live window with a canvas, for the same reason.
  int SortingOrder(LayerId layer, const std::string& name) {
    return Instance(layer, name)
        ->GetComponentInChildren<platform::engine::Canvas>(true)
        ->SortingOrder;
  }
  // Keeps the order of the chain, which has the newest request first: opening Inventory and then
  // Bank gives Bank, Inventory.
  static std::vector<std::string> Names(const std::vector<std::shared_ptr<IWindowRequest>>& chain) {
    std::vector<std::string> names;
    for (const auto& request : chain) names.push_back(request->Name());
    return names;
  }

  std::shared_ptr<FormService> forms;
  std::shared_ptr<PopupService> popups;
  int chainChanges = 0;
};

// Forms get 1 and 2 while the popup opened between them gets 1 from its own service. The three
// opens together make three chain changes.
TEST_F(WindowServiceTest, EachServiceNumbersItsRequestsFromOne) {
  auto a = WindowRequestOf("Inventory", LayerId::Forms, "A");
  auto b = WindowRequestOf("Bank", LayerId::Forms, "B");
  auto p = WindowRequestOf("Reward", LayerId::Popups, "P");
  forms->Open(a);
  popups->Open(p);
  forms->Open(b);
  // No frame has run yet, so the open is still queued and the request has no id.
  EXPECT_FALSE(a->Id());
  RunFrame();
  EXPECT_EQ(a->Id(), 1);
  EXPECT_EQ(b->Id(), 2);
  EXPECT_EQ(p->Id(), 1);
  EXPECT_EQ(chainChanges, 3);
  EXPECT_EQ(Names(forms->Chain()), (std::vector<std::string>{"Bank", "Inventory"}));
  EXPECT_EQ(forms->Current(), b);
}

TEST_F(WindowServiceTest, AFormOverAnotherHidesItAndClosingItShowsTheLowerWithItsOwnNavigation) {
  auto a = WindowRequestOf("Inventory", LayerId::Forms, "A");
  auto b = WindowRequestOf("Bank", LayerId::Forms, "B");
  forms->Open(a);
  forms->Open(b);
  RunFrame();
  // Both opens run in one frame but as separate steps, so Inventory is opened first and closed
  // again when Bank covers it. Bank is created before Inventory is closed.
  EXPECT_EQ(RecordedWindowCalls(), (Calls{"Inventory:Create", "Inventory:Open A", "Bank:Create",
                                          "Inventory:Close", "Bank:Open B"}));
  EXPECT_FALSE(Instance(LayerId::Forms, "Inventory")->ActiveSelf());
  EXPECT_EQ(Instance(LayerId::Forms, "Bank")->Layer(), test::TestLayers::kUiLayer);
  RecordedWindowCalls().clear();
  forms->Close(b);
  RunFrame();
  // There is no Create here: the hidden Inventory instance is reused and opened again with label A
  // from its own request.
  EXPECT_EQ(RecordedWindowCalls(), (Calls{"Bank:Close", "Inventory:Open A"}));
  EXPECT_EQ(b->closed, 1);
  EXPECT_TRUE(Instance(LayerId::Forms, "Inventory")->ActiveSelf());

  // A form below the top goes without touching a window.
  auto c = WindowRequestOf("Bank", LayerId::Forms, "C");
  forms->Open(c);
  RunFrame();
  RecordedWindowCalls().clear();
  forms->Close(a);
  RunFrame();
  EXPECT_TRUE(RecordedWindowCalls().empty());
  EXPECT_EQ(a->closed, 1);
  EXPECT_EQ(Names(forms->Chain()), std::vector<std::string>{"Bank"});
  EXPECT_TRUE(Instance(LayerId::Forms, "Bank")->ActiveSelf());
}

// Unlike a form, a covered popup stays active and loses only its input. Reward sorts at 0 and
// Quest above it at 1, and closing Quest hands input back to Reward.
TEST_F(WindowServiceTest, TheTopPopupAloneTakesInputAndSortsAboveTheOthers) {
  auto lower = WindowRequestOf("Reward", LayerId::Popups, "R");
  auto upper = WindowRequestOf("Quest", LayerId::Popups, "Q");
  popups->Open(lower);
  RunFrame();
  EXPECT_EQ(SortingOrder(LayerId::Popups, "Reward"), 0);
  popups->Open(upper);
  RunFrame();
  EXPECT_TRUE(Instance(LayerId::Popups, "Reward")->ActiveSelf());
  EXPECT_TRUE(Instance(LayerId::Popups, "Quest")->ActiveSelf());
  EXPECT_FALSE(InputOn(LayerId::Popups, "Reward"));
  EXPECT_TRUE(InputOn(LayerId::Popups, "Quest"));
  EXPECT_EQ(SortingOrder(LayerId::Popups, "Quest"), 1);
  popups->Close(upper);
  RunFrame();
  EXPECT_FALSE(Instance(LayerId::Popups, "Quest")->ActiveSelf());
  EXPECT_TRUE(InputOn(LayerId::Popups, "Reward"));
}

// Both requests go through one PopupService but sit on different layers. Reward opens last, yet it
// does not count as covering the alert, so both keep their input.
TEST_F(WindowServiceTest, AnOrdinaryPopupUnderAnAlertLeavesTheAlertsInputOn) {
  popups->Open(WindowRequestOf("AlertPopup", LayerId::AlertPopups, "Alert"));
  RunFrame();
  popups->Open(WindowRequestOf("Reward", LayerId::Popups, "R"));
  RunFrame();
  EXPECT_TRUE(InputOn(LayerId::AlertPopups, "AlertPopup"));
  EXPECT_TRUE(InputOn(LayerId::Popups, "Reward"));
}

// The missing parts on Plain neither stop it from opening nor keep Reward below from losing its
// input. Only Reward is asked about input, as Plain has no receiver.
TEST_F(WindowServiceTest, APopupWithoutCanvasOrInputReceiverStillOpensOverAnother) {
  RegisterWindowTemplate("Prefabs/Popups/Plain", {.canvas = false});
  popups->Open(WindowRequestOf("Reward", LayerId::Popups, "R"));
  popups->Open(WindowRequestOf("Plain", LayerId::Popups, "P"));
  RunFrame();
  EXPECT_TRUE(Instance(LayerId::Popups, "Plain")->ActiveSelf());
  EXPECT_FALSE(InputOn(LayerId::Popups, "Reward"));
  EXPECT_EQ(Names(popups->Chain()), (std::vector<std::string>{"Plain", "Reward"}));
}

TEST_F(WindowServiceTest, ARequestCancelledBeforeItsStepMakesNothing) {
  auto request = WindowRequestOf("Inventory", LayerId::Forms, "A");
  forms->Open(request);
  // Set after Open and before the frame. The flag takes effect when the step runs, so a queued
  // request can still be withdrawn and leaves no id, instance or chain change.
  request->cancelled = true;
  RunFrame();
  EXPECT_TRUE(RecordedWindowCalls().empty());
  EXPECT_EQ(Instance(LayerId::Forms, "Inventory"), nullptr);
  EXPECT_FALSE(request->Id());
  EXPECT_EQ(chainChanges, 0);
  EXPECT_EQ(forms->Current(), nullptr);
}

// Both requests are queued before either runs. The first is in the chain by the time the second's
// step comes, so the second is dropped with no id and no window call.
TEST_F(WindowServiceTest, ASecondSingleFormOfTheSameNameIsIgnored) {
  auto single = Started(std::make_shared<SingleFormService>(Folder("Prefabs/Forms/")));
  auto first = WindowRequestOf("SwitchSceneForm", LayerId::LoadingScreen, "S1");
  auto second = WindowRequestOf("SwitchSceneForm", LayerId::LoadingScreen, "S2");
  single->Open(first);
  single->Open(second);
  RunFrame();
  EXPECT_EQ(first->Id(), 1);
  EXPECT_FALSE(second->Id());
  EXPECT_EQ(RecordedWindowCalls(), (Calls{"SwitchSceneForm:Create", "SwitchSceneForm:Open S1"}));
  EXPECT_EQ(single->Chain().size(), 1u);
  // The ignored request is not waiting behind the first, so this close leaves the form hidden.
  single->Close(first);
  RunFrame();
  EXPECT_EQ(first->closed, 1);
  EXPECT_FALSE(Instance(LayerId::LoadingScreen, "SwitchSceneForm")->ActiveSelf());
}

// Both windows stay active together, and closing the earlier one does not disturb the later one,
// which remains Current.
TEST_F(WindowServiceTest, NotificationWindowsOpenAndCloseOnTheirOwn) {
  auto notifications =
      Started(std::make_shared<NotificationWindowService>(Folder("Prefabs/Popups/")));
  auto levelUp = WindowRequestOf("LevelUp", LayerId::HUD, "L");
  auto reward = WindowRequestOf("Reward", LayerId::Tooltips, "R");
  notifications->Open(levelUp);
  notifications->Open(reward);
  RunFrame();
  EXPECT_TRUE(Instance(LayerId::HUD, "LevelUp")->ActiveSelf());
  EXPECT_TRUE(Instance(LayerId::Tooltips, "Reward")->ActiveSelf());
  notifications->Close(levelUp);
  RunFrame();
  EXPECT_FALSE(Instance(LayerId::HUD, "LevelUp")->ActiveSelf());
  EXPECT_TRUE(Instance(LayerId::Tooltips, "Reward")->ActiveSelf());
  EXPECT_EQ(notifications->Current(), reward);
}

// The instance is found by name, whatever layer is asked for. The first request puts Reward on
// HUD, and the second, which names Tooltips, opens that same instance with no Close in between.
TEST_F(WindowServiceTest, OneInstancePerNameAndTheFirstOpensLayerWins) {
  auto notifications =
      Started(std::make_shared<NotificationWindowService>(Folder("Prefabs/Popups/")));
  notifications->Open(WindowRequestOf("Reward", LayerId::HUD, "1"));
  notifications->Open(WindowRequestOf("Reward", LayerId::Tooltips, "2"));
  RunFrame();
  EXPECT_EQ(RecordedWindowCalls(), (Calls{"Reward:Create", "Reward:Open 1", "Reward:Open 2"}));
  EXPECT_EQ(testLayers.roots.at(LayerId::HUD)->ChildCount(), 1u);
  EXPECT_EQ(testLayers.roots.at(LayerId::Tooltips)->ChildCount(), 0u);
}

TEST_F(WindowServiceTest, RequestsOpenedTwiceOrClosedUnopenedAreArgumentErrors) {
  auto opened = WindowRequestOf("Inventory", LayerId::Forms, "A");
  forms->Open(opened);
  // Runs the queued open, so that this request really is open when the third case opens it again.
  RunFrame();
  const auto fresh = WindowRequestOf("Bank", LayerId::Forms, "B");
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
  };
  // These errors are thrown straight to the caller, unlike failures inside a queued step, which
  // are logged. For the null cases the text is the parameter name, otherwise the message.
  const std::vector<Case> cases = {
      {"open none", [&] { forms->Open(nullptr); }, "request"},
      {"close none", [&] { forms->Close(nullptr); }, "request"},
      {"open opened", [&] { forms->Open(opened); }, "request already opened"},
      {"close unopened", [&] { forms->Close(fresh); }, "request not opened"},
  };
  for (const auto& c : cases) {
    // A call that returns normally is a failure too, and an exception of another type leaves the
    // loop and fails the test.
    try {
      c.call();
      ADD_FAILURE() << c.what;
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), c.message) << c.what;
    } catch (const base::ArgumentException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.what;
    }
  }
}

TEST_F(WindowServiceTest, AFailedCreationIsLoggedAndLeavesTheChainAndTheLayerAsTheyWere) {
  auto a = WindowRequestOf("Inventory", LayerId::Forms, "A");
  forms->Open(a);
  RunFrame();
  // Opening Inventory has already counted as a change. After this reset, the zero expected at the
  // end covers only the failing opens.
  chainChanges = 0;
  struct Case {
    const char* name;
    std::string message;
  };
  // Three ways to fail: no window component, an exception during creation, and a prefab that was
  // never registered.
  const std::vector<Case> cases = {
      {"Bare", "Window.Open: action thrown exception - Cannot find IWindow component for Bare"},
      {"Broken", "Window.Open: action thrown exception - view model failed"},
      {"Missing",
       "Window.Open: action thrown exception - Cannot load prefab: Prefabs/Forms/Missing"},
  };
  // One service goes through all the cases, so each pass also shows that an earlier failure does
  // not block later opens. Inventory stays visible because a new window is created before the
  // lower one is hidden.
  for (const auto& c : cases) {
    auto request = WindowRequestOf(c.name, LayerId::Forms, c.name);
    forms->Open(request);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(Logged(logging::LoggingLevel::Error, c.message)) << c.name;
    EXPECT_FALSE(request->Id()) << c.name;
    EXPECT_EQ(forms->Current(), a) << c.name;
    EXPECT_TRUE(Instance(LayerId::Forms, "Inventory")->ActiveSelf()) << c.name;
    EXPECT_EQ(Instance(LayerId::Forms, c.name), nullptr) << c.name;
  }
  EXPECT_EQ(chainChanges, 0);
}

TEST_F(WindowServiceTest, UninitializingClosesEveryRequestDestroysTheInstancesAndLaterOpensWarn) {
  auto a = WindowRequestOf("Inventory", LayerId::Forms, "A");
  auto b = WindowRequestOf("Bank", LayerId::Forms, "B");
  forms->Open(a);
  forms->Open(b);
  RunFrame();
  // Fetched while it is alive, because Instance skips destroyed objects and could not return it
  // later.
  auto inventory = Instance(LayerId::Forms, "Inventory");
  auto queued = WindowRequestOf("Inventory", LayerId::Forms, "Q");
  forms->Open(queued);
  // Called with one open still queued. The two open requests are closed and the chain is empty
  // when the call returns, while the queued request never gets an id and is turned away with a
  // warning.
  EXPECT_TRUE(forms->Uninitialize().IsCompleted());
  EXPECT_EQ(a->closed, 1);
  EXPECT_EQ(b->closed, 1);
  EXPECT_TRUE(forms->Chain().empty());
  RunFrame();
  EXPECT_TRUE(inventory->IsDestroyed());
  EXPECT_EQ(Instance(LayerId::Forms, "Bank"), nullptr);
  EXPECT_FALSE(queued->Id());
  EXPECT_TRUE(
      Logged(logging::LoggingLevel::Warn, "Window cannot be opened service is uninitialized"));
  forms->Open(WindowRequestOf("Inventory", LayerId::Forms, "Later"));
  RunFrame();
  EXPECT_EQ(Instance(LayerId::Forms, "Inventory"), nullptr);
}

TEST_F(WindowServiceTest, AFailingCloseAtUninitializationIsLoggedAndTheRestStillGoes) {
  auto a = WindowRequestOf("Inventory", LayerId::Forms, "A");
  auto b = WindowRequestOf("Bank", LayerId::Forms, "B");
  forms->Open(a);
  forms->Open(b);
  RunFrame();
  auto bank = Instance(LayerId::Forms, "Bank");
  // Makes closing the top form throw. The exception is logged, and shutdown still closes the
  // request below and destroys both instances.
  bank->GetComponent<test::RecordingWindow>()->FailClose = true;
  EXPECT_TRUE(forms->Uninitialize().IsCompleted());
  EXPECT_TRUE(
      Logged(logging::LoggingLevel::Error, "Window.Close: action thrown exception - close failed"));
  EXPECT_EQ(a->closed, 1);
  RunFrame();
  EXPECT_TRUE(bank->IsDestroyed());
  EXPECT_EQ(Instance(LayerId::Forms, "Inventory"), nullptr);
}

TEST_F(WindowServiceTest, AnotherThreadOpensAndReadsTheChainAsASnapshot) {
  auto a = WindowRequestOf("Inventory", LayerId::Forms, "A");
  auto b = WindowRequestOf("Bank", LayerId::Forms, "B");
  // Open may be called off the main thread because it only queues. The join comes before the
  // frame, so both opens are waiting in a fixed order when their steps run.
  std::thread([&] {
    forms->Open(a);
    forms->Open(b);
  }).join();
  RunFrame();
  std::vector<std::string> seen;
  std::shared_ptr<IWindowRequest> current;
  // The results go into locals that are compared after the join, so nothing is read while the
  // other thread is writing it.
  std::thread([&] {
    seen = Names(forms->Chain());
    current = forms->Current();
  }).join();
  EXPECT_EQ(seen, (std::vector<std::string>{"Bank", "Inventory"}));
  EXPECT_EQ(current, b);
}

}  // namespace
}  // namespace core
