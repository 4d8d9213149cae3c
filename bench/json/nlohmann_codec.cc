#include <charconv>

#include <nlohmann/json.hpp>

#include "codecs.h"

namespace bench::nlohmann_json {
namespace {

using Json = nlohmann::json;

int32_t Int(const Json& v) { return v.get<int32_t>(); }

template <class T, class F>
void ReadArray(const Json& v, std::vector<T>& out, F&& readItem) {
  out.reserve(v.size());
  for (const Json& item : v) readItem(item, out.emplace_back());
}

void ReadRow(const Json& object, Row& row) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const Json& v = it.value();
    switch (RowKey(it.key())) {
      case RowField::Id: row.Id = Int(v); break;
      case RowField::TypeId: row.TypeId = Int(v); break;
      case RowField::Price: row.Price = v.get<int64_t>(); break;
      case RowField::Weight: row.Weight = v.get<double>(); break;
      case RowField::Chance: row.Chance = v.get<double>(); break;
      case RowField::Stackable: row.Stackable = Int(v) != 0; break;
      case RowField::Tradable: row.Tradable = Int(v) != 0; break;
      case RowField::MaxStack: row.MaxStack = Int(v); break;
      case RowField::Name: row.Name = v.get_ref<const std::string&>(); break;
      case RowField::Description: row.Description = v.get_ref<const std::string&>(); break;
      case RowField::Level: row.Level = Int(v); break;
      case RowField::Texts:
        ReadArray(v, row.Texts, [](const Json& t, LocalizedText& text) {
          text.Text = t.at("c").get_ref<const std::string&>();
        });
        break;
      case RowField::Tags: ReadArray(v, row.Tags, [](const Json& t, int32_t& tag) { tag = Int(t); }); break;
      case RowField::Costs:
        ReadArray(v, row.Costs, [](const Json& c, Cost& cost) {
          cost.ItemId = Int(c.at("i"));
          cost.Count = Int(c.at("n"));
        });
        break;
      case RowField::Drops: {
        DropMap& drops = row.Drops.emplace();
        for (auto d = v.begin(); d != v.end(); ++d) drops.Add(IntKey(d.key()), Int(d.value()));
        break;
      }
      case RowField::Grid:
        ReadArray(v, row.Grid, [](const Json& line, std::vector<int32_t>& out) {
          ReadArray(line, out, [](const Json& n, int32_t& cell) { cell = Int(n); });
        });
        break;
      case RowField::Unknown: break;
    }
  }
}

template <class T, class F>
Json ArrayOf(const std::vector<T>& items, F&& toJson) {
  Json array = Json::array();
  for (const T& item : items) array.push_back(toJson(item));
  return array;
}

Json RowJson(const Row& row) {
  Json j = {{"i", row.Id},       {"t", row.TypeId},
            {"p", row.Price},    {"w", row.Weight},
            {"ch", row.Chance},  {"s", row.Stackable ? 1 : 0},
            {"tr", row.Tradable ? 1 : 0}, {"x", row.MaxStack},
            {"n", row.Name}};
  if (row.Description) j["d"] = *row.Description;
  if (row.Level) j["l"] = *row.Level;
  j["lt"] = ArrayOf(row.Texts, [](const LocalizedText& t) { return Json{{"c", t.Text}}; });
  j["g"] = row.Tags;
  j["c"] = ArrayOf(row.Costs, [](const Cost& c) { return Json{{"i", c.ItemId}, {"n", c.Count}}; });
  if (row.Drops) {
    Json drops = Json::object();
    for (const auto& [key, count] : *row.Drops) drops[std::to_string(key)] = count;
    j["m"] = std::move(drops);
  }
  j["gr"] = row.Grid;
  return j;
}

}  // namespace

StaticData Read(const std::string& text) {
  Json doc = Json::parse(text);
  StaticData data;
  data.Version = Int(doc.at("v"));
  ReadArray(doc.at("r"), data.Rows, ReadRow);
  return data;
}

std::string Write(const StaticData& data) {
  Json doc = {{"v", data.Version}, {"r", ArrayOf(data.Rows, RowJson)}};
  return doc.dump();
}

}  // namespace bench::nlohmann_json
