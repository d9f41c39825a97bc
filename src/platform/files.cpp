/*
 * Reads and writes whole files, turning system errors into messages for the user. Both kinds of
 * write go through write_and_sync, which differs only by its open flags. An atomic write fills a
 * temporary file, syncs it, renames it over the target, syncs the folder, then clears leftovers of
 * the same target; that order is what keeps the old content whole until the new one is on disk.
 * One mutex covers atomic writes and cleanups, because a cleanup recognises temporary files by
 * name and cannot tell an abandoned one from one in use.
 */
#include "platform/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/encoding.hpp"
#include "platform/random_source.hpp"

namespace vorne::platform {

namespace {

// Closes the descriptor on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the failure a late write error may surface as.
  int close() {
    const int result = ::close(fd_);
    // Forgotten even when close fails, so that the destructor does not close the number again; by
    // then it could belong to another file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Reads errno, so it must be called right after the failed call, before another system call can
// replace the value.
Status failure() { return Error{file_error_text(errno)}; }

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return failure();
    }
    // write may take fewer bytes than asked; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// The caller's flags decide what happens to an existing file: O_EXCL refuses it, O_TRUNC empties
// it. The mode 0644 applies to new files and is narrowed by the umask.
Status write_and_sync(const std::filesystem::path& path, std::string_view bytes, int flags) {
  Descriptor file(::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0644));
  if (file.get() < 0) return failure();
  if (Status written = write_all(file.get(), bytes); !written.ok()) return written;
  // Without this, a rename could reach the disk before the content, and a power cut could leave
  // the target's name on an incomplete file.
  if (::fsync(file.get()) != 0) return failure();
  if (file.close() != 0) return failure();
  return {};
}

// The user reads these: the common failures in French, the rare ones in the system's words.
std::string system_message(int error_number) {
  switch (error_number) {
    case ENOENT: return "Fichier ou dossier introuvable";
    case EACCES:
    case EPERM: return "Accès refusé";
    case ENOSPC: return "Espace disque insuffisant";
    case EDQUOT: return "Quota d'espace disque dépassé";
    case EFBIG: return "Fichier trop volumineux pour ce disque";
    case EROFS: return "Le disque est en lecture seule";
    case EISDIR: return "Le chemin désigne un dossier";
    case ENOTDIR: return "Un élément du chemin n'est pas un dossier";
    case ENAMETOOLONG: return "Nom de fichier trop long";
    case EEXIST: return "Le fichier existe déjà";
    case EIO: return "Erreur de lecture ou d'écriture sur le disque";
    case EBUSY: return "Le fichier est utilisé par un autre programme";
    case EMFILE:
    case ENFILE: return "Trop de fichiers ouverts";
    default: return std::strerror(error_number);
  }
}

// Held by every function here that creates or removes temporary files. It orders the threads of
// this process, not other processes.
std::mutex& atomic_writes() {
  static std::mutex mutex;
  return mutex;
}

constexpr std::size_t kTemporaryHexDigits = 12;
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string temporary_name(const std::filesystem::path& path) {
  // The leading dot, the digits and the suffix must stay in step with what target_of_temporary
  // takes apart.
  return "." + path.filename().string() + "." + random_hex(kTemporaryHexDigits / 2) +
         std::string(kTemporarySuffix);
}

// The name of the file a temporary name was for ("" when `name` is not one): ".a.json.HEX.tmp"
// was for "a.json".
std::string_view target_of_temporary(std::string_view name) {
  // The dot, 12 digits and ".tmp" make 17 characters. For "a.json" the whole name has 24, and 24 -
  // 1 - 17 = 6 characters from position 1 give the target back.
  constexpr std::size_t kTail = 1 + kTemporaryHexDigits + kTemporarySuffix.size();
  // Requires at least one character between the leading dot and the tail, so an empty answer can
  // only mean "not a temporary name".
  if (name.size() <= 1 + kTail || name[0] != '.' || !name.ends_with(kTemporarySuffix)) return {};
  const std::string_view tail = name.substr(name.size() - kTail);
  if (tail[0] != '.') return {};
  for (char digit : tail.substr(1, kTemporaryHexDigits)) {
    if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) return {};
  }
  return name.substr(1, name.size() - 1 - kTail);
}

// Removes the leftovers in `folder` whose target `of_target` accepts.
template <class Accept>
std::size_t remove_leftovers(const std::filesystem::path& folder, Accept&& of_target) {
  std::size_t removed = 0;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::string_view target = target_of_temporary(name);
    if (target.empty() || !of_target(target)) continue;
    // A folder that happens to bear such a name is left alone, and a failed unlink is simply not
    // counted.
    if (entry.is_regular_file(error) && ::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace

std::string file_error_text(int error_number) {
  return system_message(error_number) + " (os error " + std::to_string(error_number) + ")";
}

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  std::lock_guard lock(atomic_writes());
  // A bare file name has an empty parent, so "." stands in. The temporary file must share the
  // target's folder because rename cannot cross file systems.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::filesystem::path temporary = folder / temporary_name(path);
  if (Status written = write_and_sync(temporary, bytes, O_CREAT | O_EXCL); !written.ok()) {
    ::unlink(temporary.c_str());
    return written;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // Captured before the unlink, which may overwrite errno.
    const Status renamed = failure();
    ::unlink(temporary.c_str());
    return renamed;
  }
  // The rename itself lives in the folder: flush it too (a failure here changes nothing).
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  const std::string target = path.filename().string();
  // By now this write's own temporary name is gone through the rename, so what matches comes from
  // earlier writes. Leftovers of other targets stay.
  remove_leftovers(folder, [&target](std::string_view of) { return of == target; });
  return {};
}

std::size_t remove_atomic_write_leftovers(const std::filesystem::path& folder) {
  std::lock_guard lock(atomic_writes());
  return remove_leftovers(folder, [](std::string_view) { return true; });
}

Status write_file(const std::filesystem::path& path, std::string_view bytes) {
  // The old content goes at open, so a failure midway leaves a short or empty file;
  // write_file_atomically is the one that keeps it.
  return write_and_sync(path, bytes, O_CREAT | O_TRUNC);
}

Result<std::string> read_file(const std::filesystem::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // failure() is a Status, while this function answers a Result, so the Error is taken out of it.
  if (file.get() < 0) return failure().error();
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failure().error();
    }
    // Zero bytes mean the end of the file. The size is not asked beforehand, so a file that grows
    // meanwhile is read to its end at that time.
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  Result<std::string> bytes = read_file(path);
  if (bytes.ok() && !is_valid_utf8(bytes.value())) {
    return Error{"Le fichier n'est pas un texte UTF-8 valide."};
  }
  return bytes;
}

}  // namespace vorne::platform
