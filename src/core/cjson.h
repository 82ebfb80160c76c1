#pragma once
// The reader of language tables: one flat JSON object whose values are all strings, read character
// by character. There are no escape sequences (a key or a value cannot hold a double quote and
// backslashes are copied as they are), and anything outside a quoted key is skipped. Damaged tables
// still give every text that could be read: text that ends inside a key or a value ends the table
// with the pairs read so far, and a repeated key keeps its first value; either way the table gets
// one warning.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantrel {

class CJson {
 public:
  static constexpr char Quotes = '"';
  static constexpr char KvSeparator = ':';

  // `source` names the table in the warning (a resource path); it may be empty.
  std::unordered_map<std::string, std::string> Deserialize(std::string_view json,
                                                           std::string_view source = {});

 private:
  // A reader over the text with a one-character look-ahead; -1 means the text is exhausted.
  class TextReader {
   public:
    void Open(std::string_view text) {
      m_text = text;
      m_pos = 0;
    }
    void Close() {
      m_text = {};
      m_pos = 0;
    }
    int Peek() const { return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos]) : -1; }
    int Read() { return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos++]) : -1; }

   private:
    std::string_view m_text;
    size_t m_pos = 0;
  };

  // Appends every character up to the next double quote (not consumed); false when the text ends
  // first.
  bool ReadUntilQuote(std::string& out);
  void SkipWhitespace();

  TextReader m_jsonReader;
};

}  // namespace vantrel
