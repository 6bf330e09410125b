#include "tests/sim/card_fixture.h"

#include <windows.h>
#include <stdio.h>

std::string FreshTempPath(const char* prefix)
{
    char folder[MAX_PATH];
    char path[MAX_PATH];
    DWORD length = GetTempPathA(sizeof(folder), folder);
    EXPECT_TRUE(length > 0 && length < sizeof(folder));
    EXPECT_NE(0u, GetTempFileNameA(folder, prefix, 0, path));
    DeleteFileA(path);
    return path;
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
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
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(bytes.size(), start) << "every line ends with a line feed";
    return lines;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void OnCard::TearDown()
{
    CloseDevice();
    MappedStatus = nullptr;
    MappingToken = 0;
}

int OnCard::Start(const std::string& scenario)
{
    std::string text = scenario;
    if (text.find("store=") == std::string::npos) text += ";store=none";
    return SimStart(text.c_str());
}

void OnCard::StartAndMap(const std::string& scenario)
{
    EXPECT_EQ(0, Start(scenario));
    ASSERT_EQ(1, OpenDevice());
    ASSERT_TRUE(MapStatus(1, &MappingToken, &MappedStatus));
    ASSERT_NE(nullptr, MappedStatus);
}

std::vector<std::vector<uint32_t>> OnCard::Levels(const MixerSettings& settings, int ticks, const std::string& scenario)
{
    CloseDevice();
    StartAndMap(scenario);
    static MixerSettings record;
    record = settings;
    EXPECT_TRUE(SetSettings(&record));
    std::vector<std::vector<uint32_t>> levels;
    for (int tick = 0; tick < ticks; ++tick) {
        EXPECT_TRUE(RefreshStatus());
        levels.push_back(std::vector<uint32_t>(MappedStatus->level, MappedStatus->level + 4));
    }
    return levels;
}

MixerSettings OnCard::Defaults()
{
    MixerSettings settings;
    FillFactoryDefaults(&settings);
    return settings;
}

MixerSettings OnCard::WithSource(int32_t source, int32_t micBoost)
{
    MixerSettings settings = Defaults();
    settings.inputSource = source;
    settings.micBoost = micBoost;
    return settings;
}
