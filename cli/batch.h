// JSON Lines batch mode: one case per input line, one answer per line.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/check_case.h"
#include "cli/json_output.h"
#include "cli/streams.h"

namespace kivanor::cli {

// What a case takes for the keys it leaves out: the command line's options,
// then the main window's default texts (written with the case's separator)
// overlaid with the command line's FIELD=TEXT arguments.
struct TBatchDefaults {
  bool GivenLoads = false;
  std::string Sort = "2";
  TDecimalSeparator Separator = U'.';
  std::vector<std::pair<TInputField, std::string>> FieldTexts;

  // The default texts written with `separator`, overlaid with FieldTexts.
  TInputTexts TextsWith(TDecimalSeparator separator) const;
};

// The longest line read by default, in bytes without its newline. A longer
// line is answered "invalid" without being held. Peak memory stays within a
// small multiple of the limit (under 64 MiB at the default).
inline constexpr std::size_t kDefaultMaxLineBytes = std::size_t{1} << 20;

// A case line: {"id": any, "texts": {FIELD: TEXT}, "given_loads": bool,
// "sort": TEXT, "separator": one character}, every key optional. The line is
// read without recursion: nesting and the number of keys cost linear time and
// no stack. A key given twice counts with its last value; a problem is
// reported for the key that came first.
struct TBatchCase {
  TCheckCase Check;
  std::string IdJson = "null";  // the case's "id" as JSON text, null when none
  std::string Invalid;          // non-empty when the line is not a case
};

// Reads and answers case lines one after another, keeping what a line leaves
// for the next: the JSON reader's stack, the case reader's strings, the
// default texts last written and the last case, whose texts are set back to
// the defaults only where a line gave them.
class TBatchAnswerer {
 public:
  explicit TBatchAnswerer(const TBatchDefaults& defaults);
  ~TBatchAnswerer();
  TBatchAnswerer(const TBatchAnswerer&) = delete;
  TBatchAnswerer& operator=(const TBatchAnswerer&) = delete;

  // The case read from a line; valid until the next line is read.
  const TBatchCase& Parse(std::string_view line);
  // Writes the answer to one line: {"id": ..., "outcome": ...}, no newline.
  void Answer(std::string_view line, TJsonWriter& answer);

 private:
  struct TReader;
  const TBatchDefaults& defaults_;
  std::unique_ptr<TReader> reader_;
  // The default texts for one separator, the one the last case used.
  TDecimalSeparator textsSeparator_;
  TInputTexts texts_;
  TBatchCase case_;
  // Whether case_'s texts are texts_ but for the fields marked changed_,
  // which only those fields need to be set back for the next line.
  bool checkHasDefaults_ = false;
  std::array<bool, kInputFieldCount> changed_{};
};

// One line alone, as TBatchAnswerer reads and answers it.
TBatchCase ParseBatchLine(std::string_view line, const TBatchDefaults& defaults);
void AnswerBatchLine(std::string_view line, const TBatchDefaults& defaults, TJsonWriter& answer);

enum class TBatchEnd { Done, ReadFailed, WriteFailed };

// Answers every line of `in` on `out`, in order, one line each, each answer
// echoing the case's "id". A line that is not a case, or is longer than
// `maxLineBytes`, gets outcome "invalid" and the batch goes on. The last line
// needs no newline.
TBatchEnd RunBatch(TByteSource& in, TByteSink& out, const TBatchDefaults& defaults,
                   std::size_t maxLineBytes = kDefaultMaxLineBytes);

}  // namespace kivanor::cli
