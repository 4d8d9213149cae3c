/*
 * Checks how an alert popup turns its navigation's button flags into three slots, and how a press
 * travels back to the navigation's handler. ShowAlert presets a navigation, attaches a handler
 * that records presses, and shows a view model on it; tests press controls by method name and run
 * Frame to have the result delivered. An ordinary press closes the popup first and reaches the
 * handler afterwards. The close control, a button that keeps the popup open and a press after the
 * close are the special paths.
 */
#include "game/view_models/modules/popups/alert_popup_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/view_models/common/alert_popup_navigation.h"
#include "support/view_models/popup_view_model_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

using AlertButtons = std::vector<DialogButton>;
using Texts = std::vector<std::string>;

class AlertPopupViewModelTest : public core::test::PopupViewModelFixture {
 protected:
  void SetUp() override {
    PopupViewModelFixture::SetUp();
    navigation = std::make_shared<AlertPopupNavigation>();
  }

  AlertPopupViewModelTest() {
    // Filled in the constructor, so the button texts are there before SetUp runs.
    localization->texts = {{"l10n:internal/ok#button", "OK"},
                           {"l10n:internal/yes#button", "Yes"},
                           {"l10n:internal/no#button", "No"},
                           {"l10n:internal/cancel#button", "Cancel"},
                           {"l10n:internal/download#button", "Download"}};
  }

  // A shown alert whose handler notes each press and whether the popup was closed by then.
  std::shared_ptr<AlertPopupViewModel> ShowAlert(
      const std::function<void(AlertPopupNavigation&)>& preset) {
    // The preset runs before Show, so the view model finds the final buttons and texts when it is
    // enabled.
    navigation->With(preset).IfClick([this](AlertPopupNavigation& n, DialogButton pressed) {
      reported.push_back(pressed);
      closedBeforeHandler.push_back(n.IsClosed());
    });
    auto alert = std::make_shared<AlertPopupViewModel>();
    Show(*alert, navigation);
    return alert;
  }

  // The "<null>" marker keeps an unset text apart from an empty one; unused slots are expected to
  // be empty, not null.
  static Texts SlotTexts(const AlertPopupViewModel& alert) {
    return {alert.FirstButtonText.Value().value_or("<null>"),
            alert.SecondButtonText.Value().value_or("<null>"),
            alert.ThirdButtonText.Value().value_or("<null>")};
  }

  // Made once the application runs: a navigation pulls its services when it is made.
  std::shared_ptr<AlertPopupNavigation> navigation;
  AlertButtons reported;
  std::vector<bool> closedBeforeHandler;
};

TEST_F(AlertPopupViewModelTest, SlotsShowTheButtonsInValueOrderWithOverridesOnlyOnShownSlots) {
  struct Case {
    const char* name;
    std::function<void(AlertPopupNavigation&)> preset;
    Texts slots;
    const char* press;  // the slot pressed
    std::optional<DialogButton> reports;
  };
  const Case cases[] = {
      {"nothing set",
       [](AlertPopupNavigation&) {},
       {"OK", "", ""},
       "OnFirstButtonClick",
       DialogButton::Ok},
      {"yes and cancel, the first overridden",
       [](AlertPopupNavigation& n) {
         // The order of the flags here has no effect: Yes has the lower value and takes the first
         // slot, where "Delete" replaces its text, and Cancel takes the second.
         n.Buttons = DialogButton::Cancel | DialogButton::Yes;
         n.FirstButtonText = "Delete";
       },
       {"Delete", "Cancel", ""},
       "OnSecondButtonClick",
       DialogButton::Cancel},
      {"an empty override is a text",
       [](AlertPopupNavigation& n) { n.SecondButtonText = ""; },
       {"OK", "", ""},
       "OnFirstButtonClick",
       DialogButton::Ok},
      {"no buttons: an override shows nothing and the slot does nothing",
       [](AlertPopupNavigation& n) {
         // With no button behind the first slot, its override is dropped. Pressing the slot
         // reports nothing and leaves the popup open.
         n.Buttons = DialogButton::None;
         n.FirstButtonText = "Go";
       },
       {"", "", ""},
       "OnFirstButtonClick",
       std::nullopt},
      {"four buttons: the three of lowest value",
       [](AlertPopupNavigation& n) {
         // Ok, Yes and No have the lowest values and fill the slots in that order. Cancel has no
         // slot left, so the third one reports No.
         n.Buttons = DialogButton::Cancel | DialogButton::No | DialogButton::Yes | DialogButton::Ok;
       },
       {"OK", "Yes", "No"},
       "OnThirdButtonClick",
       DialogButton::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A handler and a closed state belong to one navigation, so each case starts with a new one
    // and with empty records.
    navigation = std::make_shared<AlertPopupNavigation>();
    reported.clear();
    closedBeforeHandler.clear();
    auto alert = ShowAlert(c.preset);
    EXPECT_EQ(SlotTexts(*alert), c.slots);

    core::test::Press(*alert, c.press);
    // The report reaches the handler when the frame runs, not during Press.
    Frame();
    if (c.reports) {
      EXPECT_EQ(reported, AlertButtons{*c.reports});
      EXPECT_EQ(closedBeforeHandler, std::vector<bool>{true});  // closed before the handler ran
    } else {
      EXPECT_TRUE(reported.empty());
      EXPECT_TRUE(navigation->IsOpened());
    }
  }
}

TEST_F(AlertPopupViewModelTest, TheTextsAreTheNavigationsAndAnUnsetTitleStaysNull) {
  auto alert = ShowAlert([](AlertPopupNavigation& n) { n.Description = "Body"; });
  // An unset title comes through as null rather than as empty text, and a navigation left at its
  // defaults can be cancelled.
  EXPECT_EQ(alert->Title.Value(), std::nullopt);
  EXPECT_EQ(alert->Description.Value(), "Body");
  EXPECT_TRUE(alert->IsCancellable.Value());
}

TEST_F(AlertPopupViewModelTest, TheCloseControlReportsNoneOnlyWhileCancellable) {
  int okRuns = 0;
  // This handler runs for Ok alone. The close control reports None, so the popup closes while
  // okRuns stays at 0.
  navigation->When(DialogButton::Ok, [&] { ++okRuns; });
  auto alert = std::make_shared<AlertPopupViewModel>();
  Show(*alert, navigation);
  core::test::Press(*alert, "OnCloseButtonClick");
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(okRuns, 0);  // the handler saw None

  navigation = std::make_shared<AlertPopupNavigation>();
  auto fixed = ShowAlert([](AlertPopupNavigation& n) { n.IsCancellable = false; });
  EXPECT_FALSE(fixed->IsCancellable.Value());
  // With IsCancellable off, this press neither closes the popup nor reaches the handler.
  core::test::Press(*fixed, "OnCloseButtonClick");
  Frame();
  EXPECT_TRUE(navigation->IsOpened());
  EXPECT_TRUE(reported.empty());
  core::test::Press(*fixed, "OnFirstButtonClick");  // the buttons still close it
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(reported, AlertButtons{DialogButton::Ok});
}

TEST_F(AlertPopupViewModelTest, TheForcedUpdateStaysOpenAndReportsEveryPress) {
  auto alert = ShowAlert([](AlertPopupNavigation& n) {
    // Together these settings leave the user no way out: the close control is off, and the one
    // button is the one whose press does not close the popup. Its presses are still reported.
    n.Buttons = DialogButton::Download;
    n.IsCancellable = false;
    n.IgnoreCloseOnClickDialogButton = DialogButton::Download;
  });
  for (int i = 0; i < 3; ++i) {
    core::test::Press(*alert, "OnFirstButtonClick");
    Frame();
  }
  // Round brackets build a vector of three copies, one for each press.
  EXPECT_EQ(reported, AlertButtons(3, DialogButton::Download));
  EXPECT_TRUE(navigation->IsOpened());
}

TEST_F(AlertPopupViewModelTest, APressAfterTheCloseFailsBeforeReachingTheHandler) {
  auto alert = ShowAlert([](AlertPopupNavigation&) {});
  core::test::Press(*alert, "OnFirstButtonClick");
  core::test::Press(*alert, "OnFirstButtonClick");  // a second tap in the same frame
  Frame();  // the second is refused with "Invalid state"; its delivery waits for the next frame
  Frame();
  // A single Ok for two presses: had the second one reached the handler, the vector would hold two
  // entries.
  EXPECT_EQ(reported, AlertButtons{DialogButton::Ok});
}

}  // namespace
}  // namespace game
