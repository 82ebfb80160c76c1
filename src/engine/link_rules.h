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

// The longest link the game opens or writes to its log. Real store and web addresses are a few
// hundred bytes; a longer one is a mistake or an attack, and a log line should never hold megabytes.
inline constexpr size_t kMaxLinkLength = 2048;

// Whether a link may be handed to the system at all, whatever its scheme: at most kMaxLinkLength
// bytes of well-formed UTF-8 holding no space, no control character (C0, DEL or C1) and no
// character that changes the direction text is shown in (embeddings, overrides, isolates and marks),
// which could make the address a grown-up reads differ from the one that opens.
bool IsCleanLink(std::string_view url);
// "http://", "https://" or "market:" (scheme in any case) with something after it, and clean.
bool IsWebOrStoreLink(std::string_view url);
// The link as it may be written to the log: every byte that is not printable ASCII written as \xNN,
// cut after 200 characters of that with a note of the link's length.
std::string LinkForLog(std::string_view url);
// Starts with kDocumentScheme (exactly).
bool IsDocumentLink(std::string_view url);
// The canonical absolute path of the document a document link names, or empty when the link does not
// name, by a plain file name, a regular file directly inside the content folder's document folder
// (after every symbolic link is resolved), so no link can reach any other file on the machine.
std::string ShippedDocumentPath(std::string_view contentDir, std::string_view documentLink);

}  // namespace engine
