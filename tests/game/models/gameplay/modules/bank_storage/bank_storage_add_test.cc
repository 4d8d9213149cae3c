// Goods added to the player's bank storage: the entry-list form, the per-type form, a server copy
// with both, a player's data without the part, and the undo of an addition.
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"

namespace game {
namespace {

constexpr auto kBankGood = static_cast<BankItemTypeId>(7);

class BankStorageAddTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // The undo of an addition finds the bank storage through the model.
  BankStorageAddTest() { model.player = user; }
  ~BankStorageAddTest() override { user->Dispose(); }

  void Hold(const char* bank) {
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(bank);
  }
  SpBankStorageWrapper& Bank() { return *user->BankStorage(); }
  std::string Stored() const { return json::ToJsonStr(*data->BankStorageData); }
  // The stored entries of a bank record's text, an absent form as an empty one.
  static std::string EntriesOf(const std::string& bank) {
    const auto read = json::FromJsonStr<UserBankStorageData>(bank);
    const std::string list = read->NewBankItems ? json::ToJsonStr(*read->NewBankItems) : "[]";
    const std::string map = read->Items ? json::ToJsonStr(*read->Items) : "{}";
    return list + map;
  }
};

TEST_F(BankStorageAddTest, AnAdditionJoinsTheFirstEntryOfItsTypeOrMakesOneByTheForm) {
  struct Case {
    const char* name;
    const char* held;
    int32_t count;
    std::optional<double> coefficient;
    const char* stored;
    int32_t counted;  // CountOf the good after the addition
  };
  const Case cases[] = {
      {"a list: the first entry of the type, whatever its coefficient",
       R"({"n":5,"b":[{"i":4,"t":7,"c":2,"d":0.5},{"i":3,"t":7,"c":1}]})", 3, std::nullopt,
       R"({"n":5,"b":[{"i":4,"t":7,"c":5,"d":0.5},{"i":3,"t":7,"c":1}],"l":0,"ci":0,"v":0})", 5},
      {"a list: a coefficient always makes an entry of its own",
       R"({"n":5,"b":[{"i":4,"t":7,"c":2}]})", 1, 0.8,
       R"({"n":6,"b":[{"i":4,"t":7,"c":2},{"i":5,"t":7,"c":1,"d":0.8}],"l":0,"ci":0,"v":0})", 2},
      {"a list: a good not yet stored", R"({"n":5,"b":[]})", 2, std::nullopt,
       R"({"n":6,"b":[{"i":5,"t":7,"c":2}],"l":0,"ci":0,"v":0})", 2},
      {"the map: the type's entry, the coefficient dropped", R"({"n":5,"i":{"7":{"t":7,"c":2}}})",
       3, 0.8, R"({"n":5,"i":{"7":{"i":0,"t":7,"c":5}},"l":0,"ci":0,"v":0})", 5},
      {"the map: a good not yet stored", R"({"n":5,"i":{}})", 3, 0.8,
       R"({"n":5,"i":{"7":{"i":0,"t":7,"c":3}},"l":0,"ci":0,"v":0})", 3},
      {"neither form: a list", R"({"n":1})", 2, std::nullopt,
       R"({"n":2,"b":[{"i":1,"t":7,"c":2}],"l":0,"ci":0,"v":0})", 2},
      // A server copy with both forms: the list decides, as it does for every read.
      {"both forms: the list's entry of the type",
       R"({"n":5,"b":[{"i":4,"t":7,"c":2}],"i":{"7":{"t":7,"c":9}}})", 3, std::nullopt,
       R"({"n":5,"b":[{"i":4,"t":7,"c":5}],"i":{"7":{"i":0,"t":7,"c":9}},"l":0,"ci":0,"v":0})", 5},
      {"both forms: a good only the map holds", R"({"n":5,"b":[],"i":{"7":{"t":7,"c":9}}})", 2,
       std::nullopt,
       R"({"n":6,"b":[{"i":5,"t":7,"c":2}],"i":{"7":{"i":0,"t":7,"c":9}},"l":0,"ci":0,"v":0})", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(c.held);
    const std::string before = Stored();
    auto undo = Bank().Add(kBankGood, c.count, c.coefficient);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(Bank().CountOf(kBankGood), c.counted);
    ASSERT_NE(undo, nullptr);
    undo->Undo(model);
    // The undo takes the count back and an entry left below 1 goes; the counter stays.
    EXPECT_EQ(EntriesOf(Stored()), EntriesOf(before));
  }
}

TEST_F(BankStorageAddTest, APlayersDataWithoutTheBankGetsANewOne) {
  data->BankStorageData = nullptr;
  (void)Bank().Add(kBankGood, 2, std::nullopt);
  ASSERT_NE(data->BankStorageData, nullptr);
  EXPECT_EQ(Stored(), R"({"n":2,"b":[{"i":1,"t":7,"c":2}],"l":0,"ci":0,"v":0})");
  ASSERT_NE(Bank().Item(kBankGood), nullptr);
  EXPECT_EQ(Bank().Item(kBankGood)->Count, 2);
  EXPECT_EQ(Bank().Item(static_cast<BankItemTypeId>(8)), nullptr);
}

TEST_F(BankStorageAddTest, AServerCopyMergesTheEntriesInPlace) {
  Hold(R"({"n":5,"b":[{"i":4,"t":7,"c":2},{"i":3,"t":8,"c":1}]})");
  const auto kept = Bank().Item(kBankGood);
  auto incoming = json::FromJsonStr<UserBankStorageData>(
      R"({"n":9,"b":[{"i":4,"t":7,"c":6},{"i":8,"t":9,"c":1}]})");
  data->BankStorageData->Update(*user, *incoming);
  EXPECT_EQ(Stored(),
            R"({"n":9,"b":[{"i":4,"t":7,"c":6},{"i":8,"t":9,"c":1}],"l":0,"ci":0,"v":0})");
  EXPECT_EQ(Bank().Item(kBankGood), kept) << "the held entry stays, updated";
}

}  // namespace
}  // namespace game
