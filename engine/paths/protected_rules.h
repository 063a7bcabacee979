// The rules that decide whether a path, a path component or an extension
// names protected storage, over the marker table in force.
#pragma once

#include <string>
#include <string_view>

namespace qorvex {

// Every "/" becomes "\"; with `lower_case`, ASCII "A" to "Z" become lower case
// (other characters are left alone, so no locale is involved).
std::wstring NormalizePath(std::wstring_view path, bool lower_case);

// `path` is normalised.  Components are taken from the left; a recycle-bin
// folder or a context name puts the rest of the path in a recycle context.
bool IsProtectedPath(std::wstring_view path);
bool IsProtectedComponent(std::wstring_view component, bool in_recycle_context);
// `extension` includes its dot and is normalised.
bool IsProtectedExtension(std::wstring_view extension);
// A component after which short forms of hidden folders count: the Windows
// recycle-bin folders and the context names of the marker table.
bool IsRecycleContextName(std::wstring_view component);

}  // namespace qorvex
