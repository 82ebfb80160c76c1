#pragma once
// Which links may leave the game. Links come from content and from the network, so only web and store
// addresses are handed to the system (never file:, intent:, javascript: or custom schemes), and the
// game's own documents (the privacy policy, the terms) are named by a scheme of their own and must
// resolve to a shipped file.

#include <string>
#include <string_view>

namespace engine {

// The scheme of a link to one of the game's shipped documents: "doc:privacy_policy.html" names
// content/docs/privacy_policy.html.
inline constexpr std::string_view kDocumentScheme = "doc:";
// The content sub-folder that holds the shipped documents, and nothing else.
inline constexpr std::string_view kDocumentFolder = "docs";

// "http://", "https://" or "market:" (scheme in any case) with something after it, and no spaces or
// control characters.
bool IsWebOrStoreLink(std::string_view url);
// Starts with kDocumentScheme (exactly).
bool IsDocumentLink(std::string_view url);
// The canonical absolute path of the document a document link names, or empty when the link does not
// name, by a plain file name, a regular file directly inside the content folder's document folder
// (after every symbolic link is resolved), so no link can reach any other file on the machine.
std::string ShippedDocumentPath(std::string_view contentDir, std::string_view documentLink);

}  // namespace engine
