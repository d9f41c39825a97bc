/*
 * Keeps the WebKit reply and its script context referenced until destruction, so an answer can
 * come long after the message handler returned. Values go through send() and failures through
 * error(); both test and set the same flag, so the first answer wins and later ones are dropped.
 */
#include "host/window/page_reply.hpp"

namespace vorne::host {

PageReply::PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(JSC_CONTEXT(g_object_ref(context))) {}

PageReply::~PageReply() {
  // This has to precede the unref below, since error() still uses reply_.
  if (!answered_) error("L'opération s'est terminée sans réponse.");
  webkit_script_message_reply_unref(reply_);
  g_object_unref(context_);
}

void PageReply::send(JSCValue* value) {
  if (answered_) {
    // send() owns the value it is given, so a dropped one is released too.
    g_object_unref(value);
    return;
  }
  answered_ = true;
  webkit_script_message_reply_return_value(reply_, value);
  g_object_unref(value);
}

void PageReply::text(std::string_view value) {
  const std::string copy(value);
  send(jsc_value_new_string(context_, copy.c_str()));
}

void PageReply::boolean(bool value) { send(jsc_value_new_boolean(context_, value)); }

void PageReply::null() { send(jsc_value_new_null(context_)); }

void PageReply::texts(const std::vector<std::string>& values) {
  GPtrArray* items = g_ptr_array_new_with_free_func(g_object_unref);
  for (const std::string& value : values) {
    g_ptr_array_add(items, jsc_value_new_string(context_, value.c_str()));
  }
  send(jsc_value_new_array_from_garray(context_, items));
  // The free function releases the elements along with this list, so it goes only after the script
  // array has been built from them.
  g_ptr_array_unref(items);
}

void PageReply::error(std::string_view message) {
  if (answered_) return;
  answered_ = true;
  const std::string copy(message);
  webkit_script_message_reply_return_error_message(reply_, copy.c_str());
}

}  // namespace vorne::host
