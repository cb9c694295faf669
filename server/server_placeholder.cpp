// Keeps the server library non-empty until its first module lands.
namespace rz::server {
int placeholder() { return 0; }
}
