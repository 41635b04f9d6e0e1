// POSIX only: what is gathered must reach the terminal from a signal
// handler too, which Windows has no counterpart of.
#include "host/posix/gathered_output.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "host/posix/write_all.h"

namespace kestrano {
namespace {

// The live ones, in the order they were made, for a signal handler.
GatheredOutput* volatile live[2] = {nullptr, nullptr};

}  // namespace

GatheredOutput::GatheredOutput() {
  for (GatheredOutput* volatile& place : live) {
    if (place == nullptr) {
      place = this;
      break;
    }
  }
}

GatheredOutput::~GatheredOutput() {
  for (GatheredOutput* volatile& place : live)
    if (place == this) place = nullptr;
  delete[] slots_[0].data;
  delete[] slots_[1].data;
}

void GatheredOutput::AppendLarger(std::string_view bytes) {
  Slot& slot = slots_[current_];
  size_t size = slot.size;
  // A larger buffer, filled in the other slot before it becomes current:
  // until then a signal writes the old one, whole.
  size_t capacity = std::max({capacity_ * 2, size + bytes.size(), size_t{256}});
  char* larger = new char[capacity];
  if (size > 0) std::memcpy(larger, slot.data, size);
  std::memcpy(larger + size, bytes.data(), bytes.size());
  int next = 1 - current_;
  slots_[next].data = larger;
  slots_[next].size = size + bytes.size();
  std::atomic_signal_fence(std::memory_order_release);
  current_ = next;
  std::atomic_signal_fence(std::memory_order_release);
  delete[] slot.data;
  slot.data = nullptr;
  slot.size = 0;
  capacity_ = capacity;
}

void GatheredOutput::Flush() {
  Slot& slot = slots_[current_];
  if (slot.size == 0) return;
  writing_ = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  WriteAll(fd_, std::string_view(slot.data, slot.size));
  slot.size = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  writing_ = 0;
}

void GatheredOutput::WriteFromSignal() {
  if (writing_ != 0 || fd_ < 0) return;
  const Slot& slot = slots_[current_];
  size_t size = slot.size;
  if (size == 0) return;
  // Written once: a second signal finds nothing left.
  slots_[current_].size = 0;
  WriteAll(fd_, std::string_view(slot.data, size));
}

void WriteGatheredOutput() {
  for (GatheredOutput* output : live)
    if (output != nullptr) output->WriteFromSignal();
}

}  // namespace kestrano
