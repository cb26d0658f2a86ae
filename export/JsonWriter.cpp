/*
 * Streams JSON while keeping only a stack of the open objects and arrays. A key or value first
 * passes through BeforeValue, which writes the comma and spacing its place needs, and its text
 * then goes out through Raw or Put. EndObject and EndArray need an open level, so callers must
 * pair them with their Begin calls.
 */
#include "export/JsonWriter.h"

#include <cmath>

#include "export/TextOut.h"

namespace lasload {

void JsonWriter::NewLine() {
  if (m_style.layout != JsonStyle::Indented) return;
  Put('\n');
  for (std::size_t i = 0; i < m_levels.size(); ++i) Raw("  ", 2);
}

void JsonWriter::BeforeValue() {
  // The key already wrote the comma and spacing for this pair, so its value adds none.
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (m_levels.empty()) return;
  Level& level = m_levels.back();
  if (!level.empty) Put(',');
  if (level.inlineItems || m_style.layout == JsonStyle::Inline) {
    // Items 1 and 2 give "[1, 2]" here, or "[1,2]" when Compact.
    if (!level.empty && m_style.layout != JsonStyle::Compact) Put(' ');
  } else {
    NewLine();
  }
  level.empty = false;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  Put('{');
  m_levels.push_back(Level{false, true});
}

void JsonWriter::EndObject() {
  const bool empty = m_levels.back().empty;
  m_levels.pop_back();
  // The level is popped first, so the closing brace lines up with the line that opened it; an
  // empty object stays "{}".
  if (!empty) NewLine();
  Put('}');
}

void JsonWriter::BeginArray(bool inlineItems) {
  BeforeValue();
  Put('[');
  m_levels.push_back(Level{inlineItems, true});
}

void JsonWriter::EndArray() {
  const Level level = m_levels.back();
  m_levels.pop_back();
  if (!level.empty && !level.inlineItems) NewLine();
  Put(']');
}

void JsonWriter::Key(const char* key) {
  String(key);
  if (m_style.layout == JsonStyle::Compact)
    Put(':');
  else
    Raw(": ", 2);
  // Set only after String, whose own BeforeValue would otherwise clear it.
  m_afterKey = true;
}

std::string JsonQuoted(const std::string& utf8, bool scriptSafe) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20 || (scriptSafe && (c == '<' || c == '>' || c == '&'))) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::String(const std::string& utf8) {
  BeforeValue();
  Raw(JsonQuoted(utf8, m_style.scriptSafe));
}

void JsonWriter::Text(const char* text) { String(ToUtf8(text)); }

void JsonWriter::Number(const std::string& text) {
  BeforeValue();
  Raw(text);
}

void JsonWriter::Int(long long value) { Number(std::to_string(value)); }

void JsonWriter::Float(float value) {
  // JSON has no number for NaN or infinity, so these go out as quoted strings.
  if (std::isfinite(value))
    Number(FloatText(value));
  else
    String(FloatText(value));
}

void JsonWriter::Double(double value) {
  if (std::isfinite(value))
    Number(DoubleText(value));
  else
    String(DoubleText(value));
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  if (value)
    Raw("true", 4);
  else
    Raw("false", 5);
}

void JsonWriter::Null() {
  BeforeValue();
  Raw("null", 4);
}

void JsonWriter::Finish() { Put('\n'); }

}  // namespace lasload
