/*
 * Checks the news a sign-in reply carries and the unread news ids kept with the player.
 * SignedInNews signs in and digs the items out of the nested reply, Unread looks at the kept
 * state, and SendRead reports ids as read along with some other request. The tests change the
 * player's locale or the announcement's end in the world between sign-ins and compare what is
 * served next.
 */
#include "apps/local_server/news_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "base/date_time.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// What the tests read of the sign-in reply's news: each item's id, type, header, discussion and
// window.
struct ReadText {
  std::string Value;
  JSON_RECORD(ReadText, JF(Value, "c"));
};
struct ReadDiscussion {
  bool Enabled = false;
  std::string Link;
  JSON_RECORD(ReadDiscussion, JF(Enabled, "e"), JF(Link, "u"));
};
// The window ends are optional because ordinary news has none; a missing key must stay distinct
// from a time of zero.
struct ReadDetails {
  ReadText Header;
  std::optional<ReadDiscussion> Discussion;
  std::optional<int64_t> From;
  std::optional<int64_t> To;
  JSON_RECORD(ReadDetails, JF(Header, "h"), JF(Discussion, "d"), JF(From, "f"), JF(To, "tt"));
};
// The key "n" serves two levels: in an item it holds the details, in the list below it holds the
// items themselves.
struct ReadItem {
  int32_t Id = 0;
  int32_t Type = 0;
  ReadDetails Details;
  JSON_RECORD(ReadItem, JF(Id, "i"), JF(Type, "t"), JF(Details, "n"));
};
struct ReadNewsList {
  std::vector<ReadItem> News;
  JSON_RECORD(ReadNewsList, JF(News, "n"));
};
// Optional, so that a reply without a news section can be told from one with an empty list;
// SignedInNews reports the first as a failure.
struct ReadSignInResult {
  std::optional<ReadNewsList> News;
  JSON_RECORD(ReadSignInResult, JF(News, "x"));
};
struct ReadSignIn {
  ReadSignInResult Result;
  JSON_RECORD(ReadSignIn, JF(Result, "l"));
};

class NewsRulesTest : public test::StandInPlayerFixture {
 protected:
  // Each call is a new sign-in and so reflects the world as it is now. On a missing section it
  // records a failure and returns an empty list, so callers assert the size before they index.
  std::vector<ReadItem> SignedInNews() {
    const GameReply reply = handlers.Handle(Request("SignIn", "{}"));
    EXPECT_FALSE(reply.isFault) << reply.json;
    const auto read = json::FromJsonStr<ReadSignIn>(reply.json);
    if (!read || !read->Result.News) {
      ADD_FAILURE() << "no news in " << reply.json;
      return {};
    }
    return read->Result.News->News;
  }
  std::vector<int32_t> Unread() {
    const PlayerState kept = Kept();
    // A state without a news section gives the single id -1, so it can't pass for a player who has
    // read everything.
    return kept.News ? kept.News->UnreadIds : std::vector<int32_t>{-1};
  }
  // A request of `method` whose user changes carry the read news ids `ids`.
  GameReply SendRead(const std::string& method, const std::string& ids) {
    // The ids are spliced in as ready JSON text, brackets included: "[2,7]" becomes the list under
    // "n" inside "l".
    return handlers.Handle(Request(method, R"({"l":{"n":)" + ids + "}}"));
  }
};

TEST_F(NewsRulesTest, TheSignInServesTwoItemsInThePlayersLanguageAndNoAnnouncementUnscheduled) {
  // A new player holds both items as unread, in the order the sign-in serves them.
  EXPECT_EQ(Unread(), (std::vector<int32_t>{kFirstNewsId, kSecondNewsId}));
  const std::vector<ReadItem> english = SignedInNews();
  ASSERT_EQ(english.size(), 2u) << "the new world schedules no announcement";
  EXPECT_EQ(english[0].Id, kFirstNewsId);
  EXPECT_EQ(english[0].Type, 1);
  EXPECT_EQ(english[1].Id, kSecondNewsId);
  EXPECT_EQ(english[1].Type, 1);
  EXPECT_EQ(english[0].Details.Header.Value, "The kiln is here");
  // One item links a discussion under example.org; the other's is off.
  ASSERT_TRUE(english[0].Details.Discussion);
  EXPECT_TRUE(english[0].Details.Discussion->Enabled);
  EXPECT_EQ(english[0].Details.Discussion->Link, "https://forum.example.org/news/1");
  ASSERT_TRUE(english[1].Details.Discussion);
  EXPECT_FALSE(english[1].Details.Discussion->Enabled);
  // Ordinary news carries no start time; the announcement test below shows an item that does.
  EXPECT_FALSE(english[0].Details.From);

  // The locale "SetUserLocale" keeps.
  world.Change([](World& w) { w.Accounts.front().Player->GameSettings.Text = R"({"c":"de-DE"})"; });
  const std::vector<ReadItem> german = SignedInNews();
  ASSERT_EQ(german.size(), 2u);
  EXPECT_EQ(german[0].Details.Header.Value, "Der Brennofen ist da");
  // The locale changes the header, while the discussion link stays the same in both languages.
  EXPECT_EQ(german[0].Details.Discussion->Link, english[0].Details.Discussion->Link);
}

TEST_F(NewsRulesTest, TheAnnouncementIsServedUntilTheWorldsScheduledEnd) {
  const int64_t now = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
  constexpr int64_t kMinuteMs = 60 * 1000;
  struct Case {
    const char* what;
    int64_t until;
    bool served;
  };
  // The ends lie 3,600,000 ms ahead and 60,000 ms back, far enough that the time spent between
  // reading the clock and signing in can't flip a case.
  const Case cases[] = {
      {"an hour ahead", now + 60 * kMinuteMs, true},
      {"ended a minute ago", now - kMinuteMs, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass overwrites the scheduled end, so the second case also shows the announcement
    // disappearing after it was served.
    world.Change([&](World& w) { w.AnnouncementUntil = c.until; });
    const std::vector<ReadItem> served = SignedInNews();
    ASSERT_EQ(served.size(), c.served ? 3u : 2u);
    if (!c.served) continue;
    const ReadItem& announcement = served[2];
    EXPECT_EQ(announcement.Id, kAnnouncementId);
    EXPECT_EQ(announcement.Type, 2);
    EXPECT_EQ(announcement.Details.Header.Value, "Server maintenance");
    // Shown from a day before the sign-in until the scheduled end; the news items have no window.
    ASSERT_TRUE(announcement.Details.From && announcement.Details.To);
    // The start is only bounded, because the sign-in's exact clock is not known here; the end must
    // equal the scheduled one to the millisecond.
    EXPECT_LT(*announcement.Details.From, now);
    EXPECT_EQ(*announcement.Details.To, c.until);
    EXPECT_FALSE(served[0].Details.From || served[1].Details.To);
  }
}

TEST_F(NewsRulesTest, ReadIdsOfARequestLeaveTheUnreadOnesAndUnknownIdsChangeNothing) {
  const int64_t revision = Kept().Revision;
  // The unread list loses 2, while 7 matches nothing in it and is passed over. Because the list
  // changed, the revision rises.
  Read(SendRead("AutoRefresh", "[2,7]"));
  EXPECT_EQ(Unread(), std::vector<int32_t>{kFirstNewsId});
  EXPECT_GT(Kept().Revision, revision);

  const int64_t after = Kept().Revision;
  // The same ids again, under another method: nothing is left to remove, so repeating a report
  // does not raise the revision.
  Read(SendRead("ConfirmActivity", "[2,7]"));
  EXPECT_EQ(Unread(), std::vector<int32_t>{kFirstNewsId});
  EXPECT_EQ(Kept().Revision, after) << "nothing changed";

  // A refused command keeps none of them: its client sends them again.
  EXPECT_TRUE(SendRead("Challenges.GetChallengeReward", "[1]").isFault);
  EXPECT_EQ(Unread(), std::vector<int32_t>{kFirstNewsId});
  // The id the refused command carried is accepted with this request and empties the list.
  Read(SendRead("AutoRefresh", "[1]"));
  EXPECT_TRUE(Unread().empty());
}

}  // namespace
}  // namespace local_server
