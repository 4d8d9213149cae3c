/*
 * Gives the JSON objects of the two documents plain structs: the members hold the values, the JF
 * list ties each member to its key, and a defaulted equality compares whole trees. Tweets,
 * FullTweets and Citm are the roots; the other records nest inside them by value, with no pointers
 * between records. A std::optional member marks a value that may be absent, while a plain one
 * starts at zero, false or empty. The readers and writers declared in codecs.h share these
 * structs, so a changed member concerns their hand-written mappings as well as the JF list.
 */
#pragma once

// The records of the two public benchmark documents, declared once and shared by every library
// under test: twitter.json read into the partial records the public benchmarks bind (a status's
// time, ids, text, counts and its user's id and name) and read whole (the full records), and
// citm_catalog.json read whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace bench {

struct TweetUser {
  // Ids need the full 64-bit integer. A reader that went through a double would round those above
  // 2^53: 9007199254740993 would come back as 9007199254740992 and compare unequal.
  int64_t Id = 0;
  // Bound to "screen_name", not to the "name" key that FullUser also reads.
  std::string ScreenName;
  // The JF list carries the key, so the C++ name can differ from it. A new member needs its own JF
  // entry here, whereas the defaulted comparison below picks it up by itself.
  JSON_RECORD(TweetUser, JF(Id, "id"), JF(ScreenName, "screen_name"));
  bool operator==(const TweetUser&) const = default;
};

struct Tweet {
  // Kept as the document's text and not parsed into a time, so equality is by characters.
  std::string CreatedAt;
  int64_t Id = 0;
  std::string Text;
  // Absent and 0 are different values here: an empty optional does not equal one that holds 0, so
  // a reader must leave it empty on null instead of storing a zero.
  std::optional<int64_t> InReplyToStatusId;
  TweetUser User;
  int64_t RetweetCount = 0;
  int64_t FavoriteCount = 0;
  JSON_RECORD(Tweet, JF(CreatedAt, "created_at"), JF(Id, "id"), JF(Text, "text"),
              JF(InReplyToStatusId, "in_reply_to_status_id"), JF(User, "user"),
              JF(RetweetCount, "retweet_count"), JF(FavoriteCount, "favorite_count"));
  // Compares member by member in declaration order, going down into User, and stops at the first
  // difference. One differing user id is enough to make two tweets unequal.
  bool operator==(const Tweet&) const = default;
};

struct Tweets {
  // Equality of the vectors depends on order and length, so a reader has to append the statuses in
  // document order.
  std::vector<Tweet> Statuses;
  JSON_RECORD(Tweets, JF(Statuses, "statuses"));
  bool operator==(const Tweets&) const = default;
};

// twitter.json read whole: every member of the search metadata, of a status, of its user and of
// their entities. A retweet's original status has the same members, less a retweet of its own.
// geo, coordinates, place and contributors are null in every status of the document, so they are
// optional texts here (null in, left out on the way back).

struct TweetUrl {
  std::string Url;
  std::string ExpandedUrl;
  std::string DisplayUrl;
  // A list of whole numbers whose length the type does not fix; code that takes a start and an end
  // from it has to check the size first.
  std::vector<int64_t> Indices;
  JSON_RECORD(TweetUrl, JF(Url, "url"), JF(ExpandedUrl, "expanded_url"),
              JF(DisplayUrl, "display_url"), JF(Indices, "indices"));
  bool operator==(const TweetUrl&) const = default;
};

struct TweetUrls {
  std::vector<TweetUrl> Urls;
  JSON_RECORD(TweetUrls, JF(Urls, "urls"));
  bool operator==(const TweetUrls&) const = default;
};

struct UserEntities {
  // The "url" key changes its shape with its parent: an object with a list of links here, but a
  // plain text in FullUser and TweetUrl. A mapping by hand cannot share one handler for the key.
  std::optional<TweetUrls> Url;
  // Not optional, unlike Url above: a description without links is an empty Urls list.
  TweetUrls Description;
  JSON_RECORD(UserEntities, JF(Url, "url"), JF(Description, "description"));
  bool operator==(const UserEntities&) const = default;
};

struct FullUser {
  int64_t Id = 0;
  std::string IdStr;
  std::string Name;
  std::string ScreenName;
  std::string Location;
  std::string Description;
  // An empty optional and one that holds "" compare unequal, so null must not be read as an empty
  // text.
  std::optional<std::string> Url;
  UserEntities Entities;
  bool Protected = false;
  int64_t FollowersCount = 0;
  int64_t FriendsCount = 0;
  int64_t ListedCount = 0;
  std::string CreatedAt;
  // The key is spelled "favourites_count" for a user but "favorite_count" for a status; a mapping
  // that uses one spelling for both would leave one of the counts at 0.
  int64_t FavouritesCount = 0;
  // Zero is a valid offset, so only the optional can tell a user without an offset from one whose
  // offset is 0.
  std::optional<int64_t> UtcOffset;
  std::optional<std::string> TimeZone;
  bool GeoEnabled = false;
  bool Verified = false;
  int64_t StatusesCount = 0;
  std::string Lang;
  bool ContributorsEnabled = false;
  bool IsTranslator = false;
  bool IsTranslationEnabled = false;
  std::string ProfileBackgroundColor;
  std::string ProfileBackgroundImageUrl;
  std::string ProfileBackgroundImageUrlHttps;
  bool ProfileBackgroundTile = false;
  std::string ProfileImageUrl;
  std::string ProfileImageUrlHttps;
  std::optional<std::string> ProfileBannerUrl;
  std::string ProfileLinkColor;
  std::string ProfileSidebarBorderColor;
  std::string ProfileSidebarFillColor;
  std::string ProfileTextColor;
  bool ProfileUseBackgroundImage = false;
  bool DefaultProfile = false;
  bool DefaultProfileImage = false;
  bool Following = false;
  bool FollowRequestSent = false;
  bool Notifications = false;
  JSON_RECORD(FullUser, JF(Id, "id"), JF(IdStr, "id_str"), JF(Name, "name"),
              JF(ScreenName, "screen_name"), JF(Location, "location"),
              JF(Description, "description"), JF(Url, "url"), JF(Entities, "entities"),
              JF(Protected, "protected"), JF(FollowersCount, "followers_count"),
              JF(FriendsCount, "friends_count"), JF(ListedCount, "listed_count"),
              JF(CreatedAt, "created_at"), JF(FavouritesCount, "favourites_count"),
              JF(UtcOffset, "utc_offset"), JF(TimeZone, "time_zone"), JF(GeoEnabled, "geo_enabled"),
              JF(Verified, "verified"), JF(StatusesCount, "statuses_count"), JF(Lang, "lang"),
              JF(ContributorsEnabled, "contributors_enabled"), JF(IsTranslator, "is_translator"),
              JF(IsTranslationEnabled, "is_translation_enabled"),
              JF(ProfileBackgroundColor, "profile_background_color"),
              JF(ProfileBackgroundImageUrl, "profile_background_image_url"),
              JF(ProfileBackgroundImageUrlHttps, "profile_background_image_url_https"),
              JF(ProfileBackgroundTile, "profile_background_tile"),
              JF(ProfileImageUrl, "profile_image_url"),
              JF(ProfileImageUrlHttps, "profile_image_url_https"),
              JF(ProfileBannerUrl, "profile_banner_url"),
              JF(ProfileLinkColor, "profile_link_color"),
              JF(ProfileSidebarBorderColor, "profile_sidebar_border_color"),
              JF(ProfileSidebarFillColor, "profile_sidebar_fill_color"),
              JF(ProfileTextColor, "profile_text_color"),
              JF(ProfileUseBackgroundImage, "profile_use_background_image"),
              JF(DefaultProfile, "default_profile"),
              JF(DefaultProfileImage, "default_profile_image"), JF(Following, "following"),
              JF(FollowRequestSent, "follow_request_sent"), JF(Notifications, "notifications"));
  bool operator==(const FullUser&) const = default;
};

struct Hashtag {
  std::string Text;
  std::vector<int64_t> Indices;
  JSON_RECORD(Hashtag, JF(Text, "text"), JF(Indices, "indices"));
  bool operator==(const Hashtag&) const = default;
};

// Id and IdStr are filled from two separate keys and nothing here ties them together; a reader
// that fills just one yields a record that compares unequal.
struct UserMention {
  std::string ScreenName;
  std::string Name;
  int64_t Id = 0;
  std::string IdStr;
  std::vector<int64_t> Indices;
  JSON_RECORD(UserMention, JF(ScreenName, "screen_name"), JF(Name, "name"), JF(Id, "id"),
              JF(IdStr, "id_str"), JF(Indices, "indices"));
  bool operator==(const UserMention&) const = default;
};

struct MediaSize {
  int64_t W = 0;
  int64_t H = 0;
  std::string Resize;
  JSON_RECORD(MediaSize, JF(W, "w"), JF(H, "h"), JF(Resize, "resize"));
  bool operator==(const MediaSize&) const = default;
};

// The four sizes are fixed members, not a dictionary, so each is always present in the struct; one
// that was never read stays at zero width and height with an empty Resize.
struct MediaSizes {
  MediaSize Medium;
  MediaSize Small;
  MediaSize Thumb;
  MediaSize Large;
  JSON_RECORD(MediaSizes, JF(Medium, "medium"), JF(Small, "small"), JF(Thumb, "thumb"),
              JF(Large, "large"));
  bool operator==(const MediaSizes&) const = default;
};

struct Media {
  int64_t Id = 0;
  std::string IdStr;
  std::vector<int64_t> Indices;
  std::string MediaUrl;
  std::string MediaUrlHttps;
  std::string Url;
  std::string DisplayUrl;
  std::string ExpandedUrl;
  std::string Type;
  MediaSizes Sizes;
  // This id and its text form below are separate optionals, so a reader has to set or leave empty
  // each one on its own.
  std::optional<int64_t> SourceStatusId;
  std::optional<std::string> SourceStatusIdStr;
  JSON_RECORD(Media, JF(Id, "id"), JF(IdStr, "id_str"), JF(Indices, "indices"),
              JF(MediaUrl, "media_url"), JF(MediaUrlHttps, "media_url_https"), JF(Url, "url"),
              JF(DisplayUrl, "display_url"), JF(ExpandedUrl, "expanded_url"), JF(Type, "type"),
              JF(Sizes, "sizes"), JF(SourceStatusId, "source_status_id"),
              JF(SourceStatusIdStr, "source_status_id_str"));
  bool operator==(const Media&) const = default;
};

// symbols is empty in every status of the document; its items have a hashtag's members.
struct StatusEntities {
  std::vector<Hashtag> Hashtags;
  std::vector<Hashtag> Symbols;
  std::vector<TweetUrl> Urls;
  std::vector<UserMention> UserMentions;
  // The member's name differs from its key "media", because a member called Media would clash with
  // the type Media used in its own declaration. A vector has no state for a missing list apart
  // from being empty.
  std::vector<Media> MediaItems;
  JSON_RECORD(StatusEntities, JF(Hashtags, "hashtags"), JF(Symbols, "symbols"), JF(Urls, "urls"),
              JF(UserMentions, "user_mentions"), JF(MediaItems, "media"));
  bool operator==(const StatusEntities&) const = default;
};

struct StatusMetadata {
  std::string ResultType;
  std::string IsoLanguageCode;
  JSON_RECORD(StatusMetadata, JF(ResultType, "result_type"),
              JF(IsoLanguageCode, "iso_language_code"));
  bool operator==(const StatusMetadata&) const = default;
};

// Holds everything a status and the status it retweets have in common. It is a type of its own so
// that FullStatus can add the retweet without containing itself.
struct StatusBody {
  StatusMetadata Metadata;
  std::string CreatedAt;
  int64_t Id = 0;
  std::string IdStr;
  std::string Text;
  std::string Source;
  bool Truncated = false;
  std::optional<int64_t> InReplyToStatusId;
  std::optional<std::string> InReplyToStatusIdStr;
  std::optional<int64_t> InReplyToUserId;
  std::optional<std::string> InReplyToUserIdStr;
  std::optional<std::string> InReplyToScreenName;
  FullUser User;
  // These four can hold a text or nothing. A document with an object under one of these keys would
  // need another type here.
  std::optional<std::string> Geo;
  std::optional<std::string> Coordinates;
  std::optional<std::string> Place;
  std::optional<std::string> Contributors;
  int64_t RetweetCount = 0;
  int64_t FavoriteCount = 0;
  StatusEntities Entities;
  bool Favorited = false;
  bool Retweeted = false;
  // Has three states: absent, false and true. Testing the optional itself asks whether the key was
  // there, so an optional holding false still tests as true; the flag has to be read through its
  // value.
  std::optional<bool> PossiblySensitive;
  std::string Lang;
  JSON_RECORD(StatusBody, JF(Metadata, "metadata"), JF(CreatedAt, "created_at"), JF(Id, "id"),
              JF(IdStr, "id_str"), JF(Text, "text"), JF(Source, "source"),
              JF(Truncated, "truncated"), JF(InReplyToStatusId, "in_reply_to_status_id"),
              JF(InReplyToStatusIdStr, "in_reply_to_status_id_str"),
              JF(InReplyToUserId, "in_reply_to_user_id"),
              JF(InReplyToUserIdStr, "in_reply_to_user_id_str"),
              JF(InReplyToScreenName, "in_reply_to_screen_name"), JF(User, "user"), JF(Geo, "geo"),
              JF(Coordinates, "coordinates"), JF(Place, "place"), JF(Contributors, "contributors"),
              JF(RetweetCount, "retweet_count"), JF(FavoriteCount, "favorite_count"),
              JF(Entities, "entities"), JF(Favorited, "favorited"), JF(Retweeted, "retweeted"),
              JF(PossiblySensitive, "possibly_sensitive"), JF(Lang, "lang"));
  bool operator==(const StatusBody&) const = default;
};

struct FullStatus : StatusBody {
  // The element is StatusBody, not FullStatus, since std::optional needs a complete type and
  // FullStatus is still incomplete at this point. That also limits the nesting to one level.
  std::optional<StatusBody> RetweetedStatus;
  // The base is named here because the list holds just the one key this struct adds; the other
  // keys are those of StatusBody.
  JSON_RECORD_BASE(FullStatus, StatusBody, JF(RetweetedStatus, "retweeted_status"));
  // The defaulted comparison covers the StatusBody part first and then RetweetedStatus, so
  // inherited members count too.
  bool operator==(const FullStatus&) const = default;
};

struct SearchMetadata {
  // Compared exactly, as a double. A writer that cuts digits breaks a round trip: 1/3 written as
  // 0.3333 reads back as a different number and makes the whole document unequal.
  double CompletedIn = 0;
  int64_t MaxId = 0;
  std::string MaxIdStr;
  std::string NextResults;
  std::string Query;
  std::string RefreshUrl;
  int64_t Count = 0;
  int64_t SinceId = 0;
  std::string SinceIdStr;
  JSON_RECORD(SearchMetadata, JF(CompletedIn, "completed_in"), JF(MaxId, "max_id"),
              JF(MaxIdStr, "max_id_str"), JF(NextResults, "next_results"), JF(Query, "query"),
              JF(RefreshUrl, "refresh_url"), JF(Count, "count"), JF(SinceId, "since_id"),
              JF(SinceIdStr, "since_id_str"));
  bool operator==(const SearchMetadata&) const = default;
};

struct FullTweets {
  std::vector<FullStatus> Statuses;
  // Bound to "search_metadata", and a plain member, so it exists with its defaults even before
  // anything is read into it.
  SearchMetadata Search;
  JSON_RECORD(FullTweets, JF(Statuses, "statuses"), JF(Search, "search_metadata"));
  bool operator==(const FullTweets&) const = default;
};

using NameMap = base::Dictionary<std::string, std::string>;

// Name is a plain text here but optional in CitmPerformance, so the two need different null
// handling although they share the key "name".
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
  // Whole numbers only: an amount such as 12.5 has no exact form in this member.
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

// Two levels of lists: a category holds areas and each area holds its block ids, with the order
// significant for equality at both levels.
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
  // The keys of this object are data, not member names, hence a dictionary: {"12": {"id": 12}}
  // gives one entry with the key "12" whose record has Id 12. The key stays a text while Id is a
  // number.
  base::Dictionary<std::string, CitmEvent> Events;
  std::vector<CitmPerformance> Performances;
  NameMap SeatCategoryNames;
  NameMap SubTopicNames;
  NameMap SubjectNames;
  NameMap TopicNames;
  // Maps a text key to a list of numbers, unlike the name maps around it, so a mapping by hand
  // needs a separate loop for its values.
  base::Dictionary<std::string, std::vector<int64_t>> TopicSubTopics;
  NameMap VenueNames;
  JSON_RECORD(Citm, JF(AreaNames, "areaNames"),
              JF(AudienceSubCategoryNames, "audienceSubCategoryNames"),
              JF(BlockNames, "blockNames"), JF(Events, "events"), JF(Performances, "performances"),
              JF(SeatCategoryNames, "seatCategoryNames"), JF(SubTopicNames, "subTopicNames"),
              JF(SubjectNames, "subjectNames"), JF(TopicNames, "topicNames"),
              JF(TopicSubTopics, "topicSubTopics"), JF(VenueNames, "venueNames"));
  // Relies on base::Dictionary being comparable with ==; without that the language would define
  // this comparison as deleted.
  bool operator==(const Citm&) const = default;
};

}  // namespace bench
