// The test's CSV reader on the inventory sample whose fields are known (and
// confirmed by Python's csv module natively), and on broken CSV texts.
#include <gtest/gtest.h>

#include "tests/report/csv_samples.h"
#include "tests/support/csv_reader.h"

namespace qorvex::testing {
namespace {

TEST(CsvReader, ReadsTheSampleInventoryBack) {
  const std::string bytes = CsvSampleEnglishBytes().substr(3);  // after the byte-order mark
  std::vector<CsvRecord> records;
  std::string error;
  ASSERT_TRUE(ReadCsv(bytes, &records, &error)) << error;
  const std::vector<std::string> paths = CsvSampleReadBackPaths();
  ASSERT_EQ(records.size(), paths.size() + 1);
  // 22 fields are the three partition columns and the 19 file columns. A comma left unquoted in a
  // path would raise the count for its record.
  for (const CsvRecord& record : records) EXPECT_EQ(record.size(), 22u);
  EXPECT_EQ(records[0][3], "path");
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(records[i + 1][3], paths[i]) << i;
  EXPECT_EQ(records.back()[2], "Cancelled; incomplete");
}

TEST(CsvReader, QuotedFieldsKeepLineBreaksAndQuotes) {
  std::vector<CsvRecord> records;
  std::string error;
  // CR LF and a lone LF are both accepted inside quotes and do not end the record, so the three
  // fields stay in one record.
  ASSERT_TRUE(ReadCsv("\"two\r\nlines\",\"say \"\"x\"\"\",\"a\nb\"\r\n", &records, &error)) << error;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], (CsvRecord{"two\r\nlines", "say \"x\"", "a\nb"}));
}

TEST(CsvReader, EmptyFieldsAndRefusedTexts) {
  std::vector<CsvRecord> records;
  std::string error;
  // The quoted empty field reads the same as the bare one, and the blank line is not skipped: it
  // gives a record with one empty field.
  ASSERT_TRUE(ReadCsv("a,,\"\"\r\n\r\n", &records, &error)) << error;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (CsvRecord{"a", "", ""}));
  EXPECT_EQ(records[1], (CsvRecord{""}));

  // Each text breaks one rule of the strict format, so a reader that grew lenient on one point
  // fails just that case, named by its reason.
  struct Broken {
    const char* text;
    const char* why;
  } cases[] = {
      {"a,b\n", "LF alone"},
      {"a\rb\r\n", "CR alone"},
      {"a\"b\r\n", "quote inside an unquoted field"},
      {"\"a\"b\r\n", "text after the closing quote"},
      {"\"a\r\n", "unterminated quoted field"},
      {"a,b", "no CR LF at the end"},
  };
  for (const Broken& c : cases) {
    EXPECT_FALSE(ReadCsv(c.text, &records, &error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
}

}  // namespace
}  // namespace qorvex::testing
