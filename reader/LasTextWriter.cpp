#include "reader/LasTextWriter.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/CFile.h"
#include "platform/NumConv.h"
#include "reader/HuxReaderDek.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

constexpr std::size_t kChunk = 1 << 16;

// From 2^24 on every float is an integer.
constexpr float kIntegersFrom = 16777216.0f;

// Room for the longest plain decimal: a sign, "0.", 44 zeros and the digits of a subnormal, or
// the 39 digits of the largest float.
constexpr std::size_t kTextSize = 64;

// Turns the standard scientific form (-d.ddde+XX) into a plain decimal in out, NUL-terminated.
void ScientificToPlain(const char* sci, const char* end, char* out) {
  char* o = out;
  if (*sci == '-') {
    *o++ = '-';
    ++sci;
  }
  char digits[24];
  int count = 0;
  const char* p = sci;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  if (p < end) {
    const char* e = p + 1;
    if (*e == '+') ++e;  // from_chars takes a minus sign only
    std::from_chars(e, end, exponent);
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  if (exponent >= count - 1) {
    std::memcpy(o, digits, static_cast<std::size_t>(count));
    o += count;
    for (int i = count - 1; i < exponent; ++i) *o++ = '0';
  } else if (exponent >= 0) {
    std::memcpy(o, digits, static_cast<std::size_t>(exponent + 1));
    o += exponent + 1;
    *o++ = '.';
    std::memcpy(o, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
    o += count - exponent - 1;
  } else {
    *o++ = '0';
    *o++ = '.';
    for (int i = -1; i > exponent; --i) *o++ = '0';
    std::memcpy(o, digits, static_cast<std::size_t>(count));
    o += count;
  }
  *o = '\0';
}

// The text reads back as value and stays within the float range, so that a reader narrowing
// the parsed double with a plain cast gets the same float without relying on how the range's
// edge is rounded.
bool ReadsBack(const char* text, float value) {
  double parsed = 0.0;
  float back = 0.0f;
  return ParseDouble(parsed, text) && std::fabs(parsed) <= FLT_MAX && ParseFloat(back, text) &&
         back == value;
}

}  // namespace

void AppendLasValue(std::string& out, float value) {
  if (!std::isfinite(value)) value = kDekNullValue;
  if (value == 0.0f) {
    out += '0';
    return;
  }
  char sci[kTextSize];
  char text[kTextSize];
  // The shortest digits that identify the float read back through the parser for every finite
  // float (checked over all of them), but for the largest they lie outside the float range:
  // 3.4028235e38 is above FLT_MAX. From 2^24 on every float is an integer, and its exact digits
  // always do, since the parser hands long integers to the correctly rounded standard conversion.
  const auto r = numconv::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
  ScientificToPlain(sci, r.ptr, text);
  if (std::fabs(value) >= kIntegersFrom && !ReadsBack(text, value)) {
    const auto exact = numconv::to_chars(text, text + sizeof text - 1, static_cast<double>(value),
                                         std::chars_format::fixed, 0);
    *exact.ptr = '\0';
  }
  out += text;
}

void AppendHeaderNumber(std::string& out, float value) {
  char text[kTextSize];
  const auto r =
      numconv::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 6);
  *r.ptr = '\0';
  const bool plain = std::memchr(text, 'e', static_cast<std::size_t>(r.ptr - text)) == nullptr;
  if (!std::isfinite(value) || (plain && ReadsBack(text, value))) {
    out.append(text, r.ptr);
  } else {
    AppendLasValue(out, value);
  }
}

namespace {

struct Column {
  const float* data;
  int held;
  const CurveText* text;  // a curve of words or dates; null for one of numbers
  const char* mnem;
};

std::vector<Column> ColumnsOf(const HuxDekWell& well) {
  std::vector<Column> columns;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve* curve = well.GetCurveAt(i);
    const float* data = curve->GetDataPointer();
    columns.push_back(
        {data, data ? curve->GetNumSamples() : 0, curve->GetText(), curve->GetMnem()});
  }
  return columns;
}

float ValueAt(const Column& column, int j) {
  return j < column.held ? column.data[j] : kDekNullValue;
}

// Whether a text must be quoted to read back as one value: it holds a blank, or starts with '~'
// or '#' (a section or a comment where the text begins a line).
bool NeedsQuotes(const std::string& text) {
  return text.find_first_of(" \t") != std::string::npos || text[0] == '~' || text[0] == '#';
}

// A sample's text where it has one (in double quotes where it needs them), else its value.
void AppendSample(std::string& out, const Column& column, int j) {
  const std::string* text = column.text ? column.text->At(j) : nullptr;
  if (!text || text->empty()) {
    AppendLasValue(out, ValueAt(column, j));
  } else if (text->find('"') != std::string::npos) {
    throw CUnwritableText(column.mnem, j + 1, *text,
                          "holds a double quote, which a LAS data line cannot give back");
  } else if (NeedsQuotes(*text)) {
    out += '"';
    out += *text;
    out += '"';
  } else {
    out += *text;
  }
}

}  // namespace

bool TextsHoldComma(const HuxDekWell& well) {
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const CurveText* text = well.GetCurveAt(i)->GetText();
    for (int j = 0; text && j < text->GetNumSamples(); ++j)
      if (text->At(j) && text->At(j)->find(',') != std::string::npos) return true;
  }
  return false;
}

bool NeedsWrappedLasData(const HuxDekWell& well, int numSamples) {
  const std::vector<Column> columns = ColumnsOf(well);
  const std::size_t limit = static_cast<std::size_t>(HuxReaderDek::kMaxLinePiece);
  // No number is longer than kTextSize: a narrow well of numbers cannot reach the limit.
  bool text = false;
  for (const Column& column : columns) text = text || column.text;
  if (!text && columns.size() * kTextSize < limit) return false;
  // A well of text is looked at whole, so that a text the writer refuses is met before the
  // header is written. The reader's limit counts the carriage return.
  bool wide = false;
  bool tooLong = false;  // a value that no line of the limit holds, wrapped or not
  std::string value;
  for (int j = 0; j < numSamples; ++j) {
    std::size_t width = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      value.clear();
      AppendSample(value, columns[c], j);
      tooLong = tooLong || value.size() + 1 > limit;
      width += (c ? 1 : 0) + value.size();
    }
    if (width + 1 > limit) {
      wide = true;
      if (!text) return true;
    }
  }
  return wide && !tooLong;
}

void WriteLasTextData(CFile& file, const HuxDekWell& well, int numSamples, bool wrapped) {
  if (numSamples <= 0) return;
  const std::vector<Column> columns = ColumnsOf(well);
  constexpr std::size_t kWrappedWidth = 80;

  std::string buffer;
  std::string value;
  buffer.reserve(kChunk + 4096);
  for (int j = 0; j < numSamples; ++j) {
    if (!wrapped) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c) buffer += ' ';
        AppendSample(buffer, columns[c], j);
      }
    } else if (!columns.empty()) {
      AppendSample(buffer, columns[0], j);
      std::size_t width = 0;  // of the value line being filled
      for (std::size_t c = 1; c < columns.size(); ++c) {
        value.clear();
        AppendSample(value, columns[c], j);
        if (width == 0 || width + 1 + value.size() > kWrappedWidth) {
          buffer += "\r\n";
          width = 0;
        } else {
          buffer += ' ';
          ++width;
        }
        buffer += value;
        width += value.size();
      }
    }
    buffer += "\r\n";
    if (buffer.size() >= kChunk) {
      file.Write(buffer.data(), buffer.size());
      buffer.clear();
    }
  }
  if (!buffer.empty()) file.Write(buffer.data(), buffer.size());
}
