/*
 * Covers the string facade for records: which members are written and in what order, how keys bind
 * when reading, and which errors come out. The record types at the top each stand for one rule,
 * such as absent optionals, hidden base members, accessors, self-reference or a private
 * constructor, and the tests below write and read them. Keys are short by default; a flag on each
 * call switches to member names, and the tests check that this mode does not leak into later or
 * outer calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace json {
namespace {

struct FaultDto {
  int32_t Code = 0;
  std::optional<std::string> Message;
  std::shared_ptr<int> Exception;  // not listed: never written or read
  JSON_RECORD(FaultDto, JF(Code, "c"), JF(Message, "m"));
};

// With optionals alone, an untouched record is written as an empty object.
struct FailoverStatisticsDto {
  std::optional<int32_t> ErrorsOnSend, RetryRequestsSent, Timeouts, TimeoutsOnRead,
      RequestsRestored, RequestsResponsesNotFound, ErrorsOnRestore;
  JSON_RECORD(FailoverStatisticsDto, JF(ErrorsOnSend, "s"), JF(RetryRequestsSent, "n"),
              JF(Timeouts, "t"), JF(TimeoutsOnRead, "a"), JF(RequestsRestored, "d"),
              JF(RequestsResponsesNotFound, "m"), JF(ErrorsOnRestore, "h"));
};

// The secret is written when this class is the record itself, but a derived record neither writes
// nor reads it. The member listed with JP comes after the JF ones, and in a derived record after
// the base's fields too.
struct SharedHero {
  int32_t Grade = 0;
  int32_t Armor = 0;
  int32_t Secret = 0;  // kept by the class to itself
  int32_t Kind = 0;
  JSON_RECORD(SharedHero, JF(Grade, "g"), JF(Armor, "a"), JF(Secret, "x", json::base_hidden),
              JP(Kind, "k"));
};

struct Hero : SharedHero {
  int32_t PaidRevivalsCount = 0;
  std::optional<int64_t> RefreshTime;
  bool IsAutoBattleEnabled = false;
  JSON_RECORD_BASE(Hero, SharedHero, JF(PaidRevivalsCount, "rt"), JF(RefreshTime, "rd"),
                   JF(IsAutoBattleEnabled, "ab"));
};

// Mixes public fields, a private field and values reached through accessors. The record macro
// stands inside the class, so it can list the private field directly.
class GameData {
 public:
  int64_t Revision = 0;
  int32_t Random = 0;
  std::shared_ptr<FaultDto> Ban;
  int64_t GetNormalizationTime() const { return _normalization; }
  void SetNormalizationTime(int64_t value) { _normalization = value; }
  int32_t GetVersion() const { return 7; }

 private:
  int64_t _normalization = 0;
  int32_t _hidden = 3;  // a private listed field takes part
  JSON_RECORD(GameData, JF(Revision, "r"),
              JPROP(NormalizationTime, "t", GetNormalizationTime, SetNormalizationTime),
              JP(Random, "v"), JF(Ban, "bn"), JF(_hidden, "p"),
              JPROP_RO(Version, "ver", GetVersion));

 public:
  int32_t Hidden() const { return _hidden; }
};

// Refers to itself through a pointer and through a list, so its contract must cope with a type
// that contains its own kind.
struct Node {
  std::string Name;
  std::shared_ptr<Node> Child;
  std::optional<std::vector<Node>> Children;
  JSON_RECORD(Node, JF(Name, "n"), JF(Child, "c"), JF(Children, "l"));
};

// Without an explicit key, the member name is the key in the default mode too.
struct AgreementToken {
  std::string Token;
  std::optional<std::string> ClusterId;
  JSON_RECORD(AgreementToken, JF(Token), JF(ClusterId));
};

// The presets differ from empty values, so a test can tell an absent key (the preset stays) from
// an explicit null (the member is emptied).
struct Defaults {
  std::optional<std::string> Text = std::string("preset");
  std::string Plain = "plain";
  int32_t Number = 0;
  std::vector<int32_t> Items{1, 2};
  std::optional<FaultDto> Fault;
  JSON_RECORD(Defaults, JF(Text, "t"), JF(Plain, "p"), JF(Number, "n"), JF(Items, "i"),
              JF(Fault, "f"));
};

// Only the class can construct itself; reading still works because the record macro stands inside
// the class.
class PrivateCtor {
 public:
  static PrivateCtor Make(int32_t v) {
    PrivateCtor p;
    p.Value = v;
    return p;
  }
  int32_t Value = 0;

 private:
  PrivateCtor() = default;
  JSON_RECORD(PrivateCtor, JF(Value, "v"));
};

struct Dying {
  std::optional<int32_t> KillerTypeId;
  JSON_RECORD(Dying, JF(KillerTypeId, "k"));
  JSON_REMOVED("i", "l");
};

struct Shadowing : SharedHero {
  int32_t Grade = 0;  // hides the base's Grade: the names repeat in names mode
  JSON_RECORD_BASE(Shadowing, SharedHero, JF(Grade, "g2"));
};

using test_support::ErrorText;

TEST(FacadeTest, TopLevelValuesAndAbsentInput) {
  EXPECT_EQ(ToJsonStr(nullptr), "null");
  EXPECT_EQ(ToJsonStr(int32_t{-12}), "-12");
  EXPECT_EQ(ToJsonStr(std::string("a\"b")), "\"a\\\"b\"");
  EXPECT_EQ(ToJsonStr(std::optional<int32_t>()), "null");
  // Empty text, white space and null all read as "no value" for types that can be absent. An
  // integer cannot, so it throws below.
  for (std::string_view absent : {"", " \t\r\n", "null"}) {
    EXPECT_FALSE(FromJsonStr<FaultDto>(absent).has_value());
    EXPECT_FALSE(FromJsonStr<std::string>(absent).has_value());
    EXPECT_FALSE(FromJsonStr<std::optional<int32_t>>(absent).has_value());
  }
  EXPECT_EQ(FromJsonStr<std::string>("42"), "42");
  EXPECT_EQ(FromJsonStr<int32_t>("\"12\""), 12);
  EXPECT_THROW(FromJsonStr<int32_t>(""), base::InvalidCastException);
}

TEST(FacadeTest, FaultInBothDirectionsAndNamesMode) {
  FaultDto fault{5, "Bad", nullptr};
  EXPECT_EQ(ToJsonStr(fault), R"({"c":5,"m":"Bad"})");
  EXPECT_EQ(ToJsonStr(fault, true), R"({"Code":5,"Message":"Bad"})");
  EXPECT_EQ(ToJsonStr(fault), R"({"c":5,"m":"Bad"})");
  auto back = FromJsonStr<FaultDto>(R"({"m":"Bad","c":5,"x":1})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Code, 5);
  EXPECT_EQ(back->Message, "Bad");
  // Reading stops at the end of the root value, so the trailing text raises nothing.
  EXPECT_EQ(FromJsonStr<FaultDto>(R"({"c":1}xyz)")->Code, 1);
  // With names on, the short keys match nothing; the read succeeds and leaves the defaults.
  auto named = FromJsonStr<FaultDto>(R"({"c":5,"m":"Bad"})", true);
  EXPECT_EQ(named->Code, 0);
  EXPECT_FALSE(named->Message);
  EXPECT_EQ(FromJsonStr<FaultDto>(R"({"Code":5})", true)->Code, 5);
  // Fails on purpose with names on: the next check shows that the mode is switched back even when
  // a call throws.
  EXPECT_THROW(FromJsonStr<FaultDto>("{", true), JsonException);
  EXPECT_FALSE(IgnoreNames());
  EXPECT_EQ(JsonCore::SerializeStr(fault), R"({"c":5,"m":"Bad"})");
}

// A facade call nested in another (as a converter makes) keeps its own mode and leaves the outer
// call's mode as it found it, failure or not.
TEST(FacadeTest, NestedCallsRestoreTheOuterNamesMode) {
  FaultDto fault{5, "Bad", nullptr};
  {
    detail::IgnoreNamesScope outer(true);
    EXPECT_EQ(ToJsonStr(fault), R"({"c":5,"m":"Bad"})");
    EXPECT_TRUE(IgnoreNames());
    EXPECT_THROW(FromJsonStr<FaultDto>("{"), JsonException);
    EXPECT_TRUE(IgnoreNames());
    // This call takes no flag and follows the mode in force, here the outer scope's; the facade
    // calls above set their own mode instead.
    EXPECT_EQ(JsonCore::SerializeStr(fault), R"({"Code":5,"Message":"Bad"})");
  }
  EXPECT_FALSE(IgnoreNames());
}

TEST(FacadeTest, AbsentMembersAreLeftOutAndPlainOnesWritten) {
  FailoverStatisticsDto stats;
  EXPECT_EQ(ToJsonStr(stats), "{}");
  stats.Timeouts = 2;
  EXPECT_EQ(ToJsonStr(stats), R"({"t":2})");
  // A zero that was set is written; only an empty optional is left out.
  stats.ErrorsOnRestore = 0;
  EXPECT_EQ(ToJsonStr(stats), R"({"t":2,"h":0})");
  EXPECT_EQ(ToJsonStr(FaultDto{}), R"({"c":0})");
  EXPECT_EQ(ToJsonStr(AgreementToken{"", std::nullopt}), R"({"Token":""})");
}

TEST(FacadeTest, WireOrderPutsOwnFieldsFirstThenBaseThenProperties) {
  Hero hero;
  hero.Grade = 1, hero.Armor = 2, hero.Secret = 9, hero.Kind = 3;
  hero.PaidRevivalsCount = 4, hero.RefreshTime = 5, hero.IsAutoBattleEnabled = true;
  // Own fields come first, then the base's, then the JP member "k". The base's "x" is missing
  // because it is hidden from derived records.
  EXPECT_EQ(ToJsonStr(hero), R"({"rt":4,"rd":5,"ab":1,"g":1,"a":2,"k":3})");
  // Seen as its base, the same object shows "x" and loses its own fields.
  EXPECT_EQ(ToJsonStr(static_cast<const SharedHero&>(hero)), R"({"g":1,"a":2,"x":9,"k":3})");
  auto back = FromJsonStr<Hero>(R"({"rt":4,"g":1,"x":9,"k":3})");
  EXPECT_EQ(back->PaidRevivalsCount, 4);
  EXPECT_EQ(back->Grade, 1);
  // Hiding works for reading as well: the 9 under "x" is skipped.
  EXPECT_EQ(back->Secret, 0);
  EXPECT_EQ(back->Kind, 3);

  GameData data;
  data.Revision = 1, data.Random = 2;
  data.SetNormalizationTime(3);
  // The fields "r" and "p" come before the properties "t", "v" and "ver", although "p" is listed
  // after "t"; the null "bn" is left out.
  EXPECT_EQ(ToJsonStr(data), R"({"r":1,"p":3,"t":3,"v":2,"ver":7})");
  // The key "ver" has a getter only, so a value for it in the text is passed over without an
  // error.
  auto read = FromJsonStr<GameData>(R"({"t":9,"p":4,"ver":1,"bn":{"c":2}})");
  EXPECT_EQ(read->GetNormalizationTime(), 9);
  EXPECT_EQ(read->Hidden(), 4);
  EXPECT_EQ(read->Ban->Code, 2);
}

TEST(FacadeTest, NamesThatRepeatInNamesModeFailAtRunTime) {
  Shadowing s;
  EXPECT_EQ(ToJsonStr(s), R"({"g2":0,"g":0,"a":0,"k":0})");
  // The clash exists only between member names. The short keys "g2" and "g" differ, so the default
  // mode above works.
  EXPECT_EQ(ErrorText<JsonException>([&] { ToJsonStr(s, true); }),
            "Found ambigous JSON name 'Grade' in the type Shadowing on field getter generation");
  // Reading fails even for an empty object, so the clash is found from the type and not from the
  // keys in the text.
  EXPECT_EQ(ErrorText<JsonException>([] { FromJsonStr<Shadowing>("{}", true); }),
            "Found ambigous JSON name 'Grade' in the type Shadowing on field setter generation");
}

TEST(FacadeTest, SelfReferenceNestsAndReadsAtDepth) {
  Node root;
  root.Name = "a";
  root.Child = std::make_shared<Node>();
  root.Child->Name = "b";
  root.Children.emplace(1);
  root.Children->front().Name = "c";
  std::string text = ToJsonStr(root);
  EXPECT_EQ(text, R"({"n":"a","c":{"n":"b"},"l":[{"n":"c"}]})");
  auto back = FromJsonStr<Node>(text);
  EXPECT_EQ(ToJsonStr(*back), text);
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += R"({"l":[)";
  for (int i = 0; i < 100; ++i) deep += "]}";
  auto nested = FromJsonStr<Node>(deep);
  int depth = 0;
  // Follows the first child at each level. The text opens 100 objects and the innermost list is
  // empty, so there are 99 steps down.
  for (const Node* n = &*nested; n->Children && !n->Children->empty(); n = &n->Children->front())
    ++depth;
  EXPECT_EQ(depth, 99);
}

TEST(FacadeTest, ACycleFailsInsteadOfRecursingForever) {
  auto node = std::make_shared<Node>();
  node->Child = node;
  // Compares the first 38 characters only, which leaves out the index where the limit was hit.
  EXPECT_EQ(ErrorText<JsonException>([&] { ToJsonStr(*node); }).substr(0, 38),
            "JSON nesting depth exceeds 512 at inde");
  // The node owns itself; without this it would never be freed.
  node->Child.reset();
}

TEST(FacadeTest, BindingRules) {
  auto d = FromJsonStr<Defaults>("{}");
  EXPECT_EQ(d->Text, "preset");
  EXPECT_EQ(d->Plain, "plain");
  // An explicit null overrides a preset: the optional becomes empty, and so do the plain string
  // and the list.
  d = FromJsonStr<Defaults>(R"({"t":null,"p":null,"i":null})");
  EXPECT_FALSE(d->Text);
  EXPECT_EQ(d->Plain, "");
  EXPECT_TRUE(d->Items.empty());
  // For a repeated key the later value wins, and a list is replaced, not extended. Keys are
  // case-sensitive, so "T" does not touch the text.
  d = FromJsonStr<Defaults>(R"({"n":1,"n":2,"T":"x","i":[1],"i":[2,3]})");
  EXPECT_EQ(d->Number, 2);
  EXPECT_EQ(d->Text, "preset");
  EXPECT_EQ(d->Items, (std::vector<int32_t>{2, 3}));
  d = FromJsonStr<Defaults>(R"({"f":{"c":1,"m":"x"},"f":{"c":2}})");
  EXPECT_EQ(d->Fault->Code, 2);
  EXPECT_FALSE(d->Fault->Message);  // replaced, not merged
  EXPECT_EQ(FromJsonStr<PrivateCtor>(R"({"v":3})")->Value, 3);
  EXPECT_EQ(ToJsonStr(PrivateCtor::Make(4)), R"({"v":4})");
  EXPECT_EQ(ToJsonStr(Dying{2}), R"({"k":2})");
  // The keys declared as removed may still appear, with a number or a list, and the read goes on
  // to "k".
  EXPECT_EQ(FromJsonStr<Dying>(R"({"i":1,"l":[1],"k":3})")->KillerTypeId, 3);
}

TEST(FacadeTest, WrongKindsAndSyntaxErrors) {
  // A JSON value of the wrong kind is a cast error, while a string that does not parse as an
  // integer, such as "1e5" below, is a format error.
  EXPECT_THROW(FromJsonStr<FaultDto>("[1]"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<FaultDto>(R"({"c":true})"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<FaultDto>(R"({"c":null})"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<FaultDto>(R"({"m":{}})"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<FaultDto>(R"({"c":"1e5"})"), base::FormatException);
  // A syntax error anywhere outranks a conversion failure before it.
  EXPECT_EQ(ErrorText<JsonException>([] { FromJsonStr<FaultDto>(R"({"c":true,"m" 1})"); }),
            "Expected colon at index 15");
  // The brace is at index 5; the message gives the position after it.
  EXPECT_EQ(ErrorText<JsonException>([] { FromJsonStr<FaultDto>(R"({"c":})"); }),
            "Unrecognized JSON token at index 6");
  // The record does not list "x", and the incomplete escape in its skipped value raises no error.
  EXPECT_EQ(ErrorText<JsonException>([] { FromJsonStr<FaultDto>(R"({"x":"\u1"})"); }),
            "<no failure>");
}

}  // namespace
}  // namespace json
