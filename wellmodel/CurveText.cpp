/*
 * Keeps a curve's text as codes into a list of distinct words, with a map from word to code beside
 * it. Writing a sample goes through Intern, and reading one looks its code up in the word list.
 * Seconds are a separate list that may stay empty, so they are set once the samples exist.
 */
#include "wellmodel/CurveText.h"

#include <algorithm>
#include <limits>

const char* CurveKindName(CurveKind kind) {
  switch (kind) {
    case CurveKind::Text:
      return "text";
    case CurveKind::DateTime:
      return "datetime";
    case CurveKind::Number:
      break;
  }
  return "number";
}

// The pointer leads into m_words, so interning a new word may invalidate it.
const std::string* CurveText::At(int sample) const {
  if (sample < 0 || sample >= GetNumSamples()) return nullptr;
  const std::uint32_t code = m_codes[static_cast<std::size_t>(sample)];
  return code == kNone ? nullptr : &m_words[code];
}

double CurveText::SecondsAt(int sample) const {
  // Checked against m_seconds itself, since Append lengthens only m_codes.
  if (m_kind != CurveKind::DateTime || sample < 0 ||
      static_cast<std::size_t>(sample) >= m_seconds.size())
    return std::numeric_limits<double>::quiet_NaN();
  return m_seconds[static_cast<std::size_t>(sample)];
}

std::uint32_t CurveText::Intern(std::string_view text) {
  std::string key(text);
  const auto found = m_index.find(key);
  if (found != m_index.end()) return found->second;
  // The size before the push is the new word's index: with two words stored, the third gets code
  // 2.
  const auto code = static_cast<std::uint32_t>(m_words.size());
  m_words.push_back(key);
  m_index.emplace(std::move(key), code);
  return code;
}

void CurveText::Set(int sample, std::string_view text) {
  if (sample < 0) return;
  if (sample >= GetNumSamples()) Resize(sample + 1);
  m_codes[static_cast<std::size_t>(sample)] = Intern(text);
}

void CurveText::SetNone(int sample) {
  if (sample >= 0 && sample < GetNumSamples()) m_codes[static_cast<std::size_t>(sample)] = kNone;
}

void CurveText::Resize(int numSamples) {
  const std::size_t n = numSamples > 0 ? static_cast<std::size_t>(numSamples) : 0;
  m_codes.resize(n, kNone);
  if (!m_seconds.empty()) m_seconds.resize(n, std::numeric_limits<double>::quiet_NaN());
}

void CurveText::SetSeconds(std::vector<double> seconds) {
  m_seconds = std::move(seconds);
  // Cuts a longer list too, so samples appended later have no seconds here.
  m_seconds.resize(m_codes.size(), std::numeric_limits<double>::quiet_NaN());
}

void CurveText::Reverse() {
  std::reverse(m_codes.begin(), m_codes.end());
  std::reverse(m_seconds.begin(), m_seconds.end());
}
