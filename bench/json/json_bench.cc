// Parse, bind and write a document shaped like the game's static data, with this library and
// with RapidJSON, simdjson and nlohmann-json, on the same bytes in memory. Before timing, every
// library's structs are checked to equal ours.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include "core/system/dictionary.h"
#include "json/json_main.h"

namespace {

struct Part {
  int32_t Key = 0;
  double Value = 0;
  JSON_RECORD(Part, JF(Key, "k"), JF(Value, "v"));
};

struct Row {
  int32_t Id = 0;
  int64_t Big = 0;
  double Weight = 0;
  double Ratio = 0;
  bool Active = false;
  bool Hidden = false;
  std::string Name;
  std::optional<std::string> Note;
  std::vector<int32_t> Tags;
  std::vector<Part> Parts;
  core::Dictionary<int32_t, int32_t> Costs;
  std::optional<int32_t> Level;
  int32_t Kind = 0;
  int32_t Order = 0;
  std::string Code;
  JSON_RECORD(Row, JF(Id, "i"), JF(Big, "b"), JF(Weight, "w"), JF(Ratio, "r"), JF(Active, "a"), JF(Hidden, "h"),
              JF(Name, "n"), JF(Note, "o"), JF(Tags, "t"), JF(Parts, "p"), JF(Costs, "c"), JF(Level, "l"),
              JF(Kind, "k"), JF(Order, "s"), JF(Code, "d"));
};

struct Doc {
  std::vector<Row> Rows;
  JSON_RECORD(Doc, JF(Rows, "rows"));
};

Doc MakeDoc(int rows) {
  std::mt19937 random(12345);
  auto pick = [&](int n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  const char* words[] = {"sword", "shield \"great\"", "axe\\old", "bow\nlong", "helm", "boots of speed"};
  Doc doc;
  doc.Rows.resize(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    Row& r = doc.Rows[static_cast<size_t>(i)];
    r.Id = i;
    r.Big = int64_t{1} << 40 | pick(1 << 30);
    r.Weight = pick(100000) / 100.0;
    r.Ratio = 1.0 / (1 + pick(1000));
    r.Active = pick(2) == 1;
    r.Hidden = pick(5) == 0;
    r.Name = std::string(words[pick(6)]) + " " + std::to_string(i);
    if (pick(3) == 0) r.Note = "note " + std::to_string(pick(1000));
    for (int t = pick(6); t > 0; --t) r.Tags.push_back(pick(500));
    for (int p = pick(4); p > 0; --p) r.Parts.push_back(Part{pick(100), pick(10000) / 7.0});
    for (int c = pick(4); c > 0; --c) r.Costs.TryAdd(pick(50), pick(10000));
    if (pick(2) == 0) r.Level = pick(60);
    r.Kind = pick(20);
    r.Order = -pick(100);
    r.Code = "C" + std::to_string(pick(100000));
  }
  return doc;
}

const std::string& Text() {
  static const std::string text = json::ToJsonStr(MakeDoc(60000));
  return text;
}

int32_t KeyInt(std::string_view key) {
  int32_t v = 0;
  std::from_chars(key.data(), key.data() + key.size(), v);
  return v;
}

// RapidJSON DOM with a hand mapping.
Doc FromRapidDom(const rapidjson::Document& d) {
  Doc doc;
  const auto& rows = d["rows"];
  doc.Rows.reserve(rows.Size());
  for (const auto& o : rows.GetArray()) {
    Row& r = doc.Rows.emplace_back();
    for (const auto& m : o.GetObject()) {
      std::string_view k(m.name.GetString(), m.name.GetStringLength());
      const auto& v = m.value;
      if (k == "i") r.Id = v.GetInt();
      else if (k == "b") r.Big = v.GetInt64();
      else if (k == "w") r.Weight = v.GetDouble();
      else if (k == "r") r.Ratio = v.GetDouble();
      else if (k == "a") r.Active = v.GetInt() != 0;
      else if (k == "h") r.Hidden = v.GetInt() != 0;
      else if (k == "n") r.Name.assign(v.GetString(), v.GetStringLength());
      else if (k == "o") r.Note.emplace(v.GetString(), v.GetStringLength());
      else if (k == "t") for (const auto& t : v.GetArray()) r.Tags.push_back(t.GetInt());
      else if (k == "p")
        for (const auto& p : v.GetArray()) r.Parts.push_back(Part{p["k"].GetInt(), p["v"].GetDouble()});
      else if (k == "c")
        for (const auto& c : v.GetObject()) r.Costs.Add(KeyInt(c.name.GetString()), c.value.GetInt());
      else if (k == "l") r.Level = v.GetInt();
      else if (k == "k") r.Kind = v.GetInt();
      else if (k == "s") r.Order = v.GetInt();
      else if (k == "d") r.Code.assign(v.GetString(), v.GetStringLength());
    }
  }
  return doc;
}

constexpr unsigned RapidFlags = rapidjson::kParseFullPrecisionFlag;

Doc RapidDom(const std::string& text) {
  rapidjson::Document d;
  d.Parse<RapidFlags>(text.data(), text.size());
  return FromRapidDom(d);
}

// simdjson On-Demand straight into the structs.
Doc SimdOnDemand(simdjson::ondemand::parser& parser, const simdjson::padded_string& text) {
  Doc doc;
  auto d = parser.iterate(text);
  for (auto o : d["rows"].get_array()) {
    Row& r = doc.Rows.emplace_back();
    for (auto field : o.get_object()) {
      std::string_view k = field.unescaped_key().value();
      auto v = field.value();
      if (k == "i") r.Id = static_cast<int32_t>(int64_t(v));
      else if (k == "b") r.Big = int64_t(v);
      else if (k == "w") r.Weight = double(v);
      else if (k == "r") r.Ratio = double(v);
      else if (k == "a") r.Active = int64_t(v) != 0;
      else if (k == "h") r.Hidden = int64_t(v) != 0;
      else if (k == "n") r.Name = std::string_view(v);
      else if (k == "o") r.Note = std::string(std::string_view(v));
      else if (k == "t") for (auto t : v.get_array()) r.Tags.push_back(static_cast<int32_t>(int64_t(t)));
      else if (k == "p")
        for (auto p : v.get_array()) {
          Part part;
          for (auto pf : p.get_object()) {
            std::string_view pk = pf.unescaped_key().value();
            if (pk == "k") part.Key = static_cast<int32_t>(int64_t(pf.value()));
            else if (pk == "v") part.Value = double(pf.value());
          }
          r.Parts.push_back(part);
        }
      else if (k == "c")
        for (auto c : v.get_object()) {
          int32_t key = KeyInt(c.unescaped_key().value());
          r.Costs.Add(key, static_cast<int32_t>(int64_t(c.value())));
        }
      else if (k == "l") r.Level = static_cast<int32_t>(int64_t(v));
      else if (k == "k") r.Kind = static_cast<int32_t>(int64_t(v));
      else if (k == "s") r.Order = static_cast<int32_t>(int64_t(v));
      else if (k == "d") r.Code = std::string_view(v);
    }
  }
  return doc;
}

Doc Nlohmann(const std::string& text) {
  auto j = nlohmann::ordered_json::parse(text);
  Doc doc;
  for (const auto& o : j["rows"]) {
    Row& r = doc.Rows.emplace_back();
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& k = it.key();
      const auto& v = it.value();
      if (k == "i") r.Id = v.get<int32_t>();
      else if (k == "b") r.Big = v.get<int64_t>();
      else if (k == "w") r.Weight = v.get<double>();
      else if (k == "r") r.Ratio = v.get<double>();
      else if (k == "a") r.Active = v.get<int>() != 0;
      else if (k == "h") r.Hidden = v.get<int>() != 0;
      else if (k == "n") r.Name = v.get<std::string>();
      else if (k == "o") r.Note = v.get<std::string>();
      else if (k == "t") for (const auto& t : v) r.Tags.push_back(t.get<int32_t>());
      else if (k == "p") for (const auto& p : v) r.Parts.push_back(Part{p["k"].get<int32_t>(), p["v"].get<double>()});
      else if (k == "c") for (auto c = v.begin(); c != v.end(); ++c) r.Costs.Add(KeyInt(c.key()), c.value().get<int32_t>());
      else if (k == "l") r.Level = v.get<int32_t>();
      else if (k == "k") r.Kind = v.get<int32_t>();
      else if (k == "s") r.Order = v.get<int32_t>();
      else if (k == "d") r.Code = v.get<std::string>();
    }
  }
  return doc;
}

// RapidJSON's writer from the structs, flags written as 1 and 0 so the text has our shape.
std::string RapidWrite(const Doc& doc) {
  rapidjson::StringBuffer sb;
  sb.Reserve(Text().size());
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartObject();
  w.Key("rows");
  w.StartArray();
  for (const Row& r : doc.Rows) {
    w.StartObject();
    w.Key("i"), w.Int(r.Id);
    w.Key("b"), w.Int64(r.Big);
    w.Key("w"), w.Double(r.Weight);
    w.Key("r"), w.Double(r.Ratio);
    w.Key("a"), w.Int(r.Active ? 1 : 0);
    w.Key("h"), w.Int(r.Hidden ? 1 : 0);
    w.Key("n"), w.String(r.Name.data(), static_cast<rapidjson::SizeType>(r.Name.size()));
    if (r.Note) w.Key("o"), w.String(r.Note->data(), static_cast<rapidjson::SizeType>(r.Note->size()));
    w.Key("t"), w.StartArray();
    for (int32_t t : r.Tags) w.Int(t);
    w.EndArray();
    w.Key("p"), w.StartArray();
    for (const Part& p : r.Parts) {
      w.StartObject(), w.Key("k"), w.Int(p.Key), w.Key("v"), w.Double(p.Value), w.EndObject();
    }
    w.EndArray();
    w.Key("c"), w.StartObject();
    for (const auto& [key, value] : r.Costs) {
      char buf[16];
      auto end = std::to_chars(buf, buf + sizeof buf, key).ptr;
      w.Key(buf, static_cast<rapidjson::SizeType>(end - buf));
      w.Int(value);
    }
    w.EndObject();
    if (r.Level) w.Key("l"), w.Int(*r.Level);
    w.Key("k"), w.Int(r.Kind);
    w.Key("s"), w.Int(r.Order);
    w.Key("d"), w.String(r.Code.data(), static_cast<rapidjson::SizeType>(r.Code.size()));
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(sb.GetString(), sb.GetSize());
}

const Doc& Ours() {
  static const Doc doc = *json::FromJsonStr<Doc>(Text());
  return doc;
}

void CheckEqual(const Doc& other, const char* library) {
  if (json::ToJsonStr(other) != json::ToJsonStr(Ours())) {
    std::fprintf(stderr, "%s produced different structs\n", library);
    std::abort();
  }
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
  state.counters["rows"] = static_cast<double>(Ours().Rows.size());
}

void ParseOurTree(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(json::Parse(Text()));
  Bytes(state);
}
void ParseOurValidate(benchmark::State& state) {
  for (auto _ : state) {
    json::JsonReaderStr reader(Text());
    reader.SkipValue(reader.NextToken());
  }
  Bytes(state);
}
void ParseRapidDom(benchmark::State& state) {
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse<RapidFlags>(Text().data(), Text().size());
    benchmark::DoNotOptimize(d.IsObject());
  }
  Bytes(state);
}
void ParseRapidDomInSitu(benchmark::State& state) {
  std::string copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = Text();
    state.ResumeTiming();
    rapidjson::Document d;
    d.ParseInsitu<RapidFlags>(copy.data());
    benchmark::DoNotOptimize(d.IsObject());
  }
  Bytes(state);
}
void ParseSimdDom(benchmark::State& state) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(Text());
  for (auto _ : state) benchmark::DoNotOptimize(parser.parse(padded).is_object());
  Bytes(state);
}

void BindOurs(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(json::FromJsonStr<Doc>(Text()));
  Bytes(state);
}
void BindRapidDom(benchmark::State& state) {
  CheckEqual(RapidDom(Text()), "RapidJSON DOM");
  for (auto _ : state) benchmark::DoNotOptimize(RapidDom(Text()));
  Bytes(state);
}
void BindSimdOnDemand(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  simdjson::padded_string padded(Text());
  CheckEqual(SimdOnDemand(parser, padded), "simdjson On-Demand");
  for (auto _ : state) benchmark::DoNotOptimize(SimdOnDemand(parser, padded));
  Bytes(state);
}
void BindNlohmann(benchmark::State& state) {
  CheckEqual(Nlohmann(Text()), "nlohmann-json");
  for (auto _ : state) benchmark::DoNotOptimize(Nlohmann(Text()));
  Bytes(state);
}

void WriteOurs(benchmark::State& state) {
  if (json::ToJsonStr(Ours()) != Text()) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(json::ToJsonStr(Ours()));
  Bytes(state);
}
void WriteRapid(benchmark::State& state) {
  if (json::ToJsonStr(*json::FromJsonStr<Doc>(RapidWrite(Ours()))) != Text()) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(RapidWrite(Ours()));
  Bytes(state);
}
void WriteNlohmann(benchmark::State& state) {
  auto j = nlohmann::ordered_json::parse(Text());
  for (auto _ : state) benchmark::DoNotOptimize(j.dump());
  Bytes(state);
}

BENCHMARK(ParseOurTree)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseOurValidate)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRapidDom)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRapidDomInSitu)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseSimdDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BindOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BindRapidDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BindSimdOnDemand)->Unit(benchmark::kMillisecond);
BENCHMARK(BindNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRapid)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
