// Feeds arbitrary bytes to the text reader, as a free value and as records. Nothing may crash or
// leak, and whatever is accepted must be written and read back to the same value: compact and
// pretty, and on the parsed-value road as on the text road.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/model.hpp"
#include "test_records.hpp"

namespace {

using namespace vorne;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

bool has_position(const std::string& text) { return text.find(" at line ") != std::string::npos; }

void check_free_value(std::string_view text) {
  Result<json::Value> value = json::parse_value(text);
  if (!value.ok()) {
    require(has_position(value.error().text), "a text failure carries its position");
    return;
  }
  const std::string compact = json::write_compact(value.value());
  for (const std::string& written : {compact, json::write_pretty(value.value())}) {
    Result<json::Value> back = json::parse_value(written);
    require(back.ok(), "written text reads back");
    require(back.value() == value.value(), "written text reads back to the same value");
  }
  require(json::write_compact(json::parse_value(compact).value()) == compact,
          "writing again gives the same bytes");
}

// `same_on_value_road`: whatever the text road accepts, the parsed-value road accepts alike
// (not so for enums with data, whose array form only the text road takes).
template <class T>
void check_record(std::string_view text, bool same_on_value_road) {
  Result<T> read = model::read_json<T>(text);
  if (!read.ok()) {
    require(has_position(read.error().text), "a record failure carries its position");
    return;
  }
  const std::string compact = model::to_compact_json(read.value());
  for (const std::string& written : {compact, model::to_pretty_json(read.value())}) {
    Result<T> back = model::read_json<T>(written);
    require(back.ok(), "written record reads back");
    require(model::to_compact_json(back.value()) == compact, "written record reads back the same");
  }
  if (!same_on_value_road) return;
  Result<json::Value> value = json::parse_value(text);
  require(value.ok(), "a text the record reader accepts parses as a value");
  Result<T> from_value = model::read_from_value<T>(value.value());
  require(from_value.ok(), "the value road accepts what the text road accepts");
  require(model::to_compact_json(from_value.value()) == compact, "both roads read the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_free_value(text);
  check_record<model::TimeGrid>(text, true);
  check_record<std::vector<model::TimeSlot>>(text, true);
  check_record<model::testing::Lesson>(text, true);
  check_record<model::testing::Measures>(text, true);
  check_record<model::testing::Template>(text, true);
  check_record<model::testing::RuleHolder>(text, false);
  return 0;
}
