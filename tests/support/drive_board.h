// The board most end-to-end tests run the built program on: drive C is the
// directory c of a temporary directory (drive D, where a test asks, its
// directory d), the board lives in C:\BBS, and the program starts there.
#ifndef KESTRANO_TESTS_SUPPORT_DRIVE_BOARD_H_
#define KESTRANO_TESTS_SUPPORT_DRIVE_BOARD_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/board.h"
#include "support/temp_board.h"

namespace kestrano {

class DriveBoardTest : public ::testing::Test {
 protected:
  DriveBoardTest();

  // Makes the directory d and maps it as drive D.
  void AddDriveD();
  // c/BBS/KESTRANO.CFG: the board root, the purge switch, the two commands.
  void Configure(const std::string& purge, const std::string& first,
                 const std::string& second, const std::string& board_root = "C:\\BBS") const;
  // c/BBS/MWORK/FAREA.DAT.
  void Database(const std::string& bytes) const;
  void Areas(const std::vector<AreaSpec>& areas) const;
  // Options that start the program in C:\BBS with the drive map.
  RunOptions InBoard() const;

  TempDir dir_;
  std::string c_, d_, board_;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_DRIVE_BOARD_H_
