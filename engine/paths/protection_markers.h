// The marker lists by which the protected-path filter recognises protected
// storage: folders hidden by encryption and hiding tools, their container
// files, and the folders such a tool marks with a marker file.
//
// The lists are configuration, not logic.  They are compared with normalised
// text (backslashes, ASCII letters in lower case), so every value is stored
// in lower case.  The built-in table holds neutral values of the right shapes;
// a build for a particular protection tool supplies that tool's values, and
// tests put synthetic tables in place with ScopedProtectionMarkers.
#pragma once

#include <string>
#include <vector>

namespace qorvex {

// A text made of a fixed prefix, one or more decimal digits and a fixed suffix.
struct DigitPattern {
  std::wstring prefix;
  std::wstring suffix;
};

struct ProtectionMarkers {
  // The folder that holds a file of this name is protected.
  std::wstring marker_file_name;
  // Extensions with their dot, matched exactly.
  std::vector<std::wstring> protected_extensions;
  // An extension made of one of these prefixes and one digit 0 to 8.
  std::vector<std::wstring> numbered_extension_prefixes;
  // Folder names matched exactly, anywhere in a path.
  std::vector<std::wstring> hidden_folder_names;
  std::vector<std::wstring> control_character_names;
  std::vector<DigitPattern> hidden_folder_patterns;
  // Short (8.3) forms of hidden folder names; they count only below a
  // recycle-bin folder or a context name, where such tools put them.
  std::vector<DigitPattern> short_name_patterns;
  std::vector<std::wstring> short_names;
  // Folder names below which the short forms count.
  std::vector<std::wstring> context_names;
  // Texts that protect a diagnostic text wherever they occur in it.
  std::vector<std::wstring> diagnostic_substrings;
};

// The table compiled into the program.
const ProtectionMarkers& BuiltInProtectionMarkers();
// The table in force: the built-in one unless a ScopedProtectionMarkers is alive.
const ProtectionMarkers& ActiveProtectionMarkers();

// Puts another table in force for the life of the object; the previous one
// comes back on destruction.  Meant for tests, which run one at a time in a
// process; the engine itself never changes the table.
class ScopedProtectionMarkers {
 public:
  explicit ScopedProtectionMarkers(ProtectionMarkers markers);
  ~ScopedProtectionMarkers();
  ScopedProtectionMarkers(const ScopedProtectionMarkers&) = delete;
  ScopedProtectionMarkers& operator=(const ScopedProtectionMarkers&) = delete;

 private:
  ProtectionMarkers markers_;
  const ProtectionMarkers* previous_;
};

}  // namespace qorvex
