// CurveText: the text a curve's samples hold where the file gives words, dates or times instead
// of numbers (zone picks, lithology, a time index). The curve's float values stay null for such
// samples, so that every host that reads only numbers behaves as before; the text rides beside
// them.
//
// The texts are stored once each (a column of zone names repeats a few words over millions of
// samples): `words` in first-seen order, and per sample the index of its word, kNone for a
// sample without text (a null value, a missing one). A date-time curve also has per sample the
// seconds since 1970-01-01 00:00:00 UTC its text gives, NaN where the text gives none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

enum class CurveKind { Number, Text, DateTime };

// "number", "text", "datetime".
const char* CurveKindName(CurveKind kind);

class CurveText {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  explicit CurveText(CurveKind kind = CurveKind::Text, std::string format = std::string())
      : m_kind(kind), m_format(std::move(format)) {}

  CurveKind GetKind() const { return m_kind; }
  void SetKind(CurveKind kind) { m_kind = kind; }
  // The format the ~C line gives, without its braces ("S", "DD-MMM-YY"); empty when none.
  const std::string& GetFormat() const { return m_format; }

  int GetNumSamples() const { return static_cast<int>(m_codes.size()); }
  // The text of a sample; null when it has none or sample is out of range.
  const std::string* At(int sample) const;
  // Seconds since 1970 UTC of a sample of a date-time curve; NaN when it gives none (or the curve
  // is not a date-time).
  double SecondsAt(int sample) const;
  std::size_t GetNumDistinct() const { return m_words.size(); }
  const std::vector<std::string>& GetWords() const { return m_words; }
  const std::vector<std::uint32_t>& GetCodes() const { return m_codes; }
  const std::vector<double>& GetSeconds() const { return m_seconds; }

  // The code of text, added to the words when new.
  std::uint32_t Intern(std::string_view text);
  // Appends a sample: its text, or none.
  void Append(std::string_view text) { m_codes.push_back(Intern(text)); }
  void AppendNone() { m_codes.push_back(kNone); }
  // Sets sample's text (the samples up to it made, without text, when there are fewer).
  void Set(int sample, std::string_view text);
  void SetNone(int sample);
  // numSamples samples: those beyond are dropped, missing ones have no text.
  void Resize(int numSamples);
  // A date-time curve's seconds, one per sample (a shorter list is filled with NaN).
  void SetSeconds(std::vector<double> seconds);
  // The samples in reverse order (a descending file made ascending).
  void Reverse();

 private:
  CurveKind m_kind;
  std::string m_format;
  std::vector<std::string> m_words;
  std::vector<std::uint32_t> m_codes;
  std::vector<double> m_seconds;
  std::unordered_map<std::string, std::uint32_t> m_index;
};
