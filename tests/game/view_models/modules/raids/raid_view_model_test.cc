// The raid block of another player's card: its state by the rules in their order, the time left
// in a countdown state and the tick that ends it, and the raid action with its PvP prompt and
// protection alert.

#include "game/view_models/modules/raids/raid_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/raids/navigation/pvp_enable_popup_navigation.h"
#include "game/view_models/modules/raids/pvp_enable_popup_view_model.h"
#include "support/fake_network_cmd.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using BlockState = RaidViewModel::RaidState;
using RaidNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, RaidUserIn>,
                                               FamilyCmdOutput<UserCmdFamily, RaidUserOut>>;

// The one target id of these tests: Target() gives it to the note, SetUpPlayer keys the player's
// cooldown by it, and the raid's DefenderId is checked against it. The id 99 used for other raids
// only has to differ from it.
constexpr int64_t kRaidTarget = 21;
// Shared by the player and an alliance mate; kAlliance + 1 makes a member of another alliance.
constexpr int64_t kAlliance = 500;
constexpr std::string_view kRaidKey = "l10n:map/player-interaction-popup/raid#label";

base::TimeSpan Seconds(int64_t seconds) { return base::TimeSpan::FromSeconds(seconds); }

// The player's side; the served raids data allows 3 attacks and protects below level 2.
struct RaidWorld {
  // Two separate switches: raidsOn goes into the server's settings and, when off, disables the
  // whole block, while pvp is the player's own switch and, when off, only puts the prompt in front
  // of a raid.
  bool raidsOn = true;
  bool pvp = true;
  // With 3 attacks allowed, the default of 2 left shows as 1 used, "1/3".
  int32_t attacksLeft = 2;
  std::optional<int64_t> restoreIn = std::nullopt;  // seconds until the next attack comes back
  std::optional<int64_t> cooldownIn =
      std::nullopt;  // seconds of the player's cooldown on the target
  std::optional<int64_t> protectedFor = std::nullopt;  // seconds of the player's own protection
  // An incoming raid and the player's own raid are different records: this one fills Income and
  // lifts the protection alert, while raiding fills Outcome and disables the block.
  bool underRaid = false;
  bool raiding = false;
  bool moving = false;
  // False removes the table objects from the sector scene. The block then still reaches CanRaid,
  // but disabled.
  bool thiefsTable = true;  // in the player's home sector
  std::optional<int64_t> alliance = std::nullopt;
};

// A test calls SetUpPlayer first, then Show, then presses OnRaid and runs a Frame, since a raid
// goes out only as frames run. Raids are captured in raidNetworks instead of being answered, so a
// test decides when and how each one ends. Both raidNetworks and closes carry over when a test
// builds a second world.
class RaidViewModelTest : public test::MapEventPopupTest {
 protected:
  void TearDown() override {
    // A raid still open at the end of a test is refused here, so that no command is left waiting
    // while the fixture goes down. Tests that answer a raid themselves must take it off the list
    // first, or it would be answered twice.
    for (const auto& raid : raidNetworks) {
      if (raid->input) Reject(*raid);
    }
    // The block goes before the base fixture takes down the world it was showing.
    block.reset();
    MapEventPopupTest::TearDown();
  }

  void SetUpPlayer(const RaidWorld& world) {
    auto settings = std::make_shared<RaidsSettings>();
    settings->Enabled = world.raidsOn;
    serverSettings->Put(settings);
    // Read once, so that all the deadlines below count from the same instant and a 600 second
    // cooldown shows as exactly "600s".
    const base::DateTime now = clock->UtcNow();
    SetUpWorld(902, {.outScene = true}, [&](UserGameData& player) {
      _player = &player;
      auto raids = std::make_shared<UserRaidsData>();
      raids->Enabled = world.pvp;
      raids->AttacksLeft = world.attacksLeft;
      // Left unset without restoreIn: a player with no attacks and no restore time is a case of
      // its own, with an empty countdown.
      if (world.restoreIn) raids->AttacksLeftWillBeRestoredAt = now + Seconds(*world.restoreIn);
      if (world.cooldownIn) {
        // The cooldown map is optional and has to be created before an entry can be set.
        raids->CooldownsByUserId.emplace();
        raids->CooldownsByUserId->Set(kRaidTarget, now + Seconds(*world.cooldownIn));
      }
      // The player's own protection. The target's protection is the field of the same name on its
      // UserNote.
      if (world.protectedFor) raids->CanBeAttackedAt = now + Seconds(*world.protectedFor);
      if (world.underRaid) {
        raids->Income = std::make_shared<IncomeRaid>();
        raids->Income->AttackerId = 99;
      }
      if (world.raiding) {
        raids->Outcome = std::make_shared<OutcomeRaid>();
        raids->Outcome->DefenderId = 99;
      }
      player.RaidsData = raids;
      if (world.moving) player.MapData->MovingState = std::make_shared<UserMapStateMoving>();
      if (world.alliance) {
        // Created only when the world has none, so that existing alliance data keeps its other
        // fields.
        if (!player.AllianceData) player.AllianceData = std::make_shared<UserAllianceData>();
        player.AllianceData->AllianceId = world.alliance;
      }
      if (!world.thiefsTable) {
        auto& objects = *player.SceneData->SectorScene->SceneObjects;
        // The ids are collected first and removed afterwards, because removing inside the loop
        // would change the map while it is being walked.
        std::vector<int32_t> tables;
        for (const auto& [id, object] : objects) {
          if (object->TypeId == SceneObjectTypeId::ThiefsTable) tables.push_back(id);
        }
        for (const int32_t id : tables) objects.Remove(id);
      }
    });
    // Last, so that the raid network is in place before a test can press anything.
    CaptureRaids();
  }

  // The target: level 40, a thief's table, PvP on, no alliance, unprotected.
  static std::shared_ptr<UserNote> Target() {
    // A new note on every call, so a test can change its copy without touching the one stored in
    // the model or used by another case.
    auto note = std::make_shared<UserNote>();
    note->Id = kRaidTarget;
    note->Level = 40;
    note->HasThiefsTable = true;
    note->IsPvpEnabled = true;
    return note;
  }
  void Store(const std::shared_ptr<UserNote>& note) {
    // The note goes in through a model edit, and the frame after it lets an enabled block react to
    // the change.
    Edit([&](CompositeModel& model) { model.UserNotes().Update(note); });
    Frame();
  }

  // The block set with `note` and enabled, as the card does.
  void Show(const std::shared_ptr<UserNote>& note, bool cached = true) {
    // Uncached, the block is still set with the note while the model's notes lack it, which is how
    // a missing target is made.
    if (cached) Store(note);
    // The hook stands in for closing the card; counting its calls shows both that the card closed
    // and that it closed only once.
    block = std::make_shared<RaidViewModel>([this] { ++closes; });
    {
      // The read guard lives only in this scope, so it is released before the block is enabled and
      // the frame runs.
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      block->Set(guard, *note);
    }
    block->Enable();
    Frame();
  }

  void CaptureRaids() {
    ConnectSegment();
    // Every order made in these tests is taken as a raid command: the cast names the raid's input
    // and output types, so a test that sends another command needs its own handler.
    network->answerWith = [this](const NetworkCmdOrder& order) {
      auto raid =
          std::make_shared<RaidNetwork>(order.CmdAs<FamilyCmdInput<UserCmdFamily, RaidUserIn>,
                                                    FamilyCmdOutput<UserCmdFamily, RaidUserOut>>());
      // The raid counts as started when it is executed, without a reply, so the card can close
      // while the raid is still unanswered.
      raid->startOnExecute = true;
      // The list and the command share the same fake, so answering it here later answers the
      // running command.
      raidNetworks.push_back(raid);
      return raid;
    };
  }
  // Counts the captured raids that have an input, so one that was created but not yet executed
  // does not count. Entries taken off the list after an answer drop out too, which makes this a
  // count of listed raids, not of all raids ever sent.
  int RaidsSent() const {
    int sent = 0;
    for (const auto& raid : raidNetworks) sent += raid->input ? 1 : 0;
    return sent;
  }
  std::shared_ptr<AlertPopupNavigation> Alert() const {
    return OpenOf<AlertPopupNavigation>(*popups);
  }
  std::shared_ptr<PvpEnablePopupNavigation> Prompt() const {
    return OpenOf<PvpEnablePopupNavigation>(*popups);
  }
  // The prompt's view model over the open prompt.
  std::shared_ptr<PvpEnablePopupViewModel> PromptScreen() {
    // Needs an open prompt, so callers assert Prompt() first. The screen is built by hand because
    // only the navigation is opened here.
    auto screen = std::make_shared<PvpEnablePopupViewModel>();
    screen->SetNavigation(Prompt());
    screen->Enable();
    return screen;
  }

  std::shared_ptr<RaidViewModel> block;
  std::vector<std::shared_ptr<RaidNetwork>> raidNetworks;
  // Never reset within a test: a second block adds to the count of the first.
  int closes = 0;

 private:
  UserGameData* _player = nullptr;  // held by the model
};

// One row of the state table: world sets up the player, target changes a fresh Target(), and the
// rest is what the block must show. An empty time means a state without a countdown.
struct StateCase {
  const char* name;
  RaidWorld world;
  std::function<void(UserNote&)> target;
  BlockState state;
  std::string text;
  std::string time;
  bool enabled = true;
};

// The rows that meet several rules at once fix their order: an alliance mate wins over the novice
// level and PvP off, and a running cooldown is shown although the target's protection ended 5
// seconds ago. The raid text is used over allowed attacks: 1 left of 3 gives "2/3", and 5 left
// would give 3 - 5 = -2 used, which is shown as "0/3".
TEST_F(RaidViewModelTest, TheStateFollowsTheRulesInTheirOrder) {
  const auto none = [](UserNote&) {};
  const std::vector<StateCase> cases = {
      {"an alliance mate, though protected and with PvP off",
       {.alliance = kAlliance},
       [](UserNote& n) {
         // Meets three rules together, alliance, PvP off and novice level, so the result shows
         // which comes first.
         n.AllianceId = kAlliance;
         n.IsPvpEnabled = false;
         n.Level = 1;
       },
       BlockState::Clanmate,
       "[l10n:map/player-interaction-popup/clanmate#label]",
       ""},
      {"another alliance",
       {.alliance = kAlliance},
       [](UserNote& n) { n.AllianceId = kAlliance + 1; },
       BlockState::CanRaid,
       "1/3",
       ""},
      {"below the novice level",
       {},
       [](UserNote& n) { n.Level = 1; },
       BlockState::UnderProtect,
       "[l10n:map/player-interaction-popup/under-protect#label]",
       ""},
      {"without a thief's table",
       {},
       [](UserNote& n) { n.HasThiefsTable = false; },
       BlockState::UnderProtect,
       "[l10n:map/player-interaction-popup/under-protect#label]",
       ""},
      {"PvP off",
       {},
       [](UserNote& n) { n.IsPvpEnabled = false; },
       BlockState::PvpOff,
       "[l10n:map/player-interaction-popup/pvp-off#label]",
       ""},
      {"the player's cooldown over the target's ended protection",
       {.cooldownIn = 600},
       [this](UserNote& n) { n.CanBeAttackedAt = clock->UtcNow() - Seconds(5); },
       BlockState::RaidTimeout,
       "[l10n:map/player-interaction-popup/raid-timeout#label]",
       "600s"},
      {"the target's protection without a cooldown",
       {},
       [this](UserNote& n) { n.CanBeAttackedAt = clock->UtcNow() + Seconds(300); },
       BlockState::RaidTimeout,
       "[l10n:map/player-interaction-popup/raid-timeout#label]",
       "300s"},
      {"no attacks left, no restore time",
       {.attacksLeft = 0},
       none,
       BlockState::RaidRestoreTimeout,
       "[l10n:map/player-interaction-popup/restore-raid-timeout#label]",
       ""},
      {"no attacks left until a restore",
       {.attacksLeft = 0, .restoreIn = 900},
       none,
       BlockState::RaidRestoreTimeout,
       "[l10n:map/player-interaction-popup/restore-raid-timeout#label]",
       "900s"},
      {"1 of 3 attacks left", {.attacksLeft = 1}, none, BlockState::CanRaid, "2/3", ""},
      {"more attacks left than allowed", {.attacksLeft = 5}, none, BlockState::CanRaid, "0/3", ""},
      {"no thief's table at home",
       {.thiefsTable = false},
       none,
       BlockState::CanRaid,
       "1/3",
       "",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpPlayer(c.world);
    // Localization answers with the bracketed key where no text is given, as the other rows
    // expect. This key needs a format, or the two numbers would not be seen.
    localization->texts[std::string(kRaidKey)] = "{0}/{1}";
    auto note = Target();
    // Runs after SetUpPlayer because some rows read the clock here, and their times must match the
    // world just built.
    c.target(*note);
    Show(note);
    EXPECT_EQ(block->Enabled.Value(), c.enabled);
    EXPECT_EQ(block->State.Value(), static_cast<int32_t>(c.state));
    // The fallback keeps a value that was never set apart from an empty string, which is a valid
    // result in the time column.
    EXPECT_EQ(block->StateText.Value().value_or("(none)"), c.text);
    EXPECT_EQ(block->StateChangeTime.Value().value_or("(none)"), c.time);
    // Show replaces the block in the next round, so the old one is disabled before its world is
    // rebuilt.
    block->Disable();
  }
}

// Each block is new, so keeping its state means that StateText stays unset: the disabling
// conditions are met before any state is worked out. A missing note disables the block too, but
// only until a refresh finds the note.
TEST_F(RaidViewModelTest, TheBlockIsDisabledAndKeepsItsStateWhileItCannotAct) {
  const std::vector<std::pair<const char*, std::function<void(RaidWorld&)>>> cases = {
      {"raids switched off", [](RaidWorld& w) { w.raidsOn = false; }},
      {"the player's own raid runs", [](RaidWorld& w) { w.raiding = true; }},
      {"the player travels", [](RaidWorld& w) { w.moving = true; }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    RaidWorld world;
    change(world);
    SetUpPlayer(world);
    Show(Target());
    EXPECT_FALSE(block->Enabled.Value());
    EXPECT_EQ(block->StateText.Value(), std::nullopt) << "no state was shown";
    // A press on a disabled block must be dropped, not kept for later; the frame gives a wrongly
    // queued raid the chance to show up.
    block->OnRaid();
    Frame();
    EXPECT_EQ(RaidsSent(), 0);
    block->Disable();
  }

  SetUpPlayer({});
  auto stranger = Target();
  // A different id, so that no note in the model's cache can match it.
  stranger->Id = kRaidTarget + 1;
  Show(stranger, /*cached=*/false);
  EXPECT_FALSE(block->Enabled.Value()) << "a target missing from the notes";
  Store(stranger);
  // A note new to the cache changes no held note; the next refresh finds it.
  Edit([](CompositeModel& model) { model.User().Raids()->OnChanged.Enqueue(); });
  Frame();
  EXPECT_TRUE(block->Enabled.Value()) << "the target's note arrived";
  EXPECT_EQ(block->State.Value(), static_cast<int32_t>(BlockState::CanRaid));
}

// Traces a 3 second cooldown: 1 second later "2s" is left, and 2 more seconds bring it to zero.
// The ended countdown only asks for a refresh, so the next state needs one more frame, and the
// time then becomes an empty string rather than unset.
TEST_F(RaidViewModelTest, TheCountdownTicksToItsEndAndTheNextStateFollows) {
  SetUpPlayer({.cooldownIn = 3});
  Show(Target());
  EXPECT_EQ(block->State.Value(), static_cast<int32_t>(BlockState::RaidTimeout));
  EXPECT_EQ(block->StateChangeTime.Value(), "3s");
  TickAfter(1);
  EXPECT_EQ(block->StateChangeTime.Value(), "2s");
  TickAfter(2);
  Frame();  // the full refresh the ended countdown asked for
  EXPECT_EQ(block->State.Value(), static_cast<int32_t>(BlockState::CanRaid));
  EXPECT_EQ(block->StateChangeTime.Value(), "");
}

// The block is not set again here: storing a note with the same id has to be enough for it to
// change state.
TEST_F(RaidViewModelTest, TheTargetsNoteChangeRefreshesTheBlock) {
  SetUpPlayer({});
  Show(Target());
  auto changed = Target();
  changed->IsPvpEnabled = false;
  Store(changed);
  EXPECT_EQ(block->State.Value(), static_cast<int32_t>(BlockState::PvpOff));
}

// Three presses that could go wrong: in a state other than CanRaid, in CanRaid on a disabled
// block, and twice in a row.
TEST_F(RaidViewModelTest, ARaidOnlyStartsInCanRaidOnAUsableBlockAndOncePerPress) {
  SetUpPlayer({});
  auto off = Target();
  off->IsPvpEnabled = false;
  Show(off);
  block->OnRaid();
  Frame();
  EXPECT_EQ(RaidsSent(), 0) << "PvpOff";
  // The prompt is for the player's own PvP switch; a target with PvP off must not bring it up.
  EXPECT_FALSE(Prompt());
  block->Disable();

  SetUpPlayer({.thiefsTable = false});
  Show(Target());
  block->OnRaid();
  Frame();
  EXPECT_EQ(RaidsSent(), 0) << "a disabled block in CanRaid";
  block->Disable();

  SetUpPlayer({});
  Show(Target());
  // Both presses come before any frame, so the second one arrives while the first raid is still
  // under way.
  block->OnRaid();
  block->OnRaid();
  Frame();
  EXPECT_EQ(RaidsSent(), 1) << "the second press while the first raid runs";
  EXPECT_EQ(closes, 1) << "the card closes as the raid starts";
  // The raid has had no reply yet, so what is read here is the model's own change, made before the
  // server answers.
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
  // Stops the test here if there is no raid, since Outcome() is dereferenced next.
  ASSERT_TRUE(raids->IsRaiding());
  EXPECT_EQ(raids->Outcome()->DefenderId, kRaidTarget);
}

TEST_F(RaidViewModelTest, WithPvpOffThePromptAsksFirstAndOnlyTurningOnRaids) {
  SetUpPlayer({.pvp = false});
  Show(Target());
  // Cancelling comes first on the same block, so the second round also shows that a cancelled
  // prompt leaves the block ready for another press.
  for (const bool cancel : {true, false}) {
    block->OnRaid();
    Frame();
    ASSERT_TRUE(Prompt());
    EXPECT_EQ(popups->Current()->Name(), "PvpEnablePopup");
    auto screen = PromptScreen();
    if (cancel) {
      screen->OnCancelClick();
    } else {
      screen->OnTurnOnClick();
    }
    Frame();
    EXPECT_FALSE(Prompt());
    EXPECT_EQ(RaidsSent(), cancel ? 0 : 1);
  }

  // A prompt takes a single IfOk handler; a second one throws instead of replacing the first.
  auto prompt = std::make_shared<PvpEnablePopupNavigation>();
  prompt->IfOk([](PvpEnablePopupNavigation&) {});
  EXPECT_THROW(prompt->IfOk([](PvpEnablePopupNavigation&) {}), base::InvalidOperationException);
}

// The 600 seconds are the player's own protection, not the target's, so the block stays in CanRaid
// and only the press brings up the alert.
TEST_F(RaidViewModelTest, TheProtectionAlertWarnsUnlessThePlayerIsUnderARaid) {
  SetUpPlayer({.protectedFor = 600});
  Show(Target());
  block->OnRaid();
  Frame();
  auto alert = Alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Title, "[l10n:map/pvp-protection-disable-alert#title]");
  EXPECT_EQ(alert->Description, "[l10n:map/pvp-protection-disable-alert#description]");
  EXPECT_EQ(static_cast<int>(alert->Buttons), 9);
  alert->Click(DialogButton::Cancel);
  alert->Close();
  Frame();
  EXPECT_EQ(RaidsSent(), 0);

  // The cancelled alert is not remembered: the same press asks again, and only Ok lets the raid
  // go.
  block->OnRaid();
  Frame();
  alert = Alert();
  ASSERT_TRUE(alert);
  alert->Click(DialogButton::Ok);
  alert->Close();
  Frame();
  EXPECT_EQ(RaidsSent(), 1);
}

// The same 600 seconds of protection as in the alert's test; the incoming raid is the only
// difference.
TEST_F(RaidViewModelTest, UnderARaidTheProtectionCountsAsEndedAndTheRaidStartsAtOnce) {
  SetUpPlayer({.protectedFor = 600, .underRaid = true});
  Show(Target());
  block->OnRaid();
  Frame();
  EXPECT_FALSE(Alert());
  EXPECT_EQ(RaidsSent(), 1);
}

TEST_F(RaidViewModelTest, ARaidStartingAfterTheCardWentTouchesNothingOfIt) {
  SetUpPlayer({});
  Show(Target());
  // A second card on the same target: its raid waits its turn behind the first one's, and the
  // card goes meanwhile.
  int laterCloses = 0;
  auto later = std::make_shared<RaidViewModel>([&laterCloses] { ++laterCloses; });
  {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    // No Store is needed, as Show has already put this target's note into the model.
    later->Set(guard, *Target());
  }
  later->Enable();
  Frame();
  // Both presses are made before the frame, and the later card is gone before its raid gets a
  // turn.
  block->OnRaid();
  later->OnRaid();
  later->Disable();
  later.reset();
  Frame();
  ASSERT_EQ(RaidsSent(), 1);
  UserResponseDto<RaidUserOut> reply;
  reply.UserRevision = 5;
  reply.Value = RaidUserOut{};
  // Ok delivers the reply and Finished ends the command, which frees the queue for the raid
  // waiting behind it.
  raidNetworks[0]->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, RaidUserOut>>(reply));
  raidNetworks[0]->Finished();
  raidNetworks.erase(raidNetworks.begin());  // answered
  Frame();
  EXPECT_EQ(closes, 1) << "the first card closed as its raid started";
  EXPECT_EQ(laterCloses, 0) << "the gone card's hook is not run";

  // A raid refused after its card went: the refusal finds no card, and the model is as before.
  const int sent = RaidsSent();
  SetUpPlayer({});
  Show(Target());
  block->OnRaid();
  Frame();
  ASSERT_EQ(RaidsSent(), sent + 1);
  // The card goes while its raid is open, so the refusal below arrives with no block left to tell.
  block->Disable();
  block.reset();
  Reject(*raidNetworks.back());
  raidNetworks.pop_back();  // answered
  Frame();
  EXPECT_EQ(closes, 2) << "closed as its raid started, not again at the refusal";
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  // The model took the raid on before the reply, so the refusal has to undo it.
  EXPECT_FALSE(guard.Model()->User().Raids()->IsRaiding());
}

}  // namespace
}  // namespace game
