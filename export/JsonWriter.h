// JsonWriter: a streaming JSON writer over a stdio stream, so that a well of millions of samples
// is written without building a document in memory, or into a string (a host's own document).
// Objects and arrays are indented by two blanks; an array opened as inline keeps its items on one
// line (curve values).
//
// Strings are written as UTF-8 (TextOut.h: ToUtf8) with the escapes JSON requires. Numbers come
// as text already formatted by the caller. The writer does not check that keys and values
// alternate: callers follow the structure they open.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lasload {

// How a document is laid out and escaped. Indented: objects and arrays over lines, two blanks a
// level. Inline: one line, ", " between items and ": " after keys. Compact: no white space.
// scriptSafe (any layout) also escapes '<', '>' and '&', so that the document can sit inside an
// HTML script element without closing it early.
struct JsonStyle {
  enum Layout { Indented, Inline, Compact };
  Layout layout = Indented;
  bool scriptSafe = false;
};

// The UTF-8 text as a JSON string, quotes included.
std::string JsonQuoted(const std::string& utf8, bool scriptSafe = false);

class JsonWriter {
 public:
  explicit JsonWriter(std::FILE* out, JsonStyle style = {}) : m_out(out), m_style(style) {}
  // Appends to text, which must outlive the writer.
  explicit JsonWriter(std::string& text, JsonStyle style = {}) : m_text(&text), m_style(style) {}

  void BeginObject();
  void EndObject();
  void BeginArray(bool inlineItems = false);
  void EndArray();
  void Key(const char* key);

  void String(const std::string& utf8);
  void Text(const char* text);  // 8-bit header text, converted to UTF-8
  void Number(const std::string& text);
  void Int(long long value);
  void Float(float value);    // shortest form; not finite as "nan", "inf", "-inf"
  void Double(double value);  // likewise
  void Bool(bool value);
  void Null();

  // Ends the document with a line feed.
  void Finish();

 private:
  struct Level {
    bool inlineItems;
    bool empty;
  };
  void BeforeValue();
  void Raw(const char* text, std::size_t n) {
    if (m_text)
      m_text->append(text, n);
    else
      std::fwrite(text, 1, n, m_out);
  }
  void Put(char c) { Raw(&c, 1); }
  void Raw(const std::string& text) { Raw(text.data(), text.size()); }
  void NewLine();

  std::FILE* m_out = nullptr;
  std::string* m_text = nullptr;
  JsonStyle m_style;
  std::vector<Level> m_levels;
  bool m_afterKey = false;
};

}  // namespace lasload
