#pragma once

// The challenge panel's end-to-end fixture: the crafting windows' fixture with the challenge and
// hero crafting methods routed to the stand-in, the main quest window opened at its challenge tab,
// and the readings of the player's challenges.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/views/modules/main_quest/main_quest_form.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {

// A refusal's code (a rule's refusal of the game server).
inline constexpr int32_t kChallengeWindowFault = 8;
// The new player's craft challenge asks for a stone axe.
inline constexpr int32_t kChallengeWindowAxe = 11;

class ChallengeWindowFixture : public CraftingWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method : {"Challenges.RerollChallenge", "Challenges.GetChallengeReward",
                               "Challenges.OpenChest", "Crafting.StartPlayer"}) {
      run.game.Route(method);
    }
    CraftingWindowsFixture::SetUp();
  }

  // The window opened at the challenge tab (at `challenge` when given), its panel's lists filled.
  MainQuestViewModel* OpenChallenges(std::optional<int32_t> challenge = std::nullopt) {
    opened = Opened<MainQuestForm, MainQuestViewModel>(
        std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm, challenge),
        "MainQuestForm");
    MainQuestViewModel* form = opened.second;
    if (!form) return nullptr;
    const bool filled = run.RunFramesUntil([&] {
      return form->DailyChallenges->Kill->Items.Count() > 0 &&
             form->DailyChallenges->Craft->Items.Count() > 0;
    });
    EXPECT_TRUE(filled) << "the kill and craft lists show the player's challenges";
    return filled ? form : nullptr;
  }

  template <class T>
  T Read(T (*read)(const SpUserWrapper&)) {
    T value{};
    run.ReadPlayer([&](const SpUserWrapper& user) { value = read(user); });
    return value;
  }

  static int32_t Rerolls(const SpUserWrapper& user) { return user.Challenges()->Rerolls(); }
  static int32_t Points(const SpUserWrapper& user) { return user.Challenges()->Points(); }
  static int32_t ChestId(const SpUserWrapper& user) {
    const auto chest = user.Challenges()->Chest().Current();
    return chest ? static_cast<int32_t>(chest->Id) : 0;
  }
  static int32_t CraftChallenge(const SpUserWrapper& user) {
    for (const auto& challenge : user.Challenges()->All()) {
      if (challenge && challenge->IsCraft() && !challenge->IsRewardTaken) return challenge->Id;
    }
    return 0;
  }

  void ExpectChallengesAgree(const std::string& when) {
    EXPECT_EQ(run.SectionDifference("ch"), "") << when;
  }

  std::pair<std::shared_ptr<platform::engine::GameObject>, MainQuestViewModel*> opened;
};

}  // namespace game::test
