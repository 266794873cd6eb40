#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vexilo::testing_support {

// A new empty folder under the system's temporary one, removed with all it holds when the test
// ends. Paths are the system's bytes.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "vexilo-test-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr)
            Folder = name;
        else
            ADD_FAILURE() << "no temporary folder";
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!Folder.empty())
            std::filesystem::remove_all(Folder, ignored);
    }

    const std::string& Path() const { return Folder; }
    std::string FilePath(const std::string& name) const { return Folder + "/" + name; }

private:
    std::string Folder;
};

} // namespace vexilo::testing_support
