#pragma once
// The one folder a benchmark program writes into: made fresh by mkdtemp under the system's
// temporary folder when first asked for, and removed with everything in it when the program
// ends, so that runs side by side never share or leave a file.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace cavora::bench {

inline const std::filesystem::path& BenchFolder()
{
    struct TFolder {
        std::filesystem::path path;
        TFolder()
        {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "cavora-bench-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("bench folder: " + std::string(std::strerror(errno)));
            path = pattern;
        }
        ~TFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    // Objects that hold files open in the folder must be made after it, so that they are
    // destroyed before it goes.
    static const TFolder folder;
    return folder.path;
}

}  // namespace cavora::bench
