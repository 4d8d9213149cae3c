/*
 * Opens the alert, error and network status popups against a recording window service and checks
 * what reaches it, along with their defaults, click handlers and logging. Open takes effect on the
 * main thread, so each case pumps it before reading the records. Clicks and log events need no
 * pump and no open popup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/error_popup_navigation.h"
#include "game/view_models/common/network_status_popup_navigation.h"
#include "support/error_text.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

using Record = core::test::RecordingWindowService::Record;
using Records = std::vector<Record>;
using Parameters = core::IFirebaseService::Parameters;

class PopupNavigationsTest : public core::test::NavigationFixture {};

TEST_F(PopupNavigationsTest, TheAlertOpensOnTheAlertLayerWithItsDefaults) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  EXPECT_TRUE(alert->IsCancellable);
  EXPECT_EQ(alert->Buttons, DialogButton::Ok);
  // An unset title is an empty optional and not an empty text.
  EXPECT_FALSE(alert->Title);
  EXPECT_FALSE(alert->IgnoreCloseOnClickDialogButton);

  alert->With([](AlertPopupNavigation& n) { n.Title = "Delete?"; }).Open();
  PumpMainThread();
  EXPECT_EQ(alert->Title, "Delete?");
  EXPECT_TRUE(alert->IsOpened());
  // Opening leaves two records, Open and then Show, both with the window's name and the same layer
  // number.
  EXPECT_EQ(popups->Records(), (Records{{"Open", "AlertPopup", 8}, {"Show", "AlertPopup", 8}}));
}

TEST_F(PopupNavigationsTest, TheAlertTakesOneHandlerAndWhenReportsOnlyItsButton) {
  int yes = 0;
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Click(DialogButton::Yes);  // no handler yet: nothing
  // When fills the one click handler slot with a filter for its button: the No click below reaches
  // it and is dropped. That is also why the later IfClick throws.
  alert->When(DialogButton::Yes, [&] { ++yes; });
  alert->Click(DialogButton::No);
  alert->Click(DialogButton::Yes);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { alert->IfClick([](AlertPopupNavigation&, DialogButton) {}); }),
            "Click handler already set");
  alert->Click(DialogButton::Yes);
  EXPECT_EQ(yes, 2);  // the first handler stays
}

TEST_F(PopupNavigationsTest, TheErrorPopupLogsEachFormAtOnceAndOpensOnTheAlertLayer) {
  // The logging services must be in place before the first Log call, since the events are sent at
  // once and not kept until Open.
  WithLoggingServices();
  auto popup = std::make_shared<ErrorPopupNavigation>();
  EXPECT_EQ(popup->Buttons, DialogButton::None);
  EXPECT_FALSE(popup->HasCloseButton);

  // Three forms: a number, a text, and a text with a place. Log returns the popup, so the calls
  // chain.
  popup->Log(ErrorTypeLog::Billing, -100)
      .Log(ErrorTypeLog::Connection, "Auth")
      .Log(ErrorTypeLog::Unknown, "NullReferenceException", "Game");
  auto events = firebase->Events();
  ASSERT_EQ(events.size(), 3u);
  for (const auto& event : events) EXPECT_EQ(event.name, "ErrorPopupOpen");
  EXPECT_EQ(events[0].parameters, (Parameters{{"Billing", "-100"}}));
  EXPECT_EQ(events[1].parameters, (Parameters{{"Connection", "Auth"}}));
  // With a place the parameters shift: the error type's key holds the place "Game", and the
  // exception name moves to "errorType". In the shorter forms that key holds the value itself.
  EXPECT_EQ(events[2].parameters,
            (Parameters{{"Unknown", "Game"}, {"errorType", "NullReferenceException"}}));

  std::vector<DialogButton> clicks;
  popup->IfClick([&](ErrorPopupNavigation&, DialogButton b) { clicks.push_back(b); });
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { popup->IfClick([](ErrorPopupNavigation&, DialogButton) {}); }),
            "Click handler already set");
  // The popup has no buttons set and is not open, yet the click is passed on: Click does not check
  // the button against Buttons.
  popup->Click(DialogButton::Report);
  EXPECT_EQ(clicks, std::vector<DialogButton>{DialogButton::Report});

  popup->Open();
  PumpMainThread();
  EXPECT_EQ(popups->Records(), (Records{{"Open", "ErrorPopup", 8}, {"Show", "ErrorPopup", 8}}));
}

TEST_F(PopupNavigationsTest, TheNetworkStatusPopupOpensOnTheAlertLayer) {
  auto popup = std::make_shared<NetworkStatusPopupNavigation>();
  popup->Open();
  PumpMainThread();
  EXPECT_EQ(popups->Records(),
            (Records{{"Open", "NetworkStatusPopup", 8}, {"Show", "NetworkStatusPopup", 8}}));
}

}  // namespace
}  // namespace game
