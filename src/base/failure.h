// The one failure path of the run: every operation that fails throws a
// Failure, which unwinds to the run driver and is given to the failure
// handler.  What it says is used only for a fatal stop; the handler's
// message depends on the stage alone.
#ifndef KESTRANO_BASE_FAILURE_H_
#define KESTRANO_BASE_FAILURE_H_

#include <stdexcept>
#include <string>

namespace kestrano {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

// A failure that ends the program at once: one raised while the failure
// handler runs.  Never given to the handler.
class FatalFailure : public std::runtime_error {
 public:
  explicit FatalFailure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace kestrano

#endif  // KESTRANO_BASE_FAILURE_H_
