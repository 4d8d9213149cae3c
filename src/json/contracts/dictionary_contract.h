#pragma once

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/dictionary.h"

#include "json/contracts/contract_base.h"
#include "json/contracts/holder_contract.h"
#include "json/contracts/scalar_contracts.h"
#include "json/warnings.h"

namespace json {

// The insert the map contract uses. A map type may bring its own (found by argument-dependent
// lookup); the contract checks by counting that every insert adds an entry.
template <Map M>
void JsonMapInsert(M& map, typename M::key_type&& key, typename M::mapped_type&& value) {
  map.Add(std::move(key), std::move(value));
}

namespace detail {

// Set the first time an insert did not add an entry; it only keeps the warning to one.
std::atomic<bool>& DictionaryEmergencyMode();

// "Dictionary<{0},{1}>" with the short type names; "null" for an empty one.
std::string ToDictionaryName(std::string_view keyName, std::string_view valueName);

template <class T>
constexpr bool is_dictionary = false;
template <class K, class V, class H, class E>
constexpr bool is_dictionary<base::Dictionary<K, V, H, E>> = true;

template <class K>
constexpr bool is_text_key = std::is_same_v<K, std::string>;

template <class K>
constexpr bool is_unquoted_key = kind_of<K>() == Kind::Integer || kind_of<K>() == Kind::Enum
                                 || kind_of<K>() == Kind::Bool || kind_of<K>() == Kind::Floating
                                 || kind_of<K>() == Kind::DateTime
                                 || kind_of<K>() == Kind::TimeSpan;

template <class K>
K KeyFromText(std::string_view text) {
  if constexpr (is_text_key<K>)
    return std::string(text);
  else
    return contract<K>::FromText(text);
}

template <class K>
std::string FullKeyTypeName() {
  if constexpr (NamedEnum<K>)
    return std::string(ShortTypeNameOf<K>());
  else
    return "System." + std::string(ShortTypeNameOf<K>());
}

[[noreturn]] void ThrowEmergencyNotSupported(const std::string& mapName);
[[noreturn]] void ThrowAddStoppedWorking(const std::string& mapName);

}  // namespace detail

// A map is an object of its entries in enumeration order: a text key escaped, any other key as
// its value's text in quotes, an absent value as null. Reading converts each key from its text
// (an int key "12.7" gives 12) and inserts the pairs in document order.
template <class T>
struct contract_impl<T, Kind::Map> {
  using K = typename T::key_type;
  using V = typename T::mapped_type;
  static_assert(detail::is_text_key<K> || detail::is_unquoted_key<K>,
                "unsupported JSON map key type");
  static constexpr bool nullable = true;

  template <class Out>
  static void Write(Out& out, const T& map, WriteCtx& ctx) {
    WriteNesting nesting(ctx, out.Size());
    out.Put('{');
    bool first = true;
    for (const auto& [key, value] : map) {
      if constexpr (RuntimeOut<Out> && Holder<V>) {
        // The run-time writers leave absent values out unless they write nulls; the string one
        // writes an absent text of a text-keyed map as an empty text.
        if (!value) {
          if (!ctx.serializeNulls) continue;
          if (!first) out.Put(',');
          first = false;
          WriteKey(out, key, ctx);
          out.Put(':');
          if constexpr (Out::empty_text_for_null && detail::is_text_key<K> &&
                        std::is_same_v<typename holder_traits<V>::inner, std::string>) {
            out.PutAscii("\"\"");
          } else {
            out.PutAscii("null");
          }
          continue;
        }
      }
      if (!first) out.Put(',');
      first = false;
      WriteKey(out, key, ctx);
      out.Put(':');
      detail::WriteDeclared<V>(out, value, ctx);
    }
    out.Put('}');
  }

  template <class Out>
  static void WriteKey(Out& out, const K& key, WriteCtx& ctx) {
    if constexpr (detail::is_text_key<K>) {
      out.PutEscaped(key);
    } else {
      out.Put('"');
      contract<K>::Write(out, key, ctx);
      out.Put('"');
    }
  }

  template <class Src>
  static void Read(Src& src, JsonToken token, T& map, ReadCtx& ctx) {
    ReadAs<false>(src, token, map, ctx);
  }
  // A base::Dictionary is cleared, keeping its slots and buckets; a cleared one adds and
  // enumerates as a new one does. Other maps are read as new.
  template <class Src>
  static void ReadReusing(Src& src, JsonToken token, T& map, ReadCtx& ctx) {
    ReadAs<detail::is_dictionary<T>>(src, token, map, ctx);
  }

  static std::string Name() {
    return detail::ToDictionaryName(ShortTypeNameOf<K>(), ShortTypeNameOf<V>());
  }

 private:
  template <bool Clear>
  static void Empty(T& map) {
    if constexpr (Clear) {
      map.Clear();
    } else {
      map = T();
    }
  }

  template <bool Clear, class Src>
  static void ReadAs(Src& src, JsonToken token, T& map, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      Empty<Clear>(map);
      return;
    }
    if (token != JsonToken::CurlyOpen) detail::ThrowNotContainer(src, token);
    ReadNesting nesting(src);
    auto start = src.Mark();
    Empty<Clear>(map);
    for (int32_t i = 0;;) {
      K key{};
      V value = detail::NewValue<V>();
      if (!NextPair(src, key, value, ctx)) return;
      try {
        JsonMapInsert(map, std::move(key), std::move(value));
      } catch (const std::exception& e) {
        RaiseWarningOccured(detail::FullKeyTypeName<K>() + "\r\n" + e.what());
        throw;
      }
      if (map.Count() != ++i) {
        if (!detail::DictionaryEmergencyMode().exchange(true)) {
          RaiseWarningOccured(
              "IDictionary.Add() method stopped working and emergency mode will be used: " +
              Name());
        }
        src.Rewind(start);
        ParseInEmergencyMode(src, map, ctx);
        return;
      }
    }
  }

  // The next pair of the object, or false at its end.
  template <class Src>
  static bool NextPair(Src& src, K& key, V& value, ReadCtx& ctx) {
    JsonToken token;
    do {
      token = src.NextToken();
    } while (token == JsonToken::Comma);
    if (token == JsonToken::CurlyClose) return false;
    key = detail::KeyFromText<K>(src.ReadKey(ctx.scratch));
    src.ExpectColon();
    value = detail::NewValue<V>();
    detail::ReadFresh(src, src.NextToken(), value, ctx);
    return true;
  }

  // The refill through the map's own Add, from an empty map, for the int-keyed maps of counts.
  template <class Src>
  static void ParseInEmergencyMode(Src& src, T& map, ReadCtx& ctx) {
    if constexpr (std::is_same_v<K, int32_t> &&
                  (std::is_same_v<V, int64_t> || std::is_same_v<V, int32_t>)) {
      map = T();
      K key{};
      V value{};
      for (int32_t i = 0; NextPair(src, key, value, ctx);) {
        map.Add(std::move(key), std::move(value));
        if (map.Count() != ++i) detail::ThrowAddStoppedWorking(Name());
      }
    } else {
      detail::ThrowEmergencyNotSupported(Name());
    }
  }
};

// The diagnostic of maps whose insert stops adding entries: it inserts one pair into a new map
// after each query operation has run over an empty map, and warns for each step after which the
// insert did not add it.
namespace DictionaryContract {

template <class K, class V>
void TestDictionary(std::string_view name, K key, V value) {
  base::Dictionary<K, V> map;
  JsonMapInsert(map, std::move(key), std::move(value));
  if (map.Count() != 1) {
    RaiseWarningOccured(detail::ToDictionaryName(ShortTypeNameOf<K>(), ShortTypeNameOf<V>()) +
                        " test " + std::string(name) + " ... " +
                        (map.Count() == 1 ? "passed" : "FAILED"));
  }
}

template <class K, class V>
void CheckDictionaryError(const K& key, const V& value) {
  using Entry = std::pair<const K, V>;
  const base::Dictionary<K, V> empty;
  const base::Dictionary<K, V> other;
  TestDictionary<K, V>("Initial", key, value);
  std::vector<const Entry*> where;
  for (const Entry& e : empty) where.push_back(&e);
  TestDictionary<K, V>("Where", key, value);
  std::vector<const Entry*> unionAll = where;
  for (const Entry& e : other) unionAll.push_back(&e);
  TestDictionary<K, V>("Union", key, value);
  std::vector<std::vector<const Entry*>> groups;
  for (const Entry* e : where) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.front()->second == e->second; });
    if (group == groups.end())
      groups.push_back({e});
    else
      group->push_back(e);
  }
  TestDictionary<K, V>("GroupBy", key, value);
  std::vector<const Entry*> distinct;
  for (const Entry* e : where) {
    if (std::find(distinct.begin(), distinct.end(), e) == distinct.end()) distinct.push_back(e);
  }
  TestDictionary<K, V>("Distinct", key, value);
  std::vector<const Entry*> joined;
  for (const Entry& left : empty) {
    for (const Entry& right : other) {
      if (left.second == right.second) joined.push_back(&left);
    }
  }
  TestDictionary<K, V>("Join", key, value);
  std::vector<const Entry*> ordered = where;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Entry* a, const Entry* b) { return a->first < b->first; });
  TestDictionary<K, V>("OrderBy", key, value);
}

}  // namespace DictionaryContract

}  // namespace json
