#pragma once
// The authored texts of one key ("m_eventId", "m_senderId"...) in a scene file of the real content,
// each once, sorted.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace scenetest {

inline std::vector<std::string> AuthoredTexts(const std::string& scene, const std::string& key) {
  std::ifstream in(std::filesystem::path(QUENFOLD_CONTENT_DIR) / "scenes" / (scene + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  const std::regex pattern("\"" + key + R"re("\s*:\s*"([^"]+)")re");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), pattern); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1]);
  return {found.begin(), found.end()};
}

}  // namespace scenetest
