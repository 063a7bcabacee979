// The decisions around starting a run and offering the write verification,
// as plain functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/records.h"

// The read time-out field: a base-10 whole number (leading white space and a
// sign accepted, as wcstol does), non-empty, consumed to its end, from 100 to
// 600000 ms; otherwise nothing.
std::optional<std::uint32_t> ParseTimeoutMs(const std::wstring& text);

inline constexpr std::uint32_t kMinTimeoutMs = 100;
inline constexpr std::uint32_t kMaxTimeoutMs = 600000;

// A screening offers the whole-disk write verification exactly when it is
// complete, suspected, not of an image, not cancelled, and the device's
// identity was re-validated after it.
bool IsWriteVerificationEligible(const qorvex::CapacityScreenResult& screening, bool is_image, bool cancelled,
                                 bool identity_revalidated);

// Exact identity equality, every text compared case-sensitively: stricter than
// the engine's own comparison, which ignores the case of paths and ids.
bool IsSameTestTarget(const qorvex::CapacityTestTarget& a, const qorvex::CapacityTestTarget& b);
