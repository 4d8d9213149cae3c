/*
 * Reads the documents with simdjson, either into a DOM or through On-Demand cursors that the
 * shared binders consume as they go. Each function keeps one static parser, so its buffers are
 * reused from call to call and a function must not run on two threads at once. Failures surface as
 * the library's exceptions.
 */
#include "codecs.h"
#include "documents_binding.h"
#include "row_binding.h"

namespace bench::simd {
namespace {

namespace od = simdjson::ondemand;

// On-Demand values are cursors: each is read once, in document order.
struct OnDemandAccess {
  static int64_t Int64(od::value& v) { return v.get_int64().value(); }
  static double Double(od::value& v) { return v.get_double().value(); }
  // The view lies in the parser's string buffer, which the next document overwrites; binders must
  // copy what they keep.
  static std::string_view Text(od::value& v) { return v.get_string().value(); }
  static bool IsNull(od::value& v) { return v.is_null().value(); }
  static bool Bool(od::value& v) { return v.get_bool().value(); }
  // V varies because the root comes as a document and nested objects as values.
  template <class V, class F>
  static void ForEachMember(V& v, F&& f) {
    for (od::field field : v.get_object()) {
      // The key is taken before the value, as the cursor only moves forward.
      std::string_view key = field.unescaped_key().value();
      f(key, field.value());
    }
  }
  template <class T, class F>
  static void ReadArray(od::value& v, std::vector<T>& out, F&& readItem) {
    // Nothing is reserved: learning the size would take an extra pass over the array.
    for (od::value item : v.get_array()) readItem(item, out.emplace_back());
  }
};

}  // namespace

size_t ParseDom(const simdjson::padded_string& text) {
  static simdjson::dom::parser parser;
  simdjson::dom::element root = parser.parse(text);
  return root.get_object().size();
}

StaticData ReadOnDemand(const simdjson::padded_string& text) {
  static od::parser parser;
  od::document doc = parser.iterate(text);
  return BindStaticData<OnDemandAccess>(doc);
}

Tweets ReadTweetsOnDemand(const simdjson::padded_string& text) {
  static od::parser parser;
  od::document doc = parser.iterate(text);
  return BindTweets<OnDemandAccess>(doc);
}

Citm ReadCitmOnDemand(const simdjson::padded_string& text) {
  static od::parser parser;
  od::document doc = parser.iterate(text);
  return BindCitm<OnDemandAccess>(doc);
}

FullTweets ReadFullTweetsOnDemand(const simdjson::padded_string& text) {
  static od::parser parser;
  od::document doc = parser.iterate(text);
  return BindFullTweets<OnDemandAccess>(doc);
}

}  // namespace bench::simd
