#pragma once

// The news the server shows its players and what each player has read of them. The served list
// (the sign-in reply's "x") holds two news items and, while the world schedules one, the
// maintenance announcement, each text in the player's language; the player's section "nd" keeps the
// last news id it was given and the ids it has not read, and the read news ids of a request's
// changes ("n") leave that list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace local_server {

struct PlayerState;

// The news ids of the served list: the two items, then the announcement.
inline constexpr int32_t kFirstNewsId = 1;
inline constexpr int32_t kSecondNewsId = 2;
inline constexpr int32_t kAnnouncementId = 3;

struct NewsSection {
  int32_t LastKnownId = 0;
  std::vector<int32_t> UnreadIds;
  JSON_RECORD(NewsSection, JF(LastKnownId, "l"), JF(UnreadIds, "u"));
};

// A new player's part: both news items unread.
NewsSection NewPlayerNews();
// The served list ("x" of the sign-in reply) in the player's kept locale (German for "de-DE",
// English otherwise): the news items, and the announcement while `announcementUntil` is later
// than `nowMs`, shown from a day before `nowMs` until then.
std::string NewsJson(const PlayerState& state, int64_t nowMs,
                     std::optional<int64_t> announcementUntil);
// Takes the read ids out of the player's unread ones; false when none of them was unread.
bool TakeReadNews(PlayerState& state, const std::vector<int32_t>& readIds);

}  // namespace local_server
