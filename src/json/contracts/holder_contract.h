#pragma once

#include <memory>
#include <optional>

#include "json/contracts/contract_base.h"

namespace json {

namespace detail {

// A new value as the reader creates it: a record through its default constructor (which may be
// private), anything else value-initialised.
template <class T>
T NewValue() {
  if constexpr (Record<T>)
    return access::Create<T>();
  else
    return T();
}

// The value a holder reads into before its fresh read: a record's instance for the reader (see
// json::default_when_absent), whose read then fills what the text leaves out.
template <class T>
T NewForRead() {
  if constexpr (kind_of<T>() == Kind::Record)
    return access::CreateForRead<T>();
  else
    return T();
}

}  // namespace detail

// optional, base::Boxed, shared_ptr and unique_ptr: "null" when absent; JSON null resets them;
// anything else makes a new value, so a repeated key replaces and never merges.
template <class T>
struct contract_impl<T, Kind::Holder> {
  using U = typename holder_traits<T>::inner;
  static constexpr bool nullable = true;

  template <class Out>
  static void Write(Out& out, const T& holder, WriteCtx& ctx) {
    if (!holder) {
      out.PutAscii("null");
    } else {
      contract<U>::Write(out, *holder, ctx);
    }
  }

  template <class Src>
  static void Read(Src& src, JsonToken token, T& holder, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      holder.reset();
      return;
    }
    if constexpr (std::is_same_v<T, std::optional<U>> || std::is_same_v<T, base::Boxed<U>>) {
      holder.emplace(detail::NewForRead<U>());
      detail::ReadFresh(src, token, *holder, ctx);
    } else if constexpr (std::is_same_v<T, std::shared_ptr<U>>) {
      auto fresh = std::make_shared<U>(detail::NewForRead<U>());
      detail::ReadFresh(src, token, *fresh, ctx);
      holder = std::move(fresh);
    } else {
      auto fresh = std::make_unique<U>(detail::NewForRead<U>());
      detail::ReadFresh(src, token, *fresh, ctx);
      holder = std::move(fresh);
    }
  }

  // An optional's or a box's value, or a unique_ptr's own non-polymorphic one, is read in place. A
  // shared_ptr's may be seen by other owners and is always replaced.
  template <class Src>
  static void ReadReusing(Src& src, JsonToken token, T& holder, ReadCtx& ctx) {
    constexpr bool owned = std::is_same_v<T, std::optional<U>> ||
                           std::is_same_v<T, base::Boxed<U>> ||
                           (std::is_same_v<T, std::unique_ptr<U>> && !std::is_polymorphic_v<U>);
    if constexpr (owned) {
      if (holder && token != JsonToken::Null) {
        detail::ReadReusing(src, token, *holder, ctx);
        return;
      }
    }
    Read(src, token, holder, ctx);
  }
};

}  // namespace json
