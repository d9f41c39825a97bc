#include "host/scripted_dialogs.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/app_config.hpp"

namespace vorne::host {

namespace {

using nlohmann::json;

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The extensions of every filter, lower-cased; "*" or no filter at all lets any file through.
std::vector<std::string> extensions_of(const json& arguments) {
  std::vector<std::string> extensions;
  const auto filters = arguments.find("filters");
  if (filters == arguments.end() || !filters->is_array()) return extensions;
  for (const json& filter : *filters) {
    const auto listed = filter.find("extensions");
    if (!filter.is_object() || listed == filter.end() || !listed->is_array()) continue;
    for (const json& extension : *listed) {
      if (extension.is_string()) extensions.push_back(lower(extension.get<std::string>()));
    }
  }
  return extensions;
}

bool matches(const std::string& file_name, const std::vector<std::string>& extensions) {
  if (extensions.empty()) return true;
  const std::string name = lower(file_name);
  return std::any_of(extensions.begin(), extensions.end(), [&name](const std::string& extension) {
    if (extension == "*") return true;
    const std::string suffix = "." + extension;
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  });
}

std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

ScriptedDialogs::Answer ScriptedDialogs::answer(std::string_view operation,
                                                std::string_view arguments_text) const {
  json arguments = json::parse(arguments_text, nullptr, false);
  if (!arguments.is_object()) arguments = json::object();

  if (operation == "app.version") return {true, dump(config::identity().version)};
  if (operation == "app.name") return {true, dump(config::identity().product_name)};
  if (operation == "dialog.message") return {true, "null"};
  if (operation == "dialog.save") {
    const auto proposed = arguments.find("defaultPath");
    if (!folder_) return {true, "null"};
    std::string name = proposed != arguments.end() && proposed->is_string()
                           ? std::filesystem::path(proposed->get<std::string>()).filename().string()
                           : std::string();
    if (name.empty() || name == "." || name == "..") name = "sans-titre";
    return {true, dump((*folder_ / name).string())};
  }
  if (operation == "dialog.open") {
    const bool several = arguments.value("multiple", false);
    if (!folder_) return {true, "null"};
    const std::vector<std::string> extensions = extensions_of(arguments);
    std::vector<std::string> chosen;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder_, error)) {
      if (entry.is_regular_file(error) && matches(entry.path().filename().string(), extensions)) {
        chosen.push_back(entry.path().string());
      }
    }
    std::sort(chosen.begin(), chosen.end());
    if (chosen.empty()) return {true, "null"};
    return {true, several ? dump(chosen) : dump(chosen.front())};
  }
  return {false, "Opération indisponible sans fenêtre : " + std::string(operation)};
}

}  // namespace vorne::host
