// Writes the application icon at the sizes the desktop entry uses; the window draws the same picture.
#include "app/app_icon.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: rz-icongen OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    for (unsigned size : {48u, 128u, 256u}) {
        const std::string path = directory + "/rorezido-" + std::to_string(size) + ".png";
        if (!rz::drawAppIcon(size).saveToFile(path))
            return 1;
    }
    return 0;
}
