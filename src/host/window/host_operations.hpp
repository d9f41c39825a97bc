#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "host/window/page_reply.hpp"
#include "host/window/window_state.hpp"

namespace vorne::host {

// Carries out one host operation the page asked for, when the interface is granted it.
void run_host_operation(WindowHost::State& state, const std::string& operation,
                        JSCValue* message, std::shared_ptr<PageReply> reply);

// Native dialogs (dialogs.cpp). `arguments` is the page's plain object.
void show_open_dialog(WindowHost::State& state, JSCValue* arguments,
                      std::shared_ptr<PageReply> reply);
void show_save_dialog(WindowHost::State& state, JSCValue* arguments,
                      std::shared_ptr<PageReply> reply);
void show_message_dialog(WindowHost::State& state, JSCValue* arguments,
                         std::shared_ptr<PageReply> reply);

// Prints the HTML document of `arguments` ({html, landscape}) through the print dialog
// (printing.cpp); answers true once printed, false when the user cancelled.
void print_document(WindowHost::State& state, JSCValue* arguments,
                    std::shared_ptr<PageReply> reply);

}  // namespace vorne::host
