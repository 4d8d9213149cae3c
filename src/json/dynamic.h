#pragma once

#include <concepts>

#include "json/contracts/contracts.h"
#include "json/writers/buf_out.h"
#include "json/writers/str_out.h"

namespace json {

// The opt-in base of records that are written by their run-time type when they are the root
// value: ToJsonStr, ToJson and AppendJson of a base reference (or of a holder of a base) to a
// derived record write the derived record's members. JSON_RECORD of a record deriving from it
// overrides both writers. Members, items and map values are still written by their declared type.
class Dynamic {
 public:
  virtual ~Dynamic() = default;

  virtual void json_write_dyn(StrOut& out, WriteCtx& ctx) const = 0;
  virtual void json_write_dyn(BufOut& out, WriteCtx& ctx) const = 0;

 protected:
  Dynamic() = default;
  Dynamic(const Dynamic&) = default;
  Dynamic(Dynamic&&) = default;
  Dynamic& operator=(const Dynamic&) = default;
  Dynamic& operator=(Dynamic&&) = default;
};

namespace detail {

// Writes the root value of a typed writer: by its run-time type when it is (or holds) a
// Dynamic, else by its declared type.
template <class T, class Out>
void WriteRoot(Out& out, const T& value, WriteCtx& ctx) {
  if constexpr (std::derived_from<T, Dynamic>) {
    value.json_write_dyn(out, ctx);
  } else if constexpr (Holder<T>) {
    if constexpr (std::derived_from<typename holder_traits<T>::inner, Dynamic>) {
      if (!value) {
        out.PutAscii("null");
      } else {
        value->json_write_dyn(out, ctx);
      }
    } else {
      contract<T>::Write(out, value, ctx);
    }
  } else {
    contract<T>::Write(out, value, ctx);
  }
}

}  // namespace detail

}  // namespace json
