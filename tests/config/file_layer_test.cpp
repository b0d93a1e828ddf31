// The INI layer's files through another file layer: a load and its rewrite through files in
// memory give the same files as on disk, and a file handed over in pieces of any size reads as
// the same lines.
#include "config/file_layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/configuration_file.h"
#include "config_fixture.h"
#include "support/memory_file_layer.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;
using testing::FirstDifference;
using testing::MemoryFileLayer;

std::string Example(const std::string& name) {
  std::ifstream in(testing::SourcePath("examples/" + name), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The memory layer handing each file out in pieces of `piece` bytes.
class PiecewiseFiles final : public FileLayer {
 public:
  explicit PiecewiseFiles(std::size_t piece) : piece_(piece) {}
  ReadResult Read(const std::string& path, const ChunkSink& sink, int& error) override {
    const auto found = memory.files.find(path);
    if (found == memory.files.end()) return memory.Read(path, sink, error);
    const std::string& text = found->second;
    for (std::size_t at = 0; at < text.size(); at += piece_) {
      if (!sink(std::string_view(text).substr(at, piece_))) break;
    }
    return ReadResult::Done;
  }
  bool Replace(const std::string& path, std::string_view content, std::string& error) override {
    return memory.Replace(path, content, error);
  }
  bool Backup(const std::string& path, const std::string& backup, std::string& error) override {
    return memory.Backup(path, backup, error);
  }
  MemoryFileLayer memory;

 private:
  std::size_t piece_;
};

TEST(FileLayer, LoadThroughMemoryWritesWhatTheDiskGets) {
  for (const char* example : {"MILL3IN.INI", "MILL4MM.INI", "LATHE2MM.INI"}) {
    // A file that the load changes: the rewrite and the backup both matter.
    const std::string text = Example(example) + "Stray line\r\n";
    ConfigMachine disk;
    disk.dir.Write("C.INI", text);
    ASSERT_EQ(LoadConfiguration(disk.dir.File("C.INI"), disk.parts), ResultCode::Ok) << example;

    ConfigMachine memory;
    MemoryFileLayer files;
    memory.ini.SetFileLayer(files);
    const std::string name = memory.dir.File("C.INI");
    files.files[name] = text;
    ASSERT_EQ(LoadConfiguration(name, memory.parts), ResultCode::Ok) << example;
    EXPECT_EQ(FirstDifference(files.files[name], disk.dir.Read("C.INI")), "") << example;
    EXPECT_EQ(FirstDifference(files.files[memory.dir.File("C.OLD")], disk.dir.Read("C.OLD")), "")
        << example;
    EXPECT_FALSE(std::filesystem::exists(name)) << "nothing reaches the disk";
  }
}

TEST(FileLayer, PiecesOfAnySizeReadAsTheSameLines) {
  // CR LF split across pieces, a line longer than a line may be, a last line without its end.
  std::string text = "[General]\r\nA=1\r\n\r\nB=" + std::string(200, 'x') + "\r\n[S]\nC=2\r";
  for (int i = 0; i < 400; ++i) text += "\nK" + std::to_string(i) + "=" + std::to_string(i);
  MemoryFileLayer whole_files;
  whole_files.files["F.INI"] = text;
  ConfigMachine whole;
  whole.ini.SetFileLayer(whole_files);
  ASSERT_TRUE(whole.ini.Open("F.INI"));
  ASSERT_EQ(whole.ini.Lines().size(), static_cast<std::size_t>(IniFile::kMaxLines));
  for (const std::size_t piece : {1u, 2u, 3u, 7u, 80u, 81u, 4096u}) {
    PiecewiseFiles files(piece);
    files.memory.files["F.INI"] = text;
    ConfigMachine m;
    m.ini.SetFileLayer(files);
    ASSERT_TRUE(m.ini.Open("F.INI")) << piece;
    EXPECT_EQ(m.ini.Lines(), whole.ini.Lines()) << piece;
    EXPECT_EQ(m.ConsoleLines(), whole.ConsoleLines()) << piece;
  }
  EXPECT_EQ(whole.ini.Lines()[2], "B=" + std::string(78, 'x'));
  EXPECT_EQ(whole.ini.Lines()[4], "C=2");
}

}  // namespace
}  // namespace moltrane
