// Runs a fuzz target over every file of its seed corpus, so that the corpus is an ordinary test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS_DIR...\n", argv[0]);
        return 2;
    }
    int files = 0;
    for (int a = 1; a < argc; ++a)
    {
        // With ec given, a directory that cannot be opened makes an empty range instead of
        // throwing, so the loop is skipped and the check after it reports the error.
        std::error_code ec;
        for (auto &entry : std::filesystem::recursive_directory_iterator(argv[a], ec))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The result is not looked at: a target reports a broken check by aborting, which ends
            // the whole run at that file.
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++files;
        }
        if (ec)
        {
            std::fprintf(stderr, "cannot read corpus %s: %s\n", argv[a], ec.message().c_str());
            return 1;
        }
    }
    std::printf("%d corpus files ran clean\n", files);
    // Directories without a regular file fail the test, since 0 inputs would have proved nothing.
    return files > 0 ? 0 : 1;
}
