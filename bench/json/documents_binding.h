/*
 * Copies the JSON members that the records know from a parsed document into those records, with
 * the library's own API hidden behind the access type A. The small tweet records and the citm
 * records are bound by hand-written key comparisons, one function per record. The full Twitter
 * records instead list their keys and members once in Fields, and BindValue picks the conversion
 * from the type of the matching member. Values are read inside the callback that delivers them,
 * which suits a forward cursor as well as a tree. Unknown keys are skipped, and a member whose key
 * is absent keeps what it held before the call.
 */
#pragma once

// The hand mapping of the public benchmark documents into their records (documents.h), for the
// libraries with a tree or cursor API, over the access types of row_binding.h plus
//   A::IsNull(v)                                         the value is null
//   A::Bool(v)                                           true/false, or 1/0 as our writer writes it

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "documents.h"

namespace bench {

// Keeps null apart from empty text: null leaves the optional empty, while "" gives an optional
// that holds an empty string. The explicit std::string makes the record own its characters,
// whatever type A::Text returns.
template <class A, class V>
void BindOptionalText(V&& v, std::optional<std::string>& out) {
  if (A::IsNull(v))
    out.reset();
  else
    out = std::string(A::Text(v));
}

// A::ReadArray supplies each element together with the slot it belongs in, so the lambda only
// converts. For [10, 20] it runs twice, storing 10 and then 20.
template <class A, class V>
void BindInt64s(V&& v, std::vector<int64_t>& out) {
  A::ReadArray(v, out, [](auto&& n, int64_t& item) { item = A::Int64(n); });
}

// Dispatches on the key, so the order of members in the document does not matter. CreatedAt, Text
// and the counts are converted without a null test; only the reply id may be null here.
template <class A, class V>
void BindTweet(V&& object, Tweet& tweet) {
  A::ForEachMember(object, [&](std::string_view key, auto&& v) {
    if (key == "created_at") {
      tweet.CreatedAt = A::Text(v);
    } else if (key == "id") {
      tweet.Id = A::Int64(v);
    } else if (key == "text") {
      tweet.Text = A::Text(v);
    } else if (key == "in_reply_to_status_id") {
      // A null has to clear the optional instead of storing a number, so that a tweet that replies
      // to nothing differs from one that replies to id 0.
      if (A::IsNull(v))
        tweet.InReplyToStatusId.reset();
      else
        tweet.InReplyToStatusId = A::Int64(v);
    } else if (key == "user") {
      // The nested user is walked while its value is current, and two of its members are kept. The
      // inner names k and u leave the outer key and v unshadowed.
      A::ForEachMember(v, [&](std::string_view k, auto&& u) {
        if (k == "id")
          tweet.User.Id = A::Int64(u);
        else if (k == "screen_name")
          tweet.User.ScreenName = A::Text(u);
      });
    } else if (key == "retweet_count") {
      tweet.RetweetCount = A::Int64(v);
    } else if (key == "favorite_count") {
      tweet.FavoriteCount = A::Int64(v);
    }
  });
}

// Other root members, such as search_metadata, are passed over. A root without "statuses" gives an
// empty list rather than an error. A must be named in each call, since no argument lets the
// compiler deduce it.
template <class A, class V>
Tweets BindTweets(V&& root) {
  Tweets tweets;
  A::ForEachMember(root, [&](std::string_view key, auto&& v) {
    if (key == "statuses")
      A::ReadArray(v, tweets.Statuses, [](auto&& t, Tweet& out) { BindTweet<A>(t, out); });
  });
  return tweets;
}

// Here the keys are data, not field names: {"7": "North"} becomes Add("7", "North"). Key and text
// are both copied into strings, so the map does not depend on the parser's buffers. A repeated key
// is passed to Add again.
template <class A, class V>
void BindNames(V&& v, NameMap& names) {
  A::ForEachMember(
      v, [&](std::string_view k, auto&& n) { names.Add(std::string(k), std::string(A::Text(n))); });
}

// Description, logo, subject code and subtitle may be null and go through BindOptionalText. The
// name is read as plain text, unlike a performance's name, which is optional.
template <class A, class V>
void BindEvent(V&& object, CitmEvent& event) {
  A::ForEachMember(object, [&](std::string_view key, auto&& v) {
    if (key == "description")
      BindOptionalText<A>(v, event.Description);
    else if (key == "id")
      event.Id = A::Int64(v);
    else if (key == "logo")
      BindOptionalText<A>(v, event.Logo);
    else if (key == "name")
      event.Name = A::Text(v);
    else if (key == "subTopicIds")
      BindInt64s<A>(v, event.SubTopicIds);
    else if (key == "subjectCode")
      BindOptionalText<A>(v, event.SubjectCode);
    else if (key == "subtitle")
      BindOptionalText<A>(v, event.Subtitle);
    else if (key == "topicIds")
      BindInt64s<A>(v, event.TopicIds);
  });
}

// Binds one element of "performances", including its nested prices and seat categories. Keys such
// as "id" and "seatCategoryId" are matched only at their own level, because each nested object has
// its own callback.
template <class A, class V>
void BindPerformance(V&& object, CitmPerformance& p) {
  A::ForEachMember(object, [&](std::string_view key, auto&& v) {
    if (key == "eventId") {
      p.EventId = A::Int64(v);
    } else if (key == "id") {
      p.Id = A::Int64(v);
    } else if (key == "logo") {
      BindOptionalText<A>(v, p.Logo);
    } else if (key == "name") {
      BindOptionalText<A>(v, p.Name);
    } else if (key == "prices") {
      // The outer lambda needs no capture because the price to fill arrives as a parameter. The
      // inner one captures that price by reference, so its writes land in the array element
      // itself.
      A::ReadArray(v, p.Prices, [](auto&& item, CitmPrice& price) {
        A::ForEachMember(item, [&](std::string_view k, auto&& n) {
          if (k == "amount")
            price.Amount = A::Int64(n);
          else if (k == "audienceSubCategoryId")
            price.AudienceSubCategoryId = A::Int64(n);
          else if (k == "seatCategoryId")
            price.SeatCategoryId = A::Int64(n);
        });
      });
    } else if (key == "seatCategories") {
      A::ReadArray(v, p.SeatCategories, [](auto&& item, CitmSeatCategory& category) {
        A::ForEachMember(item, [&](std::string_view k, auto&& n) {
          if (k == "areas") {
            // The deepest path in the document. {"areas": [{"areaId": 5, "blockIds": [8]}],
            // "seatCategoryId": 9} gives a category with id 9 holding one area with id 5 and block
            // list {8}.
            A::ReadArray(n, category.Areas, [](auto&& a, CitmArea& area) {
              A::ForEachMember(a, [&](std::string_view ak, auto&& av) {
                if (ak == "areaId")
                  area.AreaId = A::Int64(av);
                else if (ak == "blockIds")
                  BindInt64s<A>(av, area.BlockIds);
              });
            });
          } else if (k == "seatCategoryId") {
            category.SeatCategoryId = A::Int64(n);
          }
        });
      });
    } else if (key == "seatMapImage") {
      BindOptionalText<A>(v, p.SeatMapImage);
    } else if (key == "start") {
      p.Start = A::Int64(v);
    } else if (key == "venueCode") {
      p.VenueCode = A::Text(v);
    }
  });
}

// The root mixes two shapes: "performances" is an array of records, while the other members are
// objects used as maps from a key to a name, an event or a list of ids.
template <class A, class V>
Citm BindCitm(V&& root) {
  Citm citm;
  A::ForEachMember(root, [&](std::string_view key, auto&& v) {
    if (key == "areaNames") {
      BindNames<A>(v, citm.AreaNames);
    } else if (key == "audienceSubCategoryNames") {
      BindNames<A>(v, citm.AudienceSubCategoryNames);
    } else if (key == "blockNames") {
      BindNames<A>(v, citm.BlockNames);
    } else if (key == "events") {
      A::ForEachMember(v, [&](std::string_view k, auto&& e) {
        // A fresh event for each entry, so a member missing from one event cannot inherit the
        // value of the event before it. It is moved into the map once it is complete.
        CitmEvent event;
        BindEvent<A>(e, event);
        citm.Events.Add(std::string(k), std::move(event));
      });
    } else if (key == "performances") {
      A::ReadArray(v, citm.Performances,
                   [](auto&& item, CitmPerformance& p) { BindPerformance<A>(item, p); });
    } else if (key == "seatCategoryNames") {
      BindNames<A>(v, citm.SeatCategoryNames);
    } else if (key == "subTopicNames") {
      BindNames<A>(v, citm.SubTopicNames);
    } else if (key == "subjectNames") {
      BindNames<A>(v, citm.SubjectNames);
    } else if (key == "topicNames") {
      BindNames<A>(v, citm.TopicNames);
    } else if (key == "topicSubTopics") {
      // Each topic maps to a list of ids: {"1": [2, 3]} becomes Add("1", {2, 3}). The list is
      // local to the callback because it is moved away at the end of each entry.
      A::ForEachMember(v, [&](std::string_view k, auto&& ids) {
        std::vector<int64_t> list;
        BindInt64s<A>(ids, list);
        citm.TopicSubTopics.Add(std::string(k), std::move(list));
      });
    } else if (key == "venueNames") {
      BindNames<A>(v, citm.VenueNames);
    }
  });
  return citm;
}

// twitter.json's full records, mapped member by member. Fields(r, f) calls f(key, member) for each
// member of r in document order until f returns true; the hand mapping below and the RapidJSON
// writer both walk it. A const record gives const members.

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, TweetUrl>
bool Fields(R& r, F&& f) {
  // The || chain is the search: it stops at the first call that returns true. For "expanded_url",
  // f is false for "url", true for the next member, and the last two are not tried. An f that
  // should visit every member must return false each time, and Fields then returns false as well.
  return f("url", r.Url) || f("expanded_url", r.ExpandedUrl) || f("display_url", r.DisplayUrl) ||
         f("indices", r.Indices);
}

// The constraint compares the exact record type with const removed, so one overload serves both
// reading and writing, and a derived record is not taken by its base's overload.
template <class R, class F>
requires std::same_as<std::remove_const_t<R>, TweetUrls>
bool Fields(R& r, F&& f) { return f("urls", r.Urls); }

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, UserEntities>
bool Fields(R& r, F&& f) { return f("url", r.Url) || f("description", r.Description); }

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, FullUser>
bool Fields(R& r, F&& f) {
  // Matching is linear, so "notifications" is compared with every key before it. The order is also
  // the order in which a writer walking this list emits the members, so moving an entry changes
  // the output text.
  return f("id", r.Id) || f("id_str", r.IdStr) || f("name", r.Name) ||
         f("screen_name", r.ScreenName) || f("location", r.Location) ||
         f("description", r.Description) || f("url", r.Url) || f("entities", r.Entities) ||
         f("protected", r.Protected) || f("followers_count", r.FollowersCount) ||
         f("friends_count", r.FriendsCount) || f("listed_count", r.ListedCount) ||
         f("created_at", r.CreatedAt) || f("favourites_count", r.FavouritesCount) ||
         f("utc_offset", r.UtcOffset) || f("time_zone", r.TimeZone) ||
         f("geo_enabled", r.GeoEnabled) || f("verified", r.Verified) ||
         f("statuses_count", r.StatusesCount) || f("lang", r.Lang) ||
         f("contributors_enabled", r.ContributorsEnabled) || f("is_translator", r.IsTranslator) ||
         f("is_translation_enabled", r.IsTranslationEnabled) ||
         f("profile_background_color", r.ProfileBackgroundColor) ||
         f("profile_background_image_url", r.ProfileBackgroundImageUrl) ||
         f("profile_background_image_url_https", r.ProfileBackgroundImageUrlHttps) ||
         f("profile_background_tile", r.ProfileBackgroundTile) ||
         f("profile_image_url", r.ProfileImageUrl) ||
         f("profile_image_url_https", r.ProfileImageUrlHttps) ||
         f("profile_banner_url", r.ProfileBannerUrl) ||
         f("profile_link_color", r.ProfileLinkColor) ||
         f("profile_sidebar_border_color", r.ProfileSidebarBorderColor) ||
         f("profile_sidebar_fill_color", r.ProfileSidebarFillColor) ||
         f("profile_text_color", r.ProfileTextColor) ||
         f("profile_use_background_image", r.ProfileUseBackgroundImage) ||
         f("default_profile", r.DefaultProfile) ||
         f("default_profile_image", r.DefaultProfileImage) || f("following", r.Following) ||
         f("follow_request_sent", r.FollowRequestSent) || f("notifications", r.Notifications);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, Hashtag>
bool Fields(R& r, F&& f) { return f("text", r.Text) || f("indices", r.Indices); }

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, UserMention>
bool Fields(R& r, F&& f) {
  return f("screen_name", r.ScreenName) || f("name", r.Name) || f("id", r.Id) ||
         f("id_str", r.IdStr) || f("indices", r.Indices);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, MediaSize>
bool Fields(R& r, F&& f) { return f("w", r.W) || f("h", r.H) || f("resize", r.Resize); }

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, MediaSizes>
bool Fields(R& r, F&& f) {
  return f("medium", r.Medium) || f("small", r.Small) || f("thumb", r.Thumb) || f("large", r.Large);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, Media>
bool Fields(R& r, F&& f) {
  return f("id", r.Id) || f("id_str", r.IdStr) || f("indices", r.Indices) ||
         f("media_url", r.MediaUrl) || f("media_url_https", r.MediaUrlHttps) || f("url", r.Url) ||
         f("display_url", r.DisplayUrl) || f("expanded_url", r.ExpandedUrl) || f("type", r.Type) ||
         f("sizes", r.Sizes) || f("source_status_id", r.SourceStatusId) ||
         f("source_status_id_str", r.SourceStatusIdStr);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, StatusEntities>
bool Fields(R& r, F&& f) {
  // Only the string has to match the document; the member may be named differently, as "media"
  // with MediaItems shows.
  return f("hashtags", r.Hashtags) || f("symbols", r.Symbols) || f("urls", r.Urls) ||
         f("user_mentions", r.UserMentions) || f("media", r.MediaItems);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, StatusMetadata>
bool Fields(R& r, F&& f) {
  return f("result_type", r.ResultType) || f("iso_language_code", r.IsoLanguageCode);
}

// Holds all the members of a status except "retweeted_status", which FullStatus adds after them.
template <class R, class F>
requires std::same_as<std::remove_const_t<R>, StatusBody>
bool Fields(R& r, F&& f) {
  return f("metadata", r.Metadata) || f("created_at", r.CreatedAt) || f("id", r.Id) ||
         f("id_str", r.IdStr) || f("text", r.Text) || f("source", r.Source) ||
         f("truncated", r.Truncated) || f("in_reply_to_status_id", r.InReplyToStatusId) ||
         f("in_reply_to_status_id_str", r.InReplyToStatusIdStr) ||
         f("in_reply_to_user_id", r.InReplyToUserId) ||
         f("in_reply_to_user_id_str", r.InReplyToUserIdStr) ||
         f("in_reply_to_screen_name", r.InReplyToScreenName) || f("user", r.User) ||
         f("geo", r.Geo) || f("coordinates", r.Coordinates) || f("place", r.Place) ||
         f("contributors", r.Contributors) || f("retweet_count", r.RetweetCount) ||
         f("favorite_count", r.FavoriteCount) || f("entities", r.Entities) ||
         f("favorited", r.Favorited) || f("retweeted", r.Retweeted) ||
         f("possibly_sensitive", r.PossiblySensitive) || f("lang", r.Lang);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, FullStatus>
bool Fields(R& r, F&& f) {
  using Body = std::conditional_t<std::is_const_v<R>, const StatusBody, StatusBody>;
  // The cast makes the inner call choose the StatusBody overload; passing r itself would select
  // this one again and recurse without end. Body carries the constness of R, since a const status
  // cannot be cast to a non-const base. The base members come first, and f is passed as an lvalue
  // so that it can be used again for the last member.
  return Fields(static_cast<Body&>(r), f) || f("retweeted_status", r.RetweetedStatus);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, SearchMetadata>
bool Fields(R& r, F&& f) {
  return f("completed_in", r.CompletedIn) || f("max_id", r.MaxId) || f("max_id_str", r.MaxIdStr) ||
         f("next_results", r.NextResults) || f("query", r.Query) ||
         f("refresh_url", r.RefreshUrl) || f("count", r.Count) || f("since_id", r.SinceId) ||
         f("since_id_str", r.SinceIdStr);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, FullTweets>
bool Fields(R& r, F&& f) { return f("statuses", r.Statuses) || f("search_metadata", r.Search); }

// One value into a member of the full records, by the member's type; a record by its Fields.
template <class A, class V>
void BindValue(V&& v, int64_t& out) {
  // The scalar overloads take an exact type by reference. A member of another integer type would
  // fall to the record overload and fail to compile for lack of a Fields, so a new scalar type
  // needs an overload here.
  out = A::Int64(v);
}
template <class A, class V>
void BindValue(V&& v, bool& out) {
  out = A::Bool(v);
}
template <class A, class V>
void BindValue(V&& v, double& out) {
  out = A::Double(v);
}
template <class A, class V>
void BindValue(V&& v, std::string& out) {
  // There is no null test, so a text member that the document may set to null has to be declared
  // as an optional string.
  out = A::Text(v);
}
// Declared before the record overload, which calls them. Argument-dependent lookup on a
// std::optional<std::string> searches std, not this namespace, so without these declarations such
// a member would be treated as a record and fail to compile.
template <class A, class V, class T>
void BindValue(V&& v, std::optional<T>& out);
template <class A, class V, class T>
void BindValue(V&& v, std::vector<T>& out);

// The fallback for types with no closer overload: each member in the document starts a new walk of
// Fields from the top. A key that matches nothing makes the walk end with false, which is ignored,
// so the value is skipped. A repeated key binds its member again.
template <class A, class V, class R>
void BindValue(V&& v, R& out) {
  A::ForEachMember(v, [&](std::string_view key, auto&& value) {
    Fields(out, [&](std::string_view k, auto& member) {
      // Returning false moves Fields on to the next member. Returning true after the bind ends the
      // walk, so a value is consumed at most once.
      if (k != key) return false;
      // The static type of member selects the overload, which is how nested records, lists and
      // optionals recurse until a scalar is reached. This call is compiled for every member in the
      // list, though only the matching one runs.
      BindValue<A>(value, member);
      return true;
    });
  });
}

template <class A, class V, class T>
void BindValue(V&& v, std::optional<T>& out) {
  if (A::IsNull(v)) {
    out.reset();
  } else {
    // Starts from a newly built T even if the optional already held one, so members missing from
    // the object take their defaults and not older values. It must come before *out, which is
    // valid only when a value is present.
    out.emplace();
    BindValue<A>(v, *out);
  }
}

// The element type decides the conversion, so the same code serves lists of numbers and lists of
// records.
template <class A, class V, class T>
void BindValue(V&& v, std::vector<T>& out) {
  A::ReadArray(v, out, [](auto&& item, T& x) { BindValue<A>(item, x); });
}

// The root is bound like any other record: "statuses" and "search_metadata" are found through
// Fields, and each goes to the overload for its member's type. Starting from new records means
// absent members keep their initial values.
template <class A, class V>
FullTweets BindFullTweets(V&& root) {
  FullTweets tweets;
  BindValue<A>(root, tweets);
  return tweets;
}

}  // namespace bench
