#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "model/institution.hpp"
#include "platform/files.hpp"
#include "state/default_project.hpp"
#include "state/session_store.hpp"
#include "temp_folder.hpp"

namespace vorne::state {
namespace {

// A project of about a megabyte: a large school's worth of teachers.
std::string large_project(int version) {
  model::Institution project = default_project();
  project.name = "Version " + std::to_string(version);
  for (int index = 0; index < 4000; ++index) {
    project.teachers.push_back({.id = "enseignant-" + std::to_string(index),
                                .name = "Mme Fatou Ndiaye Sarr " + std::to_string(index),
                                .short_name = "FNS",
                                .subject_ids = {"francais", "histoire-geographie"}});
  }
  return model::to_pretty_json(project);
}

// The session file is killed mid-write over and over: it must always read back as a whole
// project, the last one completely written or the one being written.
TEST(SessionFile, SurvivesTheProcessBeingKilledWhileSaving) {
  testing::TempFolder folder;
  const StoragePlaces places{folder.path() / "data", folder.path() / "external"};
  std::filesystem::create_directories(places.data_folder);
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  for (int round = 0; round < 25; ++round) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(started[0]);
      for (int version = 0;; ++version) {
        const std::string bytes = large_project(version);
        const char mark = 1;
        if (::write(started[1], &mark, 1) != 1) ::_exit(1);
        if (!platform::write_file_atomically(places.session_file(), bytes).ok()) ::_exit(2);
      }
    }
    ::close(started[1]);
    // Kill it as it begins its second to sixth write: somewhere inside a save.
    const int writes = 2 + static_cast<int>(random() % 5);
    char mark = 0;
    for (int seen = 0; seen < writes; ++seen) ASSERT_EQ(::read(started[0], &mark, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(started[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    const Result<std::string> text = platform::read_utf8_file(places.session_file());
    ASSERT_TRUE(text.ok()) << "round " << round;
    const Result<model::Institution> project = model::read_institution_json(text.value());
    ASSERT_TRUE(project.ok()) << "round " << round << ": " << project.error().text;
    EXPECT_EQ(project.value().teachers.size(), 4000u);
  }
}

// A disk that fills up (a 64 KiB tmpfs): the save fails with a French text and the previous
// session file is whole.
TEST(SessionFile, AFullDiskKeepsThePreviousCopy) {
  testing::TempFolder folder;
  const std::filesystem::path small_disk = folder.path() / "disk";
  std::filesystem::create_directories(small_disk);
  if (::mount("tmpfs", small_disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "this machine does not let the test mount a small disk";
  }
  const SessionStore store({small_disk / "data", small_disk / "external"}, [] { return 0; });
  const std::string small = model::to_pretty_json(default_project());
  ASSERT_TRUE(store.persist(small).ok());

  const Status full = store.persist(large_project(1));
  const std::string session = testing::read_text(small_disk / "data" / "current-session.json");
  ::umount2(small_disk.c_str(), MNT_DETACH);
  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.error().text, "Espace disque insuffisant (os error 28)");
  EXPECT_EQ(session, small);
}

}  // namespace
}  // namespace vorne::state
