/*
 * Runs the chat ban popup's view model from opening to the server's reply, with fake network
 * commands in place of a connection. The factory turns each order into a fake kept in sent, so a
 * test can read the ban that went out and later answer it by hand. Show opens a navigation and
 * enables the view model over it, Bans renders the sent inputs as short strings, and Answer
 * completes the newest command. Tests call Drain before they look at the popup's closing or at the
 * block handler's count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/chat/commands/ban_user_in_chat_cmd.h"
#include "game/view_models/modules/popups/chat_ban_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/chat_ban_popup_navigation.h"
#include "support/fake_network_cmd.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ChatBanInput = FamilyCmdInput<GameCmdFamily, BanUserInChatIn>;
using ChatBanOutput = FamilyCmdOutput<GameCmdFamily, BanUserInChatOut>;
using ChatBanNetwork = core::test::FakeNetworkCmd<ChatBanInput, ChatBanOutput>;

class ChatBanPopupTest : public test::PopupCmdFixture {
 protected:
  ChatBanPopupTest() {
    // The same fake goes both to the caller and into sent, so an answer given through sent reaches
    // the command that the popup's code started.
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      auto network = std::make_shared<ChatBanNetwork>(order.CmdAs<ChatBanInput, ChatBanOutput>());
      network->startOnExecute = true;
      sent.push_back(network);
      return network;
    };
    // A ban carries the localized text and not its key, so the words set here are the ones Bans
    // finds in the sent reason.
    localization->texts[ChatBanPopupViewModel::ReasonVulgarKey] = "Vulgar";
    localization->texts[ChatBanPopupViewModel::ReasonSexualContentKey] = "Sexual";
    localization->texts[ChatBanPopupViewModel::ReasonHarassmentKey] = "Harassment";
    localization->texts[ChatBanPopupViewModel::LevelLocalizationKey] = "Level {0}";
  }

  // The popup over Mira (user 42, level 17), whose block handler counts, opened and enabled.
  void Show() {
    UserNote note;
    note.Id = 42;
    note.Name = "Mira";
    note.Level = 17;
    note.SocialId = "fb-77";
    // Each call makes a new navigation because a block handler can be set only once on one;
    // blocked and sent are not reset and run on across openings.
    navigation = std::make_shared<ChatBanPopupNavigation>(note);
    navigation->IfBlock([this] { ++blocked; });
    navigation->Open();
    Drain();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // Each sent ban as "user minutes reason".
  std::vector<std::string> Bans() const {
    std::vector<std::string> bans;
    for (const auto& network : sent) {
      // EXPECT and not ASSERT, since an ASSERT can't be used in a function that returns a value.
      EXPECT_EQ(network->input->ServerMethod, "BanManager.BanInChat");
      const BanUserInChatIn& in = network->input->Value;
      // Minutes is optional and shows as "-" when absent; user 42 banned for 1440 minutes gives
      // "42 1440 Vulgar".
      bans.push_back(std::to_string(in.UserId) + " " +
                     (in.Minutes ? std::to_string(*in.Minutes) : "-") + " " + in.Reason);
    }
    return bans;
  }

  // Replies to the newest ban only. A false success still arrives through Ok, as a delivered
  // reply, unlike the Error call that one test makes for a failed command.
  void Answer(bool success) {
    ASSERT_FALSE(sent.empty());
    BanUserInChatOut out;
    out.Success = success;
    sent.back()->Ok(std::make_shared<ChatBanOutput>(out));
    sent.back()->Finished();
  }

  int blocked = 0;
  std::vector<std::shared_ptr<ChatBanNetwork>> sent;
  std::shared_ptr<ChatBanPopupNavigation> navigation;
  std::shared_ptr<ChatBanPopupViewModel> viewModel = std::make_shared<ChatBanPopupViewModel>();
};

TEST_F(ChatBanPopupTest, OpeningShowsThePlayerAndBlockingAtOnceSendsADayForVulgarity) {
  Show();
  EXPECT_EQ(TopPopup(), "ChatBanPopup");
  EXPECT_EQ(viewModel->Title.Value(), "[l10n:chat-ban-popup/header/name#title]");
  EXPECT_EQ(viewModel->Name.Value(), "Mira");
  EXPECT_EQ(viewModel->Level.Value(), "Level 17");
  EXPECT_EQ(viewModel->SocialId.Value(), "(SocialId: fb-77)");
  EXPECT_EQ(viewModel->OtherReason.Value(), "");
  // The flag is a warning and not a mirror of the text: the text is empty here, yet the flag rises
  // only when blocking is tried with the free reason picked.
  EXPECT_FALSE(viewModel->IsOtherReasonEmpty.Value());

  viewModel->OnBlockClick();
  // Read before any Drain, so the command must go out within the click itself. Nothing was picked,
  // which leaves the defaults: 24 * 60 = 1440 minutes and the vulgar reason.
  EXPECT_THAT(Bans(), ElementsAre("42 1440 Vulgar"));
  Drain();
  EXPECT_TRUE(navigation->IsClosed()) << "closed without waiting for the reply";
  EXPECT_EQ(blocked, 0);
  Answer(true);
  Drain();
  EXPECT_EQ(blocked, 1) << "the opener hears of a done ban";
}

TEST_F(ChatBanPopupTest, TheLastPickedReasonAndLengthAreSent) {
  struct Case {
    const char* name;
    void (ChatBanPopupViewModel::*length)();
    void (ChatBanPopupViewModel::*reason)();
    const char* sent;
  };
  // The lengths go out in minutes: a week is 7 * 1440 = 10080 and three days are 3 * 1440 = 4320.
  const Case cases[] = {
      {"week, harassment", &ChatBanPopupViewModel::OnWeekClick,
       &ChatBanPopupViewModel::OnHarassmentClick, "42 10080 Harassment"},
      {"three days, sexual content", &ChatBanPopupViewModel::OnThreeDayClick,
       &ChatBanPopupViewModel::OnSexualContentClick, "42 4320 Sexual"},
      {"day, vulgar", &ChatBanPopupViewModel::OnDayClick, &ChatBanPopupViewModel::OnVulgarClick,
       "42 1440 Vulgar"},
  };
  for (const Case& c : cases) {
    // Bans lists everything in sent, so the earlier case's ban has to go before this one is
    // compared with a single entry.
    sent.clear();
    viewModel = std::make_shared<ChatBanPopupViewModel>();
    navigation.reset();
    Show();
    // Picks other than the defaults come first, so the "day, vulgar" case passes only if its own
    // clicks really replace them.
    viewModel->OnWeekClick();
    viewModel->OnHarassmentClick();
    (viewModel.get()->*c.length)();
    (viewModel.get()->*c.reason)();
    viewModel->OnBlockClick();
    EXPECT_THAT(Bans(), ElementsAre(c.sent)) << c.name;
  }
}

TEST_F(ChatBanPopupTest, AnEmptyFreeReasonWarnsAndSendsNothingUntilTyped) {
  Show();
  viewModel->OnOtherClick();
  viewModel->OnBlockClick();
  Drain();
  EXPECT_THAT(Bans(), IsEmpty());
  EXPECT_TRUE(viewModel->IsOtherReasonEmpty.Value());
  EXPECT_FALSE(navigation->IsClosed());

  // Lowers the flag so that the next refused click can be seen to raise it again.
  viewModel->OnAttentionReset();
  EXPECT_FALSE(viewModel->IsOtherReasonEmpty.Value());
  viewModel->OtherReason.Set(std::nullopt);
  viewModel->OnBlockClick();
  EXPECT_THAT(Bans(), IsEmpty()) << "no text at all warns the same";
  EXPECT_TRUE(viewModel->IsOtherReasonEmpty.Value());

  // The two refused clicks left the popup open, so the same view model can still send, with the
  // default day as its length.
  viewModel->OtherReason.Set(std::string("Spam links"));
  viewModel->OnBlockClick();
  EXPECT_THAT(Bans(), ElementsAre("42 1440 Spam links"));
}

TEST_F(ChatBanPopupTest, AListedReasonAfterTheFreeOneWinsOverTypedText) {
  Show();
  viewModel->OnOtherClick();
  viewModel->OnBlockClick();
  ASSERT_TRUE(viewModel->IsOtherReasonEmpty.Value());
  viewModel->OtherReason.Set(std::string("Typed"));
  // The typed text is still there when the listed reason is picked, so what is sent depends on the
  // last pick and not on whether text exists.
  viewModel->OnHarassmentClick();
  EXPECT_FALSE(viewModel->IsOtherReasonEmpty.Value()) << "a listed reason clears the warning";
  viewModel->OnBlockClick();
  EXPECT_THAT(Bans(), ElementsAre("42 1440 Harassment"));
}

TEST_F(ChatBanPopupTest, TheBlockHandlerRunsOnlyOnAReportedSuccess) {
  Show();
  viewModel->OnBlockClick();
  Answer(false);
  Drain();
  EXPECT_EQ(blocked, 0) << "a reply without success";

  // The first popup closed on sending: the next ban is a new opening.
  viewModel->Disable();
  Show();
  viewModel->OnBlockClick();
  // Both openings add to the same list: the refused reply's ban is first and this one second,
  // which makes back() the new command.
  ASSERT_EQ(sent.size(), 2U);
  sent.back()->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
  sent.back()->Finished();
  Drain();
  EXPECT_EQ(blocked, 0) << "a refused ban";
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(ChatBanPopupTest, TheBlockHandlerIsSetOnce) {
  ChatBanPopupNavigation navigation{UserNote()};
  navigation.Block();  // without a handler: nothing
  navigation.IfBlock([] {});
  // The inner catch checks the message and then rethrows, because EXPECT_THROW can check only the
  // type and must still see the exception leave the block.
  EXPECT_THROW(
      {
        try {
          navigation.IfBlock([] {});
        } catch (const base::InvalidOperationException& e) {
          EXPECT_STREQ(e.what(), "Click handler already set");
          throw;
        }
      },
      base::InvalidOperationException);
}

}  // namespace
}  // namespace game
