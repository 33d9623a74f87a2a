// The corpus driver of a fuzz target in the normal build: every file of the folders and files named on
// the command line goes through the target once, as libFuzzer would hand it over.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* pArgc, char*** pppArgv);

int main(int argc, char** argv) {
  std::vector<std::string> aFiles;
  // Named as absolute paths: the target may change the current folder.
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(argv[i]);
    if (std::filesystem::is_directory(path, ec)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) aFiles.push_back(entry.path().string());
    } else {
      aFiles.push_back(path.string());
    }
  }
  std::sort(aFiles.begin(), aFiles.end());
  if (aFiles.empty()) {
    std::fprintf(stderr, "No input: name corpus folders or files.\n");
    return 2;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (const std::string& sFile : aFiles) {
    std::ifstream in(sFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "Cannot read %s\n", sFile.c_str());
      return 2;
    }
    const std::vector<uint8_t> aInput((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "Running %s (%zu bytes)\n", sFile.c_str(), aInput.size());
    LLVMFuzzerTestOneInput(aInput.data(), aInput.size());
  }
  std::fprintf(stderr, "%zu inputs run.\n", aFiles.size());
  return 0;
}
