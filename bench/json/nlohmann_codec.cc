/*
 * Converts between JSON text and the shared records through nlohmann's tree. A read parses the
 * whole text into a Json value, then a shared binder walks it by way of TreeAccess; Write goes the
 * other way, building a complete tree before dumping it. Nothing is caught here, so malformed text
 * and values of the wrong type reach the caller as the library's exceptions. Object members are
 * written sorted by key, since the default Json keeps them in an ordered map.
 */
#include <charconv>

#include <nlohmann/json.hpp>

#include "codecs.h"
#include "documents_binding.h"
#include "row_binding.h"

namespace bench::nlohmann_json {
namespace {

using Json = nlohmann::json;

struct TreeAccess {
  static int64_t Int64(const Json& v) { return v.get<int64_t>(); }
  static double Double(const Json& v) { return v.get<double>(); }
  // Returns a reference into the tree, so the text is copied only when a binder assigns it to a
  // record.
  static const std::string& Text(const Json& v) { return v.get_ref<const std::string&>(); }
  static bool IsNull(const Json& v) { return v.is_null(); }
  // Takes just a JSON true or false; a 1 or 0 throws a type error, which is why row flags are read
  // through Int64.
  static bool Bool(const Json& v) { return v.get<bool>(); }
  template <class F>
  static void ForEachMember(const Json& v, F&& f) {
    for (auto it = v.begin(); it != v.end(); ++it) f(it.key(), it.value());
  }
  template <class T, class F>
  static void ReadArray(const Json& v, std::vector<T>& out, F&& readItem) {
    out.reserve(v.size());
    for (const Json& item : v) readItem(item, out.emplace_back());
  }
};

template <class T, class F>
Json ArrayOf(const std::vector<T>& items, F&& toJson) {
  Json array = Json::array();
  for (const T& item : items) array.push_back(toJson(item));
  return array;
}

Json RowJson(const Row& row) {
  // A braced list whose elements are all pairs starting with a string becomes an object, not an
  // array of arrays.
  Json j = {{"i", row.Id},
            {"t", row.TypeId},
            {"p", row.Price},
            {"w", row.Weight},
            {"ch", row.Chance},
            {"s", row.Stackable ? 1 : 0},
            {"tr", row.Tradable ? 1 : 0},
            {"x", row.MaxStack},
            {"n", row.Name}};
  if (row.Description) j["d"] = *row.Description;
  if (row.Level) j["l"] = *row.Level;
  j["lt"] = ArrayOf(row.Texts, [](const LocalizedText& t) { return Json{{"c", t.Text}}; });
  j["g"] = row.Tags;
  j["c"] = ArrayOf(row.Costs, [](const Cost& c) { return Json{{"i", c.ItemId}, {"n", c.Count}}; });
  if (row.Drops) {
    // Starting from an object matters for an empty map: it is written as {} and not as null.
    Json drops = Json::object();
    for (const auto& [key, count] : *row.Drops) drops[std::to_string(key)] = count;
    j["m"] = std::move(drops);
  }
  j["gr"] = row.Grid;
  return j;
}

}  // namespace

StaticData Read(const std::string& text) { return BindStaticData<TreeAccess>(Json::parse(text)); }

std::string Write(const StaticData& data) {
  Json doc = {{"v", data.Version}, {"r", ArrayOf(data.Rows, RowJson)}};
  return doc.dump();
}

Tweets ReadTweets(const std::string& text) { return BindTweets<TreeAccess>(Json::parse(text)); }

Citm ReadCitm(const std::string& text) { return BindCitm<TreeAccess>(Json::parse(text)); }

FullTweets ReadFullTweets(const std::string& text) {
  return BindFullTweets<TreeAccess>(Json::parse(text));
}

}  // namespace bench::nlohmann_json
