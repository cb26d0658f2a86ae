#include "check/LasCheck3Line.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "check/CheckText.h"

namespace lasload {

using namespace check_text;

std::size_t SplitLas3Values(const std::string& text, std::size_t from, char dlm, bool last,
                            const std::function<void(std::string&&)>& each, bool& open) {
  open = false;
  const bool space = dlm == ' ';
  std::size_t i = from;
  if (space) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) return i;
  }
  for (;;) {
    const std::size_t start = i;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string item;
    if (i < text.size() && text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string::npos) {
        if (!last) return start;
        open = true;
        each(text.substr(i + 1));
        return text.size();
      }
      item = text.substr(i + 1, close - i - 1);
      i = close + 1;
    }
    const std::size_t end = space ? std::min(text.find_first_of(" \t", i), text.size())
                                  : std::min(text.find(dlm, i), text.size());
    if (end == text.size() && !last) return start;
    item += text.substr(i, end - i);
    each(Trim(item, 0, item.size()));
    if (space) {
      i = end;
      while (i < text.size() && IsBlank(text[i])) ++i;
      if (i == text.size()) return i;
    } else {
      if (end == text.size()) return end;
      i = end + 1;
    }
  }
}

Las3LineReader::Las3LineReader(ValueFn onValue) : m_onValue(std::move(onValue)) {}

void Las3LineReader::ReadValues(bool data, char dlm) {
  m_data = data;
  m_dlm = dlm;
}

bool Las3LineReader::IsDelimiter(char c) const { return m_dlm == ' ' ? IsBlank(c) : c == m_dlm; }

void Las3LineReader::Take(const char* data, std::size_t size) {
  if (size == 0) return;
  if (m_heldCr) {
    // The CR held back was not the ending's.
    m_heldCr = false;
    Append("\r", 1);
  }
  if (data[size - 1] == '\r') {
    m_heldCr = true;
    --size;
  }
  Append(data, size);
}

void Las3LineReader::Append(const char* data, std::size_t size) {
  // Tabs delimit and the degree sign is part of a format: only control characters are out.
  for (std::size_t i = 0; i < size && m_line.badColumn == 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if ((c >= 32 && c != 127) || c == '\t') continue;
    m_line.badByte = c;
    m_line.badColumn = m_length + i + 1;
  }
  m_length += size;
  while (size > 0) {
    if (m_dropping) {
      const std::size_t dropped = Drop(data, size);
      data += dropped;
      size -= dropped;
      continue;
    }
    if (m_kind == Kind::Other && m_text.size() == kKept) {
      const std::size_t piece = std::min(size, 2 * kKept - m_tail.size());
      m_tail.append(data, piece);
      data += piece;
      size -= piece;
      if (m_tail.size() == 2 * kKept) Shorten();
      continue;
    }
    const std::size_t room = (m_kind == Kind::Values ? 2 * kKept : kKept) - m_text.size();
    const std::size_t piece = std::min(size, room);
    m_text.append(data, piece);
    data += piece;
    size -= piece;
    if (m_kind == Kind::Unknown) Decide();
    if (m_kind == Kind::Values && m_text.size() == 2 * kKept) SplitSome();
  }
}

// The line's kind from its first byte that is no blank; before it, only a last blank is kept.
void Las3LineReader::Decide() {
  const std::size_t begin = m_text.find_first_not_of(" \t");
  if (begin == std::string::npos) {
    if (m_text.size() < kKept) return;
    m_line.tabDropped = m_line.tabDropped || m_text.find('\t') < m_text.size() - 1;
    m_text.erase(0, m_text.size() - 1);
    return;
  }
  const bool values = m_data && m_text[begin] != '~' && m_text[begin] != '#';
  m_kind = values ? Kind::Values : Kind::Other;
}

// A data line's complete values go on; what is left is the value being read.
void Las3LineReader::SplitSome() {
  bool open = false;
  const std::size_t rest = SplitLas3Values(m_text, 0, m_dlm, false, m_onValue, open);
  m_text.erase(0, rest);
  if (m_text.size() > kKept) CutValue();
}

// One value longer than is kept: its first bytes stand for it.
void Las3LineReader::CutValue() {
  const std::size_t quote = m_text.find_first_not_of(' ');
  const bool quoted = quote != std::string::npos && m_text[quote] == '"';
  const std::size_t close = quoted ? m_text.find('"', quote + 1) : std::string::npos;
  m_text.resize(kKept);
  m_dropping = true;
  m_dropToQuote = quoted && close == std::string::npos;
  // A closing quote among the dropped bytes still closes the value.
  if (quoted && close != std::string::npos && close >= kKept) m_text += '"';
}

// Drops the bytes of a value too long to keep, up to the delimiter that ends it; gives how
// many of the bytes it took.
std::size_t Las3LineReader::Drop(const char* data, std::size_t size) {
  std::size_t i = 0;
  if (m_dropToQuote) {
    const void* quote = std::memchr(data, '"', size);
    if (!quote) return size;
    i = static_cast<std::size_t>(static_cast<const char*>(quote) - data) + 1;
    m_text += '"';
    m_dropToQuote = false;
  }
  while (i < size && !IsDelimiter(data[i])) ++i;
  m_dropping = i == size;
  return i;
}

// Of a long line's tail, all but its last kKept bytes go, their last colon and bar noted.
void Las3LineReader::Shorten() {
  const std::size_t n = m_tail.size() - kKept;
  const std::size_t at = kKept + m_dropped;  // the line's offset of the tail's first byte
  const std::size_t colon = m_tail.rfind(':', n - 1), bar = m_tail.rfind('|', n - 1);
  if (colon != std::string::npos) m_midColon = at + colon;
  if (bar != std::string::npos) m_midBar = at + bar;
  m_line.tabDropped = m_line.tabDropped || std::memchr(m_tail.data(), '\t', n) != nullptr;
  m_tail.erase(0, n);
  m_dropped += n;
}

Las3LineReader::Line Las3LineReader::End() {
  Line line = std::move(m_line);
  if (m_kind == Kind::Values) {
    line.values = true;
    SplitLas3Values(m_text, 0, m_dlm, true, m_onValue, line.quoteOpen);
  } else {
    line.text = std::move(m_text);
    // The dropped middle's last colon and bar, in the order they came.
    if (m_midColon != std::string::npos && (m_midBar == std::string::npos || m_midColon < m_midBar))
      line.text += ':';
    if (m_midBar != std::string::npos) line.text += '|';
    if (m_midColon != std::string::npos && m_midBar != std::string::npos && m_midColon > m_midBar)
      line.text += ':';
    line.text += m_tail;
  }
  m_line = Line();
  m_text.clear();
  m_tail.clear();
  m_length = 0;
  m_heldCr = false;
  m_kind = Kind::Unknown;
  m_midColon = m_midBar = std::string::npos;
  m_dropped = 0;
  m_dropping = m_dropToQuote = false;
  return line;
}

}  // namespace lasload
