/*
 * Drives the INI line list through real files in a scratch folder: text is written, opened into a
 * list of lines, read or changed by key and section, and closed back to disk. Open or Create fills
 * the list, typed reads and writes work on it, and Close frees it, so a list must be closed before
 * the next file is opened. The expected values fix the limits of 80 characters a line and 374
 * lines read, the case-blind name match, and the layout a rewrite gives the file. Two static
 * parsers decide what counts as a header or a key line, and the later tests build on those rules.
 */
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "config_fixture.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;
using testing::CrLf;

// A header is the text between the first "[" and a "]" after it, wherever they stand, unless a
// semicolon comes before the bracket. The name keeps its blanks and may hold a semicolon, but may
// not be empty.
TEST(IniFile, LineKinds) {
  struct Case {
    const char* line;
    bool header;
    const char* section;
  };
  const Case headers[] = {
      {"[General]", true, "General"},   {"junk [AXIS1] more", true, "AXIS1"},
      {"[ General]", true, " General"}, {"[]", false, ""},
      {"[x]", true, "x"},               {";[General]", false, ""},
      {"a;[General]", false, ""},       {"[Gen;eral]", true, "Gen;eral"},
      {"General]", false, ""},          {"]x[", false, ""},
  };
  for (const Case& c : headers) {
    std::string section;
    EXPECT_EQ(IniFile::ParseHeader(c.line, section), c.header) << c.line;
    if (c.header) {
      EXPECT_EQ(section, c.section) << c.line;
    }
  }
  // Keys lose the blanks around them while values stay raw, so a trailing comment remains part of
  // the value. A line that starts with "=" or has a semicolon before the "=" is no key line.
  struct KeyCase {
    const char* line;
    bool key_line;
    const char* key;
    const char* value;
  };
  const KeyCase keys[] = {
      {"A=1", true, "A", "1"},
      {"  Jog Mode  = YES ;x", true, "Jog Mode", " YES ;x"},
      {"=5", false, "", ""},
      {";A=1", false, "", ""},
      {"A;=1", false, "", ""},
      {"A=1;2", true, "A", "1;2"},
      {"A=", true, "A", ""},
      {"no equals", false, "", ""},
  };
  for (const KeyCase& c : keys) {
    std::string key;
    std::string value;
    EXPECT_EQ(IniFile::ParseKeyLine(c.line, key, value), c.key_line) << c.line;
    if (c.key_line) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

// Values reach the typed parsers with blanks and comments still in them, so a small addition to a
// line can turn its value into the caller's default.
TEST(IniFile, TypedReadsFollowTheParseRules) {
  ConfigMachine m;
  m.dir.Write("a.ini",
              "[General]\nCount=5 ;five\nPlain=5\nFlag=yes\nFlag2= True\nHex=$20\n"
              "Empty=\nReal=2.5\nBadReal=2.5x\n[general]\nLater=1\n[ Spaced]\nK=1\n");
  ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
  // The value is "5 ;five", which does not parse as a whole, so the default 9 comes back instead
  // of 5.
  EXPECT_EQ(m.ini.ReadInteger("Count", "General", 9), 9);
  EXPECT_EQ(m.ini.ReadInteger("plain", "GENERAL", 9), 5);
  EXPECT_TRUE(m.ini.ReadBool("Flag", "General", false));
  // The value is " True" with its leading blank, which the boolean parser refuses; the default
  // false is returned.
  EXPECT_FALSE(m.ini.ReadBool("Flag2", "General", false));
  EXPECT_EQ(m.ini.ReadInteger("Hex", "General", 0), 32);
  // A key that is present but empty gives the empty string; the default is for a key that is not
  // found.
  EXPECT_EQ(m.ini.ReadString("Empty", "General", "default"), "");
  EXPECT_EQ(m.ini.ReadString("Missing", "General", "default"), "default");
  EXPECT_DOUBLE_EQ(m.ini.ReadReal("Real", "General", 0), 2.5);
  EXPECT_DOUBLE_EQ(m.ini.ReadReal("BadReal", "General", 7), 7);
  // Only the first of two sections with one name is read.
  EXPECT_EQ(m.ini.ReadInteger("Later", "General", 0), 0);
  // The header is "[ Spaced]", and its blank belongs to the name, so the lookup must carry it too.
  EXPECT_EQ(m.ini.ReadInteger("K", "Spaced", 0), 0);
  EXPECT_EQ(m.ini.ReadInteger("K", " Spaced", 0), 1);
  EXPECT_TRUE(m.ini.Close(m.dir.File("a.ini"), false));
}

// A write replaces the first line with that key, ignoring case, and spells the key as the caller
// did. A new key goes to the end of its section, and an unknown section is added at the end of the
// list.
TEST(IniFile, KeyWritesReplaceInPlaceAndAppendNewKeysAndSections) {
  ConfigMachine m;
  m.dir.Write("a.ini", "; top\r\n[One]\r\nA=1\r\nA=2\r\nB=1\r\n[Two]\r\nC=1\r\n");
  ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
  // Turns "A=1" into "a=9" where it stands; the duplicate "A=2" below it is left alone.
  m.ini.WriteInteger("a", "one", 9);
  m.ini.WriteReal("New", "One", 0.001);
  m.ini.WriteBool("Flag", "Three", true);
  // "Long=" takes 5 of the 80 characters, so 75 of the 100 x's remain.
  m.ini.WriteString("Long", "Two", std::string(100, 'x'));
  EXPECT_TRUE(m.ini.Modified());
  const std::vector<std::string> expected = {
      "; top", "[One]", "a=9", "A=2", "B=1", "New=0.001000000000", "[Two]", "C=1",
      "Long=" + std::string(75, 'x'), "[Three]", "Flag=YES"};
  EXPECT_EQ(m.ini.Lines(), expected);
  // With the switch off the expected file has no [VARS] section, just the list with an empty line
  // before each header.
  m.vars.save_switch = false;
  ASSERT_TRUE(m.ini.Close(m.dir.File("a.ini"), false));
  EXPECT_EQ(m.dir.Read("a.ini"),
            CrLf({"; top", "", "[One]", "a=9", "A=2", "B=1", "New=0.001000000000", "", "[Two]",
                  "C=1", "Long=" + std::string(75, 'x'), "", "[Three]", "Flag=YES", ""}));
}

// Writes that change where sections and keys stand: a key added to a section with later ones,
// a value or a key that makes its line a header, a section added at the end or named again.
// Every read after them finds what the lines say, as a look through the lines would.
TEST(IniFile, ReadsAfterWritesFollowTheLinesAsTheyStand) {
  ConfigMachine m;
  m.dir.Write("a.ini", "top=0\n[One]\nA=1\n[Two]\nB=2\n[one]\nC=3\n");
  ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
  m.ini.WriteInteger("New", "One", 5);           // between [One] and [Two]
  m.ini.WriteString("Head", "Two", "[Three]");   // its line is the header of [Three]
  m.ini.WriteInteger("K", "three", 7);           // goes below that header
  m.ini.WriteInteger("X", "Four", 1);            // a new section at the end
  m.ini.WriteInteger("Y", "FOUR", 2);
  // The line would be 85 k's and "=v"; the cut at 80 characters drops the "=", so no later read
  // can find the key.
  m.ini.WriteString(std::string(85, 'k'), "Four", "v");  // cut to a line without "="
  // The header written is "[One]x]", which reads back as "One" because the name ends at the first
  // "]". The section asked for can therefore not be found again.
  m.ini.WriteString("Z", "One]x", "9");          // its header names [One] again
  // The line becomes "A=[Five]", a header, so [One] ends up empty and "New=5" just below now
  // belongs to [Five].
  m.ini.WriteString("A", "One", "[Five]");       // a key line turned header
  m.ini.WriteInteger("B", "Two", 22);
  const std::vector<std::string> lines = {
      "top=0", "[One]", "A=[Five]", "New=5", "[Two]", "B=22", "Head=[Three]", "K=7", "[one]",
      "C=3", "[Four]", "X=1", "Y=2", std::string(80, 'k'), "[One]x]", "Z=9"};
  EXPECT_EQ(m.ini.Lines(), lines);
  struct Read {
    const char* key;
    const char* section;
    const char* value;  // "-" when not found
  };
  // These follow from the final lines. C is not found in "one" because the first [One] is the one
  // searched, and Z fails there for the same reason. "top" stands before the first header and so
  // has no section, not even one with an empty name.
  const Read reads[] = {
      {"A", "One", "-"},    {"New", "One", "-"},   {"New", "Five", "5"}, {"B", "two", "22"},
      {"Head", "Two", "-"}, {"K", "Three", "7"},   {"C", "one", "-"},    {"X", "Four", "1"},
      {"y", "four", "2"},   {"Z", "One", "-"},     {"Z", "One]x", "-"},  {"top", "", "-"},
  };
  for (const Read& r : reads) {
    EXPECT_EQ(m.ini.ReadString(r.key, r.section, "-"), r.value) << r.key << " in " << r.section;
  }
  EXPECT_EQ(m.ini.ReadString(std::string(85, 'k'), "Four", "-"), "-");
  m.ini.Close(m.dir.File("a.ini"), false);
}

// Names stand anywhere in their lines: blank ones, spaced ones, and a spaced one that a write
// rewrote at the start of its line, where the next write must find it again.
TEST(IniFile, NamesAreFoundWhereverTheyStandInTheirLines) {
  ConfigMachine m;
  m.dir.Write("a.ini", "[S]\n  =1\n  Jog Mode  = 2\nJOG MODE=3\n[T]\n \t=4\n");
  ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
  // A key of blanks alone trims to the empty name, so "  =1" answers to "". Only a line whose very
  // first character is "=" is refused by the key parser.
  EXPECT_EQ(m.ini.ReadInteger("", "S", 0), 1);
  EXPECT_EQ(m.ini.ReadInteger("", "t", 0), 4);
  EXPECT_EQ(m.ini.ReadInteger("jog mode", "s", 0), 2);
  // Rewrites the spaced line as "jog mode=5" with its indent gone. The following write must land
  // on this same line and not on the "JOG MODE=3" below it.
  m.ini.WriteInteger("jog mode", "S", 5);
  EXPECT_EQ(m.ini.ReadInteger("JOG MODE", "S", 0), 5);
  m.ini.WriteInteger("Jog Mode", "S", 6);
  m.ini.WriteInteger("", "T", 7);
  const std::vector<std::string> lines = {"[S]", "  =1", "Jog Mode=6", "JOG MODE=3", "[T]", "=7"};
  EXPECT_EQ(m.ini.Lines(), lines);
  m.ini.Close(m.dir.File("a.ini"), false);
}

// Lines are cut at 80 characters: "B=" and 200 sevens keep 78 of them, while the D line with 79
// characters stays whole. Empty lines are dropped, but a line of blanks is kept, and a NUL byte
// does not end its line.
TEST(IniFile, ReadingCutsLongLinesAcceptsBothLineEndsAndNulBytes) {
  ConfigMachine m;
  std::string text = "[General]\r\nA=1\nB=" + std::string(200, '7') + "\r\n";
  text += std::string("C=x\0y", 5) + "\n\n\n   \nD=" + std::string(77, 'z') + "\r\n";
  text += "E=last";  // no line end at the end of the file
  m.dir.Write("a.ini", text);
  ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
  const std::vector<std::string> expected = {
      "[General]", "A=1", "B=" + std::string(78, '7'), std::string("C=x\0y", 5), "   ",
      "D=" + std::string(77, 'z'), "E=last"};
  EXPECT_EQ(m.ini.Lines(), expected);
  EXPECT_EQ(m.ini.ReadString("E", "General", ""), "last");
  m.ini.Close(m.dir.File("a.ini"), false);
}

// Gives `count` lines in total, the header included: ManyLines(374) is [S] with K1 to K373.
std::string ManyLines(int count) {
  std::string text = "[S]\n";
  for (int i = 1; i < count; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  return text;
}

// The 375th line is dropped and the warning is given; exactly 374 lines pass silently. The [VARS]
// lines added behind them must neither count nor set off the warning.
TEST(IniFile, ReadingKeepsAtMost374Lines) {
  struct Case {
    int lines;
    std::size_t kept;
    bool warned;
  };
  for (const Case c : {Case{374, 374, false}, Case{375, 374, true}, Case{400, 374, true}}) {
    ConfigMachine m;
    m.dir.Write("a.ini", ManyLines(c.lines) + "[VARS]\n1=kept out of the count\n");
    ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
    EXPECT_EQ(m.ini.Lines().size(), c.kept) << c.lines;
    const bool warned = !m.console.Lines().empty() &&
                        m.console.Lines().back().text ==
                            "WARNING!  Ini file is too long, possible truncation of data...";
    EXPECT_EQ(warned, c.warned) << c.lines;
    m.ini.Close(m.dir.File("a.ini"), false);
  }
}

// The 501 lines of [VARS] go to the variable table and not into the list, which leaves room for
// the full 374 lines that follow them.
TEST(IniFile, HookedSectionsDoNotCountAgainstTheLimit) {
  ConfigMachine m;
  std::string vars = "[VARS]\n";
  for (int i = 1; i <= 500; ++i) vars += std::to_string(i) + "=v\n";
  m.dir.Write("a.ini", vars + ManyLines(374));
  ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
  EXPECT_EQ(m.ini.Lines().size(), 374u);
  EXPECT_TRUE(m.console.Lines().empty());
  EXPECT_EQ(m.vars.GetVariable(500), "v");
  m.ini.Close(m.dir.File("a.ini"), false);
}

// Adding a key needs one free line and adding a section needs two, for its header and its key, so
// the two limits differ. Replacing a value needs no room and works on a full list.
TEST(IniFile, AFullListRefusesNewKeysWithTheMessage) {
  ConfigMachine m;
  m.dir.Write("a.ini", ManyLines(373));
  ASSERT_TRUE(m.ini.Open(m.dir.File("a.ini")));
  m.ini.WriteInteger("New", "S", 1);  // 374th line
  EXPECT_EQ(m.ini.Lines().size(), 374u);
  m.ini.WriteInteger("Other", "S", 1);  // refused: a section holds at most 374
  m.ini.WriteInteger("K1", "S", 5);     // replacing still works
  // The list holds 374 lines by now, one more than a new section allows.
  m.ini.WriteInteger("Key", "Fresh", 1);  // refused: more than 373 lines
  ASSERT_EQ(m.console.Lines().size(), 2u);
  EXPECT_EQ(m.console.Lines()[0].text, "Error writing Other to ini file...");
  EXPECT_EQ(m.console.Lines()[1].text, "Error writing Key to ini file...");
  EXPECT_EQ(m.ini.ReadInteger("K1", "S", 0), 5);
  m.ini.Close(m.dir.File("a.ini"), false);

  ConfigMachine n;
  n.dir.Write("a.ini", ManyLines(373));
  ASSERT_TRUE(n.ini.Open(n.dir.File("a.ini")));
  // At 373 lines a new section is still accepted, and its header and key bring the list past the
  // 374 that reading would keep.
  n.ini.WriteInteger("Key", "Fresh", 1);  // a new section may bring the list to 375
  EXPECT_EQ(n.ini.Lines().size(), 375u);
  EXPECT_TRUE(n.console.Lines().empty());
  n.ini.Close(n.dir.File("a.ini"), false);
}

// Close leaves the file alone when nothing changed, and rewrites it when asked for a backup or
// when a variable was stored. The file begins with doubled empty lines and bare line feeds, so a
// needless rewrite would show in its bytes.
TEST(IniFile, CloseWritesOnlyWhatChangedAndKeepsTheOldBackup) {
  ConfigMachine m;
  const std::string file = m.dir.File("MILL.INI");
  const std::string original = "; c\n[A]\nK=1\n\n\n[B]\nL=2\n";
  m.dir.Write("MILL.INI", original);
  m.vars.save_switch = false;

  ASSERT_TRUE(m.ini.Open(file));
  EXPECT_TRUE(m.ini.Close(file, false));
  EXPECT_EQ(m.dir.Read("MILL.INI"), original) << "nothing changed: not rewritten";

  ASSERT_TRUE(m.ini.Open(file));
  // Passing true makes the backup and rewrites the file even though the list is unchanged. The
  // backup keeps the original bytes; the rewrite has CR LF ends and one empty line before each
  // header.
  EXPECT_TRUE(m.ini.Close(file, true));
  EXPECT_EQ(m.dir.Read("MILL.OLD"), original);
  EXPECT_EQ(m.dir.Read("MILL.INI"), CrLf({"; c", "", "[A]", "K=1", "", "[B]", "L=2", ""}));

  // A variable stored this run makes the file worth writing.
  ProblemText problem;
  m.vars.SetVariable(3, "x", problem);
  m.vars.save_switch = true;
  ASSERT_TRUE(m.ini.Open(file));
  EXPECT_TRUE(m.ini.Close(file, false));
  EXPECT_EQ(m.dir.Read("MILL.INI"),
            CrLf({"; c", "", "[A]", "K=1", "", "[B]", "L=2", "", "[VARS]", "3=x", ""}));
  EXPECT_FALSE(m.ini.Close(file, false)) << "nothing open";
}

// BackupName turns "MILL.OLD" into itself, so the backup and the file share one path. Moving or
// deleting the one would lose the other, yet the file must still hold its lines after Close.
TEST(IniFile, AFileNamedLikeItsBackupIsRewrittenNotDeleted) {
  ConfigMachine m;
  const std::string file = m.dir.File("MILL.OLD");
  m.dir.Write("MILL.OLD", "[A]\nK=1\n");
  m.vars.save_switch = false;
  ASSERT_TRUE(m.ini.Open(file));
  EXPECT_TRUE(m.ini.Close(file, true));
  EXPECT_EQ(m.dir.Read("MILL.OLD"), CrLf({"", "[A]", "K=1", ""}));
}

// The cut is by length and takes no notice of a dot: "ABCD" loses "BCD" and becomes "AOLD". A name
// shorter than three characters is replaced whole.
TEST(IniFile, BackupNameReplacesTheLastThreeCharacters) {
  EXPECT_EQ(IniFile::BackupName("MILL.INI"), "MILL.OLD");
  EXPECT_EQ(IniFile::BackupName("/tmp/x/lathe.ini"), "/tmp/x/lathe.OLD");
  EXPECT_EQ(IniFile::BackupName("AB"), "OLD");
  EXPECT_EQ(IniFile::BackupName("ABCD"), "AOLD");
}

TEST(IniFile, FailuresAreReportedWithTheSystemReasonInTheTrace) {
  ConfigMachine m;
  EXPECT_FALSE(m.ini.Open(m.dir.File("missing.ini")));
  EXPECT_NE(m.Trace().find("No such file or directory"), std::string::npos);
  EXPECT_FALSE(m.ini.Open(m.dir.Path().string())) << "a folder is not a file";
  // Create starts a list from the given text without a file on disk, and the list counts as open
  // until Close.
  ASSERT_TRUE(m.ini.Create(";x"));
  EXPECT_FALSE(m.ini.Create(";y")) << "one file at a time";
  EXPECT_FALSE(m.ini.Open(m.dir.File("missing.ini")));
  // Changes the list so that Close has something to write and runs into the missing folder.
  m.ini.WriteInteger("K", "S", 1);
  EXPECT_FALSE(m.ini.Close(m.dir.File("no/such/folder/a.ini"), false));
  EXPECT_FALSE(m.ini.Loaded()) << "the list is freed all the same";
}

// The mode goes from 0440 to 0640: the owner gains the write bit and the other bits stay as they
// were.
TEST(IniFile, ARewriteKeepsTheFilePermissionsAndMakesItWritable) {
  ConfigMachine m;
  const std::string file = m.dir.File("a.ini");
  m.dir.Write("a.ini", "[A]\nK=1\n");
  ::chmod(file.c_str(), 0440);
  ASSERT_TRUE(m.ini.Open(file));
  m.ini.WriteInteger("K", "A", 2);
  ASSERT_TRUE(m.ini.Close(file, false));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits that stat returns along with the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace moltrane
