// The one platform call of the reports: opening the CSV file for writing.
#pragma once

#include <cstdio>
#include <string>

namespace qorvex {

// Opens (creates or truncates) the file for untranslated binary writing;
// null when it cannot be created.
std::FILE* OpenCsvFileForWriting(const std::wstring& path);

}  // namespace qorvex
