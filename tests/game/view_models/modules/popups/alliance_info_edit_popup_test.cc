/*
 * Checks the popup that edits an alliance's description, minimum level and open status, from its
 * opening to the server's answer. Show opens a navigation over known values and hands it to the
 * view model; OnApply then validates the input, compares it with those values, and shows a
 * message, closes, or sends one command carrying the three settings. The fixture's factory hook
 * answers network orders with fakes kept in `sent`, so a test reads the request there and plays
 * the reply by hand. Drain runs the queued work between these steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/popups/alliance_info_edit_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/alliance_info_edit_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AllianceConfigsInput = AllianceCmdFamily::CmdInput<AllianceRequestDto<SetAllianceConfigsIn>>;
using AllianceConfigsOutput = AllianceCmdFamily::CmdOutput<AllianceResponseDto<>>;
using AllianceConfigsNetwork =
    core::test::FakeNetworkCmd<AllianceConfigsInput, AllianceConfigsOutput>;

// Finds "darn" anywhere in the text, in any case; records the searched texts and positions.
class DarnProfanityFilter final : public IProfanityFilterService {
 public:
  // Returns the text unchanged; these tests steer the popup through Censored alone.
  std::u16string Censor(std::u16string_view text, char16_t, int32_t) const override {
    return std::u16string(text);
  }
  bool Censored(std::u16string_view text, int32_t index) const override {
    std::string lower;
    // The mask keeps the low seven bits, so tolower gets a value in the range it is defined for.
    // That is enough for the plain ASCII texts used here; other characters would be folded onto
    // ASCII ones.
    for (char16_t c : text) lower.push_back(static_cast<char>(std::tolower(c & 0x7f)));
    // Text and start position go into one entry, such as "darn wolves@0", so a test can see both
    // what was searched and from where.
    searched.push_back(lower + "@" + std::to_string(index));
    return lower.find("darn") != std::string::npos;
  }
  // Mutable because Censored is const and still has to record its calls.
  mutable std::vector<std::string> searched;
};

class AllianceInfoEditPopupTest : public test::PopupStaticsFixture {
 protected:
  AllianceInfoEditPopupTest() {
    // The served data sets the lowest level the popup accepts to 5: level 4 fails the check and 5
    // passes.
    statics->Set(test::ReadStaticData(R"({"ld":{"z":5}})"));
    // The id 77 comes back as AllianceId in the request that a change sends.
    model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, log, 77);
    model->notes.notes[77].SegmentId = 1;
    data->GameSettingsData = std::make_shared<UserGameSettingsData>();
    data->GameSettingsData->InGameNotificationsEnabled = true;
    // Each network order is answered with a fake that holds the command's input and waits for the
    // test to finish it.
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      auto network = std::make_shared<AllianceConfigsNetwork>(
          order.CmdAs<AllianceConfigsInput, AllianceConfigsOutput>());
      // The fake reports its start as soon as it is executed. The popup closes on that start, so
      // it can close before any answer is played.
      network->startOnExecute = true;
      sent.push_back(network);
      return network;
    };
    localization->texts[AllianceInfoEditPopupViewModel::AttentionFieldIsEmpty] = "Empty";
    localization->texts[AllianceInfoEditPopupViewModel::AttentionTitleInappropriateContent] =
        "Rude";
    // The {0} is filled with the lowest accepted level, giving "At least 5".
    localization->texts[AllianceInfoEditPopupViewModel::AttentionMinLevel] = "At least {0}";
  }

  // The popup over the alliance "Wolves", status `status`, level 7, whose apply handler counts.
  void Show(int32_t status = 1) {
    navigation = std::make_shared<AllianceInfoEditPopupNavigation>("Wolves", status, 7);
    navigation->IfApply([this] { ++applied; });
    navigation->Open();
    Drain();
    // One view model serves the whole test, so when Show is called again it has to be disabled
    // before it gets another navigation.
    if (viewModel->Enabled()) viewModel->Disable();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // Each sent change as its request JSON.
  std::vector<std::string> Changes() const {
    std::vector<std::string> changes;
    for (const auto& network : sent) {
      // The server method is checked here too, so reading the changes also proves that each went
      // to the right call.
      EXPECT_EQ(network->input->ServerMethod, "Alliance.SetConfigs");
      changes.push_back(json::ToJsonStr(network->input->Value.Value));
    }
    return changes;
  }

  void Answer(ResponseKind kind) {
    ASSERT_FALSE(sent.empty());
    // The kind has to be set before Ok, because the fake alliance is what treats the response as
    // full or partial.
    model->alliance->kind = kind;
    // Answers the newest command. Ok delivers the result and Finished ends the command, in that
    // order.
    sent.back()->Ok(std::make_shared<AllianceConfigsOutput>(AllianceResponseDto<>()));
    sent.back()->Finished();
  }

  int32_t ShownState() const { return viewModel->State.Value(); }

  // Empties the user's queue while counting, skipping notifications of other kinds. A second call
  // therefore counts just what has arrived since the first.
  int32_t InfoChangedNotices() {
    int32_t count = 0;
    while (auto notification = user->Notifications()->Dequeue()) {
      if (std::dynamic_pointer_cast<const AllianceInfoChangedNotification>(notification)) ++count;
    }
    return count;
  }

  std::shared_ptr<DarnProfanityFilter> profanity = std::make_shared<DarnProfanityFilter>();

 private:
  // Before the view models, which pull it.
  Slot<IProfanityFilterService> _profanitySlot{profanity};

 protected:
  int applied = 0;
  std::vector<std::shared_ptr<AllianceConfigsNetwork>> sent;
  std::shared_ptr<AllianceInfoEditPopupNavigation> navigation;
  std::shared_ptr<AllianceInfoEditPopupViewModel> viewModel =
      std::make_shared<AllianceInfoEditPopupViewModel>();
};

TEST_F(AllianceInfoEditPopupTest, OpeningShowsTheNavigationsSettings) {
  struct Case {
    int32_t status;
    bool open;
  };
  // Status 0 alone means closed; other values, even 2 and -1, show as open.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{-1, true}}) {
    Show(c.status);
    EXPECT_EQ(TopPopup(), "AllianceInfoEditPopup");
    EXPECT_EQ(viewModel->Description.Value(), "Wolves");
    EXPECT_EQ(viewModel->MinLevel.Value(), 7);
    EXPECT_EQ(viewModel->IsStatusOpen.Value(), c.open) << "status " << c.status;
    navigation->Close();
    Drain();
  }
  // The two switch handlers change the shown value at once, with no apply needed.
  Show(0);
  viewModel->OnStatusOpen();
  EXPECT_TRUE(viewModel->IsStatusOpen.Value());
  viewModel->OnStatusClose();
  EXPECT_FALSE(viewModel->IsStatusOpen.Value());
}

TEST_F(AllianceInfoEditPopupTest, TheFirstFailedCheckShowsItsMessageAndNothingIsSent) {
  struct Case {
    const char* name;
    std::optional<std::string> description;
    int32_t level;
    AttentionState state;
    const char* text;
  };
  // The first and third rows break two rules at once and so pin the order of the checks: empty,
  // then inappropriate, then level. "Darn wolves" at level 1 shows "Rude" and not "At least 5".
  const Case cases[] = {
      {"empty, level too low", std::string(), 1, AttentionState::DescriptionEmpty, "Empty"},
      {"no text at all", std::nullopt, 7, AttentionState::DescriptionEmpty, "Empty"},
      {"profane, level too low", std::string("Darn wolves"), 1,
       AttentionState::DescriptionInappropriate, "Rude"},
      {"level one below the minimum", std::string("Wolves of the north"), 4,
       AttentionState::MinLevelLow, "At least 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show();
    viewModel->Description.Set(c.description);
    viewModel->MinLevel.Set(c.level);
    viewModel->OnApply();
    Drain();
    EXPECT_EQ(ShownState(), static_cast<int32_t>(c.state));
    EXPECT_EQ(viewModel->AttentionText.Value(), c.text);
    EXPECT_THAT(Changes(), IsEmpty());
    EXPECT_TRUE(navigation->IsOpened()) << "a failed check keeps the popup open";

    // The reset clears both the state and the text, but leaves the popup open for another try.
    viewModel->OnAttentionReset();
    EXPECT_EQ(ShownState(), static_cast<int32_t>(AttentionState::None));
    EXPECT_EQ(viewModel->AttentionText.Value(), "");
    navigation->Close();
    Drain();
  }
  EXPECT_THAT(profanity->searched, ElementsAre("darn wolves@0", "wolves of the north@0"))
      << "the whole description is searched, and only once it is not empty";
}

TEST_F(AllianceInfoEditPopupTest, AMessageShowsAgainAfterAResetAndStaysUntilOne) {
  Show();
  viewModel->Description.Set(std::string());
  viewModel->OnApply();
  // Without this reset the text of the first failure would still be showing, and the second apply
  // would prove nothing.
  viewModel->OnAttentionReset();
  viewModel->OnApply();
  EXPECT_EQ(viewModel->AttentionText.Value(), "Empty") << "the same check fails again";

  // Level 7 and the status are untouched, so putting "Wolves" back restores the opening values and
  // the apply finds no change.
  viewModel->Description.Set(std::string("Wolves"));
  viewModel->OnApply();  // nothing changed: closes
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(ShownState(), static_cast<int32_t>(AttentionState::DescriptionEmpty))
      << "a passing apply leaves the last message";
  EXPECT_EQ(viewModel->AttentionText.Value(), "Empty");
}

TEST_F(AllianceInfoEditPopupTest, ApplyingWithoutAChangeClosesAndSendsNothing) {
  Show(2);
  // The view model keeps the status as a bool, so closing and reopening brings it back to where it
  // began, even though the navigation was given 2. The apply handler is not told, because nothing
  // was sent.
  viewModel->OnStatusClose();
  viewModel->OnStatusOpen();  // back to open: status 2 counts as open
  viewModel->OnApply();
  Drain();
  EXPECT_THAT(Changes(), IsEmpty());
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(applied, 0);
}

TEST_F(AllianceInfoEditPopupTest, AChangeIsSentWholeClosesOnStartAndTellsTheOpenerOnSuccess) {
  Show(2);
  viewModel->OnStatusClose();
  viewModel->OnApply();
  // The command is sent within OnApply, before any Drain. In the JSON "d" is the description, "m"
  // the status, here 0 for closed, and "j" the minimum level.
  EXPECT_THAT(Changes(), ElementsAre(R"({"d":"Wolves","m":0,"j":7})"))
      << "the unchanged description and level go with the switch";
  EXPECT_EQ(sent[0]->input->Value.AllianceId, 77);
  Drain();
  EXPECT_TRUE(navigation->IsClosed()) << "closed when the command starts";
  EXPECT_EQ(applied, 0);

  // Cleared so that the check below sees just what the answer itself causes.
  log.clear();
  // After a partial answer the sent settings are written into the alliance model and one change
  // notice is queued. After the full answer further down no such notice follows.
  Answer(ResponseKind::Partial);
  Drain();
  EXPECT_EQ(applied, 1);
  EXPECT_THAT(log, ElementsAre("Alliance.ProcessResponse"));
  EXPECT_EQ(model->alliance->Appearance().Description(), "Wolves");
  EXPECT_FALSE(model->alliance->Membership().Members().NewMembersEnabled());
  EXPECT_EQ(model->alliance->Membership().Members().RequiredLevel(), 7);
  EXPECT_EQ(InfoChangedNotices(), 1);

  // A level at the minimum passes; the description is compared letter for letter.
  Show(0);
  viewModel->Description.Set(std::string("wolves"));
  viewModel->MinLevel.Set(5);
  viewModel->OnApply();
  ASSERT_EQ(sent.size(), 2U);
  // This popup was opened with status 0, and the untouched switch sends it back as 0.
  EXPECT_EQ(Changes()[1], R"({"d":"wolves","m":0,"j":5})");
  log.clear();
  Answer(ResponseKind::Full);
  Drain();
  // The counter runs on across both popups: one successful answer each.
  EXPECT_EQ(applied, 2);
  EXPECT_THAT(log, ElementsAre("Alliance.ProcessResponse"))
      << "a full answer brings the settings with the alliance's data";
  EXPECT_EQ(InfoChangedNotices(), 0);
}

TEST_F(AllianceInfoEditPopupTest, ARefusedChangeLeavesThePopupClosedAndTheOpenerUntold) {
  Show();
  // Level 9 passes the popup's own check, so the refusal can only come from the server.
  viewModel->MinLevel.Set(9);
  viewModel->OnApply();
  Drain();
  ASSERT_EQ(sent.size(), 1U);
  // The popup has already closed on the command's start when the error arrives, so the refusal
  // reaches the user through the failure report, as code and message.
  sent[0]->Error(std::make_exception_ptr(core::LogicException(923, "Invalid RequiredMemberLevel")));
  sent[0]->Finished();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(Failure(), "923 Invalid RequiredMemberLevel");
  // Still the fake's starting value: neither the popup's 7 nor the refused 9 was stored.
  EXPECT_EQ(model->alliance->Membership().Members().RequiredLevel(), 0) << "nothing written";
}

TEST_F(AllianceInfoEditPopupTest, WithoutALoadedAllianceNothingIsSentAndThePopupStays) {
  Show();
  // The alliance goes away after the opening, so the popup shows normally and the failure falls on
  // the apply.
  model->alliance.reset();
  // A real change is needed to get this far, as an apply without one closes the popup and sends
  // nothing.
  viewModel->MinLevel.Set(9);
  // The exception leaves OnApply before a command starts, and since the start is what closes the
  // popup, it stays open.
  EXPECT_THROW(viewModel->OnApply(), base::InvalidOperationException);
  Drain();
  EXPECT_THAT(Changes(), IsEmpty());
  EXPECT_TRUE(navigation->IsOpened());
}

TEST_F(AllianceInfoEditPopupTest, TheApplyHandlerIsSetOnce) {
  // This local variable hides the fixture's navigation and is never opened; the handler rules are
  // tested without a popup.
  AllianceInfoEditPopupNavigation navigation("", 0, 0);
  navigation.Apply();  // without a handler: nothing
  int ran = 0;
  navigation.IfApply([&ran] { ++ran; });
  // The inner catch checks the message and throws again, so the outer check still sees the
  // exception and can test its type. Without the second throw the outer check would fail.
  EXPECT_THROW(
      {
        try {
          navigation.IfApply([] {});
        } catch (const base::InvalidOperationException& e) {
          EXPECT_STREQ(e.what(), "Click handler already set");
          throw;
        }
      },
      base::InvalidOperationException);
  navigation.Apply();
  EXPECT_EQ(ran, 1) << "the first handler stays";
}

}  // namespace
}  // namespace game
