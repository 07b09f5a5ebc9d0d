#include "cli/batch.h"

#include <istream>
#include <ostream>

namespace kivanor::cli {

TInputTexts TBatchDefaults::TextsWith(TDecimalSeparator separator) const {
  TInputTexts texts = DefaultInputTexts(separator);
  for (const auto& [field, text] : FieldTexts) texts[field] = text;
  return texts;
}

TBatchCase ParseBatchLine(const std::string& line, const TBatchDefaults& defaults) {
  TBatchCase result;
  const Json parsed = Json::parse(line, nullptr, false);
  if (parsed.is_discarded()) {
    result.Invalid = "the line is not valid JSON";
    return result;
  }
  if (!parsed.is_object()) {
    result.Invalid = "the line is not a JSON object";
    return result;
  }
  if (const auto id = parsed.find("id"); id != parsed.end()) result.Id = *id;

  TCheckCase& check = result.Check;
  check.GivenLoads = defaults.GivenLoads;
  check.Sort = defaults.Sort;
  check.Separator = defaults.Separator;

  for (const auto& [key, value] : parsed.items()) {
    if (key == "id" || key == "texts") continue;
    if (key == "given_loads") {
      if (!value.is_boolean()) return result.Invalid = "\"given_loads\" must be true or false", result;
      check.GivenLoads = value.get<bool>();
    } else if (key == "sort") {
      if (!value.is_string()) return result.Invalid = "\"sort\" must be a string", result;
      check.Sort = value.get<std::string>();
    } else if (key == "separator") {
      const std::optional<char32_t> c = value.is_string() ? SingleCharacter(value.get<std::string>()) : std::nullopt;
      if (!c) return result.Invalid = "\"separator\" must be a string of exactly one character", result;
      check.Separator = *c;
    } else {
      return result.Invalid = "unknown key \"" + key + "\"", result;
    }
  }

  check.Texts = defaults.TextsWith(check.Separator);

  if (const auto texts = parsed.find("texts"); texts != parsed.end()) {
    if (!texts->is_object()) return result.Invalid = "\"texts\" must be an object of FIELD: TEXT", result;
    for (const auto& [name, text] : texts->items()) {
      const std::optional<TInputField> field = FieldFromName(name);
      if (!field) return result.Invalid = "unknown field \"" + name + "\"", result;
      if (!text.is_string()) return result.Invalid = "the text of field \"" + name + "\" must be a string", result;
      check.Texts[*field] = text.get<std::string>();
    }
  }
  return result;
}

int RunBatch(std::istream& in, std::ostream& out, const TBatchDefaults& defaults) {
  std::string line;
  TJsonWriter answer;
  while (std::getline(in, line)) {
    const TBatchCase batchCase = ParseBatchLine(line, defaults);
    answer.Clear();
    answer.StartObject();
    answer.Key("id");
    answer.Raw(batchCase.Id.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!batchCase.Invalid.empty()) {
      answer.Key("outcome"), answer.String("invalid");
      answer.Key("message"), answer.String(batchCase.Invalid);
    } else {
      WriteResultMembers(answer, RunCheck(batchCase.Check));
    }
    answer.EndObject();
    out << answer.Text() << '\n';
  }
  out.flush();
  return 0;
}

}  // namespace kivanor::cli
