// Renderings of the result grid, and the re-indenter that turns the compact
// JSON of every report into the form the window, the clipboard and the JSON
// file show.
#pragma once

#include <string>
#include <vector>

#include "report/result_rows.h"

namespace qorvex {

// The rows as a compact JSON array (UTF-8): key, group, item, result, state.
std::string RowsToJson(const std::vector<ResultRow>& rows);

// The rows as text: a heading line per group, then "item：result" lines.
std::wstring RowsToText(const std::vector<ResultRow>& rows);

// Re-indents JSON by four spaces a level.  Works on bytes: whatever lies
// inside a string is copied untouched, whitespace outside strings is dropped
// first, so indenting an indented document changes nothing.
std::string PrettyPrintJson(const std::string& compact);

// The JSON text of a row state; values outside the enumeration read "information".
const char* ResultRowStateJsonName(ResultRowState state);

}  // namespace qorvex
