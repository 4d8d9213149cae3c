#pragma once

// The end-to-end fixture of windows opened in the assembled client signed in to the stand-in: a
// window opened by its navigation is waited for, its view model taken from its window component,
// its member lines read and its closing through the view model checked.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/views/member_printer.h"
#include "platform/engine/game_object.h"
#include "support/app_assembly.h"
#include "support/signed_in_assembly.h"

namespace game::test {

class SignedInWindowsFixture : public ::testing::Test {
 protected:
  SignedInWindowsFixture() = default;
  explicit SignedInWindowsFixture(const SignedInAssembly::Options& options) : run(options) {}

  void SetUp() override { ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError()); }

  // Moves the clock a second at a time, so that the user thread's ticks run (and load the
  // player's alliance), until `done` holds; false when it did not within half a minute.
  bool TicksUntil(const std::function<bool()>& done) {
    for (int step = 0; step < 30; ++step) {
      if (run.RunFramesUntil(done, std::chrono::milliseconds(200))) return true;
      run.Advance(std::chrono::seconds(1));
    }
    return done();
  }

  // The window's object once it is shown; null when it was not within the bound.
  std::shared_ptr<platform::engine::GameObject> Shown(const std::string& name) {
    std::shared_ptr<platform::engine::GameObject> object;
    run.RunFramesUntil([&] {
      object = run.assembly->Host().FindObject(name);
      return object && object->ActiveSelf();
    });
    return object && object->ActiveSelf() ? object : nullptr;
  }

  // The view model the window of type TWindow made; null without one of type TViewModel.
  template <class TWindow, class TViewModel>
  static TViewModel* ViewModelOf(const platform::engine::GameObject& object) {
    const auto window = object.GetComponent<TWindow>();
    if (!window || !window->DataContext()) return nullptr;
    return dynamic_cast<TViewModel*>(window->DataContext()->ViewModel());
  }

  static std::string Dump(const platform::engine::GameObject& object) {
    const auto printer = object.GetComponent<core::MemberPrinter>();
    return printer ? printer->ScreenTextLine() : std::string();
  }

  // Opens the navigation and waits for its window: the shown object and the view model its
  // window component made, which holds the navigation; a null view model (and a failure)
  // otherwise.
  template <class TWindow, class TViewModel, class TNavigation>
  std::pair<std::shared_ptr<platform::engine::GameObject>, TViewModel*> Opened(
      const std::shared_ptr<TNavigation>& navigation, const std::string& name) {
    navigation->Open();
    auto object = Shown(name);
    TViewModel* form = object ? ViewModelOf<TWindow, TViewModel>(*object) : nullptr;
    EXPECT_NE(form, nullptr) << name;
    if (form) {
      EXPECT_EQ(form->Navigation(), navigation) << name;
    }
    return {object, form};
  }

  // The window's view model closes it: the object is hidden and the navigation ends.
  template <class TViewModel>
  void CloseThrough(TViewModel& form, const platform::engine::GameObject& object) {
    const auto navigation = form.Navigation();
    form.Close();
    EXPECT_TRUE(run.RunFramesUntil([&] { return !object.ActiveSelf(); }));
    EXPECT_TRUE(navigation->IsClosed());
  }

  SignedInAssembly run;
};

}  // namespace game::test
