#pragma once
// What the start-up report says about the PC: free memory and the parallel ports the system
// knows. The Linux backend reads /proc; tests give their own facts.
#include <array>
#include <cstdint>
#include <string>

namespace moltrane {

class SystemFacts {
 public:
  virtual ~SystemFacts() = default;
  // Bytes of memory available to a new program (the kernel's MemAvailable).
  virtual std::uint64_t FreeMemoryBytes() = 0;
  // Base addresses of the first three parallel ports the system reports, 0 where there is none.
  virtual std::array<std::uint16_t, 3> ParallelPortBases() = 0;
};

class LinuxSystemFacts final : public SystemFacts {
 public:
  explicit LinuxSystemFacts(std::string proc_root = "/proc") : proc_root_(std::move(proc_root)) {}
  std::uint64_t FreeMemoryBytes() override;
  std::array<std::uint16_t, 3> ParallelPortBases() override;

 private:
  std::string proc_root_;
};

class FixedSystemFacts final : public SystemFacts {
 public:
  std::uint64_t FreeMemoryBytes() override { return free_bytes; }
  std::array<std::uint16_t, 3> ParallelPortBases() override { return port_bases; }

  std::uint64_t free_bytes = 0;
  std::array<std::uint16_t, 3> port_bases{};
};

}  // namespace moltrane
