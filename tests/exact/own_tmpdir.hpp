#pragma once

// A test fixture giving every test a temporary folder of its own as TMPDIR, which must be empty
// again when the test ends: an exact run's private folder never outlives the run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/random_source.hpp"

namespace vorne::exact::testing {

class OwnTmpdir : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("TMPDIR")) previous_tmpdir_ = previous;
    tmpdir_ =
        std::filesystem::temp_directory_path() / ("vorne-exact-runs-" + platform::random_hex(8));
    std::filesystem::create_directories(tmpdir_);
    ::setenv("TMPDIR", tmpdir_.c_str(), 1);
  }
  void TearDown() override {
    EXPECT_TRUE(std::filesystem::is_empty(tmpdir_)) << "a run left its folder behind";
    if (previous_tmpdir_) {
      ::setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(tmpdir_);
  }

 private:
  std::filesystem::path tmpdir_;
  std::optional<std::string> previous_tmpdir_;
};

}  // namespace vorne::exact::testing
