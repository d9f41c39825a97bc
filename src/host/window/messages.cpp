// The page's one message channel ("vorne"): command calls, interface events and host operations.
//   {kind: "invoke", command, args}  args is the JSON text of the argument object
//   {kind: "emit", event, payload}   payload is a JSON text, or absent
//   {kind: "host", operation, args}  args is a plain object

#include <memory>
#include <string>

#include "config/app_config.hpp"
#include "host/window/host_operations.hpp"
#include "host/window/js_values.hpp"
#include "host/window/page_reply.hpp"
#include "host/window/window_state.hpp"

namespace vorne::host {

namespace {

bool from_own_origin(WindowHost::State& state) {
  const char* uri = state.view != nullptr ? webkit_web_view_get_uri(state.view) : nullptr;
  const std::string origin = std::string(config::kAppOrigin) + "/";
  return uri != nullptr && std::string_view(uri).starts_with(origin);
}

void invoke(WindowHost::State& state, JSCValue* message, std::shared_ptr<PageReply> reply) {
  const auto command = string_property(message, "command");
  if (!command) {
    reply->error("Appel mal formé : le nom de la commande manque.");
    return;
  }
  // The script value is read here, on the GTK thread; the worker gets plain strings only. Absent
  // arguments become an empty JSON object.
  std::string arguments = string_property(message, "args").value_or("{}");
  // The reply only passes through the worker: it is moved in, then moved on into the closure for
  // the main loop, where it is answered, since PageReply belongs to the GTK thread. The lambda is
  // mutable because those moves change its captures.
  state.calls.run([&state, command = *command, arguments = std::move(arguments),
                   reply = std::move(reply)]() mutable {
    Answer answer = state.bridge.call(command, arguments);
    post_to_main_loop([reply = std::move(reply), answer = std::move(answer)] {
      if (answer.ok) {
        reply->text(answer.text);
      } else {
        reply->error(answer.text);
      }
    });
  });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message,
                    WebKitScriptMessageReply* raw_reply, gpointer data) {
  auto& state = *static_cast<WindowHost::State*>(data);
  // Shared rather than unique, because the reply ends up captured in a std::function, which needs
  // copyable captures.
  auto reply = std::make_shared<PageReply>(raw_reply, jsc_value_get_context(message));
  if (!from_own_origin(state)) {
    reply->error("Origine refusée.");
    // TRUE tells WebKit that the reply is taken care of, even when the answer comes later, as it
    // does for a command.
    return TRUE;
  }
  // A missing kind, or one that is not text, matches no branch and gets the malformed-message
  // error at the end.
  const std::string kind = string_property(message, "kind").value_or("");
  if (kind == "invoke") {
    invoke(state, message, std::move(reply));
  } else if (kind == "emit") {
    const auto event = string_property(message, "event");
    if (!event) {
      reply->error("Événement mal formé : son nom manque.");
      return TRUE;
    }
    // An absent payload becomes the JSON text null, so listeners still receive JSON. The null
    // reply only acknowledges the event.
    state.bridge.events().emit(*event, string_property(message, "payload").value_or("null"));
    reply->null();
  } else if (kind == "host") {
    run_host_operation(state, string_property(message, "operation").value_or(""), message,
                       std::move(reply));
  } else {
    reply->error("Message mal formé.");
  }
  return TRUE;
}

}  // namespace

void install_message_handler(WebKitUserContentManager* manager, WindowHost::State& state) {
  // The name registered here and the detail after "::" in the signal below must stay the same, or
  // messages would not reach on_message. The state is passed as a bare pointer and has to outlive
  // the handler.
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "vorne",
                                                                         nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::vorne", G_CALLBACK(on_message),
                   &state);
}

void deliver_to_page(WindowHost::State& state, const std::string& event,
                     const std::string& payload) {
  // The view is cleared when the window is destroyed, so an event still waiting in the main loop
  // is dropped here.
  if (state.view == nullptr) return;
  // Handed over as arguments, never spliced into the script text.
  GVariantBuilder builder;
  // The dictionary's keys become the variables of the script body: "name" and "payload" must match
  // the words used in it.
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&builder, "{sv}", "name", g_variant_new_string(event.c_str()));
  g_variant_builder_add(&builder, "{sv}", "payload", g_variant_new_string(payload.c_str()));
  webkit_web_view_call_async_javascript_function(
      state.view, "window.__vorneHost && window.__vorneHost.deliver(name, payload);", -1,
      g_variant_builder_end(&builder), nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace vorne::host
