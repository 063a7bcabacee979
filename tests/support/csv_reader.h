// A strict reader of CSV text as RFC 4180 defines it, for tests that read
// exported inventories back as a spreadsheet would: records end with CR LF,
// a field in double quotes may hold commas, CR, LF and doubled quotes, and
// a quote anywhere else is an error.
#pragma once

#include <string>
#include <vector>

namespace qorvex::testing {

using CsvRecord = std::vector<std::string>;

// Splits `text` (without a byte-order mark) into records of fields.  False,
// with `error` saying where, when the text is not well-formed: a bare CR or
// LF outside quotes, a quote inside an unquoted field, text after a closing
// quote, an unterminated quoted field, or a last record without its CR LF.
bool ReadCsv(const std::string& text, std::vector<CsvRecord>* records, std::string* error);

}  // namespace qorvex::testing
