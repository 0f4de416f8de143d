// Resource loading by path from the asset folder: texts, JSON documents (errors name the file
// and the line and column), pictures. Paths are relative to the asset root, '/'-separated; a
// path without an extension finds the first of .json, .wav, .png that exists.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace eng::resources {

// Finds the asset root: the explicit folder if given, else $RINGFALL_ASSETS, else `assets`
// beside the executable or one level up, else <prefix>/share/ringfall/assets. Returns false when
// none holds the game's data.
bool locateAssetRoot(const std::filesystem::path& executable, const std::filesystem::path& explicitRoot = {});
void setAssetRoot(const std::filesystem::path& root);
const std::filesystem::path& assetRoot();

// The file for a resource path, or nullopt when there is none.
std::optional<std::filesystem::path> resolve(const std::string& path);
bool exists(const std::string& path);

// nullopt and *error set ("file: reason") on failure.
std::optional<std::string> readText(const std::string& path, std::string* error = nullptr);
// `*resolved`, when given, is the file found (named in messages), set even if it does not parse.
std::optional<nlohmann::json> loadJson(const std::string& path, std::string* error = nullptr,
                                       std::filesystem::path* resolved = nullptr);
std::optional<Image> loadImage(const std::string& path, std::string* error = nullptr);

// Parses `text` as JSON; nullopt and *error set ("file:line:column: reason") for malformed text,
// for a number beyond a double (which the parser rejects as out of range, not as bad syntax) and
// for lists or objects nested deeper than kMaxJsonDepth (copying or printing such a value
// recurses once per level and runs off the stack).
inline constexpr int kMaxJsonDepth = 100;
std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& file, std::string* error = nullptr);

// The reading parseJson tries first, several times quicker than the full parser: the very value
// the full parser gives, for a well-formed document of ASCII text without \u escapes, numbers
// that fit 64 bits or a double, nested at most kMaxJsonDepth levels; nullopt for anything else,
// which is left to the full parser (and its messages).
std::optional<nlohmann::json> parsePlainJson(std::string_view text);

// "file:line:column" for a byte offset into a text (1-based), used by JSON error messages.
std::string describeOffset(const std::string& file, const std::string& text, std::size_t byteOffset);

}  // namespace eng::resources
