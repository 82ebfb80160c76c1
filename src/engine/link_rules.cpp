#include "engine/link_rules.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace {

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
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return true;
  }
  return false;
}

}  // namespace

bool IsWebOrStoreLink(std::string_view url) {
  if (HasSpaceOrControl(url)) return false;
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
  if (ec || document.parent_path() != folder || !fs::is_regular_file(document, ec) || ec) return {};
  return document.string();
}

}  // namespace engine
