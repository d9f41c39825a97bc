#pragma once

#include <filesystem>

namespace vorne::state {

// Where the project's files live. Injected, so tests run in temporary folders.
struct StoragePlaces {
  std::filesystem::path data_folder;      // $XDG_DATA_HOME/com.brantex.vorne
  std::filesystem::path external_folder;  // ~/VORNE-Sauvegardes

  std::filesystem::path session_file() const { return data_folder / "current-session.json"; }
  std::filesystem::path backups_folder() const { return data_folder / "backups"; }
  std::filesystem::path years_folder() const { return data_folder / "years"; }
  std::filesystem::path external_copy() const {
    return external_folder / "sauvegarde-automatique.json";
  }
};

}  // namespace vorne::state
