// The folders form a stack: a folder includes only the folders below it, so a change low in the stack never has to
// know the screens above it. The checker reads the sources as they are; a small tree of its own shows it catches
// an include that goes the wrong way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What each folder may include besides itself, top of the stack first. The practice server shares the codec and
// the dependency-free log and clock with the client, and nothing else.
const std::map<std::string, std::set<std::string>>& allowedIncludes()
{
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"app", {"net", "match", "online", "resources", "protocol"}},
        {"net", {"match", "online", "resources", "protocol"}},
        {"match", {"online", "resources", "protocol"}},
        {"online", {"resources", "protocol"}},
        {"resources", {}},
        {"protocol", {}},
        {"server", {"protocol", "resources/log.hpp", "resources/platform.hpp"}},
        {"tools", {}},
    };
    return allowed;
}

// Every `#include "folder/..."` of a source in `folder` that the table does not allow, as "file: included".
std::vector<std::string> wrongWayIncludes(const fs::path& root)
{
    static const std::regex projectInclude(R"re(^\s*#\s*include\s+"(([a-z_]+)/[^"]+)")re");
    std::vector<std::string> found;
    for (const auto& [folder, allowed] : allowedIncludes()) {
        const fs::path directory = root / folder;
        if (!fs::is_directory(directory))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(directory)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp"))
                continue;
            std::ifstream source(entry.path());
            std::string line;
            while (std::getline(source, line)) {
                std::smatch match;
                if (!std::regex_search(line, match, projectInclude))
                    continue;
                const std::string included = match[1];
                const std::string includedFolder = match[2];
                if (includedFolder == folder || allowed.count(includedFolder) || allowed.count(included))
                    continue;
                if (!allowedIncludes().count(includedFolder))
                    continue; // not a folder of the stack (a system or third-party path)
                found.push_back(fs::relative(entry.path(), root).string() + ": " + included);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

void writeSource(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(LayerIncludes, NoFolderIncludesOneAboveIt)
{
    const std::vector<std::string> wrong = wrongWayIncludes(RZ_SOURCE_DIR);
    std::string listed;
    for (const std::string& include : wrong)
        listed += "\n  " + include;
    EXPECT_TRUE(wrong.empty()) << "includes against the stack (README, Layout):" << listed;
}

TEST(LayerIncludes, TheCheckFindsAnIncludeGoingUpAndLetsTheOthersPass)
{
    const fs::path root = fs::temp_directory_path() / ("rz_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    writeSource(root / "match/arena.cpp",
                "#include \"match/arena.hpp\"\n#include \"online/user.hpp\"\n"
                "#include <SFML/Graphics.hpp>\n#include \"app/widgets.hpp\"\n");
    writeSource(root / "online/user.cpp", "  #  include \"protocol/wire.hpp\"\n#include \"net/network.hpp\"\n");
    writeSource(root / "server/main.cpp", "#include \"resources/log.hpp\"\n#include \"resources/asset_store.hpp\"\n");
    writeSource(root / "app/client.cpp", "#include \"net/network.hpp\"\n#include \"tests/support/xvfb.hpp\"\n");

    const std::vector<std::string> expected = {
        "match/arena.cpp: app/widgets.hpp",
        "online/user.cpp: net/network.hpp",
        "server/main.cpp: resources/asset_store.hpp",
    };
    EXPECT_EQ(wrongWayIncludes(root), expected);
    fs::remove_all(root);
}

} // namespace
