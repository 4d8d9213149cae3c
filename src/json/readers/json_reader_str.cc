/*
 * Reads JSON text in one forward pass, either building a Value tree or only moving past a value.
 * Both roads take a token and dispatch on it; strings, numbers and containers then consume the
 * rest of their own text from the shared position, which stands just after the token's first unit,
 * or after the whole word for true, false and null. Containers recurse, with a depth count to
 * bound the call stack. Text is scanned as bytes, while escapes and error indices count UTF-16
 * units. Failures leave as exceptions, and neither position nor depth is restored.
 */
#include "json/readers/json_reader_str.h"

#include "base/utf16.h"
#include "json/contracts/scalar_text.h"

namespace json {

namespace detail {

const char* SkipWhiteSpaceRun(const char* p, const char* end) noexcept {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i tab = _mm_set1_epi8('\t');
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, lf)),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, tab)));
    // The xor turns blank bits into non-blank bits, so the lowest set bit is where to stop: blanks
    // in bytes 0 to 2 only give 0xFFF8, and the result is p + 3.
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(blank)) ^ 0xFFFFu;
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  while (p != end && IsWhiteSpace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

}  // namespace detail

namespace {

uint32_t HexValue(uint32_t c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

bool IsContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// After a backslash and u: when more than 3 UTF-16 units remain, reads the next 4 as hex digits
// into `unit` (a non-ASCII character counts as digit 0 per unit), moves `p` past them and gives
// true. `orphanLow` tells that the window ended inside a character outside the basic plane, whose
// second unit is then left over as a lone surrogate.
bool ReadUnicodeWindow(const char*& p, const char* end, char16_t& unit, bool& orphanLow) noexcept {
  const char* q = p;
  uint32_t value = 0;
  int units = 0;
  orphanLow = false;
  while (units < 4) {
    if (q == end) return false;
    auto b = static_cast<unsigned char>(*q++);
    if (b < 0x80) {
      value = value * 16 + HexValue(b);
      ++units;
      continue;
    }
    while (q != end && IsContinuation(static_cast<unsigned char>(*q))) ++q;
    value *= 16;
    ++units;
    // Such a lead byte stands for two UTF-16 units, so it takes two of the four places: 12
    // followed by one such character fills the window and gives 0x1200.
    if (b >= 0xF0) {
      if (units == 4) {
        orphanLow = true;
      } else {
        value *= 16;
        ++units;
      }
    }
  }
  p = q;
  unit = static_cast<char16_t>(value);
  return true;
}

using base::AppendUtf8;

constexpr uint32_t ReplacementCharacter = 0xFFFD;

// Appends UTF-16 units from escapes as UTF-8: a high surrogate waits for the unit after it, an
// escaped pair becomes one character, and a lone surrogate becomes U+FFFD.
class UnitSink {
 public:
  explicit UnitSink(std::string& out) : _out(out) {}
  void Add(char16_t unit) {
    if (_high != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // Each half carries 10 bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(_out,
                   0x10000 + ((static_cast<uint32_t>(_high) - 0xD800) << 10) + (unit - 0xDC00));
        _high = 0;
        return;
      }
      // The waiting surrogate has no partner and must be written before this unit to keep the
      // order. Of two high surrogates in a row, the first becomes U+FFFD and the second waits.
      Flush();
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      _high = unit;
    } else {
      AppendUtf8(_out, unit >= 0xDC00 && unit <= 0xDFFF ? ReplacementCharacter : unit);
    }
  }
  // Raw source bytes: whatever waits is lone.
  void AddRaw(const char* from, const char* to) {
    Flush();
    _out.append(from, to);
  }
  // Has to run at the end of a string too, or a trailing high surrogate would vanish.
  void Flush() {
    if (_high != 0) AppendUtf8(_out, ReplacementCharacter);
    _high = 0;
  }

 private:
  std::string& _out;
  char16_t _high = 0;
};

}  // namespace

// Each digit weighs 16 times the one after it: 0, 0, 4, 1 gives 4 * 16 + 1 = 65, the letter A.
char16_t JsonReaderStr::ParseUnicode(char16_t c1, char16_t c2, char16_t c3, char16_t c4) noexcept {
  return static_cast<char16_t>(HexValue(c1) * 4096 + HexValue(c2) * 256 + HexValue(c3) * 16 +
                               HexValue(c4));
}

bool JsonReaderStr::IsNullOrEmpty() const noexcept {
  for (const char* q = _p; q != _end; ++q) {
    if (!IsWhiteSpace(static_cast<unsigned char>(*q))) return false;
  }
  return true;
}

Value JsonReaderStr::Parse() {
  // NextToken throws at the end of the text, so blank text has to be answered before it is called.
  if (IsNullOrEmpty()) return Value();
  return ParseValue(NextToken());
}

void JsonReaderStr::Skip() {
  if (IsNullOrEmpty()) return;
  SkipValueOf<false>(NextToken());
}

// NextToken has already consumed the first letter, which chose the token, so only the rest of the
// word is compared and stepped over. What follows the word is not looked at: trueX gives True and
// leaves the position on X.
JsonToken JsonReaderStr::KeywordOrFail(JsonToken token) {
  const char* first = _p - 1;
  std::string_view rest;
  switch (token) {
    case JsonToken::True:
      rest = "rue";
      break;
    case JsonToken::False:
      rest = "alse";
      break;
    case JsonToken::Null:
      rest = "ull";
      break;
    default:
      ThrowNoToken(first);
  }
  // The length test comes first so that memcmp stays inside the text; one that ends after tru
  // fails here.
  if (static_cast<size_t>(_end - _p) < rest.size() ||
      std::memcmp(_p, rest.data(), rest.size()) != 0) {
    ThrowNoToken(first);
  }
  _p += rest.size();
  return token;
}

// Counts lead bytes and passes over continuation bytes, so a brace after a single é has index 1
// although its byte offset is 2. The loop stops only on equality, so the argument must lie between
// _begin and _end.
size_t JsonReaderStr::Utf16Index(const char* at) const noexcept {
  size_t units = 0;
  for (const char* q = _begin; q != at; ++q) {
    auto b = static_cast<unsigned char>(*q);
    if (!IsContinuation(b)) units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The position is already past the rejected token: a text of just a colon reports index 1.
void JsonReaderStr::ThrowUnrecognized() const {
  throw JsonException("Unrecognized JSON token at index " + std::to_string(Index()));
}

void JsonReaderStr::ThrowExpectedColon() const {
  throw JsonException("Expected colon at index " + std::to_string(Index()));
}

void JsonReaderStr::ThrowEndOfJson() {
  throw JsonException("Reached end of JSON text unexpectedly");
}

void JsonReaderStr::ThrowEndOfText() {
  throw JsonException("Unexpectedly reached end of JSON text");
}

void JsonReaderStr::ThrowNumberFormat() { scalar_text::ThrowFormat(); }

void JsonReaderStr::ThrowTooDeep() const {
  throw JsonException("JSON nesting depth exceeds " + std::to_string(MaxNestingDepth) +
                      " at index " + std::to_string(Index()));
}

// Takes the failing unit's own position, unlike the messages built on Index(): a text of just x
// reports 0.
void JsonReaderStr::ThrowNoToken(const char* at) const {
  throw JsonException("Could not find JSON token at index " + std::to_string(Utf16Index(at)));
}

// Expects _p on the first backslash and the text before it already in the output. Each turn
// appends the raw run up to the next quote or backslash, then decodes one escape.
void JsonReaderStr::DecodeEscapedRest(std::string& out) {
  UnitSink sink(out);
  // The position lives in a local while decoding; it goes back to _p at the closing quote.
  const char* p = _p;
  const char* const end = _end;
  while (true) {
    const char* run = p;
    p = detail::FindQuoteOrBackslash(p, end);
    // An empty run must not reach the sink: AddRaw flushes, which would split a surrogate pair
    // written as two adjacent escapes.
    if (p != run) sink.AddRaw(run, p);
    if (p == end) ThrowEndOfText();
    if (*p++ == '"') {
      sink.Flush();
      _p = p;
      return;
    }
    if (p == end) ThrowEndOfText();
    auto e = static_cast<unsigned char>(*p++);
    switch (e) {
      case '"':
        sink.Add(u'"');
        break;
      case '/':
        sink.Add(u'/');
        break;
      case '0':
        sink.Add(0);
        break;
      case '\\':
        sink.Add(u'\\');
        break;
      case 'a':
        sink.Add(7);
        break;
      case 'b':
        sink.Add(8);
        break;
      case 'f':
        sink.Add(12);
        break;
      case 'n':
        sink.Add(10);
        break;
      case 'r':
        sink.Add(13);
        break;
      case 't':
        sink.Add(9);
        break;
      case 'v':
        sink.Add(11);
        break;
      case 'u': {
        char16_t unit;
        bool orphanLow;
        if (ReadUnicodeWindow(p, end, unit, orphanLow)) {
          sink.Add(unit);
          if (orphanLow) sink.Add(0xDC00);  // a lone low surrogate: U+FFFD
        }
        break;
      }
      default:
        // The escaped unit is dropped with its backslash. A character outside the basic plane is
        // two units: its second one stays behind, alone.
        if (e >= 0x80) {
          while (p != end && IsContinuation(static_cast<unsigned char>(*p))) ++p;
          if (e >= 0xF0) sink.Add(0xDC00);
        }
        break;
    }
  }
}

template <bool ParseGrammar>
void JsonReaderStr::SkipString() {
  const char* p = _p;
  const char* const end = _end;
  while (true) {
    p = detail::FindQuoteOrBackslash(p, end);
    if (p == end) ThrowEndOfText();
    if (*p++ == '"') break;
    if (p == end) ThrowEndOfText();
    if (*p++ != 'u') continue;
    char16_t unit;
    bool orphanLow;
    // The two modes part here: with fewer than 4 units after the u, the grammar of Parse reads on
    // from there, while Skip fails.
    if (!ReadUnicodeWindow(p, end, unit, orphanLow) && !ParseGrammar) ThrowEndOfText();
  }
  _p = p;
}

// Mirrors ParseValue, ParseObject and ParseArray. A grammar change on one side needs the same
// change on the other, or a skipped value would end elsewhere than a parsed one.
template <bool ParseGrammar>
void JsonReaderStr::SkipValueOf(JsonToken token) {
  switch (token) {
    case JsonToken::CurlyOpen:
      EnterNesting();
      while (true) {
        JsonToken t = NextToken();
        if (t == JsonToken::Comma) continue;
        if (t == JsonToken::CurlyClose) break;
        SkipString<ParseGrammar>();
        ExpectColon();
        SkipValueOf<ParseGrammar>(NextToken());
      }
      LeaveNesting();
      return;
    case JsonToken::SquaredOpen:
      EnterNesting();
      while (true) {
        JsonToken t = NextToken();
        if (t == JsonToken::Comma) continue;
        if (t == JsonToken::SquaredClose) break;
        // An item starts with the token already taken, whereas a member's value needs a fresh one
        // after its colon.
        SkipValueOf<ParseGrammar>(t);
      }
      LeaveNesting();
      return;
    case JsonToken::String:
      SkipString<ParseGrammar>();
      return;
    case JsonToken::Number:
      ReadNumber();
      return;
    case JsonToken::True:
    case JsonToken::False:
    case JsonToken::Null:
      return;
    default:
      ThrowUnrecognized();
  }
}

// The header's inline SkipValue calls this form from other translation units, which do not see the
// template's body, so without this line they would not link.
template void JsonReaderStr::SkipValueOf<true>(JsonToken);

Value JsonReaderStr::ParseValue(JsonToken token) {
  switch (token) {
    case JsonToken::CurlyOpen: {
      EnterNesting();
      Value object = ParseObject();
      LeaveNesting();
      return object;
    }
    case JsonToken::SquaredOpen: {
      EnterNesting();
      Value array = ParseArray();
      LeaveNesting();
      return array;
    }
    case JsonToken::String:
      // ReadString may return a view into _sb, which the next escaped string overwrites, so the
      // text is copied at once.
      return Value(std::string(ReadString(_sb)));
    case JsonToken::Number:
      // Numbers are stored as text, like strings: 1.50 keeps its last zero.
      return Value(std::string(ReadNumber()));
    case JsonToken::True:
      return Value(true);
    case JsonToken::False:
      return Value(false);
    case JsonToken::Null:
      return Value();
    // A closing bracket, colon or comma where a value must start, as in {"a":,}.
    default:
      ThrowUnrecognized();
  }
}

Value JsonReaderStr::ParseObject() {
  Value::Object members;
  while (true) {
    JsonToken t = NextToken();
    // Commas are dropped wherever a key may start, so {,"a":1,,} has one member.
    if (t == JsonToken::Comma) continue;
    if (t == JsonToken::CurlyClose) return Value(std::move(members));
    // The key is copied before its value is parsed, since that may reuse _sb.
    std::string key(ReadKey(_sb));
    ExpectColon();
    Value value = ParseValue(NextToken());
    // Appended in text order without a look-up, so a repeated key is added again.
    members.emplace_back(std::move(key), std::move(value));
  }
}

Value JsonReaderStr::ParseArray() {
  Value::Array items;
  while (true) {
    JsonToken t = NextToken();
    if (t == JsonToken::Comma) continue;
    if (t == JsonToken::SquaredClose) return Value(std::move(items));
    items.push_back(ParseValue(t));
  }
}

}  // namespace json
