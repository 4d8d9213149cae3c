#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "json/json_main.h"
#include "json/record_define.h"
#include "json/writers/json2_writer.h"

namespace json {
// Records with external linkage: a record compiled apart defines entry points that a unit need
// not call.
namespace apart_test {

// Each record twice: with its contract compiled apart (…Apart) and inline (…Inline); both must
// give the same text and values everywhere.
struct PartApart {
  int32_t Grade = 0;
  std::string Name;
  JSON_RECORD_DECL(PartApart, JF(Grade, "g"), JF(Name, "n"));
};
struct PartInline {
  int32_t Grade = 0;
  std::string Name;
  JSON_RECORD(PartInline, JF(Grade, "g"), JF(Name, "n"));
};

struct BaseApart {
  int64_t Revision = 0;
  JSON_RECORD_DECL(BaseApart, JF(Revision, "r"));
};

template <class Part, class Self>
struct Whole : BaseApart {
  std::optional<Part> Main;
  std::vector<Part> Parts;
  std::shared_ptr<Self> Next;
  int32_t Random = 0;
};

struct WholeApart : Whole<PartApart, WholeApart> {
  JSON_RECORD_BASE_DECL(WholeApart, BaseApart, JF(Main, "m"), JF(Parts, "p"), JF(Next, "x"),
                        JP(Random, "v"));
};
struct WholeInline : Whole<PartInline, WholeInline> {
  JSON_RECORD_BASE(WholeInline, BaseApart, JF(Main, "m"), JF(Parts, "p"), JF(Next, "x"),
                   JP(Random, "v"));
};

// Derives from a record compiled apart without being one itself: it is written and read as
// itself, never as its base.
struct Derived : BaseApart {
  std::string Tag;
  JSON_RECORD_BASE(Derived, BaseApart, JF(Tag, "t"));
};

// A record of bounded members, which a holder writes into its own room when the record is
// inline and through the entry point when it is compiled apart.
struct PointApart {
  int32_t X = 0;
  bool On = false;
  JSON_RECORD_DECL(PointApart, JF(X, "x"), JF(On, "o"));
};
struct PointInline {
  int32_t X = 0;
  bool On = false;
  JSON_RECORD(PointInline, JF(X, "x"), JF(On, "o"));
};

template <class Point>
struct Track {
  std::optional<Point> First;
  std::vector<Point> Points;
  Point Last;
  int32_t Count = 0;
};
struct TrackApart : Track<PointApart> {
  JSON_RECORD(TrackApart, JF(First, "f"), JF(Points, "p"), JF(Last, "l"), JF(Count, "c"));
};
struct TrackInline : Track<PointInline> {
  JSON_RECORD(TrackInline, JF(First, "f"), JF(Points, "p"), JF(Last, "l"), JF(Count, "c"));
};

// Compiled apart and defined nowhere, with a repeated key that fails where its contract is
// built: this unit compiles only while a unit that writes and reads a record compiled apart
// never builds the record's member list. Never called, so nothing links against it.
struct RepeatedKeyApart {
  int32_t Code = 0;
  int32_t Count = 0;
  JSON_RECORD_DECL(RepeatedKeyApart, JF(Code, "c"), JF(Count, "c"));
};
[[maybe_unused]] inline std::optional<RepeatedKeyApart> RoundTripRepeatedKey(
    const std::vector<RepeatedKeyApart>& records) {
  return FromJsonStr<RepeatedKeyApart>(ToJsonStr(records));
}

JSON_RECORD_DEFINE(PartApart);
JSON_RECORD_DEFINE(BaseApart);
JSON_RECORD_DEFINE(WholeApart);
JSON_RECORD_DEFINE(PointApart);

}  // namespace apart_test

namespace {

using apart_test::BaseApart;
using apart_test::Derived;
using apart_test::PartApart;
using apart_test::PartInline;
using apart_test::PointApart;
using apart_test::PointInline;
using apart_test::TrackApart;
using apart_test::TrackInline;
using apart_test::WholeApart;
using apart_test::WholeInline;

template <class W, class P>
W MakeWhole() {
  W whole;
  whole.Revision = 12;
  whole.Main = P{3, "main"};
  whole.Parts = {P{1, "a\"b"}, P{2, ""}};
  whole.Next = std::make_shared<W>();
  whole.Next->Revision = 13;
  whole.Random = -4;
  return whole;
}

template <class W>
std::string TextsOf(const W& whole) {
  std::string texts = ToJsonStr(whole) + "|" + ToJsonStr(whole, true) + "|";
  TextBuffer buffer = ToJson(whole);
  texts += base::ToUtf8(buffer.ToString()) + "|";
  Json2WriterStr nulls(false, true);
  texts += nulls.Serialize(whole) + "|";
  Json2Writer writer;
  texts += base::ToUtf8(writer.Serialize(whole).ToString());
  return texts;
}

TEST(CompiledApartTest, WritesAsTheInlineContractOnEveryOutput) {
  std::string apart = TextsOf(MakeWhole<WholeApart, PartApart>());
  EXPECT_EQ(apart, TextsOf(MakeWhole<WholeInline, PartInline>()));
  EXPECT_NE(apart.find(R"({"m":{"g":3,"n":"main"},"p":[{"g":1,"n":"a\"b"},{"g":2,"n":""}])"),
            std::string::npos)
      << apart;
}

TEST(CompiledApartTest, ReadsAsTheInlineContractFromEverySource) {
  const std::string text = ToJsonStr(MakeWhole<WholeInline, PartInline>());
  for (bool ignoreNames : {false, true}) {
    SCOPED_TRACE(ignoreNames);
    const std::string source = ToJsonStr(MakeWhole<WholeInline, PartInline>(), ignoreNames);
    std::optional<WholeApart> read = FromJsonStr<WholeApart>(source, ignoreNames);
    ASSERT_TRUE(read);
    EXPECT_EQ(ToJsonStr(*read, ignoreNames), source);

    WholeApart into = MakeWhole<WholeApart, PartApart>();
    into.Parts.push_back(PartApart{9, "gone"});
    EXPECT_TRUE(FromJsonStrInto(source, into, ignoreNames));
    EXPECT_EQ(ToJsonStr(into, ignoreNames), source);
  }
  std::optional<WholeApart> cast = Cast<WholeApart>(Parse(text));
  ASSERT_TRUE(cast);
  EXPECT_EQ(ToJsonStr(*cast), text);
  EXPECT_FALSE(FromJsonStr<WholeApart>("null"));
}

template <class T, class P>
T MakeTrack() {
  T track;
  track.First = P{-7, true};
  for (int32_t i = 0; i < 70; ++i) track.Points.push_back(P{i * 1000003, i % 3 == 0});
  track.Last = P{2147483647, false};
  track.Count = -2147483647 - 1;
  return track;
}

// Bounded records compiled apart, in an optional, a sequence longer than one room's chunk and a
// plain member: the same texts as inline ones, and read back whole.
TEST(CompiledApartTest, BoundedRecordsHeldByOthersWriteAndReadAsInline) {
  std::string apart = TextsOf(MakeTrack<TrackApart, PointApart>());
  EXPECT_EQ(apart, TextsOf(MakeTrack<TrackInline, PointInline>()));
  EXPECT_NE(apart.find(R"({"f":{"x":-7,"o":1},"p":[{"x":0,"o":1},{"x":1000003,"o":0})"),
            std::string::npos)
      << apart;
  for (bool ignoreNames : {false, true}) {
    SCOPED_TRACE(ignoreNames);
    const std::string source = ToJsonStr(MakeTrack<TrackInline, PointInline>(), ignoreNames);
    std::optional<TrackApart> read = FromJsonStr<TrackApart>(source, ignoreNames);
    ASSERT_TRUE(read);
    EXPECT_EQ(ToJsonStr(*read, ignoreNames), source);
  }
}

TEST(CompiledApartTest, ARecordDerivedFromOneIsItsOwn) {
  Derived derived;
  derived.Revision = 5;
  derived.Tag = "t1";
  EXPECT_EQ(ToJsonStr(derived), R"({"t":"t1","r":5})");
  std::optional<Derived> back = FromJsonStr<Derived>(R"({"r":6,"t":"t2"})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Revision, 6);
  EXPECT_EQ(back->Tag, "t2");
}

}  // namespace
}  // namespace json
