// Fuzzes the language-table reader with arbitrary bytes. Besides the sanitizers it checks what the
// reader promises: at most one warning per table, no quote inside a key or a value, never more text
// out than went in, and that the table it returns, written back as a flat table, reads back the
// same without a warning.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cjson.h"
#include "engine/log.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture capture;  // keeps the warnings off the terminal, and lets us count them
  vantrel::CJson reader;
  const auto table = reader.Deserialize(text, "fuzz");
  Check(capture.Lines().size() <= 1);

  size_t out = 0;
  std::string rewritten = "{";
  for (const auto& [key, value] : table) {
    Check(key.find('"') == std::string::npos && value.find('"') == std::string::npos);
    out += key.size() + value.size();
    rewritten += "\"" + key + "\":\"" + value + "\",";
  }
  rewritten += "}";
  Check(out <= size);

  capture.Clear();
  const auto again = reader.Deserialize(rewritten);
  Check(again == table);
  Check(capture.Lines().empty());
  return 0;
}
