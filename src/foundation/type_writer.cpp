/*
 * Turns queued texts into a growing string, one UTF-8 character at a time. Write splits the next
 * waiting text into characters when none are left; later calls advance the timer and move
 * characters to the typed text. The owner keeps calling Write with the frame time until it returns
 * false.
 */
#include "foundation/type_writer.h"

#include <utility>

namespace vantrel {

namespace {
// Length of the UTF-8 sequence starting with `lead`; a stray continuation byte counts alone.
size_t SequenceLength(unsigned char lead) {
  // Tested from the longest form down: 0xE2 fails here and gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

CTypeWriter::CTypeWriter(float duration) : m_timer(duration) {}

void CTypeWriter::SetDuration(float duration) {
  m_timer = Timer(duration);
}

void CTypeWriter::AddText(std::string text) {
  m_texts.push_back(std::move(text));
}

bool CTypeWriter::Write(float dt, std::string& txt) {
  txt.clear();
  if (m_curChars.empty()) {
    if (m_texts.empty()) return false;
    const std::string text = std::move(m_texts.front());
    m_texts.pop_front();
    for (size_t i = 0; i < text.size();) {
      // A sequence cut off at the end of the text is shortened to the bytes that remain.
      const size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
      m_curChars.push_back(text.substr(i, n));
      i += n;
    }
    txt = m_curText;
    return true;
  }
  if (!m_timer.UpdateTimer(dt)) {
    m_curText += m_curChars.front();
    m_curChars.pop_front();
    m_timer.Reset();
  }
  txt = m_curText;
  return true;
}

void CTypeWriter::Clear() {
  m_texts.clear();
  m_curChars.clear();
  m_curText.clear();
}

}  // namespace vantrel
