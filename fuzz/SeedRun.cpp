// The main of a fuzz target in the normal build: runs the target's entry point once over every
// input file it is given (a folder gives its files in name order), as libFuzzer runs a corpus
// without mutating it. The test suite runs each target over its seeds this way, so a target that
// no longer builds or no longer takes its own seeds is caught without clang or libFuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(p, ec)) {
            inputs.push_back(p);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    // The target's set-up sees the command line as libFuzzer would hand it over; the flags it adds
    // are libFuzzer's and mean nothing here.
    int setupArgc = argc;
    char** setupArgv = argv;
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&setupArgc, &setupArgv);
    // Every target brings its dictionary: a set-up that names none, or one that is not there,
    // fails the run over the seeds.
    bool dictionary = false;
    for (int i = 1; i < setupArgc; ++i) {
        const std::string arg = setupArgv[i];
        if (arg.rfind("-dict=", 0) != 0) continue;
        std::error_code ec;
        if (!fs::is_regular_file(arg.substr(6), ec) || fs::file_size(arg.substr(6), ec) == 0) {
            std::fprintf(stderr, "the dictionary %s is missing or empty\n", arg.c_str() + 6);
            return 2;
        }
        dictionary = true;
    }
    if (!dictionary) {
        std::fprintf(stderr, "the target names no dictionary (-dict=)\n");
        return 2;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", p.c_str());
            return 2;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s\n", p.c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs ran\n", inputs.size());
    return 0;
}
