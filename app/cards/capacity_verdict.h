// What a read-only capacity screening means, in words a user can act on:
// the headline and explanation of the result panel and the badge tone.  A
// verdict never claims more than the screening showed: "no evidence" is not
// "genuine", a suspicion is not a measured real capacity.
#pragma once

#include <string>

#include "app/pages/surfaces.h"
#include "engine/core/records.h"

struct CapacityVerdict {
  std::wstring title;
  std::wstring body;
  BadgeTone tone = BadgeTone::Info;
};

CapacityVerdict DescribeCapacityVerdict(const qorvex::CapacityScreenResult& result, bool english);
