// The scripted device platform's rules and observations.
#include <algorithm>
#include <cstring>
#include <new>

#include "tests/support/fake_device_internal.h"
#include "tests/support/fake_device_platform.h"

namespace qorvex::testing {

namespace fake_internal {

// Matches platform calls against the scripted rules and tallies what was called, locked and
// written. The shorthands build rules for the `rules` list; Apply counts a call, walks that list
// in order and returns an Outcome, which Refused turns into a last error and a bool. The text
// helpers fold both sides, so callers need not normalise either one.
bool StartsWithFolded(const std::wstring& text, const std::wstring& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

// A slash and a backslash count as equal. The match is by character, not by path component, so
// "c:/win" is a prefix of "C:\Windows".
bool PathStartsWith(const std::wstring& path, const std::wstring& prefix) {
  auto fold_path = [](wchar_t unit) { return unit == L'/' ? L'\\' : Fold(unit); };
  if (prefix.size() > path.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (fold_path(path[i]) != fold_path(prefix[i])) return false;
  }
  return true;
}

std::wstring WithoutTrailingBackslash(const std::wstring& name) {
  return !name.empty() && name.back() == L'\\' ? name.substr(0, name.size() - 1) : name;
}

std::vector<std::uint32_t> ExtentDisks(const std::vector<std::uint8_t>& extents) {
  std::vector<std::uint32_t> disks;
  if (extents.size() < 8) return disks;
  std::uint32_t count = 0;
  std::memcpy(&count, extents.data(), 4);
  // Bounded by the buffer as well as by the stated count: 56 bytes that claim 5 extents give 2
  // disks, since a third would need 80. A disk with two extents is listed twice.
  for (std::uint32_t i = 0; i < count && 8 + 24 * (i + 1) <= extents.size(); ++i) {
    std::uint32_t disk = 0;
    std::memcpy(&disk, extents.data() + 8 + 24 * i, 4);
    disks.push_back(disk);
  }
  return disks;
}

}  // namespace fake_internal

FakeRule FailCall(FakeCall call, std::uint32_t code, std::uint32_t control_code) {
  FakeRule rule;
  rule.call = call;
  rule.code = control_code;
  // `code` is the error to report; the rule's own `code` field holds the control code to match.
  rule.fail_with = code;
  return rule;
}

FakeRule PendCall(FakeCall call, FakeAsync async, int waits, std::uint32_t control_code) {
  FakeRule rule;
  rule.call = call;
  rule.code = control_code;
  rule.async = async;
  rule.complete_after_waits = waits;
  return rule;
}

FakeRule OnCall(FakeCall call, std::function<void()> action, int skip, std::uint32_t control_code) {
  FakeRule rule;
  rule.call = call;
  rule.code = control_code;
  rule.skip = skip;
  rule.action = std::move(action);
  return rule;
}

// The rule keeps references and the raw pointer, so all three must outlive it, and `cancelled_at`
// must not be null.
FakeRule CancelAtWait(FakeDevicePlatform& platform, std::atomic<bool>& cancel, int waits,
                      std::uint64_t* cancelled_at) {
  return OnCall(
      FakeCall::Wait,
      [&platform, &cancel, cancelled_at] {
        cancel = true;
        *cancelled_at = platform.clock_ms;
      },
      waits);
}

bool FakeSameText(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && fake_internal::StartsWithFolded(a, b);
}

FakeDevicePlatform::FakeDevicePlatform() = default;
FakeDevicePlatform::~FakeDevicePlatform() = default;

int FakeDevicePlatform::CallCount(FakeCall call) const {
  const auto found = counts_.find(call);
  return found == counts_.end() ? 0 : found->second;
}

std::size_t FakeDevicePlatform::LockedVolumeCount() const {
  return static_cast<std::size_t>(std::count_if(volumes.begin(), volumes.end(), [](const FakeVolume& volume) {
    return volume.lock_holder != kNoHandle;
  }));
}

std::uint64_t FakeDevicePlatform::BytesWritten() const {
  std::uint64_t total = 0;
  for (const FakeWrite& write : writes) total += write.length;
  return total;
}

bool FakeDevicePlatform::AnyUnguardedWrite() const {
  return std::any_of(writes.begin(), writes.end(), [](const FakeWrite& write) { return !write.guarded; });
}

// Looks up by disk number, not by index. The pointer goes stale when `disks` reallocates.
FakeDisk* FakeDevicePlatform::Disk(std::uint32_t number) {
  for (FakeDisk& disk : disks) {
    if (disk.number == number) return &disk;
  }
  return nullptr;
}

FakeDevicePlatform::Outcome FakeDevicePlatform::Apply(const FakeCallInfo& info) {
  // Counted before any rule runs, so calls that fail or throw are included.
  ++counts_[info.call];
  Outcome outcome;
  // By index: an action may add rules.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].call != info.call) continue;
    if (rules[i].code != 0 && rules[i].code != info.code) continue;
    if (rules[i].when && !rules[i].when(info)) continue;
    // With skip 2 and times 1, calls one and two pass, the third is acted on and later ones pass
    // again.
    if (rules[i].skip > 0) {
      --rules[i].skip;
      continue;
    }
    if (rules[i].times == 0) continue;
    if (rules[i].times > 0) --rules[i].times;
    // A copy, because an action that adds rules can reallocate the vector and destroy the function
    // being run.
    const FakeRule rule = rules[i];
    if (rule.action) rule.action();
    if (rule.throw_bad_alloc) throw std::bad_alloc();
    // When several rules fail the same call, the last one's code wins.
    if (rule.fail_with != 0) outcome.fail = rule.fail_with;
    if (rule.async != FakeAsync::Immediate) {
      outcome.async = rule.async;
      outcome.waits = rule.complete_after_waits;
    }
  }
  return outcome;
}

// The control code stays 0 here, so a rule naming a specific one never matches. The last error is
// left alone unless the call is refused.
bool FakeDevicePlatform::Refused(FakeCall call, const std::wstring& path) {
  FakeCallInfo info;
  info.call = call;
  info.path = path;
  const Outcome outcome = Apply(info);
  if (outcome.fail == 0) return false;
  last_error_ = outcome.fail;
  return true;
}

}  // namespace qorvex::testing
