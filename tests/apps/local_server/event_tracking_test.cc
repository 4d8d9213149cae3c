// The local server's tracking seam: each kind of event reaches the goals that count it, the
// challenges' and the factions' alike, and a card's challenge pays the moment it is completed.

#include "apps/local_server/event_tracking.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/local_server/challenge_rules.h"
#include "apps/local_server/faction_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

class EventTrackingTest : public test::StandInPlayerFixture {
 protected:
  EventTrackingTest() { state = Kept(); }
  // The new player's challenge of the type, by its position among the player's challenges.
  ChallengeRecord& Challenge(size_t at) { return (*state.Challenges->All)[at]; }
  ChallengeRecord& CardChallenge(size_t card, size_t at) {
    return state.Challenges->OldDaily->Cards[card].Challenges[at];
  }

  PlayerState state;
};

TEST_F(EventTrackingTest, EachKindReachesTheChallengesThatCountIt) {
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Crafted, 11, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(0)), true) << "the stone axe crafted";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Built, 50027, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(1)), true) << "the campfire built";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 3, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(2)), false) << "a deer is not the hog";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 2, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(2)), true);
  state.Challenges->OldDaily->Cards[1].IsOpened = true;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Online, 0, 1, 9.5));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(1, 1)), false);
  EXPECT_EQ(IsChallengeCompleted(Challenge(3)), false);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Online, 0, 1, 0.5));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(1, 1)), true) << "10 s online";
  EXPECT_EQ(IsChallengeCompleted(Challenge(3)), true) << "the card's challenge completes a daily";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Crafted, 11, 1));
  EXPECT_EQ(Challenge(0).Craft->Goal->Items->front().CompletedCount, 1) << "completed stays";
}

TEST_F(EventTrackingTest, AnOpenedCardsChallengePaysAtOnceAndAClosedOneWaits) {
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Visited, 1, 1));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(0, 0)), false) << "card 1 is closed";
  state.Challenges->OldDaily->Cards[0].IsOpened = true;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Visited, 1, 1));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(0, 0)), true) << "the pine forest visited";
  EXPECT_TRUE(CardChallenge(0, 0).IsRewardTaken);
  EXPECT_EQ(state.Challenges->Points, 5) << "paid at once";
  state.Challenges->OldDaily->Cards[1].IsOpened = true;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::GainedXp, 0, 1, 5));
  EXPECT_EQ(state.Challenges->Points, 10) << "card 2's experience challenge";
}

TEST_F(EventTrackingTest, KillsMedalsAndNotesRaiseTheFactionsAchievements) {
  const auto counter = [this](int32_t faction, int32_t type) {
    for (const FactionAchievementRecord& achievement : state.Factions->All[faction].Achievements) {
      if (achievement.TypeId != type) continue;
      const auto& count = achievement.KillEnemies ? achievement.KillEnemies
                          : achievement.UseMedals ? achievement.UseMedals
                                                  : achievement.CollectNotes;
      return std::to_string(count->Count) + "@" + std::to_string(achievement.Level);
    }
    return std::string("none");
  };
  ASSERT_TRUE(state.Factions);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 2, 1));
  EXPECT_EQ(counter(0, 1003), "1@1");
  EXPECT_EQ(counter(1, 3), "1@1") << "every faction counts the hog";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 2, 5));
  EXPECT_EQ(counter(0, 1003), "3@2") << "capped at the last level";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::UsedMedal, 60001, 1));
  EXPECT_EQ(counter(0, 1002), "1@1");
  EXPECT_EQ(counter(1, 2), "0@0") << "the Wizards' medal is another item";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::ReadNote, 60002, 2));
  EXPECT_EQ(counter(0, 1001), "2@2");
}

}  // namespace
}  // namespace local_server
