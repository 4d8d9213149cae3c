/*
 * Pins the JSON text that ToJsonStr writes and the values that FromJsonStr reads back for scalars,
 * enums, sequences, record holders and dictionaries, mostly by comparing with literal strings. The
 * small records and maps declared between the tests are fixtures for the tests after them. Several
 * tests send one input down different roads (bare token, quoted string, parsed tree, record
 * member, different holders) and demand the same answer from each. The dictionary tests touch
 * process-wide state, the warning handler and the emergency-mode flag, so a handler must be taken
 * down before the object it writes to is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <stack>
#include <string>
#include <vector>

#include "base/boxed.h"
#include "base/dictionary.h"
#include "json/contracts/scalar_text.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace json {
namespace {

using namespace std::string_literals;
using IntMap = base::Dictionary<int32_t, int32_t>;

// The values are separate bits, so a list of names can be combined: "Gold, Wood" reads as 1 | 4 =
// 5. A number without a name, such as 3, is still read and written as that number.
enum class ItemType : int32_t { Gold = 1, Gems = 2, Wood = 4 };
JSON_ENUM(ItemType, Gold, Gems, Wood);

// Has no JSON_ENUM table on purpose of the tests below: numbers work, names fail. The value 200
// fits uint8_t but not int8_t, so it also shows that the unsigned underlying type is used.
enum class Flags : uint8_t { None = 0, High = 200 };

struct Pair {
  int32_t A = 0;
  JSON_RECORD(Pair, JF(A, "a"));
};
// Adds "b" to the base record's "a". The sequence test holds it through a shared_ptr<Pair> to see
// which of the two members get written.
struct PairPlus : Pair {
  int32_t B = 0;
  JSON_RECORD_BASE(PairPlus, Pair, JF(B, "b"));
};

using test_support::ErrorText;

TEST(ScalarContractsTest, WireFormOfEachKind) {
  EXPECT_EQ(ToJsonStr(true), "1");
  EXPECT_EQ(ToJsonStr(false), "0");
  EXPECT_EQ(ToJsonStr(int8_t{-128}), "-128");
  EXPECT_EQ(ToJsonStr(uint8_t{255}), "255");
  EXPECT_EQ(ToJsonStr(uint64_t{18446744073709551615u}), "18446744073709551615");
  EXPECT_EQ(ToJsonStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(ToJsonStr(0.1), "0.1");
  // The exponent has a capital E and at least two digits.
  EXPECT_EQ(ToJsonStr(1e-7), "1E-07");
  EXPECT_EQ(ToJsonStr(1.0 / 0.0), "Infinity");
  // A float is formatted with float precision; widened to double first, it would come out as
  // 0.10000000149011612.
  EXPECT_EQ(ToJsonStr(0.1f), "0.1");
  EXPECT_EQ(ToJsonStr(ItemType::Gems), "2");
  EXPECT_EQ(ToJsonStr(static_cast<ItemType>(3)), "3");
  EXPECT_EQ(ToJsonStr(Flags::High), "200");
  // Only the quote, the backslash and the tab gain a backslash here. The byte 0x01, the slash and
  // the two UTF-8 bytes pass through unchanged.
  EXPECT_EQ(ToJsonStr("\"\\\t\x01/\xC3\xA9"s), "\"\\\"\\\\\\t\x01/\xC3\xA9\"");
  // The length 7 is given because the text starts with a NUL, at which a plain C string would end.
  EXPECT_EQ(ToJsonStr(std::string("\0\a\b\n\v\f\r", 7)), R"("\0\a\b\n\v\f\r")");
  EXPECT_EQ(ToJsonStr(u'"'), R"("\"")");
  // A vector of char16_t is one JSON string, not an array, and its UTF-16 units are written as
  // UTF-8.
  EXPECT_EQ(ToJsonStr(std::vector<char16_t>{u'a', u'\u00e9'}), "\"a\xC3\xA9\"");
  // A vector of bytes is written as base64: the bits of fb ff split into 62, 63 and 60, giving
  // "+/8", and one "=" fills the group of four.
  EXPECT_EQ(ToJsonStr(std::vector<uint8_t>{0xfb, 0xff}), R"("+/8=")");
  EXPECT_EQ(ToJsonStr(TextBuffer(u"x\ty")), R"("x\ty")");
}

// int32_t and int64_t read leniently (fractions cut off, overflow wrapped), while the narrower
// integers are strict and throw. Changing a member's width therefore changes which texts it
// accepts, not just its range.
TEST(ScalarContractsTest, LenientAndStrictReads) {
  EXPECT_EQ(FromJsonStr<bool>("true"), true);
  EXPECT_EQ(FromJsonStr<bool>("\"0\""), false);
  // Quoted text is read as a number, and non-zero means true. The quoted word "false" is no number
  // and so fails, although the bare literal true is accepted.
  EXPECT_EQ(FromJsonStr<bool>("\"2\""), true);
  EXPECT_EQ(FromJsonStr<bool>("-1"), true);
  EXPECT_THROW(FromJsonStr<bool>("\"false\""), base::FormatException);
  EXPECT_EQ(FromJsonStr<int32_t>("12.9"), 12);
  EXPECT_EQ(FromJsonStr<int32_t>("-12.9"), -12);
  EXPECT_EQ(FromJsonStr<int32_t>("+5"), 5);
  // 4294967297 is 2^32 + 1, and only its low 32 bits remain, which gives 1. The uint16_t read of
  // 70000 below throws instead.
  EXPECT_EQ(FromJsonStr<int32_t>("4294967297"), 1);
  EXPECT_EQ(FromJsonStr<int64_t>("\"\""), 0);
  // The literal true is refused by int32_t with a cast error, yet int16_t two lines on takes it as
  // 1.
  EXPECT_THROW(FromJsonStr<int32_t>("true"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<int16_t>("12.5"), base::FormatException);
  EXPECT_EQ(FromJsonStr<int16_t>("true"), 1);
  EXPECT_THROW(FromJsonStr<uint16_t>("70000"), base::OverflowException);
  // The comma counts as a thousands separator, so this is 1000.5.
  EXPECT_EQ(FromJsonStr<double>("\"1,000.5\""), 1000.5);
  EXPECT_TRUE(std::isnan(FromJsonStr<double>("NaN")));
  EXPECT_EQ(FromJsonStr<double>("-Infinity"), -HUGE_VAL);
  EXPECT_EQ(FromJsonStr<float>("false"), 0.0f);
  EXPECT_THROW(FromJsonStr<double>("[1]"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<double>("null"), base::InvalidCastException);
  // A number token becomes text exactly as it was spelled; "-1.5e3" is not turned into -1500.
  EXPECT_EQ(FromJsonStr<std::string>("42"), "42");
  EXPECT_EQ(FromJsonStr<std::string>("-1.5e3"), "-1.5e3");
  EXPECT_THROW(FromJsonStr<std::string>("true"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<std::string>("{}"), base::InvalidCastException);
  // The first UTF-16 unit of the text is taken and the "x" is dropped. An empty text has no first
  // unit, hence the index error on the next line.
  EXPECT_EQ(FromJsonStr<char16_t>("\"\xC3\xA9x\""), u'\u00e9');
  EXPECT_THROW(FromJsonStr<char16_t>("\"\""), base::IndexOutOfRangeException);
  EXPECT_EQ(FromJsonStr<std::vector<char16_t>>("\"ab\"")->size(), 2u);
  EXPECT_EQ(FromJsonStr<TextBuffer>("\"abc\"")->ToString(), u"abc");
  // Spaces around base64 text are skipped, but the missing "=" on the next line is a format error.
  EXPECT_EQ(*FromJsonStr<std::vector<uint8_t>>("\" +/8= \""), (std::vector<uint8_t>{0xfb, 0xff}));
  EXPECT_THROW(FromJsonStr<std::vector<uint8_t>>("\"+/8\""), base::FormatException);
}

// The writer looks for bytes to escape 16 at a time: every unit of the escape set, and units
// next to it that are written as they are (1 to 6, 14, high bytes), at every place of a block.
TEST(ScalarContractsTest, EscapesAtEveryPlaceOfALongText) {
  // Each pair is a byte and the text it must become. The last five rows map to themselves, so
  // escaping too much fails as surely as escaping too little.
  const std::pair<char, std::string_view> escapes[] = {
      {'\0', "\\0"},    {'\a', "\\a"},    {'\b', "\\b"},    {'\t', "\\t"},    {'\n', "\\n"},
      {'\v', "\\v"},    {'\f', "\\f"},    {'\r', "\\r"},    {'"', "\\\""},    {'\\', "\\\\"},
      {'\x01', "\x01"}, {'\x06', "\x06"}, {'\x0e', "\x0e"}, {'\xC3', "\xC3"}, {'/', "/"}};
  // Up to 39 leading bytes carry the unit through two full blocks of 16 and into a third. The tail
  // of n % 17 bytes is empty at n = 0, 17 and 34, which puts the unit last in the text as well.
  for (size_t n = 0; n < 40; ++n) {
    for (auto [unit, written] : escapes) {
      std::string text(n, 'a');
      text += unit;
      text += std::string(n % 17, 'b');
      std::string expected =
          "\"" + std::string(n, 'a') + std::string(written) + std::string(n % 17, 'b') + "\"";
      // The unit is printed as a number because many of these bytes have no visible form.
      EXPECT_EQ(ToJsonStr(text), expected) << n << " " << static_cast<int>(unit);
    }
  }
}

// The last bytes of a text, and the whole of a short one, are looked at as two overlapping words:
// every unit of the set at every place of every length up to two blocks, and each length with
// none, its bytes all different so that a misplaced copy shows.
TEST(ScalarContractsTest, EscapesAtEveryPlaceOfAShortText) {
  // The last four rows are near misses: 0x0e is one above \r, 0x8d is \r with the high bit set,
  // and '!' and '[' are one below the quote and the backslash. A word-wise comparison that loses a
  // bit or carries into a neighbouring byte would escape them.
  const std::pair<char, std::string_view> units[] = {
      {'\0', "\\0"},    {'\r', "\\r"},    {'"', "\\\""}, {'\\', "\\\\"},
      {'\x0e', "\x0e"}, {'\x8d', "\x8d"}, {'!', "!"},    {'[', "["}};
  for (size_t length = 0; length <= 32; ++length) {
    std::string plain;
    // The bytes run from 0x61 up to 0x80 at i = 31, all above the backslash (0x5c), so none of
    // them is in the escape set.
    for (size_t i = 0; i < length; ++i) plain += static_cast<char>('a' + i);
    EXPECT_EQ(ToJsonStr(plain), "\"" + plain + "\"") << length;
    for (size_t at = 0; at < length; ++at) {
      for (auto [unit, written] : units) {
        std::string text = plain;
        text[at] = unit;
        const std::string expected =
            "\"" + plain.substr(0, at) + std::string(written) + plain.substr(at + 1) + "\"";
        EXPECT_EQ(ToJsonStr(text), expected) << length << " " << at << " " << int{unit};
      }
    }
  }
}

// Pairs a 64-bit and a 32-bit member so that one text can be checked against both widths in a
// single read.
struct Big {
  int64_t L = 0;
  int32_t I = 0;
  JSON_RECORD(Big, JF(L, "l"), JF(I, "i"));
};

// 32- and 64-bit integers convert a number token while it is scanned and a string's text by
// CreateLong: both roads, the tree's cast and a record member must agree on every lenient form.
TEST(ScalarContractsTest, NumberTokensReadByTheLenientIntegerRule) {
  for (std::string_view text : {"0",
                                "12",
                                "-12.9",
                                "+5",
                                "1-2",
                                "-+7",
                                "3.x",
                                "3.-",
                                "7.",
                                ".5",
                                "-",
                                "+",
                                "9223372036854775807",
                                "-9223372036854775808",
                                "18446744073709551617",
                                "4294967297",
                                "2147483648",
                                "1e5",
                                "1E+5",
                                "0x10",
                                "NaN",
                                "Infinity",
                                "-Infinity",
                                "12a.3",
                                "1.2.3"}) {
    // Each text is tried as a bare token, as a quoted string and as the value of both record
    // members.
    std::string quoted = "\"" + std::string(text) + "\"";
    std::string member = "{\"l\":" + std::string(text) + ",\"i\":" + std::string(text) + "}";
    std::string expected;
    try {
      int64_t value = scalar_text::CreateLong(text);
      // CreateLong and CreateInt set the expectation, for example "4294967297 1" for 4294967297.
      // If the text is refused, the expectation becomes the word "format", so that results and
      // refusals compare as plain strings.
      expected = std::to_string(value) + " " + std::to_string(scalar_text::CreateInt(text));
    } catch (const base::FormatException&) {
      expected = "format";
    }
    // Turns a road's result into the same kind of string. Only FormatException is translated;
    // another exception type leaves the lambda and fails the test.
    auto outcome = [](auto read) {
      try {
        return read();
      } catch (const base::FormatException&) {
        return std::string("format");
      }
    };
    for (const std::string& json : {std::string(text), quoted}) {
      EXPECT_EQ(outcome([&] {
                  return std::to_string(FromJsonStr<int64_t>(json)) + " " +
                         std::to_string(FromJsonStr<int32_t>(json));
                }),
                expected)
          << json;
      // Here the number passes through a Value first, so the tree has to keep enough of the token
      // for Cast to apply the same rule.
      EXPECT_EQ(outcome([&] {
                  Value tree = Parse(json);
                  return std::to_string(Cast<int64_t>(tree)) + " " +
                         std::to_string(Cast<int32_t>(tree));
                }),
                expected)
          << json;
    }
    EXPECT_EQ(outcome([&] {
                auto big = FromJsonStr<Big>(member);
                return std::to_string(big->L) + " " + std::to_string(big->I);
              }),
              expected)
        << member;
  }
}

struct Texts {
  std::vector<std::string> Items;
  JSON_RECORD(Texts, JF(Items, "t"));
};

// Texts are decoded straight into the member: plain and escaped, short and past one block.
TEST(ScalarContractsTest, TextMembersTakeDecodedTexts) {
  auto texts = FromJsonStr<Texts>(
      R"({"t":["a long text of more than sixteen bytes","x\"y","",42,null,"tab\tand\u00e9"]})");
  ASSERT_TRUE(texts);
  // The number 42 arrives as its token text, and null becomes an empty string because a
  // std::string element cannot be absent.
  EXPECT_EQ(texts->Items, (std::vector<std::string>{"a long text of more than sixteen bytes",
                                                    "x\"y", "", "42", "", "tab\tand\xC3\xA9"}));
}

TEST(ScalarContractsTest, EnumsReadNumbersAndNames) {
  EXPECT_EQ(FromJsonStr<ItemType>("2"), ItemType::Gems);
  // 3 names no member but is kept as a number, and the spaces inside the quotes are ignored.
  EXPECT_EQ(FromJsonStr<ItemType>("\" 3 \""), static_cast<ItemType>(3));
  EXPECT_EQ(FromJsonStr<ItemType>("\"Wood\""), ItemType::Wood);
  EXPECT_EQ(FromJsonStr<ItemType>("\"Gold, Wood\""), static_cast<ItemType>(5));
  // Names are matched with their case, so "gold" is not Gold.
  EXPECT_THROW(FromJsonStr<ItemType>("\"gold\""), base::FormatException);
  EXPECT_THROW(FromJsonStr<ItemType>("true"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<Flags>("256"), base::OverflowException);
  EXPECT_THROW(FromJsonStr<Flags>("\"High\""), base::FormatException);  // no name table
  EXPECT_EQ(FromJsonStr<Flags>("200"), Flags::High);
}

TEST(SequenceContractsTest, WriteAndReadEveryForm) {
  EXPECT_EQ(ToJsonStr(std::vector<int32_t>{}), "[]");
  // An empty optional writes null and so keeps its place; the 3 stays at index 2.
  EXPECT_EQ(ToJsonStr(std::vector<std::optional<int32_t>>{1, std::nullopt, 3}), "[1,null,3]");
  std::vector<std::optional<std::vector<int32_t>>> lists{std::vector<int32_t>{1}, std::nullopt};
  EXPECT_EQ(ToJsonStr(lists), "[[1],null]");
  EXPECT_EQ(ToJsonStr(std::list<std::string>{"a", "b"}), R"(["a","b"])");
  EXPECT_EQ(ToJsonStr(std::deque<bool>{true, false}), "[1,0]");
  std::queue<int32_t> queue;
  queue.push(1), queue.push(2);
  EXPECT_EQ(ToJsonStr(queue), "[1,2]");
  // Elements are written by their declared type Pair, not by the type of the object pointed to, so
  // "b" is missing from the output.
  std::vector<std::shared_ptr<Pair>> sliced{std::make_shared<PairPlus>()};
  EXPECT_EQ(ToJsonStr(sliced), R"([{"a":0}])");

  EXPECT_EQ(*FromJsonStr<std::vector<int32_t>>("[]"), std::vector<int32_t>{});
  EXPECT_EQ(*FromJsonStr<std::vector<bool>>("[1,0,true]"), (std::vector<bool>{true, false, true}));
  // Elements are pushed in text order, which leaves the last one, 3, on top of the stack, while
  // the queue below has 1 in front.
  auto stack = *FromJsonStr<std::stack<int32_t>>("[1,2,3]");
  EXPECT_EQ(stack.top(), 3);
  auto readQueue = *FromJsonStr<std::queue<int32_t>>("[1,2,3]");
  EXPECT_EQ(readQueue.front(), 1);
  // The repeated 3 is merged by the set and is no error, unlike a repeated dictionary key.
  EXPECT_EQ(*FromJsonStr<std::set<int32_t>>("[3,1,3]"), (std::set<int32_t>{1, 3}));
  EXPECT_EQ(ToJsonStr(*FromJsonStr<std::set<int32_t>>(ToJsonStr(std::set<int32_t>{5, 6}))),
            "[5,6]");
  auto optionals = *FromJsonStr<std::vector<std::optional<int32_t>>>("[1,null]");
  EXPECT_FALSE(optionals[1]);
  // null needs an element type that can be absent: optional<int32_t> took it just above, plain
  // int32_t throws.
  EXPECT_THROW(FromJsonStr<std::vector<int32_t>>("[1,null]"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<std::vector<int32_t>>("{}"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<std::vector<int32_t>>("\"[]\""), base::InvalidCastException);
  auto untyped = *FromJsonStr<std::vector<Value>>(R"([1,"a",[2]])");
  // A number in an untyped tree equals a Value made from its text.
  EXPECT_EQ(untyped[0], Value("1"));
  EXPECT_EQ(untyped[2], Value(Value::Array{Value("2")}));
}

// A record whose default part the reader makes only for a text that leaves it out; the default
// constructions are counted.
struct Part {
  int32_t V = 0;
  JSON_RECORD(Part, JF(V, "v"));
};
struct WithDefault {
  // Counts the ordinary default constructions; the ForRead constructor below does not count, which
  // is what lets the test tell the two apart.
  WithDefault() { ++defaults; }
  // The 7 differs from Part's own default of 0, so the test can tell the record's default part
  // from one read out of "{}".
  std::shared_ptr<Part> P = std::make_shared<Part>(Part{7});
  int32_t N = 3;
  static inline int32_t defaults = 0;
  JSON_RECORD(WithDefault, JF(P, "p", default_when_absent), JF(N, "n"));

 private:
  // Leaves P null instead of allocating a part that the text may replace. N still gets its
  // initializer 3, so only P needs the absent-key rule.
  explicit WithDefault(ForRead) : P(nullptr) {}
};

// Whatever holds the record, a read gives what a read into T() gives; a holder's read builds the
// default part only when the text has no "p".
TEST(HolderContractTest, DefaultWhenAbsentReadsAsTheDefaultValue) {
  struct Case {
    const char* text;
    std::optional<int32_t> part;  // P->V, absent for a null P
    int32_t n;
    int32_t heldDefaults;  // default constructions by a holder's read
  };
  // A key with null counts as present, so P stays null and no default is built. With a repeated
  // key the last one decides: null and then {} gives a new Part with V = 0. In the final row "p"
  // lies inside the unknown "x", so the record's own "p" is absent and the default 7 applies.
  const Case cases[] = {
      {R"({"p":{"v":1},"n":4})", 1, 4, 0},
      {R"({"n":4})", 7, 4, 1},
      {R"({})", 7, 3, 1},
      {R"({"p":null})", std::nullopt, 3, 0},
      {R"({"p":{"v":1},"p":null})", std::nullopt, 3, 0},
      {R"({"p":null,"p":{}})", 0, 3, 0},
      {R"({"x":{"p":1},"n":5})", 7, 5, 1},
  };
  auto check = [](const Case& c, const WithDefault& read, const char* how) {
    SCOPED_TRACE(std::string(c.text) + " as " + how);
    // A null P is folded into an empty optional so that one comparison covers both the missing
    // part and its value.
    EXPECT_EQ(read.P ? std::optional<int32_t>(read.P->V) : std::nullopt, c.part);
    EXPECT_EQ(read.N, c.n);
  };
  for (const Case& c : cases) {
    // The counter is static and shared by all reads, so it is reset before each holder's read;
    // otherwise the counts would add up.
    WithDefault::defaults = 0;
    const auto shared = FromJsonStr<std::shared_ptr<WithDefault>>(c.text);
    EXPECT_EQ(WithDefault::defaults, c.heldDefaults) << c.text;
    ASSERT_TRUE(shared);
    check(c, *shared, "shared_ptr");
    WithDefault::defaults = 0;
    const auto optional = FromJsonStr<std::optional<WithDefault>>(c.text);
    EXPECT_EQ(WithDefault::defaults, c.heldDefaults) << c.text;
    ASSERT_TRUE(optional);
    check(c, *optional, "optional");
    WithDefault::defaults = 0;
    const auto boxed = FromJsonStr<base::Boxed<WithDefault>>(c.text);
    EXPECT_EQ(WithDefault::defaults, c.heldDefaults) << c.text;
    ASSERT_TRUE(boxed);
    check(c, *boxed, "boxed");
    // For a plain value only the content is checked, not the number of default constructions.
    const auto value = FromJsonStr<WithDefault>(c.text);
    ASSERT_TRUE(value);
    check(c, *value, "value");
    // The same text appears twice and the second item is checked, so nothing remembered from the
    // first element may affect it.
    const auto list = FromJsonStr<std::vector<std::unique_ptr<WithDefault>>>(
        std::string("[") + c.text + "," + c.text + "]");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    check(c, *(*list)[1], "list item");
  }
  // Written again, a read part is the text it came from.
  EXPECT_EQ(ToJsonStr(FromJsonStr<std::shared_ptr<WithDefault>>(R"({"n":4})")),
            R"({"p":{"v":7},"n":4})");
}

// A boxed member reads and writes as an optional one (left out when absent), is read in place
// when present, and its record's copies own copies of it.
struct BoxHolder {
  base::Boxed<Part> B;
  JSON_RECORD(BoxHolder, JF(B, "b"));
};
TEST(HolderContractTest, ABoxedMemberIsAnOptionalOnTheWireAndAValueInCopies) {
  EXPECT_EQ(ToJsonStr(BoxHolder{}), "{}");
  auto read = FromJsonStr<BoxHolder>(R"({"b":{"v":2}})");
  ASSERT_TRUE(read && read->B);
  EXPECT_EQ(read->B->V, 2);
  // Kept to prove that the next read reuses the boxed object: the value changes from 2 to 5 while
  // the address stays the same.
  const Part* const before = &*read->B;
  ASSERT_TRUE(FromJsonStrInto(R"({"b":{"v":5}})", *read));
  EXPECT_EQ(&*read->B, before);
  EXPECT_EQ(read->B->V, 5);

  // The copy owns its own Part, so writing 9 through it leaves the 5 in the original.
  BoxHolder copy = *read;
  copy.B->V = 9;
  EXPECT_EQ(read->B->V, 5);
  EXPECT_EQ(ToJsonStr(copy), R"({"b":{"v":9}})");
  copy = BoxHolder{};
  EXPECT_FALSE(copy.B);
  EXPECT_TRUE(copy.B == std::nullopt);
  EXPECT_THROW(copy.B.value(), std::bad_optional_access);
  // An explicit null empties a box that already holds a value.
  ASSERT_TRUE(FromJsonStrInto(R"({"b":null})", *read));
  EXPECT_FALSE(read->B.has_value());
}

// A type of its own, so that the JsonMapInsert overload below applies to it and ordinary
// dictionaries keep their working insert.
struct CountingMap : base::Dictionary<int32_t, int64_t> {
  using base::Dictionary<int32_t, int64_t>::Dictionary;
};
// An insert that silently adds nothing, as a broken map would.
void JsonMapInsert(CountingMap&, int32_t&&, int64_t&&) {}

// The same broken insert, but with text keys, a combination for which the emergency refill is
// refused with an exception.
struct BrokenTextMap : base::Dictionary<std::string, int32_t> {};
void JsonMapInsert(BrokenTextMap&, std::string&&, int32_t&&) {}

// Collects warnings while it lives. The handler is process-wide and captures this, so use one at a
// time as a local and do not copy or move it.
class WarningLog {
 public:
  WarningLog() {
    // The view is copied into a string of its own, so the log does not depend on how long the
    // caller's text lives.
    SetWarningOccured([this](std::string_view m) { _messages.emplace_back(m); });
  }
  ~WarningLog() { SetWarningOccured(nullptr); }
  const std::vector<std::string>& Messages() const { return _messages; }

 private:
  std::vector<std::string> _messages;
};

TEST(DictionaryContractTest, KeysInInsertionOrderBothWays) {
  base::Dictionary<std::string, int32_t> byText;
  byText.Add("z", 1);
  byText.Add("a\"b", 2);
  EXPECT_EQ(ToJsonStr(byText), R"({"z":1,"a\"b":2})");
  auto back = *FromJsonStr<base::Dictionary<std::string, int32_t>>(ToJsonStr(byText));
  std::vector<std::string> keys(back.Keys().begin(), back.Keys().end());
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a\"b"}));

  base::Dictionary<int32_t, std::optional<std::string>> byInt;
  byInt.Add(12, "x");
  byInt.Add(-3, std::nullopt);
  EXPECT_EQ(ToJsonStr(byInt), R"({"12":"x","-3":null})");
  // Integer keys follow the lenient rule too, so "12.7" becomes the key 12.
  auto ints = *FromJsonStr<base::Dictionary<int32_t, std::optional<std::string>>>(
      R"({"12.7":"x","-3":null})");
  EXPECT_EQ(ints[12], "x");
  EXPECT_FALSE(ints[-3]);

  base::Dictionary<ItemType, int32_t> byEnum;
  byEnum.Add(ItemType::Wood, 5);
  // An enum key is written as its number, but a name such as "Gems" is accepted when reading.
  EXPECT_EQ(ToJsonStr(byEnum), R"({"4":5})");
  EXPECT_EQ((*FromJsonStr<base::Dictionary<ItemType, int32_t>>(R"({"Gems":1})"))[ItemType::Gems],
            1);
  EXPECT_THROW(FromJsonStr<IntMap>("[]"), base::InvalidCastException);
}

TEST(DictionaryContractTest, DuplicateKeyWarnsThenFails) {
  WarningLog log;
  EXPECT_THROW(FromJsonStr<IntMap>(R"({"1":1,"1":2})"), base::ArgumentException);
  ASSERT_EQ(log.Messages().size(), 1u);
  // The warning begins with the key's type name and a line break, 12 + 2 = 14 characters.
  EXPECT_EQ(log.Messages()[0].substr(0, 14), "System.Int32\r\n");
}

TEST(DictionaryContractTest, AnInsertThatAddsNothingIsRefilledOnceWarned) {
  WarningLog log;
  // Both entries arrive although JsonMapInsert stores nothing: the reader notices, warns and fills
  // the map another way.
  auto map = *FromJsonStr<CountingMap>(R"({"1":10,"2":20})");
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map[2], 20);
  EXPECT_EQ(ErrorText<base::Exception>([] { FromJsonStr<BrokenTextMap>(R"({"a":1})"); }),
            "Emergency parser for the type is not supported: Dictionary<String,Int32>");
  // A further read of the broken map, made after the mode is on, must not add a second warning.
  FromJsonStr<CountingMap>(R"({"3":30})");
  // One warning for the whole process, whichever map met the condition first.
  size_t warnings = 0;
  for (const std::string& m : log.Messages()) {
    warnings +=
        m.starts_with("IDictionary.Add() method stopped working and emergency mode will be used: ");
  }
  EXPECT_EQ(warnings, 1u);
  EXPECT_TRUE(detail::DictionaryEmergencyMode().load());
}

}  // namespace
}  // namespace json

namespace json {
namespace {

TEST(DictionaryContractTest, TheDiagnosticWarnsNothingForWorkingMaps) {
  WarningLog log;
  // Called directly with sample entries of two working map types; neither may raise a warning.
  DictionaryContract::CheckDictionaryError<int32_t, int64_t>(1, 2);
  DictionaryContract::CheckDictionaryError<std::string, std::string>("k", "v");
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(detail::ToDictionaryName("Int32", ""), "Dictionary<Int32,null>");
}

}  // namespace
}  // namespace json
