// What a whole-disk write verification's result means, in words a user can
// act on: the status line and the headline of the result panel (the same
// text), the explanation below it and the badge tone.  The words come from
// the result alone, its status and whether the first write was issued, so
// that no later status text (an export, a copy) can stand in for them.  A
// run that ended before its first write says that nothing was written; every
// run that wrote keeps the warning that the overwritten data is gone.
#pragma once

#include <string>

#include "app/pages/surfaces.h"
#include "engine/core/records.h"

struct WriteVerdict {
  std::wstring title;
  std::wstring body;
  BadgeTone tone = BadgeTone::Info;
};

WriteVerdict DescribeWriteVerdict(const qorvex::CapacityWriteResult& result, bool english);
