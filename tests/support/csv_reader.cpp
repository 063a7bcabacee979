/*
 * Scans the text once with a single byte position, building a field, then a record, then the list.
 * A comma keeps the current record open, while CR LF moves it into the list. Errors stop the scan
 * at once and leave the records finished so far in the list.
 */
#include "tests/support/csv_reader.h"

namespace qorvex::testing {

namespace {

bool Fail(std::string* error, const char* what, std::size_t pos) {
  if (error != nullptr) *error = std::string(what) + " at byte " + std::to_string(pos);
  return false;
}

}  // namespace

bool ReadCsv(const std::string& text, std::vector<CsvRecord>* records, std::string* error) {
  records->clear();
  CsvRecord record;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::string field;
    if (text[pos] == '"') {
      ++pos;
      for (;;) {
        if (pos >= text.size()) return Fail(error, "unterminated quoted field", pos);
        if (text[pos] == '"') {
          // A doubled quote yields one quote and stays in the field, so "a""b" reads as a"b.
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            field.push_back('"');
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        field.push_back(text[pos++]);
      }
    } else {
      while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
        if (text[pos] == '"') return Fail(error, "quote inside an unquoted field", pos);
        field.push_back(text[pos++]);
      }
    }
    record.push_back(std::move(field));
    if (pos >= text.size()) return Fail(error, "last record without CR LF", pos);
    if (text[pos] == ',') {
      ++pos;
      continue;
    }
    if (text.compare(pos, 2, "\r\n") != 0) return Fail(error, "CR LF or a comma expected", pos);
    pos += 2;
    records->push_back(std::move(record));
    // A moved-from vector has an unspecified value, so it is cleared before reuse.
    record.clear();
  }
  return true;
}

}  // namespace qorvex::testing
