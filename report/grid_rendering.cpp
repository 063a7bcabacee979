/*
 * Renders result rows as compact JSON or as grouped text, and re-indents compact JSON. The two row
 * renderers walk the rows once in the given order and do not sort or merge them. PrettyPrintJson
 * is independent of the rows: it scans bytes with a small state machine and does not validate its
 * input.
 */
#include "report/grid_rendering.h"

#include "report/json_text.h"

namespace qorvex {
namespace {

std::string JsonQuote(const std::wstring& text) { return JsonStringLiteral(text, JsonControlEscapes::Unicode); }

void AppendNewlineIndent(std::string& out, int depth) {
  out.push_back('\n');
  out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

bool IsJsonWhitespace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

}  // namespace

const char* ResultRowStateJsonName(ResultRowState state) {
  switch (state) {
    case ResultRowState::Clear: return "clear";
    case ResultRowState::Problem: return "problem";
    case ResultRowState::NotRun: return "not_run";
    case ResultRowState::Incomplete: return "incomplete";
    case ResultRowState::NotApplicable: return "not_applicable";
    // Shares the final return with values outside the enumeration.
    case ResultRowState::Information: break;
  }
  return "information";
}

std::string RowsToJson(const std::vector<ResultRow>& rows) {
  std::string out = "[";
  bool first = true;
  for (const ResultRow& row : rows) {
    if (!first) out.push_back(',');
    first = false;
    out += "{\"key\":" + JsonQuote(row.key);
    out += ",\"group\":" + JsonQuote(row.group);
    out += ",\"item\":" + JsonQuote(row.item);
    out += ",\"result\":" + JsonQuote(row.result);
    // The state name is plain ASCII from a fixed set, so it is quoted here without escaping.
    out += ",\"state\":\"";
    out += ResultRowStateJsonName(row.state);
    out += "\"}";
  }
  out.push_back(']');
  return out;
}

std::wstring RowsToText(const std::vector<ResultRow>& rows) {
  std::wstring out;
  std::wstring current_group;
  for (const ResultRow& row : rows) {
    // Only a change from the previous row starts a heading, so rows of a group must be adjacent:
    // groups A, B, A give three headings. Leading rows with an empty group get none.
    if (row.group != current_group) {
      out += L"\n--- " + row.group + L" ---\n";
      current_group = row.group;
    }
    out += row.item + L"：" + row.result + L"\n";
  }
  return out;
}

// For {"a":[1]} the depth goes 1, 2, 1, 0, with a line break after each opening bracket and before
// each closing one.
std::string PrettyPrintJson(const std::string& compact) {
  std::string out;
  out.reserve(compact.size() + compact.size() / 2);
  bool in_string = false;
  bool escaped = false;
  int depth = 0;
  char last_significant = 0;
  for (std::size_t i = 0; i < compact.size(); ++i) {
    const char ch = compact[i];
    if (in_string) {
      out.push_back(ch);
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        in_string = false;
      }
      continue;
    }
    if (IsJsonWhitespace(ch)) continue;
    switch (ch) {
      case '"':
        out.push_back(ch);
        in_string = true;
        break;
      case '{':
      case '[': {
        out.push_back(ch);
        ++depth;
        // Looks past whitespace for the matching closer, so that "[ ]" comes out as "[]" on one
        // line.
        std::size_t next = i + 1;
        while (next < compact.size() && IsJsonWhitespace(compact[next])) ++next;
        const char closer = ch == '{' ? '}' : ']';
        if (next < compact.size() && compact[next] != closer) AppendNewlineIndent(out, depth);
        break;
      }
      case '}':
      case ']':
        // A surplus closing bracket leaves the depth at 0; a negative depth would turn into a huge
        // indent.
        if (depth > 0) --depth;
        if (last_significant != '{' && last_significant != '[') AppendNewlineIndent(out, depth);
        out.push_back(ch);
        break;
      case ',':
        out.push_back(ch);
        AppendNewlineIndent(out, depth);
        break;
      case ':':
        out += ": ";
        break;
      default:
        out.push_back(ch);
        break;
    }
    // Not updated inside strings or for whitespace, so a closing bracket right after its opener is
    // recognised even when the input had spaces between them.
    last_significant = ch;
  }
  return out;
}

}  // namespace qorvex
