// The folder of bad inputs: every case of bad_inputs/cases.txt runs through the program binary
// and must give its exit status and its first line of output (the table says how it is found).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::SourcePath;
using testing::TempDir;

struct BadInput {
  int table_line = 0;
  std::string config, mode, program;
  int status = -1;
  std::string stream, expected;
};

std::string Trim(const std::string& text) {
  const auto from = text.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find(" | ", start);
    fields.push_back(Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) return fields;
    start = bar + 3;
  }
}

std::vector<BadInput> ReadTable() {
  std::ifstream in(SourcePath("tests/e2e/bad_inputs/cases.txt"));
  std::vector<BadInput> cases;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (Trim(line).empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 6) {
      ADD_FAILURE() << "cases.txt:" << n << " needs six fields: " << line;
      continue;
    }
    cases.push_back({n, f[0], f[1], f[2], std::stoi(f[3]), f[4], f[5]});
  }
  return cases;
}

// What a line is about: a block's line ("12: 2 ...") by its number and colon, any other line
// by its text up to its first ":" or "!".
std::string Head(const std::string& line) {
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits > 0 && digits < line.size() && line[digits] == ':') return line.substr(0, digits + 1);
  const std::size_t end = line.find_first_of(":!");
  return end == std::string::npos ? line : line.substr(0, end + 1);
}

// The first line of the text with the same head as `expected`, or a note that none has it.
std::string FirstOfItsKind(const std::string& text, const std::string& expected) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Head(line) == Head(expected)) return line;
  }
  return "(no line begins with \"" + Head(expected) + "\")";
}

// A case's file in the scratch folder: examples/ files are copied in under their own name, files
// of the folder are there already, absolute paths are used as they are.
std::string Place(const TempDir& scratch, const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  if (name.rfind("examples/", 0) == 0) {
    const std::string base = fs::path(name).filename().string();
    fs::copy_file(SourcePath(name), scratch.Path() / base, fs::copy_options::overwrite_existing);
    return base;
  }
  return name;
}

TEST(BadInputsE2E, EveryCaseGivesItsStatusAndFirstLine) {
  const std::vector<BadInput> cases = ReadTable();
  ASSERT_FALSE(cases.empty());
  for (const BadInput& c : cases) {
    SCOPED_TRACE("cases.txt:" + std::to_string(c.table_line) + " " + c.config + " " + c.mode + " " + c.program);
    TempDir scratch;
    fs::copy(SourcePath("tests/e2e/bad_inputs"), scratch.Path(), fs::copy_options::recursive);
    const std::string config = Place(scratch, c.config);
    const bool own_config = c.config.find('/') == std::string::npos;
    const std::string config_before = own_config ? scratch.Read(config) : "";
    std::vector<std::string> args = {config, c.mode};
    if (!c.program.empty()) args.push_back(Place(scratch, c.program));
    const auto run = RunProgram(scratch.Path().string(), args);

    EXPECT_EQ(run.exit_status, c.status) << run.output << run.errors;
    ASSERT_TRUE(c.stream == "out" || c.stream == "err") << c.stream;
    if (c.stream == "err") {
      EXPECT_EQ(run.output, "");
    }
    EXPECT_EQ(FirstOfItsKind(c.stream == "out" ? run.output : run.errors, c.expected), c.expected)
        << run.output << run.errors;
    if (own_config && c.status == 2) {
      EXPECT_EQ(scratch.Read(config), config_before) << "a configuration that does not load is not rewritten";
      EXPECT_FALSE(fs::exists(scratch.Path() / fs::path(config).replace_extension(".OLD")));
    }
  }
}

}  // namespace
}  // namespace moltrane
