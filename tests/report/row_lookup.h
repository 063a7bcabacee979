// Looking rows up by key in the report tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/result_rows.h"

namespace qorvex::testing {

// The result refers into rows, so a caller that builds the vector in the same statement must copy
// the row to keep it. Of several rows with one key, the first is found.
inline const ResultRow& FindRow(const std::vector<ResultRow>& rows, const std::wstring& key) {
  for (const ResultRow& row : rows) {
    if (row.key == key) return row;
  }
  // Static, so the returned reference stays valid after the call.
  static const ResultRow missing{L"<missing>", L"", L"", L"", ResultRowState::Information, Severity::Info};
  ADD_FAILURE() << "no row " << key;
  return missing;
}

inline std::vector<std::wstring> RowKeys(const std::vector<ResultRow>& rows) {
  std::vector<std::wstring> keys;
  for (const ResultRow& row : rows) keys.push_back(row.key);
  return keys;
}

}  // namespace qorvex::testing
