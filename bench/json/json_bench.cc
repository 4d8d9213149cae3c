// Parse, parse-and-bind and write of one static-data document, by our library and by the
// well-known ones, on the same bytes in memory. Every reader's records are checked against the
// generated ones before anything is timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "codecs.h"
#include "json/json_main.h"
#include "static_data.h"

namespace bench {
namespace {

constexpr size_t RowCount = 50'000;

struct Corpus {
  StaticData data = GenerateStaticData(RowCount);
  std::string text = Written(data);
  simdjson::padded_string padded{text};

  static std::string Written(const StaticData& data) {
    rapidjson::StringBuffer out;
    rapid::Write(data, out);
    return std::string(out.GetString(), out.GetSize());
  }
};

const Corpus& TheCorpus() {
  static const Corpus corpus;
  return corpus;
}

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
  explicit Document(const char* name) : text(ReadDocument(name)), padded(text) {
    records = json::FromJsonStr<T>(text).value();
  }
  std::string text;
  simdjson::padded_string padded;
  T records;
};

const Document<Tweets>& Twitter() {
  static const Document<Tweets> twitter("twitter.json");
  return twitter;
}
const Document<FullTweets>& FullTwitter() {
  static const Document<FullTweets> twitter("twitter.json");
  return twitter;
}
const Document<Citm>& TheCitm() {
  static const Document<Citm> citm("citm_catalog.json");
  return citm;
}

// MB/s over the bytes read or written, and the time per row.
void Count(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(TheCorpus().data.Rows.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class Read>
void ReadBench(benchmark::State& state, Read&& read) {
  for (auto _ : state) benchmark::DoNotOptimize(read());
  Count(state, TheCorpus().text.size());
}

// Parse only.
void Parse_Ours_Tree(benchmark::State& state) {
  ReadBench(state, [] { return json::Parse(TheCorpus().text); });
}
void Parse_Ours_Validate(benchmark::State& state) {
  ReadBench(state, [] {
    json::detail::ThrowSyntaxError(TheCorpus().text, 0);
    return 0;
  });
}
void Parse_RapidJson_Dom(benchmark::State& state) {
  ReadBench(state, [] { return rapid::ParseDom(TheCorpus().text); });
}
// The copy the in-situ parse writes into is made inside the timed loop (about 1 ms of ~20 MB).
void Parse_RapidJson_DomInsitu(benchmark::State& state) {
  std::string copy;
  ReadBench(state, [&] {
    copy = TheCorpus().text;
    return rapid::ParseInsitu(copy);
  });
}
void Parse_Simdjson_Dom(benchmark::State& state) {
  ReadBench(state, [] { return simd::ParseDom(TheCorpus().padded); });
}

// Parse and bind into the records.
void Read_Ours_FromJsonStr(benchmark::State& state) {
  ReadBench(state, [] { return json::FromJsonStr<StaticData>(TheCorpus().text); });
}
// Into one value that holds the previous read's records, reusing their storage.
void Read_Ours_Into(benchmark::State& state) {
  StaticData value;
  ReadBench(state, [&] { return json::FromJsonStrInto(TheCorpus().text, value); });
}
void Read_RapidJson_DomMapped(benchmark::State& state) {
  ReadBench(state, [] { return rapid::ReadDom(TheCorpus().text); });
}
void Read_RapidJson_Sax(benchmark::State& state) {
  ReadBench(state, [] { return rapid::ReadSax(TheCorpus().text); });
}
void Read_Simdjson_OnDemand(benchmark::State& state) {
  ReadBench(state, [] { return simd::ReadOnDemand(TheCorpus().padded); });
}
void Read_Nlohmann(benchmark::State& state) {
  ReadBench(state, [] { return nlohmann_json::Read(TheCorpus().text); });
}

// Write from the records. Each output starts empty and grows as its library grows it.
void Write_Ours_ToJsonStr(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = json::ToJsonStr(TheCorpus().data);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  Count(state, bytes);
}
void Write_RapidJson_Writer(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer out;
    rapid::Write(TheCorpus().data, out);
    bytes = out.GetSize();
    benchmark::DoNotOptimize(out.GetString());
  }
  Count(state, bytes);
}
void Write_Nlohmann(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = nlohmann_json::Write(TheCorpus().data);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  Count(state, bytes);
}

// The public benchmark documents: read into their records, and written from them.
template <class Doc, class Read>
void DocReadBench(benchmark::State& state, const Doc& doc, Read&& read) {
  for (auto _ : state) benchmark::DoNotOptimize(read(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.text.size()));
}
template <class Doc>
void DocReadIntoBench(benchmark::State& state, const Doc& doc) {
  std::remove_cvref_t<decltype(doc.records)> value;
  DocReadBench(state, doc, [&](auto& d) { return json::FromJsonStrInto(d.text, value); });
}
template <class Write>
void DocWriteBench(benchmark::State& state, Write&& write) {
  size_t bytes = 0;
  for (auto _ : state) bytes = write();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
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
  return out.GetSize();
}

void Twitter_Read_Ours(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return json::FromJsonStr<Tweets>(d.text); });
}
void Twitter_Read_Ours_Into(benchmark::State& state) { DocReadIntoBench(state, Twitter()); }
void Twitter_Read_RapidJson_DomMapped(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return rapid::ReadTweetsDom(d.text); });
}
void Twitter_Read_Simdjson_OnDemand(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return simd::ReadTweetsOnDemand(d.padded); });
}
void Twitter_Read_Nlohmann(benchmark::State& state) {
  DocReadBench(state, Twitter(), [](auto& d) { return nlohmann_json::ReadTweets(d.text); });
}
void Twitter_Write_Ours(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteOurs(Twitter().records); });
}
void Twitter_Write_RapidJson(benchmark::State& state) {
  DocWriteBench(state, [] { return WriteRapid(Twitter().records); });
}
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

BENCHMARK(Parse_Ours_Tree)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse_Ours_Validate)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse_RapidJson_Dom)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse_RapidJson_DomInsitu)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse_Simdjson_Dom)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Ours_FromJsonStr)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Ours_Into)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_RapidJson_DomMapped)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_RapidJson_Sax)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Simdjson_OnDemand)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(Write_Ours_ToJsonStr)->Unit(benchmark::kMillisecond);
BENCHMARK(Write_RapidJson_Writer)->Unit(benchmark::kMillisecond);
BENCHMARK(Write_Nlohmann)->Unit(benchmark::kMillisecond);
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

bool Check(const char* what, const StaticData& read) {
  if (read == TheCorpus().data) return true;
  std::fprintf(stderr, "json_bench: %s did not give the generated records\n", what);
  return false;
}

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
  T value;
  json::FromJsonStrInto(text, value);
  json::FromJsonStrInto(text, value);
  return value;
}

// On the public documents every other reader gives the records ours gives, those are not empty,
// and both writers' texts read back to them.
bool DocumentsAgree() {
  const auto& t = Twitter();
  const auto& f = FullTwitter();
  const auto& c = TheCitm();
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
  ok &= CheckDoc("twitter: our text read by RapidJSON",
                 rapid::ReadTweetsDom(json::ToJsonStr(t.records)), t.records);
  {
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

// The parse-only rows: every parser takes the text and finds the root's members.
bool ParsersAgree() {
  const Corpus& c = TheCorpus();
  const size_t members = rapid::ParseDom(c.text);
  std::string copy = c.text;
  const json::Value tree = json::Parse(c.text);
  json::detail::ThrowSyntaxError(c.text, 0);  // throws on a fault, as in its row
  const bool ok = members > 0 && rapid::ParseInsitu(copy) == members &&
                  simd::ParseDom(c.padded) == members &&
                  tree.GetKind() == json::Value::Kind::Object && tree.AsObject().size() == members;
  if (!ok) std::fprintf(stderr, "json_bench: the parsers do not agree on the root's members\n");
  return ok;
}

// Every reader gives the generated records, and every writer's text reads back to them.
bool AllAgree() {
  const Corpus& c = TheCorpus();
  bool ok = ParsersAgree();
  ok &= Check("our FromJsonStr", json::FromJsonStr<StaticData>(c.text).value());
  {
    StaticData reused = GenerateStaticData(RowCount / 2 + 7);
    json::FromJsonStrInto(c.text, reused);
    ok &= Check("our FromJsonStrInto over other records", reused);
  }
  ok &= Check("our Cast of Parse", json::Cast<StaticData>(json::Parse(c.text)).value());
  ok &= Check("RapidJSON DOM", rapid::ReadDom(c.text));
  ok &= Check("RapidJSON SAX", rapid::ReadSax(c.text));
  ok &= Check("simdjson On-Demand", simd::ReadOnDemand(c.padded));
  ok &= Check("nlohmann", nlohmann_json::Read(c.text));
  ok &= Check("our ToJsonStr read by RapidJSON", rapid::ReadSax(json::ToJsonStr(c.data)));
  ok &= Check("nlohmann's text read by us",
              json::FromJsonStr<StaticData>(nlohmann_json::Write(c.data)).value());
  ok &= DocumentsAgree();
  return ok;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const bench::Corpus& corpus = bench::TheCorpus();
  std::fprintf(stderr, "document: %zu rows, %zu bytes; simdjson implementation: %s\n",
               corpus.data.Rows.size(), corpus.text.size(),
               simdjson::get_active_implementation()->name().c_str());
  if (!bench::AllAgree()) return EXIT_FAILURE;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
