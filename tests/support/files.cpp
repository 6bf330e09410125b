/*
 * Helps tests with files of their own. FreshTempPath lets GetTempFileNameA create a uniquely named
 * file in the temporary folder, then deletes it so only the free path is returned. Reads and
 * writes are in binary mode, so the bytes pass unchanged, and ReadLines splits the bytes at each
 * line feed.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>

std::string FreshTempPath(const char* prefix)
{
    char folder[MAX_PATH];
    char path[MAX_PATH];
    DWORD length = GetTempPathA(sizeof(folder), folder);
    EXPECT_TRUE(length > 0 && length < sizeof(folder));
    // A unique value of 0 makes the call create the file, which reserves the name; it is deleted
    // on the next line.
    EXPECT_NE(0u, GetTempFileNameA(folder, prefix, 0, path));
    DeleteFileA(path);
    return path;
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as empty.
    if (!file) return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string bytes = ReadBytes(path);
    size_t start = 0;
    // Each line is taken without its '\n'; a '\r' before it stays. For "a\nb" the lines are {"a"},
    // and start ends at 2 against a size of 3, so the expectation fails.
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(bytes.size(), start) << "every line ends with a line feed";
    return lines;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this void function before the write.
    ASSERT_NE(nullptr, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}
