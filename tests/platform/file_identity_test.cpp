// Which file a name stands for: the same file under other spellings and links, different files
// apart, a missing name none.  Built natively and for Windows (run under Wine).
#include "common/platform/file_identity.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/platform/files.hpp"
#include "common/platform/paths.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Compares the identities given for names and open descriptors in a fresh folder with one
// subfolder. The tests create a file, ask for its identity, and ask again by another spelling, a
// link or a descriptor, expecting equality; separate files must differ and missing names have no
// identity. Names travel as UTF-8 and become paths only where the file system library needs them.
class FileIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("identity_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sub");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string named(std::string_view name) const {
    // Joined as text, so that "sub/../rate.csv" reaches fileIdentity without being normalised.
    return utf8FromPath(folder_) + "/" + std::string(name);
  }
  std::string made(std::string_view name, std::string_view bytes = "Rate ID\n") const {
    // The temporary stream closes here, so the file is complete before its name is returned.
    std::ofstream(pathFromUtf8(named(name)), std::ios::binary) << bytes;
    return named(name);
  }

  fs::path folder_;
};

TEST_F(FileIdentityTest, OtherSpellingsOfOneNameAreOneFile) {
  const std::string name = made("rate.csv");
  const auto identity = fileIdentity(name);
  // Two empty optionals compare equal, so without this check the loop would pass even if nothing
  // were found.
  ASSERT_TRUE(identity.has_value());
  for (const std::string& spelling :
       {named("sub/../rate.csv"), named("./rate.csv"), named("sub//../rate.csv")}) {
    EXPECT_EQ(fileIdentity(spelling), identity) << spelling;
  }
}

TEST_F(FileIdentityTest, LinksNameTheirTarget) {
  const std::string name = made("Hor\xC3\xA1\xC4\x8D" "ek.csv");
  std::error_code error;
  fs::create_hard_link(pathFromUtf8(name), pathFromUtf8(named("hard.csv")), error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(fileIdentity(named("hard.csv")), fileIdentity(name));
#ifndef _WIN32
  fs::create_symlink(pathFromUtf8(name), pathFromUtf8(named("sub/link.csv")));
  EXPECT_EQ(fileIdentity(named("sub/link.csv")), fileIdentity(name));
#endif
}

TEST_F(FileIdentityTest, FilesOfTheSameBytesAreTwo) {
  // Both files get the same default bytes, so only their being separate files can tell them apart.
  const auto first = fileIdentity(made("a.csv"));
  const auto second = fileIdentity(made("b.csv"));
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*first, *second);
}

TEST_F(FileIdentityTest, AMissingNameHasNone) {
  EXPECT_FALSE(fileIdentity(named("missing.csv")).has_value());
  EXPECT_FALSE(fileIdentity(named("missing/rate.csv")).has_value());
}

TEST_F(FileIdentityTest, AnOpenFileIsTheFileItsNameNames) {
  const std::string name = made("open.csv");
  const int descriptor = openFile(name.c_str(), FileAccess::Read);
  ASSERT_GE(descriptor, 0);
  // The descriptor must still be open when it is asked about.
  EXPECT_EQ(fileIdentityOf(descriptor), fileIdentity(name));
  ::close(descriptor);
  EXPECT_FALSE(fileIdentityOf(-1).has_value());
}

}  // namespace
}  // namespace platform
