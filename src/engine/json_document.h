#pragma once
// A parsed JSON document: simdjson's parser with the input's size and nesting depth capped.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace engine {

// How many readable bytes must follow a text handed to JsonDocument::ParsePadded: the parser reads
// ahead of the text's end in whole blocks.
inline constexpr size_t kJsonPadding = 64;

struct JsonLimits {
  size_t maxBytes = 16 * 1024 * 1024;
  size_t maxDepth = 64;
};

// A parsed document. Keeps the parser alive for the elements handed out.
class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

  // Parses `text`; on failure returns false and sets `error` (truncated, too deep, too large...).
  bool Parse(std::string_view text, const JsonLimits& limits, std::string& error);
  // Parse on a text followed, in the same buffer, by at least kJsonPadding readable bytes (whatever
  // they hold): read where it lies, without first being copied into the parser's own buffer.
  bool ParsePadded(std::string_view text, const JsonLimits& limits, std::string& error);
  // The parsed root; a null element before a successful Parse (valid until the next Parse).
  const simdjson::dom::element& root() const;
  // Whether the root is a JSON object (what every record file must be).
  bool RootIsObject() const;

 private:
  struct Impl;
  bool ParseText(std::string_view text, bool padded, const JsonLimits& limits, std::string& error);
  mutable std::unique_ptr<Impl> m_impl;  // recreated on use after a move
};

}  // namespace engine
