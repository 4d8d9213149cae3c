/*
 * Covers the news list of the settings form and its rows: which items are listed, how they unfold
 * and get marked as read, and where the discussion button leads. Most tests sign a player in with
 * chosen news and unread ids, enable the list, run a Frame and compare the rows as short strings.
 * Clicks on a row go back into the model, so read marks are checked both on the row and in the
 * player's news. Opened links are recorded instead of followed.
 */
#include "game/view_models/modules/settings_form/news_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/settings_form/news_item_view_model.h"
#include "support/fake_error_classifier.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Header, short text and image name are derived from the id, so item 5 shows "Header 5", "Short 5"
// and "news-5" and a mixed-up row is easy to spot. The full text may be absent, which makes a row
// that cannot unfold, and by default there is no discussion.
std::shared_ptr<NewsDto> NewsItem(int32_t id, NewsType type, std::optional<std::string> text,
                                  std::shared_ptr<DiscussionAction> discussion = nullptr) {
  auto item = std::make_shared<NewsDto>();
  item->Id = id;
  item->Type = type;
  item->Details = std::make_shared<NewsDetails>();
  item->Details->Header = LocalizedText::From("Header " + std::to_string(id));
  item->Details->TextShort = LocalizedText::From("Short " + std::to_string(id));
  item->Details->Text = LocalizedText::From(std::move(text));
  item->Details->Image = "news-" + std::to_string(id);
  item->Details->Discussion = std::move(discussion);
  return item;
}

// The flag and the link are set apart from each other, so a test can have a link that is present
// but switched off.
std::shared_ptr<DiscussionAction> NewsDiscussion(bool enabled, std::string link) {
  auto discussion = std::make_shared<DiscussionAction>();
  discussion->Enabled = enabled;
  discussion->DiscussionLink = std::move(link);
  return discussion;
}

class NewsViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  // The list is created but not enabled. Each test decides what the model holds before the list
  // first reads it.
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    list = std::make_shared<NewsViewModel>();
  }

  // Signs the player in with `news` from the sign-in reply, `unread` the server's unread ids.
  void SignInWith(std::vector<std::shared_ptr<NewsDto>> news, std::vector<int32_t> unread) {
    auto data = std::make_shared<UserGameData>();
    data->NewsData = std::make_shared<UserNewsData>();
    data->NewsData->UnreadIds = std::move(unread);
    // The two inputs travel separately: the items in the sign-in result, the unread ids in the
    // player's own game data. The lambda moves the captured news out, so it can run only once.
    Edit([&](CompositeModel& model) {
      SignInResult result;
      result.User.UserId = 7;
      result.User.GameData = data;
      result.NewsData = NewsData{std::move(news)};
      // Replaces the whole user, so a second call in the same test leaves nothing of the earlier
      // player's news.
      model.SetUser(SpUserWrapper::Create(model, result));
    });
    Frame();
  }

  // The rows as "id header new/read +full +discussion".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < list->NewsCollection.Count(); ++i) {
      const auto& row = list->NewsCollection.At(i);
      rows.push_back(std::to_string(row->NewsId()) + " " + row->HeaderText.Value().value_or("-") +
                     (row->IsNew.Value() ? " new" : " read") +
                     (row->ShowFullDescription.Value() ? " +full" : "") +
                     (row->IsDiscussionEnabled.Value() ? " +discussion" : ""));
    }
    return rows;
  }

  // Each service is declared above the slot that receives it, since members are initialized in
  // this order. The clock comes from the base fixture.
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<ICorrectableTimeService> correctableSlot{clock};
  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{classifier};
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> cmdErrors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  core::test::ScopedService<core::ILogicCmdErrorService> cmdErrorsSlot{cmdErrors};
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  core::test::ScopedService<IUrlService> urlSlot{urls};
  std::shared_ptr<NewsViewModel> list;
};

TEST_F(NewsViewModelTest, ListsOnlyNewsItemsInTheirOrderWithTheirReadMarks) {
  // Item 4 is an announcement and is left out. Only 5 is in the unread list, so 3 starts as read.
  SignInWith(
      {NewsItem(3, NewsType::News, "Full 3"), NewsItem(4, NewsType::Announcement, "A"),
       NewsItem(5, NewsType::News, std::nullopt, NewsDiscussion(true, "https://example.org/d/5"))},
      {5});
  list->Enable();
  Frame();
  EXPECT_FALSE(list->IsNewsEmpty.Value());
  EXPECT_THAT(Rows(), ElementsAre("3 Header 3 read", "5 Header 5 new +discussion"));
  const auto& row = list->NewsCollection.At(1);
  EXPECT_EQ(row->IconName.Value(), "news-5");
  EXPECT_EQ(row->ShortDescription.Value(), "Short 5");
  // A missing full text stays missing on the row and is not turned into an empty string.
  EXPECT_EQ(row->FullDescription.Value(), std::nullopt);

  row->GoToDiscuss();
  list->NewsCollection.At(0)->GoToDiscuss();  // no discussion: nothing opens
  EXPECT_THAT(urls->opened, ElementsAre("https://example.org/d/5"));
}

TEST_F(NewsViewModelTest, UnfoldingAnUnreadItemReadsItOnceAndFoldingSendsNothing) {
  SignInWith({NewsItem(3, NewsType::News, "Full 3"), NewsItem(5, NewsType::News, std::nullopt)},
             {3, 5});
  list->Enable();
  Frame();
  // Holds its own copy of the row pointer, so both clicks reach the same row whatever happens to
  // the collection in between.
  const auto unfolded = list->NewsCollection.At(0);
  // The same call unfolds and folds. The first one also takes item 3 from new to read, while item
  // 5 is left alone.
  unfolded->GetFullDescription();
  Frame();
  EXPECT_THAT(Rows(), ElementsAre("3 Header 3 read +full", "5 Header 5 new"));

  unfolded->GetFullDescription();  // folds; already read
  Frame();
  EXPECT_THAT(Rows(), ElementsAre("3 Header 3 read", "5 Header 5 new"));

  // Without a full text the row never unfolds, but it is read all the same.
  list->NewsCollection.At(1)->GetFullDescription();
  Frame();
  EXPECT_THAT(Rows(), ElementsAre("3 Header 3 read", "5 Header 5 read"));
  // Each id is recorded once and in the order of reading. Item 3 was clicked twice, so a second
  // entry for it would show that folding reads it again.
  Edit([](CompositeModel& model) {
    EXPECT_THAT(model.User().News()->LocalReaded(), ElementsAre(3, 5));
  });
}

TEST_F(NewsViewModelTest, AReusedRowDropsTheDiscussionOfItsEarlierItem) {
  // The three items cover the possible cases: a discussion that is on, one with a link but
  // switched off, and none at all. Only the first gets the mark.
  SignInWith({NewsItem(1, NewsType::News, "x", NewsDiscussion(true, "https://example.org/d/1")),
              NewsItem(2, NewsType::News, "y", NewsDiscussion(false, "https://example.org/d/2")),
              NewsItem(6, NewsType::News, "z")},
             {});
  list->Enable();
  Frame();
  ASSERT_EQ(list->NewsCollection.Count(), 3);
  EXPECT_THAT(Rows(),
              ElementsAre("1 Header 1 read +discussion", "2 Header 2 read", "6 Header 6 read"));
  // The same row object showing the items in turn: none keeps the earlier discussion.
  const auto first = list->NewsCollection.At(0);
  // The row starts on item 1, whose link would open. Item 2 switches the discussion off, item 6
  // has none, and no item has id 9, so the last Set changes nothing and the row ends on 6.
  for (const int32_t id : {2, 6, 9}) {
    // The cast reaches the read-only interface of the model service, and the guard is released at
    // the end of each turn.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    first->Set(guard, id);
  }
  first->GoToDiscuss();
  EXPECT_THAT(urls->opened, IsEmpty());
  EXPECT_EQ(first->NewsId(), 6);  // an unknown id leaves the row as it was
  EXPECT_FALSE(first->IsDiscussionEnabled.Value());
}

// There is no user in the model yet, so the refresh has no news to read. It must show the empty
// mark and not fail into a logged refresh error at either level.
TEST_F(NewsViewModelTest, BeforeASignInTheListIsEmptyWithoutAnError) {
  list->Enable();
  Frame();
  EXPECT_TRUE(list->IsNewsEmpty.Value());
  for (const auto level : {logging::LoggingLevel::Warn, logging::LoggingLevel::Error}) {
    EXPECT_FALSE(logs.Contains(level, "Refresh error"));
  }
}

TEST_F(NewsViewModelTest, NoNewsShowsTheEmptyMarkAndKeepsTheRowsItHad) {
  SignInWith({NewsItem(3, NewsType::News, "Full 3")}, {3});
  list->Enable();
  Frame();
  EXPECT_FALSE(list->IsNewsEmpty.Value());

  // Shown again over a player without news.
  list->Disable();
  // The new player's only item is an announcement. The list leaves it out, so the count of shown
  // news is zero although the player does have an item.
  SignInWith({NewsItem(4, NewsType::Announcement, "A")}, {4});
  list->Enable();
  Frame();
  EXPECT_TRUE(list->IsNewsEmpty.Value());
  // The old row is not rebound either: it still says "new" for item 3, which the current player
  // does not have. Only the empty mark tells that there is nothing to show.
  EXPECT_THAT(Rows(), ElementsAre("3 Header 3 new"));
}

}  // namespace
}  // namespace game
