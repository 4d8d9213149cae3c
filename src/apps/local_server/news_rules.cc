/*
 * Builds the sign-in reply's news list from a fixed table of texts and prunes a player's unread
 * ids. NewsJson takes the language from the player's raw settings text, copies each served row
 * into the wire records and serializes them under their short keys. What the player has read does
 * not change that list: it lives in the player's news section, which NewPlayerNews seeds and
 * TakeReadNews shrinks.
 */
#include "apps/local_server/news_rules.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "apps/local_server/player_state.h"
#include "apps/local_server/settings_rules.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int32_t kNewsType = 1;
constexpr int32_t kAnnouncementType = 2;
constexpr int64_t kNewsDayMs = 24 * 60 * 60 * 1000;

// The wire's records of one item (a text is {"c": text}).
struct NewsTextRecord {
  std::string Value;
  JSON_RECORD(NewsTextRecord, JF(Value, "c"));
};

struct DiscussionRecord {
  bool Enabled = false;
  std::string Link;
  int32_t MinUserLevel = 0;
  JSON_RECORD(DiscussionRecord, JF(Enabled, "e"), JF(Link, "u"), JF(MinUserLevel, "l"));
};

struct NewsDetailsRecord {
  NewsTextRecord Header;
  NewsTextRecord Text;
  NewsTextRecord TextShort;
  // News fills the discussion and an announcement fills the two times, so each type leaves the
  // other's optional fields unset.
  std::optional<DiscussionRecord> Discussion;
  std::optional<int64_t> From;
  std::optional<int64_t> To;
  JSON_RECORD(NewsDetailsRecord, JF(Header, "h"), JF(Text, "t"), JF(TextShort, "s"),
              JF(Discussion, "d"), JF(From, "f"), JF(To, "tt"));
};

struct NewsItemRecord {
  int32_t Id = 0;
  int32_t Type = kNewsType;
  NewsDetailsRecord Details;
  JSON_RECORD(NewsItemRecord, JF(Id, "i"), JF(Type, "t"), JF(Details, "n"));
};

struct NewsListRecord {
  std::vector<NewsItemRecord> News;
  JSON_RECORD(NewsListRecord, JF(News, "n"));
};

struct ItemTexts {
  const char* header;
  const char* text;
  const char* textShort;
};

struct ServedItem {
  int32_t id;
  int32_t type;
  ItemTexts english;
  ItemTexts german;
  const char* discussion;  // empty: the discussion is off
};

// Rows are served in this order. A news row added here also needs its id in NewPlayerNews, or new
// players never hold it as unread.
constexpr ServedItem kServedNews[] = {
    {kFirstNewsId,
     kNewsType,
     {"The kiln is here", "Build a kiln in your camp and fire bricks for stronger walls.",
      "Fire bricks in the new kiln."},
     {"Der Brennofen ist da",
      "Baue einen Brennofen in deinem Lager und brenne Ziegel für stärkere Mauern.",
      "Brenne Ziegel im neuen Brennofen."},
     "https://forum.example.org/news/1"},
    {kSecondNewsId,
     kNewsType,
     {"Autumn in the forest", "The forest locations give more mushrooms until the first snow.",
      "More mushrooms in the forest."},
     {"Herbst im Wald", "Die Waldorte geben bis zum ersten Schnee mehr Pilze.",
      "Mehr Pilze im Wald."},
     ""},
    {kAnnouncementId,
     kAnnouncementType,
     {"Server maintenance", "The server restarts briefly on Monday morning.",
      "A short restart on Monday."},
     {"Serverwartung", "Der Server startet am Montagmorgen kurz neu.",
      "Ein kurzer Neustart am Montag."},
     ""},
};

// Empty settings are read as an empty object, and settings that fail to parse count as not German,
// so a bad text costs the player the language and not the whole reply.
bool SpeaksGerman(const PlayerState& state) {
  try {
    const auto settings = json::FromJsonStr<GameSettingsRecord>(
        state.GameSettings.Text.empty() ? "{}" : state.GameSettings.Text);
    return settings && settings->Locale == "de-DE";
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

NewsSection NewPlayerNews() {
  NewsSection news;
  news.UnreadIds = {kFirstNewsId, kSecondNewsId};
  return news;
}

std::string NewsJson(const PlayerState& state, int64_t nowMs,
                     std::optional<int64_t> announcementUntil) {
  const bool german = SpeaksGerman(state);
  // The end is exclusive: with an end of 1000, a request at 1000 no longer gets the announcement.
  // This test also guarantees that the end holds a value where it is dereferenced below.
  const bool announcing = announcementUntil && *announcementUntil > nowMs;
  NewsListRecord list;
  for (const ServedItem& served : kServedNews) {
    if (served.type == kAnnouncementType && !announcing) continue;
    const ItemTexts& texts = german ? served.german : served.english;
    NewsItemRecord item;
    item.Id = served.id;
    item.Type = served.type;
    item.Details.Header.Value = texts.header;
    item.Details.Text.Value = texts.text;
    item.Details.TextShort.Value = texts.textShort;
    if (served.type == kNewsType) {
      DiscussionRecord discussion;
      discussion.Link = served.discussion;
      discussion.Enabled = !discussion.Link.empty();
      item.Details.Discussion = discussion;
    } else {
      // The start is counted back from the request, so the window is already open: at 100000000 it
      // starts at 13600000.
      item.Details.From = nowMs - kNewsDayMs;
      item.Details.To = *announcementUntil;
    }
    list.News.push_back(std::move(item));
  }
  return json::ToJsonStr(list);
}

bool TakeReadNews(PlayerState& state, const std::vector<int32_t>& readIds) {
  if (readIds.empty() || !state.News) return false;
  std::vector<int32_t>& unread = state.News->UnreadIds;
  const size_t before = unread.size();
  // Keeps the order of the remaining ids; unknown or repeated read ids do no harm. Unread {1, 2}
  // with read {2, 3, 2} leaves {1} and returns true, and the same call again returns false.
  unread.erase(std::remove_if(unread.begin(), unread.end(),
                              [&](int32_t id) {
                                return std::find(readIds.begin(), readIds.end(), id) !=
                                       readIds.end();
                              }),
               unread.end());
  return unread.size() != before;
}

}  // namespace local_server
