// Parse, parse-and-bind and write of one static-data document, by our library and by the
// well-known ones, on the same bytes in memory (documents_bench.cc: the same of the public
// benchmark documents). Every reader's records are checked against the generated ones before
// anything is timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codecs.h"
#include "documents_bench.h"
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

bool Check(const char* what, const StaticData& read) {
  if (read == TheCorpus().data) return true;
  std::fprintf(stderr, "json_bench: %s did not give the generated records\n", what);
  return false;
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
