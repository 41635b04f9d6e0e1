// POSIX only: what is gathered must reach the terminal from a signal
// handler too, which Windows has no counterpart of.
// Output gathered for one file descriptor and written in one go, so that
// the program makes one write where it has many small texts.  What has
// been gathered and not written yet is written, too, when a signal ends
// the program (WriteGatheredOutput), so that what the user sees matches
// what the run did.
#ifndef KESTRANO_HOST_POSIX_GATHERED_OUTPUT_H_
#define KESTRANO_HOST_POSIX_GATHERED_OUTPUT_H_

#include <signal.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace kestrano {

class GatheredOutput {
 public:
  // Output for `fd`.  At most two live at a time (standard output and the
  // controlling terminal); a signal writes them in the order they were
  // made.
  GatheredOutput();
  ~GatheredOutput();
  GatheredOutput(const GatheredOutput&) = delete;
  GatheredOutput& operator=(const GatheredOutput&) = delete;

  void set_fd(int fd) { fd_ = fd; }
  void Append(std::string_view bytes) {
    if (bytes.empty()) return;
    Slot& slot = slots_[current_];
    size_t size = slot.size;
    if (bytes.size() > capacity_ - size) return AppendLarger(bytes);
    std::memcpy(slot.data + size, bytes.data(), bytes.size());
    std::atomic_signal_fence(std::memory_order_release);
    slot.size = size + bytes.size();
  }
  size_t size() const { return slots_[current_].size; }
  bool empty() const { return size() == 0; }
  // Writes what has been gathered and starts again.
  void Flush();

 private:
  friend void WriteGatheredOutput();
  // The bytes a signal handler may write: it reads the slot `current_`
  // names, which is never changed while it is current except to grow at
  // its end; a larger buffer is filled in the other slot first.
  struct Slot {
    char* data = nullptr;
    volatile size_t size = 0;
  };
  // Append, into a larger buffer.
  void AppendLarger(std::string_view bytes);
  // Writes what the current slot holds; for a signal handler.
  void WriteFromSignal();

  int fd_ = -1;
  Slot slots_[2];
  volatile sig_atomic_t current_ = 0;
  size_t capacity_ = 0;  // of the current slot's buffer
  // A write of the gathered output is under way: it counts as done, so
  // that a signal during it does not write the same bytes twice.
  volatile sig_atomic_t writing_ = 0;
};

// Writes what every GatheredOutput holds.  Safe to call from a signal
// handler, once the program is about to end.
void WriteGatheredOutput();

}  // namespace kestrano

#endif  // KESTRANO_HOST_POSIX_GATHERED_OUTPUT_H_
