#pragma once
// The command identifiers of the desktop: every menu entry, function key and hot key carries
// one, and the dispatcher turns it into its action. Each menu numbers its entries within its
// own range; the menu titles carry the hundreds.
namespace moltrane::cmd {

// The titles of the bar.
constexpr int kFileMenu = 1100;
constexpr int kSetupMenu = 1300;
constexpr int kRunMenu = 1400;
constexpr int kConfigureMenu = 1500;
constexpr int kHelpMenu = 1600;
constexpr int kToolsMenu = 1700;

// File.
constexpr int kNew = 1101;
constexpr int kOpen = 1102;
constexpr int kSave = 1103;
constexpr int kSaveAs = 1104;
constexpr int kShell = 1105;
constexpr int kLoadTooling = 1106;
constexpr int kSaveTooling = 1107;
constexpr int kClose = 1108;
constexpr int kPrint = 1109;
constexpr int kExit = 1110;
constexpr int kRunFromFile = 1111;

// Configure Axes: axis n is kConfigureAxis1 + n - 1.
constexpr int kConfigureAxis1 = 1151;
constexpr int kConfigureAxis8 = 1158;

// Setup.
constexpr int kJog = 1301;
constexpr int kMdi = 1302;
constexpr int kHomeAxes = 1303;
constexpr int kShowBacklash = 1306;
constexpr int kOptionalBreaks = 1307;
constexpr int kMarkedBlocks = 1308;
constexpr int kWorkingUnits = 1309;
constexpr int kFeedOverride = 1311;
constexpr int kDisableDrives = 1312;
constexpr int kEnableDrives = 1313;
constexpr int kManageTooling = 1314;
constexpr int kManageFixtures = 1315;
constexpr int kManageVariables = 1318;

// Run.
constexpr int kSingleStep = 1401;
constexpr int kSingleCycle = 1402;
constexpr int kAutomated = 1403;
constexpr int kSetCycleCount = 1404;
constexpr int kResetFile = 1405;
constexpr int kGoToBlock = 1406;
constexpr int kDryVerify = 1407;
constexpr int kPiecework = 1408;

// Configure.
constexpr int kNumberOfAxes = 1501;
constexpr int kConfigureAxes = 1502;
constexpr int kIoLines = 1503;
constexpr int kGeneralConfig = 1504;
constexpr int kSaveConfigurationAs = 1505;
constexpr int kNativeUnits = 1506;
constexpr int kLoadConfiguration = 1507;
constexpr int kResetPorts = 1508;
constexpr int kDialect = 1509;
constexpr int kEditorConfig = 1510;
constexpr int kSaveConfiguration = 1513;
constexpr int kJogIncrements = 1514;
constexpr int kTimeDelays = 1515;

// Help.
constexpr int kHelpGCodes = 1603;
constexpr int kHelpWhatsNew = 1605;
constexpr int kHelpMCodes = 1606;
constexpr int kHelpIntroduction = 1607;
constexpr int kHelpKey = 1608;  // F1: opens the Help menu
constexpr int kHelpProgramming = 1609;
constexpr int kHelpEditingKeys = 1610;

// Tools.
constexpr int kCalculator = 1701;

// The port monitor.
constexpr int kPortMonitor = 1801;
constexpr int kPortMonitorSettings = 1802;
constexpr int kPortMonitorMode = 1803;

}  // namespace moltrane::cmd
