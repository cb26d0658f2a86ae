// The one JSON writer: each layout of the same document, the script-safe escape, the string sink.
#include <gtest/gtest.h>

#include <string>

#include "export/JsonWriter.h"

using lasload::JsonStyle;
using lasload::JsonWriter;

namespace {

// Makes the same calls for each style, so any difference between the results comes from the style
// alone. The string holds a tag, an ampersand, a quote and a newline to exercise the escapes.
std::string Document(JsonStyle style) {
  std::string text;
  JsonWriter json(text, style);
  json.BeginObject();
  json.Key("mnem");
  json.String("GR</script>&\"\n");
  json.Key("values");
  // With true the array stays on one line even in the indented layout, where the object's members
  // each take their own.
  json.BeginArray(true);
  json.Int(1);
  json.Float(2.5f);
  json.Null();
  json.EndArray();
  json.Key("empty");
  json.BeginObject();
  json.EndObject();
  json.EndObject();
  return text;
}

}  // namespace

// The second member of the style turns on the script-safe escape.
TEST(JsonWriter, EachLayoutAndTheScriptSafeEscape) {
  const struct {
    JsonStyle style;
    const char* expected;
  } cases[] = {
      {{JsonStyle::Indented, false},
       "{\n  \"mnem\": \"GR</script>&\\\"\\n\",\n  \"values\": [1, 2.5, null],\n  \"empty\": "
       "{}\n}"},
      {{JsonStyle::Inline, false},
       "{\"mnem\": \"GR</script>&\\\"\\n\", \"values\": [1, 2.5, null], \"empty\": {}}"},
      {{JsonStyle::Compact, false},
       "{\"mnem\":\"GR</script>&\\\"\\n\",\"values\":[1,2.5,null],\"empty\":{}}"},
      {{JsonStyle::Compact, true},
       "{\"mnem\":\"GR\\u003c/script\\u003e\\u0026\\\"\\n\",\"values\":[1,2.5,null],\"empty\":{}}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Document(c.style), c.expected);
}
