#pragma once
// The SaveTool program of tests/game/core/mono, built with mcs once per test
// run: .NET's BinaryFormatter reading and writing our save file.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "game/core/SaveFile.h"
#include "support/EngineTest.h"

namespace test {

struct Shell {
    int status = -1;
    std::string out;
};

inline Shell run(const std::string& command) {
    Shell r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.status = ::pclose(p);
    return r;
}

inline std::string q(const std::string& s) { return "'" + s + "'"; }

// The SaveTool program built with mcs, once per test run: the current
// record, or the older one that ends before lootBoxHeroOpen.
class MonoTool {
public:
    static MonoTool& get(bool old) {
        static MonoTool current(false), older(true);
        return old ? older : current;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    Shell write(const std::string& file) const { return run("mono " + q(dir_ + "/SaveTool.exe") + " write " + q(file)); }
    std::map<std::string, std::string> read(const std::string& file, std::string* failure) const {
        // Saves reach the disk on a writer thread: let the last one land before .NET looks.
        SaveFile::flush();
        Shell r = run("mono " + q(dir_ + "/SaveTool.exe") + " read " + q(file));
        std::map<std::string, std::string> out;
        if (r.status != 0) {
            *failure = r.out;
            return out;
        }
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            size_t eq = line.find('=');
            if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return out;
    }

private:
    explicit MonoTool(bool old) {
        if (run("command -v mcs && command -v mono").status != 0) {
            error_ = "mono is not installed (scripts/setup.sh --tests installs mono-mcs and mono-runtime)";
            return;
        }
        dir_ = test::makeTempDir(old ? "mono-old" : "mono");
        const std::string src = std::string(MARKSMAN_SOURCE_DIR) + "/tests/game/core/mono/";
        const std::string define = old ? " -define:OLD_SAVE" : "";
        Shell lib = run("mcs -nologo -target:library" + define + " -out:" + q(dir_ + "/Assembly-CSharp.dll") + " " +
                      q(src + "Save.cs"));
        Shell exe = run("mcs -nologo" + define + " -r:" + q(dir_ + "/Assembly-CSharp.dll") + " -out:" +
                      q(dir_ + "/SaveTool.exe") + " " + q(src + "SaveTool.cs"));
        if (lib.status != 0 || exe.status != 0) error_ = "mcs failed: " + lib.out + exe.out;
    }
    std::string dir_;
    std::string error_;
};

}  // namespace test
