/*
 * Fills the row records by visiting an object's members in whatever order they come and choosing
 * the target by key. BindStaticData handles the root and passes each row to BindRow, which nests
 * further visits for texts, costs, drops and grid lines. Unknown keys are skipped and missing ones
 * leave the record's defaults, so nothing here checks that a document is complete. Values are read
 * inside the callback that receives them, which suits forward-only cursors as well as trees.
 */
#pragma once

// The hand mapping from a library's values into the records, written once for every library
// with a tree or cursor API. An access type A gives, for that library's value type:
//   A::Int64(v), A::Double(v), A::Text(v)               the scalar
//   A::ForEachMember(v, f)                              f(std::string_view key, value) per member
//   A::ReadArray(v, std::vector<T>& out, f)             f(item, out.emplace_back()) per item

#include <string_view>

#include "codecs.h"

namespace bench {

template <class A, class V>
int32_t Int(V&& v) {
  // Meant for members that are int32_t. Price takes A::Int64 directly, because its values can
  // exceed 32 bits.
  return static_cast<int32_t>(A::Int64(v));
}

template <class A, class V>
void BindRow(V&& object, Row& row) {
  A::ForEachMember(object, [&](std::string_view key, auto&& v) {
    switch (RowKey(key)) {
      case RowField::Id:
        row.Id = Int<A>(v);
        break;
      case RowField::TypeId:
        row.TypeId = Int<A>(v);
        break;
      case RowField::Price:
        row.Price = A::Int64(v);
        break;
      case RowField::Weight:
        row.Weight = A::Double(v);
        break;
      case RowField::Chance:
        row.Chance = A::Double(v);
        break;
      case RowField::Stackable:
        // Flags are 1 or 0 in this document, so they are read as numbers; an access type's Bool
        // may refuse a number.
        row.Stackable = A::Int64(v) != 0;
        break;
      case RowField::Tradable:
        row.Tradable = A::Int64(v) != 0;
        break;
      case RowField::MaxStack:
        row.MaxStack = Int<A>(v);
        break;
      case RowField::Name:
        row.Name = A::Text(v);
        break;
      case RowField::Description:
        row.Description = A::Text(v);
        break;
      case RowField::Level:
        row.Level = Int<A>(v);
        break;
      case RowField::Texts:
        A::ReadArray(v, row.Texts, [](auto&& t, LocalizedText& text) {
          A::ForEachMember(t, [&](std::string_view k, auto&& c) {
            if (k == "c") text.Text = A::Text(c);
          });
        });
        break;
      case RowField::Tags:
        A::ReadArray(v, row.Tags, [](auto&& t, int32_t& tag) { tag = Int<A>(t); });
        break;
      case RowField::Costs:
        A::ReadArray(v, row.Costs, [](auto&& c, Cost& cost) {
          A::ForEachMember(c, [&](std::string_view k, auto&& n) {
            if (k == "i")
              cost.ItemId = Int<A>(n);
            else if (k == "n")
              cost.Count = Int<A>(n);
          });
        });
        break;
      case RowField::Drops: {
        // Created before its members are read, so {} gives a map that is present but empty, unlike
        // a row without the key.
        DropMap& drops = row.Drops.emplace();
        A::ForEachMember(v, [&](std::string_view k, auto&& n) { drops.Add(IntKey(k), Int<A>(n)); });
        break;
      }
      case RowField::Grid:
        // The inner call fills the line that the outer one has just appended to the grid.
        A::ReadArray(v, row.Grid, [](auto&& line, std::vector<int32_t>& out) {
          A::ReadArray(line, out, [](auto&& n, int32_t& cell) { cell = Int<A>(n); });
        });
        break;
      case RowField::Unknown:
        break;
    }
  });
}

template <class A, class V>
StaticData BindStaticData(V&& root) {
  StaticData data;
  A::ForEachMember(root, [&](std::string_view key, auto&& v) {
    if (key == "v")
      data.Version = Int<A>(v);
    else if (key == "r")
      A::ReadArray(v, data.Rows, [](auto&& row, Row& out) { BindRow<A>(row, out); });
  });
  return data;
}

}  // namespace bench
