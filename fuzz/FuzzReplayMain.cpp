// The main() of the fuzz targets built without libFuzzer: runs the named
// target's LLVMFuzzerTestOneInput once over every file given, and over every
// file inside each folder given (sorted, not recursive). The normal build
// makes the targets replay programs of this main and runs each target over
// its seeds as a test, so a target that no longer builds, or that fails on
// its own seeds, shows at once; scripts/fuzz.sh builds the real fuzzers with
// clang.
//
// usage: <program> <target> <file or folder>...
// Exit status 0 when every input ran.

#include "FuzzReplay.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool runFile(const FuzzReplayTarget& target, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so that the sanitizers see a read
    // past its end as libFuzzer would.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    target.run(input.empty() ? nullptr : input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
        return 2;
    }
    const FuzzReplayTarget* target = kFuzzReplayTargets;
    while (target->name && std::strcmp(target->name, argv[1]) != 0)
        ++target;
    if (!target->name) {
        std::fprintf(stderr, "%s: no target %s; its targets:", argv[0], argv[1]);
        for (const FuzzReplayTarget* known = kFuzzReplayTargets; known->name; ++known)
            std::fprintf(stderr, " %s", known->name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    int inputs = 0;
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                ok = runFile(*target, file) && ok;
                ++inputs;
            }
        } else {
            ok = runFile(*target, path) && ok;
            ++inputs;
        }
    }
    std::printf("%s: %d inputs ran\n", target->name, inputs);
    // The targets keep their application object for the whole run. It goes
    // before the exit handlers, as main() ends the application: Qt waits for
    // the host lookups in flight as it goes (a request of the home screen
    // resolves the news site's name), and a lookup that ended while the
    // exit handlers were taking Qt's own objects apart crashed the program.
    delete QCoreApplication::instance();
    return ok && inputs > 0 ? 0 : 1;
}
