// The entry point of a fuzz target where clang has no libFuzzer: every input named on the command line
// (a file, or each file of a folder) is given to LLVMFuzzerTestOneInput once, in name order. Options
// (anything beginning with "-") are libFuzzer's and are ignored, so that the same scripts run either
// build. A finding stops the process as it would under libFuzzer: a trap or a sanitizer report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool run_one(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty input still gets a valid pointer, as libFuzzer gives one.
    const std::uint8_t none = 0;
    const auto* data = bytes.empty() ? &none : reinterpret_cast<const std::uint8_t*>(bytes.data());
    LLVMFuzzerTestOneInput(data, bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] == '-') continue;
        std::error_code error;
        if (fs::is_directory(arg, error)) {
            for (const fs::directory_entry& e : fs::directory_iterator(arg, error))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else {
            inputs.emplace_back(arg);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    int failed = 0;
    for (const fs::path& p : inputs)
        if (!run_one(p)) ++failed;
    std::printf("Done %zu runs (standalone driver, no fuzzing)\n", inputs.size() - static_cast<std::size_t>(failed));
    return failed == 0 ? 0 : 1;
}
