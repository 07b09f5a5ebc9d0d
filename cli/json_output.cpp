#include "cli/json_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kivanor::cli {

void TJsonWriter::Grow(std::size_t n) {
  buffer_.resize(std::max({buffer_.size() * 2, size_ + n, std::size_t{4096}}));
}

void TJsonWriter::Int(std::int64_t value) {
  char* out = Reserve(24);
  if (comma_) *out++ = ',';
  End(std::to_chars(out, out + 24, value).ptr, true);
}

template <typename T>
void TJsonWriter::ShortestNumber(T value) {
  if (!std::isfinite(value)) return Null();
  char* out = Reserve(kShortestTextMax + 1);
  if (comma_) *out++ = ',';
  End(WriteShortestText(out, value), true);
}

void TJsonWriter::FloatNotFirst(float value, std::uint32_t bits, TFloatTextSet& set) {
  if (!std::isfinite(value)) return Null();
  char* out = Reserve(kShortestTextMax + 1);
  if (comma_) *out++ = ',';
  if (set.Second.Bits == bits) {
    std::memcpy(out, set.Second.Text, sizeof set.Second.Text);
    std::swap(set.First, set.Second);
    return End(out + set.First.Size, true);
  }
  char* end = WriteShortestText(out, value);
  const auto size = static_cast<std::size_t>(end - out);
  TFloatText& slot = set.Second;
  if (size <= sizeof slot.Text) {
    slot.Bits = bits;
    slot.Size = static_cast<std::uint8_t>(size);
    // A whole slot's worth, within the room reserved: a copy of fixed size
    // is a pair of moves where one of the text's size is a call.
    static_assert(sizeof slot.Text <= kShortestTextMax);
    std::memcpy(slot.Text, out, sizeof slot.Text);
  }
  End(end, true);
}
void TJsonWriter::Double(double value) { ShortestNumber(value); }

void TJsonWriter::ExtendedString(Ext value) {
  char* out = Reserve(kExtendedTextMax + 3);
  if (comma_) *out++ = ',';
  *out++ = '"';
  out = WriteExtendedText(out, value);
  *out++ = '"';
  End(out, true);
}

namespace {

// Whether a text can go out between quotes as it is: well-formed UTF-8 with
// no control character, quote or backslash. One pass; ASCII and two-byte
// characters (the report's Cyrillic) are checked in place.
bool NeedsNoEscapeBytewise(std::string_view text) {
  for (std::size_t i = 0, n = text.size(); i < n;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\') return false;
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      i += 2;
    } else {
      // Longer characters: the full check on the rest.
      return IsValidUtf8(text.substr(i)) &&
             std::none_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), [](char b) {
               return static_cast<unsigned char>(b) < 0x20 || b == '"' || b == '\\';
             });
    }
  }
  return true;
}

#if defined(__SSE2__)
// The same answer, sixteen bytes at a time while they hold only ASCII that
// needs no escape and whole two-byte characters: every continuation byte
// must follow a lead byte, the previous block's last byte included. Anything
// else (a longer character, a stray byte, something to escape) is left to
// the bytewise check from the start of its character, as are short texts.
bool NeedsNoEscape(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // Whether the sixteen bytes at `block` are plain, given whether the byte
  // before them is a lead; `leadLast` is set to whether their last one is.
  const auto plain = [](const char* block, unsigned leadBefore, unsigned& leadLast) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    // As signed bytes: ASCII is 0..127, continuations 0x80..0xBF are
    // -128..-65, two-byte leads 0xC2..0xDF are -62..-33.
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
    const auto special = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))))));
    const auto continuation = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
    const auto lead = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32)))));
    leadLast = lead >> 15;
    return (special & ~high) == 0 && (high & ~continuation & ~lead) == 0 &&
           continuation == (((lead << 1) | leadBefore) & 0xFFFF);
  };
  unsigned leadBefore = 0;  // 1 when the byte before p is a two-byte lead
  for (unsigned leadLast = 0; end - p >= 16 && plain(p, leadBefore, leadLast); p += 16) leadBefore = leadLast;
  if (p == end) return leadBefore == 0;
  // The rest of a longer text: the last sixteen bytes, overlapping what is
  // checked already, whose byte before is known.
  if (end - text.data() > 16 && end - p < 16) {
    const auto before = static_cast<unsigned char>(end[-17]);
    unsigned leadLast = 0;
    if (plain(end - 16, before >= 0xC2 && before <= 0xDF, leadLast) && leadLast == 0) return true;
  }
  p -= leadBefore;
  return NeedsNoEscapeBytewise({p, static_cast<std::size_t>(end - p)});
}
#else
bool NeedsNoEscape(std::string_view text) { return NeedsNoEscapeBytewise(text); }
#endif

}  // namespace

namespace {

// The text between quotes with RapidJSON's escapes: \" \\ \b \f \n \r \t,
// \u00XX for the other control characters, every other byte kept.
std::string EscapedString(std::string_view text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace

void TJsonWriter::String(std::string_view text) {
  if (NeedsNoEscape(text)) {
    char* out = Reserve(text.size() + 2);
    if (comma_) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = '"';
    End(out, true);
  } else if (IsValidUtf8(text)) {
    Raw(EscapedString(text));
  } else {
    Raw(EscapedString(ValidUtf8(text)));
  }
}

namespace {

void WriteSpan(TJsonWriter& w, const TSpanResult& span) {
  w.StartObject();
  w.Key("L"), w.Float(span.L.raw());
  w.Key("Fs"), w.Float(span.Fs.raw());
  w.Key("C1"), w.Float(span.C1.raw());
  w.Key("Quad"), w.Float(span.Quad.raw());
  w.Key("Roots"), w.StartArray();
  for (const F32& root : span.Roots) w.Float(root.raw());
  w.EndArray();
  w.Key("X"), w.Float(span.X.raw());
  w.Key("EIy"), w.Float(span.EIy.raw());
  w.EndObject();
}

void WriteValues(TJsonWriter& w, const TRunRecords& run) {
  const bool computed = !run.Input.GivenLoads;
  const auto f = [&w]<std::size_t N>(const char(&key)[N], F32 v) { w.Key(key), w.Float(v.raw()); };

  const TRafterInput& in = run.Input;
  w.StartObject();
  w.Key("input"), w.StartObject();
  f("A", in.A), f("B", in.B), f("Ugol", in.Ugol), f("StrB", in.StrB), f("StrH", in.StrH), f("StrStep", in.StrStep);
  if (computed) {
    f("ObrB", in.ObrB), f("ObrH", in.ObrH), f("ObrStep", in.ObrStep), f("Pokr", in.Pokr), f("Snow", in.Snow);
    f("Yf", in.Yf);
  } else {
    f("qn", in.qn), f("qr", in.qr);
  }
  w.Key("StrBmm"), w.Int(in.StrBmm);
  w.Key("StrHmm"), w.Int(in.StrHmm);
  w.Key("Sort"), w.String(in.Sort);
  w.Key("GivenLoads"), w.Bool(in.GivenLoads);
  w.EndObject();

  const TLoadSet& l = run.Loads;
  w.Key("loads"), w.StartObject();
  f("CosUgol", l.CosUgol), f("qn", l.qn), f("qr", l.qr);
  if (computed) {
    f("Mu", l.Mu), f("SnowCalc", l.SnowCalc);
    f("qnStr", l.qnStr), f("qnObr", l.qnObr), f("qnPokr", l.qnPokr), f("qnSnow", l.qnSnow);
    f("qrStr", l.qrStr), f("qrObr", l.qrObr), f("qrPokr", l.qrPokr), f("qrSnow", l.qrSnow);
  }
  w.EndObject();

  const TBeamResult& b = run.Beam;
  w.Key("beam"), w.StartObject();
  f("L1", b.L1), f("L2", b.L2), f("qnPerp", b.qnPerp), f("qrPerp", b.qrPerp), f("M", b.M), f("Mn", b.Mn);
  f("Cubic", b.Cubic);
  w.Key("spanA"), WriteSpan(w, b.SpanA);
  w.Key("spanB"), WriteSpan(w, b.SpanB);
  w.Key("GovSpan"), w.OwnString(b.GovSpan == spanA ? "spanA" : "spanB");
  f("EIy", b.EIy), f("SpanMm", b.SpanMm);
  w.EndObject();

  const TSectionResult& s = run.Section;
  w.Key("section"), w.StartObject();
  f("I", s.I);
  w.Key("Wmm3"), w.Int(s.Wmm3);
  f("W", s.W), f("f", s.f), f("SpanMm", s.SpanMm);
  w.Key("AllowedDeflection"), w.ExtendedString(s.AllowedDeflection);
  f("fmdTable", s.fmdTable), f("fmd", s.fmd), f("Sigma", s.Sigma), f("Ratio", s.Ratio), f("Reserve", s.Reserve);
  w.Key("Capacity"), w.ExtendedString(s.Capacity);
  w.Key("StrengthOk"), w.Bool(s.StrengthOk);
  w.Key("DeflectionOk"), w.Bool(s.DeflectionOk);
  w.EndObject();
  w.EndObject();
}

}  // namespace

void WriteResultMembers(TJsonWriter& w, const TCheckResult& result) {
  switch (result.End) {
    case TCheckEnd::Report: {
      // The report's lines are the program's own text and numbers written
      // with its separator: they need an escape only where the separator does.
      char separator[4];
      const bool separatorNeedsNoEscape =
          NeedsNoEscape({separator, EncodeUtf8(result.Outcome.Report.Separator, separator)});
      w.Key("outcome"), w.OwnString("report");
      w.Key("report"), w.StartArray();
      for (const TReportLine& line : result.Outcome.Report.Lines) {
        w.StartObject();
        w.Key("text");
        if (separatorNeedsNoEscape) w.OwnString(line.Text);
        else w.String(line.Text);
        w.Key("colour"), w.OwnString(ReportColourName(line.Colour));
        w.Key("bold"), w.Bool(line.Bold);
        w.EndObject();
      }
      w.EndArray();
      w.Key("values"), WriteValues(w, result.Records);
      break;
    }
    case TCheckEnd::Stop:
    case TCheckEnd::Error:
      WriteStopOrErrorMembers(w, result);
      break;
  }
}

void WriteStopOrErrorMembers(TJsonWriter& w, const TCheckResult& result) {
  switch (result.End) {
    case TCheckEnd::Report:
      break;
    case TCheckEnd::Stop:
      w.Key("outcome"), w.OwnString("stop");
      w.Key("message"), w.String(result.Outcome.Message);
      w.Key("field"), w.OwnString(FieldName(result.Outcome.Field));
      break;
    case TCheckEnd::Error:
      w.Key("outcome"), w.OwnString("error");
      w.Key("message"), w.String(result.Error->Message());
      w.Key("error_kind"), w.OwnString(CalcErrorKindName(result.Error->Kind));
      if (result.ErrorField) w.Key("field"), w.OwnString(FieldName(*result.ErrorField));
      break;
  }
}

std::string ResultJsonText(const TCheckResult& result) {
  TJsonWriter w;
  w.StartObject();
  WriteResultMembers(w, result);
  w.EndObject();
  return std::string(w.Text());
}

}  // namespace kivanor::cli
