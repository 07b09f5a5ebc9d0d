// kivanor-check --sheet end to end: the PDF's extracted text holds every
// number of the sheet and nothing else, its fonts are embedded, and a stop,
// an error or a failed write leave the file alone.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checker_process.h"
#include "cli/explain.h"
#include "sheet_numbers.h"
#include "sheet/sheet_from_run.h"

namespace {

using namespace kivanor;
using namespace kivanor::sheet;
using kivanor_test::RunChecker;

// Arguments go to the checker after "--separator=, ". Changes and GivenLoads replay the same input
// in-process, so the expected sheet can be built.
struct TPdfCase {
  const char* Name;
  const char* Arguments;  // after --separator=,
  std::vector<std::pair<TInputField, const char*>> Changes;
  bool GivenLoads;
};

// The cases cover the defaults, a governing span B, given loads and a zero slope.
const TPdfCase kCases[] = {
    {"defaults", "", {}, false},
    {"span_B_governs", "A=2 B=3,5", {{A, "2"}, {B, "3,5"}}, false},
    {"given_loads", "--given-loads", {}, true},
    {"slope_0", "Ugol=0", {{Ugol, "0"}}, false},
};

// These texts go to the checker as options and are searched for in the extracted PDF text, so
// Cyrillic has to survive the fonts and the extraction.
const char* const kProject = "Жилой дом № 7";
const char* const kElement = "Стропильная нога С-1";
const char* const kDesigner = "Иванов И. И.";

std::string Capture(const std::string& command) {
  std::string out;
  // The command runs through the shell and its stdout is read to EOF. If popen fails the result is
  // empty, and the exit status is ignored.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::stringstream s;
  // The whole file is read as bytes; a missing file yields an empty string.
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// A fresh folder for one test's files.
std::string NewFolder() {
  std::string path = testing::TempDir() + "kivanor_sheet_XXXXXX";
  // mkdtemp replaces the XXXXXX in place. If it cannot, a test failure is recorded and the path is
  // returned as it stands.
  if (!mkdtemp(path.data())) ADD_FAILURE() << "cannot create a folder in " << testing::TempDir();
  return path;
}

// Decimal numbers as the sheet writes them: an optional sign, digits, a
// decimal comma, an exponent.
std::multiset<std::string> NumberTokens(const std::string& text) {
  const std::vector<std::string> numbers = kivanor_test::NumberTexts(text);
  // A multiset keeps repeated numbers; the comparisons below use only the distinct ones.
  return {numbers.begin(), numbers.end()};
}

// Every text the sheet draws on its pages.
std::string DrawnText(const TSheet& sheet, int pages) {
  // Collects every string field the sheet can draw, so any number found in the PDF can be traced
  // to one of them.
  std::string all = sheet.Title + "\n" + sheet.Project + "\n" + sheet.Element + "\n" + sheet.Designer + "\n" +
                    sheet.Date + "\n" + sheet.Program + "\n";
  // Page labels depend on the page count, which is why the count read from the PDF is passed in.
  for (int page = 1; page <= pages; ++page) all += PageLabel(page, pages) + "\n";
  for (const TBlock& b : sheet.Blocks) {
    all += b.Text + "\n";
    for (const std::string& h : b.Table.Header) all += h + "\n";
    for (const auto& row : b.Table.Rows)
      for (const std::string& cell : row) all += cell + "\n";
    const TScheme& s = b.Scheme;
    all += s.ALabel + "\n" + s.BLabel + "\n" + s.L1Label + "\n" + s.L2Label + "\n" + s.AngleLabel + "\n" +
           s.LoadLabel + "\n";
    const TDiagram& d = b.Diagram;
    all += d.Title + "\n" + d.Unit + "\n" + d.LimitLabel + "\n";
    for (const TMark& m : d.Marks) all += m.Label + "\n";
    for (const std::string& t : d.TickLabels) all += t + "\n";
    for (const std::string& t : d.SpanLabels) all += t + "\n";
    for (const TReportLine& line : b.Report) all += line.Text + "\n";
  }
  return all;
}

void PrintTo(const TPdfCase& c, std::ostream* os) { *os << c.Name; }

class SheetPdf : public testing::TestWithParam<TPdfCase> {};

TEST_P(SheetPdf, ExtractedTextHoldsEveryNumberOfTheSheetAndNoOther) {
  const TPdfCase& c = GetParam();
  const std::string folder = NewFolder();
  const std::string pdf = folder + "/sheet.pdf";
  const std::string arguments = std::string("--separator=, --sheet '") + pdf + "' --project '" + kProject +
                                "' --element '" + kElement + "' --designer '" + kDesigner + "' " + c.Arguments;
  const kivanor_test::TCheckerRun run = RunChecker(arguments);
  const kivanor_test::TCheckerRun plain = RunChecker(std::string("--separator=, ") + c.Arguments);
  // With --sheet added, the status and stdout must match a plain run, and stderr must stay empty.
  EXPECT_EQ(run.Status, plain.Status) << run.Err;
  EXPECT_EQ(run.Out, plain.Out);
  EXPECT_EQ(run.Err, "");

  // The same run in-process gives the sheet the file must show.
  TCheckCase check;
  check.Separator = U',';
  check.Texts = DefaultInputTexts(U',');
  for (const auto& [field, text] : c.Changes) check.Texts[field] = text;
  check.GivenLoads = c.GivenLoads;
  const TCheckResult result = RunCheck(check);
  ASSERT_EQ(result.End, TCheckEnd::Report);
  // TodayText gives the date the checker writes, so the numbers in the date match when both run on
  // the same day.
  const TSheet sheet = BuildSheet(result, U',', {kProject, kElement, kDesigner, TodayText()});

  // std::stoi throws if pdfinfo is missing or prints no page count.
  const int pages = std::stoi(Capture("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'"));
  if (std::string(c.Name) == "defaults") {
    EXPECT_EQ(pages, 2);
  }
  const std::string text = Capture("pdftotext -enc UTF-8 '" + pdf + "' -");
  // An empty extraction most likely means pdftotext is absent, so the test stops here instead of
  // reporting every number as missing.
  ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) must be installed";
  for (const char* heading : {"Расчет стропильной ноги", kProject, kElement, kDesigner, "Kivanor 1.1"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;

  const std::multiset<std::string> expected = NumberTokens(DrawnText(sheet, pages));
  const std::multiset<std::string> found = NumberTokens(text);
  // The check runs both ways: each number the sheet draws appears in the PDF, and the PDF holds no
  // number the sheet does not draw.
  for (const std::string& number : std::set<std::string>(expected.begin(), expected.end()))
    EXPECT_TRUE(found.count(number)) << "not in the PDF: " << number;
  for (const std::string& number : std::set<std::string>(found.begin(), found.end()))
    EXPECT_TRUE(expected.count(number)) << "in the PDF but not in the sheet: " << number;
  // Values the check turns on, exactly as stored.
  for (const float stored : {result.Records.Loads.qr.raw(), result.Records.Beam.M.raw(), result.Records.Section.f.raw(),
                             result.Records.Section.Sigma.raw()})
    EXPECT_TRUE(found.count(ExactText(stored, U','))) << stored;
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetPdf, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TPdfCase>& info) { return std::string(info.param.Name); });

TEST(SheetFile, EveryFontIsEmbedded) {
  const std::string folder = NewFolder();
  const std::string pdf = folder + "/sheet.pdf";
  ASSERT_EQ(RunChecker("--sheet '" + pdf + "' StrH=200").Status, 0);
  const std::string fonts = Capture("pdffonts '" + pdf + "'");
  std::istringstream lines(fonts);
  std::string line;
  int rows = 0;
  // Skips the two header lines of pdffonts. Each following row must show " yes " for embedded and
  // a DejaVuSans font.
  std::getline(lines, line);
  std::getline(lines, line);  // the heading and its rule
  while (std::getline(lines, line)) {
    ++rows;
    // name, type (one or two words), encoding, then emb.
    EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    EXPECT_NE(line.find("DejaVuSans"), std::string::npos) << line;
  }
  EXPECT_GE(rows, 1) << fonts;
  std::filesystem::remove_all(folder);
}

TEST(SheetFile, MarkdownByItsExtension) {
  const std::string folder = NewFolder();
  const std::string md = folder + "/sheet.MD";
  // The upper-case .MD extension still selects Markdown. Status 1 is what the default rafter gets
  // here.
  const kivanor_test::TCheckerRun run = RunChecker("--separator=, --sheet '" + md + "' --element 'С-1'");
  EXPECT_EQ(run.Status, 1) << run.Err;
  const std::string text = ReadFile(md);
  EXPECT_EQ(text.rfind("# Расчет стропильной ноги\n", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("Элемент: С-1"), std::string::npos);
  EXPECT_NE(text.find("| **Итого: qn и qr** | **180,93951** |  | **276,17633** |"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A stop or an error writes nothing; an existing file keeps its content.
TEST(SheetFile, StopsErrorsAndFailedWritesLeaveTheFileAsItWas) {
  const std::string folder = NewFolder();
  const std::string pdf = folder + "/sheet.pdf";
  std::ofstream(pdf) << "old";
  struct TRow {
    const char* Arguments;
    int Status;
  };
  // A stop (empty span), a conversion fault and an unknown option each give their own status and
  // leave "old" untouched.
  for (const TRow& row : {TRow{"A=", 3}, TRow{"A=x", 4}, TRow{"--sheet-nonsense=1", 2}}) {
    const kivanor_test::TCheckerRun run = RunChecker("--sheet '" + pdf + "' " + row.Arguments);
    EXPECT_EQ(run.Status, row.Status) << row.Arguments << ": " << run.Err;
    EXPECT_EQ(ReadFile(pdf), "old") << row.Arguments;
  }
  // Unknown extension: a usage error before anything runs.
  EXPECT_EQ(RunChecker("--sheet '" + folder + "/sheet.txt'").Status, 2);
  // The .txt file is rejected before any run, and no file is created.
  EXPECT_FALSE(std::filesystem::exists(folder + "/sheet.txt"));

  // A folder that cannot exist (its parent is a file): the checker's own failure.
  for (const char* name : {"/sheet.pdf", "/sheet.md"}) {
    // The parent of this path is a regular file, so the write fails with status 5 and a message
    // naming the path.
    const std::string path = pdf + name;
    const kivanor_test::TCheckerRun run = RunChecker("--sheet '" + path + "'");
    EXPECT_EQ(run.Status, 5) << name;
    EXPECT_NE(run.Err.find("cannot write the sheet '" + path + "'"), std::string::npos) << run.Err;
  }
  // The target is a folder: nothing is put in its place, nothing left beside it.
  std::filesystem::create_directory(folder + "/taken.pdf");
  EXPECT_EQ(RunChecker("--sheet '" + folder + "/taken.pdf'").Status, 5);
  // A folder at the target stays a folder, with status 5.
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/taken.pdf"));
  // A successful run replaces the old file whole.
  EXPECT_EQ(RunChecker("--sheet '" + pdf + "'").Status, 1);
  EXPECT_EQ(ReadFile(pdf).rfind("%PDF-", 0), 0u);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  // Only sheet.pdf and the taken.pdf folder remain, so any temporary file used for the replace was
  // removed or renamed.
  EXPECT_EQ(entries, 2) << "no temporary file may remain";
  std::filesystem::remove_all(folder);
}

// A plain check maps no Qt library; a PDF sheet loads it on demand.
TEST(SheetFile, QtIsLoadedOnlyForAPdf) {
  const std::string folder = NewFolder();
  const kivanor_test::TCheckerRun plain =
      RunChecker("--color=never", "", kivanor_test::TStandardError::Separate);
  EXPECT_EQ(plain.Status, 1);
  const std::string binary = KIVANOR_CHECK_BINARY;
  // LD_DEBUG=libs makes the dynamic loader log each library it loads to stderr. The redirections
  // send that log to the pipe and drop stdout.
  const std::string plainLibs = Capture("LD_DEBUG=libs '" + binary + "' 2>&1 >/dev/null");
  EXPECT_EQ(plainLibs.find("libQt6"), std::string::npos);
  const std::string pdfLibs = Capture("LD_DEBUG=libs '" + binary + "' --sheet '" + folder + "/s.pdf' 2>&1 >/dev/null");
  // The PDF run must load the Qt GUI library, while the plain run above must load no Qt library at
  // all.
  EXPECT_NE(pdfLibs.find("libQt6Gui"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
