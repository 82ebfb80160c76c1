/*
 * Gives request failures a name for logs and screens addresses by their characters and scheme,
 * without parsing the host.
 */
#include "engine/http.h"

#include <cctype>

namespace engine {

const char* HttpFailureName(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None:
      return "none";
    case HttpFailure::Connection:
      return "connection error";
    case HttpFailure::Protocol:
      return "protocol error";
    case HttpFailure::DataProcessing:
      return "data processing error";
  }
  return "unknown";
}

bool IsHttpUrl(std::string_view url) {
  // The cast keeps bytes above 0x7F from comparing as negative where char is signed, which would
  // refuse them as control characters.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (url.size() <= scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
    if (same) return true;
  }
  return false;
}

}  // namespace engine
