// Test fixture for the mail code: a private home whose PATH holds only recording stand-ins for
// xdg-email, xdg-mime and sendmail, and whose desktop data folders are empty until a test adds
// desktop entries.
#pragma once

#include "support/temp_home.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vek::test {

class MailStandInTest : public ::testing::Test {
protected:
    MailStandInTest()
    {
        namespace fs = std::filesystem;
        fs::create_directories(bin());
        fs::create_directories(records());
        fs::create_directories(sharedData());
        home.set("PATH", bin().string());
        home.set("VEK_STANDIN_DIR", records().string());
        home.set("XDG_DATA_DIRS", sharedData().string());
        home.set("XDG_CACHE_HOME", (home.root() / "cache").string());
    }

    std::filesystem::path bin() const { return home.root() / "bin"; }
    std::filesystem::path records() const { return home.root() / "standin"; }
    std::filesystem::path sharedData() const { return home.root() / "share"; }

    // Puts the recording stand-in on PATH under each name.
    void Install(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            std::filesystem::create_symlink(VEK_MAIL_STANDIN, bin() / name);
    }
    void SetExit(const std::string& name, int status)
    {
        Write(name + ".exit", std::to_string(status));
    }
    void SetOutput(const std::string& name, const std::string& text)
    {
        Write(name + ".stdout", text);
    }
    void SetErrorOutput(const std::string& name, const std::string& text)
    {
        Write(name + ".stderr", text);
    }

    // The arguments of the stand-in's last run, program name first; nothing when it did not run.
    std::optional<std::vector<std::string>> Argv(const std::string& name) const
    {
        const auto text = Read(name + ".argv");
        if (!text)
            return std::nullopt;
        std::vector<std::string> argv{name};
        std::size_t start = 0;
        for (std::size_t end; (end = text->find('\0', start)) != std::string::npos; start = end + 1)
            argv.push_back(text->substr(start, end - start));
        return argv;
    }
    std::string Stdin(const std::string& name) const { return Read(name + ".stdin").value_or(""); }
    // The attachment as the stand-in found it while it ran.
    std::optional<std::string> Attached(const std::string& name) const
    {
        return Read(name + ".attached");
    }

    static void WriteFile(const std::filesystem::path& file, const std::string& data)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << data;
    }
    static std::optional<std::string> ReadFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempHome home;

private:
    void Write(const std::string& file, const std::string& data) const
    {
        WriteFile(records() / file, data);
    }
    std::optional<std::string> Read(const std::string& file) const
    {
        return ReadFile(records() / file);
    }
};

} // namespace vek::test
