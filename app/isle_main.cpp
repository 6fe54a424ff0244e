// The game executable: headless by default.
#include <cstdio>

int main() {
    std::puts("isle: starting");
    return 0;
}
