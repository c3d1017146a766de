#pragma once

#include <string>

/// Small values by key, which reach the disk by the end of the frame. A value of another type reads as missing.
namespace Engine::Preferences {

bool Has(const std::string& key);
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
std::string GetString(const std::string& key, std::string fallback = {});

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, std::string value);
void Delete(const std::string& key);
void DeleteAll();

/// Writes now, for a caller that must know whether that worked. Throws `FileError`.
void Save();
/// Why the file could not be read at the start, when it could not, so that this run leaves it as it is; else empty.
std::string ReadProblem();

} // namespace Engine::Preferences
