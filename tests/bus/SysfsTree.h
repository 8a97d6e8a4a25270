// A temporary stand-in for /sys/class/gpio: export and unexport files and a
// gpioN folder with direction and value files per line.  Removed at the end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

struct SysfsTree {
    std::string root;

    SysfsTree() {
        char pattern[] = "/tmp/gpio-XXXXXX";
        root = mkdtemp(pattern);
        Put("export", "");
        Put("unexport", "");
    }
    ~SysfsTree() { std::system(("rm -rf " + root).c_str()); }
    SysfsTree(const SysfsTree&) = delete;
    SysfsTree& operator=(const SysfsTree&) = delete;

    std::string Path(const std::string& name) const { return root + "/" + name; }

    void Line(int gpio, const std::string& value = "0") {
        mkdir(Path("gpio" + std::to_string(gpio)).c_str(), 0755);
        Put("gpio" + std::to_string(gpio) + "/direction", "");
        Put("gpio" + std::to_string(gpio) + "/value", value);
    }
    void Put(const std::string& name, const std::string& content) const {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << content;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Remove(const std::string& name) const { unlink(Path(name).c_str()); }
    // Writes to this file fail (ENOSPC).
    void Full(const std::string& name) const {
        Remove(name);
        symlink("/dev/full", Path(name).c_str());
    }
};
