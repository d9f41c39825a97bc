#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <vector>

namespace vorne::host {

// The answer owed to one message of the page. Used on the GTK thread only. It answers exactly
// once: a reply dropped without an answer tells the page so instead of leaving it waiting.
class PageReply {
 public:
  PageReply(WebKitScriptMessageReply* reply, JSCContext* context);
  PageReply(const PageReply&) = delete;
  PageReply& operator=(const PageReply&) = delete;
  ~PageReply();

  void text(std::string_view value);
  void boolean(bool value);
  void null();
  void texts(const std::vector<std::string>& values);
  void error(std::string_view message);

 private:
  void send(JSCValue* value);

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool answered_ = false;
};

}  // namespace vorne::host
