/*
 * Finds fixture images through an environment variable and wraps small file operations for tests.
 * Paths travel as wide strings and become filesystem paths only at the point of use. Failures come
 * back as an empty string or false, or are ignored on removal.
 */
#include "tests/support/fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/text.h"

namespace qorvex::testing {
namespace {

std::filesystem::path ToPath(const std::wstring& text) {
  // Wide strings hold UTF-16 units; go through UTF-8 so that both builds agree.
  const std::string utf8 = WideToUtf8(text);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::wstring FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return Utf8ToWide(std::string(utf8.begin(), utf8.end()));
}

}  // namespace

std::wstring FixtureDir() {
  const char* dir = std::getenv("SORVADER_FIXTURES");
  return dir ? Utf8ToWide(dir) : std::wstring();
}

std::wstring FixturePath(const std::wstring& name) {
  const std::wstring dir = FixtureDir();
  // Without this check the bare name would be looked up in the current directory.
  if (dir.empty()) return {};
  return FromPath(ToPath(dir) / ToPath(name));
}

bool FixtureExists(const std::wstring& name) {
  const std::wstring path = FixturePath(name);
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing.
  return !path.empty() && std::filesystem::exists(ToPath(path), ec);
}

std::wstring TempPath(const std::wstring& name) {
  // The counter separates calls within one process, so the same name can be requested twice.
  static int counter = 0;
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = ".";
  // Test cases run as parallel processes: the name must differ between them.
  static const std::uint64_t process_tag = std::random_device{}();
  const std::wstring unique = ToWideDecimal(process_tag) + L"_" +
                              ToWideDecimal(static_cast<std::uint64_t>(++counter)) + L"_" + name;
  return FromPath(dir / ToPath(L"sorvader_test_" + unique));
}

bool WriteFileBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(ToPath(path), std::ios::binary | std::ios::trunc);
  // Writing to a stream that failed to open does nothing, so the check below covers both steps.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool ReadFileBytes(const std::wstring& path, std::vector<std::uint8_t>* bytes) {
  std::ifstream in(ToPath(path), std::ios::binary);
  if (!in) return false;
  // Replaces the old contents. An empty file gives true and an empty vector, while a failed open
  // leaves the vector untouched.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void RemoveFile(const std::wstring& path) {
  std::error_code ec;
  // A file that is already gone is no error.
  std::filesystem::remove(ToPath(path), ec);
}

}  // namespace qorvex::testing
