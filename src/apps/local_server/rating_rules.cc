#include "apps/local_server/rating_rules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "apps/local_server/map_rules.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/world.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int32_t kRatingTypes = 7;  // 1 wood ... 7 killed undead
constexpr int32_t kJuniorMaxLevel = 3;
constexpr size_t kJuniorRows = 10;

// The other players' points by rating type, wood first.
struct KnownPoints {
  int64_t UserId;
  std::array<int64_t, kRatingTypes> Points;
};

constexpr std::array<KnownPoints, 3> kWorldPoints{{
    {9001, {120, 40, 12, 3, 20, 50, 0}},
    {9002, {80, 65, 5, 9, 14, 20, 1}},
    {9003, {200, 10, 30, 0, 2, 75, 4}},
}};

struct Rated {
  int64_t UserId = 0;
  int64_t Points = 0;
  int32_t Level = 0;
};

struct TopRequest {
  int64_t Type = 1;
  std::optional<int32_t> Period;
  int64_t EntityId = 0;
  int64_t Points = 0;
  int32_t Move = 0;
  int32_t Count = 0;
  JSON_RECORD(TopRequest, JF(Type, "t"), JF(Period, "r"), JF(EntityId, "u"), JF(Points, "p"),
              JF(Move, "m"), JF(Count, "c"));
};

struct FindRequest {
  int32_t Period = 0;
  int64_t UserId = 0;
  int32_t Count = 0;
  JSON_RECORD(FindRequest, JF(Period, "r"), JF(UserId, "u"), JF(Count, "c"));
};

struct RatingRow {
  int64_t EntityId = 0;
  int64_t Points = 0;
  JSON_RECORD(RatingRow, JF(EntityId, "u"), JF(Points, "p"));
};

// Every rated player of the world in the type, ranked.
std::vector<Rated> Ranked(const World& world, int64_t type) {
  std::vector<Rated> rated;
  const bool known = type >= 1 && type <= kRatingTypes;
  const std::vector<std::pair<int64_t, int32_t>> levels = WorldPlayerLevels(world.Neighbours);
  for (const auto& [id, level] : levels) {
    Rated row{id, 0, level};
    for (const KnownPoints& points : kWorldPoints) {
      if (points.UserId == id && known) row.Points = points.Points[static_cast<size_t>(type - 1)];
    }
    rated.push_back(row);
  }
  for (const Account& account : world.Accounts) {
    if (account.Player) rated.push_back(Rated{account.Id, 0, account.Player->Hero.Level});
  }
  std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) {
    return a.Points != b.Points ? a.Points > b.Points : a.UserId < b.UserId;
  });
  return rated;
}

std::optional<size_t> PlaceOf(const std::vector<Rated>& ranked, int64_t userId) {
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (ranked[i].UserId == userId) return i;
  }
  return std::nullopt;
}

std::string RankedRows(const std::vector<Rated>& ranked, size_t from, size_t to,
                       std::vector<int64_t>& listed) {
  std::string rows;
  for (size_t i = from; i < to && i < ranked.size(); ++i) {
    rows +=
        (rows.empty() ? "" : ",") + json::ToJsonStr(RatingRow{ranked[i].UserId, ranked[i].Points});
    if (std::find(listed.begin(), listed.end(), ranked[i].UserId) == listed.end()) {
      listed.push_back(ranked[i].UserId);
    }
  }
  return "[" + rows + "]";
}

std::string NotesOf(const World& world, const std::vector<int64_t>& listed) {
  std::string notes;
  for (int64_t id : listed) {
    if (std::optional<std::string> note = UserNoteJson(world.Neighbours, id)) {
      notes += (notes.empty() ? "" : ",") + *note;
    }
  }
  return "[" + notes + "]";
}

// The slice from the entity's place (the top's first row for entity 0) moved by `move`.
std::string TopAnswer(const World& world, const std::string& input) {
  const auto asked = ReadRuleInput<TopRequest>(RawJson{input});
  const std::vector<Rated> ranked = Ranked(world, asked.Type);
  int64_t start = 0;
  if (asked.EntityId != 0) {
    if (std::optional<size_t> place = PlaceOf(ranked, asked.EntityId)) {
      start = static_cast<int64_t>(*place);
    }
  }
  start = std::clamp<int64_t>(start + asked.Move, 0, static_cast<int64_t>(ranked.size()));
  const size_t count = static_cast<size_t>(std::max(asked.Count, 0));
  std::vector<int64_t> listed;
  const std::string rows = RankedRows(ranked, static_cast<size_t>(start), start + count, listed);
  return R"({"t":)" + rows + R"(,"d":[],"p":)" + std::to_string(start) + R"(,"u":)" +
         NotesOf(world, listed) + "}";
}

// Each type's rows around the user: up to `count` rows with the user's in the middle.
std::string FindAnswer(const World& world, const std::string& input) {
  const auto asked = ReadRuleInput<FindRequest>(RawJson{input});
  const size_t count = static_cast<size_t>(std::max(asked.Count, 1));
  std::string tops;
  std::vector<int64_t> listed;
  for (int64_t type = 1; type <= kRatingTypes; ++type) {
    const std::vector<Rated> ranked = Ranked(world, type);
    const size_t place = PlaceOf(ranked, asked.UserId).value_or(0);
    const size_t start = place > count / 2 ? place - count / 2 : 0;
    tops += (tops.empty() ? "\"" : ",\"") + std::to_string(type) + R"(":{"t":)" +
            RankedRows(ranked, start, start + count, listed) + R"(,"p":)" + std::to_string(start) +
            "}";
  }
  return R"({"t":{)" + tops + R"(},"u":)" + NotesOf(world, listed) + "}";
}

std::string JuniorsAnswer(const World& world) {
  std::string lists;
  std::vector<int64_t> listed;
  for (int64_t type = 1; type <= kRatingTypes; ++type) {
    std::vector<Rated> juniors = Ranked(world, type);
    std::erase_if(juniors, [](const Rated& row) { return row.Level > kJuniorMaxLevel; });
    lists += (lists.empty() ? "\"" : ",\"") + std::to_string(type) +
             "\":" + RankedRows(juniors, 0, kJuniorRows, listed);
  }
  return R"({"l":{)" + lists + R"(},"u":)" + NotesOf(world, listed) + "}";
}

std::string UserRatingsOf(const World& world, int64_t userId) {
  static constexpr std::array<const char*, kRatingTypes> kKeys{"a", "d", "r", "o", "b", "p", "f"};
  std::string ratings;
  for (int64_t type = 1; type <= kRatingTypes; ++type) {
    const std::vector<Rated> ranked = Ranked(world, type);
    const std::optional<size_t> place = PlaceOf(ranked, userId);
    const int64_t points = place ? ranked[*place].Points : 0;
    const std::string placeText = std::to_string(place ? static_cast<int64_t>(*place) : -1);
    const std::string pointsText = std::to_string(points);
    ratings += (ratings.empty() ? "\"" : ",\"") +
               std::string(kKeys[static_cast<size_t>(type - 1)]) + R"(":{"o":)" + pointsText +
               R"(,"a":)" + placeText + R"(,"n":)" + pointsText + R"(,"e":)" + placeText +
               R"(,"p":)" + pointsText + R"(,"l":)" + placeText + "}";
  }
  return "{" + ratings + "}";
}

}  // namespace

bool IsRatingMethod(std::string_view serverMethod) {
  return serverMethod == "Rating.GetTop" || serverMethod == "Rating.FindUser" ||
         serverMethod == "Rating.GetTopJuniors" ||
         serverMethod == "Rating.GetUserRatingsWithPosition";
}

std::string ApplyRatingMethod(const World& world, std::string_view serverMethod,
                              const std::string& input) {
  if (serverMethod == "Rating.GetTop") return TopAnswer(world, input);
  if (serverMethod == "Rating.FindUser") return FindAnswer(world, input);
  if (serverMethod == "Rating.GetTopJuniors") return JuniorsAnswer(world);
  return UserRatingsOf(world, ReadRuleInput<int64_t>(RawJson{input}));
}

std::string OwnRatingsJson(const World& world, int64_t accountId) {
  return UserRatingsOf(world, accountId);
}

std::string RecordHoldersJson(const World& world, int64_t now) {
  std::string types;
  for (int64_t type = 1; type <= kRatingTypes; ++type) {
    const std::vector<Rated> ranked = Ranked(world, type);
    if (ranked.empty() || ranked.front().Points <= 0) continue;
    types += (types.empty() ? "\"" : ",\"") + std::to_string(type) + R"(":{"1":{"i":)" +
             std::to_string(ranked.front().UserId) + R"(,"n":1,"d":)" + std::to_string(now) + "}}";
  }
  return R"({"d":{)" + types + "}}";
}

}  // namespace local_server
