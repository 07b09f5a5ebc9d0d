#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace kivanor::cli {

TInputTexts TBatchDefaults::TextsWith(TDecimalSeparator separator) const {
  TInputTexts texts = DefaultInputTexts(separator);
  for (const auto& [field, text] : FieldTexts) texts[field] = text;
  return texts;
}

namespace {

// A JSON number text as a number: a whole number within 64 bits stays whole
// ("-0" is 0); any other is the nearest double, which must be finite.
struct TJsonNumber {
  enum { Signed, Unsigned, Real } Kind;
  std::int64_t S = 0;
  std::uint64_t U = 0;
  double R = 0;
};

std::optional<TJsonNumber> ReadJsonNumber(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
    TJsonNumber n{};
    if (text.front() == '-') {
      n.Kind = TJsonNumber::Signed;
      if (std::from_chars(first, last, n.S).ec == std::errc{}) return n;
    } else {
      n.Kind = TJsonNumber::Unsigned;
      if (std::from_chars(first, last, n.U).ec == std::errc{}) return n;
    }
  }
  // strtod, unlike from_chars, takes an underflow to a subnormal or zero.
  const std::string copy(text);
  TJsonNumber n{TJsonNumber::Real};
  n.R = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(n.R)) return std::nullopt;
  return n;
}

// A double as the case's id echoes it: the shortest digits that read back,
// in fixed notation when the decimal point falls within 15 places left of
// the first digit and 4 places right of it, always with a fraction ("100.0"),
// otherwise as "1.5e+300" with at least two exponent digits.
void AppendReal(std::string& out, double value) {
  if (std::signbit(value)) out += '-', value = -value;
  if (value == 0) {
    out += "0.0";
    return;
  }
  char buffer[32];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  std::string digits;
  const char* p = buffer;
  for (; p != end && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // digits before the decimal point
  if (k <= n && n <= 15) {
    out += digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
  } else if (0 < n && n <= 15) {
    out += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (-4 < n && n <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    const int e = n - 1;
    out += e < 0 ? "e-" : "e+";
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
}

// A string as the id echoes it: quotes, backslashes and control characters
// escaped (the usual short forms, else \u00xx), every other byte kept.
void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 15];
          out += kHex[c & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The id's JSON text, written as its events arrive: compact, whatever its
// depth, with a byte of state per open array or object.
class TIdWriter {
 public:
  void Clear() {
    text_.clear();
    open_.clear();
  }
  void Scalar(std::string_view json) {
    Separate();
    text_ += json;
  }
  void Number(const TJsonNumber& n) {
    Separate();
    char digits[24];
    switch (n.Kind) {
      case TJsonNumber::Signed: text_.append(digits, std::to_chars(digits, digits + sizeof digits, n.S).ptr); break;
      case TJsonNumber::Unsigned: text_.append(digits, std::to_chars(digits, digits + sizeof digits, n.U).ptr); break;
      case TJsonNumber::Real: AppendReal(text_, n.R); break;
    }
  }
  void String(std::string_view text) {
    Separate();
    AppendString(text_, text);
  }
  void Key(std::string_view key) {
    if (open_.back() == kObjectNext) text_ += ',';
    open_.back() = kObjectNext;
    AppendString(text_, key);
    text_ += ':';
  }
  void Start(bool object) {
    Separate();
    text_ += object ? '{' : '[';
    open_.push_back(object ? kObjectFirst : kArrayFirst);
  }
  void End() {
    text_ += open_.back() == kObjectFirst || open_.back() == kObjectNext ? '}' : ']';
    open_.pop_back();
  }
  const std::string& Text() const { return text_; }

 private:
  enum : char { kArrayFirst, kArrayNext, kObjectFirst, kObjectNext };
  // A value in an array after its first takes a comma; in an object the key
  // has written what goes before the value.
  void Separate() {
    if (open_.empty()) return;
    if (open_.back() == kArrayNext) text_ += ',';
    if (open_.back() == kArrayFirst) open_.back() = kArrayNext;
  }
  std::string text_;
  std::string open_;
};

enum TTopKey { tkGivenLoads, tkSort, tkSeparator, tkId, tkTexts, tkUnknown };

// Reads the events of one line without building it: the id is echoed as it
// goes, the texts and options keep their last value, and for each problem
// the position of the key's first appearance, which decides which problem is
// reported. Returns false, ending the parse, only for what is not JSON.
class TCaseReader {
 public:
  bool Null() { return Scalar(kNull, {}, nullptr, "null"); }
  bool Bool(bool b) { return Scalar(kBool, {}, &b, b ? "true" : "false"); }
  bool Int(int) { return true; }  // numbers arrive as RawNumber
  bool Uint(unsigned) { return true; }
  bool Int64(std::int64_t) { return true; }
  bool Uint64(std::uint64_t) { return true; }
  bool Double(double) { return true; }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    const std::optional<TJsonNumber> n = ReadJsonNumber({text, length});
    if (!n) return false;  // beyond a double: not a number JSON can carry
    if (level_ == 0) return notObject_ = true;
    if (skipUntil_) return true;
    if (idUntil_) return id_.Number(*n), true;
    if (level_ == 1 && topKey_ == tkId) {
      id_.Clear(), id_.Number(*n);
      return true;
    }
    return Value(kNumber, {}, nullptr);
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    const std::string_view s(text, length);
    // Every string and key is checked here, escapes decoded (a lone
    // surrogate escape makes no character), so the parser need not check
    // the raw bytes first.
    if (!IsValidUtf8(s)) return false;
    if (level_ == 0) return notObject_ = true;
    if (skipUntil_) return true;
    if (idUntil_) return id_.String(s), true;
    if (level_ == 1 && topKey_ == tkId) {
      id_.Clear(), id_.String(s);
      return true;
    }
    return Value(kString, s, nullptr);
  }
  bool StartObject() { return Start(true); }
  bool StartArray() { return Start(false); }
  bool EndObject(rapidjson::SizeType) { return End(); }
  bool EndArray(rapidjson::SizeType) { return End(); }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    const std::string_view key(text, length);
    if (!IsValidUtf8(key)) return false;
    if (skipUntil_) return true;
    if (idUntil_) return id_.Key(key), true;
    if (level_ == 1) TopKey(key);
    else if (level_ == 2 && inTexts_) FieldKey(key);
    return true;
  }

  // After a successful parse: the reason the line is no case, or empty.
  // setDefaultTexts(texts, separator) sets the default texts written with
  // the separator.
  template <typename TSetDefaultTexts>
  std::string Problem(TCheckCase& check, const TBatchDefaults& defaults, TSetDefaultTexts&& setDefaultTexts) {
    if (notObject_) return "the line is not a JSON object";
    struct TFound {
      std::size_t At = 0;  // 0: none
      std::string Message;
    } found;
    const auto consider = [&found](std::size_t at, auto message) {
      if (at != 0 && (found.At == 0 || at < found.At)) found = {at, message()};
    };
    consider(first_[tkGivenLoads] * !givenLoads_, [] { return std::string("\"given_loads\" must be true or false"); });
    consider(first_[tkSort] * !sort_, [] { return std::string("\"sort\" must be a string"); });
    std::optional<char32_t> separator;
    if (first_[tkSeparator]) {
      if (separatorText_) separator = SingleCharacter(*separatorText_);
      if (!separator) {
        consider(first_[tkSeparator], [] { return std::string("\"separator\" must be a string of exactly one character"); });
      } else if (const auto why = SeparatorProblem(*separator)) {
        consider(first_[tkSeparator], [&] {
          return "\"separator\" cannot be " + *why + ": it would change what a number text means";
        });
      }
    }
    consider(unknownKeyAt_, [this] { return "unknown key \"" + unknownKey_ + "\""; });
    if (found.At) return found.Message;

    check.GivenLoads = first_[tkGivenLoads] ? *givenLoads_ : defaults.GivenLoads;
    check.Sort = first_[tkSort] ? *sort_ : defaults.Sort;
    check.Separator = first_[tkSeparator] ? *separator : defaults.Separator;
    setDefaultTexts(check.Texts, check.Separator);
    if (!textsSeen_) return {};
    if (!textsObject_) return "\"texts\" must be an object of FIELD: TEXT";
    for (int f = 0; f < kInputFieldCount; ++f)
      consider(fieldFirst_[f] * !textIsString_[f], [f] {
        return "the text of field \"" + std::string(FieldName(static_cast<TInputField>(f))) + "\" must be a string";
      });
    consider(unknownFieldAt_, [this] { return "unknown field \"" + unknownField_ + "\""; });
    if (found.At) return found.Message;
    for (int f = 0; f < kInputFieldCount; ++f)
      if (fieldFirst_[f]) check.Texts[f].swap(texts_[f]);
    return {};
  }

  // Ready for the next line as a new reader is; the strings keep their
  // storage, and each is read only once set for the line.
  void Reset() {
    level_ = skipUntil_ = idUntil_ = 0;
    notObject_ = false;
    topKey_ = tkUnknown;
    keys_ = 0;
    first_ = {};
    givenLoads_.reset(), sort_.reset(), separatorText_.reset();
    unknownKeyAt_ = 0;
    id_.Clear();
    textsSeen_ = textsObject_ = inTexts_ = false;
    textKeys_ = 0;
    field_.reset();
    textIsString_ = {};
    fieldFirst_ = {};
    unknownFieldAt_ = 0;
  }

  // Whether the line gave the field, whose text may then be other than its
  // default.
  bool FieldGiven(int field) const { return fieldFirst_[field] != 0; }

  std::string TakeIdJson() { return id_.Text().empty() ? "null" : id_.Text(); }
  bool IsObject() const { return !notObject_; }

 private:
  enum TKind { kNull, kBool, kNumber, kString, kContainer };

  bool Scalar(TKind kind, std::string_view, const bool* b, std::string_view json) {
    if (level_ == 0) return notObject_ = true;
    if (skipUntil_) return true;
    if (idUntil_) return id_.Scalar(json), true;
    if (level_ == 1 && topKey_ == tkId) {
      id_.Clear(), id_.Scalar(json);
      return true;
    }
    return Value(kind, {}, b);
  }

  bool Start(bool object) {
    if (level_ == 0) {
      notObject_ = !object;
      if (notObject_) skipUntil_ = std::size_t(-1);  // nothing inside counts
      ++level_;
      return true;
    }
    if (skipUntil_) return ++level_, true;
    if (idUntil_) return id_.Start(object), ++level_, true;
    if (level_ == 1 && topKey_ == tkId) {
      id_.Clear(), id_.Start(object);
      idUntil_ = level_++;
      return true;
    }
    if (level_ == 1 && topKey_ == tkTexts && object) {
      textsObject_ = true;
      inTexts_ = true;
      ++level_;
      return true;
    }
    Value(kContainer, {}, nullptr);
    skipUntil_ = level_++;
    return true;
  }

  bool End() {
    --level_;
    if (skipUntil_) {
      if (level_ == skipUntil_) skipUntil_ = 0;
      return true;
    }
    if (idUntil_) {
      id_.End();
      if (level_ == idUntil_) idUntil_ = 0;
      return true;
    }
    if (level_ == 1) inTexts_ = false;
    return true;
  }

  void TopKey(std::string_view key) {
    ++keys_;
    if (key == "id") topKey_ = tkId;
    else if (key == "texts") topKey_ = tkTexts;
    else if (key == "given_loads") topKey_ = tkGivenLoads;
    else if (key == "sort") topKey_ = tkSort;
    else if (key == "separator") topKey_ = tkSeparator;
    else topKey_ = tkUnknown;
    if (topKey_ <= tkSeparator && first_[topKey_] == 0) first_[topKey_] = keys_;
    if (topKey_ == tkUnknown && unknownKeyAt_ == 0) unknownKeyAt_ = keys_, unknownKey_ = key;
    if (topKey_ == tkTexts) {
      // A later "texts" replaces the earlier one whole.
      textsSeen_ = true;
      textsObject_ = false;
      textIsString_ = {};
      fieldFirst_ = {};
      unknownFieldAt_ = 0;
      textKeys_ = 0;
    }
  }

  void FieldKey(std::string_view key) {
    ++textKeys_;
    field_ = FieldFromName(key);
    if (field_ && fieldFirst_[*field_] == 0) fieldFirst_[*field_] = textKeys_;
    if (!field_ && unknownFieldAt_ == 0) unknownFieldAt_ = textKeys_, unknownField_ = key;
  }

  // A value directly under a top-level key or a field of "texts".
  bool Value(TKind kind, std::string_view text, const bool* b) {
    if (level_ == 2 && inTexts_) {
      if (field_) {
        textIsString_[*field_] = kind == kString;
        if (kind == kString) texts_[*field_].assign(text);
      }
      return true;
    }
    switch (topKey_) {
      case tkGivenLoads:
        givenLoads_ = b ? std::optional<bool>(*b) : std::nullopt;
        break;
      case tkSort:
        sort_ = kind == kString ? std::optional<std::string>(text) : std::nullopt;
        break;
      case tkSeparator:
        separatorText_ = kind == kString ? std::optional<std::string>(text) : std::nullopt;
        break;
      case tkTexts:
        textsObject_ = false;
        break;
      case tkId:
      case tkUnknown:
        break;
    }
    return true;
  }

  std::size_t level_ = 0;      // open arrays and objects
  std::size_t skipUntil_ = 0;  // inside a value that does not count, until level_ is back here
  std::size_t idUntil_ = 0;    // inside the id, likewise
  bool notObject_ = false;
  TTopKey topKey_ = tkUnknown;
  std::size_t keys_ = 0;
  std::array<std::size_t, 3> first_{};  // given_loads, sort, separator: where first given
  std::optional<bool> givenLoads_;
  std::optional<std::string> sort_, separatorText_;
  std::size_t unknownKeyAt_ = 0;
  std::string unknownKey_;
  TIdWriter id_;

  bool textsSeen_ = false, textsObject_ = false, inTexts_ = false;
  std::size_t textKeys_ = 0;
  std::optional<TInputField> field_;
  // The last value of each field, when it is a string (a value of another
  // type clears textIsString_); texts_ keeps its storage from line to line.
  std::array<bool, kInputFieldCount> textIsString_{};
  std::array<std::string, kInputFieldCount> texts_;
  std::array<std::size_t, kInputFieldCount> fieldFirst_{};
  std::size_t unknownFieldAt_ = 0;
  std::string unknownField_;
};

}  // namespace

struct TBatchAnswerer::TReader {
  rapidjson::Reader Parser;
  TCaseReader Case;
};

TBatchAnswerer::TBatchAnswerer(const TBatchDefaults& defaults)
    : defaults_(defaults),
      reader_(std::make_unique<TReader>()),
      textsSeparator_(defaults.Separator),
      texts_(defaults.TextsWith(defaults.Separator)) {}

TBatchAnswerer::~TBatchAnswerer() = default;

const TBatchCase& TBatchAnswerer::Parse(std::string_view line) {
  // The last case's strings are written over, keeping their storage; the
  // check's members are all set again for a line that is a case.
  TBatchCase& result = case_;
  result.IdJson = "null";
  result.Invalid.clear();
  // A byte order mark may open a line.
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  rapidjson::MemoryStream stream(line.data(), line.size());
  TCaseReader& reader = reader_->Case;
  reader.Reset();
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
  const bool parsed = !reader_->Parser.Parse<kFlags>(stream, reader).IsError();
  // The reader stops at a NUL byte as at the end of the text; a NUL is no JSON.
  if (!parsed || stream.Tell() != line.size()) {
    result.Invalid = "the line is not valid JSON";
    return result;
  }
  if (reader.IsObject()) result.IdJson = reader.TakeIdJson();
  result.Invalid = reader.Problem(result.Check, defaults_, [this](TInputTexts& texts, TDecimalSeparator separator) {
    if (separator != textsSeparator_) {
      texts_ = defaults_.TextsWith(separator), textsSeparator_ = separator;
      checkHasDefaults_ = false;
    }
    if (!checkHasDefaults_) {
      texts = texts_, changed_ = {};
      checkHasDefaults_ = true;
    }
    // Only the fields a line gave differ from the defaults.
    for (int f = 0; f < kInputFieldCount; ++f)
      if (changed_[f]) texts[f] = texts_[f], changed_[f] = false;
  });
  for (int f = 0; f < kInputFieldCount; ++f) changed_[f] = changed_[f] || reader.FieldGiven(f);
  return result;
}

void TBatchAnswerer::Answer(std::string_view line, TJsonWriter& answer) {
  const TBatchCase& batchCase = Parse(line);
  answer.StartObject();
  answer.Key("id");
  answer.Raw(batchCase.IdJson);
  if (!batchCase.Invalid.empty()) {
    answer.Key("outcome"), answer.String("invalid");
    answer.Key("message"), answer.String(batchCase.Invalid);
  } else {
    WriteResultMembers(answer, RunCheck(batchCase.Check));
  }
  answer.EndObject();
}

TBatchCase ParseBatchLine(std::string_view line, const TBatchDefaults& defaults) {
  return TBatchAnswerer(defaults).Parse(line);
}

void AnswerBatchLine(std::string_view line, const TBatchDefaults& defaults, TJsonWriter& answer) {
  TBatchAnswerer(defaults).Answer(line, answer);
}

namespace {

// Lines of a byte source, each at most `limit` bytes: a longer one is
// skipped to its newline and only its length noted.
class TLineReader {
 public:
  TLineReader(TByteSource& in, std::size_t limit) : in_(in), limit_(limit), chunk_(std::size_t{1} << 16) {}

  enum TResult { kLine, kTooLong, kEnd };
  TResult Next(std::string& line) {
    line.clear();
    bool tooLong = false, any = false;
    for (;;) {
      if (pos_ == end_) {
        end_ = in_.Read(chunk_.data(), chunk_.size());
        pos_ = 0;
        // A line cut short by a read failure is not answered.
        if (end_ == 0) return any && !in_.Failed() ? (tooLong ? kTooLong : kLine) : kEnd;
      }
      any = true;
      const char* start = chunk_.data() + pos_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
      const std::size_t n = newline ? static_cast<std::size_t>(newline - start) : end_ - pos_;
      if (!tooLong && line.size() + n > limit_) tooLong = true, line.clear(), line.shrink_to_fit();
      if (!tooLong) line.append(start, n);
      pos_ += n;
      if (newline) {
        ++pos_;
        return tooLong ? kTooLong : kLine;
      }
    }
  }

 private:
  TByteSource& in_;
  std::size_t limit_;
  std::vector<char> chunk_;
  std::size_t pos_ = 0, end_ = 0;
};

}  // namespace

TBatchEnd RunBatch(TByteSource& in, TByteSink& out, const TBatchDefaults& defaults, std::size_t maxLineBytes) {
  TLineReader lines(in, maxLineBytes);
  const std::string tooLong = "the line is longer than " + std::to_string(maxLineBytes) +
                              " bytes (the limit of --max-line-bytes); it was skipped";
  std::string line;
  // The answers gather here and go out 64 KiB at a time: fewer, larger
  // writes, and none copied through the C stream's buffer on the way.
  constexpr std::size_t kWriteBytes = std::size_t{1} << 16;
  TJsonWriter answer;
  TBatchAnswerer answerer(defaults);
  for (;;) {
    const TLineReader::TResult read = lines.Next(line);
    if (read == TLineReader::kEnd) {
      if (!out.Write(answer.Text())) return TBatchEnd::WriteFailed;
      return in.Failed() ? TBatchEnd::ReadFailed : TBatchEnd::Done;
    }
    if (read == TLineReader::kTooLong) {
      answer.StartObject();
      answer.Key("id"), answer.Null();
      answer.Key("outcome"), answer.String("invalid");
      answer.Key("message"), answer.String(tooLong);
      answer.EndObject();
    } else {
      answerer.Answer(line, answer);
    }
    answer.Newline();
    if (answer.Text().size() >= kWriteBytes) {
      if (!out.Write(answer.Text())) return TBatchEnd::WriteFailed;
      answer.Clear();
    }
  }
}

}  // namespace kivanor::cli
