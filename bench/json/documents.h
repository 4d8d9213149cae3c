#pragma once

// The records of the two public benchmark documents, declared once and shared by every library
// under test: twitter.json read into the partial records the public benchmarks bind (a status's
// time, ids, text, counts and its user's id and name) and citm_catalog.json read whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace bench {

struct TweetUser {
  int64_t Id = 0;
  std::string ScreenName;
  JSON_RECORD(TweetUser, JF(Id, "id"), JF(ScreenName, "screen_name"));
  bool operator==(const TweetUser&) const = default;
};

struct Tweet {
  std::string CreatedAt;
  int64_t Id = 0;
  std::string Text;
  std::optional<int64_t> InReplyToStatusId;
  TweetUser User;
  int64_t RetweetCount = 0;
  int64_t FavoriteCount = 0;
  JSON_RECORD(Tweet, JF(CreatedAt, "created_at"), JF(Id, "id"), JF(Text, "text"),
              JF(InReplyToStatusId, "in_reply_to_status_id"), JF(User, "user"),
              JF(RetweetCount, "retweet_count"), JF(FavoriteCount, "favorite_count"));
  bool operator==(const Tweet&) const = default;
};

struct Tweets {
  std::vector<Tweet> Statuses;
  JSON_RECORD(Tweets, JF(Statuses, "statuses"));
  bool operator==(const Tweets&) const = default;
};

using NameMap = base::Dictionary<std::string, std::string>;

struct CitmEvent {
  std::optional<std::string> Description;
  int64_t Id = 0;
  std::optional<std::string> Logo;
  std::string Name;
  std::vector<int64_t> SubTopicIds;
  std::optional<std::string> SubjectCode;
  std::optional<std::string> Subtitle;
  std::vector<int64_t> TopicIds;
  JSON_RECORD(CitmEvent, JF(Description, "description"), JF(Id, "id"), JF(Logo, "logo"),
              JF(Name, "name"), JF(SubTopicIds, "subTopicIds"), JF(SubjectCode, "subjectCode"),
              JF(Subtitle, "subtitle"), JF(TopicIds, "topicIds"));
  bool operator==(const CitmEvent&) const = default;
};

struct CitmPrice {
  int64_t Amount = 0;
  int64_t AudienceSubCategoryId = 0;
  int64_t SeatCategoryId = 0;
  JSON_RECORD(CitmPrice, JF(Amount, "amount"), JF(AudienceSubCategoryId, "audienceSubCategoryId"),
              JF(SeatCategoryId, "seatCategoryId"));
  bool operator==(const CitmPrice&) const = default;
};

struct CitmArea {
  int64_t AreaId = 0;
  std::vector<int64_t> BlockIds;
  JSON_RECORD(CitmArea, JF(AreaId, "areaId"), JF(BlockIds, "blockIds"));
  bool operator==(const CitmArea&) const = default;
};

struct CitmSeatCategory {
  std::vector<CitmArea> Areas;
  int64_t SeatCategoryId = 0;
  JSON_RECORD(CitmSeatCategory, JF(Areas, "areas"), JF(SeatCategoryId, "seatCategoryId"));
  bool operator==(const CitmSeatCategory&) const = default;
};

struct CitmPerformance {
  int64_t EventId = 0;
  int64_t Id = 0;
  std::optional<std::string> Logo;
  std::optional<std::string> Name;
  std::vector<CitmPrice> Prices;
  std::vector<CitmSeatCategory> SeatCategories;
  std::optional<std::string> SeatMapImage;
  int64_t Start = 0;
  std::string VenueCode;
  JSON_RECORD(CitmPerformance, JF(EventId, "eventId"), JF(Id, "id"), JF(Logo, "logo"),
              JF(Name, "name"), JF(Prices, "prices"), JF(SeatCategories, "seatCategories"),
              JF(SeatMapImage, "seatMapImage"), JF(Start, "start"), JF(VenueCode, "venueCode"));
  bool operator==(const CitmPerformance&) const = default;
};

struct Citm {
  NameMap AreaNames;
  NameMap AudienceSubCategoryNames;
  NameMap BlockNames;
  base::Dictionary<std::string, CitmEvent> Events;
  std::vector<CitmPerformance> Performances;
  NameMap SeatCategoryNames;
  NameMap SubTopicNames;
  NameMap SubjectNames;
  NameMap TopicNames;
  base::Dictionary<std::string, std::vector<int64_t>> TopicSubTopics;
  NameMap VenueNames;
  JSON_RECORD(Citm, JF(AreaNames, "areaNames"),
              JF(AudienceSubCategoryNames, "audienceSubCategoryNames"),
              JF(BlockNames, "blockNames"), JF(Events, "events"), JF(Performances, "performances"),
              JF(SeatCategoryNames, "seatCategoryNames"), JF(SubTopicNames, "subTopicNames"),
              JF(SubjectNames, "subjectNames"), JF(TopicNames, "topicNames"),
              JF(TopicSubTopics, "topicSubTopics"), JF(VenueNames, "venueNames"));
  bool operator==(const Citm&) const = default;
};

}  // namespace bench
