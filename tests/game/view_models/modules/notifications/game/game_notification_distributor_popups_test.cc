// What the player sees of each in-game notification: the banners of skill level-ups, the popups
// of levels, deaths, prizes, offers and event locations (the reward popups of prizes and the hero
// state service: game_notification_distributor_rewards_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/view_models/game_notification_distributor_fixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Repeats are told apart by the level and not by the skill alone: the two notifications with
// TypeId 2 give one banner, and TypeId 3 gives another although Id stays 5 throughout.
TEST_F(GameNotificationDistributorTest, ASkillLevelUpIsShownOncePerLevel) {
  Start();
  // Every call builds a new Skill and a new notification, so the repeat of level 2 has to be
  // recognised by its values; comparing pointers would show it twice.
  auto skill = [](int32_t typeId) {
    auto value = std::make_shared<Skill>();
    value->Id = 5;
    value->TypeId = SkillTypeId(typeId);
    return std::make_shared<SkillLevelUppedNotification>(value);
  };
  Distribute(skill(2));
  Distribute(skill(2));
  Distribute(skill(3));
  EXPECT_THAT(banners->Texts(), ElementsAre("Armor repair level 2", "Armor repair level 3"));
}

TEST_F(GameNotificationDistributorTest, PopupsOpenForLevelsDeathsPrizesAndTriggeredOffers) {
  Start();
  Distribute(std::make_shared<NewLevelNotification>(3));
  Distribute(std::make_shared<PlayerDieNotification>());
  // The frame lets the first death popup open before the second death arrives, so the second one
  // meets an open popup and adds no other DeathPopup to the list below.
  Frame();
  Distribute(std::make_shared<PlayerDieNotification>());  // the death popup is open
  auto prize = std::make_shared<Prize>();
  auto result = std::make_shared<PrizeClaimResult>();
  // The learnt blueprint is put into the claim's result, and the test later expects the same id in
  // the reward popup's OpenedResult.
  result->Learnt(BlueprintId(4));
  Distribute(std::make_shared<PrizeClaimedNotification>(prize, result));
  Distribute(std::make_shared<TriggerOfferAddedNotification>(OfferTypeId(40)));
  Frame();
  // The level popup goes through the notification windows and the other three through the popup
  // service, so each list is checked on its own and in opening order.
  EXPECT_THAT(Opened(*notificationWindows), ElementsAre("LevelUpPopup"));
  EXPECT_THAT(Opened(*popups), ElementsAre("DeathPopup", "RewardPopup", "BlueprintOfferPopup"));
  std::shared_ptr<DeathPopupNavigation> death;
  std::shared_ptr<RewardPopupNavigation> reward;
  // The chain mixes navigation types. A failed cast leaves the pointer null, so the search goes on
  // until the first request of each type is found.
  for (const auto& request : popups->Chain()) {
    if (!death) death = std::dynamic_pointer_cast<DeathPopupNavigation>(request->Navigation());
    if (!reward) reward = std::dynamic_pointer_cast<RewardPopupNavigation>(request->Navigation());
  }
  ASSERT_NE(death, nullptr);
  EXPECT_FALSE(death->IsRevive);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->TitleKey, "l10n:reward-popup/loyalty/header-text#title");
  EXPECT_EQ(reward->DescriptionKey, "l10n:reward-popup/loyalty/header-description#label");
  EXPECT_EQ(reward->OpenedResult, std::vector<BlueprintId>{BlueprintId(4)});
}

TEST_F(GameNotificationDistributorTest, AnAddedEventLocationIsAnnouncedOncePerActivation) {
  auto data = DistributorStatics(false);
  // The scene type has to be in the static data before the sign-in, because the event scene added
  // below refers to it by its type id 990.
  data->UserScene->Scenes->push_back(
      json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":990,"p":{"h":24,"v":{}}})"));
  statics->Set(data);
  // The end lies two hours ahead of the test clock, so the event is still running when both
  // notifications arrive. Both name scene 40 with this same end, which makes them one activation
  // and opens one popup.
  const base::DateTime endsAt = clock->UtcNow() + base::TimeSpan::FromHours(2);
  SignInWorld([endsAt](UserGameData& player) {
    auto event = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":40,"t":990,"sx":10,"sy":10})");
    event->ActiveUntil = endsAt;
    if (!player.SceneData->PveScenes) player.SceneData->PveScenes.emplace();
    player.SceneData->PveScenes->Add(event);
  });
  distributor = std::make_unique<GameNotificationDistributor>(toasts, banners);
  Distribute(std::make_shared<PveEventSceneAddedNotification>(40));
  Distribute(std::make_shared<PveEventSceneAddedNotification>(40));
  Frame();
  EXPECT_THAT(Opened(*popups), ElementsAre("MapEventPopup"));
  const auto shown =
      std::dynamic_pointer_cast<MapEventPopupNavigation>(popups->Chain().at(0)->Navigation());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->EventId, 40);
  EXPECT_THAT(toasts->items, IsEmpty());
  EXPECT_THAT(banners->items, IsEmpty());
}

}  // namespace
}  // namespace game::test
