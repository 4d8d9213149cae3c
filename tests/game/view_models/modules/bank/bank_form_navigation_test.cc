/*
 * Drives a BankFormNavigation through its opening and checks which opening logs reach a fake
 * network and which warnings are written. The fixture answers network orders with exchanges it
 * keeps in `sent`, so a test reads the commands back after Drain() has run the queued work. The
 * reason given through With() decides the outcome: the last one set goes out in a single
 * LogOpenBank, none gives a warning instead, and an opening closed before Drain() sends nothing.
 */
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/protocol/cmd_family.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using OpeningLogNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, LogOpenBankIn>,
                                                     FamilyCmdOutput<GameCmdFamily>>;

// Two tests share this text, one to prove the warning absent and one to prove it present, so a
// changed wording must be changed here or the absence check passes for nothing.
constexpr const char* kNoLogWarning = "Bank opened without logging. Add logs ASAP!";

class BankFormNavigationTest : public test::PopupCmdFixture {
 protected:
  BankFormNavigationTest() {
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      auto network = std::make_shared<OpeningLogNetwork>(
          order.CmdAs<FamilyCmdInput<GameCmdFamily, LogOpenBankIn>,
                      FamilyCmdOutput<GameCmdFamily>>());
      // No answer is given here: the exchange starts with the command and stays pending until the
      // destructor ends it.
      network->startOnExecute = true;
      sent.push_back(network);
      return network;
    };
  }
  // Each exchange is ended, as a pending one holds the fixture's services.
  ~BankFormNavigationTest() override {
    for (const auto& network : sent) {
      network->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily>>());
      network->Finished();
    }
  }
  // Joins method and serialized input with a space, in sending order, so one ElementsAre checks
  // the number of commands, their name and their payload together.
  std::vector<std::string> SentInputs() const {
    std::vector<std::string> inputs;
    for (const auto& network : sent) {
      inputs.push_back(network->input->ServerMethod + " " + json::ToJsonStr(network->input->Value));
    }
    return inputs;
  }

  std::vector<std::shared_ptr<OpeningLogNetwork>> sent;
};

TEST_F(BankFormNavigationTest, AReasonIsLoggedOnceAfterTheWindowHasOpened) {
  auto bank = std::make_shared<BankFormNavigation>();
  EXPECT_EQ(bank->Tab(), BankTab::Best);
  EXPECT_EQ(bank->SubTab(), BankSubTab::Bestsellers);
  // With() hands back the navigation itself, which the address comparison below proves, so calls
  // can be chained without working on a copy.
  auto& same = bank->OpenAtCrystalOffers().With(
      PurchaseReason::NotEnoughOffer(static_cast<OfferTypeId>(12)));
  EXPECT_EQ(&same, bank.get());
  EXPECT_EQ(bank->Tab(), BankTab::Supplies);
  EXPECT_EQ(bank->SubTab(), BankSubTab::Crystals);
  bank->Open();
  EXPECT_THAT(sent, IsEmpty());  // not before the window is shown

  Drain();
  ASSERT_TRUE(bank->IsOpened());
  EXPECT_EQ(forms->Current()->Name(), "BankForm");
  EXPECT_THAT(SentInputs(), ElementsAre(R"(LogOpenBank {"m":{"m":1,"o":12}})"));
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, kNoLogWarning));
}

TEST_F(BankFormNavigationTest, ASecondReasonReplacesTheFirstAndOneLogIsSent) {
  auto bank = std::make_shared<BankFormNavigation>();
  bank->OpenAtSoftCurrencyOffers()
      .With(PurchaseReason::NotEnoughOffer(static_cast<OfferTypeId>(12)))
      .With(PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader));
  EXPECT_EQ(bank->SubTab(), BankSubTab::SoftCurrency);
  EXPECT_EQ(bank->Reason(), PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader));
  bank->Open();
  Drain();
  // The payload holds the header click alone; nothing of the first reason, such as its offer 12,
  // is merged in.
  EXPECT_THAT(SentInputs(), ElementsAre(R"(LogOpenBank {"b":2})"));
}

TEST_F(BankFormNavigationTest, WithoutAReasonTheFormOpensWithOneWarningAndNoLog) {
  auto bank = std::make_shared<BankFormNavigation>(BankTab::Hospital, BankSubTab::Bestsellers);
  bank->Open();
  Drain();
  EXPECT_TRUE(bank->IsOpened());
  EXPECT_EQ(bank->Tab(), BankTab::Hospital);
  EXPECT_FALSE(bank->Reason().has_value());
  EXPECT_THAT(sent, IsEmpty());
  // The count covers the whole Warn level, so any second warning during the opening fails the test
  // too.
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Warn), 1U);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, kNoLogWarning));
}

TEST_F(BankFormNavigationTest, TheNavigationOwnsItsOneOpenHandler) {
  auto bank = std::make_shared<BankFormNavigation>();
  // The navigation has not been opened yet, so the handler is already taken once construction
  // ends.
  EXPECT_THROW(bank->IfOpen([](BankFormNavigation&) {}), base::InvalidOperationException);
}

TEST_F(BankFormNavigationTest, AnOpeningCancelledBeforeTheWindowShowedLogsNothing) {
  auto bank = std::make_shared<BankFormNavigation>();
  bank->With(PurchaseReason::BankClicked(BankButtonClickFrom::GlobalMap));
  bank->Open();
  // Close() has to come before Drain(), while the opening is still queued. A reason is set, so the
  // empty `sent` comes from the cancelling and not from a missing reason.
  bank->Close();
  Drain();
  EXPECT_THAT(sent, IsEmpty());
}

}  // namespace
}  // namespace game
