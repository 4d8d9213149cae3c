/*
 * Checks how the two kinds of window view model take a navigation and close it. The simple kind
 * accepts one exact class, refuses null, and closes the navigation itself after OnClose. The
 * refreshable kind also accepts derived classes and null, and there the default OnClose does the
 * closing, so an override takes its place. Windows and navigations write into one journal, which
 * lets the tests compare the order of both, and a navigation has to be set before closing can
 * succeed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/window_refreshable_view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "support/error_text.h"
#include "support/view_models/test_binder.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using Strings = std::vector<std::string>;
using test::ITestModelReadonly;

// A navigation that notes its closing.
class NotingNavigation : public INavigation {
 public:
  explicit NotingNavigation(Strings& journal) : _journal(journal) {}
  // Opened from construction until Close(); the two queries are always opposites, as both read one
  // flag.
  bool IsOpened() const override { return !_closed; }
  bool IsClosed() const override { return _closed; }
  void Close() override {
    _closed = true;
    _journal.push_back("navigation.Close");
  }

 private:
  Strings& _journal;
  bool _closed = false;
};

// Adds no behaviour. It exists to be a NotingNavigation with a different runtime type, which the
// simple window refuses and the refreshable window accepts.
class DerivedNavigation final : public NotingNavigation {
 public:
  using NotingNavigation::NotingNavigation;
};

// Shares just the interface with NotingNavigation, so a cast to that class must fail.
class OtherNavigation final : public INavigation {
 public:
  bool IsOpened() const override { return false; }
  bool IsClosed() const override { return false; }
  void Close() override {}
};

class SimpleWindow final : public WindowSimpleViewModel<NotingNavigation> {
 public:
  explicit SimpleWindow(Strings& journal) : _journal(journal) {}
  // There are no own members to list; the Close command that the tests press comes from the base's
  // description.
  VIEW_MODEL(SimpleWindow, WindowSimpleViewModel<NotingNavigation>)

 protected:
  // Does not touch the navigation: for the simple kind the closing follows this hook whatever the
  // override does.
  void OnClose() override { _journal.push_back("window.OnClose"); }

 private:
  Strings& _journal;
};

using RefreshableWindowBase = WindowRefreshableViewModel<NotingNavigation, ITestModelReadonly>;

// Leaves OnClose alone, so it shows the default closing.
class RefreshableWindow final : public RefreshableWindowBase {
 public:
  VIEW_MODEL(RefreshableWindow, RefreshableWindowBase)
};

// Keeps its window open: its OnClose replaces the closing.
class KeptWindow final : public RefreshableWindowBase {
 public:
  explicit KeptWindow(Strings& journal) : _journal(journal) {}
  VIEW_MODEL(KeptWindow, RefreshableWindowBase)

 protected:
  void OnClose() override { _journal.push_back("window.OnClose"); }

 private:
  Strings& _journal;
};

class WindowViewModelTest : public test::ViewModelTestApp {
 protected:
  // Enabled and through its first refresh.
  template <class T>
  void Ready(T& window) {
    window.Enable();
    Frame();
  }
  // Declared before `navigation`, which keeps a reference to it: members are built in this order
  // and destroyed in reverse.
  Strings journal;
  std::shared_ptr<NotingNavigation> navigation = std::make_shared<NotingNavigation>(journal);
};

TEST_F(WindowViewModelTest, ASimpleWindowTakesOnlyANavigationOfItsExactClass) {
  auto window = std::make_shared<SimpleWindow>(journal);
  window->SetNavigation(navigation);
  EXPECT_EQ(window->Navigation(), navigation);

  // A derived navigation would convert without trouble, but the check compares the runtime class
  // itself. The message uses the short class names, without namespaces.
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { window->SetNavigation(std::make_shared<DerivedNavigation>(journal)); }),
            "Specified navigation must be of type NotingNavigation but is DerivedNavigation.");
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { window->SetNavigation(std::make_shared<OtherNavigation>()); }),
            "Specified navigation must be of type NotingNavigation but is OtherNavigation.");
  EXPECT_THROW(window->SetNavigation(nullptr), base::ArgumentNullException);
  EXPECT_EQ(window->Navigation(), navigation);  // nothing stored by the failures

  auto next = std::make_shared<NotingNavigation>(journal);  // the next opening's
  // A later navigation simply replaces the stored one; it need not be cleared first.
  window->SetNavigation(next);
  EXPECT_EQ(window->Navigation(), next);
}

TEST_F(WindowViewModelTest, ARefreshableWindowConvertsItsNavigationAndStoresAnEmptyOne) {
  auto window = std::make_shared<RefreshableWindow>();
  window->SetNavigation(navigation);
  EXPECT_EQ(window->Navigation(), navigation);

  auto derived = std::make_shared<DerivedNavigation>(journal);
  window->SetNavigation(derived);
  // The stored pointer refers to the same object, now seen through its NotingNavigation base.
  EXPECT_EQ(window->Navigation(), derived);

  // The refusal comes from a cast here, hence another exception type than for the simple window
  // and type names with their namespaces.
  EXPECT_NE(
      test_support::ErrorText<base::InvalidCastException>(
          [&] { window->SetNavigation(std::make_shared<OtherNavigation>()); })
          .find("Unable to cast object of type 'core::(anonymous namespace)::OtherNavigation' "
                "to type 'core::(anonymous namespace)::NotingNavigation'."),
      std::string::npos);
  // The cast fails before the assignment, so the previous navigation stays in place.
  EXPECT_EQ(window->Navigation(), derived);

  // Null is a valid value for this kind and clears the navigation; the simple window throws
  // ArgumentNullException for it.
  window->SetNavigation(nullptr);
  EXPECT_EQ(window->Navigation(), nullptr);
}

TEST_F(WindowViewModelTest, TheCloseCommandRunsOnCloseBeforeTheNavigationCloses) {
  auto window = std::make_shared<SimpleWindow>(journal);
  window->SetNavigation(navigation);
  // Enabling is enough for the simple kind. The refreshable windows below go through Ready(),
  // which adds a frame for their first refresh before the press.
  window->Enable();
  test::Press(*window, "Close");
  Frame();
  EXPECT_EQ(journal, (Strings{"window.OnClose", "navigation.Close"}));
  EXPECT_TRUE(navigation->IsClosed());
}

TEST_F(WindowViewModelTest, ARefreshableWindowClosesByDefaultAndAnOverrideReplacesTheClosing) {
  auto closing = std::make_shared<RefreshableWindow>();
  closing->SetNavigation(navigation);
  Ready(*closing);
  test::Press(*closing, "Close");
  Frame();
  EXPECT_EQ(journal, Strings{"navigation.Close"});

  // Both halves share the journal, so the first window's entry has to go before the second is
  // compared.
  journal.clear();
  auto kept = std::make_shared<KeptWindow>(journal);
  // A navigation of its own, since the fixture's is closed by now and could not show that this one
  // stays open.
  auto keptNavigation = std::make_shared<NotingNavigation>(journal);
  kept->SetNavigation(keptNavigation);
  Ready(*kept);
  test::Press(*kept, "Close");
  Frame();
  EXPECT_EQ(journal, Strings{"window.OnClose"});
  EXPECT_FALSE(keptNavigation->IsClosed());
}

TEST_F(WindowViewModelTest, ClosingWithoutANavigationFailsClearly) {
  auto simple = std::make_shared<SimpleWindow>(journal);
  // Close() is called directly and not pressed, so the exception reaches this test without passing
  // through a queue or a frame.
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { simple->Close(); }),
            "SimpleWindow has no navigation to close");
  // OnClose has already run when the absence is noticed: a failed close still has the hook's
  // effects.
  EXPECT_EQ(journal, Strings{"window.OnClose"});

  auto refreshable = std::make_shared<RefreshableWindow>();
  // An explicitly stored null counts as having no navigation, and closing reports it with the
  // class's name.
  refreshable->SetNavigation(nullptr);
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { refreshable->Close(); }),
            "RefreshableWindow has no navigation to close");
}

}  // namespace
}  // namespace core
