#pragma once
// The machine model: every setting of the configuration file, the eight axes, the forty I/O
// lines, the jog tables and the persisted machine state. Fields are named after the keys that
// hold them. One instance of each lives in the machine object for the whole run.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace moltrane {

constexpr int kMaxAxes = 8;
constexpr int kIoLineCount = 40;
constexpr int kFirstInputLine = 18;
constexpr double kMillimetresPerInch = 25.4;

enum class MachineType : std::uint8_t { LatheR, LatheD, MillDrill, NoType };

// Port 1 is 378h, port 2 is 278h, port 3 is 3BCh.
constexpr std::uint16_t PortBaseAddress(int port_index) {
  return port_index == 2 ? 0x278 : port_index == 3 ? 0x3BC : 0x378;
}

struct GeneralConfig {
  std::int16_t NumberOfAxes = 0;  // 0: no valid configuration is present
  std::string IniDescription = "Rel-4 INI file";
  bool ConfiguredAsImperial = true;
  bool StartInhibit = true;  // key "Start Inhibit"
  bool BlockInhibit = true;  // key "Block Inhibit"
  bool StopOnIllegalCodes = true;
  std::int16_t Metric_Places = 0;
  std::int16_t ImperialPlaces = 0;  // key "Imperial Places"
  bool Monochrome = false;
  bool MouseHide = true;  // key "Mouse Hide"
  double Default_Feed = 0;
  double Home_Feed = 10;
  bool Load_Tooling = false;
  bool Verbose = true;
  bool SyncUnitIndices = false;  // key "Sync Unit Indices"
  bool SyncAxisIndices = false;  // key "Sync Axis Indices"
  std::string ListDir;
  std::string ListExt = ".cnc";
  std::string ToolDir;
  std::string ToolExt = ".tl";
  std::string PointFilename = "points.dat";  // key "Point Filename"
  std::int16_t ReverseDelay_ms = 0;          // key "ReverseDelay(ms)"
  double ArcFactor = 1;
  std::int32_t TurretIndexTime_ms = 0;  // key "TurretIndexTime(ms)"
  std::int32_t ColletOpenTime_ms = 0;   // key "ColletOpenTime(ms)"
  std::int32_t ColletCloseTime_ms = 0;  // key "ColletCloseTime(ms)"
  std::int32_t SpindleTime_ms = 0;      // key "SpindleTime(ms)"
  std::int32_t RelaySettleTime_ms = 0;  // key "RelaySettleTime(ms)"
  double ClampDelay = 0;                // ms
  MachineType machine_type = MachineType::LatheR;  // key "MachineType"
  bool UsePentiumTimer = false;
  bool ClearMDIPrompt = false;
  bool HomeIsLimit = false;
  bool M6JogUpdateDistances = false;
};

struct EditorConfig {
  std::string First_Block;
  std::string Last_Block;
  bool Add_First_Block = false;
  bool Add_Last_Block = false;
};

struct DialectConfig {
  bool LinearRapids = true;
  std::string G04Letter = "P";  // one letter or empty
  bool G04InMS = false;
  int ArcIJKMode = 1;  // 1 INC, 2 ABS, 3 FOL
  std::string G8xReleaseLetter = "R";
  std::string G8xDwellLetter = "P";
  bool G8xDwellInMS = true;
  std::string G8xPeckLetter = "Q";
  bool G33IsLead = true;
  bool RewindOnM30 = false;
  std::string Jump_Target = "O";
};

constexpr int kPhaseCount = 16;
constexpr int kPhasePatternLength = 12;

struct AxisConfig {
  std::string Designator = "?";  // one letter
  double StepIncrement = 0.001;
  bool IsLinear = true;
  bool IsStepDir = true;  // key "IsStep/Dir"
  std::uint8_t Phases = 16;
  int PortIndex = 1;  // from the key "PortAddress"
  std::uint8_t StepPin = 0;
  bool IsActiveLow = true;
  std::int16_t Pulsewidth = 0;
  std::uint8_t DirPin = 0;
  bool LowIsPositive = true;
  double Acceleration = 100;
  double StartSpeed = 0;
  double MaxSpeed = 0;
  double Backlash = 0;
  double Fast_Jog = 0;
  double Slow_Jog = 0;
  double HomePosition = 0;
  int HomeDirection = -1;  // key "HomeInPositiveDir": +1 or -1
  bool InvertJogKeys = false;

  // Derived from the pins and the phase patterns.
  std::uint16_t StepMask = 0;
  std::uint16_t DirMask = 0;
  std::array<std::uint16_t, kPhaseCount> PhaseOnMask{};
  std::array<std::uint16_t, kPhaseCount> PhaseKeepMask{};

  // Run time.
  std::int16_t LastBacklashDir = 0;  // -1, 0 or +1
  std::uint8_t CurrentPhase = 1;     // 1..Phases

  char Letter() const { return Designator.empty() ? '?' : Designator[0]; }
};

struct IoLine {
  bool Enabled = false;
  std::uint8_t Pin = 2;
  int PortIndex = 1;
  bool ActiveHigh = true;
  std::uint16_t PinMask = 0;
  // Constant for each line number (see IoLineLabel): views of the program's own tables.
  std::string_view Label;
  std::string_view SectionName;
};

// I/O line numbers, 1-based as the operator and the configuration file count them.
namespace io {
constexpr int kSpindleOn = 1;
constexpr int kSpindleFwd = 2;
constexpr int kCoolantA = 3;
constexpr int kCoolantB = 4;
constexpr int kPlcOut = 5;
constexpr int kDriveEnable1 = 6;
constexpr int kDriveEnable2 = 7;
constexpr int kDriveEnable3 = 8;
constexpr int kClampBit0 = 9;
constexpr int kClampMotorOn = 13;
constexpr int kClampClosed = 14;
constexpr int kTurretIndex = 15;
constexpr int kColletOpen = 16;
constexpr int kColletClose = 17;
constexpr int kEmergencyStop = 18;
constexpr int kLimit1 = 19;
constexpr int kLimit2 = 20;
constexpr int kLimit3 = 21;
constexpr int kPlcIn = 22;
constexpr int kSpindleIndex = 23;
constexpr int kSpindleEncoderA = 24;
constexpr int kSpindleEncoderB = 25;
constexpr int kTouchProbe = 26;
constexpr int kJogEncoderA = 27;
constexpr int kJogEncoderB = 28;
constexpr int kBlockHold = 29;
constexpr int kStartInhibit = 30;
constexpr int kClampSenseOpened = 31;
constexpr int kClampSenseClosed = 32;
constexpr int kHomeSwitch1 = 33;  // home switch n is line 32 + n
constexpr bool IsOutput(int line) { return line >= 1 && line < kFirstInputLine; }
}  // namespace io

constexpr int kJogElements = 10;

struct JogUnitTable {
  std::array<double, kJogElements> Element{};          // "Jog Element 1".."Jog Element 10"
  std::array<std::int16_t, kMaxAxes> AxisIndex{1, 1, 1, 1, 1, 1, 1, 1};  // "Axis n Index"
};

struct JogIncrements {
  JogUnitTable Imperial;  // section "Imperial Jog"
  JogUnitTable Metric;    // section "Metric Jog"
};

constexpr int kJogKeyCount = 128;

struct JogKeyEntry {
  std::string_view KeyName;  // see JogKeyName
  std::uint8_t MappedCode = 0;
};

struct JogKeyMap {
  std::array<JogKeyEntry, kJogKeyCount> Entry;
};

// Positions (native units, degrees for rotary axes) and the persisted operator switches.
struct MachineState {
  std::array<double, kMaxAxes> MachinePosition{};
  std::array<double, kMaxAxes> ProgramPosition{};
  std::array<double, kMaxAxes> CommandedPosition{};
  bool Halt_On_M01 = false;
  bool Execute_Slash = false;
  bool Show_Backlash = false;
  bool JogMode = true;  // key "Jog Mode": continuous jogging
  bool NoPositionSave = false;  // the -NOPOS switch
};

// Working copy of the file settings that the file dialogs start in and update.
struct WorkingPaths {
  std::string ListDir;
  std::string ListExt;
  std::string ToolDir;
  std::string ToolExt;
  std::string ToolFilePath;
  std::string PointFilename;
};

class IniFile;
using ConfigHook = std::function<void(IniFile&)>;

struct MachineConfig {
  GeneralConfig General;
  EditorConfig Editor;
  DialectConfig Dialect;
  std::array<AxisConfig, kMaxAxes> Axes;
  std::array<IoLine, kIoLineCount> IoLines;
  JogIncrements Jog;
  JogKeyMap JogKeys;

  std::string ToolFilePath;
  WorkingPaths Working;
  std::string ConfigFileName;  // the current configuration file
  std::string ProgramDirectory;  // directory of the executable
  std::string ProgramBaseName = "moltrane";  // file name of the executable, no extension

  // Units that read their own sections while the file is open after a load, and add them before
  // a save. Hooks run in the order they were added.
  std::vector<ConfigHook> HookAfterLoad;
  std::vector<ConfigHook> HookAfterSave;

  MachineConfig() { ResetToInitial(); }
  // The Initial values: no configuration, every line disabled, every key mapped to itself.
  void ResetToInitial();

  bool Valid() const { return General.NumberOfAxes > 0; }
  int AxisCount() const { return General.NumberOfAxes; }
  // Axis 1..8.
  AxisConfig& Axis(int number) { return Axes[static_cast<std::size_t>(number - 1)]; }
  const AxisConfig& Axis(int number) const { return Axes[static_cast<std::size_t>(number - 1)]; }
  // The first axis 1..NumberOfAxes whose letter matches, ignoring case; 0 when none.
  int AxisByLetter(char letter) const;
  // Line 1..40.
  IoLine& Line(int number) { return IoLines[static_cast<std::size_t>(number - 1)]; }
  const IoLine& Line(int number) const { return IoLines[static_cast<std::size_t>(number - 1)]; }
};

// Fixed label and section name of line 1..40.
const std::string& IoLineLabel(int number);
const std::string& IoLineSectionName(int number);
// Name of scan code 0..127 in the jog keyboard table; empty for codes without one.
const std::string& JogKeyName(int code);

// Port address text to port 1..3 ("888" or containing "378", "632" or "278", "956" or "3BC",
// case-sensitive, the last match wins); 0 when the text names no port.
int PortIndexFromText(const std::string& text);
// "$378", "$278", "$3BC".
std::string PortAddressText(int port_index);

// Bit of an output pin in the port's output bit map (pins 2-9 bits 0-7, 1 bit 8, 14 bit 9,
// 16 bit 10, 17 bit 11); 0 when the pin cannot be an output.
inline std::uint16_t OutputPinMask(int pin) {
  if (pin >= 2 && pin <= 9) return static_cast<std::uint16_t>(1u << (pin - 2));
  switch (pin) {
    case 1: return 256;
    case 14: return 512;
    case 16: return 1024;
    case 17: return 2048;
    default: return 0;
  }
}
// Bit of an input pin in the port's input bit map; 0 when the pin cannot be an input.
std::uint16_t InputPinMask(int pin);

// Derives PhaseOnMask and PhaseKeepMask of one pattern; a pattern shorter than twelve
// characters leaves the missing pins undriven.
void SetPhasePattern(AxisConfig& axis, int phase, const std::string& pattern);
// The write-back form: "X" for a kept pin, "1" for a driven-on pin, "0" otherwise.
std::string PhasePatternText(const AxisConfig& axis, int phase);
// StepMask and DirMask from the pins.
void DeriveAxisMasks(AxisConfig& axis);
// PinMask of line 1..40 from its pin (0 when disabled or the pin is unusable).
void DeriveLineMask(IoLine& line, int number);

// Sets the axis count; axes 1..count without a designator become "?".
void SetAxisCount(MachineConfig& config, int count);

}  // namespace moltrane
