/*
 * Checks the title, body and badge tone that DescribeCapacityVerdict produces for a capacity
 * screening result, in English and Chinese. Each test builds a minimal result with Screening,
 * passes it in with a language flag and compares the texts. Titles and tones are compared exactly,
 * while the status table looks only for a telling part of each body. The last test pins the whole
 * body of a suspected result, because that text depends on whether a repeat period was found.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/cards/capacity_verdict.h"

namespace {

using qorvex::CapacityScreenStatus;

bool Has(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// The suspected flag is derived from the status, so a test cannot build a result in which the two
// disagree. A period of 0 stands for no repeat period found.
qorvex::CapacityScreenResult Screening(CapacityScreenStatus status, std::uint64_t period = 0) {
  qorvex::CapacityScreenResult result;
  result.status = status;
  result.estimated_real_bytes = period;
  result.fake_capacity_suspected = status == CapacityScreenStatus::Suspected;
  return result;
}

// What a user reads from the card alone: whether the disk looked fake,
// looked genuine so far (and that this proves nothing), or stays unproven.
struct VerdictCase {
  CapacityScreenStatus status;
  const wchar_t* title_en;
  const wchar_t* title_zh;
  BadgeTone tone;
  const wchar_t* body_en_part;
  const wchar_t* body_zh_part;
};

// Both languages must give the same tone, so a row holds one tone for two texts. The last row
// casts 99, which is not one of the listed statuses, and expects the same title and tone as
// NotRun.
TEST(CapacityVerdict, EveryStatus) {
  const VerdictCase cases[] = {
      // Genuine so far, never "genuine": the body says sampling proves nothing.
      {CapacityScreenStatus::NoEvidence, L"No capacity anomaly evidence found", L"未发现容量异常证据",
       BadgeTone::Info, L"Read-only sampling cannot prove real capacity.", L"只读抽样不能证明容量真实"},
      // Looked fake, but the period is not a verified real size.
      {CapacityScreenStatus::Suspected, L"Suspicious capacity detected", L"发现疑似扩容迹象", BadgeTone::Warning,
       L"This is not verified real capacity.", L"这不是已验证的真实容量"},
      // Unproven either way.
      {CapacityScreenStatus::Inconclusive, L"Insufficient evidence", L"证据不足，无法形成结论", BadgeTone::Warning,
       L"does not establish genuine or fake capacity", L"不能据此判定容量真实或扩容"},
      {CapacityScreenStatus::ReadError, L"Read errors; screening incomplete", L"读取失败，筛查未完成",
       BadgeTone::Error, L"Read failures do not establish fake capacity.", L"读取失败不能直接判定为扩容"},
      {CapacityScreenStatus::Cancelled, L"Screening cancelled", L"筛查已取消", BadgeTone::Info,
       L"The result is incomplete.", L"结果不完整"},
      {CapacityScreenStatus::NotRun, L"Capacity screening not run", L"尚未执行容量筛查", BadgeTone::Info,
       L"start independent read-only screening", L"开始独立的整盘只读容量筛查"},
      {static_cast<CapacityScreenStatus>(99), L"Capacity screening not run", L"尚未执行容量筛查", BadgeTone::Info,
       L"Choose a target", L"选择目标后"},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    const CapacityVerdict english = DescribeCapacityVerdict(Screening(c.status), true);
    const CapacityVerdict chinese = DescribeCapacityVerdict(Screening(c.status), false);
    EXPECT_EQ(english.title, c.title_en);
    EXPECT_EQ(chinese.title, c.title_zh);
    EXPECT_EQ(english.tone, c.tone);
    EXPECT_EQ(chinese.tone, c.tone);
    // The byte-wise narrowing serves only the failure message and works because the English bodies
    // are ASCII; the Chinese check below therefore prints no body.
    EXPECT_TRUE(Has(english.body, c.body_en_part)) << std::string(english.body.begin(), english.body.end());
    EXPECT_TRUE(Has(chinese.body, c.body_zh_part));
  }
}

// Only titles are searched. Bodies may use these words in a denial, as the Inconclusive body does
// with "does not establish genuine or fake capacity". The search is case-sensitive, hence both
// spellings of "genuine".
TEST(CapacityVerdict, NoVerdictClaimsAGenuineDisk) {
  for (int status = 0; status <= 5; ++status) {
    const CapacityVerdict verdict = DescribeCapacityVerdict(Screening(static_cast<CapacityScreenStatus>(status)), true);
    EXPECT_FALSE(Has(verdict.title, L"genuine")) << status;
    EXPECT_FALSE(Has(verdict.title, L"Genuine")) << status;
    EXPECT_FALSE(Has(verdict.title, L"real capacity")) << status;
  }
}

// The body is an optional period sentence followed by a fixed closing one. The last check uses
// 1073741824 / 3 = 357913941 bytes, about 0.333 GiB, shown as 0.33; its 35 characters are exactly
// the period sentence with its trailing blank.
TEST(CapacityVerdict, SuspectedBodyWithAndWithoutARepeatPeriod) {
  const std::wstring closing_en =
      L"This is not verified real capacity. Back up important data before considering whole-disk write "
      L"verification.";
  const std::wstring closing_zh = L"这不是已验证的真实容量，也不能据此计算真实剩余空间。请先备份，再评估整盘写入验证。";
  // 7.5 GiB of repeat period.
  const std::uint64_t period = 7ull * 1073741824ull + 536870912ull;
  EXPECT_EQ(DescribeCapacityVerdict(Screening(CapacityScreenStatus::Suspected, period), true).body,
            L"Repeat-period candidate: 7.50 GiB. " + closing_en);
  // The Chinese body also ends the period sentence with an ASCII full stop and a blank, so the
  // separator is the same in both languages.
  EXPECT_EQ(DescribeCapacityVerdict(Screening(CapacityScreenStatus::Suspected, period), false).body,
            L"候选重复周期：7.50 GiB. " + closing_zh);
  // No period found: only the closing sentence.
  EXPECT_EQ(DescribeCapacityVerdict(Screening(CapacityScreenStatus::Suspected, 0), true).body, closing_en);
  EXPECT_EQ(DescribeCapacityVerdict(Screening(CapacityScreenStatus::Suspected, 0), false).body, closing_zh);
  // Rounded to two decimals.
  EXPECT_EQ(DescribeCapacityVerdict(Screening(CapacityScreenStatus::Suspected, 1073741824ull / 3), true)
                .body.substr(0, 35),
            L"Repeat-period candidate: 0.33 GiB. ");
}

}  // namespace
