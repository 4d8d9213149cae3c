#pragma once

#include <algorithm>
#include <iterator>
#include <queue>

#include "json/contracts/contract_base.h"
#include "json/contracts/holder_contract.h"

namespace json {

namespace detail {

// The container behind a std::queue or std::stack, to walk it front to back (a stack from the
// bottom, in the order of its pushes).
template <class Q>
struct AdaptedItems : Q {
  static const typename Q::container_type& Of(const Q& q) { return q.*(&AdaptedItems::c); }
};

}  // namespace detail

// Vectors and deques (by index), lists and sets (enumerated), queues (front to back) are
// written as arrays of their items by the declared item type. Stacks only by the run-time
// writers (bottom to top); the typed writers cannot write them. Every
// sequence reads from an array; a stack is pushed in order, so the last item ends on top.
template <class T>
struct contract_impl<T, Kind::Sequence> {
  using Item = typename sequence_traits<T>::item;
  static constexpr SequenceForm form = sequence_traits<T>::form;
  static constexpr bool nullable = true;
  // Items are made at the end of the sequence and read where they are.
  static constexpr bool in_place =
      (form == SequenceForm::Indexed || form == SequenceForm::Enumerated) &&
      !std::is_same_v<Item, bool>;
  static constexpr bool reusable = in_place;

  template <class Out>
  static void Write(Out& out, const T& items, WriteCtx& ctx) {
    static_assert(form != SequenceForm::Stack || RuntimeOut<Out>,
                  "a stack cannot be written as JSON");
    WriteNesting nesting(ctx, out.Size());
    if constexpr (detail::RoomOutput<Out> && detail::WriteBound<Item>() != 0) {
      WriteBounded(out, items, ctx);
      return;
    }
    out.Put('[');
    bool first = true;
    auto each = [&](const Item& item) {
      if (!first) out.Put(',');
      first = false;
      detail::WriteDeclared<Item>(out, item, ctx);
    };
    ForEachItem(items, each);
    out.Put(']');
  }

  // Calls `each` with every item in writing order: by index, the adapted container front to
  // back, or enumerated.
  template <class F>
  static void ForEachItem(const T& items, F& each) {
    if constexpr (form == SequenceForm::Indexed) {
      for (size_t i = 0, n = items.size(); i < n; ++i) each(items[i]);
    } else if constexpr (form == SequenceForm::Queue || form == SequenceForm::Stack) {
      for (const Item& item : detail::AdaptedItems<T>::Of(items)) each(item);
    } else {
      for (const Item& item : items) each(item);
    }
  }

  // Items of a bounded length: one room for each chunk of them, the brackets included.
  template <class Out>
  static void WriteBounded(Out& out, const T& items, WriteCtx& ctx) {
    using Room = typename Out::room_type;
    constexpr size_t chunk = 64;
    constexpr size_t itemBound = detail::WriteBound<Item>() + 1;  // with its comma
    size_t left = items.size();
    size_t inRoom = std::min(left, chunk);
    Room room = Room::Open(out, 2 + inRoom * itemBound);
    room.Put('[');
    bool first = true;
    auto each = [&](const Item& item) {
      if (inRoom == 0) {
        Room::Close(out, room);
        inRoom = std::min(left, chunk);
        room = Room::Open(out, 1 + inRoom * itemBound);
      }
      --inRoom;
      --left;
      if (!first) room.Put(',');
      first = false;
      detail::WriteDeclared<Item>(room, item, ctx);
    };
    ForEachItem(items, each);
    room.Put(']');
    Room::Close(out, room);
  }

  // Vectors, deques and lists: the items the sequence holds are read into one by one, the ones
  // past the text's count are dropped. The other forms are read as new.
  template <class Src>
  static void ReadReusing(Src& src, JsonToken token, T& items, ReadCtx& ctx) {
    if constexpr (!reusable) {
      Read(src, token, items, ctx);
    } else {
      if (token == JsonToken::Null) {
        items.clear();
        return;
      }
      if (token != JsonToken::SquaredOpen) detail::ThrowNotContainer(src, token);
      ReadNesting nesting(src);
      auto next = items.begin();
      size_t count = 0;
      while (true) {
        token = src.NextToken();
        if (token == JsonToken::Comma) continue;
        if (token == JsonToken::SquaredClose) break;
        if (next != items.end()) {
          detail::ReadReusing(src, token, *next, ctx);
          ++next;
        } else {
          AddFresh(src, token, items, ctx);
          next = items.end();
        }
        ++count;
      }
      // Re-found by count: an append may have moved a vector's items.
      next = items.begin();
      std::advance(next, count);
      items.erase(next, items.end());
    }
  }

  template <class Src>
  static void Read(Src& src, JsonToken token, T& items, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      items = T();
      return;
    }
    if (token != JsonToken::SquaredOpen) detail::ThrowNotContainer(src, token);
    ReadNesting nesting(src);
    items = T();
    while (true) {
      token = src.NextToken();
      if (token == JsonToken::Comma) continue;
      if (token == JsonToken::SquaredClose) return;
      if constexpr (in_place) {
        AddFresh(src, token, items, ctx);
      } else {
        Item item = detail::NewValue<Item>();
        detail::ReadFresh(src, token, item, ctx);
        if constexpr (form == SequenceForm::Set) {
          items.insert(std::move(item));
        } else if constexpr (form == SequenceForm::Stack || form == SequenceForm::Queue) {
          items.push(std::move(item));
        } else {
          items.push_back(std::move(item));
        }
      }
    }
  }

 private:
  template <class Src>
  static void AddFresh(Src& src, JsonToken token, T& items, ReadCtx& ctx) {
    if constexpr (std::is_default_constructible_v<Item>) {
      items.emplace_back();
    } else {
      items.push_back(detail::NewValue<Item>());
    }
    detail::ReadFresh(src, token, items.back(), ctx);
  }
};

}  // namespace json
