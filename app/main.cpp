// Thin entry point: everything lives in the client library.
#include "app/client.hpp"

#include <X11/Xlib.h>

int main(int argc, char** argv)
{
    // Three threads use the X display (the control thread reads the keyboard): Xlib must know first.
    XInitThreads();
    return rz::runClient(argc, argv);
}
