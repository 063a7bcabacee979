/*
 * Checks the file-name helpers and the ftyp signature test on small literal inputs, mostly at the
 * edges where a name or buffer is too short.
 */
#include "engine/fat32/file_names.h"

#include <gtest/gtest.h>

namespace qorvex {
namespace {

TEST(FileNames, ExtensionOf) {
  // The extension is lower-cased and starts after the last dot, even a leading one; no dot, or
  // nothing after it, gives the marker.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"Movie.MP4", L"mp4"}, {L"archive.tar.GZ", L"gz"}, {L".bashrc", L"bashrc"},
      {L"README", L"(none)"}, {L"trailing.", L"(none)"},  {L"", L"(none)"},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(ExtensionOf(name), extension);
}

TEST(FileNames, AppleDoubleFtypAndFileName) {
  EXPECT_TRUE(IsAppleDoubleName(L"._x"));
  EXPECT_TRUE(IsAppleDoubleName(L"._"));
  EXPECT_FALSE(IsAppleDoubleName(L"."));
  EXPECT_FALSE(IsAppleDoubleName(L"_.x"));

  // The tag fills bytes 4 to 7, so length 7 cuts it off.
  const std::uint8_t mp4[] = {0, 0, 0, 0x18, 'f', 't', 'y', 'p'};
  EXPECT_TRUE(HasFtypBox(mp4, 8));
  EXPECT_FALSE(HasFtypBox(mp4, 7));
  EXPECT_FALSE(HasFtypBox(nullptr, 8));
  const std::uint8_t other[] = {'f', 't', 'y', 'p', 0, 0, 0, 0};
  EXPECT_FALSE(HasFtypBox(other, 8));

  EXPECT_EQ(FileNameOfPath(L"a\\b/c.txt"), L"c.txt");
  EXPECT_EQ(FileNameOfPath(L"a/b\\c"), L"c");
  EXPECT_EQ(FileNameOfPath(L"plain"), L"plain");
  EXPECT_EQ(FileNameOfPath(L"dir\\"), L"");
}

}  // namespace
}  // namespace qorvex
