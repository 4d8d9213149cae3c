/*
 * Checks the wrapper through which a player's balance is read, compared, lowered and raised. The
 * fixture puts a recording event queue in place, so each test can compare the stored balance with
 * the number of change events raised. Subtract and Add return an undo that applies the opposite
 * amount to whatever balance is held at that moment, which matters when server data is merged in
 * between. The final test covers the JSON form and the hash of the account data itself.
 */
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

Resources Amount(double crystals, double softCurrency = 0) {
  Resources amount = Resources::OfCrystals(crystals);
  amount.SoftCurrency = softCurrency;
  return amount;
}

class SpAccountWrapperTest : public ::testing::Test {
 protected:
  // Each test starts with 10 crystals and no soft currency, unless it sets its own balance.
  SpAccountWrapperTest() {
    data->AccountData = std::make_shared<UserAccountData>();
    SetBalance(Amount(10));
  }

  // Stores a copy in a new object, so pointers taken from the previous balance no longer refer to
  // the one held.
  void SetBalance(const Resources& balance) {
    data->AccountData->Resources = std::make_shared<Resources>(balance);
  }
  // Reads the stored data directly and not through the wrapper under test. Both AccountData and
  // its Resources must be set.
  const Resources& Balance() const { return *data->AccountData->Resources; }
  // Counts by the start of the recorded name, so whatever follows the prefix does not matter; a
  // match adds 1 and any other name adds 0.
  size_t Changes() const {
    size_t count = 0;
    for (const auto& name : events->Recorded())
      count += name.starts_with("AccountWrapper.OnChanged");
    return count;
  }

  // Comes before queue, which takes it as the event queue service, and both are in place before
  // the wrapper is built.
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
  SpAccountWrapper account{model, data};
};

TEST_F(SpAccountWrapperTest, TheBalanceIsHandedOutAsACopy) {
  Resources copy = account.Resources();
  EXPECT_EQ(copy.Crystals, 10);
  // Changing the returned value must leave the stored balance alone, and neither the read nor this
  // change may raise an event.
  copy.Add(Amount(5));
  EXPECT_EQ(Balance().Crystals, 10);
  EXPECT_EQ(account.Resources().Crystals, 10);
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(SpAccountWrapperTest, EnoughMeansEveryCurrencyAtLeastTheAmountWithoutTolerance) {
  struct Case {
    Resources required;
    bool enough;
  };
  // Held are 10 crystals and 0 soft currency. 10.0005 is refused for a shortfall of 0.0005, (10,
  // 1) for the second currency alone, and negative requirements are met.
  const std::vector<Case> cases = {
      {Amount(10), true},       {Amount(9.5), true},  {Amount(10, 1), false},
      {Amount(10.0005), false}, {Amount(0, 0), true}, {Amount(-1, -1), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(json::ToJsonStr(c.required));
    EXPECT_EQ(account.HasEnough(c.required), c.enough);
    // HasEnough and EnsureHasEnough must agree on every case: one says false exactly where the
    // other throws.
    if (c.enough) {
      EXPECT_NO_THROW(account.EnsureHasEnough(c.required));
    } else {
      EXPECT_THROW(account.EnsureHasEnough(c.required), core::LogicException);
    }
  }
}

TEST_F(SpAccountWrapperTest, NotEnoughFailsWithCodeFiveAndBothAmountsAsJson) {
  SetBalance(Amount(3));
  try {
    account.EnsureHasEnough(Amount(5));
    FAIL() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), static_cast<int32_t>(ErrorCodes::Generic_NotEnoughResources));
    // The required amount comes first and the held one second, both as JSON, and the whole text is
    // compared.
    EXPECT_STREQ(e.what(),
                 "User doesn't have enough resources.Required [ {\"g\":5,\"t\":0} ] but has [ "
                 "{\"g\":3,\"t\":0} ].");
  }
  EXPECT_EQ(Balance().Crystals, 3);  // nothing changed
}

TEST_F(SpAccountWrapperTest, SubtractGoesBelowZeroAndItsUndoGivesTheAmountBack) {
  SetBalance(Amount(3, 7));
  // Subtract does not check the balance itself: 3 - 5 leaves -2. A caller that must not overdraw
  // has to call EnsureHasEnough first.
  auto undo = account.Subtract(Amount(5, 2));
  EXPECT_EQ(Balance().Crystals, -2);
  EXPECT_EQ(Balance().SoftCurrency, 5);
  EXPECT_EQ(Changes(), 1u);

  ASSERT_TRUE(undo);
  // The undo adds the amount back, -2 + 5 = 3 and 5 + 2 = 7, and is a change of its own with a
  // second event.
  undo->Undo(model);
  EXPECT_EQ(Balance().Crystals, 3);
  EXPECT_EQ(Balance().SoftCurrency, 7);
  EXPECT_EQ(Changes(), 2u);
}

TEST_F(SpAccountWrapperTest, AddRaisesTheBalanceAndItsUndoTakesTheSameAmountBack) {
  SetBalance(Amount(3, 7));
  auto undo = account.Add([](Resources& amount) {
    amount.Crystals = 5;
    amount.SoftCurrency = 1;
  });
  EXPECT_EQ(Balance().Crystals, 8);
  EXPECT_EQ(Balance().SoftCurrency, 8);
  EXPECT_EQ(Changes(), 1u);

  ASSERT_TRUE(undo);
  undo->Undo(model);
  EXPECT_EQ(Balance().Crystals, 3);
  EXPECT_EQ(Balance().SoftCurrency, 7);
  EXPECT_EQ(Changes(), 2u);
}

TEST_F(SpAccountWrapperTest, TheSetterFormsBuildTheAmountFromEmpty) {
  EXPECT_TRUE(account.HasEnough([](Resources& amount) { amount.Crystals = 10; }));
  // Both currencies set by one setter are required together; 10 crystals are there, but the 1 soft
  // currency is not.
  EXPECT_FALSE(account.HasEnough([](Resources& amount) {
    amount.Crystals = 10;
    amount.SoftCurrency = 1;
  }));
  EXPECT_THROW(account.EnsureHasEnough([](Resources& amount) { amount.SoftCurrency = 1; }),
               core::LogicException);
  // Goes through the read-only interface to show that the setter form can be used there as well.
  const ISpAccountWrapperReadonly& readonly = account;
  EXPECT_TRUE(readonly.HasEnough([](Resources& amount) { amount.Crystals = 2; }));

  // The setter leaves crystals at zero, so only soft currency moves: 0 - 4 = -4.
  auto undo = account.Subtract([](Resources& amount) { amount.SoftCurrency = 4; });
  EXPECT_EQ(Balance().Crystals, 10);
  EXPECT_EQ(Balance().SoftCurrency, -4);
  undo->Undo(model);
  EXPECT_EQ(Balance().SoftCurrency, 0);
}

TEST_F(SpAccountWrapperTest, AnAddUndoneAfterAMergeActsOnTheMergedBalance) {
  // 10 + 4 = 14, then the merge sets 20, and the undo takes 4 from that: 16. Restoring a
  // remembered balance would give 10 and lose the merged value.
  auto undo = account.Add(Amount(4));
  UserAccountData incoming;
  incoming.Resources = std::make_shared<Resources>(Amount(20));
  data->AccountData->Update(model.user, incoming);
  // Taken after the merge, so that only events raised by the undo are counted.
  const size_t before = Changes();

  undo->Undo(model);
  EXPECT_EQ(Balance().Crystals, 16);
  EXPECT_EQ(Changes(), before + 1);
}

TEST_F(SpAccountWrapperTest, AnUndoRecordedBeforeAMergeActsOnTheMergedBalance) {
  // The counterpart for a subtraction: 10 - 4 = 6, the merge sets 20, and the undo gives 4 back on
  // top of it: 24.
  auto undo = account.Subtract(Amount(4));
  UserAccountData incoming;
  incoming.Resources = std::make_shared<Resources>(Amount(20));
  const auto* merged = incoming.Resources.get();
  data->AccountData->Update(model.user, incoming);
  EXPECT_EQ(data->AccountData->Resources.get(), merged);  // the reply's object is taken

  undo->Undo(model);
  EXPECT_EQ(Balance().Crystals, 24);
}

TEST_F(SpAccountWrapperTest, AnAbsentBalanceIsEmptyAndAReplyWithoutOneKeepsTheHeldBalance) {
  data->AccountData->Resources = nullptr;
  EXPECT_EQ(account.Resources().Crystals, 0);
  EXPECT_FALSE(account.HasEnough(Amount(1)));
  EXPECT_TRUE(account.HasEnough(Amount(0)));
  // With no balance held, Subtract starts from zero and creates one: 0 - 2 = -2. The cast discards
  // the undo on purpose.
  static_cast<void>(account.Subtract(Amount(2)));
  EXPECT_EQ(Balance().Crystals, -2);

  const auto* held = data->AccountData->Resources.get();
  // Parsed from an empty object, the incoming data has no balance, and the merge must then keep
  // the very object already held.
  UserAccountData incoming = *json::FromJsonStr<UserAccountData>("{}");
  data->AccountData->Update(model.user, incoming);
  EXPECT_EQ(data->AccountData->Resources.get(), held);
}

TEST_F(SpAccountWrapperTest, WithoutAnAccountPartTheReadsFail) {
  // A missing account part is not treated like a missing balance: the calls throw instead of
  // assuming zero, and the failed Subtract raises no event.
  data->AccountData = nullptr;
  EXPECT_THROW(static_cast<void>(account.Resources()), base::InvalidOperationException);
  EXPECT_THROW(static_cast<void>(account.Subtract(Amount(1))), base::InvalidOperationException);
  EXPECT_EQ(Changes(), 0u);
}

TEST(UserAccountDataTest, TheBalanceTravelsUnderItsShortKeysAndAloneMakesTheHash) {
  auto read = json::FromJsonStr<UserAccountData>(R"({"r":{"g":5.5,"t":2.0}})");
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->Resources);
  EXPECT_EQ(read->Resources->Crystals, 5.5);
  EXPECT_EQ(read->Resources->SoftCurrency, 2);
  // The account's hash is the balance's hash unchanged, with nothing further mixed in.
  EXPECT_EQ(read->CalcHash(), read->Resources->CalcHash());
  EXPECT_EQ(read->Resources->CalcHash(), static_cast<int32_t>(core::Hash::Of(5.5).With(2.0)));
  EXPECT_EQ(json::ToJsonStr(*read), R"({"r":{"g":5.5,"t":2}})");
}

}  // namespace
}  // namespace game
