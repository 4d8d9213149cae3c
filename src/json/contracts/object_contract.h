#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "json/attributes.h"
#include "json/contracts/contract_base.h"
#include "json/contracts/holder_contract.h"
#include "json/utils/serialization_constraints.h"

namespace json {

namespace detail {

[[noreturn]] void ThrowAmbiguousName(std::string_view name, std::string_view typeName,
                                     bool property, bool setter);

// The skip rules of member I of T, made once; null when it has none.
template <class T, size_t I>
const std::shared_ptr<const SerializationConstraints>& MemberRules() {
  static const std::shared_ptr<const SerializationConstraints> rules = [] {
    constexpr const auto& d = std::get<I>(record_traits<T>::ordered);
    using V = typename std::remove_cvref_t<decltype(d)>::value_type;
    if constexpr (!d.opts.HasSkipRules()) {
      return std::shared_ptr<const SerializationConstraints>();
    } else {
      auto text = [](bool has, std::string_view t) {
        return has ? std::optional<std::string_view>(t) : std::nullopt;
      };
      return std::make_shared<const SerializationConstraints>(
          std::type_index(typeid(V)), text(d.opts.HasSkipKeys, d.opts.SkipKeys),
          text(d.opts.HasSkipTags, d.opts.SkipTags), d.opts.SkipDepth);
    }
  }();
  return rules;
}

template <class T, size_t I>
const std::vector<std::string>& MemberTags() {
  static const std::vector<std::string> tags =
      SplitList(std::get<I>(record_traits<T>::ordered).opts.Tags);
  return tags;
}

// One open record of a run-time writer, counted against RuntimeMaxDepth.
class RecordDepth {
 public:
  explicit RecordDepth(WriteCtx& ctx) : _depth(ctx.recordDepth) {
    if (_depth && ++*_depth > RuntimeMaxDepth) ThrowMaxDepth();
  }
  ~RecordDepth() {
    if (_depth) --*_depth;
  }
  RecordDepth(const RecordDepth&) = delete;
  RecordDepth& operator=(const RecordDepth&) = delete;

 private:
  [[noreturn]] static void ThrowMaxDepth();
  int32_t* _depth;
};

// The level of one member's value while skip rules are in force; the stack is made when the
// first member with rules is written.
class MemberLevel {
 public:
  MemberLevel(WriteCtx& ctx, const std::shared_ptr<const SerializationConstraints>& rules) {
    if (rules && !ctx.levels) ctx.levels = std::make_unique<ConstraintLevels>();
    _levels = ctx.levels.get();
    if (_levels) _levels->Enter(rules);
  }
  ~MemberLevel() {
    if (_levels) _levels->Leave();
  }
  MemberLevel(const MemberLevel&) = delete;
  MemberLevel& operator=(const MemberLevel&) = delete;

 private:
  ConstraintLevels* _levels;
};

}  // namespace detail

// A record is an object of its members in wire order: an absent holder member is left out with
// its key, every other member is written (0, false and "" included). Reading makes a new
// instance and applies the pairs in document order: unknown keys are skipped by the grammar of
// Parse, a repeated key is applied again (the later value wins) and a missing key keeps the
// created value.
template <class T>
struct record_contract {
  using traits = record_traits<T>;
  static constexpr bool nullable = true;
  static constexpr size_t size = traits::size;

  template <class Out>
  static void Write(Out& out, const T& obj, WriteCtx& ctx) {
    if constexpr (traits::getter_repeat != size) {
      if (ctx.mode == Mode::Names) ThrowRepeat<traits::getter_repeat>(false);
    }
    WriteNesting nesting(ctx, out.Size());
    detail::RecordDepth records(ctx);
    bool comma = false;
    bool filter = ctx.levels && ctx.levels->IsAnythingSkipped();
    if constexpr (detail::RoomOutput<Out>) {
      // One room for each run of bounded members (with the braces around them); a member of no
      // bound writes with its own checks between two runs.
      using Room = typename Out::room_type;
      Room room = Room::Open(out, 1 + RunBound<0>());
      room.Put('{');
      [&]<size_t... I>(std::index_sequence<I...>) {
        (WriteInRun<I>(out, room, obj, ctx, comma, filter), ...);
      }
      (std::make_index_sequence<size>());
      room.Put('}');
      Room::Close(out, room);
    } else {
      out.Put('{');
      [&]<size_t... I>(std::index_sequence<I...>) {
        (WriteMember<I>(out, obj, ctx, comma, filter), ...);
      }
      (std::make_index_sequence<size>());
      out.Put('}');
    }
  }

  // The most bytes the record's text takes when every member is bounded, else 0.
  static constexpr size_t WriteBound() {
    if constexpr (!AllBounded(std::make_index_sequence<size>())) {
      return 0;
    } else {
      return 1 + RunBound<0>();
    }
  }

  template <class Src>
  static void Read(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    ReadAs<true>(src, token, obj, ctx);
  }
  // Read into a value just created: the same without the reset.
  template <class Src>
  static void ReadFresh(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    ReadAs<false>(src, token, obj, ctx);
  }
  // The pairs are applied to a new instance as Read does, but a member the text names first
  // takes over the old instance's value and is read into it, keeping its storage. Members the
  // text leaves out, and whatever the record holds besides its members, are the new instance's.
  template <class Src>
  static void ReadReusing(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    if constexpr (!HasReusableMember(std::make_index_sequence<size>())) {
      Read(src, token, obj, ctx);
    } else {
      if (token == JsonToken::Null) {
        obj = detail::NewValue<T>();
        return;
      }
      if (token != JsonToken::CurlyOpen) detail::ThrowNotContainer(src, token);
      CheckSetterNames(ctx);
      ReadNesting nesting(src);
      T fresh = detail::NewValue<T>();
      ReadPairs<true>(src, fresh, &obj, ctx);
      obj = std::move(fresh);
    }
  }

 private:
  template <bool Reset, class Src>
  static void ReadAs(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      if constexpr (Reset) obj = detail::NewValue<T>();
      return;
    }
    if (token != JsonToken::CurlyOpen) detail::ThrowNotContainer(src, token);
    CheckSetterNames(ctx);
    ReadNesting nesting(src);
    if constexpr (Reset) obj = detail::NewValue<T>();
    ReadPairs<false>(src, obj, nullptr, ctx);
  }

  static void CheckSetterNames([[maybe_unused]] const ReadCtx& ctx) {
    if constexpr (traits::setter_repeat != size) {
      if (ctx.mode == Mode::Names) ThrowRepeat<traits::setter_repeat>(true);
    }
  }

  // The pairs up to the closing brace, applied to `obj`; with `old`, members are taken from it
  // before they are read (see ReadReusing).
  template <bool Reuse, class Src>
  static void ReadPairs(Src& src, T& obj, T* old, ReadCtx& ctx) {
    uint64_t seen = 0;
    while (true) {
      JsonToken token = src.NextToken();
      if (token == JsonToken::Comma) continue;
      if (token == JsonToken::CurlyClose) break;
      detail::KeyProbe key(src.ReadKey(ctx.scratch));
      src.ExpectColon();
      token = src.NextToken();
      bool known = ctx.mode == Mode::Keys
                       ? ReadKnown<Mode::Keys, Reuse>(src, key, token, obj, old, seen, ctx)
                       : ReadKnown<Mode::Names, Reuse>(src, key, token, obj, old, seen, ctx);
      if (!known) src.SkipValue(token);
    }
    if constexpr (HasDefaultWhenAbsent(std::make_index_sequence<size>())) {
      FillAbsent(obj, seen, std::make_index_sequence<size>());
    }
  }

  // A field marked json::default_when_absent (see json/record.h): a holder field, counted in
  // the bits of `seen`.
  template <size_t I>
  static constexpr bool DefaultWhenAbsent() {
    constexpr const auto& d = std::get<I>(traits::ordered);
    if constexpr (d.opts.DefaultWhenAbsent) {
      static_assert(Desc<I>::in_place && Holder<typename Desc<I>::value_type>,
                    "default_when_absent marks a holder field");
      static_assert(I < 64, "default_when_absent marks one of a record's first 64 members");
      static_assert(access::HasReadConstructor<T>(),
                    "a record with a default_when_absent field has a T(json::ForRead)");
    }
    return d.opts.DefaultWhenAbsent;
  }
  template <size_t... I>
  static constexpr bool HasDefaultWhenAbsent(std::index_sequence<I...>) {
    return (DefaultWhenAbsent<I>() || ...);
  }
  // The marked fields the text left out, still empty, take the default instance's values; a
  // field the text named keeps what it read, null included. A value made by T() has them
  // already and takes nothing.
  template <size_t... I>
  static void FillAbsent(T& obj, uint64_t seen, std::index_sequence<I...>) {
    std::optional<T> defaults;
    auto fill = [&]<size_t J>(std::integral_constant<size_t, J>) {
      if constexpr (DefaultWhenAbsent<J>()) {
        auto& field = std::get<J>(traits::ordered).Ref(obj);
        if ((seen >> J & 1) != 0 || field) return;
        if (!defaults) defaults.emplace(detail::NewValue<T>());
        field = std::move(std::get<J>(traits::ordered).Ref(*defaults));
      }
    };
    (fill(std::integral_constant<size_t, I>()), ...);
  }

  // A field whose value holds storage worth taking over (strings, containers, records...).
  template <size_t I>
  static constexpr bool Reusable() {
    using D = Desc<I>;
    return D::writable && D::in_place && !std::is_trivially_copyable_v<typename D::value_type>;
  }
  template <size_t... I>
  static constexpr bool HasReusableMember(std::index_sequence<I...>) {
    return (Reusable<I>() || ...);
  }

  template <size_t I>
  using Desc = std::remove_cvref_t<decltype(std::get<I>(traits::ordered))>;

  template <size_t I>
  [[noreturn]] static void ThrowRepeat(bool setter) {
    constexpr const auto& d = std::get<I>(traits::ordered);
    detail::ThrowAmbiguousName(d.name, record_traits<T>::type_name, Desc<I>::is_property, setter);
  }

  // The member's '"key":' in the mode, after a comma when one is needed: one copy of a length
  // fixed at compile time.
  template <size_t I, class Out>
  static void PutPrefix(Out& out, Mode mode, bool comma) {
    if (mode == Mode::Keys) {
      PutFixedText<traits::template prefix<I, Mode::Keys>>(out, comma);
    } else {
      PutFixedText<traits::template prefix<I, Mode::Names>>(out, comma);
    }
  }
  template <const auto& P, class Out>
  static void PutFixedText(Out& out, bool comma) {
    constexpr size_t n = P.text.size() - 1;  // with the comma, without the padding
    size_t skip = comma ? 0 : 1;
    if constexpr (requires { out.template PutFixedPart<n>(P.text.data(), n); }) {
      out.template PutFixedPart<n>(P.text.data() + skip, n - skip);
    } else {
      out.PutAscii(std::string_view(P.text.data() + skip, n - skip));
    }
  }

  // The most bytes member I takes with its prefix and comma, or 0 when its value has no bound.
  template <size_t I>
  static constexpr size_t MemberBound() {
    constexpr size_t value = detail::WriteBound<typename Desc<I>::value_type>();
    if constexpr (value == 0) {
      return 0;
    } else {
      // A prefix copy writes its whole text but the padding: the comma, the quoted key, the
      // colon (see PutFixedText).
      constexpr size_t key = std::max(traits::template Key<I>(Mode::Keys).size(),
                                      traits::template Key<I>(Mode::Names).size());
      return key + 4 + value;
    }
  }
  template <size_t... I>
  static constexpr bool AllBounded(std::index_sequence<I...>) {
    return ((MemberBound<I>() != 0) && ...);
  }
  // The bytes of the run of bounded members from I on, with the closing brace when the run
  // reaches the end.
  template <size_t I>
  static constexpr size_t RunBound() {
    if constexpr (I == size) {
      return 1;
    } else if constexpr (MemberBound<I>() == 0) {
      return 0;
    } else {
      return MemberBound<I>() + RunBound<I + 1>();
    }
  }

  // Member I of a room-making output: a bounded one into the room, any other through the
  // output after closing the room, with a new room opened for the run after it.
  template <size_t I, class Out, class Room>
  static void WriteInRun(Out& out, Room& room, const T& obj, WriteCtx& ctx, bool& comma,
                         bool filter) {
    if constexpr (MemberBound<I>() != 0) {
      WriteMember<I>(room, obj, ctx, comma, filter);
    } else {
      Room::Close(out, room);
      WriteMember<I>(out, obj, ctx, comma, filter);
      room = Room::Open(out, RunBound<I + 1>());
    }
  }

  template <size_t I>
  static bool Skipped(const WriteCtx& ctx) {
    constexpr const auto& d = std::get<I>(traits::ordered);
    std::string_view key = traits::template Key<I>(ctx.mode);
    if (key != d.name && ctx.levels->IsKeySkipped(key)) return true;
    if constexpr (d.opts.HasTags) {
      if (ctx.levels->IsTagsSkipped(detail::MemberTags<T, I>())) return true;
    }
    return false;
  }

  template <size_t I, class Out>
  static void WriteMember(Out& out, const T& obj, WriteCtx& ctx, bool& comma, bool filter) {
    constexpr const auto& d = std::get<I>(traits::ordered);
    using V = typename Desc<I>::value_type;
    if (filter && Skipped<I>(ctx)) return;
    const auto& value = d.Get(obj);
    if constexpr (Holder<V>) {
      if (!value) {
        if (ctx.serializeNulls) {
          PutPrefix<I>(out, ctx.mode, comma);
          out.PutAscii("null");
          comma = true;
        }
        return;
      }
    }
    PutPrefix<I>(out, ctx.mode, comma);
    comma = true;
    auto writeValue = [&] {
      if constexpr (Holder<V>) {
        contract<typename holder_traits<V>::inner>::Write(out, *value, ctx);
      } else {
        contract<V>::Write(out, value, ctx);
      }
    };
    if constexpr (d.opts.HasSkipRules()) {
      detail::MemberLevel level(ctx, detail::MemberRules<T, I>());
      writeValue();
    } else if (ctx.levels) {
      detail::MemberLevel level(ctx, nullptr);
      writeValue();
    } else {
      writeValue();
    }
  }

  // Reads the value into the member whose key in mode M is `key`; false when there is none.
  template <Mode M, bool Reuse, class Src>
  static bool ReadKnown(Src& src, const detail::KeyProbe& key, JsonToken token, T& obj, T* old,
                        uint64_t& seen, ReadCtx& ctx) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return (ReadMember<M, I, Reuse>(src, key, token, obj, old, seen, ctx) || ...);
    }
    (std::make_index_sequence<size>());
  }

  template <Mode M, size_t I>
  static bool Matches(const detail::KeyProbe& key) {
    static constexpr std::string_view expected = traits::template Key<I>(M);
    static constexpr uint64_t packed = detail::PackKey(expected);
    return key.Equals<expected.size()>(expected, packed);
  }

  template <Mode M, size_t I, bool Reuse, class Src>
  static bool ReadMember(Src& src, const detail::KeyProbe& key, JsonToken token, T& obj,
                         [[maybe_unused]] T* old, [[maybe_unused]] uint64_t& seen, ReadCtx& ctx) {
    using D = Desc<I>;
    if constexpr (!D::writable) {
      return false;
    } else {
      if (!Matches<M, I>(key)) return false;
      constexpr const auto& d = std::get<I>(traits::ordered);
      if constexpr (DefaultWhenAbsent<I>()) seen |= uint64_t{1} << I;
      if constexpr (Reuse && Reusable<I>()) {
        // A repeated key takes over the moved-from rest: no read depends on what the value
        // held before.
        auto& member = d.Ref(obj);
        member = std::move(d.Ref(*old));
        detail::ReadReusing(src, token, member, ctx);
      } else if constexpr (D::in_place) {
        detail::ReadInto(src, token, d.Ref(obj), ctx);
      } else {
        auto value = detail::NewValue<typename D::value_type>();
        detail::ReadInto(src, token, value, ctx);
        d.Set(obj, std::move(value));
      }
      return true;
    }
  }
};

// What the contract of a record compiled apart says without its members, so that a unit calling
// its entry points never builds its member list. Its text has no bound that a holder knows: a
// record or sequence holding it writes it through the entry point, never inline into its room.
template <class T>
struct apart_record_contract {
  static constexpr bool nullable = true;
  static constexpr size_t WriteBound() { return 0; }
};

// The contract of a record: a record declared with JSON_RECORD_DECL is written and read by the
// entry points its own source file defines (JSON_RECORD_DEFINE) for the outputs and sources the
// library has, so other units instantiate none of its members' code; any other output or
// source, and every record declared with JSON_RECORD, take the record contract here.
template <class T>
struct contract_impl<T, Kind::Record>
    : std::conditional_t<access::CompiledApart<T>(), apart_record_contract<T>, record_contract<T>> {
  template <class Out>
  static void Write(Out& out, const T& obj, WriteCtx& ctx) {
    if constexpr (detail::WritesApart<T, Out>) {
      access::WriteApart(out, obj, ctx);
    } else {
      record_contract<T>::Write(out, obj, ctx);
    }
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    ReadAs<ReadForm::Read>(src, token, obj, ctx);
  }
  template <class Src>
  static void ReadFresh(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    ReadAs<ReadForm::Fresh>(src, token, obj, ctx);
  }
  template <class Src>
  static void ReadReusing(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    ReadAs<ReadForm::Reusing>(src, token, obj, ctx);
  }

 private:
  template <ReadForm F, class Src>
  static void ReadAs(Src& src, JsonToken token, T& obj, ReadCtx& ctx) {
    if constexpr (detail::ReadsApart<T, Src>) {
      access::ReadApart(src, token, obj, ctx, F);
    } else if constexpr (F == ReadForm::Read) {
      record_contract<T>::Read(src, token, obj, ctx);
    } else if constexpr (F == ReadForm::Fresh) {
      record_contract<T>::ReadFresh(src, token, obj, ctx);
    } else {
      record_contract<T>::ReadReusing(src, token, obj, ctx);
    }
  }
};

// The bodies of the entry points JSON_RECORD_DECL declares (see json/record_define.h).
template <class T>
struct record_entry {
  template <class Out>
  static void Write(Out& out, const T& obj, WriteCtx& ctx) {
    record_contract<T>::Write(out, obj, ctx);
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& obj, ReadCtx& ctx, ReadForm form) {
    switch (form) {
      case ReadForm::Read:
        record_contract<T>::Read(src, token, obj, ctx);
        return;
      case ReadForm::Fresh:
        record_contract<T>::ReadFresh(src, token, obj, ctx);
        return;
      case ReadForm::Reusing:
        record_contract<T>::ReadReusing(src, token, obj, ctx);
        return;
    }
  }
};

}  // namespace json
