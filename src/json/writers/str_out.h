#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utf16.h"
#include "json/contracts/scalar_text.h"

namespace json {

// Writes into room an output has made for them: no checks of its own, so the writes between
// Open and Close must stay within the bound given to Open. Out is the output the room belongs
// to (its switches are the room's).
template <class Out>
class RoomOut {
 public:
  static constexpr bool runtime = Out::runtime;
  static constexpr bool empty_text_for_null = Out::empty_text_for_null;
  static constexpr bool floating_dates = Out::floating_dates;
  using room_type = RoomOut;

  RoomOut(char* p, const char* begin) noexcept : _p(p), _begin(begin) {}
  // Room for `bound` bytes at the output's position.
  static RoomOut Open(Out& out, size_t bound) { return RoomOut(out.Reserve(bound), out.Begin()); }
  static void Close(Out& out, const RoomOut& room) noexcept {
    assert(room._p <= out.End() && "a run wrote past the room made for it");
    out.Advance(room._p);
  }
  // A room inside a room: the bound is the outer room's.
  static RoomOut Open(const RoomOut& outer, size_t) noexcept { return outer; }
  static void Close(RoomOut& outer, const RoomOut& room) noexcept { outer._p = room._p; }

  void Put(char c) noexcept { *_p++ = c; }
  template <size_t N>
  void PutFixedPart(const char* text, size_t length) noexcept {
    std::memcpy(_p, text, N);
    _p += length;
  }
  void PutAscii(std::string_view text) noexcept {
    std::memcpy(_p, text.data(), text.size());
    _p += text.size();
  }
  char* Reserve(size_t) noexcept { return _p; }
  void Advance(char* to) noexcept { _p = to; }
  size_t Size() const noexcept { return static_cast<size_t>(_p - _begin); }

 private:
  char* _p;
  const char* _begin;
};

// The typed writers' output into a std::string of UTF-8 text. It writes through a pointer into
// the string's own buffer, grown by doubling; the string gets its final length when the output
// is destroyed.
class StrOut {
 public:
  static constexpr bool runtime = false;
  static constexpr bool empty_text_for_null = false;
  static constexpr bool floating_dates = false;
  // Runs of values of a bounded length are written into room made once for the run.
  using room_type = RoomOut<StrOut>;

  explicit StrOut(std::string& text) : _text(text) {
    _p = _text.data() + _text.size();
    _end = _p;
    Grow(64);
  }
  ~StrOut() { _text.resize(static_cast<size_t>(_p - _text.data())); }
  StrOut(const StrOut&) = delete;
  StrOut& operator=(const StrOut&) = delete;

  void Put(char c) {
    if (_p == _end) Grow(1);
    *_p++ = c;
  }
  // The first `length` of N bytes, N known at compile time (the members' prefixes): all N are
  // copied in one fixed-size move, the output keeps `length` (at most N) of them.
  template <size_t N>
  void PutFixedPart(const char* text, size_t length) {
    if (static_cast<size_t>(_end - _p) < N) Grow(N);
    std::memcpy(_p, text, N);
    _p += length;
  }
  // Text that needs no escaping (numbers, keywords).
  void PutAscii(std::string_view text) {
    if (static_cast<size_t>(_end - _p) < text.size()) Grow(text.size());
    std::memcpy(_p, text.data(), text.size());
    _p += text.size();
  }
  // JSON text written as it is (a value kept as it was read).
  void PutJson(std::string_view utf8) { PutAscii(utf8); }
  // Room for `count` more bytes; the caller writes them and passes the end to Advance.
  char* Reserve(size_t count) {
    if (static_cast<size_t>(_end - _p) < count) Grow(count);
    return _p;
  }
  void Advance(char* to) noexcept { _p = to; }
  const char* Begin() const noexcept { return _text.data(); }
  const char* End() const noexcept { return _end; }

  // A string in quotes with the ten escapes; every other byte as it is.
  void PutEscaped(std::string_view utf8) {
    // At most two bytes per byte, and the quotes.
    char* p = Reserve(utf8.size() * 2 + 2);
    *p++ = '"';
    const char* from = utf8.data();
    const char* const to = from + utf8.size();
#if defined(__SSE2__)
    // 16 bytes a step: each block is copied whole, then the output stops at the first byte that
    // may need an escape (a unit up to 13, a quotation mark or a backslash). The room reserved
    // above covers the whole store.
    const __m128i thirteen = _mm_set1_epi8(13);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (to - from >= 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
      __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, thirteen), v);
      __m128i special =
          _mm_or_si128(low, _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
      if (mask == 0) {
        from += 16;
        p += 16;
        continue;
      }
      auto clean = static_cast<size_t>(__builtin_ctz(mask));
      from += clean;
      p += clean;
      char c = *from++;
      char letter = scalar_text::EscapeTable[static_cast<unsigned char>(c)];
      if (letter == 0) {
        *p++ = c;
      } else {
        *p++ = '\\';
        *p++ = letter;
      }
    }
#endif
    // The last bytes, all of a short string: 4 to 16 copied whole when none may need an escape;
    // else eight a step while eight are left, each word copied whole and the output stopped at
    // its first byte that may need one, and the rest one by one.
    if (const auto left = static_cast<size_t>(to - from);
        left >= 4 && left <= 16 && CopyIfNoEscape(p, from, left)) {
      p += left;
      from = to;
    }
    while (to - from >= 8) {
      uint64_t word = 0;
      std::memcpy(&word, from, 8);
      std::memcpy(p, &word, 8);
      const uint64_t flags = EscapeFlags(word);
      if (flags == 0) {
        from += 8;
        p += 8;
        continue;
      }
      const auto clean = static_cast<size_t>(FirstFlagged(flags, from));
      from += clean;
      p += clean;
      PutEscapedByte(p, *from++);
    }
    for (; from != to; ++from) PutEscapedByte(p, *from);
    *p++ = '"';
    _p = p;
  }
  // UTF-16 units as an escaped string (lone surrogates become U+FFFD in UTF-8).
  void PutEscapedUnits(std::u16string_view units) { PutEscaped(base::ToUtf8(units)); }
  // A string in quotes without escaping, for text that never needs it (GUIDs, Base64).
  void PutFast(std::string_view text) {
    Put('"');
    PutAscii(text);
    Put('"');
  }
  size_t Size() const noexcept { return static_cast<size_t>(_p - _text.data()); }

 private:
  // The high bit of each of the eight bytes of `x` that may need an escape (a unit up to 13, a
  // quotation mark or a backslash), exact up to the first such byte: a borrow only ever flags
  // a byte above one flagged rightly.
  static uint64_t EscapeFlags(uint64_t x) noexcept {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t high = 0x8080808080808080u;
    const auto zeroByte = [](uint64_t v) { return (v - ones) & ~v & high; };
    const uint64_t below14 = (x - ones * 14) & ~x & high;
    return below14 | zeroByte(x ^ (ones * '"')) | zeroByte(x ^ (ones * '\\'));
  }
  // The place of the first of the eight bytes at `from` that may need an escape, given their
  // EscapeFlags (not 0); the flags are exact from the word's low end, the first byte only on a
  // little-endian machine.
  static int FirstFlagged(uint64_t flags, const char* from) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
      return std::countr_zero(flags) / 8;
    } else {
      int at = 0;
      while ((EscapeFlags(static_cast<unsigned char>(from[at])) & 0x80) == 0) ++at;  // its own flag
      return at;
    }
  }
  static void PutEscapedByte(char*& p, char c) noexcept {
    const char letter = scalar_text::EscapeTable[static_cast<unsigned char>(c)];
    if (letter == 0) {
      *p++ = c;
    } else {
      *p++ = '\\';
      *p++ = letter;
    }
  }
  // 4 to 16 bytes copied to `p` by two overlapping words each way, when none may need an
  // escape; else nothing is written.
  static bool CopyIfNoEscape(char* p, const char* from, size_t count) noexcept {
    if (count >= 8) {
      uint64_t first = 0;
      uint64_t last = 0;
      std::memcpy(&first, from, 8);
      std::memcpy(&last, from + count - 8, 8);
      if ((EscapeFlags(first) | EscapeFlags(last)) != 0) return false;
      std::memcpy(p, &first, 8);
      std::memcpy(p + count - 8, &last, 8);
      return true;
    }
    uint32_t first = 0;
    uint32_t last = 0;
    std::memcpy(&first, from, 4);
    std::memcpy(&last, from + count - 4, 4);
    if (EscapeFlags(first | (static_cast<uint64_t>(last) << 32)) != 0) return false;
    std::memcpy(p, &first, 4);
    std::memcpy(p + count - 4, &last, 4);
    return true;
  }

  // Makes room for `count` more bytes: first the capacity the caller reserved (the size of the
  // last text of the type), past it the string doubles. The string zero-fills what it grows by
  // (growing without that needs C++23's resize_and_overwrite), so within the capacity it grows
  // one step ahead of the writes, and the filled bytes are still in the cache when written.
  void Grow(size_t count) {
    constexpr size_t step = 32 * 1024;
    size_t used = Size();
    size_t needed = used + count;
    size_t capacity = _text.capacity();
    if (needed > capacity) {
      _text.reserve(std::max({needed, capacity * 2, size_t{64}}));
      capacity = _text.capacity();
    }
    size_t wanted = std::min(capacity, std::max(needed, used + step));
#if defined(__cpp_lib_string_resize_and_overwrite)
    _text.resize_and_overwrite(wanted, [](char*, size_t n) { return n; });
#else
    _text.resize(wanted);
#endif
    _p = _text.data() + used;
    _end = _text.data() + _text.size();
  }

  std::string& _text;
  char* _p;
  char* _end;
};

}  // namespace json
