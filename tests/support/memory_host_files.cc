#include "support/memory_host_files.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrano {
namespace {

// A ReadOnlyFile that owns its FakeFile.
class OwnedFile : public ReadOnlyFile {
 public:
  explicit OwnedFile(FakeFile file) : file_(std::move(file)), reader_(file_) {}
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer, size_t size) override {
    return reader_.ReadAt(offset, buffer, size);
  }
  std::optional<uint64_t> Length() override { return reader_.Length(); }

 private:
  FakeFile file_;
  FakeReadOnlyFile reader_;
};

// How much of an absolute path is its root: "/", or a drive's "C:/" as
// Windows paths are written; 0 for a relative path.
size_t RootLength(std::string_view path) {
  if (!path.empty() && path[0] == '/') return 1;
  if (path.size() >= 3 && path[1] == ':' && path[2] == '/') return 3;
  return 0;
}

std::string Parent(const std::string& path) {
  size_t root = RootLength(path);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash < root) return path.substr(0, root);
  return path.substr(0, std::max(slash, root));
}

std::string Join(const std::string& directory, std::string_view name) {
  return directory + (directory.ends_with('/') ? "" : "/") + std::string(name);
}

std::error_code Error(std::errc code) { return std::make_error_code(code); }

}  // namespace

void MemoryHostFiles::AddDirectory(const std::string& path) {
  std::string at = Resolve(path, true).value_or(path);
  for (std::string step = at; directories.insert(step).second && Parent(step) != step;)
    step = Parent(step);
}

FakeFile& MemoryHostFiles::AddFile(const std::string& path, FakeFile file) {
  std::string at = Resolve(path, false).value_or(path);
  AddDirectory(Parent(at));
  return files[at] = std::move(file);
}

std::optional<std::string> MemoryHostFiles::Resolve(const std::string& path,
                                                    bool follow_last) const {
  std::vector<std::string> pending;  // names still to walk, last first
  auto push = [&pending](const std::string& text) {
    std::vector<std::string> names;
    for (size_t at = 0; at <= text.size();) {
      size_t slash = text.find('/', at);
      if (slash == std::string::npos) slash = text.size();
      if (slash > at) names.push_back(text.substr(at, slash - at));
      at = slash + 1;
    }
    pending.insert(pending.end(), names.rbegin(), names.rend());
  };
  size_t root = RootLength(path);
  std::string at = root != 0 ? path.substr(0, root) : cwd;
  push(path.substr(root));
  for (int links_followed = 0; !pending.empty();) {
    std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      at = Parent(at);
      continue;
    }
    std::string next = Join(at, name);
    bool last = pending.empty();
    if (auto link = links.find(next); link != links.end() && (!last || follow_last)) {
      if (++links_followed > 40) return std::nullopt;
      if (!link->second.empty() && link->second[0] == '/') at = "/";
      push(link->second);
      continue;
    }
    if (!last && KindAt(next) != HostKind::kDirectory && KindAt(next) != HostKind::kMissing)
      return std::nullopt;
    at = next;
  }
  return at;
}

HostKind MemoryHostFiles::KindAt(const std::string& path) const {
  if (directories.count(path) != 0) return HostKind::kDirectory;
  if (files.count(path) != 0) return HostKind::kFile;
  if (links.count(path) != 0) return HostKind::kLink;
  if (others.count(path) != 0) return HostKind::kOther;
  if (unreachable.count(path) != 0) return HostKind::kUnreachable;
  return HostKind::kMissing;
}

HostKind MemoryHostFiles::KindOf(const std::string& path) {
  std::optional<std::string> at = Resolve(path, false);
  if (!at) return HostKind::kUnreachable;
  HostKind kind = KindAt(*at);
  // Nothing is beneath what is missing.
  if (kind != HostKind::kMissing && Parent(*at) != *at &&
      directories.count(Parent(*at)) == 0)
    return HostKind::kMissing;
  return kind;
}

bool MemoryHostFiles::ForEachName(const std::string& directory,
                                  const std::function<void(std::string_view)>& visit) {
  std::optional<std::string> at = Resolve(directory, true);
  if (!at || directories.count(*at) == 0) return false;
  visit(".");
  visit("..");
  std::string prefix = at->ends_with('/') ? *at : *at + "/";
  auto beneath = [&](const std::string& path) {
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
        path.find('/', prefix.size()) == std::string::npos)
      visit(std::string_view(path).substr(prefix.size()));
  };
  for (const std::string& path : directories) beneath(path);
  for (const auto& [path, file] : files) beneath(path);
  for (const auto& [path, target] : links) beneath(path);
  for (const std::string& path : others) beneath(path);
  for (const std::string& path : unreachable) beneath(path);
  return true;
}

std::error_code MemoryHostFiles::CheckEnter(const std::string& directory) {
  std::optional<std::string> at = Resolve(directory, true);
  if (!at) return Error(std::errc::not_a_directory);
  switch (KindAt(*at)) {
    case HostKind::kDirectory:
      return {};
    case HostKind::kMissing:
      return Error(std::errc::no_such_file_or_directory);
    case HostKind::kUnreachable:
      return Error(std::errc::permission_denied);
    default:
      return Error(std::errc::not_a_directory);
  }
}

std::error_code MemoryHostFiles::Enter(const std::string& directory) {
  if (std::error_code error = CheckEnter(directory)) return error;
  cwd = *Resolve(directory, true);
  return {};
}

std::unique_ptr<ReadOnlyFile> MemoryHostFiles::OpenReadOnly(const std::string& path,
                                                            std::string* error) {
  std::optional<std::string> at = Resolve(path, true);
  HostKind kind = at ? KindAt(*at) : HostKind::kUnreachable;
  switch (kind) {
    case HostKind::kFile:
      return std::make_unique<OwnedFile>(files.at(*at));
    case HostKind::kMissing:
      *error = "No such file or directory";
      break;
    case HostKind::kDirectory:
      *error = "Is a directory";
      break;
    case HostKind::kUnreachable:
      *error = "Permission denied";
      break;
    default:
      *error = "not a regular file";
  }
  return nullptr;
}

bool MemoryHostFiles::IsDirectory(const std::string& path) {
  std::optional<std::string> at = Resolve(path, true);
  return at && directories.count(*at) != 0;
}

std::error_code MemoryHostFiles::Delete(const std::string& path) {
  std::optional<std::string> at = Resolve(path, false);
  if (!at) return Error(std::errc::not_a_directory);
  switch (KindAt(*at)) {
    case HostKind::kMissing:
      return Error(std::errc::no_such_file_or_directory);
    case HostKind::kDirectory:
      return Error(std::errc::is_a_directory);
    case HostKind::kUnreachable:
      return Error(std::errc::permission_denied);
    default:
      files.erase(*at);
      links.erase(*at);
      others.erase(*at);
      return {};
  }
}

std::optional<std::string> MemoryHostFiles::Canonical(const std::string& path) {
  std::optional<std::string> at = Resolve(path, true);
  if (!at || KindAt(*at) == HostKind::kMissing) return std::nullopt;
  return at;
}

}  // namespace kestrano
