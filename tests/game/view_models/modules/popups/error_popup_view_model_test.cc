/*
 * Shows an error popup's view model over a navigation and checks what its three button slots hold
 * and what pressing them does. ShowError puts the wanted buttons and a recording click handler on
 * the current navigation, then shows a new view model over it. Slots are filled from the first in
 * order of the buttons' values, and those left over hold an empty text. Presses go by the name of
 * the action, followed by a Frame before closing is checked. A test that shows a second popup
 * replaces navigation first, while reported and urls go on collecting.
 */
#include "game/view_models/modules/popups/error_popup_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/view_models/common/error_popup_navigation.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/view_models/popup_view_model_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

using ErrorButtons = std::vector<DialogButton>;
using Texts = std::vector<std::string>;

class ErrorPopupViewModelTest : public core::test::PopupViewModelFixture {
 protected:
  void SetUp() override {
    PopupViewModelFixture::SetUp();
    navigation = std::make_shared<ErrorPopupNavigation>();
  }

  ErrorPopupViewModelTest() {
    // The community link is a localized text like the labels, so the value given here is what the
    // URL service is expected to receive.
    localization->texts = {{"l10n:internal/relogin#button", "Relogin"},
                           {"l10n:internal/retry#button", "Retry"},
                           {"l10n:internal/report#button", "Report"},
                           {"l10n:settings-form/about-tab/discord#url", "https://discord.example"}};
  }

  std::shared_ptr<ErrorPopupViewModel> ShowError(DialogButton buttons) {
    // Buttons is a set of flags, so several buttons are joined with | into one value.
    navigation->Buttons = buttons;
    navigation->IfClick([this](ErrorPopupNavigation&, DialogButton b) { reported.push_back(b); });
    auto popup = std::make_shared<ErrorPopupViewModel>();
    Show(*popup, navigation);
    return popup;
  }

  // An absent text shows as "<null>", which keeps a slot that was never filled apart from one
  // filled with an empty text.
  static Texts SlotTexts(const ErrorPopupViewModel& popup) {
    return {popup.FirstButtonText.Value().value_or("<null>"),
            popup.SecondButtonText.Value().value_or("<null>"),
            popup.ThirdButtonText.Value().value_or("<null>")};
  }

  // Made once the application runs: a navigation pulls its services when it is made.
  std::shared_ptr<ErrorPopupNavigation> navigation;
  // Declared before _urlSlot because members are initialized in order of declaration, and the slot
  // takes this pointer.
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  ErrorButtons reported;

 private:
  core::test::ScopedService<IUrlService> _urlSlot{urls};
};

TEST_F(ErrorPopupViewModelTest, ShowsTheNavigationsTextsAndButtonsInValueOrder) {
  navigation->Title = "Error";
  navigation->Description = "Try again";
  navigation->ErrorInfo = "Timeout";
  navigation->ErrorSource = "SignIn";
  navigation->UserInfo = "7 / 1.89";
  navigation->HasCloseButton = true;
  // Written in another order than their values.
  auto popup = ShowError(DialogButton::Report | DialogButton::Retry | DialogButton::Relogin);
  EXPECT_EQ(SlotTexts(*popup), (Texts{"Relogin", "Retry", "Report"}));
  EXPECT_EQ(popup->Title.Value(), "Error");
  EXPECT_EQ(popup->Description.Value(), "Try again");
  EXPECT_EQ(popup->ErrorInfo.Value(), "Timeout");
  EXPECT_EQ(popup->ErrorSource.Value(), "SignIn");
  EXPECT_EQ(popup->UserInfo.Value(), "7 / 1.89");
  EXPECT_TRUE(popup->HasCloseButton.Value());

  // A new navigation with nothing set on it, so the close control's false is its default and not
  // left from the first popup.
  navigation = std::make_shared<ErrorPopupNavigation>();
  auto bare = ShowError(DialogButton::None);
  EXPECT_EQ(SlotTexts(*bare), (Texts{"", "", ""}));
  EXPECT_FALSE(bare->HasCloseButton.Value());
  core::test::Press(*bare, "OnFirstButtonClick");  // an empty slot does nothing
  Frame();
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(navigation->IsOpened());
}

TEST_F(ErrorPopupViewModelTest, ReportOpensTheCommunityAndStaysAndAnyOtherButtonCloses) {
  auto popup = ShowError(DialogButton::Relogin | DialogButton::Report);
  // The slots close up: with no Retry, Report moves from the third slot to the second, which is
  // why the second button is pressed below.
  EXPECT_EQ(SlotTexts(*popup), (Texts{"Relogin", "Report", ""}));

  core::test::Press(*popup, "OnSecondButtonClick");
  Frame();
  // Pressed twice because Report leaves the popup open: each press opens the link and reports the
  // button again.
  core::test::Press(*popup, "OnSecondButtonClick");
  Frame();
  EXPECT_EQ(urls->opened, (Texts{"https://discord.example", "https://discord.example"}));
  EXPECT_EQ(reported, (ErrorButtons{DialogButton::Report, DialogButton::Report}));
  EXPECT_TRUE(navigation->IsOpened());

  core::test::Press(*popup, "OnFirstButtonClick");
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  // A press that comes after the close reports its button again and closes nothing.
  core::test::Press(*popup, "OnFirstButtonClick");
  Frame();
  EXPECT_EQ(reported, (ErrorButtons{DialogButton::Report, DialogButton::Report,
                                    DialogButton::Relogin, DialogButton::Relogin}));
  // Still the two links from Report; the Relogin presses were reported but opened nothing.
  EXPECT_EQ(urls->opened.size(), 2u);
}

TEST_F(ErrorPopupViewModelTest, TheCloseControlReportsNoButtonAndDisablingClearsTheButtonFlags) {
  auto popup = ShowError(DialogButton::Relogin);
  // The first and third flags are raised by hand so that their clearing on Disable can be seen;
  // closing alone isn't what is checked for them.
  popup->IsFirstButtonDisabled.Set(true);
  popup->IsThirdButtonDisabled.Set(true);
  core::test::Press(*popup, "Close");
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  // Closing this way bypasses the click handler, so whoever opened the popup hears of no button.
  EXPECT_TRUE(reported.empty());

  popup->Disable();
  EXPECT_FALSE(popup->IsFirstButtonDisabled.Value());
  EXPECT_FALSE(popup->IsSecondButtonDisabled.Value());
  EXPECT_FALSE(popup->IsThirdButtonDisabled.Value());
}

TEST_F(ErrorPopupViewModelTest, ShowingTheCommunityButtonChangesNothing) {
  // Both popups have the same button and differ only in the community flag, so equal slots and
  // equal close controls show that the flag has no effect on them.
  auto plain = ShowError(DialogButton::Relogin);
  navigation = std::make_shared<ErrorPopupNavigation>();
  navigation->ShowCommunityButton = true;
  auto flagged = ShowError(DialogButton::Relogin);
  EXPECT_EQ(SlotTexts(*flagged), SlotTexts(*plain));
  EXPECT_EQ(flagged->HasCloseButton.Value(), plain->HasCloseButton.Value());
}

}  // namespace
}  // namespace game
