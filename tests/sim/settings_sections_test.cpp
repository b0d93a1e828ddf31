// The simulator's and the platform's sections of the configuration file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "config/configuration_file.h"
#include "config/ini_file.h"
#include "config/vars_section.h"
#include "support/config_machine.h"
#include "support/temp_dir.h"
#include "platform/console.h"
#include "sim/platform_section.h"
#include "sim/sim_settings.h"

namespace moltrane {
namespace {

// Checks how the simulator's and the platform's settings are written to an INI file and read back.
// Most tests save a struct into a fresh file, load it into a second struct and compare, with some
// keys also read as raw text to fix their names and format. Others feed in missing, unknown or
// out-of-range values and expect the defaults. The last test runs both sections through the
// configuration file's load and save, where the hooks set up by the Attach functions do the work.
struct Ini {
  MemoryConsole console;
  Reporter reporter{console};
  IniFile ini{reporter};
  Ini() { ini.Create(";test"); }
};

TEST(SimSettingsSection, SavedValuesLoadBackAndMissingKeysKeepDefaults) {
  Ini file;
  SimSettings settings;
  // The values differ from the defaults, such as 2.5 against 1.0, so a key lost on the way would
  // show up.
  settings.MinPulseWidth_us = 2.5;
  settings.MaxStepRate_hz = 50000;
  settings.ProbeAxis = 3;
  settings.ProbeSurface = -1.25;
  // Axes counts from zero while the file counts from one, so Axes[1] is axis 2.
  settings.Axes[1].TravelMax = 12;
  settings.Axes[1].HasHomeSwitch = true;
  settings.Axes[1].HomeSwitch = -0.5;
  SaveSimSettings(file.ini, settings);
  for (const std::string& line : file.ini.Lines()) EXPECT_LE(line.size(), IniFile::kMaxLineLength);

  SimSettings loaded;
  loaded.SpindleRpm = 1;  // overwritten: a load starts from the defaults
  LoadSimSettings(file.ini, loaded);
  // Exact comparison works because 2.5, -1.25 and -0.5 have exact binary forms and short decimal
  // texts.
  EXPECT_EQ(loaded.MinPulseWidth_us, 2.5);
  EXPECT_EQ(loaded.MaxStepRate_hz, 50000);
  EXPECT_EQ(loaded.SpindleRpm, SimSettings{}.SpindleRpm);
  EXPECT_EQ(loaded.ProbeAxis, 3);
  EXPECT_EQ(loaded.ProbeSurface, -1.25);
  EXPECT_EQ(loaded.Axes[1].TravelMax, 12);
  EXPECT_EQ(loaded.Axes[1].TravelMin, SimAxisSettings{}.TravelMin);
  EXPECT_TRUE(loaded.Axes[1].HasHomeSwitch);
  EXPECT_EQ(loaded.Axes[1].HomeSwitch, -0.5);
  EXPECT_FALSE(loaded.Axes[0].HasHomeSwitch);

  Ini empty;
  // The struct still holds the values of the first load, so this shows that a file without the
  // section resets them: 2.5 goes back to 1.0.
  LoadSimSettings(empty.ini, loaded);
  EXPECT_EQ(loaded.MinPulseWidth_us, 1.0);
  EXPECT_EQ(loaded.MinDirectionSetup_us, 1.0);
  EXPECT_EQ(loaded.MaxStepRate_hz, 250000);
}

TEST(SimSettingsSection, HooksRunWithTheConfigurationLoadAndSave) {
  MachineConfig config;
  SimSettings settings;
  AttachSimSettings(config, settings);
  // Stops the test here if no hook was added, since element 0 is called below.
  ASSERT_EQ(config.HookAfterLoad.size(), 1u);
  Ini file;
  file.ini.WriteInteger("ProbeAxis", kSimSection, 2);
  config.HookAfterLoad[0](file.ini);
  EXPECT_EQ(settings.ProbeAxis, 2);
  settings.ProbeAxis = 9;  // out of range: read back as none
  // The save replaces the 2 stored above; without it the load would bring back 2 and not 0.
  config.HookAfterSave[0](file.ini);
  config.HookAfterLoad[0](file.ini);
  EXPECT_EQ(settings.ProbeAxis, 0);
}

TEST(PlatformSection, BackendAndPortsRoundTrip) {
  Ini file;
  PlatformSettings settings;
  settings.backend = PortBackend::Ppdev;
  // The arrays count from zero and the keys from one: devices[1] belongs to Port2Device,
  // addresses[0] to Port1Address.
  settings.devices[1] = "/dev/parport3";
  settings.addresses[0] = 0xD010;
  settings.print_command = "lpr -P office";
  settings.print_file = "/tmp/listing.prn";
  SavePlatformSettings(file.ini, settings);
  PlatformSettings loaded;
  LoadPlatformSettings(file.ini, loaded);
  EXPECT_EQ(loaded.print_command, "lpr -P office");
  EXPECT_EQ(loaded.print_file, "/tmp/listing.prn");
  EXPECT_EQ(file.ini.ReadString("PrintCommand", kPlatformSection, ""), "lpr -P office");
  EXPECT_EQ(loaded.backend, PortBackend::Ppdev);
  EXPECT_EQ(loaded.devices[1], "/dev/parport3");
  EXPECT_EQ(loaded.devices[0], "/dev/parport0");
  EXPECT_EQ(loaded.addresses[0], 0xD010);
  EXPECT_EQ(loaded.addresses[2], 0x3BC);
  // Addresses are stored as hexadecimal with a leading dollar sign, so 0xD010 becomes $D010.
  EXPECT_EQ(file.ini.ReadString("Port1Address", kPlatformSection, ""), "$D010");
}

TEST(PlatformSection, UnknownTextsKeepTheSafeDefaults) {
  Ini file;
  file.ini.WriteString("PortBackend", kPlatformSection, "parallel");
  file.ini.WriteString("Port2Address", kPlatformSection, "bogus");
  PlatformSettings loaded;
  // Set to something other than the default, so that Simulated afterwards proves the unknown text
  // was replaced and not just skipped.
  loaded.backend = PortBackend::Direct;
  LoadPlatformSettings(file.ini, loaded);
  EXPECT_EQ(loaded.backend, PortBackend::Simulated);
  EXPECT_EQ(loaded.addresses[1], 0x278);
  EXPECT_EQ(loaded.print_command, "lpr");
  EXPECT_EQ(loaded.print_file, "");
}

TEST(PlatformSection, HeldKeySettings) {
  {
    Ini file;
    PlatformSettings loaded;
    LoadPlatformSettings(file.ini, loaded);
    EXPECT_EQ(loaded.held_keys_device, "");
    EXPECT_FALSE(loaded.held_keys_any_terminal);
    EXPECT_EQ(loaded.key_repeat_first_ms, 700);
    EXPECT_EQ(loaded.key_repeat_next_ms, 120);
  }
  Ini file;
  PlatformSettings settings;
  settings.held_keys_device = "AT Translated Set 2 keyboard";
  settings.held_keys_any_terminal = true;
  settings.key_repeat_first_ms = 550;
  settings.key_repeat_next_ms = 90;
  SavePlatformSettings(file.ini, settings);
  // Raw reads fix the stored form: a flag is written as YES, and the unit is part of the key's
  // name.
  EXPECT_EQ(file.ini.ReadString("HeldKeysAnyTerminal", kPlatformSection, ""), "YES");
  EXPECT_EQ(file.ini.ReadString("KeyRepeatFirstWait(ms)", kPlatformSection, ""), "550");
  PlatformSettings loaded;
  LoadPlatformSettings(file.ini, loaded);
  EXPECT_EQ(loaded.held_keys_device, "AT Translated Set 2 keyboard");
  EXPECT_TRUE(loaded.held_keys_any_terminal);
  EXPECT_EQ(loaded.key_repeat_first_ms, 550);
  EXPECT_EQ(loaded.key_repeat_next_ms, 90);
  // A wait outside 10..5000 ms, or no number, keeps the default.
  for (const char* text : {"0", "5001", "-120", "soon"}) {
    file.ini.WriteString("KeyRepeatNextWait(ms)", kPlatformSection, text);
    // The struct enters the loop with 90, so the first pass shows that a bad text brings back 120
    // and does not keep the earlier value.
    LoadPlatformSettings(file.ini, loaded);
    EXPECT_EQ(loaded.key_repeat_next_ms, 120) << text;
  }
}

TEST(PlatformSection, PortAddressTexts) {
  struct Case {
    const char* text;
    bool ok;
    std::uint16_t address;
  };
  // Every form is read as hexadecimal, with a $ or 0x prefix, an h suffix or nothing, so D000 is
  // 0xD000. $12345 is refused because it needs more than 16 bits, and 37G because G is no
  // hexadecimal digit.
  const Case cases[] = {{"$378", true, 0x378}, {"0x278", true, 0x278}, {"3bch", true, 0x3BC},
                        {"D000", true, 0xD000}, {"", false, 0},       {"$12345", false, 0},
                        {"37G", false, 0}};
  for (const Case& c : cases) {
    std::uint16_t address = 0;
    EXPECT_EQ(ParsePortAddress(c.text, address), c.ok) << c.text;
    // After a refusal only the return value is checked; what the address then holds is left open.
    if (c.ok) {
      EXPECT_EQ(address, c.address) << c.text;
    }
  }
  PortBackend backend = PortBackend::Simulated;
  // Case does not matter: the file spells this backend in small letters.
  EXPECT_TRUE(ParsePortBackend("PPDEV", backend));
  EXPECT_EQ(backend, PortBackend::Ppdev);
  EXPECT_TRUE(ParsePortBackend("direct", backend));
  EXPECT_EQ(backend, PortBackend::Direct);
}

// Both sections through the configuration file's own load and save.
TEST(SettingsSections, TravelWithTheConfigurationFile) {
  testing::TempDir dir;
  // Binary mode keeps the CR LF line ends, which the search below relies on.
  std::ifstream in(testing::SourcePath("examples/MILL3IN.INI"), std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  text += "[Platform]\r\nPortBackend=ppdev\r\nPort2Device=/dev/parport4\r\n";
  // The example's own simulator section, with two values changed.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"SpindleRPM=600.000000000000", "SpindleRPM=1200"},
                                 {"Axis 3 HomeSwitch=0.600000000000", "Axis 3 HomeSwitch=0.5"}}) {
    // Matching the line ends on both sides finds the key only as a whole line; at + 2 then skips
    // the leading CR LF so that it stays in place.
    const std::size_t at = text.find("\r\n" + from + "\r\n");
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at + 2, from.size(), to);
  }
  dir.Write("MILL.INI", text);
  testing::ConfigMachine m;
  MachineConfig& config = m.config;
  ConfigParts& parts = m.parts;
  const ProblemText& problem = m.problem;
  PlatformSettings platform;
  SimSettings sim;
  // Attached before the load, because the hooks run as part of it. They fill these two objects
  // directly, so both must stay alive for every later load and save.
  AttachPlatformSettings(config, platform);
  AttachSimSettings(config, sim);
  ASSERT_EQ(LoadConfiguration(dir.File("MILL.INI"), parts), ResultCode::Ok) << problem.Text();
  EXPECT_EQ(platform.backend, PortBackend::Ppdev);
  EXPECT_EQ(platform.devices[1], "/dev/parport4");
  EXPECT_EQ(sim.SpindleRpm, 1200);
  EXPECT_TRUE(sim.Axes[2].HasHomeSwitch);

  platform.backend = PortBackend::Direct;
  sim.SpindleRpm = 300;
  ASSERT_EQ(SaveConfiguration(dir.File("SAVED.INI"), parts), ResultCode::Ok) << problem.Text();
  // Both are reset in place, keeping the objects the hooks work on. Without the reset, the checks
  // below could pass on values left over from before the save.
  platform = PlatformSettings{};
  sim = SimSettings{};
  ASSERT_EQ(LoadConfiguration(dir.File("SAVED.INI"), parts), ResultCode::Ok) << problem.Text();
  EXPECT_EQ(platform.backend, PortBackend::Direct);
  EXPECT_EQ(platform.devices[1], "/dev/parport4");
  EXPECT_EQ(sim.SpindleRpm, 300);
  // This 0.5 was edited into the text at the start, so it has come through two loads and one save.
  EXPECT_EQ(sim.Axes[2].HomeSwitch, 0.5);
}

}  // namespace
}  // namespace moltrane
