#include "cli/json_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/utf8.h"

namespace kivanor::cli {
namespace {

// What RapidJSON's writer writes for the text made valid UTF-8: the bytes the
// checker's JSON has always had.
std::string RapidJsonString(std::string_view text) {
  const std::string valid = ValidUtf8(text);
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
  return {buffer.GetString(), buffer.GetSize()};
}

std::string Written(std::string_view text) {
  TJsonWriter w;
  w.String(text);
  return std::string(w.Text());
}

// Texts whose trouble sits at each place in a sixteen-byte block, and across
// two blocks: a Cyrillic lead as the last byte of a block, a control
// character, a quote, a backslash, an overlong C0 80, a three-byte character,
// a lone continuation, a lead cut off at the end.
TEST(JsonOutput, StringsAsRapidJsonWritesThem) {
  const std::string_view pieces[] = {"a", "Прочность ", "1", "\x1b", "\"", "\\", "\xC0\x80", "€", "\x80",
                                     "\xD0", "\xF0\x9F\x98\x80", "\x7F", "\t", "ё", "  "};
  for (std::size_t p = 0; p < std::size(pieces); ++p)
    for (std::size_t before = 0; before < 34; ++before) {
      const std::string text = std::string(before, 'x') + std::string(pieces[p]) + "Ж и конец";
      EXPECT_EQ(Written(text), RapidJsonString(text)) << "piece " << p << " after " << before;
      const std::string cut = std::string(before, 'x') + std::string(pieces[p]);
      EXPECT_EQ(Written(cut), RapidJsonString(cut)) << "piece " << p << " ending after " << before;
    }
  std::mt19937 random(9);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const std::size_t length = random() % 60;
    for (std::size_t k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
    ASSERT_EQ(Written(text), RapidJsonString(text)) << text;
  }
}

// The writer keeps the texts of floats it wrote lately; a float written again,
// or one of several sharing its set, still gets its own shortest text.
TEST(JsonOutput, FloatsWrittenAgainKeepTheirText) {
  std::mt19937 random(7);
  std::vector<float> values = {0.05f, -0.05f, 0.0f, -0.0f, 1e20f, 3.4028235e38f, 1.4e-45f, -1.17549435e-38f};
  for (int i = 0; i < 3000; ++i) {
    std::uint32_t bits = random();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  TJsonWriter w;
  for (int round = 0; round < 2; ++round)
    for (const float v : values)
      for (int again = 0; again < 2; ++again) {
        w.Clear();
        w.Float(v);
        ASSERT_EQ(w.Text(), ShortestText(v)) << ShortestText(v);
      }
  // Non-numbers and infinities, whatever their bits, are null, never a text
  // found for their bits.
  for (const std::uint32_t bits : {0xFFFFFFFFu, 0x7FC00000u, 0xFF800000u, 0x7F800001u}) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    for (int again = 0; again < 2; ++again) {
      w.Clear();
      w.Float(v);
      ASSERT_EQ(w.Text(), "null") << bits;
    }
  }
}

TEST(JsonOutput, CommasBetweenKeysValuesAndLines) {
  TJsonWriter w;
  w.StartObject();
  w.Key("id"), w.Raw("[1,{\"a\":null}]");
  w.Key("list"), w.StartArray(), w.Float(0.05f), w.Double(0.1), w.Int(-7), w.Bool(true), w.Null(),
      w.Float(NAN), w.ExtendedString(0.005L * 3464.1015625L), w.StartObject(), w.EndObject(), w.EndArray();
  w.Key("s"), w.String("Ж");
  w.EndObject();
  w.Newline();
  w.StartObject(), w.EndObject();
  EXPECT_EQ(w.Text(),
            "{\"id\":[1,{\"a\":null}],\"list\":[0.05,0.1,-7,true,null,null,\"1.73205078124999999993e+01\",{}],"
            "\"s\":\"Ж\"}\n{}");
}

}  // namespace
}  // namespace kivanor::cli
