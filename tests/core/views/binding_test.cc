/*
 * Runs bindings inside a small tree of game objects and checks how they find a view, resolve a
 * path to a member of its view model and receive changes. A screen is built inactive, given its
 * view, masters and bindings, and then activated, which binds them; handlers run later, in
 * RunFrame(). A depth prefix selects among the views above a binding, and master paths on the
 * objects in between are put before its own path. Failures end up in the log and not in
 * exceptions, so the tests search `logs`.
 */
#include "core/views/binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/views/binding_master_path.h"
#include "core/views/ignore_master_path.h"
#include "core/views/view.h"
#include "platform/engine/game_object.h"
#include "support/views/test_bindings.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

using logging::LoggingLevel;
using platform::engine::GameObject;
using ::testing::HasSubstr;

class PathLeafViewModel final : public RootSimpleViewModel {
 public:
  StringProperty C;
  VIEW_MODEL(PathLeafViewModel, RootSimpleViewModel, VM_FIELD(C))
};

class PathMidViewModel final : public RootSimpleViewModel {
 public:
  std::shared_ptr<PathLeafViewModel> B = std::make_shared<PathLeafViewModel>();
  VIEW_MODEL(PathMidViewModel, RootSimpleViewModel, VM_FIELD(B))
};

// Has its own C beside A, so that "X.C" resolves as well as "X.A.B.C" and the two can be told
// apart.
class PathOuterXViewModel final : public RootSimpleViewModel {
 public:
  std::shared_ptr<PathMidViewModel> A = std::make_shared<PathMidViewModel>();
  StringProperty C;
  VIEW_MODEL(PathOuterXViewModel, RootSimpleViewModel, VM_FIELD(A), VM_FIELD(C))
};

// Offers A both directly and inside X. A binding with the path "C" therefore reaches a different
// member for each combination of masters, and a wrong prefix shows as a wrong text or a failed
// lookup.
class PathScreenViewModel final : public RootSimpleViewModel {
 public:
  StringProperty Title;
  IntProperty Count;
  std::shared_ptr<PathMidViewModel> A = std::make_shared<PathMidViewModel>();
  std::shared_ptr<PathOuterXViewModel> X = std::make_shared<PathOuterXViewModel>();
  VIEW_MODEL(PathScreenViewModel, RootSimpleViewModel, VM_FIELD(Title), VM_FIELD(Count),
             VM_FIELD(A), VM_FIELD(X))

  // Every string member a distinct text, so that a binding shows which one it resolved.
  void Label() {
    Title.Set("title");
    A->B->C.Set("abc");
    X->A->B->C.Set("xabc");
    X->C.Set("xc");
  }
};

// Registers Path but also looks up Other, and can throw after its first subscription.
class PathProbeBinding final : public Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  BindingPath Path;
  BindingPath Other;
  bool throwAfterFirst = false;
  // Counts runs of the handler subscribed in Bind, which tells whether that subscription survived
  // a failure.
  int deliveries = 0;

 protected:
  void RegisterPaths(IPathRegistrator& registrator) override { registrator.Register(&Path); }
  // The order is the point: the subscription exists before the throw, and Other is looked up after
  // it. The second result is discarded, since the tests are after what that lookup logs.
  void Bind(IPathwalker& pathwalker, ISubscriber& subscriber) override {
    subscriber.Subscribe(pathwalker.FindProperty<std::optional<std::string>>(&Path),
                         [this] { ++deliveries; });
    if (throwAfterFirst) throw std::runtime_error("probe failed");
    pathwalker.FindProperty<std::optional<std::string>>(&Other);
  }
};

class BindingTest : public test::ViewFixture {
 protected:
  // An inactive screen with its own view model, under the UI root.
  std::shared_ptr<GameObject> Screen(const std::string& name = "Screen") {
    auto screen = GameObject::Create(name, *uiRoot);
    // Deactivated before the view is added, so that the tests can attach children and set paths
    // before SetActive(true) binds everything.
    screen->SetActive(false);
    screen->AddComponent<View<PathScreenViewModel>>();
    return screen;
  }
  static PathScreenViewModel& ViewModelOf(const GameObject& screen) {
    // Casting to a reference throws std::bad_cast if the view holds another view model, so a wrong
    // setup fails at once instead of being used.
    return dynamic_cast<PathScreenViewModel&>(
        *screen.GetComponent<IView>()->DataContext()->ViewModel());
  }
  // Call it while the parent is inactive: the path is set after the component is added, and it
  // must be in place when activation binds.
  static std::shared_ptr<test::TestTextBinding> TextBinding(GameObject& parent,
                                                            const std::string& path,
                                                            const std::string& name = "Label") {
    auto object = GameObject::Create(name, parent);
    auto binding = object->AddComponent<test::TestTextBinding>();
    binding->Path.SetPath(path);
    return binding;
  }
};

TEST_F(BindingTest, AHandlerRunsOnceAtTheDispatchAfterItsMemberChangedAndOnlyWhileEnabled) {
  auto screen = Screen();
  auto binding = TextBinding(*screen, "Title");
  screen->SetActive(true);
  auto& vm = ViewModelOf(*screen);
  // Activation alone has bound it, before any frame; the handler still waits for the dispatch.
  EXPECT_TRUE(binding->IsBinded());
  RunFrame();
  EXPECT_EQ(binding->shown, std::vector<std::string>{""});  // the bind's push
  vm.Title.Set("a");
  vm.Title.Set("b");
  EXPECT_EQ(binding->shown.size(), 1u);  // nothing before the dispatch
  RunFrame();
  // Two changes before one dispatch make one run, which sees the latest value: "a" is never shown.
  EXPECT_EQ(binding->shown, (std::vector<std::string>{"", "b"}));

  binding->Owner().SetActive(false);
  vm.Title.Set("c");
  RunFrame();
  EXPECT_EQ(binding->shown.size(), 2u);  // dropped while disabled
  binding->Owner().SetActive(true);
  RunFrame();
  // Enabling pushes the current value, so the "c" set in the meantime arrives although its own
  // notification was dropped. The further frame below adds nothing.
  EXPECT_EQ(binding->shown, (std::vector<std::string>{"", "b", "c"}));
  RunFrame();
  EXPECT_EQ(binding->shown.size(), 3u);
}

TEST_F(BindingTest, MasterPathsPrefixThePathsOfTheBindingsBelowThem) {
  struct Case {
    std::string name;
    bool outerMaster;
    std::optional<int32_t> ignore;
    std::string path;
    std::string shown;
  };
  // IgnoreCount is counted from the nearest master outwards. With X above A.B and the path C, 0
  // leaves X.A.B.C, which is "xabc", and 1 leaves X.C, which is "xc". With 2 both masters are
  // gone, so the plain Title is used.
  const Case cases[] = {
      {"A.B", false, std::nullopt, "C", "abc"}, {"X then A.B", true, std::nullopt, "C", "xabc"},
      {"A.B ignored", true, 1, "C", "xc"},      {"both ignored", true, 2, "Title", "title"},
      {"none ignored", true, 0, "C", "xabc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = Screen();
    GameObject* parent = screen.get();
    if (c.outerMaster) {
      auto outer = GameObject::Create("MasterX", *parent);
      outer->AddComponent<BindingMasterPath>()->MasterPath = "X";
      parent = outer.get();
    }
    auto inner = GameObject::Create("MasterAB", *parent);
    inner->AddComponent<BindingMasterPath>()->MasterPath = "A.B";
    auto binding = TextBinding(*inner, c.path);
    if (c.ignore) binding->Owner().AddComponent<IgnoreMasterPath>()->IgnoreCount = *c.ignore;
    screen->SetActive(true);
    // Labels are set after activation, so the first run may not be the one of interest and the
    // check below takes the last text shown.
    ViewModelOf(*screen).Label();
    RunFrame();
    // Stops here if nothing was delivered, because back() on an empty vector is undefined.
    ASSERT_FALSE(binding->shown.empty());
    EXPECT_EQ(binding->shown.back(), c.shown);
    // Removes the case's screen, so the next case does not run beside an earlier one of the same
    // name.
    platform::engine::DestroyImmediate(*screen);
  }
}

TEST_F(BindingTest, AMasterOnTheViewsOwnObjectAppliesToTheNextViewAbove) {
  auto outer = Screen("Outer");
  auto inner = GameObject::Create("Inner", *outer);
  inner->AddComponent<View<PathScreenViewModel>>();
  // Sits on the same object as the inner view. Paths that end at that view ignore it, while a path
  // going on to the outer view passes it and gets the X.
  inner->AddComponent<BindingMasterPath>()->MasterPath = "X";
  auto nearBinding = TextBinding(*inner, "Title", "Near");
  // "#1" skips the nearest view and goes to the one above it, crossing the master on the way.
  auto farBinding = TextBinding(*inner, "#1.C", "Far");
  auto topBinding = TextBinding(*inner, "##.Title", "Top");
  outer->SetActive(true);
  ViewModelOf(*outer).Label();
  ViewModelOf(*inner).Title.Set("inner title");
  RunFrame();
  EXPECT_EQ(nearBinding->shown.back(), "inner title");  // depth 0: no master
  EXPECT_EQ(farBinding->shown.back(), "xc");            // X.C in the outer view model
  EXPECT_EQ(topBinding->shown.back(), "title");         // the topmost view, never a master
}

TEST_F(BindingTest, ViewSelectionAndLookupFailuresAreLoggedWithTheirTexts) {
  struct Case {
    std::string path;
    LoggingLevel level;
    std::string message;
  };
  // Two views lie above the leaf, at depths 0 and 1, so "#2" finds none and gives a warning. "#-1"
  // is read as a member name, not as a depth. Count exists but is not a text property, and A is an
  // inner view model, not a property.
  const Case cases[] = {
      {"#2.Title", LoggingLevel::Warn, "Incorrect depth for path: #2.Title"},
      {"Missing", LoggingLevel::Error, "Could not bind to '"},
      {"#-1.Title", LoggingLevel::Error, "' '#-1.Title' for node 'UI/Screen/Label/Inner ("},
      {"Count", LoggingLevel::Error, "Could not cast 'Count' to '"},
      {"A", LoggingLevel::Error, "Could not bind to '"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Clears what earlier cases logged, as several cases search for the same message.
    logs.Clear();
    auto screen = Screen();
    auto holder = GameObject::Create("Label", *screen);
    auto inner = GameObject::Create("Inner", *holder);
    inner->AddComponent<View<PathScreenViewModel>>();
    auto binding = TextBinding(*inner, c.path, "Leaf");
    screen->SetActive(true);
    RunFrame();
    EXPECT_TRUE(Logged(c.level, c.message)) << c.message;
    if (c.level == LoggingLevel::Error) {
      const auto entry = logs.Find(c.level, c.message);
      ASSERT_TRUE(entry);
      // The message has to name the view model searched, and the entry the full object path down
      // to the binding, so a failure can be traced to its place in the tree.
      EXPECT_THAT(entry->Message, HasSubstr("PathScreenViewModel"));
      EXPECT_THAT(entry->Entry, HasSubstr("UI/Screen/Label/Inner/Leaf"));
    }
    platform::engine::DestroyImmediate(*screen);
  }
}

TEST_F(BindingTest, AViewDestroyedSinceTheWalkIsLoggedAndTheRebindGoesOn) {
  auto screen = Screen();
  auto holder = GameObject::Create("Holder", *screen);
  auto view = holder->AddComponent<View<PathScreenViewModel>>();
  auto binding = TextBinding(*holder, "Title");
  screen->SetActive(true);
  ASSERT_TRUE(binding->IsBinded());
  // Unbinds first, because Bind() on a bound binding does nothing and would never reach the cached
  // entry.
  binding->Unbind();
  platform::engine::DestroyImmediate(*view);
  // Drops the test's own pointer too, so that it does not keep the destroyed view's component
  // alive.
  view.reset();
  logs.Clear();
  binding->Bind();  // the cached walk's entry for the view reads empty
  EXPECT_TRUE(Logged(LoggingLevel::Warn, "Cannot find view for path: Title"));
  // Still the count from activation: the attempt without a view does not add to it.
  EXPECT_EQ(binding->binds, 1);
  RunFrame();
}

TEST_F(BindingTest, ABindingWithoutAViewOrAPathIsNeverBound) {
  auto lone = GameObject::Create("Lone", *uiRoot);
  lone->SetActive(false);
  auto noView = lone->AddComponent<test::TestTextBinding>();
  noView->Path.SetPath("Title");
  lone->SetActive(true);
  noView->Bind();
  noView->Bind();
  EXPECT_FALSE(noView->IsBinded());
  size_t warnings = 0;
  // The comparison gives a bool, which adds 1 for a matching entry and 0 otherwise.
  for (const auto& entry : logs.Logs()) warnings += entry.Message == "View are not found";
  EXPECT_EQ(warnings, 2u);  // at each attempt

  auto screen = Screen();
  auto empty = TextBinding(*screen, "");
  screen->SetActive(true);
  // An empty path is refused even though a view is available, this time with an error and not a
  // warning.
  EXPECT_FALSE(empty->IsBinded());
  EXPECT_TRUE(Logged(LoggingLevel::Error, "BindingPath cannot be empty"));
}

TEST_F(BindingTest, BindTwiceBindsOnceAndARebindReusesTheFirstWalk) {
  auto screen = Screen();
  auto other = Screen("Other");
  auto binding = TextBinding(*screen, "Title");
  screen->SetActive(true);
  other->SetActive(true);
  ViewModelOf(*screen).Title.Set("first");
  ViewModelOf(*other).Title.Set("second");
  // The binding is already bound by the activation, so this call changes nothing and the count
  // stays at 1.
  binding->Bind();
  EXPECT_EQ(binding->binds, 1);
  binding->Unbind();
  binding->Unbind();  // not bound: nothing
  EXPECT_FALSE(binding->IsBinded());
  // The tree changes, but the views found by the first walk stay in use.
  binding->Owner().GetTransform().SetParent(&other->GetTransform());
  binding->Bind();
  EXPECT_EQ(binding->binds, 2);
  RunFrame();
  // The binding now lies under Other, where a new walk would find "second". Showing "first" proves
  // that the rebind used the views found before the move.
  EXPECT_EQ(binding->shown.back(), "first");
}

TEST_F(BindingTest, AFailingBindKeepsAndPushesItsFirstSubscription) {
  auto screen = Screen();
  auto object = GameObject::Create("Probe", *screen);
  auto probe = object->AddComponent<PathProbeBinding>();
  probe->Path.SetPath("Title");
  probe->Other.SetPath("Title");
  probe->throwAfterFirst = true;
  screen->SetActive(true);
  // An exception inside Bind() does not undo the binding: it counts as bound and keeps what it had
  // subscribed until then.
  EXPECT_TRUE(probe->IsBinded());
  const auto error = logs.Find(LoggingLevel::Error, "Binding error: Bind()");
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->Exception);
  RunFrame();
  // This is the push that follows a bind; it reaches the subscription made before the throw.
  EXPECT_EQ(probe->deliveries, 1);
  // The throw left Bind() before the lookup of Other, so the complaint about an unregistered path
  // cannot appear.
  EXPECT_FALSE(Logged(LoggingLevel::Error, "BindingPath is not registered"));
}

TEST_F(BindingTest, ALookupThroughAnUnregisteredPathIsLoggedAndGoesOn) {
  auto screen = Screen();
  auto probe = GameObject::Create("Probe", *screen)->AddComponent<PathProbeBinding>();
  probe->Path.SetPath("Title");
  // Count is an integer property, so looking it up as text must fail in the cast. That second
  // error is the evidence that the lookup continued after the first.
  probe->Other.SetPath("Count");
  screen->SetActive(true);
  EXPECT_TRUE(Logged(LoggingLevel::Error, "BindingPath is not registered: Count"));
  EXPECT_TRUE(Logged(LoggingLevel::Error, "Could not cast 'Count' to '"));  // the lookup went on
}

TEST_F(BindingTest, AHookThatThrowsIsLoggedWithItsNameAndTheBindingGoesOn) {
  // Throws from two hooks in a row, so the test also shows that a failure in OnAwake does not
  // prevent OnEnabled from being called.
  class ThrowingAwake final : public Binding {
   public:
    BindingPath Path;

   protected:
    void RegisterPaths(IPathRegistrator& registrator) override { registrator.Register(&Path); }
    void OnAwake() override { throw std::runtime_error("awake failed"); }
    void OnEnabled() override { throw std::runtime_error("enable failed"); }
  };
  auto screen = Screen();
  auto binding = GameObject::Create("Hooks", *screen)->AddComponent<ThrowingAwake>();
  binding->Path.SetPath("Title");
  screen->SetActive(true);
  EXPECT_TRUE(Logged(LoggingLevel::Error, "Binding error: OnAwake()"));
  EXPECT_TRUE(Logged(LoggingLevel::Error, "Binding error: OnEnabled()"));
  // Neither exception stopped the activation, which still went on to bind.
  EXPECT_TRUE(binding->IsBinded());
}

}  // namespace
}  // namespace core
