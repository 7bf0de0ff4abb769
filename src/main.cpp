#include <cstdio>

int main(int, char **)
{
    std::printf("Sablix: the simulation runs headless for now; there is no window to show yet.\n");
    return 0;
}
