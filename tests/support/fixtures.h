// Where the fixture images made by tests/fixtures/*.sh live, and small file
// helpers for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qorvex::testing {

// The fixture folder (SORVADER_FIXTURES), as the program sees it; empty when unset.
std::wstring FixtureDir();
// FixtureDir() joined with a file name; empty when the folder is unset.
std::wstring FixturePath(const std::wstring& name);
// True when the fixture exists.  Tests assert it, so that a missing image
// fails the run instead of passing it unseen.
bool FixtureExists(const std::wstring& name);

// A fresh temporary file path for a test (not created).
std::wstring TempPath(const std::wstring& name);
bool WriteFileBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes);
bool ReadFileBytes(const std::wstring& path, std::vector<std::uint8_t>* bytes);
void RemoveFile(const std::wstring& path);

}  // namespace qorvex::testing
