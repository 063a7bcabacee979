// Native stand-in: the path's UTF-16 text goes to the file system as UTF-8.
#include "engine/core/text.h"
#include "report/csv_file.h"

namespace qorvex {

std::FILE* OpenCsvFileForWriting(const std::wstring& path) { return std::fopen(WideToUtf8(path).c_str(), "wb"); }

}  // namespace qorvex
