/*
 * Builds the version line once, on the first call, from RZ_VERSION and the build's commit, adding
 * the commit in parentheses only when it is non-empty.
 */
#include "resources/version.hpp"

#include "build_commit.hpp" // generated at build time: RZ_BUILD_COMMIT

namespace rz {

const std::string& versionText()
{
    static const std::string text = [] {
        std::string version = std::string("rorezido ") + RZ_VERSION;
        const std::string commit = RZ_BUILD_COMMIT;
        if (!commit.empty())
            version += " (" + commit + ")";
        return version;
    }();
    return text;
}

} // namespace rz
