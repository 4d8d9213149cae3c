// The raid report popup marks its report read once it has been shown and closed.

#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "json/json_main.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

// Each test starts with a raid part parsed from JSON that holds nothing but a report. The tests
// open and close the popup's navigation, then check whether a network command went out and whether
// the model still holds the report.
class RaidReportPopupNavigationTest : public test::PopupCmdFixture {
 protected:
  RaidReportPopupNavigationTest() {
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"b":{"i":12}})");
  }
};

TEST_F(RaidReportPopupNavigationTest, AShownReportIsReadWhenItsPopupCloses) {
  // Taken by reference because the captured command appears later, when the queue is drained; a
  // copy made here would stay empty.
  auto& network = Capture<void, void>();
  auto navigation = std::make_shared<RaidReportPopupNavigation>();
  navigation->Open();
  Drain();
  ASSERT_EQ(TopPopup(), "RaidReportPopup");
  EXPECT_FALSE(network) << "not while it is shown";
  navigation->Close();
  Drain();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Raids.ReadReport");
  EXPECT_EQ(data->RaidsData->Report, nullptr);
  network->Ok(Answer());
  network->Finished();
  Drain();
}

TEST_F(RaidReportPopupNavigationTest, AReportWhosePopupNeverShowedStaysUnread) {
  auto& network = Capture<void, void>();
  auto navigation = std::make_shared<RaidReportPopupNavigation>();
  navigation->Open();
  // There is no Drain between Open and Close, so the popup is closed before the queued work could
  // show it.
  navigation->Close();
  Drain();
  EXPECT_FALSE(network);
  EXPECT_NE(data->RaidsData->Report, nullptr);
}

}  // namespace
}  // namespace game
