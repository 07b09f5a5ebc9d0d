// Reading the checker's JSON in tests, with the library the checker uses.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

namespace kivanor_test {

// The parsed text; fails the test and gives null when it is no JSON.
// Numbers are read correctly rounded, so a float compares exactly.
inline rapidjson::Document ParseJson(const std::string& text) {
  rapidjson::Document document;
  document.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
  if (document.HasParseError()) {
    ADD_FAILURE() << "not JSON: " << text.substr(0, 300);
    document.SetNull();
  }
  return document;
}

// A string member's text (NULs included), or a marker when it is none.
inline std::string Text(const rapidjson::Value& value) {
  return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : "<not a string>";
}

}  // namespace kivanor_test
