#pragma once

// FormRoadsE2eTest: the economy end-to-end fixture with the forms of the assembled client opened
// through its form service and pressed as the view presses them. A press is refused once by a
// scripted fault and then taken (`RefusedOnceThenTaken`): after the refusal the form shows what it
// showed, the client's model is as it was, the stand-in's record is unchanged and the command
// error service has one report more; after the second press both sides agree.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/models/commands/logic_cmd_error_service.h"
#include "platform/engine/game_object.h"
#include "support/economy_e2e_fixture.h"

namespace game {
struct SceneObject;
}  // namespace game

namespace game::test {

class FormRoadsE2eTest : public EconomyE2eTest {
 protected:
  void SetUp() override;

  // Opens the navigation and waits for its window; the view model its window component made,
  // which holds the navigation, or null (and a failure).
  template <class TWindow, class TViewModel, class TNavigation>
  TViewModel* Open(const std::shared_ptr<TNavigation>& navigation, const std::string& name) {
    navigation->Open();
    window = ShownWindow(name);
    if (!window) {
      ADD_FAILURE() << name << " is not shown";
      return nullptr;
    }
    const auto component = window->GetComponent<TWindow>();
    auto* form = component && component->DataContext()
                     ? dynamic_cast<TViewModel*>(component->DataContext()->ViewModel())
                     : nullptr;
    EXPECT_NE(form, nullptr) << name;
    if (form) {
      EXPECT_EQ(form->Navigation(), navigation) << name;
    }
    return form;
  }
  // The window's object once it is shown; null when it was not within the bound.
  std::shared_ptr<platform::engine::GameObject> ShownWindow(const std::string& name);
  // The last opened window's member lines.
  std::string Shown() const;
  bool WindowHidden() const { return !window || !window->ActiveSelf(); }

  // The walk to the form's object: the server measures how far the player may have gone since
  // the last place it knows.
  void Walk();

  // The stand-in's kept player as it stands.
  std::string StandInRecord();
  // Where the client's player data differs from `before` (ClientData then), but for the time of
  // the last activity, which the client also stamps by itself; empty when it does not.
  std::string ClientChangeSince(const std::string& before);

  // Presses once `ready` shows the button active, again while the command it sent before still
  // runs (a press then does nothing), until the stand-in has `sent` + 1 requests of `method`.
  bool PressedUntilSent(const std::string& method, size_t sent, const std::function<bool()>& ready,
                        const std::function<void()>& press);

  // `press` refused once by `method`'s scripted fault, then taken (see above). Local moves made
  // before the press travel with the next request: the two sides agree only once one is taken.
  void RefusedOnceThenTaken(const std::string& method, const std::function<bool()>& ready,
                            const std::function<void()>& press);

  // The id of the current scene's first object matching `which`; 0 without one.
  int32_t ObjectWhere(const std::function<bool(const SceneObject&)>& which);

  std::shared_ptr<platform::engine::GameObject> window;
  // Raised on the thread the refusal arrives on.
  std::atomic<int32_t> reported{0};

 private:
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _reports;
};

}  // namespace game::test
