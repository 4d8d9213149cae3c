#pragma once

// The news items and announcements the sign-in reply carries (key "x" of the sign-in result). The
// list is fixed for the session; the client never writes it back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/common/localized_text.h"
#include "json/record.h"

namespace game {

enum class NewsType : int32_t {
  Unknown = 0,
  News = 1,
  Announcement = 2,
};

// A link to a discussion of the item.
struct DiscussionAction {
  bool Enabled = false;
  std::string DiscussionLink;
  int32_t MinUserLevel = 0;

  JSON_RECORD(DiscussionAction, JF(Enabled, "e"), JF(DiscussionLink, "u"), JF(MinUserLevel, "l"));
};

struct NewsDetails {
  std::shared_ptr<LocalizedText> Header;
  std::shared_ptr<LocalizedText> Text;
  std::shared_ptr<LocalizedText> TextShort;
  std::optional<std::string> Image;
  std::shared_ptr<DiscussionAction> Discussion;
  // The window an announcement is shown in; an item missing either bound is never current.
  std::optional<base::DateTime> From;
  std::optional<base::DateTime> To;

  JSON_RECORD(NewsDetails, JF(Header, "h"), JF(Text, "t"), JF(TextShort, "s"), JF(Image, "m"),
              JF(Discussion, "d"), JF(From, "f"), JF(To, "tt"));
};

struct NewsDto {
  int32_t Id = 0;
  NewsType Type = NewsType::Unknown;
  std::shared_ptr<NewsDetails> Details;

  JSON_RECORD(NewsDto, JF(Id, "i"), JF(Type, "t"), JF(Details, "n"));
};

struct NewsData {
  std::optional<std::vector<std::shared_ptr<NewsDto>>> News;

  JSON_RECORD(NewsData, JF(News, "n"));
};

}  // namespace game
