#pragma once

// A document shaped like the game's static data: tens of thousands of rows of short-keyed
// members, declared once as records and shared by every library under test.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace bench {

struct LocalizedText {
  std::string Text;
  JSON_RECORD(LocalizedText, JF(Text, "c"));
  bool operator==(const LocalizedText&) const = default;
};

struct Cost {
  int32_t ItemId = 0;
  int32_t Count = 0;
  JSON_RECORD(Cost, JF(ItemId, "i"), JF(Count, "n"));
  bool operator==(const Cost&) const = default;
};

using DropMap = base::Dictionary<int32_t, int32_t>;

struct Row {
  int32_t Id = 0;
  int32_t TypeId = 0;
  int64_t Price = 0;
  double Weight = 0;
  double Chance = 0;
  bool Stackable = false;
  bool Tradable = false;
  int32_t MaxStack = 0;
  std::string Name;
  std::optional<std::string> Description;
  std::optional<int32_t> Level;
  std::vector<LocalizedText> Texts;
  std::vector<int32_t> Tags;
  std::vector<Cost> Costs;
  std::optional<DropMap> Drops;
  std::vector<std::vector<int32_t>> Grid;
  JSON_RECORD(Row, JF(Id, "i"), JF(TypeId, "t"), JF(Price, "p"), JF(Weight, "w"), JF(Chance, "ch"),
              JF(Stackable, "s"), JF(Tradable, "tr"), JF(MaxStack, "x"), JF(Name, "n"),
              JF(Description, "d"), JF(Level, "l"), JF(Texts, "lt"), JF(Tags, "g"), JF(Costs, "c"),
              JF(Drops, "m"), JF(Grid, "gr"));
  bool operator==(const Row&) const = default;
};

struct StaticData {
  int32_t Version = 0;
  std::vector<Row> Rows;
  JSON_RECORD(StaticData, JF(Version, "v"), JF(Rows, "r"));
  bool operator==(const StaticData&) const = default;
};

// The same rows for the same count on every machine.
StaticData GenerateStaticData(size_t rowCount);

}  // namespace bench
