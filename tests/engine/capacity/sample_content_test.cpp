/*
 * Pins the two functions that judge sampled blocks: the 64-bit hash used to compare them and the
 * test of whether a block is varied enough to count. Runs builds blocks with a chosen number of
 * distinct values and changes, so each limit can be met or missed by one.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/capacity/sample_content.h"

namespace qorvex {
namespace {

// The span points into the text and does not own it; string literals outlive the call.
ByteSpan Bytes(std::string_view text) {
  return ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(Fnv1a64, PublishedTestVectors) {
  EXPECT_EQ(Fnv1a64(Bytes("")), 0xcbf29ce484222325ull);
  EXPECT_EQ(Fnv1a64(Bytes("a")), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(Fnv1a64(Bytes("foobar")), 0x85944171f73967e8ull);
}

// Runs of values cycling over `distinct` byte values; the run lengths decide
// how many positions differ from the byte before them.
std::vector<std::uint8_t> Runs(const std::vector<std::size_t>& lengths, std::size_t distinct) {
  std::vector<std::uint8_t> block;
  for (std::size_t run = 0; run < lengths.size(); ++run) {
    // Neighbouring runs differ if `distinct` is at least 2. With 256 values the cast wraps past
    // 0xFF and still yields each value once.
    block.insert(block.end(), lengths[run], static_cast<std::uint8_t>(0x40 + run % distinct));
  }
  return block;
}

TEST(IsInformativeSample, NeedsSixteenValuesAndOneChangeInEight) {
  // 256 bytes: 32 changes are needed.  33 runs give 32 changes, 32 runs 31.
  std::vector<std::size_t> thirty_three(32, 7);
  thirty_three.push_back(32);
  const std::vector<std::size_t> thirty_two(32, 8);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
    bool informative;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"sixteen values, exactly one change in eight", Runs(thirty_three, 16), true},
      {"one change too few", Runs(thirty_two, 16), false},
      {"fifteen values", Runs(thirty_three, 15), false},
      {"all 256 values", Runs(std::vector<std::size_t>(256, 1), 256), true},
      {"zeros", std::vector<std::uint8_t>(4096, 0), false},
      {"two alternating values", Runs(std::vector<std::size_t>(512, 1), 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsInformativeSample(ByteSpan(c.block)), c.informative);
  }
}

}  // namespace
}  // namespace qorvex
