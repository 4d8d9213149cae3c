/*
 * Drives the raid screens frame by frame and checks the results in the view models, the player's
 * state, the log and the two sides' data. Waits go through RunFramesUntil, so a condition is
 * tested again as frames pass and a wait that runs out gives false. PanelAtAsh leads to a raid
 * block, ReadyToRaid waits for it, and RaidThroughThePrompt sends the raid; the agreement checks
 * come after that.
 */
#include "support/raid_roads_fixture.h"

#include <chrono>

#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/raid_targets_button_view_model.h"
#include "game/view_models/modules/raids/pvp_enable_popup_view_model.h"
#include "game/view_models/modules/raids/raid_targets_view_model.h"
#include "game/view_models/modules/raids/raid_view_model.h"
#include "game/views/modules/raids/pvp_enable_popup.h"

namespace game::test {

namespace {

constexpr int32_t kRaidRoadsFault = 4321;
constexpr auto kRaidRoadsCanRaid = static_cast<int32_t>(RaidViewModel::RaidState::CanRaid);

}  // namespace

std::string RaidRoadsText(const core::StringProperty& text) { return text.Value().value_or(""); }

void RaidRoadsFixture::SetUp() {
  for (const char* method : {"Raids.EnablePvp", "Raids.DisablePvp", "Raids.ReadReport"}) {
    run.game.Route(method);
  }
  CraftingWindowsFixture::SetUp();
}

void RaidRoadsFixture::TearDown() {
  // Null when the test never called PanelAtAsh. The button is disabled before the base fixture
  // tears down what it runs on.
  if (_button) _button->Disable();
  CraftingWindowsFixture::TearDown();
}

bool RaidRoadsFixture::Hides(const std::shared_ptr<platform::engine::GameObject>& object) {
  // A null object gives false at once, without running a frame.
  return object && run.RunFramesUntil([&] { return !object->ActiveSelf(); });
}

RaidTargetsViewModel* RaidRoadsFixture::PanelAtAsh() {
  // Made on the first call and kept, so a later call in the same test reuses the button and its
  // panel.
  if (!_button) {
    _button = std::make_shared<RaidTargetsButtonViewModel>();
    _button->Enable();
  }
  RaidTargetsButtonViewModel& button = *_button;
  EXPECT_TRUE(run.RunFramesUntil([&] { return button.Active.Value(); }))
      << "the raid targets button is usable";
  RaidTargetsViewModel& panel = *button.Targets;
  // The click is only for a panel that is not yet enabled; one already open just has its tab
  // selected.
  if (!panel.Enabled()) button.OnClick();
  panel.TabSkull2->OnTabClick();
  const bool shown = run.RunFramesUntil([&] {
    // The count is tested first, so At(0) is not reached on an empty list. The name is awaited
    // too, as a row may have its id before its name.
    return panel.Targets.Count() == 1 && panel.Targets.At(0)->UserId == kRaidRoadsAsh &&
           !RaidRoadsText(panel.Targets.At(0)->Name).empty();
  });
  EXPECT_TRUE(shown) << "Ash's row on the second skull tab";
  return shown ? &panel : nullptr;
}

std::string RaidRoadsFixture::ReadyToRaid(const RaidViewModel& block) {
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return block.Enabled.Value() && block.State.Value() == kRaidRoadsCanRaid;
  })) << "the raid block can raid; its state "
      << block.State.Value();
  return RaidRoadsText(block.StateText);
}

void RaidRoadsFixture::RaidThroughThePrompt(RaidViewModel& block) {
  block.OnRaid();
  const auto prompt = ShownAs<PvpEnablePopup, PvpEnablePopupViewModel>("PvpEnablePopup");
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_NE(prompt.second, nullptr);
  prompt.second->OnTurnOnClick();
  EXPECT_TRUE(Hides(prompt.first));
}

bool RaidRoadsFixture::Raiding() {
  bool raiding = false;
  run.ReadPlayer([&](const SpUserWrapper& user) { raiding = user.Raids()->IsRaiding(); });
  return raiding;
}

bool RaidRoadsFixture::PvpOn() {
  bool on = false;
  run.ReadPlayer([&](const SpUserWrapper& user) { on = user.Raids()->Enabled(); });
  return on;
}

bool RaidRoadsFixture::ReportUnread() {
  bool unread = false;
  run.ReadPlayer([&](const SpUserWrapper& user) { unread = user.Raids()->Report() != nullptr; });
  return unread;
}

void RaidRoadsFixture::ExpectAgreement(const std::string& after,
                                       const std::set<std::string>& skipped) {
  SCOPED_TRACE(after);
  // The caller's paths are added to the two map paths, which are left out of every comparison.
  std::set<std::string> paths = skipped;
  paths.insert({"md.gd", "md.gt"});
  // A refused or answered command's last edit runs after its reply was logged.
  for (const char* section : {"ra", "md"}) {
    // The wait's result is dropped on purpose: the comparison below runs again and prints the
    // difference that remains.
    run.RunFramesUntil([&] { return run.SectionDifference(section, paths).empty(); },
                       std::chrono::seconds(5));
    EXPECT_EQ(run.SectionDifference(section, paths), "") << section;
  }
}

void RaidRoadsFixture::ExpectRefusedRaidAgreement(const std::string& after) {
  // The first pass leaves out ra.a; after the full refresh it is compared as well. A failed
  // refresh ends the check before the second pass.
  ExpectAgreement(after, {"ra.a"});
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement(after + ", the whole state");
}

void RaidRoadsFixture::ExpectRaidAgreement(const std::string& after) {
  run.Advance(std::chrono::seconds(1));
  ExpectAgreement(after);
}

void RaidRoadsFixture::RefuseNext(const std::string& method) {
  run.game.ScriptFault(method, kRaidRoadsFault, "Refused for the test.");
}

bool RaidRoadsFixture::LoggedOnce(const std::string& method, const std::string& result) {
  const std::string line = method + ": " + result;
  // The count must be exactly one: with "Raids.EnablePvp: OK" logged twice it is 2 and the wait
  // fails.
  return run.RunFramesUntil([&] { return run.logs.CountStartingWith(line) == 1; });
}

bool RaidRoadsFixture::RefusedOnce(const std::string& method) {
  const std::string popup = "Event logged: ErrorPopupOpen, ([Unknown|" + method + "]";
  const bool refused = LoggedOnce(method, "ERROR");
  // The popup wait stands left of && so that it runs even when the error line never came.
  return run.RunFramesUntil([&] { return run.logs.CountStartingWith(popup) == 1; }) && refused;
}

}  // namespace game::test
