// Practice server entry point (skeleton: game server and web service come with their issues).
#include <cstdio>

int main()
{
    std::puts("rorezido-server");
    return 0;
}
