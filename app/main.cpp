#include <cstdio>

int main() {
    std::puts("bramblequest: start-up is being assembled");
    return 0;
}
