#pragma once

// The hand mapping of the public benchmark documents into their records (documents.h), for the
// libraries with a tree or cursor API, over the access types of row_binding.h plus
//   A::IsNull(v)                                         the value is null

#include <optional>
#include <string>
#include <string_view>

#include "documents.h"

namespace bench {

template <class A, class V>
void BindOptionalText(V&& v, std::optional<std::string>& out) {
  if (A::IsNull(v))
    out.reset();
  else
    out = std::string(A::Text(v));
}

template <class A, class V>
void BindInt64s(V&& v, std::vector<int64_t>& out) {
  A::ReadArray(v, out, [](auto&& n, int64_t& item) { item = A::Int64(n); });
}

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
      if (A::IsNull(v))
        tweet.InReplyToStatusId.reset();
      else
        tweet.InReplyToStatusId = A::Int64(v);
    } else if (key == "user") {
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

template <class A, class V>
Tweets BindTweets(V&& root) {
  Tweets tweets;
  A::ForEachMember(root, [&](std::string_view key, auto&& v) {
    if (key == "statuses")
      A::ReadArray(v, tweets.Statuses, [](auto&& t, Tweet& out) { BindTweet<A>(t, out); });
  });
  return tweets;
}

template <class A, class V>
void BindNames(V&& v, NameMap& names) {
  A::ForEachMember(
      v, [&](std::string_view k, auto&& n) { names.Add(std::string(k), std::string(A::Text(n))); });
}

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

}  // namespace bench
