/*
 * Answers the rating requests as JSON text built by hand, and updates the stored points and places
 * behind them. For a request, the rating types it needs are ranked afresh into temporary lists,
 * slices of those lists are printed, and the ids printed are gathered so that each player's note
 * follows once. The current ranking merges a constant table with the counters held by each
 * account's player, while last week's rows are constants. Rankings are not cached, so a newly
 * counted point shows in the next answer. The stored time of last week's fixing gates the record
 * holders' answer, but last week's rows are served with or without it.
 */
#include "apps/local_server/rating_rules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/world.h"
#include "json/json_main.h"

namespace local_server {
namespace {

// Bounds the loops over types and sizes both the points table and the key list. Raising it needs a
// new entry in each: a list left short still compiles, with zeros in the points and null pointers
// in the keys.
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

// The one period value that selects the fixed tops; any other value is answered from the current
// points.
constexpr int32_t kLastWeekPeriod = 2;
constexpr int64_t kWoodType = 1;
constexpr int64_t kStoneType = 2;
constexpr int32_t kPineLogItem = 3;
constexpr int32_t kStoneItem = 6;
constexpr int64_t kRatingDayMs = 24LL * 60 * 60 * 1000;
// A place of last week's tops is dated a day before they were fixed; the wood record three days.
constexpr int64_t kPlaceAgeMs = kRatingDayMs;
constexpr int64_t kRecordAgeMs = 3 * kRatingDayMs;
// A rating of a player outside last week's top: no place.
constexpr int64_t kNoPlace = 2147483647;

struct FixedRow {
  int64_t UserId;
  int64_t Points;
};

// Last week's tops: wood alone, Birch first, Ash second, Cedar third; and its junior top, where
// Cedar was the only junior.
constexpr std::array<FixedRow, 3> kLastWeekWood{{{9002, 150}, {9001, 110}, {9003, 90}}};
// Repeats this player's row in the wood top above, so a change to the 90 there has to be made here
// too.
constexpr FixedRow kLastWeekWoodJunior{9003, 90};

// One row of a ranking. The row's place is its index in the vector, and Level is read only by the
// junior filter.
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
  // A type outside 1 to 7 still lists everyone, but the constant table is not indexed for it, so
  // those players stand at 0 points.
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
    // An account without a player gets no row, so a later search for its place finds none.
    if (!account.Player) continue;
    const auto& points = account.Player->Ratings.Points;
    rated.push_back(
        Rated{account.Id, points.ContainsKey(type) ? points[type] : 0, account.Player->Hero.Level});
  }
  std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) {
    // The id tie-break keeps places the same from one request to the next. In wood, 9003 with 200
    // stands before 9001 with 120, and an account that also has 120 goes before or after 9001 by
    // its id.
    return a.Points != b.Points ? a.Points > b.Points : a.UserId < b.UserId;
  });
  return rated;
}

// A user without a neighbour record counts as level 1.
int32_t LevelOf(const World& world, int64_t userId) {
  const Neighbour* neighbour = FindNeighbour(world.Neighbours, userId);
  return neighbour ? neighbour->Note.Level : 1;
}

// Last week's top of the type, as fixed: the wood rows, none in the other types.
std::vector<Rated> LastWeekRanked(const World& world, int64_t type) {
  // The rows keep the order of the constant array and are not sorted, so that order decides the
  // places.
  std::vector<Rated> rated;
  if (type != kWoodType) return rated;
  for (const FixedRow& row : kLastWeekWood) {
    rated.push_back(Rated{row.UserId, row.Points, LevelOf(world, row.UserId)});
  }
  return rated;
}

std::vector<Rated> RankedIn(const World& world, int64_t type, std::optional<int32_t> period) {
  // An absent period compares unequal to the constant and so falls to the current ranking.
  return period == kLastWeekPeriod ? LastWeekRanked(world, type) : Ranked(world, type);
}

// Gives a place from 0. Callers choose their own fallback for a missing user: the slices start at
// 0, the user's ratings print a special number.
std::optional<size_t> PlaceOf(const std::vector<Rated>& ranked, int64_t userId) {
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (ranked[i].UserId == userId) return i;
  }
  return std::nullopt;
}

// Prints rows `from` up to but not including `to`, stopping at the end of the ranking; a `from`
// past the end gives "[]". `listed` is added to, not reset, so one list can serve several types
// and still hold each id once, in order of first appearance.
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
    // An id without a note is skipped, so there may be fewer notes than rows. The comma therefore
    // depends on the text so far, not on the index.
    if (std::optional<std::string> note = UserNoteJson(world.Neighbours, id)) {
      notes += (notes.empty() ? "" : ",") + *note;
    }
  }
  return "[" + notes + "]";
}

// The slice from the entity's place (the top's first row for entity 0) moved by `move`.
std::string TopAnswer(const World& world, const std::string& input) {
  const auto asked = ReadRuleInput<TopRequest>(RawJson{input});
  const std::vector<Rated> ranked = RankedIn(world, asked.Type, asked.Period);
  int64_t start = 0;
  if (asked.EntityId != 0) {
    if (std::optional<size_t> place = PlaceOf(ranked, asked.EntityId)) {
      start = static_cast<int64_t>(*place);
    }
  }
  // The upper bound is the size, not the last index, so moving past the end gives an empty page.
  // With 3 rows and the entity at place 1, a move of 5 gives 6, clamped to 3 and no rows; a move
  // of -5 gives 0.
  start = std::clamp<int64_t>(start + asked.Move, 0, static_cast<int64_t>(ranked.size()));
  // A negative count must become 0 before the cast, or it would turn into a huge unsigned number.
  const size_t count = static_cast<size_t>(std::max(asked.Count, 0));
  std::vector<int64_t> listed;
  const std::string rows = RankedRows(ranked, static_cast<size_t>(start), start + count, listed);
  return R"({"t":)" + rows + R"(,"d":[],"p":)" + std::to_string(start) + R"(,"u":)" +
         NotesOf(world, listed) + "}";
}

// Each type's rows around the user: up to `count` rows with the user's in the middle.
std::string FindAnswer(const World& world, const std::string& input) {
  const auto asked = ReadRuleInput<FindRequest>(RawJson{input});
  // At least one row is taken, so a ranked user's own row is there even when the count asked is 0
  // or less.
  const size_t count = static_cast<size_t>(std::max(asked.Count, 1));
  std::string tops;
  std::vector<int64_t> listed;
  for (int64_t type = 1; type <= kRatingTypes; ++type) {
    const std::vector<Rated> ranked = RankedIn(world, type, asked.Period);
    const size_t place = PlaceOf(ranked, asked.UserId).value_or(0);
    // The comparison keeps the unsigned subtraction from wrapping near the top. With a count of 5,
    // place 4 starts at 2 and shows places 2 to 6, while place 1 starts at 0 and the user is not
    // in the middle. An unranked user gets the top rows.
    const size_t start = place > count / 2 ? place - count / 2 : 0;
    tops += (tops.empty() ? "\"" : ",\"") + std::to_string(type) + R"(":{"t":)" +
            RankedRows(ranked, start, start + count, listed) + R"(,"p":)" + std::to_string(start) +
            "}";
  }
  return R"({"t":{)" + tops + R"(},"u":)" + NotesOf(world, listed) + "}";
}

struct JuniorsRequest {
  int32_t Period = 0;
  JSON_RECORD(JuniorsRequest, JF(Period, "p"));
};

// The junior tops: last week's as fixed, else the players of a junior's level ranked.
std::string JuniorsAnswer(const World& world, const std::string& input) {
  const auto asked = ReadRuleInput<JuniorsRequest>(RawJson{input});
  std::string lists;
  std::vector<int64_t> listed;
  for (int64_t type = 1; type <= kRatingTypes; ++type) {
    std::vector<Rated> juniors;
    if (asked.Period != kLastWeekPeriod) {
      juniors = Ranked(world, type);
      // Filtering comes before the slice, so the ten rows are the best ten juniors and not the
      // juniors among the best ten.
      std::erase_if(juniors, [](const Rated& row) { return row.Level > kJuniorMaxLevel; });
    } else if (type == kWoodType) {
      // The level 0 is a filler, since the level filter runs only in the other branch. Types other
      // than wood print an empty list.
      juniors.push_back(Rated{kLastWeekWoodJunior.UserId, kLastWeekWoodJunior.Points, 0});
    }
    lists += (lists.empty() ? "\"" : ",\"") + std::to_string(type) +
             "\":" + RankedRows(juniors, 0, kJuniorRows, listed);
  }
  return R"({"l":{)" + lists + R"(},"u":)" + NotesOf(world, listed) + "}";
}

std::string UserRatingsOf(const World& world, int64_t userId) {
  // In type order, so the key for a type is at index type - 1.
  static constexpr std::array<const char*, kRatingTypes> kKeys{"a", "d", "r", "o", "b", "p", "f"};
  std::string ratings;
  for (int64_t type = 1; type <= kRatingTypes; ++type) {
    const std::vector<Rated> ranked = Ranked(world, type);
    const std::optional<size_t> place = PlaceOf(ranked, userId);
    // A user without a row gets 0 points and place -1 here, but last week's missing place is
    // printed as 2147483647. For 9001 in wood, last week gives 110 points and place 1.
    const int64_t points = place ? ranked[*place].Points : 0;
    const std::string placeText = std::to_string(place ? static_cast<int64_t>(*place) : -1);
    const std::string pointsText = std::to_string(points);
    const std::vector<Rated> lastWeek = LastWeekRanked(world, type);
    const std::optional<size_t> lastPlace = PlaceOf(lastWeek, userId);
    const std::string lastPoints = std::to_string(lastPlace ? lastWeek[*lastPlace].Points : 0);
    const std::string lastPlaceText =
        std::to_string(lastPlace ? static_cast<int64_t>(*lastPlace) : kNoPlace);
    ratings += (ratings.empty() ? "\"" : ",\"") +
               std::string(kKeys[static_cast<size_t>(type - 1)]) + R"(":{"o":)" + lastPoints +
               R"(,"a":)" + lastPlaceText + R"(,"n":)" + pointsText + R"(,"e":)" + placeText +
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
  if (serverMethod == "Rating.GetTopJuniors") return JuniorsAnswer(world, input);
  // Every name not matched above lands here and its input is read as a bare user id, so names
  // should pass IsRatingMethod first.
  return UserRatingsOf(world, ReadRuleInput<int64_t>(RawJson{input}));
}

std::string OwnRatingsJson(const World& world, int64_t accountId) {
  return UserRatingsOf(world, accountId);
}

std::string RecordHoldersJson(const World& world) {
  // Before last week is fixed there is no time to count back from, so the holders are empty.
  if (!world.LastWeekRatingsAt) return R"({"d":{}})";
  const int64_t date = *world.LastWeekRatingsAt - kRecordAgeMs;
  return R"({"d":{")" + std::to_string(kWoodType) + R"(":{"1":{"i":)" +
         std::to_string(kLastWeekWood.front().UserId) + R"(,"n":1,"d":)" + std::to_string(date) +
         "}}}}";
}

void FixLastWeekRatings(World& world, int64_t now) {
  // Makes the call run once per world; a second pass would raise the revisions again.
  if (world.LastWeekRatingsAt) return;
  world.LastWeekRatingsAt = now;
  const int64_t date = now - kPlaceAgeMs;
  // Writes one wood place into a neighbour's note, creating the optional places first if there are
  // none. An id that is not among the neighbours is passed over.
  const auto placeIn = [&world, date](int64_t userId, bool junior, int32_t place) {
    const auto found = std::find_if(world.Neighbours.begin(), world.Neighbours.end(),
                                    [userId](const Neighbour& n) { return n.Note.Id == userId; });
    if (found == world.Neighbours.end()) return;
    Neighbour* neighbour = &*found;
    auto& places = junior ? neighbour->Note.JuniorRatingPlaces : neighbour->Note.RatingPlaces;
    if (!places) places.emplace();
    places->Set(kWoodType, std::vector<RatingPlaceRecord>{RatingPlaceRecord{date, place}});
  };
  placeIn(kLastWeekWoodJunior.UserId, true, 1);
  // Places in the notes count from 1, unlike the places from 0 in the answers.
  int32_t place = 1;
  for (const FixedRow& row : kLastWeekWood) placeIn(row.UserId, false, place++);
  // Every note that changed is a new revision; the junior is among the top's three.
  for (Neighbour& neighbour : world.Neighbours) {
    // Raised after all the writes, so 9003, which receives both a junior and a general place,
    // moves on by one revision and not two.
    if (neighbour.Note.RatingPlaces) ++neighbour.Note.Revision;
  }
}

void TrackRatingEvent(PlayerState& state, const TrackedEvent& event) {
  // Counts of zero or less are dropped, so points never fall here.
  if (event.Kind != TrackedEventKind::Collected || event.Count <= 0) return;
  // 0 can mean "not rated" because the types start at 1.
  const int64_t type = event.TypeId == kPineLogItem ? kWoodType
                       : event.TypeId == kStoneItem ? kStoneType
                                                    : 0;
  if (type == 0) return;
  auto& points = state.Ratings.Points;
  // A type not counted before starts from 0; with 7 held, collecting 3 stores 10.
  const int64_t held = points.ContainsKey(type) ? points[type] : 0;
  points.Set(type, held + event.Count);
}

}  // namespace local_server
