// The bank storage's lookups of the entry list by type and by id answer as a walk of the list
// does after every kind of edit, undo and merge; and the part's list merge, which matches records
// through an index of the incoming list, gives what the landed list merge gives, order and
// identities included, with ids repeated on either side.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "json/json_main.h"
#include "support/modules_user.h"

namespace game {
namespace {

constexpr int32_t kIndexTypes = 12;  // the lookups are checked for types and ids 0..11
constexpr int32_t kIndexIds = 12;

class BankItemIndexTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  BankItemIndexTest() { model.player = user; }
  ~BankItemIndexTest() override { user->Dispose(); }

  void Hold(const std::string& bank) {
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(bank);
  }
  SpBankStorageWrapper& Bank() { return *user->BankStorage(); }
  std::vector<std::shared_ptr<BankItem>>& List() { return *data->BankStorageData->NewBankItems; }

  // Every lookup against the walk of the list in order, the lookups' former form.
  void ExpectLookupsAsTheWalk(const std::string& step) {
    SCOPED_TRACE(step);
    const auto walk = [this](auto matches) -> std::shared_ptr<BankItem> {
      for (const auto& entry : List()) {
        if (entry && matches(*entry)) return entry;
      }
      return nullptr;
    };
    for (int32_t type = 0; type < kIndexTypes; ++type) {
      const auto typeId = static_cast<BankItemTypeId>(type);
      EXPECT_EQ(Bank().Item(typeId), walk([&](const BankItem& e) { return e.TypeId == typeId; }))
          << "type " << type;
    }
    for (int32_t id = 0; id < kIndexIds; ++id) {
      EXPECT_EQ(Bank().Item(id), walk([&](const BankItem& e) { return e.Id == id; }))
          << "id " << id;
    }
  }
};

TEST_F(BankItemIndexTest, AddsCountChangesRemovalsAndTheirUndoKeepTheFirstOfATypeInListOrder) {
  // Type 7 twice, type 8 once; an id the server sent twice.
  Hold(R"({"n":7,"b":[{"i":4,"t":7,"c":2},{"i":5,"t":8,"c":1},{"i":6,"t":7,"c":3,"d":0.5},)"
       R"({"i":5,"t":9,"c":1}]})");
  ExpectLookupsAsTheWalk("held");

  auto addNew = Bank().Add(static_cast<BankItemTypeId>(10), 2, std::nullopt);
  ExpectLookupsAsTheWalk("a new type appended");
  auto addWithShare = Bank().Add(static_cast<BankItemTypeId>(8), 1, 0.75);
  ExpectLookupsAsTheWalk("an entry of a held type appended");
  EXPECT_EQ(Bank().Item(static_cast<BankItemTypeId>(8))->Id, 5);
  auto addToFirst = Bank().Add(static_cast<BankItemTypeId>(7), 4, std::nullopt);
  EXPECT_EQ(List()[0]->Count, 6) << "the first entry of the type takes the count";
  ExpectLookupsAsTheWalk("a count added");

  // Emptying the first entry of type 7 makes the later one the first.
  auto removeFirst = Bank().Remove(static_cast<BankItemTypeId>(7), 6);
  EXPECT_EQ(Bank().Item(static_cast<BankItemTypeId>(7))->Id, 6);
  ExpectLookupsAsTheWalk("the first of a type removed");
  auto removeSecond = Bank().Remove(static_cast<BankItemTypeId>(7), 3);
  EXPECT_EQ(Bank().Item(static_cast<BankItemTypeId>(7)), nullptr);
  ExpectLookupsAsTheWalk("the last of a type removed");
  auto removeShared = Bank().Remove(5, 1);
  EXPECT_EQ(Bank().Item(5)->TypeId, static_cast<BankItemTypeId>(9))
      << "the entry that repeats the id answers now";
  ExpectLookupsAsTheWalk("the first of a repeated id removed");
  auto addAgain = Bank().Add(static_cast<BankItemTypeId>(7), 1, std::nullopt);
  ExpectLookupsAsTheWalk("a removed type added again");

  // The undo runs the edits back, last first.
  for (auto* undo : {&addAgain, &removeShared, &removeSecond, &removeFirst, &addToFirst,
                     &addWithShare, &addNew}) {
    (*undo)->Undo(model);
    ExpectLookupsAsTheWalk("undone, " + json::ToJsonStr(List()));
  }
  EXPECT_EQ(json::ToJsonStr(List()),
            R"([{"i":4,"t":7,"c":2},{"i":5,"t":8,"c":1},{"i":6,"t":7,"c":3,"d":0.5},)"
            R"({"i":5,"t":9,"c":1}])");
}

TEST_F(BankItemIndexTest, AListChangedBehindTheWrappersBackIsStillAnsweredAsTheWalk) {
  Hold(R"({"n":3,"b":[{"i":1,"t":7,"c":2},{"i":2,"t":8,"c":1}]})");
  ExpectLookupsAsTheWalk("held");
  auto entry = std::make_shared<BankItem>();
  entry->Id = 2;
  entry->TypeId = static_cast<BankItemTypeId>(8);
  List().insert(List().begin(), entry);
  EXPECT_EQ(Bank().Item(2), entry);
  ExpectLookupsAsTheWalk("an entry put first without the wrapper");
  data->BankStorageData = std::make_shared<UserBankStorageData>(*data->BankStorageData);
  List().erase(List().begin());
  ExpectLookupsAsTheWalk("a copy of the part, changed");
}

// One list merged both ways: the part's merge and the landed helper with the id comparer.
struct MergeCase {
  const char* name;
  const char* held;      // a bank part's JSON
  const char* incoming;  // the server's copy
};

// The merged list as "id:type:count" and where each record came from: "h<i>" the held list's
// i-th record, "n" an incoming one.
template <class T>
std::string MergedShape(const std::vector<std::shared_ptr<T>>& before,
                        const std::optional<std::vector<std::shared_ptr<T>>>& merged) {
  if (!merged) return "-";
  std::string shape = json::ToJsonStr(*merged) + " ";
  for (const auto& record : *merged) {
    std::string from = "n";
    for (size_t at = 0; at < before.size(); ++at) {
      if (before[at] == record) from = "h" + std::to_string(at);
    }
    shape += from + " ";
  }
  return shape;
}

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> LandedMerge(
    SpUserWrapper& user, std::optional<std::vector<std::shared_ptr<T>>> held,
    std::optional<std::vector<std::shared_ptr<T>>> incoming) {
  UpdatableExtensions::UpdateAll(
      user, held, std::move(incoming),
      UpdatableExtensions::Comparer<T>([](const T& a, const T& b) { return a.Id == b.Id; }));
  return held;
}

TEST_F(BankItemIndexTest, TheMergeGivesTheLandedMergesListsAndLookupsWithRepeatedIds) {
  const MergeCase cases[] = {
      {"drops, updates and appends",
       R"({"b":[{"i":1,"t":1,"c":1},{"i":2,"t":2,"c":1},{"i":3,"t":3,"c":1}],)"
       R"("o":[{"i":1,"t":1},{"i":2,"t":2}],"c":[{"i":1,"t":1},{"i":2,"t":2}]})",
       R"({"b":[{"i":4,"t":1,"c":5},{"i":3,"t":3,"c":9},{"i":1,"t":4,"c":2}],)"
       R"("o":[{"i":3,"t":3},{"i":2,"t":5}],"c":[{"i":2,"t":3},{"i":5,"t":5}]})"},
      {"an id twice in the server's list: the first one merges, the second is dropped",
       R"({"b":[{"i":1,"t":1,"c":1},{"i":2,"t":2,"c":1}],"o":[{"i":1,"t":1}],"c":[{"i":1,"t":1}]})",
       R"({"b":[{"i":2,"t":5,"c":3},{"i":2,"t":6,"c":4},{"i":7,"t":1,"c":1},{"i":7,"t":2,"c":2}],)"
       R"("o":[{"i":1,"t":3},{"i":1,"t":4}],"c":[{"i":9,"t":1},{"i":9,"t":2},{"i":1,"t":8}]})"},
      {"an id twice in the held list: both merge with the same incoming record",
       R"({"b":[{"i":3,"t":1,"c":1},{"i":4,"t":2,"c":1},{"i":3,"t":3,"c":1}],)"
       R"("o":[{"i":2,"t":1,"r":{"p":{}},"rp":{"d":{}}},{"i":2,"t":2}],"c":[{"i":1,"t":1},{"i":1,"t":2}]})",
       R"({"b":[{"i":3,"t":4,"c":7},{"i":3,"t":5,"c":8}],)"
       R"("o":[{"i":2,"t":6,"r":{"p":{}},"rp":{"d":{}}}],"c":[{"i":1,"t":3}]})"},
      {"nothing kept", R"({"b":[{"i":1,"t":1,"c":1}],"o":[{"i":1,"t":1}],"c":[{"i":1,"t":1}]})",
       R"({"b":[],"o":[],"c":[{"i":2,"t":2},{"i":2,"t":3}]})"},
      {"no held lists", R"({})",
       R"({"b":[{"i":1,"t":1,"c":1},{"i":1,"t":2,"c":1}],"o":[{"i":1,"t":1}],"c":[]})"},
      {"no incoming lists",
       R"({"b":[{"i":1,"t":1,"c":1}],"o":[{"i":1,"t":1}],"c":[{"i":1,"t":1}]})", R"({})"},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same records for both merges: each merge gets its own copy of the incoming list.
    Hold(c.held);
    UserBankStorageData& part = *data->BankStorageData;
    if (part.NewBankItems) ExpectLookupsAsTheWalk("held");  // the index built before the merge
    const auto goods = part.NewBankItems.value_or(std::vector<std::shared_ptr<BankItem>>{});
    const auto offers =
        part.PurchasedOffers.value_or(std::vector<std::shared_ptr<PurchasedOffer>>{});
    const auto chests = part.Chests.value_or(std::vector<std::shared_ptr<RewardChest>>{});
    const auto landed = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(c.held);
    const auto landedIncoming = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(c.incoming);
    const std::string expectedGoods =
        MergedShape(landed->NewBankItems.value_or(std::vector<std::shared_ptr<BankItem>>{}),
                    LandedMerge(*user, landed->NewBankItems, landedIncoming->NewBankItems));
    const std::string expectedOffers = MergedShape(
        landed->PurchasedOffers.value_or(std::vector<std::shared_ptr<PurchasedOffer>>{}),
        LandedMerge(*user, landed->PurchasedOffers, landedIncoming->PurchasedOffers));
    const std::string expectedChests =
        MergedShape(landed->Chests.value_or(std::vector<std::shared_ptr<RewardChest>>{}),
                    LandedMerge(*user, landed->Chests, landedIncoming->Chests));

    part.Update(*user, *json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(c.incoming));
    EXPECT_EQ(MergedShape(goods, part.NewBankItems), expectedGoods);
    EXPECT_EQ(MergedShape(offers, part.PurchasedOffers), expectedOffers);
    EXPECT_EQ(MergedShape(chests, part.Chests), expectedChests);
    if (part.NewBankItems) ExpectLookupsAsTheWalk("merged");

    // The index follows what comes after the merge too.
    auto added = Bank().Add(static_cast<BankItemTypeId>(1), 1, 0.5);
    ExpectLookupsAsTheWalk("merged, then an entry appended");
    added->Undo(model);
    ExpectLookupsAsTheWalk("merged, then the append undone");
  }
}

}  // namespace
}  // namespace game
