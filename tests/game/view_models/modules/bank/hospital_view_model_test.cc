// The hospital tab over a signed-in player's stolen items: the four filters (a table over one
// list), the soonest-expiry countdown, the rows, the choice that follows its entry when rows are
// reused, the redeem panel's quantity and price, the slider kept within the entry, the redeem
// command and its one-at-a-time guard, and the shortage alert that opens the bank.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/raids/commands/redeem_stolen_item_cmd.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/bank/hospital_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "support/fake_network_cmd.h"
#include "support/recording_game_notifications.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Item types: 10 a sword (150 coins), 11 a blueprint (40), 12 a food that carries equipment
// information (20), 13 a log (free); the bank good 100 holds swords.
constexpr std::string_view kHospitalStatics =
    R"({"i":{"i":[)"
    R"({"i":10,"n":{"c":"sword"},"d":{"c":"sharp"},"q":{},"y":{"s":150}},)"
    R"({"i":11,"n":{"c":"plan"},"b":{"b":1},"y":{"s":40}},)"
    R"({"i":12,"n":{"c":"pie"},"q":{},"f":{},"y":{"s":20}},)"
    R"({"i":13,"n":{"c":"log"}}],"s":[]},"d":{"i":[{"i":100,"v":{"i":10}}]}})";

using OpeningLogNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, LogOpenBankIn>,
                                                     FamilyCmdOutput<GameCmdFamily>>;

// Runs the hospital tab over four stolen entries and 2000 coins. Tests act as the view does,
// through Choose, Pick and Slide, and then read the rows and the redeem panel. Redeem commands are
// answered by `server` when a test says so, while the log command sent on opening the bank has
// fake networks of its own, so the two kinds do not mix.
class HospitalTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kHospitalStatics));
    auto data = std::make_shared<UserGameData>();
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>();
    // Enough for 13 swords at 150, but not for the whole entry of 30, so the affordable amount and
    // the entry's size can be told apart.
    data->AccountData->Resources->SoftCurrency = 2000;
    data->RaidsData = std::make_shared<UserRaidsData>();
    data->RaidsData->Enabled = true;
    data->RaidsData->StolenItems = std::make_shared<RaidStolenItems>();
    // Listed sword, plan, pie, log; the pie expires first, then the log.
    data->RaidsData->StolenItems->All = std::vector<std::shared_ptr<StolenItemInfo>>{
        Entry(1, 10, 30, 900, 1.0), Entry(2, 11, 2, 700), Entry(3, 12, 4, 300),
        Entry(4, 13, 5, 500)};
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
    // Wraps the handler already in place: LogOpenBank is answered here, and other commands pass on
    // to it. The old handler is copied into the capture before the assignment replaces it; looking
    // it up at call time would make the lambda call itself without end.
    factory->answerWith = [this, redeem = factory->answerWith](const NetworkCmdOrder& order) {
      if (order.Cmd()->Tag() != "LogOpenBank") return redeem(order);
      auto network = std::make_shared<OpeningLogNetwork>(
          order.CmdAs<FamilyCmdInput<GameCmdFamily, LogOpenBankIn>,
                      FamilyCmdOutput<GameCmdFamily>>());
      network->startOnExecute = true;
      // Kept so that TearDown can answer and finish the request, which otherwise stays open.
      openingLogs.push_back(network);
      return std::shared_ptr<core::INetworkCmd>(network);
    };
    hospital = std::make_shared<HospitalViewModel>();
    hospital->Enable();
    Frame();
  }
  void TearDown() override {
    // Requests still open are ended first, the redeem by a refusal and the opening logs by an
    // empty success, while the view model and the services they report to are still there.
    if (server.Sent()) server.Reject();
    for (const auto& network : openingLogs) {
      network->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily>>());
      network->Finished();
    }
    hospital.reset();
    // A test may have left the bank form open, so the form service is closed before the base
    // fixture goes.
    forms->Shutdown();
    SocialScreensFixture::TearDown();
  }

  // Builds one stolen entry that expires the given number of seconds after kStart. Durability is
  // optional; in this data the sword alone has it.
  static std::shared_ptr<StolenItemInfo> Entry(int32_t id, int32_t type, int32_t count,
                                               int64_t expiresIn,
                                               std::optional<double> durability = std::nullopt) {
    auto entry = std::make_shared<StolenItemInfo>();
    entry->Id = id;
    entry->TypeId = static_cast<InventoryItemTypeId>(type);
    entry->Count = count;
    entry->WillBeExpiredAt = kStart + base::TimeSpan::FromSeconds(expiresIn);
    entry->DurabilityCoefficient = durability;
    return entry;
  }
  // The player's own list and not a copy. Change it inside Edit and call StolenChanged afterwards,
  // because a change to the vector announces nothing by itself.
  std::vector<std::shared_ptr<StolenItemInfo>>& Stolen() const {
    return *player->RaidsData->StolenItems->All;
  }
  void StolenChanged() {
    Edit([](CompositeModel& model) { model.User().Raids()->StolenItems().OnChanged.Enqueue(); });
    Frame();
  }
  void Choose(HospitalFilterType filter) {
    // The filter's number is its position among the tabs: Scrolls is At(2) and Resources At(3).
    hospital->Filters.At(static_cast<int32_t>(filter))->OnTabClick();
    Frame();
  }
  // Takes the position on screen and not the entry's id. Under All, row 3 is the sword, whose id
  // is 1.
  void Pick(int32_t row) {
    hospital->Items.At(row)->OnClick();
    Frame();
  }
  // Entry ids in the order shown, which lets a test follow an entry while the row objects are
  // reused.
  std::vector<int32_t> Rows() const {
    std::vector<int32_t> ids;
    for (const auto& row : hospital->Items) ids.push_back(row->Id());
    return ids;
  }
  // Returns a list and not a single id, so that two rows selected at once would be noticed.
  std::vector<int32_t> SelectedRows() const {
    std::vector<int32_t> ids;
    for (const auto& row : hospital->Items) {
      if (row->IsSelected.Value()) ids.push_back(row->Id());
    }
    return ids;
  }
  // The slider as the view moves it.
  void Slide(int32_t value) {
    // Goes in from the view's side of the property, so the panel gets the value as input and may
    // write a corrected one back, which the Frame lets happen.
    hospital->RedeemItem->SliderRedeemedQuantity.GetViewProperty()->Push(value);
    Frame();
  }

  UserGameData* player = nullptr;
  std::shared_ptr<HospitalViewModel> hospital;
  std::shared_ptr<test::RecordingGameNotifications> notifications =
      std::make_shared<test::RecordingGameNotifications>();
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  // Built together with the fixture, before SetUp wraps the factory's handler.
  test::SceneCmdServer<RedeemStolenItemIn> server{*factory};
  std::vector<std::shared_ptr<OpeningLogNetwork>> openingLogs;

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  // The slots take the two objects declared above, so they must stay below them.
  Slot<IGameNotificationService> _notificationsSlot{notifications};
  Slot<core::IFormService> _formsSlot{forms};
};

// The entries 1 to 4 expire after 900, 700, 300 and 500 seconds, which gives 3, 4, 2, 1 under All.
// The filters pick from that order and do not change it.
TEST_F(HospitalTest, EachFilterListsItsEntriesSoonestFirst) {
  struct Case {
    HospitalFilterType filter;
    std::vector<int32_t> rows;
  };
  const std::vector<Case> cases = {
      {HospitalFilterType::All, {3, 4, 2, 1}},
      {HospitalFilterType::Equipment, {1}},  // the pie is food
      {HospitalFilterType::Scrolls, {2}},
      {HospitalFilterType::Resources, {3, 4}},  // the plan is not a resource
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.filter));
    Choose(c.filter);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_FALSE(hospital->IsItemsEmpty.Value());
    for (const auto& tab : hospital->Filters) {
      EXPECT_EQ(tab->TabSelected.Value(), tab->Id() == static_cast<int32_t>(c.filter));
    }
  }
  EXPECT_EQ(hospital->Filters.At(2)->TabName.Value(),
            "[l10n:bank/hospital-tab/filter-scrolls#button]");

  Choose(HospitalFilterType::All);
  // The sword expires last and so stands in the fourth row.
  const auto& sword = *hospital->Items.At(3);
  EXPECT_EQ(sword.Count.Value(), 30);
  // A row shows the price of one unit and not of the 30 it holds.
  EXPECT_EQ(sword.RedeemPrice.Value(), 150);
  // Enough for one unit is what counts here: 2000 covers 150, though not the 4500 for the whole
  // entry.
  EXPECT_TRUE(sword.IsEnoughTokens.Value());
  EXPECT_EQ(sword.ItemTypeId->TypeId.Value(), 10);
  EXPECT_EQ(sword.TooltipDescription.Value().Description, "[sharp]");
  EXPECT_DOUBLE_EQ(sword.Durability->DurabilityPercent.Value(), 100.0);
}

TEST_F(HospitalTest, AnEmptyFilterStillCountsDownToTheSoonestEntryAndNoEntriesStopIt) {
  Edit([this](CompositeModel&) { Stolen().erase(Stolen().begin() + 1); });  // the plan
  StolenChanged();
  Choose(HospitalFilterType::Scrolls);
  // Scrolls lost its one entry, the plan, but three others remain, so the countdown runs on over
  // the whole list whatever the filter shows.
  EXPECT_TRUE(hospital->IsItemsEmpty.Value());
  EXPECT_TRUE(hospital->IsFilteredItemsEmpty.Value());
  EXPECT_TRUE(hospital->ItemExpireTime->IsEnabled.Value());

  Edit([this](CompositeModel&) { Stolen().clear(); });
  StolenChanged();
  // With the list itself empty there is nothing left to count down to, and the panel has no entry
  // to show.
  EXPECT_FALSE(hospital->ItemExpireTime->IsEnabled.Value());
  EXPECT_FALSE(hospital->ShowRedeemSlider.Value());
}

TEST_F(HospitalTest, ThePanelBuysWhatTheBalanceCoversAndTheSliderStaysWithinTheEntry) {
  Choose(HospitalFilterType::Equipment);
  Pick(0);
  ASSERT_TRUE(hospital->ShowRedeemSlider.Value());
  const auto& panel = *hospital->RedeemItem;
  EXPECT_EQ(panel.SliderRedeemedQuantity.Value(), 13);  // 2000 / 150
  // The upper end of the slider is the entry's count. The balance sets where the slider starts,
  // not how far it goes.
  EXPECT_EQ(panel.MaxRedeemedQuantity.Value(), 30);
  // The panel's price is for the chosen quantity: 13 times 150.
  EXPECT_EQ(panel.RedeemPrice.Value(), "1950");
  EXPECT_EQ(panel.Name.Value(), "[sword]");
  EXPECT_TRUE(panel.IsEnoughRecyclingTokens.Value());

  // Going beyond the balance is allowed: 20 units cost 3000 against 2000, and the panel shows that
  // price and marks it as too high.
  Slide(20);
  EXPECT_EQ(panel.SelectedRedeemQuantity.Value(), 20);
  EXPECT_EQ(panel.RedeemPrice.Value(), "3000");
  EXPECT_FALSE(panel.IsEnoughRecyclingTokens.Value());

  // Values outside 1 to 30 are pulled to the nearer end, and the slider's own property is
  // corrected along with the selected quantity, so the view does not keep showing 0 or 99.
  for (const auto& [pushed, kept] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {99, 30}}) {
    Slide(pushed);
    EXPECT_EQ(panel.SliderRedeemedQuantity.Value(), kept) << pushed;
    EXPECT_EQ(panel.SelectedRedeemQuantity.Value(), kept) << pushed;
  }
}

// Two edges of dividing the balance by the price. 100 / 150 gives 0, which is raised to 1, and a
// price of 0 cannot be divided by, so the free log starts at 1 as well, even with no coins.
TEST_F(HospitalTest, ShortOrFreePricesGiveOneUnit) {
  struct Case {
    double balance;
    int32_t row;  // under All
    std::string price;
    bool enough;
  };
  const std::vector<Case> cases = {
      {100, 3, "150", false},  // the sword
      {0, 1, "0", true},       // the free log
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    // In the second pass the sword is still chosen while the balance drops to 0; the Pick below
    // then moves the panel to the log.
    Edit([&](CompositeModel& model) {
      player->AccountData->Resources->SoftCurrency = c.balance;
      model.User().Account()->OnChanged.Enqueue();
    });
    Frame();
    Pick(c.row);
    EXPECT_EQ(hospital->RedeemItem->SliderRedeemedQuantity.Value(), 1);
    EXPECT_EQ(hospital->RedeemItem->RedeemPrice.Value(), c.price);
    EXPECT_EQ(hospital->RedeemItem->IsEnoughRecyclingTokens.Value(), c.enough);
  }
}

// The choice belongs to the entry and not to the row's position or object.
TEST_F(HospitalTest, TheChoiceFollowsItsEntryWhenRowsAreReused) {
  Pick(1);  // the log, second soonest
  EXPECT_EQ(SelectedRows(), std::vector<int32_t>{4});
  // The pie goes: the log moves to the first row object.
  Edit([this](CompositeModel&) { Stolen().erase(Stolen().begin() + 2); });
  StolenChanged();
  // The log moved from row 1 to row 0, and row 1 now shows the plan. A choice kept by position
  // would have jumped to entry 2.
  EXPECT_EQ(Rows(), (std::vector<int32_t>{4, 2, 1}));
  EXPECT_EQ(SelectedRows(), std::vector<int32_t>{4});
  EXPECT_EQ(hospital->RedeemItem->Name.Value(), "[log]");

  // Gone from the filtered list: no row chosen, the panel hidden.
  Choose(HospitalFilterType::Scrolls);
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_FALSE(hospital->ShowRedeemSlider.Value());

  // Disabling forgets the entry and keeps the filter.
  Choose(HospitalFilterType::All);
  // The log was chosen before Scrolls hid it, and its panel returns without a new click: a filter
  // hides the choice but does not forget it.
  EXPECT_TRUE(hospital->ShowRedeemSlider.Value());
  hospital->Disable();
  hospital->Enable();
  Frame();
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_FALSE(hospital->ShowRedeemSlider.Value());
  Choose(HospitalFilterType::Resources);
  hospital->Disable();
  hospital->Enable();
  Frame();
  EXPECT_TRUE(hospital->Filters.At(3)->TabSelected.Value());
  // The pie was removed earlier in this test, so the log is all that Resources has left.
  EXPECT_EQ(Rows(), (std::vector<int32_t>{4}));
}

// The sword stays chosen throughout: its row and its panel must take the new balance without
// another click.
TEST_F(HospitalTest, ABalanceChangeReachesTheRowsAndThePanel) {
  Pick(3);  // the sword
  ASSERT_EQ(hospital->RedeemItem->SliderRedeemedQuantity.Value(), 13);
  Edit([this](CompositeModel& model) {
    player->AccountData->Resources->SoftCurrency = 100;
    model.User().Account()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_FALSE(hospital->Items.At(3)->IsEnoughTokens.Value());
  // The quantity is worked out afresh: 13 units at 2000 coins become 1 at 100, the lowest allowed,
  // although even that one is too dear.
  EXPECT_EQ(hospital->RedeemItem->SliderRedeemedQuantity.Value(), 1);
  EXPECT_FALSE(hospital->RedeemItem->IsEnoughRecyclingTokens.Value());
}

TEST_F(HospitalTest, RedeemSendsTheChosenUnitsOnceAndTellsTheStorage) {
  Pick(3);  // the sword, 13 affordable
  Slide(2);
  hospital->RedeemItem->OnRedeemClick();
  // The second click comes while the first redeem is still unanswered and must not create another
  // order.
  hospital->RedeemItem->OnRedeemClick();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Raids.RedeemStolenItem");
  // "i" is the id of the entry and not its item type 10; "c" is the quantity left on the slider.
  EXPECT_EQ(server.SentJson(), R"({"i":1,"c":2})");
  EXPECT_EQ(test::OrdersTagged(*factory, "RedeemStolenItem"), 1u) << "one redeem at a time";
  server.Reply();
  server.network.reset();
  Frame();
  EXPECT_EQ(notifications->TopMessages(),
            std::vector<std::string>{"[l10n:notification/redeemed-item-at-storage#label]"});
  // The two redeemed units are taken off the entry: 30 - 2.
  EXPECT_EQ(Stolen()[0]->Count, 28);
}

// The tab is disabled and released while its redeem is on the way, and the answer comes later,
// first a refusal and then a success. Neither may reach into the view model that is gone.
TEST_F(HospitalTest, ARedeemFinishingAfterTheTabWentTouchesNothingOfIt) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    // Each pass starts with a new tab, because the pass before has released its own.
    hospital = std::make_shared<HospitalViewModel>();
    hospital->Enable();
    Frame();
    Pick(3);
    hospital->RedeemItem->OnRedeemClick();
    Frame();
    ASSERT_TRUE(server.Sent());
    hospital->Disable();
    hospital.reset();
    if (ok) {
      server.Reply();
    } else {
      server.Reject();
    }
    // Drops the answered request so that it is not taken for the one of the next pass.
    server.network.reset();
    Frame();
  }
  // The success still tells the player where the goods went; the refusal took its edit back.
  EXPECT_EQ(notifications->TopMessages().size(), 1u);
  // The refused 13 units came back to the entry and the accepted 13 did not, which leaves 17.
  EXPECT_EQ(Stolen()[0]->Count, 30 - 13);
}

TEST_F(HospitalTest, AShortBalanceOffersTheSoftCurrencyOffersAndSendsNothing) {
  // Gives the description a text with a placeholder, so the test can read the missing amount that
  // is filled in: 3000 - 2000.
  localization->texts["l10n:bank-form/alerts/not-enough-soft-currency#description"] =
      "{0} coins short";
  Pick(3);
  Slide(20);  // 3000 against 2000
  hospital->RedeemItem->OnRedeemClick();
  Frame();
  // The balance is checked before the command is sent, so a shortage ends in the alert with no
  // request made.
  EXPECT_FALSE(server.Sent());
  const auto alert = TopPopup<AlertPopupNavigation>();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Title, "[l10n:bank-form/alerts/not-enough-soft-currency#title]");
  EXPECT_EQ(alert->Description, "1000 coins short");
  // Yes leads to the bank form, opened straight at the sub-tab that sells soft currency.
  alert->Click(DialogButton::Yes);
  Frame();
  const auto current = forms->Current();
  ASSERT_TRUE(current);
  const auto bank = std::dynamic_pointer_cast<BankFormNavigation>(current->Navigation());
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Tab(), BankTab::Supplies);
  EXPECT_EQ(bank->SubTab(), BankSubTab::SoftCurrency);
}

TEST_F(HospitalTest, AnEntryOfAnUnknownTypeIsListedUnderAllAndNotRedeemed) {
  // Type 99 has no static data. With 100 seconds left it is also the soonest to expire, so it must
  // come first under All.
  Edit([this](CompositeModel&) { Stolen().push_back(Entry(5, 99, 3, 100)); });
  StolenChanged();
  EXPECT_EQ(Rows(), (std::vector<int32_t>{5, 3, 4, 2, 1}));
  // Count and expiry belong to the entry itself, so the row can show them without knowing the item
  // type.
  EXPECT_EQ(hospital->Items.At(0)->Count.Value(), 3);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Unknown item type 99 in the hospital"));
  Pick(0);
  // The row can be clicked, but without item data there is no panel and so no way to redeem it.
  EXPECT_FALSE(hospital->ShowRedeemSlider.Value());
  Choose(HospitalFilterType::Resources);
  // An unknown type does not fall back to Resources, which keeps to the pie and the log.
  EXPECT_EQ(Rows(), (std::vector<int32_t>{3, 4}));
}

}  // namespace
}  // namespace game
