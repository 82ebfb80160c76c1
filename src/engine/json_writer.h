#pragma once
// Our compact JSON text writer (simdjson only parses).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// Compact JSON text writer on std::to_chars: shortest round-trip numbers, floats always with a
// fraction or exponent ("1.0"), strings escaped. Non-finite numbers are written as null.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void Null();
  void Bool(bool v);
  void Int(int64_t v);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v);

  // The text written so far. (The buffer is kept larger than the text while writing, so each token
  // is copied in without a size check per byte; reading it trims the buffer to the text.)
  const std::string& text() const {
    out_.resize(size_);
    return out_;
  }
  std::string Take() {
    out_.resize(size_);
    size_ = 0;
    commaDue_ = false;
    return std::move(out_);
  }
  void Reserve(size_t n) { out_.reserve(n); }
  // Starts over on `buffer`'s storage (a buffer handed back by an earlier Take), so writing a text
  // about as large as the last one allocates nothing.
  void Adopt(std::string buffer) {
    out_ = std::move(buffer);
    out_.resize(out_.capacity());
    size_ = 0;
    commaDue_ = false;
  }

 private:
  char* Room(size_t n) {
    if (out_.size() - size_ < n) Grow(n);
    return out_.data() + size_;
  }
  void Put(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    size_ += s.size();
  }
  void Grow(size_t n);
  // A comma is due before the next value or key exactly when the last thing written completed a
  // value; an opening bracket or a key leaves none due. No per-container state is needed.
  void Separator() {
    if (commaDue_) Put(',');
  }
  void Quoted(std::string_view s, bool isKey);

  mutable std::string out_;  // bytes [0, size_) are the text; the rest is room to write into
  size_t size_ = 0;
  std::string scratch_;  // escaping and number formatting, reused
  bool commaDue_ = false;
};

}  // namespace engine
