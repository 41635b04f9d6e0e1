#include "support/drive_board.h"

#include "support/board_files.h"

namespace kestrano {

DriveBoardTest::DriveBoardTest()
    : c_(dir_.MakeDirectory("c")), board_(dir_.MakeDirectory("c/BBS")) {}

void DriveBoardTest::AddDriveD() { d_ = dir_.MakeDirectory("d"); }

void DriveBoardTest::Configure(const std::string& purge, const std::string& first,
                               const std::string& second,
                               const std::string& board_root) const {
  dir_.Write("c/BBS/KESTRANO.CFG", ConfigurationText(board_root, purge, first, second));
}

void DriveBoardTest::Database(const std::string& bytes) const {
  dir_.Write("c/BBS/MWORK/FAREA.DAT", bytes);
}

void DriveBoardTest::Areas(const std::vector<AreaSpec>& areas) const {
  Database(MakeDatabase(areas));
}

RunOptions DriveBoardTest::InBoard() const {
  RunOptions options;
  options.working_directory = board_;
  options.set["KESTRANO_DRIVES"] = "C=" + c_ + (d_.empty() ? "" : ";D=" + d_);
  return options;
}

}  // namespace kestrano
