// Damage made on purpose to a store file as it lies on disk, for the tests of recovery.
#pragma once
#include <filesystem>
#include <string>

namespace rf::test {

// Renames one key inside the file's index page (the key index of table prefs) to `replacement`
// of the same length, leaving the table's rows as they are: the quick check passes such a file,
// the full integrity check does not. Fails the calling test when the key is not on that page.
void DamageIndexEntry(const std::filesystem::path& file, const std::string& key, const std::string& replacement);

}  // namespace rf::test
