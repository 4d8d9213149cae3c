#pragma once

// The raid screens' end-to-end fixture: the crafting windows fixture with the raid and report
// methods routed to the stand-in, the map HUD's raid targets panel, the raid block's prompt road,
// the two sides' raid parts compared, and a request refused once by a scripted fault whose one
// logged error is awaited. Main thread.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/view_models/string_property.h"
#include "support/crafting_windows_fixture.h"

namespace game {
class RaidTargetsButtonViewModel;
class RaidTargetsViewModel;
class RaidViewModel;
}  // namespace game

namespace game::test {

inline constexpr int64_t kRaidRoadsAsh = 9001;
inline constexpr int64_t kRaidRoadsCedar = 9003;

// A text property's value; empty while it holds none.
std::string RaidRoadsText(const core::StringProperty& text);

template <class TViewModel>
using ShownWindow = std::pair<std::shared_ptr<platform::engine::GameObject>, TViewModel*>;

class RaidRoadsFixture : public CraftingWindowsFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window of that name once shown, with the view model its shell made.
  template <class TWindow, class TViewModel>
  ShownWindow<TViewModel> ShownAs(const std::string& name) {
    auto object = Shown(name);
    TViewModel* viewModel = object ? ViewModelOf<TWindow, TViewModel>(*object) : nullptr;
    EXPECT_NE(viewModel, nullptr) << name << " is shown";
    return {object, viewModel};
  }
  // Frames until the window's object is hidden; false when it was not within the bound.
  bool Hides(const std::shared_ptr<platform::engine::GameObject>& object);

  // The panel shown from the map HUD's raid targets button (made and enabled here as the map
  // HUD's view does) at its second skull tab, whose one row is Ash's, named; null when not.
  RaidTargetsViewModel* PanelAtAsh();
  // The raid block once it can raid; its state text.
  std::string ReadyToRaid(const RaidViewModel& block);
  // Asks the block to raid with PvP off: the prompt opens and its switch is turned on.
  void RaidThroughThePrompt(RaidViewModel& block);

  bool Raiding();
  bool PvpOn();
  bool ReportUnread();

  // Both sides hold the same raid part and map, once the last command's edits have run.
  void ExpectAgreement(const std::string& after, const std::set<std::string>& skipped = {});
  // A refused raid leaves its id used on the client (the undo keeps the counter), which the
  // stand-in never counted: the two agree on all else, and again from the next whole state on.
  void ExpectRefusedRaidAgreement(const std::string& after);
  // The raid sent, the next poll brings the journey and the camp.
  void ExpectRaidAgreement(const std::string& after);

  // Scripts the next request of `method` to fail.
  void RefuseNext(const std::string& method);
  // Frames until the log holds one line of `method` with `result` ("OK", "ERROR").
  bool LoggedOnce(const std::string& method, const std::string& result);
  // Frames until the refusal of `method` shows as one error: one logged error line and one error
  // popup opened for it.
  bool RefusedOnce(const std::string& method);

 private:
  std::shared_ptr<RaidTargetsButtonViewModel> _button;
};

}  // namespace game::test
