// libFuzzer target: whole batch input, as kivanor-check --batch reads it.
// The first two bytes choose how many bytes each read returns and the line
// limit, so that line ends fall across reads and over-long lines occur; the
// rest is the input. Checked for every input:
//   - the batch ends normally, with one answer line per input line, in order;
//   - every answer is one JSON object whose first key is "id" and whose
//     outcome is report, stop, error or invalid;
//   - a line longer than the limit is answered invalid with a null id;
//   - a line that a JSON reader of its own (RapidJSON's document) takes for
//     an object without repeated keys is answered as its case, built here
//     from that document, is answered by a single check: the same bytes
//     after the echoed id.
#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/json_output.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace kivanor;
using namespace kivanor::cli;
using kivanor::fuzz::Fail;
using kivanor::fuzz::Quoted;

class TPieces : public TByteSource {
 public:
  TPieces(std::string_view data, std::size_t piece) : data_(data), piece_(piece) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, piece_, data_.size()});
    std::copy_n(data_.data(), n, buffer);
    data_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view data_;
  std::size_t piece_;
};

class TCollect : public TByteSink {
 public:
  bool Write(std::string_view bytes) override {
    Text.append(bytes);
    return true;
  }
  std::string Text;
};

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

constexpr unsigned kDocumentFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

bool HasRepeatedKeys(const rapidjson::Value& object) {
  std::vector<std::string_view> keys;
  for (const auto& m : object.GetObject()) keys.emplace_back(m.name.GetString(), m.name.GetStringLength());
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

std::string Str(const rapidjson::Value& v) { return {v.GetString(), v.GetStringLength()}; }

// Whether every string and key of a document is well-formed UTF-8. An escape
// can spell a lone surrogate ("\uDC00"), which no UTF-8 text can hold: the
// checker answers such a line "invalid". Walked with a stack of its own, as
// deep as the document may be.
bool AllTextsUtf8(const rapidjson::Value& root) {
  const auto valid = [](const rapidjson::Value& v) { return IsValidUtf8({v.GetString(), v.GetStringLength()}); };
  std::vector<const rapidjson::Value*> pending{&root};
  while (!pending.empty()) {
    const rapidjson::Value& v = *pending.back();
    pending.pop_back();
    if (v.IsString() && !valid(v)) return false;
    if (v.IsArray())
      for (const auto& item : v.GetArray()) pending.push_back(&item);
    if (v.IsObject())
      for (const auto& m : v.GetObject()) {
        if (!valid(m.name)) return false;
        pending.push_back(&m.value);
      }
  }
  return true;
}

// The case of a line read as a document, or nothing when the line is no case
// this simple reading can judge (repeated keys, a problem to report).
std::optional<TCheckCase> CaseOf(const rapidjson::Value& line, const TBatchDefaults& defaults) {
  if (!line.IsObject() || HasRepeatedKeys(line)) return std::nullopt;
  TCheckCase check;
  check.GivenLoads = defaults.GivenLoads;
  check.Sort = defaults.Sort;
  check.Separator = defaults.Separator;
  for (const auto& m : line.GetObject()) {
    const std::string key = Str(m.name);
    if (key == "id" || key == "texts") continue;
    if (key == "given_loads" && m.value.IsBool()) {
      check.GivenLoads = m.value.GetBool();
    } else if (key == "sort" && m.value.IsString()) {
      check.Sort = Str(m.value);
    } else if (key == "separator" && m.value.IsString()) {
      const std::optional<char32_t> c = SingleCharacter(Str(m.value));
      if (!c || SeparatorProblem(*c)) return std::nullopt;
      check.Separator = *c;
    } else {
      return std::nullopt;
    }
  }
  check.Texts = defaults.TextsWith(check.Separator);
  if (const auto texts = line.FindMember("texts"); texts != line.MemberEnd()) {
    if (!texts->value.IsObject() || HasRepeatedKeys(texts->value)) return std::nullopt;
    for (const auto& m : texts->value.GetObject()) {
      const std::optional<TInputField> field = FieldFromName(Str(m.name));
      if (!field || !m.value.IsString()) return std::nullopt;
      check.Texts[*field] = Str(m.value);
    }
  }
  return check;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + data[0];
  const std::size_t limit = 16 + std::size_t{data[1]} * 8;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);

  TBatchDefaults defaults;
  TPieces in(input, piece);
  TCollect out;
  if (RunBatch(in, out, defaults, limit) != TBatchEnd::Done) Fail("the batch did not end normally");

  const std::vector<std::string_view> lines = SplitLines(input);
  if (out.Text.empty() ? !lines.empty() : out.Text.back() != '\n') Fail("the output does not end in a newline");
  const std::vector<std::string_view> answers = SplitLines(out.Text);
  if (answers.size() != lines.size())
    Fail(std::to_string(lines.size()) + " lines answered by " + std::to_string(answers.size()));

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i], answerText = answers[i];
    rapidjson::Document answer;
    answer.Parse<kDocumentFlags>(answerText.data(), answerText.size());
    if (answer.HasParseError() || !answer.IsObject() || answer.MemberCount() < 2 ||
        Str(answer.MemberBegin()->name) != "id" || !answer.HasMember("outcome") || !answer["outcome"].IsString())
      Fail("answer " + Quoted(answerText) + " to line " + Quoted(line));
    const std::string outcome = Str(answer["outcome"]);
    if (outcome != "report" && outcome != "stop" && outcome != "error" && outcome != "invalid")
      Fail("outcome " + outcome);
    if (line.size() > limit) {
      if (outcome != "invalid" || !answer["id"].IsNull()) Fail("an over-long line answered " + Quoted(answerText));
      continue;
    }
    rapidjson::Document document;
    std::string_view body = line;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    // A memory stream: Document::Parse would skip any part of a byte order
    // mark, even a lone 0xBB.
    rapidjson::MemoryStream stream(body.data(), body.size());
    document.ParseStream<kDocumentFlags>(stream);
    if (document.HasParseError() || body.find('\0') != std::string_view::npos) continue;
    if (!AllTextsUtf8(document)) {
      if (answerText.find("\"outcome\":\"invalid\"") == std::string_view::npos)
        Fail("line " + Quoted(line) + " with a lone surrogate answered " + Quoted(answerText));
      continue;
    }
    const std::optional<TCheckCase> check = CaseOf(document, defaults);
    if (!check) continue;
    const std::string expected = ResultJsonText(RunCheck(*check));
    const std::size_t idEnd = answerText.find(",\"outcome\":");
    if (idEnd == std::string_view::npos || answerText.substr(idEnd + 1) != std::string_view(expected).substr(1))
      Fail("line " + Quoted(line) + " answered " + Quoted(answerText) + ", its case " + Quoted(expected));
  }
  return 0;
}
