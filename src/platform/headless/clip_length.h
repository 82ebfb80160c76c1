#pragma once

#include <string>

namespace platform::headless {

// Clip length in seconds read from a WAV or OGG Vorbis file's headers, without decoding audio.
// Returns a negative value (and says why in `error`) when the file cannot be read as either.
double ReadClipLength(const std::string& filePath, std::string& error);

}  // namespace platform::headless
