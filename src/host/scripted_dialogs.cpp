/*
 * Answers file dialogs from the content of one folder. open() turns the filters into endings,
 * lists the folder and keeps the names that fit; save() reduces the proposed path to its last
 * component and places it in the folder. Missing or mistyped arguments fall back to a default
 * instead of raising an error.
 */
#include "host/scripted_dialogs.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace vorne::host {

namespace {

std::string lower(std::string text) {
  // The cast matters: std::tolower is undefined for the negative values a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// ".pdf", ".tmxapp.json": the lower-cased endings the filters accept; "*" accepts any name.
std::vector<std::string> accepted_endings(const json::Value& arguments, bool& any) {
  std::vector<std::string> endings;
  const json::Value* filters = arguments.find("filters");
  const json::Array* list = filters != nullptr ? filters->as_array() : nullptr;
  // No filters, or an empty list, accepts every name. Filters without a usable extension leave
  // both `any` false and the endings empty, so nothing fits.
  any = list == nullptr || list->empty();
  if (list == nullptr) return endings;
  for (const json::Value& filter : *list) {
    const json::Value* extensions = filter.find("extensions");
    if (extensions == nullptr || extensions->as_array() == nullptr) continue;
    for (const json::Value& extension : *extensions->as_array()) {
      const std::string* text = extension.as_string();
      if (text == nullptr || text->empty()) continue;
      if (*text == "*") {
        any = true;
      } else {
        endings.push_back("." + lower(*text));
      }
    }
  }
  return endings;
}

}  // namespace

bool chooses_several(const json::Value& arguments) {
  const json::Value* value = arguments.find("multiple");
  return value != nullptr && value->as_boolean() != nullptr && *value->as_boolean();
}

ScriptedDialogs::ScriptedDialogs(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::vector<std::string>> ScriptedDialogs::open(const json::Value& arguments) const {
  bool any = false;
  const std::vector<std::string> endings = accepted_endings(arguments, any);
  std::vector<std::string> names;
  std::error_code error;
  // With the error code overload, a folder that cannot be opened gives an empty loop, and so the
  // answer of a cancelled dialog.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    std::error_code status_error;
    if (!entry.is_regular_file(status_error)) continue;
    const std::string name = entry.path().filename().string();
    const std::string lowered = lower(name);
    const bool fits =
        any || std::any_of(endings.begin(), endings.end(), [&](const std::string& end) {
          // The strict comparison asks for something before the ending: "a.pdf" fits ".pdf", a
          // file named just ".pdf" does not.
          return lowered.size() > end.size() && lowered.ends_with(end);
        });
    if (fits) names.push_back(name);
  }
  if (names.empty()) return std::nullopt;
  // Directory order is unspecified; sorting makes the single choice repeatable. Comparison is by
  // bytes, so "B.pdf" comes before "a.pdf".
  std::sort(names.begin(), names.end());
  if (!chooses_several(arguments)) names.resize(1);
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back((folder_ / name).string());
  return paths;
}

std::optional<std::string> ScriptedDialogs::save(const json::Value& arguments) const {
  const json::Value* proposed = arguments.find("defaultPath");
  const std::string* text = proposed != nullptr ? proposed->as_string() : nullptr;
  if (text == nullptr) return std::nullopt;
  const auto cut = text->find_last_of("/\\");
  // "C:\docs\a.pdf" gives "a.pdf"; a text without separator is kept whole.
  const std::string name = cut == std::string::npos ? *text : text->substr(cut + 1);
  // An embedded NUL is refused because system calls would end the path there.
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return (folder_ / name).string();
}

}  // namespace vorne::host
