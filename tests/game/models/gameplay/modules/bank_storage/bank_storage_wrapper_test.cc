// The player's bank storage beyond additions: lookups in both forms, removals with their undo,
// the numbering of purchased offers and chests, the merge of the server's copy and the expiry of
// purchased offers.
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/events/n_event_purchased_offer_expired.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/modules_user.h"

namespace game {
namespace {

// Typed as BankItemTypeId to pick the lookups by good. A plain integer picks those by entry id.
constexpr auto kStoredGood = static_cast<BankItemTypeId>(7);
// A fixed moment, so the expiry test does not depend on the clock.
const base::DateTime kBankNow = base::DateTime::FromUnixTimeMilliseconds(1767225600000);

// Runs the storage wrapper of a real player over data written as JSON. The goods come in two
// forms, a list of entries with ids or a map with one row per type, and the tests put the same
// calls to both.
class BankStorageWrapperTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // Undo steps and timed events are handed the model and not the wrapper, so the model has to know
  // this player.
  BankStorageWrapperTest() { model.player = user; }
  ~BankStorageWrapperTest() override { user->Dispose(); }

  // Swaps the whole storage under the existing player. The wrapper reads the current data, so a
  // test may call this several times.
  void Hold(const char* bank) {
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(bank);
  }
  SpBankStorageWrapper& Bank() { return *user->BankStorage(); }
  // Shows the list and then the map, with "-" for a form that is absent. An emptied map prints as
  // {}, so the two cases stay apart.
  std::string StoredGoods() const {
    const auto& bank = *data->BankStorageData;
    return (bank.NewBankItems ? json::ToJsonStr(*bank.NewBankItems) : "-") + " " +
           (bank.Items ? json::ToJsonStr(*bank.Items) : "-");
  }
  // Counts the storage's change events since the previous call. The record is read before Deliver,
  // which uses it up, so a second call starts from zero.
  size_t BankChanges() {
    const auto recorded = events->Recorded();
    events->Deliver();
    return static_cast<size_t>(std::count(recorded.begin(), recorded.end(),
                                          "BankStorageWrapper.OnChanged(IGameplayModelReadonly)"));
  }
};

TEST_F(BankStorageWrapperTest, LookupsReadTheEntryListOrTheMap) {
  Hold(R"({"n":9,"b":[{"i":4,"t":7,"c":2},{"i":5,"t":7,"c":3},{"i":6,"t":8,"c":1}]})");
  EXPECT_EQ(Bank().Item(kStoredGood)->Id, 4) << "the first entry of the type";
  // The number is an entry id here, so this is the count of entry 5 alone and not the sum for good
  // 7. An unknown id or type counts as zero and does not throw.
  EXPECT_EQ(Bank().CountOf(5), 3);
  EXPECT_EQ(Bank().CountOf(static_cast<BankItemTypeId>(99)), 0);
  EXPECT_EQ(Bank().CountOf(99), 0);
  EXPECT_EQ(Bank().Items().size(), 3u);

  Hold(R"({"n":1,"i":{"7":{"t":7,"c":4}}})");
  EXPECT_EQ(Bank().CountOf(kStoredGood), 4);
  // Rows of the map carry the default id 0, so a search by id must not match them by accident.
  EXPECT_EQ(Bank().Item(0), nullptr) << "no entry ids in the per-type form";
  EXPECT_EQ(Bank().Items().size(), 1u);
  EXPECT_TRUE(Bank().RewardChests().empty());
  EXPECT_TRUE(Bank().PurchasedOffers().empty());

  // The Required forms throw where the plain lookups give null or zero. The message uses the
  // good's name if the type has one and its number otherwise.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)Bank().RequiredItem(BankItemTypeId::Crystals); }),
            "Bank item 'Crystals' was not found.");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)Bank().RequiredItem(static_cast<BankItemTypeId>(12)); }),
            "Bank item '12' was not found.");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Bank().RequiredItem(3); }),
            "Couldn't find bank item with [ 3 ] id.");
  // Written out by hand because the error's code is checked along with its text.
  try {
    (void)Bank().RequiredPurchasedOffer(41);
    ADD_FAILURE() << "no purchased offer 41";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 200);
    EXPECT_STREQ(e.what(), "User doesn't have purchased offer with id '41'.");
  }
}

// Every case removes, compares both forms, then undoes and compares again. Taking 2 of 5 leaves 3
// in the list, taking 4 of 5 leaves 1 in the map, and taking all 5 drops the row in either form.
TEST_F(BankStorageWrapperTest, ARemovalDropsAnEmptiedEntryAndItsUndoBringsItBack) {
  struct Case {
    const char* name;
    const char* held;
    int32_t count;
    const char* after;
  };
  const Case cases[] = {
      {"a list: part of the count", R"({"n":6,"b":[{"i":4,"t":7,"c":5},{"i":5,"t":8,"c":1}]})", 2,
       R"([{"i":4,"t":7,"c":3},{"i":5,"t":8,"c":1}] -)"},
      {"a list: the whole count", R"({"n":6,"b":[{"i":4,"t":7,"c":5},{"i":5,"t":8,"c":1}]})", 5,
       R"([{"i":5,"t":8,"c":1}] -)"},
      {"the map: part of the count", R"({"n":1,"i":{"7":{"t":7,"c":5}}})", 4,
       R"(- {"7":{"i":0,"t":7,"c":1}})"},
      {"the map: the whole count", R"({"n":1,"i":{"7":{"t":7,"c":5}}})", 5, R"(- {})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(c.held);
    const std::string before = StoredGoods();
    auto undo = Bank().Remove(kStoredGood, c.count);
    EXPECT_EQ(StoredGoods(), c.after);
    ASSERT_NE(undo, nullptr);
    undo->Undo(model);
    // The comparison is by text, so in the list entry 4 must return ahead of entry 5 and not at
    // the end.
    EXPECT_EQ(StoredGoods(), before) << "the entry back in its place, with its count";
  }
  Hold(R"({"n":6,"b":[{"i":4,"t":7,"c":5}]})");
  EXPECT_THROW((void)Bank().Remove(9, 1), core::LogicException);
}

// New ids follow the stored last ids, whatever id the object brought along: after 40 come 41 and
// 42, and after chest 3 comes 4.
TEST_F(BankStorageWrapperTest, OffersAndChestsAreNumberedAfterTheLastIds) {
  Hold(R"({"n":1,"l":40,"ci":3})");
  auto first = std::make_shared<PurchasedOffer>();
  first->Id = 7;  // a server answer's id is replaced
  auto second = std::make_shared<PurchasedOffer>();
  Bank().Add(first);
  Bank().Add(second);
  EXPECT_EQ(first->Id, 41);
  EXPECT_EQ(second->Id, 42);
  EXPECT_EQ(Bank().PurchasedOffer(42), second);
  // Each added or removed offer raises one change. This call also clears the record for the next
  // count.
  EXPECT_EQ(BankChanges(), 2u);
  Bank().Remove(*first);
  EXPECT_EQ(Bank().PurchasedOffers().size(), 1u);
  EXPECT_EQ(BankChanges(), 1u);

  auto chest = std::make_shared<RewardChest>();
  chest->TypeId = static_cast<RewardChestTypeId>(5);
  Bank().Add(chest);
  EXPECT_EQ(chest->Id, 4);
  EXPECT_EQ(data->BankStorageData->LastChestId, 4);
  EXPECT_EQ(Bank().RewardChest(4), chest);
  Bank().Remove(*chest);
  EXPECT_EQ(Bank().RewardChest(4), nullptr);
  Bank().Visit();
  EXPECT_TRUE(Bank().Visited());
  EXPECT_EQ(BankChanges(), 0u) << "chests and the visit raise nothing";
}

// A collection in the server's copy decides what is held: offer 1 is missing there and goes, 2 is
// matched, 3 is new. A collection the copy leaves out is not touched, so both chests stay even
// though the last chest id moves to 5.
TEST_F(BankStorageWrapperTest, AServerCopyMergesEachCollectionAndKeepsAnAbsentOne) {
  Hold(R"({"n":3,"b":[{"i":1,"t":7,"c":2}],"l":2,"o":[{"i":1,"t":5},{"i":2,"t":6}],)"
       R"("ci":2,"c":[{"i":1,"t":4},{"i":2,"t":5}]})");
  // Kept from before the merge, to show that the same object is still held and references to it
  // remain valid.
  const auto keptOffer = Bank().PurchasedOffer(2);
  auto incoming = json::FromJsonStr<UserBankStorageData>(
      R"({"n":4,"b":[{"i":1,"t":7,"c":1},{"i":3,"t":8,"c":1}],"l":3,)"
      R"("o":[{"i":2,"t":6},{"i":3,"t":9}],"ci":5,"v":true})");
  data->BankStorageData->Update(*user, *incoming);
  const auto& bank = *data->BankStorageData;
  EXPECT_EQ(bank.NextBankItemId, 4);
  EXPECT_EQ(bank.LastPurchasedOfferId, 3);
  EXPECT_EQ(bank.LastChestId, 5);
  EXPECT_TRUE(bank.Visited);
  EXPECT_EQ(StoredGoods(), R"([{"i":1,"t":7,"c":1},{"i":3,"t":8,"c":1}] -)");
  EXPECT_EQ(Bank().PurchasedOffer(1), nullptr);
  EXPECT_EQ(Bank().PurchasedOffer(2), keptOffer) << "a matched offer is updated in place";
  EXPECT_NE(Bank().PurchasedOffer(3), nullptr);
  EXPECT_EQ(Bank().RewardChests().size(), 2u) << "no chests in the copy: the held ones stay";
  // The whole merge raises one change, however many entries it altered.
  EXPECT_EQ(BankChanges(), 1u);
}

// Offer 1 has no end, 2 ends after two hours, 3 and 4 both after one. Just one event is given per
// request, for the earliest end, and the list order settles a tie.
TEST_F(BankStorageWrapperTest, TheEarliestDueOfferWithAnEndExpires) {
  Hold(R"({"n":1,"l":4,"o":[{"i":1,"t":5},{"i":2,"t":5},{"i":3,"t":5},{"i":4,"t":5}]})");
  auto& offers = *data->BankStorageData->PurchasedOffers;
  offers[1]->Until = kBankNow + base::TimeSpan::FromHours(2);
  offers[2]->Until = kBankNow + base::TimeSpan::FromHours(1);
  offers[3]->Until = kBankNow + base::TimeSpan::FromHours(1);
  UserBankStorageData& part = *data->BankStorageData;
  const base::DateTime due = kBankNow + base::TimeSpan::FromHours(1);
  // One tick before the first end nothing is due, which fixes the boundary: an offer expires at
  // its end and not earlier.
  EXPECT_EQ(part.GetNextEvent(model, due - base::TimeSpan::FromTicks(1)), nullptr)
      << "an offer without an end, and ends after the time, are not due";

  auto event = part.GetNextEvent(model, kBankNow + base::TimeSpan::FromHours(3));
  ASSERT_TRUE(event);
  // The event carries the offer's own end, although the search reached two hours further.
  EXPECT_EQ(event->Time(), due);
  auto* expiry = dynamic_cast<NEventPurchasedOfferExpired*>(event.get());
  ASSERT_TRUE(expiry);
  EXPECT_EQ(expiry->Expired()->Id, 3) << "the first of equal ends";
  event->PostProcess(model, due);
  EXPECT_EQ(Bank().PurchasedOffer(3), nullptr);
  // Only offer 3 is removed. Offer 4 ends at the same moment and stays for an event of its own.
  EXPECT_EQ(offers.size(), 3u);
  EXPECT_EQ(BankChanges(), 1u);
}

// Each row drops the part that decided the row before, so the first still holds all three and
// counts as currency, the second as an inventory good and the last as an effect. A row with none
// of them throws.
TEST(BankItemTypeTest, AGoodsKindIsCurrencyThenInventoryThenEffect) {
  struct Case {
    const char* row;
    BankItemDataType kind;
  };
  const Case cases[] = {
      {R"({"i":1,"r":{"r":{}},"v":{"i":3},"e":{"i":1}})", BankItemDataType::Resources},
      {R"({"i":1,"v":{"i":3},"e":{"i":1}})", BankItemDataType::InventoryItem},
      {R"({"i":1,"e":{"i":1,"p":0.5,"d":12}})", BankItemDataType::Effect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(BankItemDataExtension::GetDataTypeId(*json::FromJsonStr<BankItemType>(c.row)),
              c.kind);
  }
  EXPECT_THROW(BankItemDataExtension::GetDataTypeId(BankItemType{}),
               base::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace game
