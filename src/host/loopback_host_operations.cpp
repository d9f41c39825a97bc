/*
 * Answers host operations by name when there is no window to carry them out. A name first passes
 * the grant; version and product name then come from the configuration, dialogs go to the scripted
 * answerer, and the rest is refused. An answer marked true holds JSON, one marked false plain
 * text.
 */
#include "host/loopback_host_operations.hpp"

#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "json/value_reader.hpp"
#include "json/writer.hpp"

namespace vorne::host {

namespace {

using config::HostOperation;

Answer text_answer(std::string_view text) {
  Answer answer{true, {}};
  json::append_escaped_string(answer.text, text);
  return answer;
}

Answer paths_answer(const std::optional<std::vector<std::string>>& paths, bool multiple) {
  if (!paths) return {true, "null"};
  // front() needs at least one path: ScriptedDialogs::open answers no value rather than an empty
  // list.
  if (!multiple) return text_answer(paths->front());
  // With `multiple`, a single file still comes as an array of one, so the caller can rely on the
  // shape.
  Answer answer{true, "["};
  for (std::size_t index = 0; index < paths->size(); ++index) {
    if (index > 0) answer.text += ',';
    json::append_escaped_string(answer.text, (*paths)[index]);
  }
  answer.text += ']';
  return answer;
}

Answer refused_without_window(std::string_view operation) {
  return {false, "Opération indisponible sans fenêtre : " + std::string(operation)};
}

bool is_dialog(HostOperation operation) {
  return operation == HostOperation::DialogOpen || operation == HostOperation::DialogSave ||
         operation == HostOperation::DialogMessage;
}

}  // namespace

Answer LoopbackHostOperations::run(std::string_view name, std::string_view arguments) const {
  const std::optional<HostOperation> operation = config::host_operation_named(name);
  // The empty optional is tested first because the grant check dereferences it.
  if (!operation || !config::interface_grant().allows(*operation)) {
    return {false, "Opération non autorisée : " + std::string(name)};
  }
  if (*operation == HostOperation::AppVersion) return text_answer(config::identity().version);
  if (*operation == HostOperation::AppName) return text_answer(config::identity().product_name);
  // Past this line `dialogs_` holds a value and the operation is one of the three dialogs, so the
  // switch's default stands for DialogMessage.
  if (!is_dialog(*operation) || !dialogs_) return refused_without_window(name);

  // Parsing comes before the switch, so malformed arguments refuse a message box too.
  Result<json::Value> parsed = json::parse_value(arguments.empty() ? "{}" : arguments);
  if (!parsed.ok()) return {false, parsed.error().text};
  const json::Value& values = parsed.value();
  switch (*operation) {
    case HostOperation::DialogOpen:
      return paths_answer(dialogs_->open(values), chooses_several(values));
    case HostOperation::DialogSave: {
      const std::optional<std::string> path = dialogs_->save(values);
      return path ? text_answer(*path) : Answer{true, "null"};
    }
    default:
      // A message box has one button, OK, which answers null in the window too.
      return {true, "null"};
  }
}

}  // namespace vorne::host
