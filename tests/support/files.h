// Files of a test's own: fresh paths in the temporary folder, whole reads and writes.
#pragma once

#include <string>
#include <vector>

// A path for a file of the test's own in the temporary folder; no file is there yet.
std::string FreshTempPath(const char* prefix);
std::vector<std::string> ReadLines(const std::string& path);
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
