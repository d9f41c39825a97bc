// Reading and writing a synthetic 5 MB project document, side by side with nlohmann-json on the
// same bytes. Throughput is reported as bytes_per_second of the document text.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/model.hpp"
#include "school_json_fixture.hpp"

namespace vorne::bench {

// Records shaped like the document's activities and generation result, to measure the record
// road (the keys these records do not declare are skipped).
struct BenchBlock {
  // Fixed at 64 bits, like `block_index` in the placements, so neither changes width with the
  // platform.
  std::uint64_t duration = 0;
  std::optional<model::TimeSlot> locked_slot;
};
struct BenchActivity {
  std::string id;
  std::string subject_id;
  std::vector<std::string> teacher_ids;
  std::vector<std::string> student_set_ids;
  std::vector<BenchBlock> blocks;
  // The only field of an activity declared `defaulted` instead of `required`; the initializer
  // gives it a definite value before any reading.
  float weekly_hours = 0.0f;
};
struct BenchPlacement {
  std::string activity_id;
  std::uint64_t block_index = 0;
  model::TimeSlot start;
  std::string room_id;
};
struct BenchGeneration {
  std::vector<BenchPlacement> placements;
  double score = 0.0;
};
struct BenchDocument {
  std::string name;
  model::TimeGrid time_grid;
  std::vector<BenchActivity> activities;
  // Optional in the struct but `defaulted` in the record, unlike `locked_slot`, which is declared
  // `optional`.
  std::optional<BenchGeneration> last_generation;
};

}  // namespace vorne::bench

namespace vorne::model {

// A variable template can only be specialized in a namespace that encloses it, so `bench` is
// closed above and opened again after these records. Each specialization must also stand before
// the first use that would instantiate the template for its type, here the `read_json` and
// `to_pretty_json` calls further down.
template <>
inline constexpr auto record_of<bench::BenchBlock> =
    record("ActivityBlock", field("duration", &bench::BenchBlock::duration, required),
           field("locked_slot", &bench::BenchBlock::locked_slot, optional));
// The quoted names are the keys of the text and the pointers name the members that receive them.
// The two are tied only here, so renaming a member leaves the format alone, while changing a
// string changes it.
template <>
inline constexpr auto record_of<bench::BenchActivity> =
    record("Activity", field("id", &bench::BenchActivity::id, required),
           field("subject_id", &bench::BenchActivity::subject_id, required),
           field("teacher_ids", &bench::BenchActivity::teacher_ids, required),
           field("student_set_ids", &bench::BenchActivity::student_set_ids, required),
           field("blocks", &bench::BenchActivity::blocks, required),
           field("weekly_hours", &bench::BenchActivity::weekly_hours, defaulted));
template <>
inline constexpr auto record_of<bench::BenchPlacement> =
    record("PlacedActivity", field("activity_id", &bench::BenchPlacement::activity_id, required),
           field("block_index", &bench::BenchPlacement::block_index, required, usize),
           field("start", &bench::BenchPlacement::start, required),
           field("room_id", &bench::BenchPlacement::room_id, required));
template <>
inline constexpr auto record_of<bench::BenchGeneration> =
    record("GenerationResult", field("placements", &bench::BenchGeneration::placements, required),
           field("score", &bench::BenchGeneration::score, required));
template <>
inline constexpr auto record_of<bench::BenchDocument> =
    record("Institution", field("name", &bench::BenchDocument::name, required),
           field("time_grid", &bench::BenchDocument::time_grid, required),
           field("activities", &bench::BenchDocument::activities, required),
           field("last_generation", &bench::BenchDocument::last_generation, defaulted));

}  // namespace vorne::model

namespace vorne::bench {
namespace {

// A twin of the helper in the project benchmarks; the unnamed namespace keeps the two from
// clashing when both are linked into one program.
void count_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Read_Ours_ParsedValue(benchmark::State& state) {
  // Fetched before the loop, where the timer is not yet running, so the fixture's work stays out
  // of the measure.
  const std::string& text = SchoolJsonFixture::pretty_text();
  for (auto _ : state) {
    Result<json::Value> value = json::parse_value(text);
    if (!value.ok()) state.SkipWithError(value.error().text.c_str());
    benchmark::DoNotOptimize(value);
  }
  count_bytes(state, text.size());
}
BENCHMARK(BM_Read_Ours_ParsedValue)->Unit(benchmark::kMillisecond);

void BM_Read_Nlohmann_Parse(benchmark::State& state) {
  const std::string& text = SchoolJsonFixture::pretty_text();
  for (auto _ : state) {
    // This parser throws on malformed text instead of returning a result, so there is no error to
    // test here. As in the benchmark above, the value is freed within the timed pass.
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  count_bytes(state, text.size());
}
BENCHMARK(BM_Read_Nlohmann_Parse)->Unit(benchmark::kMillisecond);

void BM_Read_Ours_ParsedValueCompactText(benchmark::State& state) {
  const std::string& text = SchoolJsonFixture::compact_text();
  // The temporary is destroyed at the end of the statement, so the time includes freeing the tree,
  // as it does for the other library on the same text.
  for (auto _ : state) benchmark::DoNotOptimize(json::parse_value(text));
  count_bytes(state, text.size());
}
BENCHMARK(BM_Read_Ours_ParsedValueCompactText)->Unit(benchmark::kMillisecond);

void BM_Read_Nlohmann_ParseCompactText(benchmark::State& state) {
  const std::string& text = SchoolJsonFixture::compact_text();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  count_bytes(state, text.size());
}
BENCHMARK(BM_Read_Nlohmann_ParseCompactText)->Unit(benchmark::kMillisecond);

// Gives typed records where the first benchmark gives a generic value. The rate is still taken
// over the whole text, including the keys that are skipped, so the two can be compared directly.
void BM_Read_Ours_Records(benchmark::State& state) {
  const std::string& text = SchoolJsonFixture::pretty_text();
  for (auto _ : state) {
    Result<BenchDocument> document = model::read_json<BenchDocument>(text);
    if (!document.ok()) state.SkipWithError(document.error().text.c_str());
    benchmark::DoNotOptimize(document);
  }
  count_bytes(state, text.size());
}
BENCHMARK(BM_Read_Ours_Records)->Unit(benchmark::kMillisecond);

void BM_Write_Ours_Compact(benchmark::State& state) {
  const json::Value& document = SchoolJsonFixture::document();
  for (auto _ : state) benchmark::DoNotOptimize(json::write_compact(document));
  count_bytes(state, SchoolJsonFixture::compact_text().size());
}
BENCHMARK(BM_Write_Ours_Compact)->Unit(benchmark::kMillisecond);

void BM_Write_Nlohmann_Dump(benchmark::State& state) {
  // Parsed once before the loop, so only `dump` is timed.
  const nlohmann::json document = nlohmann::json::parse(SchoolJsonFixture::compact_text());
  for (auto _ : state) benchmark::DoNotOptimize(document.dump());
  // Both compact writers are rated over the fixture's text and not over their own output. With one
  // byte count for both, the ratio of their rates is exactly the ratio of their times.
  count_bytes(state, SchoolJsonFixture::compact_text().size());
}
BENCHMARK(BM_Write_Nlohmann_Dump)->Unit(benchmark::kMillisecond);

void BM_Write_Ours_Pretty(benchmark::State& state) {
  const json::Value& document = SchoolJsonFixture::document();
  for (auto _ : state) benchmark::DoNotOptimize(json::write_pretty(document));
  count_bytes(state, SchoolJsonFixture::pretty_text().size());
}
BENCHMARK(BM_Write_Ours_Pretty)->Unit(benchmark::kMillisecond);

void BM_Write_Nlohmann_DumpIndented(benchmark::State& state) {
  const nlohmann::json document = nlohmann::json::parse(SchoolJsonFixture::compact_text());
  // An argument of 2 asks for line breaks and two spaces for each level; without it `dump` writes
  // a single line.
  for (auto _ : state) benchmark::DoNotOptimize(document.dump(2));
  count_bytes(state, SchoolJsonFixture::pretty_text().size());
}
BENCHMARK(BM_Write_Nlohmann_DumpIndented)->Unit(benchmark::kMillisecond);

void BM_Write_Ours_RecordsPretty(benchmark::State& state) {
  const BenchDocument document =
      model::read_json<BenchDocument>(SchoolJsonFixture::pretty_text()).value();
  // Taken from the text actually written: the records hold only the keys they declare, so the size
  // of the fixture's text would not describe this output. Each pass overwrites it with the length
  // of its own text, and it is read once after the loop.
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = model::to_pretty_json(document);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  count_bytes(state, bytes);
}
BENCHMARK(BM_Write_Ours_RecordsPretty)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorne::bench
