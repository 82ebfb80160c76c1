#include "engine/json_document.h"

#include <simdjson.h>

#include <string>

namespace engine {

namespace dom = simdjson::dom;

struct JsonDocument::Impl {
  dom::parser parser;
  dom::element root;
  bool valid = false;
};

JsonDocument::JsonDocument() : m_impl(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

namespace {
// simdjson reports a document that simply stops early as a structure error; on failure we look
// again to tell the reader that the text was cut off (an unclosed string, object or array).
bool LooksTruncated(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return inString || depth > 0;
}

std::string ParseErrorText(simdjson::error_code code, const JsonLimits& limits, std::string_view text) {
  if (code != simdjson::DEPTH_ERROR && code != simdjson::EMPTY && LooksTruncated(text))
    return "JSON document is truncated (an object, array or string is not closed)";
  switch (code) {
    case simdjson::DEPTH_ERROR:
      return "JSON nesting is deeper than " + std::to_string(limits.maxDepth) + " levels";
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
      return "JSON document is too large to parse";
    case simdjson::EMPTY:
      return "JSON document is empty";
    default:
      return "invalid JSON: " + std::string(simdjson::error_message(code));
  }
}
}  // namespace

static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);

bool JsonDocument::Parse(std::string_view text, const JsonLimits& limits, std::string& error) {
  return ParseText(text, false, limits, error);
}

bool JsonDocument::ParsePadded(std::string_view text, const JsonLimits& limits, std::string& error) {
  return ParseText(text, true, limits, error);
}

bool JsonDocument::ParseText(std::string_view text, bool padded, const JsonLimits& limits,
                             std::string& error) {
  if (!m_impl) m_impl = std::make_unique<Impl>();
  Impl& d = *m_impl;
  d.valid = false;
  if (text.size() > limits.maxBytes) {
    error = "JSON document is too large (" + std::to_string(text.size()) + " bytes, limit " +
            std::to_string(limits.maxBytes) + ")";
    return false;
  }
  // simdjson counts the document level itself against its cap: one more lets maxDepth nested
  // objects or arrays through.
  const size_t depth = std::max<size_t>(limits.maxDepth, 1) + 1;
  // The parser keeps its buffers between documents; it is re-allocated only when the depth cap
  // changes or the text outgrows it (the parser would otherwise grow with its default depth).
  const size_t capacity = std::max<size_t>(text.size(), simdjson::dom::MINIMAL_DOCUMENT_CAPACITY);
  if (d.parser.max_depth() != depth || d.parser.capacity() < capacity) {
    if (auto err = d.parser.allocate(capacity, depth); err != simdjson::SUCCESS) {
      error = ParseErrorText(err, limits, {});
      return false;
    }
  }
  // Without padding after it, the text is first copied into the parser's padded buffer.
  auto result = d.parser.parse(text.data(), text.size(), !padded);
  if (result.error() != simdjson::SUCCESS) {
    error = ParseErrorText(result.error(), limits, text);
    return false;
  }
  d.root = result.value_unsafe();
  d.valid = true;
  return true;
}

const dom::element& JsonDocument::root() const {
  // Before a successful parse the root is a null element, so callers that ignore a failed Parse get
  // "expected an object" errors instead of reading an uninitialised tape.
  if (!m_impl) m_impl = std::make_unique<Impl>();
  if (!m_impl->valid) {
    auto result = m_impl->parser.parse("null", 4, true);
    if (result.error() == simdjson::SUCCESS) m_impl->root = result.value_unsafe();
    m_impl->valid = result.error() == simdjson::SUCCESS;
  }
  return m_impl->root;
}

bool JsonDocument::RootIsObject() const {
  return root().is_object();
}

}  // namespace engine
