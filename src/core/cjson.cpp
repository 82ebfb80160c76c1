/*
 * Reads a flat table of quoted key and value strings by scanning from quote to quote rather than
 * checking the full JSON grammar. Deserialize opens the reader on the text, collects pairs until
 * the input ends, closes the reader and logs at most one warning covering truncation and repeated
 * keys.
 */
#include "core/cjson.h"

#include "engine/log.h"

namespace vantrel {

namespace {
bool IsWhitespace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

// Appends to `out` and leaves the closing quote unread for the caller to consume. False means the
// input ended first, with the partial text still in `out`. Backslashes are copied like other
// characters.
bool CJson::ReadUntilQuote(std::string& out) {
  for (int c = m_jsonReader.Peek(); c != Quotes; c = m_jsonReader.Peek()) {
    if (c < 0) return false;
    out.push_back(static_cast<char>(m_jsonReader.Read()));
  }
  return true;
}

void CJson::SkipWhitespace() {
  while (IsWhitespace(m_jsonReader.Peek())) m_jsonReader.Read();
}

std::unordered_map<std::string, std::string> CJson::Deserialize(std::string_view json,
                                                                std::string_view source) {
  std::unordered_map<std::string, std::string> table;
  m_jsonReader.Open(json);

  bool truncated = false;
  size_t repeated = 0;
  std::string firstRepeated;
  std::string key;
  std::string value;
  while (true) {
    // Each turn consumes one character before looking for a key: the opening brace at first, later
    // the previous value's closing quote, which would otherwise be taken for the start of a key.
    m_jsonReader.Read();
    if (m_jsonReader.Peek() < 0) break;
    if (m_jsonReader.Peek() != Quotes) continue;

    m_jsonReader.Read();  // the key's opening quote
    key.clear();
    if (!ReadUntilQuote(key)) {
      truncated = true;
      break;
    }
    m_jsonReader.Read();  // the key's closing quote

    SkipWhitespace();
    if (m_jsonReader.Read() != KvSeparator) continue;  // not a pair: look for the next quoted string

    SkipWhitespace();
    m_jsonReader.Read();  // the value's opening quote
    value.clear();
    if (!ReadUntilQuote(value)) {
      truncated = true;
      break;
    }
    // The value's closing quote is consumed by the next turn's first read.
    if (!table.try_emplace(key, value).second) {
      // For {"a":"1","a":"2"} the table keeps "1" and repeated becomes 1; only the first repeated
      // key is remembered for the warning.
      if (repeated++ == 0) firstRepeated = key;
    }
  }
  m_jsonReader.Close();

  if (truncated || repeated > 0) {
    std::string text = "text table";
    if (!source.empty()) text += " " + std::string(source);
    if (truncated) text += " ends inside a key or a value: the last pair is dropped";
    if (truncated && repeated > 0) text += ";";
    if (repeated > 0)
      text += " has " + std::to_string(repeated) + " repeated key" + (repeated > 1 ? "s" : "") +
              " (first: \"" + firstRepeated + "\"): the first value of each is kept";
    text += "; " + std::to_string(table.size()) + " texts read";
    engine::Log::Warning(text);
  }
  return table;
}

}  // namespace vantrel
