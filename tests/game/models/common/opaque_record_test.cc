#include "game/models/common/opaque_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "json/buffers/text_buffer.h"
#include "json/json_main.h"
#include "json/record.h"

namespace game {
namespace {

using Kept = OpaqueRecord<struct KeptTag>;

struct Holder {
  int32_t Id = 0;
  std::optional<Kept> Part;
  std::vector<Kept> Parts;

  JSON_RECORD(Holder, JF(Id, "i"), JF(Part, "p"), JF(Parts, "l"));
};

TEST(OpaqueRecordTest, WritesBackTheTextItWasReadFromIntoBothOutputs) {
  // Numbers stay numbers and strings strings; escapes, non-ASCII text and nesting are kept.
  const std::string text =
      R"({"i":3,"p":{"n":12,"s":"12","x":-1.5e3,"t":"Zo\u00eb \"q\" Zoë","a":[1,"1",null,true]},)"
      R"("l":[{},[2],"w",7,true,false]})";
  auto read = json::FromJsonStr<Holder>(text);
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->Part);
  EXPECT_EQ(read->Part->GetKind(), json::Value::Kind::Object);  // the tree is read as well
  EXPECT_EQ(json::ToJsonStr(*read), text);
  EXPECT_EQ(base::ToUtf8(json::ToJson(*read).ToString()), text);
  // Read from the UTF-16 buffer form too.
  auto fromBuffer = json::FromJson<Holder>(json::TextBuffer(base::ToUtf16(text)));
  ASSERT_TRUE(fromBuffer);
  EXPECT_EQ(json::ToJsonStr(*fromBuffer), text);
}

TEST(OpaqueRecordTest, OneWithoutSourceTextIsWrittenAsAnEmptyObject) {
  Holder built;
  built.Part = Kept(json::Value(json::Value::Object{{"n", json::Value("1")}}));
  EXPECT_EQ(json::ToJsonStr(built), R"({"i":0,"p":{},"l":[]})");
  // A tree keeps no difference between numbers and strings: a cast record has no text.
  auto cast = json::Cast<Holder>(json::Parse(R"({"p":{"n":1}})"));
  ASSERT_TRUE(cast && cast->Part);
  EXPECT_TRUE(cast->Part->Source.empty());
  EXPECT_EQ(json::ToJsonStr(*cast), R"({"i":0,"p":{},"l":[]})");
}

}  // namespace
}  // namespace game
