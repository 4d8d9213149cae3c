// Read and write of the public benchmark documents (twitter.json, citm_catalog.json) into their
// records, by our library and by the well-known ones.

#include "documents_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "codecs.h"
#include "json/json_main.h"

namespace bench {
namespace {

// Binary mode keeps the bytes as they are on disk, so text.size() is the true byte count behind
// the MB/s figures. A file that cannot be opened throws instead of giving an empty document.
std::string ReadDocument(const char* name) {
  std::string path = std::string(JSON_BENCH_DOCUMENTS) + "/" + name;
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("json_bench: cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// One public benchmark document, its records as our reader gives them (every other reader is
// checked against these), and its text padded for simdjson.
template <class T>
struct Document {
  // Members are initialised in declaration order, so text must stay declared before padded, which
  // is built from it. The records are filled last, from the finished text.
  explicit Document(const char* name) : text(ReadDocument(name)), padded(text) {
    records = json::FromJsonStr<T>(text).value();
  }
  // The bytes our reader, RapidJSON and nlohmann parse. Its size is also the byte count credited
  // to every read row, simdjson's included, so the padding never inflates a rate.
  std::string text;
  simdjson::padded_string padded;
  T records;
};

// The file is read and parsed once, on the first call, and later calls return the same object.
// DocumentsAgree makes that first call before any row is timed.
const Document<Tweets>& Twitter() {
  static const Document<Tweets> twitter("twitter.json");
  return twitter;
}
// Loads the same file as Twitter() but binds it into the wider records. The two hold separate
// copies of the text, so either can be used without the other.
const Document<FullTweets>& FullTwitter() {
  static const Document<FullTweets> twitter("twitter.json");
  return twitter;
}
const Document<Citm>& TheCitm() {
  static const Document<Citm> citm("citm_catalog.json");
  return citm;
}

// The public benchmark documents: read into their records, and written from them.
template <class Doc, class Read>
void DocReadBench(benchmark::State& state, const Doc& doc, Read&& read) {
  // The result is a temporary destroyed in the same iteration, so a row that returns records by
  // value is also timed for freeing them. DoNotOptimize keeps the compiler from dropping a read
  // whose result nobody uses.
  for (auto _ : state) benchmark::DoNotOptimize(read(doc));
  // Total bytes over the whole run: 1,000 iterations of a 600,000-byte text report 600,000,000
  // bytes, which the library divides by the elapsed time.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.text.size()));
}
template <class Doc>
void DocReadIntoBench(benchmark::State& state, const Doc& doc) {
  // Declared outside the timed loop on purpose: the first iteration fills an empty value, and each
  // later one reads over the records the previous one left. Moving it into the lambda would turn
  // this into another fresh read.
  std::remove_cvref_t<decltype(doc.records)> value;
  DocReadBench(state, doc, [&](auto& d) { return json::FromJsonStrInto(d.text, value); });
}
template <class Write>
void DocWriteBench(benchmark::State& state, Write&& write) {
  size_t bytes = 0;
  // Only the last size is kept. That is enough because every iteration writes the same unchanged
  // records and so gives the same length.
  for (auto _ : state) bytes = write();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
// The string is created and destroyed inside each call, so its growth and release are part of the
// measured time. Passing the data pointer to DoNotOptimize makes the written text count as used.
template <class T>
size_t WriteOurs(const T& records) {
  std::string text = json::ToJsonStr(records);
  benchmark::DoNotOptimize(text.data());
  return text.size();
}
template <class T>
size_t WriteRapid(const T& records) {
  rapidjson::StringBuffer out;
  rapid::Write(records, out);
  benchmark::DoNotOptimize(out.GetString());
  // GetSize leaves out the terminating null that GetString puts after the text, so the count is
  // comparable with text.size() in WriteOurs.
  return out.GetSize();
}

// The document is fetched as an argument, before the timed loop starts. The rows below follow the
// same pattern and differ only in the reader called and the text it is given.
void Twitter_Read_Ours(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return json::FromJsonStr<Tweets>(d.text); });
}
void Twitter_Read_Ours_Into(benchmark::State& state) { DocReadIntoBench(state, Twitter()); }
void Twitter_Read_RapidJson_DomMapped(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return rapid::ReadTweetsDom(d.text); });
}
// simdjson may load bytes past the end of the JSON, so it gets the padded copy rather than the
// plain text.
void Twitter_Read_Simdjson_OnDemand(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return simd::ReadTweetsOnDemand(d.padded); });
}
void Twitter_Read_Nlohmann(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return nlohmann_json::ReadTweets(d.text); });
}
// Twitter() is called inside the timed lambda, but by then it only checks that its static is
// initialised, which is negligible beside the write.
void Twitter_Write_Ours(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteOurs(Twitter().records); });
}
void Twitter_Write_RapidJson(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteRapid(Twitter().records); });
}
// These rows read the same bytes as the Twitter_Read rows, so a difference in speed comes from how
// much of the document is kept in the records.
void TwitterFull_Read_Ours(benchmark::State& state) {
  DocReadBench(state, FullTwitter(), [](auto& d) { return json::FromJsonStr<FullTweets>(d.text); });
}
void TwitterFull_Read_Ours_Into(benchmark::State& state) { DocReadIntoBench(state, FullTwitter()); }
void TwitterFull_Read_RapidJson_DomMapped(benchmark::State& state) {
  DocReadBench(state, FullTwitter(), [](auto& d) { return rapid::ReadFullTweetsDom(d.text); });
}
void TwitterFull_Read_Simdjson_OnDemand(benchmark::State& state) {
  DocReadBench(state, FullTwitter(),
               [](auto& d) { return simd::ReadFullTweetsOnDemand(d.padded); });
}
void TwitterFull_Read_Nlohmann(benchmark::State& state) {
  DocReadBench(state, FullTwitter(), [](auto& d) { return nlohmann_json::ReadFullTweets(d.text); });
}
void TwitterFull_Write_Ours(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteOurs(FullTwitter().records); });
}
void TwitterFull_Write_RapidJson(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteRapid(FullTwitter().records); });
}
void Citm_Read_Ours(benchmark::State& state) {
  DocReadBench(state, TheCitm(), [](auto& d) { return json::FromJsonStr<Citm>(d.text); });
}
void Citm_Read_Ours_Into(benchmark::State& state) { DocReadIntoBench(state, TheCitm()); }
void Citm_Read_RapidJson_DomMapped(benchmark::State& state) {
  DocReadBench(state, TheCitm(), [](auto& d) { return rapid::ReadCitmDom(d.text); });
}
void Citm_Read_Simdjson_OnDemand(benchmark::State& state) {
  DocReadBench(state, TheCitm(), [](auto& d) { return simd::ReadCitmOnDemand(d.padded); });
}
void Citm_Read_Nlohmann(benchmark::State& state) {
  DocReadBench(state, TheCitm(), [](auto& d) { return nlohmann_json::ReadCitm(d.text); });
}
void Citm_Write_Ours(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteOurs(TheCitm().records); });
}
void Citm_Write_RapidJson(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteRapid(TheCitm().records); });
}

// Registration only stores the function and its name. No document is loaded until the checks or a
// row ask for one.
BENCHMARK(Twitter_Read_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Twitter_Read_Ours_Into)->Unit(benchmark::kMicrosecond);
BENCHMARK(Twitter_Read_RapidJson_DomMapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(Twitter_Read_Simdjson_OnDemand)->Unit(benchmark::kMicrosecond);
BENCHMARK(Twitter_Read_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(Twitter_Write_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Twitter_Write_RapidJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwitterFull_Read_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwitterFull_Read_Ours_Into)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwitterFull_Read_RapidJson_DomMapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwitterFull_Read_Simdjson_OnDemand)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwitterFull_Read_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwitterFull_Write_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwitterFull_Write_RapidJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(Citm_Read_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Citm_Read_Ours_Into)->Unit(benchmark::kMicrosecond);
BENCHMARK(Citm_Read_RapidJson_DomMapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(Citm_Read_Simdjson_OnDemand)->Unit(benchmark::kMicrosecond);
BENCHMARK(Citm_Read_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(Citm_Write_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Citm_Write_RapidJson)->Unit(benchmark::kMicrosecond);

// Returns false instead of throwing, so the caller can go on to the remaining checks. T needs an
// operator== that covers every member worth checking.
template <class T>
bool CheckDoc(const char* what, const T& read, const T& expected) {
  if (read == expected) return true;
  std::fprintf(stderr, "json_bench: %s did not give our reader's records\n", what);
  return false;
}

// Our read of the text into a value that holds the read of the same text, as the benchmark
// rows read it.
template <class T>
T ReadTwice(std::string_view text) {
  // The first read starts from an empty value and the second from a full one. A reader that
  // appended instead of replacing would turn 100 statuses into 200 here and fail the comparison.
  T value;
  json::FromJsonStrInto(text, value);
  json::FromJsonStrInto(text, value);
  return value;
}

}  // namespace

// Results are joined with &=, which does not short-circuit, so every check runs and one run
// reports all the readers that disagree.
bool DocumentsAgree() {
  const auto& t = Twitter();
  const auto& f = FullTwitter();
  const auto& c = TheCitm();
  // Two readers that both found nothing would compare equal, so the reference records must first
  // be shown to hold data. The order matters: back() is valid only after the test that Statuses is
  // not empty.
  bool ok = !t.records.Statuses.empty() && !c.records.Performances.empty() &&
            !f.records.Statuses.empty() && !f.records.Statuses.back().User.ScreenName.empty();
  if (!ok) std::fprintf(stderr, "json_bench: a public document read as empty\n");
  ok &= CheckDoc("twitter: our FromJsonStrInto, twice", ReadTwice<Tweets>(t.text), t.records);
  ok &= CheckDoc("twitter full: our FromJsonStrInto, twice", ReadTwice<FullTweets>(f.text),
                 f.records);
  ok &= CheckDoc("citm: our FromJsonStrInto, twice", ReadTwice<Citm>(c.text), c.records);
  ok &= CheckDoc("twitter: RapidJSON DOM", rapid::ReadTweetsDom(t.text), t.records);
  ok &= CheckDoc("twitter: simdjson On-Demand", simd::ReadTweetsOnDemand(t.padded), t.records);
  ok &= CheckDoc("twitter: nlohmann", nlohmann_json::ReadTweets(t.text), t.records);
  // Reading our output with another library tests our writer independently. A mistake shared by
  // our writer and our reader would cancel out if we read it back ourselves.
  ok &= CheckDoc("twitter: our text read by RapidJSON",
                 rapid::ReadTweetsDom(json::ToJsonStr(t.records)), t.records);
  {
    // The view passed to our reader points into this buffer, so the buffer has to outlive the
    // read. The block then releases it before the next document is checked.
    rapidjson::StringBuffer partial;
    rapid::Write(t.records, partial);
    ok &= CheckDoc(
        "twitter: RapidJSON's text read by us",
        json::FromJsonStr<Tweets>(std::string_view(partial.GetString(), partial.GetSize())).value(),
        t.records);
  }
  ok &= CheckDoc("twitter full: RapidJSON DOM", rapid::ReadFullTweetsDom(f.text), f.records);
  ok &= CheckDoc("twitter full: simdjson On-Demand", simd::ReadFullTweetsOnDemand(f.padded),
                 f.records);
  ok &= CheckDoc("twitter full: nlohmann", nlohmann_json::ReadFullTweets(f.text), f.records);
  ok &= CheckDoc("twitter full: our text read by RapidJSON",
                 rapid::ReadFullTweetsDom(json::ToJsonStr(f.records)), f.records);
  {
    rapidjson::StringBuffer full;
    rapid::Write(f.records, full);
    ok &= CheckDoc(
        "twitter full: RapidJSON's text read by us",
        json::FromJsonStr<FullTweets>(std::string_view(full.GetString(), full.GetSize())).value(),
        f.records);
  }
  ok &= CheckDoc("citm: RapidJSON DOM", rapid::ReadCitmDom(c.text), c.records);
  ok &= CheckDoc("citm: simdjson On-Demand", simd::ReadCitmOnDemand(c.padded), c.records);
  ok &= CheckDoc("citm: nlohmann", nlohmann_json::ReadCitm(c.text), c.records);
  ok &= CheckDoc("citm: our text read by RapidJSON", rapid::ReadCitmDom(json::ToJsonStr(c.records)),
                 c.records);
  rapidjson::StringBuffer out;
  rapid::Write(c.records, out);
  ok &= CheckDoc("citm: RapidJSON's text read by us",
                 json::FromJsonStr<Citm>(std::string_view(out.GetString(), out.GetSize())).value(),
                 c.records);
  return ok;
}

}  // namespace bench
