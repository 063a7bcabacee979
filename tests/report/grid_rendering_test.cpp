/*
 * Pins the exact text of three renderers: RowsToJson and RowsToText turn ResultRow lists into a
 * JSON array and headed plain text, and PrettyPrintJson re-indents JSON text, even when its
 * brackets do not balance. Row supplies the input for the row tests. Nearly all checks compare
 * whole outputs, so a change in spacing, member order or escaping shows up here. No state is
 * shared between the tests.
 */
#include "report/grid_rendering.h"

#include <gtest/gtest.h>

#include "tests/report/sample_reports.h"

namespace qorvex {
namespace {

using State = ResultRowState;

ResultRow Row(std::wstring key, std::wstring group, std::wstring item, std::wstring result, State state) {
  return {std::move(key), std::move(group), std::move(item), std::move(result), state, Severity::Warning};
}

TEST(RowsToJson, CompactRowsWithTheGridEscapes) {
  EXPECT_EQ(RowsToJson({}), "[]");
  const std::vector<ResultRow> rows = {
      Row(L"device.model", L"Device", L"say \"hi\"", L"a\tb\nc\\d", State::Clear),
      Row(L"k", L"磁盘信息", L"项", L"结果\x1f", State::NotApplicable),
  };
  EXPECT_EQ(RowsToJson(rows),
            "[{\"key\":\"device.model\",\"group\":\"Device\",\"item\":\"say \\\"hi\\\"\","
            "\"result\":\"a\\u0009b\\u000ac\\\\d\",\"state\":\"clear\"},"
            "{\"key\":\"k\",\"group\":\"磁盘信息\",\"item\":\"项\",\"result\":\"结果\\u001f\","
            "\"state\":\"not_applicable\"}]");
}

TEST(RowsToJson, StateNames) {
  struct Case {
    State state;
    const char* name;
  } cases[] = {
      {State::Information, "information"}, {State::Clear, "clear"},       {State::Problem, "problem"},
      {State::NotRun, "not_run"},          {State::Incomplete, "incomplete"},
      {State::NotApplicable, "not_applicable"},
      {static_cast<State>(6), "information"}, {static_cast<State>(-1), "information"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsToJson({Row(L"k", L"", L"", L"", c.state)}),
              std::string("[{\"key\":\"k\",\"group\":\"\",\"item\":\"\",\"result\":\"\",\"state\":\"") + c.name +
                  "\"}]");
  }
}

TEST(RowsToJson, DamagedUtf16BecomesReplacementCharacters) {
  const std::string json = RowsToJson({Row(testing::Units({0xDC00}), L"", L"", L"", State::Clear)});
  // The opening up to the value's first quote is 9 bytes, U+FFFD takes 3 and the closing quote 1,
  // which gives the 13.
  EXPECT_EQ(json.substr(0, 13), "[{\"key\":\"\xEF\xBF\xBD\"");
}

TEST(RowsToText, GroupHeadingsAndFullWidthColon) {
  const std::vector<ResultRow> rows = {
      Row(L"a", L"Device", L"Disk number", L"3", State::Information),
      Row(L"b", L"Device", L"Serial", L"X", State::Information),
      Row(L"c", L"Checks", L"Write", L"line 1\nline 2", State::Problem),
  };
  EXPECT_EQ(RowsToText(rows),
            L"\n--- Device ---\nDisk number：3\nSerial：X\n\n--- Checks ---\nWrite：line 1\nline 2\n");
}

TEST(RowsToText, FirstRowWithoutGroupHasNoHeading) {
  // A heading appears when the group differs from the previous row's, and the start counts as an
  // empty group. So A gets none, while C, returning to an empty group after G, gets a heading with
  // no name.
  EXPECT_EQ(RowsToText({Row(L"a", L"", L"A", L"1", State::Information),
                        Row(L"b", L"G", L"B", L"2", State::Information),
                        Row(L"c", L"", L"C", L"3", State::Information)}),
            L"A：1\n\n--- G ---\nB：2\n\n---  ---\nC：3\n");
  EXPECT_EQ(RowsToText({}), L"");
}

TEST(PrettyPrintJson, IndentsMembersArraysAndKeepsEmptyContainers) {
  EXPECT_EQ(PrettyPrintJson("{\"n\":1,\"a\":[1,2],\"e\":{}}"),
            "{\n"
            "    \"n\": 1,\n"
            "    \"a\": [\n"
            "        1,\n"
            "        2\n"
            "    ],\n"
            "    \"e\": {}\n"
            "}");
  EXPECT_EQ(PrettyPrintJson("[]"), "[]");
  EXPECT_EQ(PrettyPrintJson("{ }"), "{}");
  EXPECT_EQ(PrettyPrintJson(""), "");
}

TEST(PrettyPrintJson, StringsAreCopiedUntouched) {
  // The first value ends in an escaped backslash, so the quote after it closes the string. Taking
  // that quote as escaped would swallow the rest of the document.
  const std::string compact = "{\"k{,:}\":\"v [\\\"],{ :\\\\\",\"z\":\"\t \n文\"}";
  EXPECT_EQ(PrettyPrintJson(compact), "{\n    \"k{,:}\": \"v [\\\"],{ :\\\\\",\n    \"z\": \"\t \n文\"\n}");
}

TEST(PrettyPrintJson, IsIdempotent) {
  const std::string compact = "{\"a\":[{\"b\":[]},{\"c\":[1,{\"d\":null}]}],\"e\":\"x\\\"}\"}";
  const std::string once = PrettyPrintJson(compact);
  EXPECT_EQ(PrettyPrintJson(once), once);
  // Any whitespace between the tokens is dropped first.
  EXPECT_EQ(PrettyPrintJson(" {\r\n\t\"a\" :\n [ { \"b\" : [ ] } , {\"c\":[1 ,{\"d\":null}]}],\"e\":\"x\\\"}\" } "), once);
}

TEST(PrettyPrintJson, UnbalancedClosersNeverIndentNegatively) {
  // Depth stays at 0 through the three stray closers, so the object that follows still indents its
  // member by one level of four spaces.
  EXPECT_EQ(PrettyPrintJson("]]}{\"a\":1}"), "\n]\n]\n}{\n    \"a\": 1\n}");
  // An opener at the very end adds nothing after it.
  EXPECT_EQ(PrettyPrintJson("[1,{"), "[\n    1,\n    {");
}

}  // namespace
}  // namespace qorvex
