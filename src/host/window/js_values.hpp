#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <vector>

namespace vorne::host {

// Reading the plain objects that the page posts. Anything of another shape reads as absent.
std::optional<std::string> string_property(JSCValue* object, const char* name);
bool bool_property(JSCValue* object, const char* name);
// The elements of an array property (each one referenced; release with g_object_unref).
std::vector<JSCValue*> array_property(JSCValue* object, const char* name);

}  // namespace vorne::host
