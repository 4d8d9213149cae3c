// The bank storage tab over a signed-in player: the four lists under each filter (a table over
// one storage), their orders, IsEmpty, a chest of a type the static data lacks, the filter bar's
// selection and its reset when the tab is shown again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/bank_storage_view_model.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Goods: 40 a weapon, 50 armour, 60 a wearable food, 70 a plain item, 1 coins. Offer types 20
// ("Zeta days", progressive), 21 ("Alpha gacha"), 22 ("Beta gacha", single) and 58 (a status).
// Chest types 1 ("Wooden chest") and 2 ("Iron chest").
constexpr std::string_view kStorageRowsStatics =
    R"({"i":{"i":[{"i":4,"q":{"w":{}}},{"i":5,"q":{}},{"i":6,"q":{},"f":{}},{"i":7}],"s":[]},)"
    R"("d":{"i":[{"i":40,"n":{"c":"bow"},"v":{"i":4}},{"i":50,"n":{"c":"cap"},"v":{"i":5}},)"
    R"({"i":60,"n":{"c":"apple"},"v":{"i":6}},{"i":70,"n":{"c":"rope"},"v":{"i":7}},)"
    R"({"i":1,"n":{"c":"coins"},"r":{"r":{"g":1}}}]},)"
    R"("t":{"i":[{"i":20,"t":2,"v":{"n":{"c":"Zeta days"}}},{"i":21,"t":1,"v":{"n":{"c":"Alpha gacha"}}},)"
    R"({"i":22,"t":3,"v":{"n":{"c":"Beta gacha"}}},{"i":58,"t":4,"v":{"n":{"c":"Premium"}}}]},)"
    R"("ru":{"i":[{"i":1,"n":{"c":"Wooden chest"},"r":[]},{"i":2,"n":{"c":"Iron chest"},"r":[]}]}})";

// Two gacha offers (22 before 21 in the model), a retention offer, a status offer, five goods
// and three chests (one of type 9, which the static data lacks).
constexpr std::string_view kStorageRows =
    R"({"o":[{"i":1,"t":22,"rt":3,"r":{"g":{}}},{"i":2,"t":21,"rt":1,"r":{"g":{}}},)"
    R"({"i":3,"t":20,"rt":2,"r":{"r":{"d":{}}},"rp":{"d":{}}},{"i":4,"t":58,"rt":4,"r":{}}],)"
    R"("b":[{"i":1,"t":70,"c":2},{"i":2,"t":40,"c":1},{"i":3,"t":60,"c":1},{"i":4,"t":50,"c":1},)"
    R"({"i":5,"t":1,"c":9}],)"
    R"("c":[{"i":1,"t":1},{"i":2,"t":9},{"i":3,"t":2}]})";

// Signs in a player whose storage is parsed from kStorageRows, shows the tab over it and reads the
// four lists back as plain vectors. A test changes something through Choose or Edit, lets a Frame
// pass and then compares whole vectors, so a wrong order fails as surely as a missing row.
class BankStorageTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    // The static data is in place before the sign-in and before the view model exists, since the
    // rows take their names and kinds from it by type id.
    statics->Set(test::ReadStaticData(kStorageRowsStatics));
    auto data = std::make_shared<UserGameData>();
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(kStorageRows);
    // A raw pointer into the signed-in data, kept so that tests can edit the storage in place. It
    // owns nothing; the local shared pointer ends with SetUp.
    player = data.get();
    SignIn(data);
    Frame();
    storage = std::make_shared<BankStorageViewModel>();
    storage->Enable();
    Frame();
  }
  void TearDown() override {
    // The view model goes before the base fixture takes down the services and the player it was
    // built over.
    storage.reset();
    SocialScreensFixture::TearDown();
  }

  void Choose(BankStorageFilterType type) {
    // The enum value doubles as the position in the bar, so the buttons must stay in enum order:
    // Equipment, for one, is At(2).
    storage->Filter->FilterTypes.At(static_cast<int32_t>(type))->Select();
    Frame();
  }
  // Joins two lists, retention rows first and gacha rows after them. That is why "[Zeta days]"
  // stands before "[Alpha gacha]" in the expected names: the order holds within each list and not
  // across both.
  std::vector<std::string> Offers() const {
    std::vector<std::string> names;
    for (const auto& row : storage->PurchasedRetentionOffers)
      names.push_back(row->Name.Value().value_or(""));
    for (const auto& row : storage->PurchasedGachaOffers)
      names.push_back(row->Name.Value().value_or(""));
    return names;
  }
  // Returns the type ids of the goods and not their row ids: the stored row 1 comes back as 70.
  std::vector<int32_t> Goods() const {
    std::vector<int32_t> goods;
    for (const auto& row : storage->Items) goods.push_back(static_cast<int32_t>(row->TypeId()));
    return goods;
  }
  std::vector<std::string> Chests() const {
    std::vector<std::string> names;
    // A name without a value reads as "-", which no expected list holds, so a missing name fails
    // the comparison.
    for (const auto& row : storage->RewardChests) names.push_back(row->Name.Value().value_or("-"));
    return names;
  }

  UserGameData* player = nullptr;
  std::shared_ptr<BankStorageViewModel> storage;
};

// One line of the table: a filter with the complete contents expected of the lists under it.
struct FilterCase {
  BankStorageFilterType filter;
  std::vector<std::string> offers;
  std::vector<int32_t> goods;
  std::vector<std::string> chests;
};

// The cases run one after another on the same view model, so each choice must also clear what the
// previous filter left. Equipment, for example, has to drop the three offers shown just before it.
TEST_F(BankStorageTest, EachFilterShowsItsListsAndGoods) {
  const std::vector<std::string> offers = {"[Zeta days]", "[Alpha gacha]", "[Beta gacha]"};
  // The model holds the chests as types 1, 9, 2. The known ones come out as Iron, then Wooden, and
  // the one of unknown type goes last.
  const std::vector<std::string> chests = {"[Iron chest]", "[Wooden chest]", ""};
  // The goods are stored as 70, 40, 60, 50, 1 and expected as 40, 50, 60, 1, 70. Equipment takes
  // the first two; 60 can be worn but is food, so it falls under Items with the coins and the
  // rope.
  const std::vector<FilterCase> cases = {
      {BankStorageFilterType::All, offers, {40, 50, 60, 1, 70}, chests},
      {BankStorageFilterType::PurchasedOffers, offers, {}, {}},
      {BankStorageFilterType::Equipment, {}, {40, 50}, {}},
      {BankStorageFilterType::Items, {}, {60, 1, 70}, chests},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.filter));
    Choose(c.filter);
    EXPECT_EQ(Offers(), c.offers);  // the status offer never shows
    EXPECT_EQ(Goods(), c.goods);
    EXPECT_EQ(Chests(), c.chests);
    EXPECT_FALSE(storage->IsEmpty.Value());
    // Goes over the whole bar, so a button that stayed selected after the previous case is caught
    // too.
    for (const auto& button : storage->Filter->FilterTypes) {
      EXPECT_EQ(button->IsSelected.Value(), button->Id() == static_cast<int32_t>(c.filter));
    }
  }
  // The chest of type 9 keeps its row, and the gap in the static data is reported in the log.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Unknown reward chest type 9"));
  EXPECT_EQ(storage->Filter->FilterTypes.At(1)->FilterName.Value(),
            "[l10n:bank-form/filter-button?filter=purchasedoffers#label]");
}

// Emptiness is judged by what the chosen filter shows and not by the storage as a whole.
TEST_F(BankStorageTest, OneChestIsEmptyOnlyUnderTheFiltersWithoutChests) {
  Edit([this](CompositeModel& model) {
    player->BankStorageData->PurchasedOffers->clear();
    player->BankStorageData->NewBankItems->clear();
    // Keeps the first chest, which is of the known type 1.
    player->BankStorageData->Chests->resize(1);
    model.User().BankStorage()->OnChanged.Enqueue();
  });
  Frame();
  const std::vector<std::pair<BankStorageFilterType, bool>> cases = {
      {BankStorageFilterType::All, false},
      {BankStorageFilterType::PurchasedOffers, true},
      {BankStorageFilterType::Equipment, true},
      {BankStorageFilterType::Items, false}};
  for (const auto& [filter, empty] : cases) {
    Choose(filter);
    EXPECT_EQ(storage->IsEmpty.Value(), empty) << static_cast<int32_t>(filter);
  }
}

TEST_F(BankStorageTest, TheSelectedFilterFiresAgainAndTheBarResetsWhenShownAgain) {
  int fired = 0;
  auto& changed = storage->OnFilterChanged.GetViewTrigger()->OnChange();
  // The subscription stands on the view's side of the trigger and counts what a view would
  // receive.
  const auto id = changed.Subscribe([&fired] { ++fired; });
  Choose(BankStorageFilterType::Equipment);
  // Choosing the filter that is already selected must still fire, which makes the count 2 and not
  // 1.
  Choose(BankStorageFilterType::Equipment);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(storage->Filter->FilterTypes.At(2)->IsSelected.Value());
  // The handler refers to a local counter, while the view model lives on until TearDown, so it is
  // removed before the test goes on.
  changed.Unsubscribe(id);

  storage->Disable();
  storage->Enable();
  Frame();
  EXPECT_TRUE(storage->Filter->FilterTypes.At(0)->IsSelected.Value());
  EXPECT_FALSE(storage->Filter->FilterTypes.At(2)->IsSelected.Value());
  // Equipment had left two goods in the list; five means the list went back to All together with
  // the bar.
  EXPECT_EQ(Goods().size(), 5u);
}

// The value 7 matches none of the four filters. The factory is static, so the test needs neither
// an application nor a player.
TEST(BankStorageFilterTest, AnUnknownFilterTypeIsRefused) {
  EXPECT_THROW(BankStorageFilterTypeViewModel::CreateFilter(static_cast<BankStorageFilterType>(7)),
               base::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace game
