// Thin entry point: everything lives in the client library.
#include "app/client.hpp"

int main(int argc, char** argv)
{
    return rz::runClient(argc, argv);
}
