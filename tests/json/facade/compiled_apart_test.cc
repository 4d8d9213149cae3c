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

JSON_RECORD_DEFINE(PartApart);
JSON_RECORD_DEFINE(BaseApart);
JSON_RECORD_DEFINE(WholeApart);

}  // namespace apart_test

namespace {

using apart_test::BaseApart;
using apart_test::Derived;
using apart_test::PartApart;
using apart_test::PartInline;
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
