#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "model/institution.hpp"

namespace vorne::state {

// The one project of the running program, behind one lock. Every command reaches the project
// through here: it takes the lock once, for its whole run, and never another lock meanwhile.
class AppState {
 public:
  // Starts with the default project: "Nouvel établissement" on the default grid.
  AppState();
  explicit AppState(model::Institution project) : project_(std::move(project)) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Runs `work` on the project while holding the lock; `work` may change it.
  template <class Work>
  decltype(auto) with_project(Work&& work) {
    std::lock_guard lock(mutex_);
    ++revision_;
    return std::forward<Work>(work)(project_);
  }

  // Runs `work` on the project while holding the lock, without changing it.
  template <class Work>
  decltype(auto) read(Work&& work) const {
    std::lock_guard lock(mutex_);
    return std::forward<Work>(work)(static_cast<const model::Institution&>(project_));
  }

  // Runs `save` on the project while holding the lock; once it succeeds, the project as it is
  // now counts as saved.
  template <class Save>
  Status save(Save&& save) {
    std::lock_guard lock(mutex_);
    Status saved = std::forward<Save>(save)(static_cast<const model::Institution&>(project_));
    if (saved.ok()) saved_revision_ = revision_.load();
    return saved;
  }

  // True when the project changed since it was last saved (or loaded from a saved file).
  bool has_unsaved_changes() const {
    std::lock_guard lock(mutex_);
    return revision_ != saved_revision_;
  }

  // Runs `change` on a copy of the project while holding the lock; the copy takes the
  // project's place only when the change succeeds, so a failed command leaves it as it was.
  template <class Change>
  auto change(Change&& change) {
    std::lock_guard lock(mutex_);
    model::Institution draft = project_;
    auto result = std::forward<Change>(change)(draft);
    if (result.ok()) {
      project_ = std::move(draft);
      ++revision_;
    }
    return result;
  }

  model::Institution copy() const {
    std::lock_guard lock(mutex_);
    return project_;
  }

  // Counts every change since the program started: 0 while the project is the one it started
  // with. Kept in memory only; callers compare two readings to tell whether anything changed.
  // Read without the lock: a command that changes nothing (`cancel_generation`) must not wait
  // behind a generation that holds the project.
  std::uint64_t revision() const { return revision_.load(); }

  // Puts a whole project in place and answers a copy of it, only while nothing has changed the
  // project since the program started: a project read from a file then never replaces a newer
  // one that a command has put in place meanwhile. None when something had.
  std::optional<model::Institution> replace_if_untouched(model::Institution project) {
    std::lock_guard lock(mutex_);
    if (revision_ != 0) return std::nullopt;
    project_ = std::move(project);
    ++revision_;
    return project_;
  }

  // Puts a whole project in place and answers a copy of it.
  model::Institution replace(model::Institution project) {
    std::lock_guard lock(mutex_);
    project_ = std::move(project);
    ++revision_;
    return project_;
  }

 private:
  mutable std::mutex mutex_;
  model::Institution project_;
  // Counts the changes, so that closing the program can tell whether the last is saved. Only
  // changed under the lock.
  std::atomic<std::uint64_t> revision_ = 0;
  std::uint64_t saved_revision_ = 0;
};

}  // namespace vorne::state
