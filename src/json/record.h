#pragma once

// How a record declares its JSON members: inside the class, one line per member, all computed at
// compile time (keys, names, order, prefixes, lookup).
//
//   struct FaultDto {
//     int32_t Code = 0;
//     std::optional<std::string> Message;
//     JSON_RECORD(FaultDto, JF(Code, "c"), JF(Message, "m"));
//   };
//
//   JSON_RECORD(Type, members...)              a record without a JSON base
//   JSON_RECORD_BASE(Type, Base, members...)   own members first; Base's follow (see below)
//   JSON_RECORD_DECL, JSON_RECORD_BASE_DECL    the same, with the contract compiled once in the
//                                              record's .cc by JSON_RECORD_DEFINE(Type)
//                                              (json/record_define.h); other units only call it
//   JF(m [, "key"] [, opts...])                a field; without a key the member's name is the key
//   JP(m [, "key"] [, opts...])                a data member that stands for a property
//   JPROP(Name, "key", getter, setter)         a property with accessors
//   JPROP_RO(Name, "key", getter)              a read-only property: written, never read
//   JSON_REMOVED("i", "l")                     keys the record no longer uses (never reused)
//   a record deriving from json::Dynamic (json/dynamic.h) is written by its run-time type as
//   the root value
//   opts: json::tags("a,b"), json::skip_keys("x"), json::skip_tags("t"), json::skip_depth(1),
//         json::base_hidden, json::default_when_absent
//
// json::default_when_absent marks a holder field whose default costs allocations that a read
// naming the key would throw away. The record then also has a constructor `T(json::ForRead)`
// (it may be private) that leaves those fields empty and every other member as T() makes it; a
// holder of the record is read into that instance, and a marked field the text leaves out takes
// T()'s value after the pairs. What a read gives is unchanged.
//
// Wire order: the class's own fields, then the base's fields (nearest base first), then the
// class's own properties, then the base's properties. A base_hidden member takes part only in its
// own class's form. Members not listed never take part. A listed key must be unique (in key
// mode), must need no escaping and must not be a removed key: each is a compile-time error.
// The record needs a default constructor; it may be private (JSON_RECORD befriends json::access).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "json/attributes.h"
#include "json/contracts/scalar_text.h"
#include "json/readers/json_token.h"

namespace json {

class Dynamic;
class StrOut;
class BufOut;
class RuntimeStrOut;
class RuntimeBufOut;
class JsonReaderStr;
class TreeWalker;
struct WriteCtx;
struct ReadCtx;
template <class T>
struct contract;

// The three reads of a record: into a value (reset first), into a value just created, and into
// a value whose storage is reused.
enum class ReadForm : uint8_t { Read, Fresh, Reusing };

// The tag of a record's constructor for the reader (see json::default_when_absent).
struct ForRead {
  explicit ForRead() = default;
};

// Keys (the members' keys) or Names (the members' own names), per facade call.
enum class Mode : uint8_t { Keys = 0, Names = 1 };

// Reaches the parts of a record that JSON_RECORD declares, and its default constructor, which
// may all be private (the macro befriends this).
struct access {
  template <class T>
  static T Create() {
    return T();
  }
  template <class T>
  static constexpr bool HasReadConstructor() {
    return requires { T(ForRead{}); };
  }
  // The instance a holder reads into: without the defaults of the default_when_absent fields.
  template <class T>
  static T CreateForRead() {
    if constexpr (HasReadConstructor<T>())
      return T(ForRead{});
    else
      return T();
  }
  template <class T>
  static constexpr auto Members() -> decltype(T::json_members()) {
    return T::json_members();
  }
  template <class T>
  using Base = typename T::json_base;
  template <class T>
  static constexpr std::string_view TypeName() {
    return T::json_type_name();
  }
  template <class T>
  static constexpr bool HasRemovedKeys() {
    return requires { T::json_removed_keys; };
  }
  template <class T>
  static constexpr auto& RemovedKeys() {
    return T::json_removed_keys;
  }
  // Whether the record's contract is compiled in its own source file (JSON_RECORD_DECL); a
  // record deriving from such a record is not, unless it says so itself.
  template <class T>
  static constexpr bool CompiledApart() {
    if constexpr (requires { typename T::json_apart_type; }) {
      return std::is_same_v<typename T::json_apart_type, T>;
    } else {
      return false;
    }
  }
  template <class T, class Out>
  static void WriteApart(Out& out, const T& obj, WriteCtx& ctx) {
    T::json_write(out, obj, ctx);
  }
  template <class T, class Src>
  static void ReadApart(Src& src, JsonToken token, T& obj, ReadCtx& ctx, ReadForm form) {
    T::json_read(src, token, obj, ctx, form);
  }
};

namespace detail {

// A field, or a data member standing for a property.
template <class Owner, class V, bool Property, bool Hidden>
struct FieldDesc {
  using owner_type = Owner;
  using value_type = V;
  static constexpr bool is_property = Property;
  static constexpr bool base_hidden = Hidden;
  static constexpr bool readable = true;
  static constexpr bool writable = true;
  static constexpr bool in_place = true;

  V Owner::*ptr;
  std::string_view name;
  std::string_view key;
  bool hasKey;
  MemberOpts opts;

  const V& Get(const Owner& o) const noexcept { return o.*ptr; }
  V& Ref(Owner& o) const noexcept { return o.*ptr; }
};

// A property with accessors; Setter is std::nullptr_t for a read-only one.
template <class Owner, class V, class Getter, class Setter, bool Hidden>
struct PropDesc {
  using owner_type = Owner;
  using value_type = V;
  static constexpr bool is_property = true;
  static constexpr bool base_hidden = Hidden;
  static constexpr bool readable = true;
  static constexpr bool writable = !std::is_same_v<Setter, std::nullptr_t>;
  static constexpr bool in_place = false;

  Getter getter;
  Setter setter;
  std::string_view name;
  std::string_view key;
  bool hasKey;
  MemberOpts opts;

  V Get(const Owner& o) const { return (o.*getter)(); }
  void Set(Owner& o, V&& v) const requires writable { (o.*setter)(std::move(v)); }
};

template <class... Opts>
constexpr bool HasBaseHidden = (std::is_same_v<Opts, BaseHiddenOpt> || ...);

template <bool Property, class Owner, class V, class... Opts>
constexpr auto Field(V Owner::*ptr, std::string_view name, Opts... opts) {
  return FieldDesc<Owner, V, Property, HasBaseHidden<Opts...>>{ptr, name, name, false,
                                                               MakeOpts(opts...)};
}
template <bool Property, class Owner, class V, size_t N, class... Opts>
constexpr auto Field(V Owner::*ptr, std::string_view name, const char (&key)[N], Opts... opts) {
  return FieldDesc<Owner, V, Property, HasBaseHidden<Opts...>>{
      ptr, name, std::string_view(key, N - 1), true, MakeOpts(opts...)};
}

template <class Owner, class Getter, class Setter, size_t N, class... Opts>
constexpr auto Prop(std::string_view name, const char (&key)[N], Getter getter, Setter setter,
                    Opts... opts) {
  using V = std::remove_cvref_t<std::invoke_result_t<Getter, const Owner&>>;
  return PropDesc<Owner, V, Getter, Setter, HasBaseHidden<Opts...>>{
      getter, setter, name, std::string_view(key, N - 1), true, MakeOpts(opts...)};
}

template <class T>
concept HasJsonBase = !std::is_void_v<access::Base<T>>;

// Whether member D is of the kind (field or property) Property and, when FromBase, visible from
// a derived class.
template <bool Property, bool FromBase, class D>
constexpr bool Selected = D::is_property == Property && !(FromBase && D::base_hidden);

// The positions of the selected members of a members tuple, in order.
template <bool Property, bool FromBase, class Tuple>
struct Selection {
  template <size_t... I>
  static constexpr std::array<bool, sizeof...(I)> Flags(std::index_sequence<I...>) {
    return {Selected<Property, FromBase, std::tuple_element_t<I, Tuple>>...};
  }
  static constexpr auto flags = Flags(std::make_index_sequence<std::tuple_size_v<Tuple>>());
  static constexpr size_t count = [] {
    size_t n = 0;
    for (bool f : flags) n += f ? 1 : 0;
    return n;
  }();
  static constexpr std::array<size_t, count> positions = [] {
    std::array<size_t, count> out{};
    size_t k = 0;
    for (size_t i = 0; i < flags.size(); ++i) {
      if (flags[i]) out[k++] = i;
    }
    return out;
  }();
};

// The selected members as a tuple. Built from positions rather than with std::tuple_cat, whose
// instantiations grow with the square of a large record's member count.
template <bool Property, bool FromBase, class Tuple>
constexpr auto Select(const Tuple& members) {
  using S = Selection<Property, FromBase, Tuple>;
  return [&]<size_t... K>(std::index_sequence<K...>) {
    return std::tuple<std::tuple_element_t<S::positions[K], Tuple>...>(
        std::get<S::positions[K]>(members)...);
  }
  (std::make_index_sequence<S::count>());
}

// Two tuples joined.
template <class... A, class... B>
constexpr std::tuple<A..., B...> Join(const std::tuple<A...>& a, const std::tuple<B...>& b) {
  return [&]<size_t... I, size_t... J>(std::index_sequence<I...>, std::index_sequence<J...>) {
    return std::tuple<A..., B...>(std::get<I>(a)..., std::get<J>(b)...);
  }
  (std::index_sequence_for<A...>(), std::index_sequence_for<B...>());
}

template <size_t N>
struct Prefix {
  std::array<char, N> text{};
};

// ',' '"' key '"' ':' and one byte of padding: the writer copies the same N + 4 bytes from the
// comma, or from the quote for a first member, and keeps what it needs.
template <size_t N>
constexpr Prefix<N + 5> MakePrefix(std::string_view key) {
  Prefix<N + 5> p;
  p.text[0] = ',';
  p.text[1] = '"';
  for (size_t i = 0; i < N; ++i) p.text[2 + i] = key[i];
  p.text[N + 2] = '"';
  p.text[N + 3] = ':';
  return p;
}

// Up to 8 bytes of a key in one word, for lookups by a single compare.
constexpr uint64_t PackKey(std::string_view key) noexcept {
  uint64_t packed = 0;
  for (size_t i = 0; i < key.size() && i < 8; ++i)
    packed |= uint64_t{static_cast<unsigned char>(key[i])} << (8 * i);
  return packed;
}

// A key read from the text, packed once for the lookup among a record's members.
struct KeyProbe {
  explicit KeyProbe(std::string_view key) noexcept
      : view(key), packed(key.size() <= 8 ? Pack(key) : 0) {}
  // Fixed-size copies, which compile to plain loads (a copy of a run-time length would be a call).
  static uint64_t Pack(std::string_view key) noexcept {
    if constexpr (std::endian::native != std::endian::little) return PackKey(key);
    const char* p = key.data();
    switch (key.size()) {
      case 0:
        return 0;
      case 1:
        return static_cast<unsigned char>(p[0]);
      case 2:
        return Load<2>(p);
      case 3:
        return Load<2>(p) | Load<1>(p + 2) << 16;
      case 4:
        return Load<4>(p);
      case 5:
        return Load<4>(p) | Load<1>(p + 4) << 32;
      case 6:
        return Load<4>(p) | Load<2>(p + 4) << 32;
      case 7:
        return Load<4>(p) | Load<2>(p + 4) << 32 | Load<1>(p + 6) << 48;
      default:
        return Load<8>(p);
    }
  }
  template <size_t N>
  static uint64_t Load(const char* p) noexcept {
    uint64_t value = 0;
    std::memcpy(&value, p, N);
    return value;
  }
  template <size_t N>
  bool Equals(std::string_view key, uint64_t keyPacked) const noexcept {
    if (view.size() != N) return false;
    if constexpr (N <= 8)
      return packed == keyPacked;
    else
      return std::memcmp(view.data(), key.data(), N) == 0;
  }
  std::string_view view;
  uint64_t packed;
};

// The output parameter of the run-time-type writers JSON_RECORD declares: the output itself for
// a record deriving from Dynamic, so that they override its writers; a type no caller has for
// any other record. Pointer convertibility is known while the class is still being defined.
template <class Out>
struct NotDynamic {};
template <class T, class Out>
using DynamicOut =
    std::conditional_t<std::is_convertible_v<const T*, const Dynamic*>, Out, NotDynamic<Out>>;

template <class T, class Out>
void WriteDynamic(const T& value, Out& out, WriteCtx& ctx) {
  contract<T>::Write(out, value, ctx);
}
template <class T, class Out>
void WriteDynamic(const T&, NotDynamic<Out>&, WriteCtx&) noexcept {}

// The outputs and sources a record compiled apart has entry points for: one list for the
// declarations (JSON_RECORD_DECL), the definitions (json/record_define.h) and the concepts that
// choose them. X(A, Kind) is applied to each kind.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are macros and types.
#define JSON_APART_OUTPUTS_(X, A) X(A, StrOut) X(A, BufOut) X(A, RuntimeStrOut) X(A, RuntimeBufOut)
#define JSON_APART_SOURCES_(X, A) X(A, JsonReaderStr) X(A, TreeWalker)
#define JSON_APART_IS_(Type, Kind) std::is_same_v<Type, ::json::Kind> ||
template <class Out>
inline constexpr bool kApartOutput = JSON_APART_OUTPUTS_(JSON_APART_IS_, Out) false;
template <class Src>
inline constexpr bool kApartSource = JSON_APART_SOURCES_(JSON_APART_IS_, Src) false;
#undef JSON_APART_IS_
// NOLINTEND(bugprone-macro-parentheses)
template <class T, class Out>
concept WritesApart = access::CompiledApart<T>() && kApartOutput<Out>;
template <class T, class Src>
concept ReadsApart = access::CompiledApart<T>() && kApartSource<Src>;

template <class D>
constexpr std::string_view KeyOf(const D& d, Mode mode) {
  return mode == Mode::Names || !d.hasKey ? d.name : d.key;
}

}  // namespace detail

// A record compiled apart is known by its declaration alone, so a unit that only calls its entry
// points never builds its member list.
template <class T>
concept Record = access::CompiledApart<T>() || requires {
  access::Members<T>();
};

// The members of a record in wire order, and what is checked about them.
template <Record T>
struct record_traits {
  static constexpr auto own = access::Members<T>();

  template <bool Property>
  static constexpr auto Collect() {
    if constexpr (detail::HasJsonBase<T>) {
      using Base = access::Base<T>;
      return detail::Join(
          detail::Select<Property, false>(own),
          detail::Select<Property, true>(record_traits<Base>::template Collect<Property>()));
    } else {
      return detail::Select<Property, false>(own);
    }
  }

  static constexpr auto ordered = detail::Join(Collect<false>(), Collect<true>());
  static constexpr size_t size = std::tuple_size_v<decltype(ordered)>;

  // The key of member I in a mode.
  template <size_t I>
  static constexpr std::string_view Key(Mode mode) {
    return detail::KeyOf(std::get<I>(ordered), mode);
  }

  // `mode` is unused for a record without members.
  template <size_t... I>
  static constexpr std::array<std::string_view, size> Keys([[maybe_unused]] Mode mode,
                                                           std::index_sequence<I...>) {
    return {Key<I>(mode)...};
  }
  template <size_t... I>
  static constexpr std::array<bool, size> Flags(std::index_sequence<I...>, bool writableOnly) {
    if (writableOnly) return {std::tuple_element_t<I, decltype(ordered)>::writable...};
    return {(static_cast<void>(I), true)...};
  }

  // The index of the first member (among writable ones when writableOnly) whose key in `mode`
  // repeats an earlier one, or size.
  static constexpr size_t FirstRepeat(Mode mode, bool writableOnly) {
    auto keys = Keys(mode, std::make_index_sequence<size>());
    auto takes = Flags(std::make_index_sequence<size>(), writableOnly);
    for (size_t j = 0; j < size; ++j) {
      for (size_t i = 0; i < j; ++i) {
        if (takes[i] && takes[j] && keys[i] == keys[j]) return j;
      }
    }
    return size;
  }

  static constexpr bool KeysNeedNoEscape() {
    for (std::string_view key : Keys(Mode::Keys, std::make_index_sequence<size>())) {
      for (char c : key) {
        if (scalar_text::EscapeTable[static_cast<unsigned char>(c)] != 0) return false;
      }
    }
    return true;
  }

  static constexpr bool NoRemovedKeyUsed() {
    if constexpr (access::HasRemovedKeys<T>()) {
      for (std::string_view key : Keys(Mode::Keys, std::make_index_sequence<size>())) {
        for (std::string_view removed : access::RemovedKeys<T>()) {
          if (key == removed) return false;
        }
      }
    }
    return true;
  }

  static_assert(FirstRepeat(Mode::Keys, false) == size, "duplicate JSON key in a record");
  static_assert(KeysNeedNoEscape(), "a JSON key of a record needs escaping");
  static_assert(NoRemovedKeyUsed(), "a record uses a removed JSON key");

  // Names-mode repeats (a derived member named like a base member) fail at run time.
  static constexpr size_t getter_repeat = FirstRepeat(Mode::Names, false);
  static constexpr size_t setter_repeat = FirstRepeat(Mode::Names, true);

  static constexpr std::string_view type_name = access::TypeName<T>();

  // The member prefixes of each mode.
  template <size_t I, Mode M>
  static constexpr auto prefix = detail::MakePrefix<Key<I>(M).size()>(Key<I>(M));
};

}  // namespace json

// The member list is a template so that a unit that includes a record's header but never reads
// or writes it does not build the list's tuple, the heaviest part of a record's header. So a
// record is a class at namespace scope: a local class cannot have a member template.
#define JSON_RECORD_WITH_BASE_(T, Base, ...)                                                     \
  using json_self [[maybe_unused]] = T;                                                          \
  using json_base [[maybe_unused]] = Base;                                                       \
  static constexpr std::string_view json_type_name() { return #T; }                              \
  template <class json_record = T>                                                               \
  static constexpr auto json_members() {                                                         \
    using json_self [[maybe_unused]] = json_record;                                              \
    return std::make_tuple(__VA_ARGS__);                                                         \
  }                                                                                              \
  void json_write_dyn(::json::detail::DynamicOut<T, ::json::StrOut>& out, ::json::WriteCtx& ctx) \
      const {                                                                                    \
    ::json::detail::WriteDynamic(*this, out, ctx);                                               \
  }                                                                                              \
  void json_write_dyn(::json::detail::DynamicOut<T, ::json::BufOut>& out, ::json::WriteCtx& ctx) \
      const {                                                                                    \
    ::json::detail::WriteDynamic(*this, out, ctx);                                               \
  }                                                                                              \
  friend struct ::json::access

#define JSON_RECORD(T, ...) JSON_RECORD_WITH_BASE_(T, void, __VA_ARGS__)
#define JSON_RECORD_BASE(T, Base, ...) JSON_RECORD_WITH_BASE_(T, Base, __VA_ARGS__)

// The entry points of a record whose contract is compiled once, in its own source file, by
// JSON_RECORD_DEFINE (json/record_define.h): other units see these declarations only.
// NOLINTBEGIN(bugprone-macro-parentheses): T is a type, not an expression.
#define JSON_RECORD_DECLARE_WRITE_(T, Out) \
  static void json_write(::json::Out& out, const T& obj, ::json::WriteCtx& ctx);
#define JSON_RECORD_DECLARE_READ_(T, Src)                                                        \
  static void json_read(::json::Src& src, ::json::JsonToken token, T& obj, ::json::ReadCtx& ctx, \
                        ::json::ReadForm form);
#define JSON_RECORD_ENTRY_POINTS_(T)                 \
  JSON_APART_OUTPUTS_(JSON_RECORD_DECLARE_WRITE_, T) \
  JSON_APART_SOURCES_(JSON_RECORD_DECLARE_READ_, T)  \
  using json_apart_type [[maybe_unused]] = T
// NOLINTEND(bugprone-macro-parentheses)

// JSON_RECORD and JSON_RECORD_BASE with the contract compiled in the record's source file: the
// header declares, and that file says JSON_RECORD_DEFINE(T) once. Wire forms are the same.
#define JSON_RECORD_DECL(T, ...) \
  JSON_RECORD_ENTRY_POINTS_(T);  \
  JSON_RECORD_WITH_BASE_(T, void, __VA_ARGS__)
#define JSON_RECORD_BASE_DECL(T, Base, ...) \
  JSON_RECORD_ENTRY_POINTS_(T);             \
  JSON_RECORD_WITH_BASE_(T, Base, __VA_ARGS__)

#define JF(m, ...) ::json::detail::Field<false>(&json_self::m, #m __VA_OPT__(, ) __VA_ARGS__)
#define JP(m, ...) ::json::detail::Field<true>(&json_self::m, #m __VA_OPT__(, ) __VA_ARGS__)
#define JPROP(Name, key, getter, setter, ...)                     \
  ::json::detail::Prop<json_self>(#Name, key, &json_self::getter, \
                                  &json_self::setter __VA_OPT__(, ) __VA_ARGS__)
#define JPROP_RO(Name, key, getter, ...)                          \
  ::json::detail::Prop<json_self>(#Name, key, &json_self::getter, \
                                  nullptr __VA_OPT__(, ) __VA_ARGS__)

#define JSON_REMOVED(...) static constexpr std::string_view json_removed_keys[] = {__VA_ARGS__}
