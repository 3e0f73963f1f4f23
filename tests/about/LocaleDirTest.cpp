// Where a program finds its catalogues: beside itself (the build tree, a portable install) or
// under its install prefix.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "text/Translate.h"

namespace vorlex {
namespace {

namespace fs = std::filesystem;

struct Layout {
  const char* name;
  std::vector<const char*> folders;  // made below the test's root
  const char* program;               // the program file, relative to the root
  const char* expected;              // the locale folder, relative to the root
};

void PrintTo(const Layout& layout, std::ostream* os) {
  *os << layout.name;
}

class DefaultLocaleDirTest : public ::testing::TestWithParam<Layout> {};

TEST_P(DefaultLocaleDirTest, FindsTheCatalogueFolder) {
  const fs::path root =
      fs::temp_directory_path() / ("vorlex-locale-" + std::string(GetParam().name));
  fs::remove_all(root);
  for (const char* folder : GetParam().folders) fs::create_directories(root / folder);
  EXPECT_EQ(DefaultLocaleDir(root / GetParam().program), root / GetParam().expected);
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DefaultLocaleDirTest,
    ::testing::Values(
        Layout{"BuildTree", {"build/locale"}, "build/vorlex", "build/locale"},
        Layout{"Installed", {"usr/bin", "usr/share/locale"}, "usr/bin/vorlex", "usr/share/locale"},
        Layout{"BesideWins",
               {"usr/bin/locale", "usr/share/locale"},
               "usr/bin/vorlex",
               "usr/bin/locale"},
        Layout{"NoCatalogues", {"opt/bin"}, "opt/bin/vorlex", "opt/bin/locale"}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlex
