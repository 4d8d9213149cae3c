// The scripted player's hands on the screens of a signed-in client: a form opened by its
// navigation through the form service, its members read by path as their twins show them, a
// command pressed, a pocket stack dragged onto a free backpack cell as the drag and drop bindings
// do, the form closed by its own command; a part of the form shown until it closes; a path the form
// does not hold fails its step naming it; a shown tooltip reached by its template name; the start's
// popups closed; a dialog rule added to the run's policy.
#include "apps/headless_client/scripted_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/scripted_steps.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/description_tooltip_navigation.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/crafting/crafting_view_model.h"
#include "game/view_models/modules/main_activity/main_activity_view_model.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/view_models/modules/main_quest/premium_program_view_model.h"
#include "support/signed_in_assembly.h"

namespace apps {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Outcome = ScriptedPlayer::Outcome;

// Drives the real screens of a signed-in client through scripted steps and compares what they show
// and change with the player's model. A window is found by its name and its members by a dotted
// path, and the steps read, press, drag or wait on what that path leads to. Steps go into a
// scripted player that gets its turns from the assembly's frame loop, so windows open and close
// between turns. Expected values are read from the model first, which ties the cases to the served
// data without fixed slot numbers. A form left open would be seen by later work, so it is closed
// again after use.
constexpr const char* kScriptedWindowsForm = "MainActivityForm";
// The served cheese, a food the new player carries in its pockets.
constexpr auto kScriptedWindowsCheese = static_cast<game::InventoryItemTypeId>(50001);

// A slot of one of the player's storages: its index, and the type and count it holds.
struct ScriptedWindowsSlot {
  // Stays -1 only while no slot was looked at. Emptiness is told by the count and not by the
  // index, since looking up an empty slot still fills in its index.
  int32_t index = -1;
  game::InventoryItemTypeId typeId{};
  int32_t count = 0;
};

// Gtest builds a new fixture for each test, so every case has its own signed-in assembly and its
// own output lines. Within one case the output is shared, so two players run one after the other
// add to the same list.
class ScriptedWindowsTest : public ::testing::Test {
 protected:
  // If the sign-in fails, gtest skips the body but still runs the tear-down, so closing the forms
  // has to cope with a client that is not fully up.
  void SetUp() override { ASSERT_TRUE(run.SignIn()); }
  // A form left open by a case closes through its own command, each opening in turn.
  void TearDown() override { CloseForms(); }
  void CloseForms() {
    const auto forms = core::App::Get<core::IFormService>();
    const auto opened = [&forms] {
      int count = 0;
      // Without a form service an empty chain of the same type is walked instead, which gives a
      // count of 0.
      for (const auto& request : forms ? forms->Chain() : decltype(forms->Chain()){}) {
        if (request && request->Name() == kScriptedWindowsForm) ++count;
      }
      return count;
    };
    // Closes one form a pass and counts again. With two open, the first pass closes one and waits
    // until fewer than two are left, then the second pass does the same from one.
    for (int left = opened(); left > 0; left = opened()) {
      auto* form =
          dynamic_cast<game::MainActivityViewModel*>(WindowViewModel(kScriptedWindowsForm));
      // Gives up when the window is not found or is of another kind; without this the loop would
      // go on with nothing to close.
      if (!form) return;
      form->Close();
      // Closing takes frames, so the next pass must wait for the count to drop. If it does not
      // drop within the loop's bound, the clean-up stops instead of pressing again.
      if (!run.RunFramesUntil([&] { return opened() < left; })) return;
    }
  }

  Outcome Play(ScriptedPlayer& player) {
    Outcome outcome = Outcome::Running;
    run.RunFramesUntil([&] {
      // Called from the loop's condition, so the frames go on between turns. When the bound passes
      // first, the caller gets Running back, which no case accepts.
      outcome = player.Turn();
      return outcome != Outcome::Running;
    });
    return outcome;
  }

  // Opens on the inventory tab, which the form shows as tab index 0. The cases that read or drag
  // cells rely on that tab.
  static ScriptedPlayer::Step OpenForm() {
    return OpenWindowStep("open the form", kScriptedWindowsForm, [] {
      std::make_shared<game::MainActivityFormNavigation>(game::MainActivityFormTabs::InventoryTab,
                                                         std::nullopt)
          ->Open();
    });
  }

  // The item at the storage's slot; a count of 0 when it is empty.
  static ScriptedWindowsSlot SlotOf(const game::InventoryStorageWrapperReadonly& storage,
                                    int32_t index) {
    // The index is set before the search, so an empty slot comes back with its own index and a
    // count of 0.
    ScriptedWindowsSlot slot{index};
    // A slot holds only an item id, and the item itself is looked up in the storage's item table.
    // For example, a slot with index 3 leads by its id to the entry that has the type and the
    // count.
    for (const auto& held : storage.Storage()->Slots) {
      if (!held || held->Index != index) continue;
      const auto item = storage.Storage()->Items.find(held->ItemId);
      // An id without an item behind it is treated like an empty slot.
      if (item == storage.Storage()->Items.end() || !item->second) continue;
      slot.typeId = item->second->TypeId;
      slot.count = item->second->Count();
    }
    return slot;
  }

  game::test::SignedInAssembly run;
  std::ostringstream text;
  ConsoleOutput output{text};
};

TEST_F(ScriptedWindowsTest, AFormOpensItsMembersReadAStackIsDraggedIntoTheBagAndTheFormCloses) {
  ScriptedWindowsSlot pocket;
  int32_t freeCell = -1;
  ASSERT_TRUE(run.ReadPlayer([&](const game::SpUserWrapper& user) {
    const auto pockets = user.Inventory()->Pockets();
    // Each pass overwrites the result, and the loop ends at the first slot with something in it.
    // If all twelve are empty the count is still 0, which the assertion after the read reports.
    for (int32_t i = 0; i < 12 && pocket.count == 0; ++i) pocket = SlotOf(*pockets, i);
    const auto backpack = user.Inventory()->Backpack();
    // Takes the first empty backpack cell as the target. The value stays -1 when the backpack is
    // full, which is caught before any path is built from it.
    for (int32_t i = 0; i < 24 && freeCell < 0; ++i) {
      if (SlotOf(*backpack, i).count == 0) freeCell = i;
    }
  }));
  ASSERT_GT(pocket.count, 0);
  ASSERT_GE(freeCell, 0);
  // The cells are addressed by the same index as the storage's slots, so slot 3 becomes
  // "Inventory.PocketItems[3]".
  const std::string from = "Inventory.PocketItems[" + std::to_string(pocket.index) + "]";
  const std::string to = "Inventory.BackpackItems[" + std::to_string(freeCell) + "]";

  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(OpenForm());
  // Members are compared as text, so the number 0 is expected as "0" and a flag as "true" or
  // "false".
  steps.push_back(ReadStep("read the tab", kScriptedWindowsForm, "SelectedTabIndex", "0"));
  steps.push_back(ReadStep("read the stack", kScriptedWindowsForm, from + ".Count",
                           std::to_string(pocket.count)));
  // The click command takes an argument, here true. The step holds only when the cell itself shows
  // that it is selected, not as soon as the command was pressed.
  steps.push_back(PressWithStep("select it", kScriptedWindowsForm, from + ".OnClick", true,
                                MemberShows(kScriptedWindowsForm, from + ".IsSelected", "true")));
  // The check captures locals by reference, which is fine as long as the player runs inside this
  // test's body.
  steps.push_back(DropStep("drag it into the bag", kScriptedWindowsForm, from, to,
                           [&](const game::SpUserWrapper& user) -> std::optional<std::string> {
                             const ScriptedWindowsSlot moved =
                                 SlotOf(*user.Inventory()->Backpack(), freeCell);
                             // An empty target cell means the move has not reached the model yet,
                             // so the step waits. The answers after this one are final.
                             if (moved.count == 0) return std::nullopt;
                             // The cell was empty before the drag, so whatever is in it now has to
                             // be the whole stack, of the same type and count.
                             if (moved.typeId != pocket.typeId || moved.count != pocket.count)
                               return "another stack";
                             // With the full count in the bag, the pocket must be empty; anything
                             // still there fails the step.
                             if (SlotOf(*user.Inventory()->Pockets(), pocket.index).count != 0)
                               return "a part moved";
                             return "";
                           }));
  // The step before looked at the model. This one reads the form's own cell, so the screen has to
  // follow the model as well.
  steps.push_back(ReadStep("the bag's cell shows it", kScriptedWindowsForm, to + ".Count",
                           std::to_string(pocket.count)));
  steps.push_back(
      PressStep("close", kScriptedWindowsForm, "Close", WindowClosed(kScriptedWindowsForm)));
  ScriptedPlayer player(output, "test", std::move(steps));
  EXPECT_EQ(Play(player), Outcome::Reached) << player.Problem();
  EXPECT_THAT(output.Lines(),
              ElementsAre("test open the form ok", "test read the tab ok", "test read the stack ok",
                          "test select it ok", "test drag it into the bag ok",
                          "test the bag's cell shows it ok", "test close ok", "test reached"));
  // The step's rule has already seen the form close; this asks once more after the run has ended.
  EXPECT_EQ(WindowViewModel(kScriptedWindowsForm), nullptr);
}

TEST_F(ScriptedWindowsTest, APartShownIsEnabledUntilItsFormClosesAndOnlyAViewModelIsAPart) {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(OpenForm());
  ScriptedPlayer player(output, "test", std::move(steps));
  ASSERT_EQ(Play(player), Outcome::Reached) << player.Problem();
  auto* form = dynamic_cast<game::MainActivityViewModel*>(WindowViewModel(kScriptedWindowsForm));
  ASSERT_NE(form, nullptr);
  // Holds the part by its own pointer, so that it can still be asked for its state after the form
  // is gone.
  const std::shared_ptr<game::CraftingViewModel> craft = form->Craft;
  // The part may already be enabled when the form opens. Switching it off first makes the next
  // check prove that showing it switched it on.
  if (craft->Enabled()) craft->Disable();

  EXPECT_EQ(ShowPart(kScriptedWindowsForm, "Craft").problem, "");
  EXPECT_TRUE(craft->Enabled());
  EXPECT_EQ(ShowPart(kScriptedWindowsForm, "Craft").problem, "") << "a second show is no fault";
  // The path leads to a member, but a plain value cannot be shown. That is told apart from a path
  // that leads nowhere, which is the next case.
  EXPECT_EQ(ShowPart(kScriptedWindowsForm, "SelectedTabIndex").problem,
            "MainActivityForm SelectedTabIndex is no part of the window");
  EXPECT_THAT(ShowPart(kScriptedWindowsForm, "Nothing").problem,
              HasSubstr("MainActivityForm has no Nothing"));

  CloseForms();
  const Gesture closed = ShowPart(kScriptedWindowsForm, "Craft");
  // A closed form is no error for a gesture: it answers that it may be tried later, as the form
  // might still open.
  EXPECT_TRUE(closed.later);
  // Closing the form switched the part off again, though the test still holds it.
  EXPECT_FALSE(craft->Enabled());
}

// A view inside a window that makes its own view model (a tab's view) is reached by its object's
// path under the window, while it is shown.
TEST_F(ScriptedWindowsTest, AViewInsideAWindowIsReachedByItsObjectsPathWhileItShows) {
  constexpr const char* kQuestForm = "MainQuestForm";
  // The window's name comes first, then the names of the objects down to the view, split by
  // slashes.
  constexpr const char* kPremiumTab = "MainQuestForm/PremiumTab/PremiumProgramView";
  EXPECT_EQ(WindowViewModel(kPremiumTab), nullptr) << "the form is not open";
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(OpenWindowStep("open the premium tab", kQuestForm, [] {
    std::make_shared<game::MainQuestFormNavigation>(game::MainQuestFormTabs::PremiumForm)->Open();
  }));
  steps.push_back(ReadStep("read a card", kPremiumTab, "UltraPremium.Active", "false"));
  ScriptedPlayer opening(output, "test", std::move(steps));
  ASSERT_EQ(Play(opening), Outcome::Reached) << opening.Problem();
  // The cast proves that the path gives the tab's own view model and not the one of the form
  // around it.
  EXPECT_NE(dynamic_cast<game::PremiumProgramTabViewModel*>(WindowViewModel(kPremiumTab)), nullptr);
  // The other tab belongs to the same open form but is not shown, so its path finds nothing.
  EXPECT_EQ(WindowViewModel("MainQuestForm/LoyaltyTab/LoyaltyProgramView"), nullptr)
      << "a tab not shown";
  EXPECT_EQ(WindowViewModel("MainQuestForm/PremiumTab/Nothing"), nullptr);
  // The view is shown but has no such member, so the read reports a problem. A view that is not
  // shown gives "later" instead, as the end of this test checks.
  EXPECT_TRUE(ReadMember(kPremiumTab, "UltraPremium.Nothing").problem.find("has no") !=
              std::string::npos);

  std::vector<ScriptedPlayer::Step> closing;
  closing.push_back(PressStep("close", kQuestForm, "Close", WindowClosed(kQuestForm)));
  ScriptedPlayer closer(output, "test", std::move(closing));
  ASSERT_EQ(Play(closer), Outcome::Reached) << closer.Problem();
  // The tab's view goes with its form, so the longer path stops leading anywhere once the form has
  // closed.
  EXPECT_EQ(WindowViewModel(kPremiumTab), nullptr);
  const ShownMember closed = ReadMember(kPremiumTab, "UltraPremium.Active");
  EXPECT_TRUE(closed.later) << closed.problem;
}

TEST_F(ScriptedWindowsTest, AShownTooltipIsReachedByItsTemplateNameUntilItCloses) {
  constexpr const char* kTooltip = "DescriptionTooltip";
  EXPECT_EQ(WindowViewModel(kTooltip), nullptr) << "no tooltip shows";
  std::make_shared<game::DescriptionTooltipNavigation>(
      game::DescriptionTooltipData("Pine log", "Burns well."), nullptr)
      ->Open();
  ASSERT_TRUE(run.RunFramesUntil([&] { return WindowViewModel(kTooltip) != nullptr; }));
  // Finding the tooltip is not enough: its header is waited for separately, because a member may
  // have no value yet when the view model is first found.
  ASSERT_TRUE(run.RunFramesUntil([&] { return ReadMember(kTooltip, "Header").value.has_value(); }));
  // A text is shown in quotes, unlike a number or a flag, so the quotes are part of the expected
  // value.
  EXPECT_EQ(ReadMember(kTooltip, "Header").value, "\"Pine log\"");
  EXPECT_EQ(WindowViewModel("FactionAchievementTooltip"), nullptr) << "another template's name";

  // The tooltip is closed through its service, and the wait below gives it the frames it needs to
  // go.
  core::App::Get<core::ITooltipService>()->Close();
  ASSERT_TRUE(run.RunFramesUntil([&] { return WindowViewModel(kTooltip) == nullptr; }));
  EXPECT_TRUE(ReadMember(kTooltip, "Header").later);
}

TEST_F(ScriptedWindowsTest, APathTheFormDoesNotHoldFailsItsStepNamingThePath) {
  // Each case owns its step. The step is moved into the player when its turn comes, so the cases
  // can be walked only once and the loop takes them without const.
  struct Case {
    const char* name;
    ScriptedPlayer::Step step;
    const char* problem;
  };
  std::vector<Case> cases;
  cases.push_back({"read", ReadStep("read", kScriptedWindowsForm, "Inventory.Nothing.Count", "1"),
                   "MainActivityForm has no Inventory.Nothing.Count"});
  cases.push_back({"press", PressStep("press", kScriptedWindowsForm, "Inventory.OnNothing"),
                   "MainActivityForm has no Inventory.OnNothing"});
  cases.push_back({"press a member",
                   PressStep("press a member", kScriptedWindowsForm, "SelectedTabIndex"),
                   "MainActivityForm SelectedTabIndex is no command"});
  // Here both paths lead somewhere: the target is the inventory part itself, which has no drop
  // command as its cells do. The message therefore names the command and not the path.
  cases.push_back({"drop",
                   DropStep("drop", kScriptedWindowsForm, "Inventory.PocketItems[0]", "Inventory"),
                   "MainActivityForm Inventory has no command OnDrop"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream lines;
    ConsoleOutput out(lines);
    std::vector<ScriptedPlayer::Step> steps;
    // Every case opens the form anew, so the first line belongs to the opening step and the second
    // to the failing one.
    steps.push_back(OpenForm());
    steps.push_back(std::move(c.step));
    ScriptedPlayer player(out, "test", std::move(steps));
    EXPECT_EQ(Play(player), Outcome::Failed);
    EXPECT_THAT(player.Problem(), HasSubstr(c.problem));
    // Asserted, because the next line reads the second entry.
    ASSERT_EQ(out.Lines().size(), 2u);
    EXPECT_THAT(out.Lines()[1], HasSubstr(std::string("test ") + c.name + " failed: " + c.problem));
    // A failed step leaves the form open. It is closed here so that the next case starts without
    // it, the tear-down being too late for that.
    CloseForms();
  }
}

TEST_F(ScriptedWindowsTest, TheStartsPopupsAreClosedAndNoneOpenPrintsNothing) {
  const auto popups = core::App::Get<core::IPopupService>();
  ASSERT_NE(popups, nullptr);
  // Popups of the start may still be on their way out, so they get up to two seconds. The result
  // is not used here because the assertion after it asks the same question.
  run.RunFramesUntil([&] { return popups->Chain().empty(); }, std::chrono::seconds(2));
  ASSERT_TRUE(popups->Chain().empty());
  {
    // First run, with no popup open: the step passes without a line, so only the end of the run is
    // printed.
    std::vector<ScriptedPlayer::Step> steps;
    steps.push_back(CloseStartPopupsStep());
    ScriptedPlayer player(output, "start", std::move(steps));
    EXPECT_EQ(Play(player), Outcome::Reached);
  }
  auto alert = std::make_shared<game::AlertPopupNavigation>();
  alert->Open();
  // Opening takes frames, so the popup is waited for; otherwise the step could find the chain
  // still empty and have nothing to close.
  ASSERT_TRUE(run.RunFramesUntil([&] { return alert->IsOpened(); }));
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(CloseStartPopupsStep());
  ScriptedPlayer player(output, "start", std::move(steps));
  EXPECT_EQ(Play(player), Outcome::Reached);
  EXPECT_TRUE(alert->IsClosed());
  EXPECT_TRUE(popups->Chain().empty());
  // Both runs wrote to the same output. The first line comes from the run without a popup, and the
  // other two from the run that closed the alert and named it.
  EXPECT_THAT(output.Lines(),
              ElementsAre("start reached", "start close the start's popups: AlertPopup ok",
                          "start reached"));
}

TEST_F(ScriptedWindowsTest, AnAnswerOutsideARunWithConsoleViewsFailsItsStep) {
  std::vector<ScriptedPlayer::Step> steps;
  // The popup, the piece of its text and the answer show up in the step's name as
  // "AlertPopup~delete with Yes". This run has no dialog policy to hand the answer to, so the step
  // fails at once and does not wait for a popup.
  steps.push_back(AnswerStep({"AlertPopup", "delete", "Yes", 3}));
  ScriptedPlayer player(output, "test", std::move(steps));
  EXPECT_EQ(Play(player), Outcome::Failed);
  EXPECT_THAT(
      output.Lines(),
      ElementsAre("test answer AlertPopup~delete with Yes failed: no dialog policy in this run"));
}

// A wait bounded in frames fails once its rule has not held within them, naming what it waited
// for; one that holds in time passes.
TEST_F(ScriptedWindowsTest, AWaitBoundedInFramesFailsNamingWhatItWaitedForOnceTheyPassed) {
  auto asks = std::make_shared<int>(0);
  const ScriptedPlayer::Rule second = [asks](const game::SpUserWrapper&) {
    // Holds on the second ask: the first raises the counter to 1 and gives no value, the second
    // raises it to 2 and gives the empty text. That just fits the bound of two frames.
    return ++*asks >= 2 ? std::optional<std::string>("") : std::nullopt;
  };
  const ScriptedPlayer::Rule never = [](const game::SpUserWrapper&) {
    return std::optional<std::string>();
  };
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back({"in time", nullptr, [] { return FinishedPending(true); },
                   WithinFrames(2, "the second ask", second)});
  // The start has already succeeded, so only the bounded wait can fail this step. After three
  // frames without an answer it does, and the line gives both the thing waited for and the bound.
  steps.push_back({"too late", nullptr, [] { return FinishedPending(true); },
                   WithinFrames(3, "the chest open", never)});
  ScriptedPlayer player(output, "test", std::move(steps));
  EXPECT_EQ(Play(player), Outcome::Failed);
  // The rule is not asked again once it has held.
  EXPECT_EQ(*asks, 2);
  EXPECT_THAT(output.Lines(), ElementsAre("test in time ok",
                                          "test too late failed: the chest open not within 3 "
                                          "frames"));
}

// The walk beside an object picks the cell next to it nearest to the hero and holds once the
// model would take the hero there; an object the scene lacks skips it.
TEST_F(ScriptedWindowsTest, AWalkBesideAnObjectEndsNextToItAndAMissingObjectSkipsIt) {
  // Holds copied coordinates, so nothing of the model is kept after the read. The hero's place in
  // particular must be the one before the walk.
  struct Spot {
    double x = 0;
    double y = 0;
  };
  std::optional<Spot> chest;
  std::optional<Spot> hero;
  // A function and not an object found once: the step looks the object up in the model it is
  // given.
  const auto object = [](const game::SpUserWrapper& user) {
    return user.Scenes()->Current()->Object(game::SceneObjectTypeId::SmallChest);
  };
  ASSERT_TRUE(run.ReadPlayer([&](const game::SpUserWrapper& user) {
    const std::shared_ptr<game::SceneObject> found = object(user);
    const std::shared_ptr<game::SceneObject> player = user.Scenes()->Current()->Player();
    if (found && found->Place) chest = Spot{found->Place->X(), found->Place->Y()};
    if (player && player->Place) hero = Spot{player->Place->X(), player->Place->Y()};
  }));
  ASSERT_TRUE(chest && hero);
  // The outer pointer is shared with the step, which puts the chosen place into it. The test reads
  // that place after the run.
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(WalkBesideStep("walk beside it", "the object", object, beside));
  // This lookup finds nothing, so the step is skipped and prints its label, "the wolf", in the
  // reason. A skip does not end the run, which is still reached.
  steps.push_back(WalkBesideStep(
      "walk beside nothing", "the wolf",
      [](const game::SpUserWrapper&) { return std::shared_ptr<game::SceneObject>(); },
      std::make_shared<std::shared_ptr<game::SceneObjectPlace>>()));
  ScriptedPlayer player(output, "test", std::move(steps));
  EXPECT_EQ(Play(player), Outcome::Reached) << player.Problem();
  EXPECT_THAT(output.Lines(),
              ElementsAre("test walk beside it ok",
                          "test walk beside nothing skipped: the wolf is not in the scene",
                          "test reached"));
  ASSERT_TRUE(*beside);
  // Adding up the two distances gives 1 only for the four cells that share a side with the object.
  // With the object at (5, 5), the cell (4, 5) gives 1 and the diagonal (4, 4) gives 2.
  EXPECT_DOUBLE_EQ(std::abs((*beside)->X() - chest->x) + std::abs((*beside)->Y() - chest->y), 1);
  // No other cell next to the object is nearer to where the hero stood.
  const double walked = std::hypot((*beside)->X() - hero->x, (*beside)->Y() - hero->y);
  for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    // Less or equal, because two cells can be equally near and either is then a right choice.
    EXPECT_LE(walked, std::hypot(chest->x + dx - hero->x, chest->y + dy - hero->y));
  }
}

// A press the server answers holds only once the answer has merged and a whole state asked for
// after it has come in: its check is first asked then, and a gesture that follows is stamped
// after the server's time.
TEST_F(ScriptedWindowsTest, AnAnsweredPressHoldsOnceTheAnswerAndTheWholeStateAfterItAreIn) {
  ScriptedWindowsSlot food;
  ASSERT_TRUE(run.ReadPlayer([&](const game::SpUserWrapper& user) {
    const auto pockets = user.Inventory()->Pockets();
    // The slot is read into a local first, so that a stack of another type does not end the
    // search.
    for (int32_t i = 0; i < 12 && food.count == 0; ++i) {
      const ScriptedWindowsSlot slot = SlotOf(*pockets, i);
      if (slot.typeId == kScriptedWindowsCheese) food = slot;
    }
  }));
  // More than one is needed: after one is eaten the stack must still be there, so that its count
  // can be compared.
  ASSERT_GT(food.count, 1);
  const std::string cell = "Inventory.PocketItems[" + std::to_string(food.index) + "]";

  // The revision before the press, and what the check saw when it was first asked.
  auto pressedAt = std::make_shared<int64_t>(-1);
  // A snapshot taken inside the check. Reading the model after the run would not show what was in
  // place when the check was first asked.
  struct FirstAsk {
    int64_t revision = -1;
    bool wholeStateAfterPress = false;
    int32_t count = 0;
  };
  // Whether a whole state was asked for after the press, as the poll below sees it.
  bool askedAfterPress = false;
  auto first = std::make_shared<std::optional<FirstAsk>>();
  std::vector<ScriptedPlayer::Step> steps;
  // Starts from a whole state of the server, before anything is noted or pressed.
  steps.push_back(TakeWholeStateStep());
  steps.push_back(OpenForm());
  // The tap's own rule notes the model's revision, the last one seen before the press that the
  // server answers.
  steps.push_back(TapStep("select the food", kScriptedWindowsForm, cell,
                          [pressedAt](const game::SpUserWrapper& user) {
                            *pressedAt = user.Revision();
                            return std::optional<std::string>("");
                          }));
  steps.push_back(AnsweredPressStep(
      "eat it", kScriptedWindowsForm, "Inventory.OnApplyClick",
      [&, first](const game::SpUserWrapper& user) -> std::optional<std::string> {
        // Only the first ask is recorded; a later one would hide a check that had been asked too
        // early.
        if (!*first) {
          *first = FirstAsk{user.Revision(), askedAfterPress && WholeStateIn(),
                            SlotOf(*user.Inventory()->Pockets(), food.index).count};
        }
        // Accepts at once, so any waiting seen in this case is done by the step and not by the
        // check.
        return "";
      }));
  ScriptedPlayer player(output, "test", std::move(steps));
  // The assembly's clock is held: the poll that carries an ask for the whole state is started
  // here, as the user thread's tick starts it in a run.
  const auto autoRefresh = core::App::Get<game::IAutoRefresh>();
  const auto models = core::App::Get<core::IGuardService<game::IGameplayModel>>();
  ASSERT_TRUE(autoRefresh && models);
  Outcome outcome = Outcome::Running;
  run.RunFramesUntil([&] {
    outcome = player.Turn();
    if (outcome != Outcome::Running) return true;
    // Looked at after the turn, which may have made the ask, and before the poll below is started.
    // The revision noted by the tap is still -1 while the first step takes its whole state, so
    // that earlier ask is not counted.
    askedAfterPress = askedAfterPress || (*pressedAt >= 0 && autoRefresh->ForceRefreshRequired());
    // Time stands still unless it is moved here, by a tenth of a second for each pass.
    run.Advance(std::chrono::milliseconds(100));
    if (autoRefresh->ForceRefreshRequired()) {
      // The poll is started only under the model's edit guard. If something else holds it, the
      // pass starts nothing and the next one tries again.
      auto guard = models->TryEdit();
      if (guard.Acquired()) autoRefresh->TryStart();
    }
    return false;
  });
  EXPECT_EQ(outcome, Outcome::Reached) << player.Problem();
  EXPECT_THAT(output.Lines(),
              ElementsAre("test take the server's whole state ok", "test open the form ok",
                          "test select the food ok", "test eat it ok", "test reached"));
  ASSERT_TRUE(*first);
  // A higher revision than before the press shows that the answer had been merged when the check
  // was first asked.
  EXPECT_GT((*first)->revision, *pressedAt);
  EXPECT_TRUE((*first)->wholeStateAfterPress);
  // Exactly one piece was eaten, and the model already showed it at the first ask.
  EXPECT_EQ((*first)->count, food.count - 1);
}

}  // namespace
}  // namespace apps
