// ReadTextLine: text lines of a file read byte by byte, DOS style (CR LF,
// Ctrl-Z as the end of the file).
#ifndef KESTRANO_RUN_TEXT_LINE_READER_H_
#define KESTRANO_RUN_TEXT_LINE_READER_H_

#include <cstdint>
#include <string>

#include "base/failure.h"

namespace kestrano {

class ReadOnlyFile;

// The Failure of ReadTextLine when not one byte is left for the line.
class FileEnded : public Failure {
 public:
  using Failure::Failure;
};

class TextLineReader {
 public:
  explicit TextLineReader(ReadOnlyFile& file) : file_(file) {}

  // The next text line.  A Failure when not one byte is left for it (the
  // file has ended: FileEnded), on a read error, and for a line over 32,767
  // bytes.
  std::string ReadTextLine();

 private:
  // The next byte of the file, or -1 at its end (physical end or Ctrl-Z).
  int NextByte();
  void PutBack(int byte) { put_back_ = byte; }

  ReadOnlyFile& file_;
  uint64_t offset_ = 0;            // file offset of buffer_[0]
  std::string buffer_;             // bytes read ahead
  size_t position_ = 0;            // next byte in buffer_
  bool ended_ = false;             // physical end or Ctrl-Z seen
  int put_back_ = -2;              // a byte put back, or -2 for none
};

}  // namespace kestrano

#endif  // KESTRANO_RUN_TEXT_LINE_READER_H_
