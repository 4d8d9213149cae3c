#pragma once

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

  template <class Out>
  static void Write(Out& out, const T& items, WriteCtx& ctx) {
    static_assert(form != SequenceForm::Stack || RuntimeOut<Out>,
                  "a stack cannot be written as JSON");
    WriteNesting nesting(ctx, out.Size());
    out.Put('[');
    bool first = true;
    auto each = [&](const Item& item) {
      if (!first) out.Put(',');
      first = false;
      detail::WriteDeclared<Item>(out, item, ctx);
    };
    if constexpr (form == SequenceForm::Indexed) {
      for (size_t i = 0, n = items.size(); i < n; ++i) each(items[i]);
    } else if constexpr (form == SequenceForm::Queue || form == SequenceForm::Stack) {
      for (const Item& item : detail::AdaptedItems<T>::Of(items)) each(item);
    } else {
      for (const Item& item : items) each(item);
    }
    out.Put(']');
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
      constexpr bool inPlace =
          (form == SequenceForm::Indexed || form == SequenceForm::Enumerated) &&
          !std::is_same_v<Item, bool>;
      if constexpr (inPlace) {
        if constexpr (std::is_default_constructible_v<Item>) {
          items.emplace_back();
        } else {
          items.push_back(detail::NewValue<Item>());
        }
        detail::ReadFresh(src, token, items.back(), ctx);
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
};

}  // namespace json
