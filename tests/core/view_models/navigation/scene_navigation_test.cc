/*
 * Opens and closes scene navigations against a recording scene service and checks their state,
 * handlers and logging. Open() and Close() change the navigation's own state at once, while the
 * handlers run only when the service reports back through the request. The tests play the part of
 * the service: they call onProgress, Opened and Closed by hand. Calls made on a worker thread
 * reach the service when the main thread is pumped.
 */
#include "core/view_models/navigation/scene_navigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "support/error_text.h"
#include "support/view_models/navigation_fixture.h"

namespace core {
namespace {

using Strings = std::vector<std::string>;

// Passes itself as the template argument, so that handlers receive this type and can write to
// calls directly.
class TestSceneNavigation final : public SceneNavigation<TestSceneNavigation> {
 public:
  explicit TestSceneNavigation(std::string name = "Location", bool single = true,
                               bool reload = false)
      : SceneNavigation(std::move(name), single, reload) {}
  Strings calls;
};

std::shared_ptr<TestSceneNavigation> NewScene() {
  auto navigation = std::make_shared<TestSceneNavigation>();
  navigation->IfOpen([](TestSceneNavigation& n) { n.calls.emplace_back("onOpen"); })
      .IfClose([](TestSceneNavigation& n) { n.calls.emplace_back("onClose"); })
      .OnProgress([](TestSceneNavigation& n) {
        // std::to_string prints a double with six decimals, which is why a progress of 0.5 is
        // expected as "0.500000".
        n.calls.push_back("onProgress " + std::to_string(n.Progress()));
      });
  return navigation;
}

class SceneNavigationTest : public test::NavigationFixture {};

TEST_F(SceneNavigationTest, IsOpenedAtOnceAndTheServiceDrivesProgressAndHandlers) {
  auto navigation = NewScene();
  navigation->Open();
  EXPECT_TRUE(navigation->IsOpened());
  // The state is already opened, but the open handler waits for the service's report.
  EXPECT_TRUE(navigation->calls.empty());
  EXPECT_EQ(navigation->Progress(), 0.0);

  auto openings = scenes->Openings();
  ASSERT_EQ(openings.size(), 1u);
  auto request = openings[0].request;
  EXPECT_EQ(request->Name(), "Location");
  EXPECT_TRUE(request->Single());
  EXPECT_FALSE(request->Reload());
  EXPECT_EQ(request->Navigation(), navigation);

  openings[0].onProgress(0.5f);
  // 0.5 has an exact binary form, so it passes from float to double unchanged and can be compared
  // for equality.
  EXPECT_EQ(navigation->Progress(), 0.5);
  EXPECT_EQ(navigation->calls, (Strings{"onProgress 0.500000"}));
  request->Opened(7);
  EXPECT_EQ(request->Id(), 7);
  EXPECT_EQ(navigation->calls, (Strings{"onProgress 0.500000", "onOpen"}));

  navigation->Close();
  EXPECT_TRUE(navigation->IsClosed());
  ASSERT_EQ(scenes->Closings().size(), 1u);
  EXPECT_EQ(scenes->Closings()[0], request);
  EXPECT_TRUE(navigation->IsClosed());
  // The service got its closing request above, but onClose runs only on this report that the scene
  // is gone.
  request->Closed();
  EXPECT_EQ(navigation->calls, (Strings{"onProgress 0.500000", "onOpen", "onClose"}));
}

TEST_F(SceneNavigationTest, OpenLogsTheSceneAndCloseLogsNothing) {
  WithLoggingServices();
  auto navigation = NewScene();
  navigation->Open();
  // Gives the request an id, so that the Close() below is not refused by the service for lack of
  // one.
  scenes->Openings()[0].request->Opened(1);
  navigation->Close();

  using KeyValues = std::vector<test::RecordingCrashReport::KeyValue>;
  EXPECT_EQ(crashReport->KeyValues(), (KeyValues{{"CurrentScene", "Location"}}));
  using Event = test::RecordingAppsee::Event;
  EXPECT_EQ(appsee->Events(), (std::vector<Event>{{"Scene", "name", "Location"}}));
  // A scene is logged as an event and a crash report key, not as a screen, and closing adds
  // nothing.
  EXPECT_TRUE(appsee->Screens().empty());
  EXPECT_TRUE(firebase->Screens().empty());
}

TEST_F(SceneNavigationTest, OpenFromAWorkerReachesTheServiceAtTheNextTurn) {
  auto navigation = NewScene();
  std::thread worker([&] { navigation->Open(); });
  worker.join();
  EXPECT_TRUE(navigation->IsOpened());
  // The worker's call changed the state straight away, but the service must not be touched from
  // that thread, so its list is empty until the pump.
  EXPECT_TRUE(scenes->Openings().empty());
  PumpMainThread();
  EXPECT_EQ(scenes->Openings().size(), 1u);
}

TEST_F(SceneNavigationTest, WrongStateCallsFailWithInvalidState) {
  auto invalid = [](const std::function<void()>& action) {
    return test_support::ErrorText<base::InvalidOperationException>(action);
  };
  auto navigation = NewScene();
  // The failed Close() leaves the navigation new, so the Open() after it still works.
  EXPECT_EQ(invalid([&] { navigation->Close(); }), "Invalid state");
  EXPECT_FALSE(navigation->IsOpened());
  navigation->Open();
  EXPECT_EQ(invalid([&] { navigation->Open(); }), "Invalid state");
  navigation->Close();
  EXPECT_EQ(invalid([&] { navigation->Close(); }), "Invalid state");
  // Closed is final: a navigation cannot be opened a second time. Of the three Open() calls only
  // one reached the service.
  EXPECT_EQ(invalid([&] { navigation->Open(); }), "Invalid state");
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(scenes->Openings().size(), 1u);
  EXPECT_EQ(scenes->Closings().size(), 0u);  // the request never got an id: refused
}

TEST_F(SceneNavigationTest, EachHandlerIsSetOnce) {
  using Setter = TestSceneNavigation& (TestSceneNavigation::*)(TestSceneNavigation::Handler);
  // The three setters share one signature, so a member pointer lets the same checks run on each;
  // only the text of the second-set error differs.
  struct Case {
    Setter set;
    const char* secondText;
  };
  const Case cases[] = {
      {&TestSceneNavigation::IfOpen, "Handler for open already set."},
      {&TestSceneNavigation::IfClose, "Handler for close already set."},
      {&TestSceneNavigation::OnProgress, "Handler for progress already set."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondText);
    auto navigation = std::make_shared<TestSceneNavigation>();
    try {
      ((*navigation).*c.set)(nullptr);
      ADD_FAILURE() << "an empty handler was taken";
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "handler");
    }
    // The refused null did not use up the slot: setting a real handler still works and returns the
    // navigation for chaining. Only the set after that fails.
    EXPECT_EQ(&((*navigation).*c.set)([](TestSceneNavigation&) {}), navigation.get());
    EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                  [&] { ((*navigation).*c.set)([](TestSceneNavigation&) {}); }),
              c.secondText);
  }
}

}  // namespace
}  // namespace core
