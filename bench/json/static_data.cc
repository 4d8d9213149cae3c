/*
 * Generates the rows of the test document from one pseudo-random stream with a constant seed.
 * GenerateStaticData passes the same Random to MakeRow for row after row, so the order of the
 * draws is part of the result: adding, removing or moving one changes what is generated after it.
 */
#include "static_data.h"

namespace bench {
namespace {

// splitmix64: deterministic everywhere, unlike the standard distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : _state(seed) {}
  uint64_t Next() {
    // Unsigned arithmetic wraps by definition, so the overflow in these steps is well defined.
    uint64_t z = (_state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int32_t Below(int32_t bound) {
    // The bound must be positive; the result runs from 0 to bound - 1.
    return static_cast<int32_t>(Next() % static_cast<uint64_t>(bound));
  }
  bool OneIn(int32_t n) { return Below(n) == 0; }

 private:
  uint64_t _state;
};

const char* const Words[] = {"Iron",    "Oak",     "Stone",   "Rope", "Cloth", "Crossbow",
                             "Pickaxe", "Bandage", "Wolf",    "Bear", "Gem",   "Nail",
                             "Resin",   "Fish",    "Lantern", "Épée"};

// A text of a few words with the escapes a standard document may hold: \" \\ \n.
std::string Text(Random& random, int32_t words) {
  std::string text;
  for (int32_t i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    // 16 is the number of entries in Words, and the two must change together.
    text += Words[random.Below(16)];
    switch (random.Below(12)) {
      case 0:
        text += " \"rare\"";
        break;
      case 1:
        text += "\\mk2";
        break;
      case 2:
        text += '\n';
        break;
      default:
        break;
    }
  }
  return text;
}

// Doubles with two decimals: every parser rounds these the same way.
double Decimal(Random& random, int32_t scale) { return random.Below(scale * 100) / 100.0; }

Row MakeRow(Random& random, int32_t id) {
  Row row;
  row.Id = id;
  row.TypeId = 1 + random.Below(40);
  row.Price = static_cast<int64_t>(random.Next() % 5'000'000'000u);
  // Draws 0 to 49,999 and divides by 100, which gives 0.00 to 499.99.
  row.Weight = Decimal(random, 500);
  row.Chance = Decimal(random, 2);
  row.Stackable = random.OneIn(2);
  row.Tradable = !random.OneIn(4);
  // One row in three does not stack, on average; the others get a multiple of 20 from 0 to 980.
  row.MaxStack = random.OneIn(3) ? 1 : 20 * random.Below(50);
  row.Name = Text(random, 1 + random.Below(3));
  if (!random.OneIn(3)) row.Description = Text(random, 4 + random.Below(10));
  if (random.OneIn(2)) row.Level = random.Below(100);
  // Counts down through 0, so a row has one to three texts, while the loops below may add nothing.
  for (int32_t i = random.Below(3); i >= 0; --i) row.Texts.push_back({Text(random, 2)});
  for (int32_t i = random.Below(9); i > 0; --i) row.Tags.push_back(random.Below(1000));
  for (int32_t i = random.Below(5); i > 0; --i)
    row.Costs.push_back({random.Below(3000), 1 + random.Below(500)});
  if (!random.OneIn(4)) {
    // Set before the loop, so some rows have a map that is present but empty. Keys can repeat, so
    // it may hold fewer entries than were drawn.
    DropMap& drops = row.Drops.emplace();
    for (int32_t i = random.Below(6); i > 0; --i)
      drops.TryAdd(random.Below(3000), 1 + random.Below(99));
  }
  for (int32_t i = random.Below(4); i > 0; --i) {
    std::vector<int32_t>& line = row.Grid.emplace_back();
    // The values run from -8 to 55, so negative numbers occur as well.
    for (int32_t j = random.Below(5); j > 0; --j) line.push_back(random.Below(64) - 8);
  }
  return row;
}

}  // namespace

StaticData GenerateStaticData(size_t rowCount) {
  Random random(20261227);
  StaticData data;
  data.Version = 42;
  data.Rows.reserve(rowCount);
  // Ids are one more than the index, running from 1 to rowCount.
  for (size_t i = 0; i < rowCount; ++i)
    data.Rows.push_back(MakeRow(random, static_cast<int32_t>(i + 1)));
  return data;
}

}  // namespace bench
