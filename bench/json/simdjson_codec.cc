#include <stdexcept>

#include "codecs.h"

namespace bench::simd {
namespace {

namespace od = simdjson::ondemand;

int32_t Int(od::value v) { return static_cast<int32_t>(v.get_int64().value()); }
std::string_view Text(od::value v) { return v.get_string().value(); }

template <class T, class F>
void ReadArray(od::value v, std::vector<T>& out, F&& readItem) {
  for (od::value item : v.get_array()) readItem(item, out.emplace_back());
}

void ReadRow(od::value object, Row& row) {
  for (od::field f : object.get_object()) {
    od::value v = f.value();
    switch (RowKey(f.unescaped_key().value())) {
      case RowField::Id: row.Id = Int(v); break;
      case RowField::TypeId: row.TypeId = Int(v); break;
      case RowField::Price: row.Price = v.get_int64().value(); break;
      case RowField::Weight: row.Weight = v.get_double().value(); break;
      case RowField::Chance: row.Chance = v.get_double().value(); break;
      case RowField::Stackable: row.Stackable = Int(v) != 0; break;
      case RowField::Tradable: row.Tradable = Int(v) != 0; break;
      case RowField::MaxStack: row.MaxStack = Int(v); break;
      case RowField::Name: row.Name = Text(v); break;
      case RowField::Description: row.Description = Text(v); break;
      case RowField::Level: row.Level = Int(v); break;
      case RowField::Texts:
        ReadArray(v, row.Texts, [](od::value t, LocalizedText& text) {
          for (od::field tf : t.get_object()) {
            if (tf.unescaped_key().value() == "c") text.Text = Text(tf.value());
          }
        });
        break;
      case RowField::Tags: ReadArray(v, row.Tags, [](od::value t, int32_t& tag) { tag = Int(t); }); break;
      case RowField::Costs:
        ReadArray(v, row.Costs, [](od::value c, Cost& cost) {
          for (od::field cf : c.get_object()) {
            std::string_view key = cf.unescaped_key().value();
            if (key == "i") cost.ItemId = Int(cf.value());
            else if (key == "n") cost.Count = Int(cf.value());
          }
        });
        break;
      case RowField::Drops: {
        DropMap& drops = row.Drops.emplace();
        for (od::field d : v.get_object()) {
          int32_t key = IntKey(d.unescaped_key().value());
          drops.Add(key, Int(d.value()));
        }
        break;
      }
      case RowField::Grid:
        ReadArray(v, row.Grid, [](od::value line, std::vector<int32_t>& out) {
          ReadArray(line, out, [](od::value n, int32_t& cell) { cell = Int(n); });
        });
        break;
      case RowField::Unknown: break;
    }
  }
}

}  // namespace

size_t ParseDom(const simdjson::padded_string& text) {
  static simdjson::dom::parser parser;
  simdjson::dom::element root = parser.parse(text);
  return root.get_object().size();
}

StaticData ReadOnDemand(const simdjson::padded_string& text) {
  static od::parser parser;
  od::document doc = parser.iterate(text);
  StaticData data;
  for (od::field f : doc.get_object()) {
    std::string_view key = f.unescaped_key().value();
    if (key == "v") data.Version = Int(f.value());
    else if (key == "r") ReadArray(f.value(), data.Rows, ReadRow);
  }
  return data;
}

}  // namespace bench::simd
