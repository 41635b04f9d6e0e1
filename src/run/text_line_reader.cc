#include "run/text_line_reader.h"

#include "base/failure.h"
#include "platform/platform.h"
#include "run/text.h"

namespace kestrano {
namespace {

constexpr int kEnd = -1;
constexpr int kNone = -2;
constexpr size_t kChunk = 4096;

}  // namespace

int TextLineReader::NextByte() {
  if (put_back_ != kNone) {
    int byte = put_back_;
    put_back_ = kNone;
    return byte;
  }
  if (ended_) return kEnd;
  if (position_ == buffer_.size()) {
    offset_ += buffer_.size();
    buffer_.resize(kChunk);
    std::optional<size_t> got = file_.ReadAt(offset_, buffer_.data(), kChunk);
    if (!got) throw Failure("read error");
    buffer_.resize(*got);
    position_ = 0;
    if (*got == 0) {
      ended_ = true;
      return kEnd;
    }
  }
  unsigned char byte = static_cast<unsigned char>(buffer_[position_++]);
  if (byte == 26) {  // Ctrl-Z ends the file
    ended_ = true;
    return kEnd;
  }
  return byte;
}

std::string TextLineReader::ReadTextLine() {
  int byte = NextByte();
  if (byte == kEnd) throw FileEnded("the file has ended");
  std::string line;
  for (; byte != kEnd; byte = NextByte()) {
    // A CR directly after an LF of the line is text; any other CR ends it.
    bool after_line_feed = !line.empty() && line.back() == '\n';
    if (byte == '\r' && !after_line_feed) {
      int next = NextByte();
      if (next != '\n' && next != kEnd) PutBack(next);
      return line;
    }
    if (byte == 0) continue;
    if (line.size() == kTextLimit)
      throw Failure("line longer than " + std::to_string(kTextLimit) + " bytes");
    line.push_back(static_cast<char>(byte));
  }
  return line;
}

}  // namespace kestrano
