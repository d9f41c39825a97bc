/*
 * Finds the per-user data folder from the environment and makes it private to its owner.
 */
#include "platform/data_folder.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vorne::platform {

namespace {

std::filesystem::path home_folder() {
  // A relative HOME would make the result depend on the working folder, so it counts as unset and
  // the password database is asked next.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/tmp";
}

}  // namespace

std::filesystem::path data_folder_path(std::string_view identifier) {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    base = home_folder() / ".local" / "share";
  }
  return base / std::filesystem::path(identifier);
}

std::string ensure_private_folder(const std::filesystem::path& folder) {
  std::error_code error;
  // The error is dropped here because a missing parent makes the mkdir below fail, and that
  // failure is reported.
  std::filesystem::create_directories(folder.parent_path(), error);
  // mkdir gives the mode at creation, so a new folder is at no moment open to others. EEXIST also
  // covers a plain file of that name, hence the check that follows.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return "Impossible de créer le dossier " + folder.string() + " : " + std::strerror(errno);
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return "Le chemin " + folder.string() + " n'est pas un dossier.";
  }
  // An existing folder left open to others is closed down to its owner.
  if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    return "Impossible de protéger le dossier " + folder.string() + " : " + std::strerror(errno);
  }
  return {};
}

}  // namespace vorne::platform
