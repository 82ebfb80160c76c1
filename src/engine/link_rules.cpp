/*
 * Sorts links by their text and turns a document link into the path of a real file.
 * IsWebOrStoreLink passes the whole link through IsCleanLink before it looks at the scheme, while
 * ShippedDocumentPath checks the bare name and then lets the file system resolve it. LinkForLog
 * takes arbitrary bytes, so a refused link can still be logged.
 */
#include "engine/link_rules.h"

#include <filesystem>
#include <system_error>

#include "engine/utf8.h"

namespace engine {

namespace {

// Only `s` is folded, and only A to Z, so `lowerPrefix` must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
  if (s.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

bool HasSpaceOrControl(std::string_view s) {
  for (const char c : s) {
    // Unsigned, because bytes of multi-byte UTF-8 would be negative in a signed char and pass for
    // controls.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return true;
  }
  return false;
}

// Characters that reorder the text around them when shown: the bidi embeddings and overrides, the
// isolates, and the invisible direction marks.
bool ChangesDirection(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
         c == 0x061C;
}

}  // namespace

bool IsCleanLink(std::string_view url) {
  if (url.size() > kMaxLinkLength || HasSpaceOrControl(url)) return false;
  for (size_t i = 0; i < url.size();) {
    const Utf8Sequence seq = ReadUtf8(url, i);
    // C1 controls take two bytes in UTF-8, so only the decoded code point reveals them.
    if (!seq.valid || (seq.cp >= 0x80 && seq.cp <= 0x9F) || ChangesDirection(seq.cp)) return false;
    i += seq.length;
  }
  return true;
}

std::string LinkForLog(std::string_view url) {
  static constexpr size_t kShown = 200;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  size_t i = 0;
  // One byte adds at most four characters, so testing for that room first never cuts an escape in
  // half.
  for (; i < url.size() && out.size() + 4 <= kShown; ++i) {
    const auto u = static_cast<unsigned char>(url[i]);
    // A backslash is escaped too, so a literal "\x20" in the link cannot be mistaken for an
    // escaped space.
    if (u > 0x20 && u < 0x7F && u != '\\') {
      out += url[i];
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  if (i < url.size()) out += "... (" + std::to_string(url.size()) + " bytes)";
  return out;
}

bool IsWebOrStoreLink(std::string_view url) {
  if (!IsCleanLink(url)) return false;
  for (const std::string_view prefix :
       {std::string_view("http://"), std::string_view("https://"), std::string_view("market:")})
    if (StartsWithNoCase(url, prefix)) return url.size() > prefix.size();
  return false;
}

bool IsDocumentLink(std::string_view url) {
  return url.substr(0, kDocumentScheme.size()) == kDocumentScheme;
}

std::string ShippedDocumentPath(std::string_view contentDir, std::string_view documentLink) {
  namespace fs = std::filesystem;
  if (!IsDocumentLink(documentLink) || contentDir.empty()) return {};
  const std::string_view name = documentLink.substr(kDocumentScheme.size());
  // A plain file name: no folder of any kind, so the link names the file itself and nothing else.
  if (name.empty() || HasSpaceOrControl(name) || name.find_first_of("/\\") != std::string_view::npos)
    return {};
  std::error_code ec;
  const fs::path folder = fs::canonical(fs::path(contentDir) / kDocumentFolder, ec);
  if (ec) return {};
  const fs::path document = fs::canonical(folder / fs::path(name), ec);
  // The name ".." holds no slash and gets this far, but it resolves to the parent of `folder` and
  // fails the comparison.
  if (ec || document.parent_path() != folder || !fs::is_regular_file(document, ec) || ec) return {};
  return document.string();
}

}  // namespace engine
