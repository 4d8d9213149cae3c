/*
 * Follows a read mark through the player's news wrapper and the command that sets it, and checks
 * which announcement is current at a fixed time. MarkAsRead takes an id out of the unread ids in
 * the player data and keeps it as a local mark. PutChanges moves the marks into a request,
 * UndoPurgeChanges brings them back when that request fails, and ApplyChanges takes unsent marks
 * out of a fresh server copy. The fixtures share the player data with the wrapper, so tests can
 * replace it between these calls.
 */
#include "game/models/gameplay/modules/news/news_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/news/commands/mark_as_read_news_cmd.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Recorded events carry the tag followed by the argument type in brackets.
constexpr const char* kNewsChanged = "NewsWrapper.OnChanged(IGameplayModelReadonly)";

// All times fall on one day, so a case can give its bounds as plain hours around the fake clock's
// 12.
base::DateTime NewsTime(int hour) { return base::DateTime(2026, 3, 1, hour, 0, 0); }

// The JSON form of a time is its Unix milliseconds, written as a bare number.
std::string Time(int hour) { return std::to_string(NewsTime(hour).ToUnixTimeMilliseconds()); }

// One item of the sign-in reply's news; a bound of -1 is left out.
std::string NewsItemJson(int id, int type, int from, int to) {
  // Bounds are added one by one, so the comma is needed only when "f" was written before "tt";
  // with both left out, "n" is an empty object.
  std::string details;
  if (from >= 0) details += "\"f\":" + Time(from);
  if (to >= 0) details += std::string(details.empty() ? "" : ",") + "\"tt\":" + Time(to);
  return "{\"i\":" + std::to_string(id) + ",\"t\":" + std::to_string(type) + ",\"n\":{" + details +
         "}}";
}

// Wraps the items in the reply's "n" list; the result is dereferenced at once, so the items must
// be valid JSON.
NewsData Parse(const std::vector<std::string>& items) {
  std::string list;
  for (const auto& item : items) list += (list.empty() ? "" : ",") + item;
  return *json::FromJsonStr<NewsData>("{\"n\":[" + list + "]}");
}

std::vector<int32_t> NewsIds(const NewsWrapperReadonly::NewsList& news) {
  std::vector<int32_t> ids;
  for (const auto& item : news) ids.push_back(item->Id);
  return ids;
}

class NewsWrapperTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  NewsWrapperTest() { time->Set(NewsTime(12)); }

  // Passing nullopt builds the wrapper as if the reply carried no news at all, which differs from
  // an empty list.
  std::unique_ptr<NewsWrapper> Build(const std::optional<NewsData>& news) {
    return std::make_unique<NewsWrapper>(model, 7, data, news);
  }
  // Replaces the whole news part, as a new server copy would, so a wrapper built earlier must look
  // it up again rather than hold on to the old one.
  void WithUnread(std::vector<int32_t> ids) {
    data->NewsData = std::make_shared<UserNewsData>();
    data->NewsData->LastKnownId = 9;
    data->NewsData->UnreadIds = std::move(ids);
  }
  // Returns nullopt when no changes were written, so a test can tell that from an empty list of
  // ids.
  static std::optional<std::vector<int32_t>> ReadIds(const UserChanges& changes) {
    if (!changes.Get()) return std::nullopt;
    return changes.Get()->ReadNewsIds;
  }

  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  // Declared after the clock because it is initialised from it.
  core::test::ScopedService<ITimeService> timeSlot{time};
};

TEST_F(NewsWrapperTest, TheCurrentAnnouncementIsTheOneEndingFirstThenTheOneStartingFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> items;
    std::optional<int32_t> expected;
  };
  // The clock stands at 12. In the first case both 8..20 and 10..14 contain it, and item 2 wins
  // because 14 comes before 20.
  const Case cases[] = {
      {"earliest end wins over list order",
       {NewsItemJson(1, 2, 8, 20), NewsItemJson(2, 2, 10, 14)},
       2},
      {"equal ends: earliest start", {NewsItemJson(1, 2, 11, 14), NewsItemJson(2, 2, 9, 14)}, 2},
      {"equal bounds: the first in the list",
       {NewsItemJson(1, 2, 9, 14), NewsItemJson(2, 2, 9, 14)},
       1},
      {"bounds are inclusive", {NewsItemJson(1, 2, 12, 12)}, 1},
      {"a future start is not current", {NewsItemJson(1, 2, 13, 20), NewsItemJson(2, 2, 1, 23)}, 2},
      {"an ended one is not current", {NewsItemJson(1, 2, 1, 11)}, std::nullopt},
      {"no end: never current", {NewsItemJson(1, 2, 8, -1), NewsItemJson(2, 2, 9, 23)}, 2},
      {"no start: never current", {NewsItemJson(1, 2, -1, 13)}, std::nullopt},
      {"news items are not announcements", {NewsItemJson(1, 1, 8, 13)}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto news = Build(Parse(c.items));
    auto announcement = news->GetAnnouncement();
    if (c.expected) {
      ASSERT_NE(announcement, nullptr);
      EXPECT_EQ(announcement->Id, *c.expected);
    } else {
      EXPECT_EQ(announcement, nullptr);
    }
    news->Dispose();
  }
  auto none = Build(std::nullopt);
  EXPECT_FALSE(none->News());
  EXPECT_EQ(none->GetAnnouncement(), nullptr);
  EXPECT_THAT(none->GetNews(), IsEmpty());
}

TEST_F(NewsWrapperTest, GetNewsKeepsTheNewsItemsInListOrder) {
  // Type 1 is a news item and type 2 an announcement, while type 0 is neither. GetNews therefore
  // gives 5 and 4, unsorted, and News still holds all four.
  auto news = Build(Parse({NewsItemJson(5, 1, -1, -1), NewsItemJson(3, 2, 8, 13),
                           NewsItemJson(4, 1, -1, -1), NewsItemJson(6, 0, -1, -1)}));
  EXPECT_THAT(NewsIds(news->GetNews()), ElementsAre(5, 4));
  ASSERT_TRUE(news->News());
  EXPECT_EQ(news->News()->size(), 4u);
}

TEST_F(NewsWrapperTest, IsReadWithAndWithoutThePlayersNewsPart) {
  auto news = Build(std::nullopt);
  EXPECT_FALSE(news->IsRead(4)) << "without the news part nothing reads as read";
  news->MarkAsRead(4);
  EXPECT_TRUE(news->IsRead(4)) << "marked here";

  // The news part arrives after the mark on 4. Now an id counts as read when it is missing from
  // the unread ids: 5 is listed, 8 is not.
  WithUnread({5, 6});
  EXPECT_FALSE(news->IsRead(5));
  EXPECT_TRUE(news->IsRead(8)) << "the server lists only unread ids";
  EXPECT_TRUE(news->IsRead(4));
}

TEST_F(NewsWrapperTest, MarkingLeavesTheUnreadIdsAtOnceAndASecondMarkDoesNothing) {
  WithUnread({3, 4, 5});
  auto news = Build(std::nullopt);
  news->MarkAsRead(3);
  news->MarkAsRead(3);
  EXPECT_THAT(data->NewsData->UnreadIds, ElementsAre(4, 5));
  EXPECT_THAT(news->LocalReaded(), ElementsAre(3));
  // One event for two calls: the second mark finds 3 already marked and stays silent.
  EXPECT_THAT(events->Recorded(), ElementsAre(kNewsChanged));
}

TEST_F(NewsWrapperTest, MarksGoWithOneRequestAndComeBackWhenItFails) {
  WithUnread({3, 4, 5});
  auto news = Build(std::nullopt);
  UserChanges nothing;
  news->PutChanges(nothing);
  EXPECT_FALSE(nothing.Get()) << "no marks: no changes";

  news->MarkAsRead(3);
  news->MarkAsRead(4);
  UserChanges sent;
  // Taking the marks also clears them locally, so a second request would not send them again.
  news->PutChanges(sent);
  EXPECT_EQ(ReadIds(sent), (std::vector<int32_t>{3, 4}));
  EXPECT_THAT(news->LocalReaded(), IsEmpty());
  EXPECT_TRUE(news->IsRead(3)) << "still out of the unread ids";

  // The request fails: both are marked again and go with the next request.
  news->UndoPurgeChanges(sent.Get(), std::make_exception_ptr(std::runtime_error("down")));
  // An undo that carries no changes must add nothing, or the marks below would be doubled.
  news->UndoPurgeChanges(std::nullopt, nullptr);
  EXPECT_THAT(news->LocalReaded(), ElementsAre(3, 4));
  UserChanges next;
  news->PutChanges(next);
  EXPECT_EQ(ReadIds(next), (std::vector<int32_t>{3, 4}));
}

TEST_F(NewsWrapperTest, AFullUpdateLosesNoMarkThatIsNotSentYet) {
  WithUnread({3, 4});
  auto news = Build(std::nullopt);
  news->MarkAsRead(3);
  // The server's copy still lists 3: the mark has not reached it.
  WithUnread({3, 4, 7});
  // Applying the update takes 3 out of the new list but keeps its mark, since it still has to be
  // sent.
  news->ApplyChanges(FullRefreshReason::Update);
  EXPECT_THAT(data->NewsData->UnreadIds, ElementsAre(4, 7));
  EXPECT_THAT(news->LocalReaded(), ElementsAre(3));
}

TEST_F(NewsWrapperTest, TheNewsPartHashesTheLastKnownIdThenTheUnreadIds) {
  WithUnread({4, 5});
  // The order of the parts matters: 9 first, then 4 and 5 as listed.
  EXPECT_EQ(data->NewsData->CalcHash(), static_cast<int32_t>(core::Hash::Of(9).With(4).With(5)));
  const auto read = json::FromJsonStr<UserNewsData>(R"({"l":5,"u":[4,5]})");
  EXPECT_EQ(read->LastKnownId, 5);
  EXPECT_THAT(read->UnreadIds, ElementsAre(4, 5));
}

// Runs the command against a player whose unread ids are 3, 4 and 5, with an error classifier in
// place for the length of each test.
class MarkAsReadNewsCmdTest : public test::ModulesUserCmdFixture {
 protected:
  MarkAsReadNewsCmdTest() {
    data->NewsData = std::make_shared<UserNewsData>();
    data->NewsData->UnreadIds = {3, 4, 5};
  }

  core::test::ScopedService<core::IErrorClassifier> classifier{
      std::make_shared<core::test::FakeErrorClassifier>()};
};

TEST_F(MarkAsReadNewsCmdTest, MarksEachIdOnceUnderTheEditGuardAndReportsOkThenFinished) {
  std::vector<std::string> steps;
  auto cmd = std::make_shared<MarkAsReadNewsCmd>(std::vector<int32_t>{3, 3, 4});
  cmd->IfStarting([&] { steps.push_back("starting"); })
      .IfOk([&] { steps.push_back("ok"); })
      .IfError([&] { steps.push_back("error"); })
      .IfFinished([&] { steps.push_back("finished"); });
  cmd->Execute();
  EXPECT_THAT(steps, ElementsAre("starting", "ok", "finished"));
  EXPECT_THAT(data->NewsData->UnreadIds, ElementsAre(5));
  EXPECT_THAT(user->News()->LocalReaded(), ElementsAre(3, 4));
  // The ids 3, 3, 4 give two events, as the repeated 3 changes nothing.
  EXPECT_THAT(modelEvents->Recorded(), ElementsAre(kNewsChanged, kNewsChanged));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  EXPECT_EQ(cmd->Tag(), "MarkAsReadNewsCmd");
}

TEST_F(MarkAsReadNewsCmdTest, APlayerWithoutNewsFailsTheCommandAndReportsIt) {
  model->player = nullptr;  // the stand-in player has no modules
  std::vector<std::string> steps;
  auto cmd = std::make_shared<MarkAsReadNewsCmd>(std::vector<int32_t>{3});
  cmd->IfOk([&] { steps.push_back("ok"); })
      .IfError([&] { steps.push_back("error"); })
      .IfFinished([&] { steps.push_back("finished"); });
  cmd->Execute();
  // A failure skips the ok step, but the finished step still follows.
  EXPECT_THAT(steps, ElementsAre("error", "finished"));
  EXPECT_EQ(errorService->Reports().size(), 1u);
  EXPECT_THAT(data->NewsData->UnreadIds, ElementsAre(3, 4, 5));
}

}  // namespace
}  // namespace game
