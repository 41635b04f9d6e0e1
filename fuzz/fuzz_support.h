// What the fuzz targets share besides the in-memory platform
// (tests/support/fake_platform.h): a hash of the input, a temporary tree,
// and the check that makes a finding.
#ifndef KESTRANO_FUZZ_FUZZ_SUPPORT_H_
#define KESTRANO_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrano {

// A cheap hash of the input, for choices that should not spoil the
// readability of the seeds (a file length, where reads fail).
uint64_t InputHash(const uint8_t* data, size_t size);

// Makes a fresh directory under $TMPDIR (or /tmp) whose name starts with
// `prefix`, removed with all it holds when the process exits, and returns
// its real path.  One such directory per process.
std::string MakeTempTree(const char* prefix);

// Stops the run as a finding when `condition` is false.
void Check(bool condition, const char* what);

}  // namespace kestrano

#endif  // KESTRANO_FUZZ_FUZZ_SUPPORT_H_
