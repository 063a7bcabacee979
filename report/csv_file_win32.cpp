/*
 * Passes the path as wide text straight to the C runtime.
 */
#include "report/csv_file.h"

namespace qorvex {

std::FILE* OpenCsvFileForWriting(const std::wstring& path) {
  std::FILE* file = nullptr;
  if (_wfopen_s(&file, path.c_str(), L"wb") != 0) return nullptr;
  return file;
}

}  // namespace qorvex
