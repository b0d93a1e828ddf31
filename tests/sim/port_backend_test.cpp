// The start-up choice of the register backend and its fall-back to the simulated machine.
#include "sim/port_backend.h"

#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <string>

#include "platform/console.h"

namespace moltrane {
namespace {

// Checks which register backend PortHardware ends up with after Open, and what it tells the
// operator. The fake system calls below stand in for the kernel: they refuse or grant a device and
// keep the paths opened and the data bytes written. Start wires them to a hardware object and a
// console kept in memory. Each test sets the wanted backend or I/O lines first, then calls Open,
// then compares the backend in use with the console text.
class FakeSystem final : public PortSystemCalls {
 public:
  int Open(const char* path) override {
    opened.push_back(path);
    // Failure is a negative errno, as with EACCES giving -EACCES; otherwise 3 serves as the
    // descriptor.
    return open_error != 0 ? -open_error : 3;
  }
  void Close(int) override {}
  int Ioctl(int, unsigned long request, void* arg) override {
    // Only data register writes are kept; other requests succeed and leave their argument
    // untouched.
    if (request == PPWDATA) data.push_back(*static_cast<unsigned char*>(arg));
    return 0;
  }
  // Always refused, so the Direct backend fails to open whatever open_error holds.
  int Ioperm(unsigned long, unsigned long, bool) override { return -EPERM; }
  std::uint8_t InByte(std::uint16_t) override { return 0; }
  void OutByte(std::uint16_t, std::uint8_t) override {}
  int open_error = 0;
  std::vector<std::string> opened;
  std::vector<unsigned char> data;
};

struct Start {
  MemoryConsole console;
  Reporter reporter{console};
  MachineConfig config;
  VirtualTickSource clock;
  FakeSystem sys;
  SimulatedPorts sim_ports;
  // Declared last because its constructor takes the members above, which must exist first.
  PortHardware hardware{config, clock, sim_ports, nullptr, sys};
  Start() { hardware.request_realtime = false; }
  std::string Text() const {
    std::string text;
    for (const auto& line : console.Lines()) text += line.text + "\n";
    return text;
  }
};

TEST(PortBackendChoice, SimulatedByDefaultAndUnderTheSwitch) {
  Start start;
  start.hardware.Open(false, start.reporter);
  EXPECT_TRUE(start.hardware.Simulated());
  EXPECT_EQ(&start.hardware.Registers(), &start.hardware.sim_ports);
  start.hardware.settings.backend = PortBackend::Ppdev;
  // The switch wins over the configured Ppdev: no device path is even tried.
  start.hardware.Open(true, start.reporter);
  EXPECT_TRUE(start.hardware.Simulated());
  EXPECT_TRUE(start.sys.opened.empty());
  EXPECT_NE(start.Text().find("simulated machine"), std::string::npos);
}

TEST(PortBackendChoice, APortThatCannotBeOpenedFallsBackToTheSimulatorAndSaysSo) {
  for (const PortBackend backend : {PortBackend::Ppdev, PortBackend::Direct}) {
    Start start;
    start.sys.open_error = EACCES;
    start.hardware.settings.backend = backend;
    start.hardware.Open(false, start.reporter);
    EXPECT_TRUE(start.hardware.Simulated());
    EXPECT_EQ(start.hardware.BackendText(), "simulated machine");
    EXPECT_EQ(&start.hardware.Registers(), &start.hardware.sim_ports);
    const std::string text = start.Text();
    // The message names what was tried, here the first port's default device or address.
    EXPECT_NE(text.find(backend == PortBackend::Ppdev ? "/dev/parport0" : "address 378h"),
              std::string::npos) << text;
    EXPECT_NE(text.find(backend == PortBackend::Ppdev ? "lp group" : "CAP_SYS_RAWIO"),
              std::string::npos) << text;
    EXPECT_NE(text.find("SIMULATED machine"), std::string::npos) << text;
    EXPECT_TRUE(start.console.Lines()[0].inverse);
  }
}

TEST(PortBackendChoice, AnOpenedDeviceCarriesTheRegisterWrites) {
  Start start;
  start.hardware.settings.backend = PortBackend::Ppdev;
  start.hardware.Open(false, start.reporter);
  EXPECT_FALSE(start.hardware.Simulated());
  EXPECT_EQ(start.hardware.BackendText(), "ppdev");
  // 0x378 is the first port's default address, so the byte must come out as one data write on the
  // opened device.
  start.hardware.Registers().Write(0x378, 0x5A);
  EXPECT_EQ(start.sys.data, (std::vector<unsigned char>{0x5A}));
  EXPECT_NE(start.Text().find("Real-time scheduling"), std::string::npos);
  start.hardware.Close();
  EXPECT_TRUE(start.hardware.Simulated());
}

TEST(PortBackendChoice, InputsOnControlPinsAreFlaggedUnderPpdev) {
  Start start;
  IoLine& probe = start.config.Line(io::kTouchProbe);
  probe.Enabled = true;
  // Port and pin are set explicitly because pin 14 is a control line of the parallel port, which
  // the warning is about.
  probe.PortIndex = 2;
  probe.Pin = 14;
  start.config.Line(io::kLimit1).Enabled = true;  // pin 2 by default: not an input pin
  start.hardware.settings.backend = PortBackend::Ppdev;
  start.hardware.Open(false, start.reporter);
  const std::string text = start.Text();
  EXPECT_NE(text.find("WARNING! " + IoLineLabel(io::kTouchProbe) + " on pin 14 of port 2"),
            std::string::npos) << text;
  EXPECT_EQ(text.find(IoLineLabel(io::kLimit1)), std::string::npos) << text;
}

}  // namespace
}  // namespace moltrane
