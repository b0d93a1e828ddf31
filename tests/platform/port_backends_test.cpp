/*
 * Checks the two ways of reaching parallel port registers, ppdev ioctls and direct port I/O,
 * against a fake that records system calls instead of making them. A test opens a back end with
 * settings for ports 1 to 3, then uses PC register addresses such as 378h and looks in the fake
 * for the descriptor, request or I/O address that came out. The back ends work on the fake itself,
 * so it is declared before them and can be changed between calls. Failed opens must give back what
 * they had taken, and the last test covers the splitting of an address into port and offset.
 */
#include "platform/port_backends.h"

#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace moltrane {
namespace {

// Records calls; devices and I/O ranges answer as configured.
class FakeSystem final : public PortSystemCalls {
 public:
  // The value is the first byte behind the ioctl's argument once the call is done, or 0 when the
  // argument is null. For a read request it is therefore the byte handed back.
  struct Call {
    int fd;
    unsigned long request;
    unsigned char value;
  };
  // Failures come back as a negative errno. Successful opens are numbered from 10 and a failed one
  // uses up no number, so a test can tell which port a call went to.
  int Open(const char* path) override {
    opened.push_back(path);
    auto found = open_errors.find(path);
    if (found != open_errors.end()) return -found->second;
    return next_fd++;
  }
  void Close(int fd) override { closed.push_back(fd); }
  int Ioctl(int fd, unsigned long request, void* arg) override {
    // A refused claim returns before anything is recorded, so it does not appear in calls.
    if (request == PPCLAIM && claim_error != 0) return -claim_error;
    unsigned char value = 0;
    if (arg != nullptr) {
      auto* byte = static_cast<unsigned char*>(arg);
      if (request == PPRSTATUS || request == PPRCONTROL || request == PPRDATA) *byte = read_value;
      value = *byte;
    }
    calls.push_back({fd, request, value});
    return 0;
  }
  int Ioperm(unsigned long from, unsigned long count, bool on) override {
    ioperm.push_back({from, count, on});
    // A request is recorded even when it is denied. Denial goes by the start address alone, and
    // the default matches none of the ranges used here.
    return from == denied_from ? -EPERM : 0;
  }
  std::uint8_t InByte(std::uint16_t address) override {
    ins.push_back(address);
    return read_value;
  }
  void OutByte(std::uint16_t address, std::uint8_t value) override {
    outs.push_back({address, value});
  }

  struct Perm {
    unsigned long from, count;
    bool on;
  };
  std::map<std::string, int> open_errors;
  int claim_error = 0;
  unsigned long denied_from = 0xFFFFFFFF;
  unsigned char read_value = 0x5A;
  int next_fd = 10;
  std::vector<std::string> opened;
  std::vector<int> closed;
  std::vector<Call> calls;
  std::vector<Perm> ioperm;
  std::vector<std::uint16_t> ins;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> outs;
};

TEST(PpdevPorts, RegistersMapToTheirIoctlsUnchanged) {
  FakeSystem sys;
  PpdevPorts ports(sys);
  PortOpenFailure failure;
  // An empty name means the port has no device. Port 1 gets descriptor 10 and port 3 gets 11, as
  // port 2 opens nothing.
  ASSERT_TRUE(ports.Open({"/dev/parport0", "", "/dev/parport1"}, failure));
  EXPECT_TRUE(ports.IsOpen(1));
  EXPECT_FALSE(ports.IsOpen(2));
  EXPECT_TRUE(ports.IsOpen(3));
  // Each device is claimed and its data lines set forward.
  ASSERT_EQ(sys.calls.size(), 4u);
  EXPECT_EQ(sys.calls[0].request, PPCLAIM);
  EXPECT_EQ(sys.calls[1].request, PPDATADIR);
  EXPECT_EQ(sys.calls[1].value, 0);
  EXPECT_EQ(sys.calls[3].fd, 11);
  sys.calls.clear();
  struct Case {
    std::uint16_t address;
    bool write;
    int fd;
    unsigned long request;
  };
  // The registers lie at the port's base for data, base + 1 for status and base + 2 for control:
  // 37Ah is control of port 1, 3BEh that of port 3 with base 3BCh.
  const Case cases[] = {
      {0x378, true, 10, PPWDATA},    {0x37A, true, 10, PPWCONTROL}, {0x379, false, 10, PPRSTATUS},
      {0x37A, false, 10, PPRCONTROL}, {0x3BC, true, 11, PPWDATA},   {0x3BE, false, 11, PPRCONTROL},
  };
  for (const Case& c : cases) {
    sys.calls.clear();
    if (c.write) {
      ports.Write(c.address, 0x0B);
    } else {
      EXPECT_EQ(ports.Read(c.address), 0x5A);
    }
    ASSERT_EQ(sys.calls.size(), 1u) << std::hex << c.address;
    EXPECT_EQ(sys.calls[0].fd, c.fd);
    EXPECT_EQ(sys.calls[0].request, c.request);
    // The byte passes as the register value: no inversion added or removed here.
    if (c.write) {
      EXPECT_EQ(sys.calls[0].value, 0x0B);
    }
  }
  sys.calls.clear();
  ports.Write(0x278, 1);    // port 2 has no device
  ports.Write(0x77A, 0x15); // the extended control register belongs to the driver
  ports.Write(0x379, 1);    // status is read-only
  EXPECT_TRUE(sys.calls.empty());
  // A port without a device reads as FFh, while the extended control register of an open port
  // reads as 0.
  EXPECT_EQ(ports.Read(0x279), 0xFF);
  EXPECT_EQ(ports.Read(0x77A), 0x00);
}

TEST(PpdevPorts, FailuresLeaveNothingOpenAndNameDeviceAndRemedy) {
  struct Case {
    int open_error;
    int claim_error;
    const char* remedy;
  };
  const Case cases[] = {
      {ENOENT, 0, "Load the parport_pc and ppdev modules"},
      {EACCES, 0, "Add your user to the lp group"},
      {0, EBUSY, "Another program holds the port"},
  };
  for (const Case& c : cases) {
    FakeSystem sys;
    if (c.open_error != 0) sys.open_errors["/dev/parport1"] = c.open_error;
    PpdevPorts ports(sys);
    PortOpenFailure failure;
    if (c.claim_error != 0) {
      // The first device claims; the second cannot.
      ASSERT_TRUE(ports.Open({"/dev/parport0", "", ""}, failure));
      sys.claim_error = c.claim_error;
    }
    // With an open error, port 1 is already open when port 2 fails and has to be let go. With
    // EBUSY the claim fails at port 1, and the port opened by the earlier call must not count as
    // open either.
    EXPECT_FALSE(ports.Open({"/dev/parport0", "/dev/parport1", ""}, failure));
    EXPECT_FALSE(ports.IsOpen(1));
    EXPECT_EQ(failure.port, c.claim_error != 0 ? 1 : 2);
    const std::string text = failure.Text();
    EXPECT_NE(text.find(c.claim_error != 0 ? "/dev/parport0" : "/dev/parport1"), std::string::npos)
        << text;
    EXPECT_NE(text.find(c.remedy), std::string::npos) << text;
    EXPECT_NE(text.find("simulated machine (-SIM)"), std::string::npos) << text;
  }
}

TEST(DirectPorts, AddressesMapToTheConfiguredBases) {
  FakeSystem sys;
  DirectPorts ports(sys);
  PortOpenFailure failure;
  // Each port present asks for two ranges, its three registers and the extended one at base +
  // 402h, so port 1 gives D000h and D402h. Base 0 means no port, which leaves four requests for
  // two ports.
  ASSERT_TRUE(ports.Open({0xD000, 0x278, 0}, failure));
  ASSERT_EQ(sys.ioperm.size(), 4u);
  EXPECT_EQ(sys.ioperm[0].from, 0xD000u);
  EXPECT_EQ(sys.ioperm[0].count, 3u);
  EXPECT_EQ(sys.ioperm[1].from, 0xD402u);
  // The caller keeps using the standard addresses. 37Ah is offset 2 of port 1 and goes out at
  // D000h + 2 = D002h.
  ports.Write(0x378, 0x12);
  ports.Write(0x37A, 0x04);
  ports.Write(0x77A, 0x15);
  ports.Write(0x379, 0x01);  // read-only: not written
  ports.Write(0x3BC, 0x01);  // port 3 absent
  EXPECT_EQ(sys.outs, (std::vector<std::pair<std::uint16_t, std::uint8_t>>{
                          {0xD000, 0x12}, {0xD002, 0x04}, {0xD402, 0x15}}));
  EXPECT_EQ(ports.Read(0x279), 0x5A);
  EXPECT_EQ(sys.ins, (std::vector<std::uint16_t>{0x279}));
  EXPECT_EQ(ports.Read(0x3BD), 0xFF);
  ports.CloseAll();
  EXPECT_FALSE(sys.ioperm.back().on);
}

TEST(DirectPorts, PermissionDeniedGivesBackWhatWasGranted) {
  FakeSystem sys;
  // Port 1 is granted first and port 2 is then denied, so there is something to give back.
  sys.denied_from = 0x278;
  DirectPorts ports(sys);
  PortOpenFailure failure;
  EXPECT_FALSE(ports.Open({0x378, 0x278, 0x3BC}, failure));
  EXPECT_EQ(failure.port, 2);
  EXPECT_NE(failure.Text().find("address 278h"), std::string::npos);
  EXPECT_NE(failure.Text().find("CAP_SYS_RAWIO"), std::string::npos);
  // Port 1's two ranges were released again.
  int released = 0;
  for (const auto& perm : sys.ioperm) {
    if (!perm.on && perm.from == 0x378) ++released;
  }
  EXPECT_EQ(released, 1);
  sys.outs.clear();
  // Port 1 had been granted for a moment, yet after the failed Open a write to it must not reach
  // the hardware.
  ports.Write(0x378, 1);
  EXPECT_TRUE(sys.outs.empty());
}

// Port 0 stands for an address that is no known register. 67Ah is 278h + 402h, so port 2, while
// 37Bh is one past the control register of port 1.
TEST(RegisterAddress, Decode) {
  EXPECT_EQ(DecodeRegisterAddress(0x37A).port, 1);
  EXPECT_EQ(DecodeRegisterAddress(0x37A).offset, 2);
  EXPECT_EQ(DecodeRegisterAddress(0x67A).port, 2);
  EXPECT_EQ(DecodeRegisterAddress(0x67A).offset, 0x402);
  EXPECT_EQ(DecodeRegisterAddress(0x3BE).port, 3);
  EXPECT_EQ(DecodeRegisterAddress(0x7BE).port, 0);  // port 3 has no extended register
  EXPECT_EQ(DecodeRegisterAddress(0x37B).port, 0);
}

}  // namespace
}  // namespace moltrane
