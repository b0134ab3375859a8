/*
 * Fills message texts with their values, and gives an error's message as the Report window logs
 * it.
 */
#include "engine/messages.h"

namespace rowlink::messages {

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string filled;
  filled.reserve(text.size());
  const std::string_view* value = values.begin();
  size_t at = 0;
  for (;;) {
    const size_t open = text.find('{', at);
    // An unmatched '{' ends the scan, and the rest is copied as it stands: "{a} {b" with values x
    // and y gives "x {b".
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    filled.append(text.substr(at, open - at));
    if (value != values.end()) filled.append(*value++);
    at = close + 1;
  }
  filled.append(text.substr(at));
  return filled;
}

std::string ReportedError(std::string_view message) {
  if (message.starts_with("Error:")) return std::string(message);
  return Fill(kReportedError, {message});
}

}  // namespace rowlink::messages
