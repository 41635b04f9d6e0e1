#include "kestrano-list/list_replacement.h"

#include "kestrano-list/list_host.h"

namespace kestrano {
namespace {

// Removes a file of the program's that is no longer wanted.
void Discard(const std::string& name) {
  Remove(name);
  Forget(name);
}

std::string Failed(const std::string& what, const HostFailure& failure) {
  return what + ": " + failure.reason;
}

// The old list `old` (a temporary name) back as the list; the message for
// a failure that this undoes.
std::string Restored(const std::string& old, const ListPlace& place, std::string message) {
  HostOutcome back = Rename(old, place.list_name);
  Forget(old);
  if (!back) return message;
  // The old list cannot be had back under its name: it is kept under the
  // temporary one, which the message names.
  return message + "; the old list could not be put back (" + back->reason +
         ") and is kept as " + old;
}

}  // namespace

std::optional<std::string> ReplaceList(std::string_view bytes, const ListPlace& place) {
  std::string temporary;
  std::optional<std::string> like;
  if (place.list_exists) like = place.list_name;
  if (HostOutcome failure = WriteTemporary(bytes, like, temporary))
    return Failed("cannot write the new list", *failure);

  const std::string put = "cannot put the new list in place as " + place.list_name;
  if (!place.keep_backup || !place.list_exists) {
    PutInPlace hold;
    if (HostOutcome failure = Rename(temporary, place.list_name)) {
      Discard(temporary);
      return Failed(put, *failure);
    }
    Forget(temporary);
    return std::nullopt;
  }

  const std::string keep = "cannot keep the old list as " + place.backup_name;
  std::string old;
  HostOutcome linked = LinkTemporary(place.list_name, old);
  if (linked && linked->kind != HostFailure::kUnsupported) {
    Discard(temporary);
    return Failed(keep, *linked);
  }
  PutInPlace hold;
  if (!linked) {
    // The old list has a second name: the list is never missing.
    if (HostOutcome failure = Rename(temporary, place.list_name)) {
      Discard(temporary);
      Discard(old);
      return Failed(put, *failure);
    }
  } else {
    // No links here (a FAT disk): the old list steps aside first.
    if (HostOutcome failure = RenameToTemporary(place.list_name, old)) {
      Discard(temporary);
      return Failed(keep, *failure);
    }
    if (HostOutcome failure = Rename(temporary, place.list_name)) {
      Discard(temporary);
      return Restored(old, place, Failed(put, *failure));
    }
  }
  Forget(temporary);
  if (HostOutcome failure = Rename(old, place.backup_name))
    return Restored(old, place, Failed(keep, *failure));
  Forget(old);
  return std::nullopt;
}

}  // namespace kestrano
