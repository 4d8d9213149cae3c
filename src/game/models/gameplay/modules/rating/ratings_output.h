#pragma once

// The ratings' wire records: the rating types and periods, a top's rows and slices, one user's
// ratings, and the record holders.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "json/contracts/enum_names.h"
#include "json/record.h"

namespace game {

// A 64-bit integer on the wire.
enum class RatingType : int64_t {
  UserWood = 1,
  UserStone = 2,
  UserCraftsman = 3,
  UserKillingAnimals = 4,
  UserFood = 5,
  UserDistance = 6,
  UserKillingUndead = 7,
};
JSON_ENUM(RatingType, UserWood, UserStone, UserCraftsman, UserKillingAnimals, UserFood,
          UserDistance, UserKillingUndead);

enum class RatingPeriod : int32_t { AllTime = 0, ThisWeek = 1, LastWeek = 2 };
JSON_ENUM(RatingPeriod, AllTime, ThisWeek, LastWeek);

// The member's name ("UserWood"); a value without a member as its number.
std::string ToString(RatingType value);
std::string ToString(RatingPeriod value);

// One row of a top.
struct RatingItem final {
  int64_t EntityId = 0;  // the rated user
  std::optional<int64_t> ObjId;
  int64_t Points = 0;
  std::optional<base::DateTime> Time;
  std::optional<int32_t> Position;  // the zero-based place, numbered by the client; never sent

  JSON_RECORD(RatingItem, JF(EntityId, "u"), JF(ObjId, "o"), JF(Points, "p"), JF(Time, "t"));
};

// A slice of a top: its rows from the zero-based StartPosition on, or at ItemPositions.
struct RatingTop final {
  std::vector<RatingItem> Items;
  int32_t StartPosition = 0;
  std::optional<std::vector<int32_t>> ItemPositions;

  JSON_RECORD(RatingTop, JF(Items, "t"), JF(StartPosition, "p"), JF(ItemPositions, "i"));
};

struct RatingOutput final {
  std::optional<base::DateTime> ThisWeekRatingTime;
  std::optional<base::DateTime> LastWeekRatingTime;
  std::optional<base::Dictionary<RatingType, RatingTop>> Tops;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;

  JSON_RECORD(RatingOutput, JF(ThisWeekRatingTime, "c"), JF(LastWeekRatingTime, "l"), JF(Tops, "t"),
              JF(UserNotes, "u"));
};

// One rating of one user, for the three periods.
struct UserRating final {
  int64_t LastWeekPoints = 0;
  int32_t LastWeekPlace = 0;
  int64_t AllTimePoints = 0;
  int32_t AllTimePlace = 0;
  int64_t ThisWeekPoints = 0;
  int32_t ThisWeekPlace = 0;

  JSON_RECORD(UserRating, JF(LastWeekPoints, "o"), JF(LastWeekPlace, "a"), JF(AllTimePoints, "n"),
              JF(AllTimePlace, "e"), JF(ThisWeekPoints, "p"), JF(ThisWeekPlace, "l"));
};

// Every rating of one user.
struct UserRatingsOutput final {
  UserRating WoodRating;
  UserRating StoneRating;
  UserRating CraftsmanRating;
  UserRating KillingAnimalsRating;
  UserRating FoodRating;
  UserRating DistanceRating;
  UserRating UserKillingUndeadRating;

  JSON_RECORD(UserRatingsOutput, JF(WoodRating, "a"), JF(StoneRating, "d"),
              JF(CraftsmanRating, "r"), JF(KillingAnimalsRating, "o"), JF(FoodRating, "b"),
              JF(DistanceRating, "p"), JF(UserKillingUndeadRating, "f"));
};

// A record holder.
struct RecordInfo final {
  int64_t UserId = 0;
  int32_t Count = 0;
  base::DateTime Date;

  JSON_RECORD(RecordInfo, JF(UserId, "i"), JF(Count, "n"), JF(Date, "d"));
};

// The record holders by rating type, then by place (1 the first).
struct RatingsRecords final {
  std::optional<base::Dictionary<int32_t, base::Dictionary<int32_t, RecordInfo>>> RecordsByType;

  JSON_RECORD(RatingsRecords, JF(RecordsByType, "d"));
};

// One rating of one user in one period.
struct UserRatingEntity final {
  int64_t Points = 0;
  int32_t Place = 0;
};

// One user's ratings in one period, as cached.
struct UserRatings final {
  UserRatingEntity WoodRating;
  UserRatingEntity StoneRating;
  UserRatingEntity CraftsmanRating;
  UserRatingEntity KillingAnimalsRating;
  UserRatingEntity FoodRating;
  UserRatingEntity DistanceRating;
  UserRatingEntity UserKillingUndeadRating;
  std::optional<base::DateTime> LastUpdateTime;  // of the answer they came from

  // The period's points and places of `output`; ArgumentException "unknown rating period" for a
  // value without a member.
  static UserRatings Of(const UserRatingsOutput& output, RatingPeriod period,
                        std::optional<base::DateTime> updated);
};

}  // namespace game
