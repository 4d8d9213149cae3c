// The player's model over a sign-in reply: its modules, their faces, the composite model's views
// of them, the services they need and its disposal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/static_data.h"
#include "sp_user_wrapper_fixture.h"
#include "support/fake_composite_model.h"

namespace game {
namespace {

using test::At;
using test::CallLog;
using test::kSegment;
using test::SpUserWrapperTest;

TEST_F(SpUserWrapperTest, CreateBuildsThePlayerOverTheSignInReply) {
  // The clock is set before Build because the player's session start is expected to equal the
  // service's time at construction, here At(1'000).
  time->Set(At(1'000));
  // Changes to `held` show in the player, since Data() answers this very object and not a copy;
  // the later pointer comparison relies on that.
  held->Revision = 5;
  user = Build();

  EXPECT_EQ(user->Id(), 42);
  EXPECT_EQ(user->EntityId(), EntityId::User(42));
  EXPECT_EQ(user->Data(), held);
  EXPECT_EQ(user->Revision(), 5);
  EXPECT_EQ(user->SessionStartTime(), At(1'000));
  // The count covers the parts that take part in normalization, fewer than the modules; a module
  // that joins or leaves that group changes it.
  EXPECT_EQ(user->Normalizables().size(), 11u);
  // Comparing the whole vector shows that construction enabled the player's segment once and no
  // other one beside it.
  EXPECT_EQ(*autoRefresh->SegmentIds(), (std::vector<int32_t>{kSegment}));
  // The test's factory built the news part; the others are the real modules over the record.
  EXPECT_EQ(user->News(), news.get());
  ASSERT_NE(user->Ban(), nullptr);
  EXPECT_EQ(user->Ban()->GameData(), held);
  EXPECT_NE(user->Equipment(), nullptr);
  EXPECT_NE(user->Settings(), nullptr);
  EXPECT_NE(user->Stats(), nullptr);
  EXPECT_NE(user->AppRate(), nullptr);
  EXPECT_NE(user->AbTests(), nullptr);
  EXPECT_NE(user->Reports(), nullptr);
}

TEST_F(SpUserWrapperTest, EveryModuleIsAChildDisposedWithThePlayer) {
  // The record gets a real container before Build, so the pointer comparison after the list can
  // follow one object from the record into the inventory module.
  held->InventoryData = std::make_shared<UserInventoryData>();
  held->InventoryData->Inventory = std::make_shared<InventoryContainer>();
  user = Build();
  // The pointers are collected before Dispose and own nothing. Reading IsDisposed through them
  // later depends on the modules staying allocated after disposal, while `user` still holds the
  // player. Each getter's result must convert to Wrapper, so a module outside that base would not
  // compile here.
  const std::vector<const Wrapper*> modules = {user->Account(),
                                               user->Normalization(),
                                               user->Scenes(),
                                               user->Hero(),
                                               user->Crafting(),
                                               user->Inventory(),
                                               user->Inventories(),
                                               user->Equipment(),
                                               user->Map(),
                                               user->Transactions(),
                                               user->Offers(),
                                               user->BankStorage(),
                                               user->Effects(),
                                               user->Settings(),
                                               user->Notifications(),
                                               user->PreliminaryActions(),
                                               user->Wizard(),
                                               user->News(),
                                               user->DailyQuests(),
                                               user->LoyaltyPrograms(),
                                               user->OpenedForms(),
                                               user->Chat(),
                                               user->Stats(),
                                               user->Transports(),
                                               user->AppRate(),
                                               user->Reports(),
                                               user->Challenges(),
                                               user->Ads(),
                                               user->Alliance(),
                                               user->Skills(),
                                               user->AbTests(),
                                               user->Factions(),
                                               user->AdventureQuests(),
                                               user->SessionChests(),
                                               user->Ban(),
                                               user->Recycling(),
                                               user->Common(),
                                               user->Raids()};
  // This counts the list written above, not the player's getters: a module added to the player
  // goes unnoticed until it is entered here by hand and the number raised.
  ASSERT_EQ(modules.size(), 38u);
  // ASSERT stops before the loop after Dispose would dereference a null. The streamed index is the
  // position in the list, so 0 means Account and 37 Raids.
  for (size_t i = 0; i < modules.size(); ++i) ASSERT_NE(modules[i], nullptr) << i;
  EXPECT_EQ(user->Inventory()->Inventory(), held->InventoryData->Inventory);

  user->Dispose();
  // EXPECT lets the loop run to its end, so one run names every module that was left undisposed.
  for (size_t i = 0; i < modules.size(); ++i) EXPECT_TRUE(modules[i]->IsDisposed()) << i;
}

// The object a face or a wrapper pointer stands for, to compare faces of one module.
template <class T>
const void* Whole(const T* part) {
  // A dynamic_cast to void yields the address of the most derived object. Two faces of one module
  // may be base parts at different offsets, so their own addresses can differ although the module
  // is the same. T has to be polymorphic for this to compile, and null stays null.
  return part ? dynamic_cast<const void*>(part) : nullptr;
}

TEST_F(SpUserWrapperTest, TheSharedGettersAndEveryReadonlyFaceAreTheChildModules) {
  user = Build();
  // The same player is looked at through several static types, because the type of the reference
  // decides which getter is called. `user->Scenes()` and `shared.Scenes()` may be different
  // functions and still have to lead to one module.
  UserWrapper& shared = *user;
  // Through a const reference overload resolution can pick only const getters; Transports is asked
  // for this way in the table.
  const UserWrapper& sharedReadonly = *user;
  // A row holds the name, the module reached through the shared type and the module reached
  // through the player. Erasing both to addresses lets modules of unrelated types share one table.
  const std::vector<std::tuple<std::string, const void*, const void*>> sharedCases = {
      {"Normalization", Whole(shared.Normalization()), Whole(user->Normalization())},
      {"Scenes", Whole(shared.Scenes()), Whole(user->Scenes())},
      {"Hero", Whole(shared.Hero()), Whole(user->Hero())},
      {"Inventory", Whole(shared.Inventory()), Whole(user->Inventory())},
      {"Effects", Whole(shared.Effects()), Whole(user->Effects())},
      {"Equipment", Whole(shared.Equipment()), Whole(user->Equipment())},
      {"Inventories", Whole(shared.Inventories()), Whole(user->Inventories())},
      {"Notifications", Whole(shared.Notifications()), Whole(user->Notifications())},
      {"Transports", Whole(sharedReadonly.Transports()), Whole(user->Transports())},
  };
  for (const auto& [name, got, child] : sharedCases) {
    // Without this check two nulls would compare equal and the row would pass for a module that
    // does not exist.
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(got, child) << name;
  }
  // The shared getters give the writable shared bases.
  EXPECT_EQ(shared.Scenes(), static_cast<ScenesWrapper*>(user->Scenes()));
  // Here the pointers are compared with their types, which the tables above and below erase; a
  // getter returning an unrelated type would not compile.
  EXPECT_EQ(shared.Notifications(), static_cast<IGameNotificationWrapper*>(user->Notifications()));

  // The readonly interface has getters of its own for the modules; binding the player to it makes
  // the calls below go through them instead of the player's.
  const ISpUserWrapperReadonly& view = *user;
  const std::vector<std::tuple<std::string, const void*, const void*>> cases = {
      {"Account", Whole(view.Account()), Whole(user->Account())},
      {"Normalization", Whole(view.Normalization()), Whole(user->Normalization())},
      {"Scenes", Whole(view.Scenes()), Whole(user->Scenes())},
      {"Hero", Whole(view.Hero()), Whole(user->Hero())},
      {"Crafting", Whole(view.Crafting()), Whole(user->Crafting())},
      {"Inventory", Whole(view.Inventory()), Whole(user->Inventory())},
      {"Inventories", Whole(view.Inventories()), Whole(user->Inventories())},
      {"Equipment", Whole(view.Equipment()), Whole(user->Equipment())},
      {"Map", Whole(view.Map()), Whole(user->Map())},
      {"Transactions", Whole(view.Transactions()), Whole(user->Transactions())},
      {"Offers", Whole(view.Offers()), Whole(user->Offers())},
      {"BankStorage", Whole(view.BankStorage()), Whole(user->BankStorage())},
      {"Effects", Whole(view.Effects()), Whole(user->Effects())},
      {"Settings", Whole(view.Settings()), Whole(user->Settings())},
      {"Notifications", Whole(view.Notifications()), Whole(user->Notifications())},
      {"PreliminaryActions", Whole(view.PreliminaryActions()), Whole(user->PreliminaryActions())},
      {"Wizard", Whole(view.Wizard()), Whole(user->Wizard())},
      {"News", Whole(view.News()), Whole(user->News())},
      {"DailyQuests", Whole(view.DailyQuests()), Whole(user->DailyQuests())},
      {"LoyaltyPrograms", Whole(view.LoyaltyPrograms()), Whole(user->LoyaltyPrograms())},
      {"OpenedForms", Whole(view.OpenedForms()), Whole(user->OpenedForms())},
      {"Chat", Whole(view.Chat()), Whole(user->Chat())},
      {"Stats", Whole(view.Stats()), Whole(user->Stats())},
      {"Transports", Whole(view.Transports()), Whole(user->Transports())},
      {"AppRate", Whole(view.AppRate()), Whole(user->AppRate())},
      {"Reports", Whole(view.Reports()), Whole(user->Reports())},
      {"Challenges", Whole(view.Challenges()), Whole(user->Challenges())},
      {"Ads", Whole(view.Ads()), Whole(user->Ads())},
      {"Alliance", Whole(view.Alliance()), Whole(user->Alliance())},
      {"Skills", Whole(view.Skills()), Whole(user->Skills())},
      {"AbTests", Whole(view.AbTests()), Whole(user->AbTests())},
      {"Factions", Whole(view.Factions()), Whole(user->Factions())},
      {"AdventureQuests", Whole(view.AdventureQuests()), Whole(user->AdventureQuests())},
      {"SessionChests", Whole(view.SessionChests()), Whole(user->SessionChests())},
      {"Ban", Whole(view.Ban()), Whole(user->Ban())},
      {"Recycling", Whole(view.Recycling()), Whole(user->Recycling())},
      {"Common", Whole(view.Common()), Whole(user->Common())},
      {"Raids", Whole(view.Raids()), Whole(user->Raids())},
  };
  // The number matches the list in the disposal test, so the two have to grow together when a
  // module is added.
  ASSERT_EQ(cases.size(), 38u);
  for (const auto& [name, got, child] : cases) {
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(got, child) << name;
  }
}

TEST_F(SpUserWrapperTest, AStandInHasNoModulesOnAnyFace) {
  // This player is made directly over the fixture's model and log, without Build, and its getters
  // answer null.
  test::RecordingSpUserWrapper standIn(model, log);
  const ISpUserWrapperReadonly& view = standIn;
  UserWrapper& shared = standIn;
  // Turning a module into one of its faces can shift the pointer by the face's offset. A null must
  // come out as null and not as that offset, which these samples check on both the readonly and
  // the shared face.
  EXPECT_EQ(view.Normalization(), nullptr);
  EXPECT_EQ(view.Map(), nullptr);
  EXPECT_EQ(view.Transports(), nullptr);
  EXPECT_EQ(shared.Scenes(), nullptr);
  EXPECT_EQ(shared.Notifications(), nullptr);
}

TEST_F(SpUserWrapperTest, TheCompositeModelsReadonlyViewsAnswerThePlayersModules) {
  // The login part loads the device's authentication state on the main thread.
  core::test::ScopedService<core::IMainThread> mainThread{
      std::make_shared<core::test::FakeMainThread>()};
  // The local game settings save under the login model's guards; this test saves nothing.
  CallLog guardLog;
  auto guards = std::make_shared<test::FakeCompositeModelService>(guardLog);
  // The pointer shares ownership of the whole fake service but points at its login part, so the
  // registered part keeps the object around it alive.
  core::test::ScopedService<core::IGuardService<ILoginModelReadonly>> loginGuards{
      std::shared_ptr<core::IGuardService<ILoginModelReadonly>>(guards, &guards->Login())};
  auto composite = std::make_shared<CompositeModel>();
  composite->Initialize();
  // The record is filled before the player is built over it. Each value differs from the others,
  // 5'000, -60'000 and 12, so a view that answered another module's data would show.
  held->NormalizationTime = At(5'000);
  held->CommonData = std::make_shared<UserCommonData>();
  held->CommonData->LastSignInTimePrev = At(-60'000);
  held->AccountData = std::make_shared<UserAccountData>();
  held->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(12));
  // The player is built over this composite instead of the fixture's model, and then set on it,
  // because User() below answers by reference and needs a player to refer to.
  auto player = BuildOver(*composite);
  composite->SetUser(player);

  const IGameplayModelReadonly& gameplay = *composite;
  EXPECT_EQ(Whole(gameplay.User().Map()), Whole(player->Map()));
  EXPECT_EQ(gameplay.User().Common()->LastSignInTimePrev(), At(-60'000));
  EXPECT_EQ(gameplay.User().Normalization()->Time(), At(5'000));
  EXPECT_EQ(gameplay.User().Account()->Resources().Crystals, 12);
  // Nothing in the record names a target, so the view has to answer an empty optional rather than
  // some default value.
  EXPECT_EQ(gameplay.User().Scenes()->AttackTargetId(), std::nullopt);
  // The same composite has a second readonly face for the shared part, whose User() gives the
  // shared getters; they too must end at the player's own modules.
  const ISharedModelReadonly& sharedView = *composite;
  EXPECT_EQ(Whole(sharedView.User().Scenes()), Whole(player->Scenes()));
  EXPECT_EQ(Whole(sharedView.User().Transports()), Whole(player->Transports()));

  // The composite disposes the player that was set on it. The test's own handle keeps the object
  // readable for the check that follows.
  composite->Uninitialize();
  EXPECT_TRUE(player->IsDisposed());
}

TEST_F(SpUserWrapperTest, AFullReplyHandsTheAccountTheRepliedBalanceAndQueuesItsChange) {
  held->Revision = 5;
  held->AccountData = std::make_shared<UserAccountData>();
  held->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(3));
  // Holding the old part lets the test tell a merge into the same object from a replacement with
  // equal contents.
  const auto account = held->AccountData;
  user = Build();
  // The balance goes from 3 to 2, and the returned state remembers how to give the 1 back. It is
  // kept past the reply on purpose.
  auto undo = user->Account()->Subtract(Resources::OfCrystals(1));
  // What the subtraction queued is read off and delivered before the reply, so the comparison
  // below sees just the change the reply caused.
  static_cast<void>(events->Recorded());
  events->Deliver();

  UserResponseDto<> dto;
  // Revision 6 is one above the held 5, and the reply carries a whole record of that revision,
  // which makes its kind Full.
  dto.UserRevision = 6;
  dto.UserGameData = Incoming(6);
  dto.UserGameData->AccountData = std::make_shared<UserAccountData>();
  dto.UserGameData->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(40));
  // The pointer is taken before processing, which is free to move parts out of the reply.
  const auto replied = dto.UserGameData->AccountData->Resources;
  ASSERT_EQ(user->ProcessResponse(dto), ResponseKind::Full);

  EXPECT_EQ(held->AccountData, account);             // the part is merged in place
  EXPECT_EQ(held->AccountData->Resources, replied);  // the balance is the reply's object
  EXPECT_EQ(events->Recorded(),
            std::vector<std::string>{"AccountWrapper.OnChanged(IGameplayModelReadonly)"});
  // The undo adds back the difference and does not restore a snapshot: 40 + 1 = 41. A snapshot
  // would have brought back the 3 from before the reply and lost the replied balance.
  undo->Undo(model);
  EXPECT_EQ(user->Account()->Resources().Crystals, 41);  // the undo gives back to the new balance
}

TEST_F(SpUserWrapperTest, EachRequiredServiceFailsConstructionWhenMissing) {
  // A row's name is also the service name expected in the error text, and its function empties
  // that service's cache slot.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"IAutoRefresh", [] { core::ServiceCache<IAutoRefresh>::Service.store(nullptr); }},
      {"ServerSettingsService",
       [] { core::ServiceCache<ServerSettingsService>::Service.store(nullptr); }},
      {"ICorrectableTimeService",
       [] { core::ServiceCache<ICorrectableTimeService>::Service.store(nullptr); }},
      {"INormalizer", [] { core::ServiceCache<INormalizer>::Service.store(nullptr); }},
  };
  for (const auto& [name, remove] : cases) {
    SCOPED_TRACE(name);
    // The four services are registered anew in each round, so the one removed by an earlier row is
    // back and exactly one is absent. The removal has to follow these lines, or the scope would
    // put the service in again.
    core::test::ScopedService<IAutoRefresh> a{autoRefresh};
    core::test::ScopedService<ServerSettingsService> s{settings};
    core::test::ScopedService<ICorrectableTimeService> t{time};
    core::test::ScopedService<INormalizer> n{normalizer};
    remove();
    EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { Build(); }),
              "Couldn't find " + name + " service.");
    // The segment must not be enabled before the required services are found: a constructor that
    // throws leaves no player whose Dispose could disable it again.
    EXPECT_TRUE(autoRefresh->SegmentIds()->empty());  // nothing enabled
  }
}

TEST_F(SpUserWrapperTest, DisposeDisablesTheSignedInSegmentAndUnsubscribesTheHooks) {
  SignIn(kSegment);
  // A nonzero revision makes the later 0 in the long poll's input telling, since a hook that still
  // filled in the record's revision would leave 4.
  held->Revision = 4;
  user = Build();
  // Entries from signing in and building are dropped here. Clearing ahead of Dispose means the
  // empty log at the end covers the disposal as well as the raised events.
  log.clear();
  user->Dispose();

  EXPECT_TRUE(autoRefresh->SegmentIds()->empty());
  // No hook answers any more.
  AutoRefreshInput input = autoRefresh->StartLongPoll(kSegment);
  EXPECT_EQ(input.KnownUserRevision, 0);
  AutoRefreshOutput output;
  // Both events are raised by hand with the player still allocated, so a handler left subscribed
  // would run and could leave an entry in the log.
  autoRefresh->OnSucceed.Raise(model, input, output);
  autoRefresh->OnError.Raise(model, input, nullptr);
  EXPECT_EQ(log, CallLog{});
  EXPECT_THROW(user->Model(), base::ObjectDisposedException);
  EXPECT_TRUE(news->IsDisposed());  // the children go with it
}

}  // namespace
}  // namespace game
