/*
 * Tests the base classes that give gameplay modules their services, their model and the player's
 * record. Services are pulled while a wrapper is constructed, so each test arranges the
 * registrations first and builds the wrapper afterwards. Dispose takes both the services and the
 * model away again. The second half checks that a user's view of the record reads and writes the
 * live data and keeps no copies.
 */
#include "game/models/gameplay/gameplay_wrapper.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/exceptions.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Turns the inherited service fields into yes or no answers, so the tests can see whether each
// pull found something.
class ModuleWrapper final : public UserGameplayWrapper {
 public:
  ModuleWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data)
      : UserGameplayWrapper(model, userId, std::move(data)) {}
  bool HasStatic() const { return static_cast<bool>(Static); }
  bool HasTime() const { return static_cast<bool>(GameplayWrapper::Time); }
  bool HasSettings() const { return static_cast<bool>(Settings); }
};

class IRequired {
 public:
  virtual ~IRequired() = default;
};

// A subclass whose own pull is required.
class RequiringWrapper final : public UserGameplayWrapper {
 public:
  RequiringWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data)
      : UserGameplayWrapper(model, userId, std::move(data)) {}

 private:
  // Pulled by a member initializer, so a missing service throws out of the constructor and no
  // half-built wrapper remains.
  core::Dep<IRequired> _required{ServiceHandle(), /*required=*/true};
};

// Built on the shared model interface. Every module accessor returns null, which leaves just the
// id and the record to test.
class SharedUser final : public UserWrapper {
 public:
  SharedUser(ISharedModel& model, int64_t userId, std::shared_ptr<UserGameData> data)
      : UserWrapper(model, userId, std::move(data)) {}

 protected:
  // A user without modules.
  ::game::UserNormalizationWrapper* NormalizationWrapper() const override { return nullptr; }
  ::game::ScenesWrapper* ScenesWrapper() const override { return nullptr; }
  ::game::UserHeroWrapper* HeroWrapper() const override { return nullptr; }
  ::game::InventoryWrapper* InventoryWrapper() const override { return nullptr; }
  ::game::EffectsWrapper* EffectsWrapper() const override { return nullptr; }
  ::game::EquipmentWrapper* EquipmentWrapper() const override { return nullptr; }
  ::game::InventoriesWrapper* InventoriesWrapper() const override { return nullptr; }
  IGameNotificationWrapper* NotificationsWrapper() const override { return nullptr; }
  ::game::TransportsWrapper* TransportsWrapper() const override { return nullptr; }
};

class GameplayWrapperTest : public ::testing::Test {
 protected:
  // Registered for the length of each test, before its body builds any wrapper. A test can still
  // put its own registration on top.
  core::test::ScopedService<IStaticDataService> staticData{std::make_shared<StaticDataService>()};
  core::test::ScopedService<ITimeService> time{std::make_shared<test::FakeTimeService>()};
  core::test::ScopedService<ServerSettingsService> settings{ServerSettingsService::Create()};
  test::FakeGameplayModel model;
};

TEST_F(GameplayWrapperTest, DisposedUserGameplayWrapperHasNoServicesAndNoModel) {
  auto data = std::make_shared<UserGameData>();
  auto wrapper = std::make_shared<ModuleWrapper>(model, 42, data);
  EXPECT_TRUE(wrapper->HasStatic());
  EXPECT_TRUE(wrapper->HasTime());
  EXPECT_TRUE(wrapper->HasSettings());
  EXPECT_EQ(wrapper->UserId(), 42);
  EXPECT_EQ(wrapper->GameData(), data);
  // The wrapper keeps no user of its own: both accessors lead through the model to the same
  // object.
  EXPECT_EQ(&wrapper->User(), &model.user);
  EXPECT_EQ(&wrapper->SharedUser(), &model.user);

  wrapper->Dispose();
  EXPECT_FALSE(wrapper->HasStatic());
  EXPECT_FALSE(wrapper->HasTime());
  EXPECT_FALSE(wrapper->HasSettings());
  try {
    (void)wrapper->Model();
    // Reached only if Model() returned. The access has to throw, since a reference cannot be empty
    // as the service fields are.
    FAIL() << "the model is still reachable";
  } catch (const base::ObjectDisposedException& e) {
    // The name is that of the concrete class, without its namespace, although the check sits in a
    // base class.
    EXPECT_EQ(e.ObjectName(), "ModuleWrapper");
  }
}

TEST_F(GameplayWrapperTest, MissingOptionalServicesLeaveTheirFieldsEmpty) {
  // A null registration hides the fixture's service until the test ends. It has to come before the
  // wrapper is made, because the wrapper looks its services up at construction.
  core::test::ScopedService<IStaticDataService> noStatic(nullptr);
  core::test::ScopedService<ServerSettingsService> noSettings(nullptr);
  // Null game data is accepted here; construction does not need a record.
  auto wrapper = std::make_shared<ModuleWrapper>(model, 1, nullptr);
  EXPECT_FALSE(wrapper->HasStatic());
  EXPECT_TRUE(wrapper->HasTime());
  EXPECT_FALSE(wrapper->HasSettings());
}

TEST_F(GameplayWrapperTest, RequiredPullOfASubclassFailsConstruction) {
  try {
    (void)std::make_shared<RequiringWrapper>(model, 1, nullptr);
    FAIL() << "constructed";
  } catch (const base::InvalidOperationException& e) {
    // The exception passes through make_shared unchanged, and its text names the interface that
    // was not found.
    EXPECT_STREQ(e.what(), "Couldn't find IRequired service.");
  }
}

TEST_F(GameplayWrapperTest, UserWrapperNamesItsUserWithATypedId) {
  auto data = std::make_shared<UserGameData>();
  data->NormalizationTime = base::DateTime(7);
  SharedUser user(model, 42, data);
  EXPECT_EQ(user.Id(), 42);
  EXPECT_EQ(user.EntityId(), EntityId::User(42));
  EXPECT_EQ(user.GameData().NormalizationTime(), base::DateTime(7));
  // Written through the adapter and then read from the record itself: 7 becomes 9 in `data`, not
  // in a private copy.
  user.GameData().SetNormalizationTime(base::DateTime(9));
  EXPECT_EQ(data->NormalizationTime, base::DateTime(9));  // the adapter writes through
}

TEST_F(GameplayWrapperTest, UserWrapperRandomIsTheRecordsGeneratorOfTheMoment) {
  auto data = std::make_shared<UserGameData>();
  SharedUser user(model, 42, data);
  // The record has no generator yet, and both ways of asking give null instead of creating one.
  EXPECT_EQ(user.Random(), nullptr);
  EXPECT_EQ(user.GameData().Random(), nullptr);

  // A full merge replaces the generator object: the readers see the new one.
  data->Random = std::make_shared<StatefulRandom>(17);
  // The user was built while the generator was still null. A pointer remembered at construction
  // would fail here, and one remembered at the first successful read would fail after the swap to
  // 18.
  EXPECT_EQ(user.Random(), data->Random);
  EXPECT_EQ(user.GameData().Random(), data->Random);
  data->Random = std::make_shared<StatefulRandom>(18);
  EXPECT_EQ(user.Random(), data->Random);

  // A user without any record also answers null, so the missing data is not dereferenced.
  SharedUser stranger(model, 7, nullptr);
  EXPECT_EQ(stranger.Random(), nullptr);
}

TEST_F(GameplayWrapperTest, TheSharedPartsAreTheRecordsPartsOfTheMoment) {
  auto data = std::make_shared<UserGameData>();
  SharedUser user(model, 42, data);
  EXPECT_EQ(user.GameData().HeroData(), nullptr);
  EXPECT_EQ(user.GameData().InventoryData(), nullptr);
  EXPECT_EQ(user.GameData().EffectData(), nullptr);

  data->HeroData = std::make_shared<UserHeroData>();
  data->InventoryData = std::make_shared<UserInventoryData>();
  data->EffectData = std::make_shared<UserEffectData>();
  // A value other than the default, so the check through the adapter shows that the content is
  // reachable too.
  data->EffectData->NextId = 3;
  EXPECT_EQ(user.GameData().HeroData(), data->HeroData);
  EXPECT_EQ(user.GameData().InventoryData(), data->InventoryData);
  ASSERT_EQ(user.GameData().EffectData(), data->EffectData);
  EXPECT_EQ(user.GameData().EffectData()->NextId, 3);

  // The new part replaces the one with NextId 3, and the adapter must follow the pointer instead
  // of holding on to the old object.
  data->EffectData = std::make_shared<UserEffectData>();  // a merge took the incoming part
  EXPECT_EQ(user.GameData().EffectData(), data->EffectData);

  // The shared record holds the part's wire members.
  const auto read = json::FromJsonStr<UserEffectData>(R"({"n":4,"e":[]})");
  ASSERT_TRUE(read);
  // The comparison is exact: "n" comes before "e", and the empty list is written as [] instead of
  // being left out.
  EXPECT_EQ(json::ToJsonStr(*read), R"({"n":4,"e":[]})");
}

}  // namespace
}  // namespace game
